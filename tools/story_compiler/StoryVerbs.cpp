/*
 * Turns one statement of an event body, already split into a verb, words and options, into
 * commands appended to the caller's list. Read picks a handler by verb: first a table of member
 * functions, then the maps of verbs that differ just in their action type, then the journal kinds.
 * A handler typically reports foreign options, takes out bare flags, checks the remaining words
 * and then fills in a command. Problems go to the error sink and names that a statement introduces
 * go to the define sink. Flags have to come out before the words are counted or indexed, because
 * removing one shifts the words behind it.
 */
#include "tools/story_compiler/StoryVerbs.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace {

// Verbs of one action type and one identifier argument.
const std::map<std::string, std::string> kIdVerbs = {
    {"stopanim", "STOP_ANIMATION"}, {"clearanim", "CLEAR_ANIMATION"}, {"endanim", "END_ANIMATION"},
    {"cleartimer", "CLEAR_TIMER"},  {"endtimer", "END_TIMER"},        {"voice", "PLAY_VOICEOVER"},
    {"hold", "ADDHOLD_INVENTORY"},
};

// Verbs of one action type and no argument.
const std::map<std::string, std::string> kBareVerbs = {
    {"keep", "HOLD_OBJECT"},         {"lockzoom", "LOCK_POPUP"},         {"closezoom", "CLOSE_POPUP"},
    {"stopvoice", "STOP_VOICEOVER"}, {"goals", "OPEN_GOALS_SCREEN"}, {"map", "OPEN_MAP_SCREEN"},
    {"gameover", "GAME_OVER"},
};

// Verbs of one action type and one text.
const std::map<std::string, std::string> kTextVerbs = {
    {"goto", "GO_TO_SCENE"},
    {"jump", "QUICK_JUMP"},
    {"letter", "ACQUIRE_OPENING_LETTER"},
};

} // namespace

// A letter or underscore comes first, then letters, digits and underscores: "_A1" passes, "2ND"
// and the empty string don't. The casts to unsigned char are needed because the character tests
// are undefined for negative char values.
bool IsStoryName(const std::string& s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Tests the form alone, not whether the value fits an int.
bool IsStoryInteger(const std::string& s)
{
    // The sign is skipped only when something follows it. A lone "-" therefore keeps first at 0
    // and fails the digit test, and an empty string fails first < s.size().
    const size_t first = s.size() > 1 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    return first < s.size() &&
           std::all_of(s.begin() + static_cast<ptrdiff_t>(first), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Cuts at the first separator, so "640x480" with 'x' gives "640" and "480", while "1,2,3" with ','
// leaves "2,3" in b and fails. Without a separator a and b stay untouched; with one they are
// overwritten even when the result is false.
bool SplitStoryPair(const std::string& text, char separator, std::string& a, std::string& b)
{
    const size_t at = text.find(separator);
    if (at == std::string::npos)
        return false;
    a = text.substr(0, at);
    b = text.substr(at + 1);
    return IsStoryInteger(a) && IsStoryInteger(b);
}

bool IsStoryNumber(const std::string& s)
{
    if (s.empty())
        return false;
    std::istringstream in(s);
    double value;
    in >> value;
    // Reading must succeed and also use up the text: "1.5" reaches the end, but "1.5x" stops at
    // the x with eof unset and is refused.
    return !in.fail() && in.eof();
}

// noHint is true for the quiet verb alone; the other transitions made here pass false.
StoryCommand MakeTransition(const std::string& target, const std::string& state, bool noHint,
                            const StoryLocation& where)
{
    StoryCommand c;
    c.kind = StoryCommand::TRANSITION;
    c.where = where;
    c.target = target;
    c.state = state;
    c.noHint = noHint;
    return c;
}

StoryCommand MakeAction(const std::string& type, const StoryLocation& where)
{
    StoryCommand c;
    c.kind = StoryCommand::ACTION;
    c.where = where;
    c.actionType = type;
    return c;
}

// Appends without looking for an earlier attribute of the same name, so attributes stand in the
// order of the calls.
void AddAttribute(StoryCommand& command, const std::string& name, const std::string& value)
{
    command.attributes.emplace_back(name, value);
}

std::string AcquireActionType(const std::string& kind)
{
    static const std::map<std::string, std::string> types = {
        {"postcard", "ACQUIRE_POSTCARD"},
        {"brochure", "ACQUIRE_BROCHURE"},
        {"painting", "ACQUIRE_PAINTING"},
        {"clue", "ACQUIRE_CLUE"},
    };
    auto it = types.find(kind);
    // The empty result doubles as a test: Read uses it to tell whether a verb is a journal kind at
    // all.
    return it == types.end() ? std::string() : it->second;
}

// Words are copied into the object, so TakeFlag can erase from them without changing the caller's
// list.
StoryVerb::StoryVerb(const std::string& verb, const std::vector<std::string>& words, const StoryOptions& options,
                     const StoryLocation& where, ErrorSink error, NameSink define)
    : m_verb(verb), m_words(words), m_options(options), m_where(where), m_error(std::move(error)),
      m_define(std::move(define))
{
}

void StoryVerb::Read(std::vector<StoryCommand>& out)
{
    // Verbs that share a handler are told apart inside it by m_verb, such as "give", "take" and
    // "pick" in Inventory.
    static const std::map<std::string, Handler> handlers = {
        {"set", &StoryVerb::Transition},   {"quiet", &StoryVerb::Transition}, {"use", &StoryVerb::Use},
        {"copypos", &StoryVerb::CopyPosition}, {"fn", &StoryVerb::Call},      {"once", &StoryVerb::Marker},
        {"done", &StoryVerb::Marker},      {"text", &StoryVerb::Text},        {"skip", &StoryVerb::Skip},
        {"give", &StoryVerb::Inventory},   {"take", &StoryVerb::Inventory},   {"pick", &StoryVerb::Inventory},
        {"anim", &StoryVerb::Start},       {"movie", &StoryVerb::Start},      {"timer", &StoryVerb::Timer},
        {"sound", &StoryVerb::Sound},      {"sub", &StoryVerb::Subtitle},     {"zoom", &StoryVerb::HintZoom},
        {"custom", &StoryVerb::Custom},    {"action", &StoryVerb::AnyAction},
    };
    // The map lookups here guarantee that the at() calls in Bare, WithId and WithText find their
    // verb; calling those handlers for another verb would throw.
    if (auto it = handlers.find(m_verb); it != handlers.end())
        (this->*it->second)(out);
    else if (kBareVerbs.count(m_verb))
        Bare(out);
    else if (kIdVerbs.count(m_verb))
        WithId(out);
    else if (kTextVerbs.count(m_verb))
        WithText(out);
    else if (!AcquireActionType(m_verb).empty())
        Acquire(out);
    else
        Error("unknown verb " + m_verb);
}

// The flag may stand anywhere among the words: "anim notify DOOR" leaves DOOR as word 0. One
// occurrence is removed per call, so a repeated flag stays behind and makes the later Expect fail.
bool StoryVerb::TakeFlag(const char* flag)
{
    auto it = std::find(m_words.begin(), m_words.end(), flag);
    if (it == m_words.end())
        return false;
    m_words.erase(it);
    return true;
}

// The count must match exactly. Handlers call this before they index the words, and leave on false
// without appending.
bool StoryVerb::Expect(size_t count, const std::string& usage)
{
    if (m_words.size() == count)
        return true;
    Error("expected: " + usage);
    return false;
}

// An index past the end is reported like a bad name, with empty quotes in the message, instead of
// being read.
bool StoryVerb::Name(size_t i)
{
    if (i < m_words.size() && IsStoryName(m_words[i]))
        return true;
    Error(m_verb + ": '" + (i < m_words.size() ? m_words[i] : std::string()) + "' is not a name");
    return false;
}

bool StoryVerb::Integer(size_t i)
{
    if (i < m_words.size() && IsStoryInteger(m_words[i]))
        return true;
    Error(m_verb + ": '" + (i < m_words.size() ? m_words[i] : std::string()) + "' is not a whole number");
    return false;
}

// Reports but doesn't stop the handler: a statement with a foreign option and correct words still
// appends its command.
void StoryVerb::AllowOptions(std::initializer_list<const char*> allowed)
{
    for (const auto& option : m_options) {
        const auto& key = option.first;
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            Error(m_verb + " takes no option " + key + "=");
    }
}

// The value is passed on as written, without a check of its form.
void StoryVerb::OptionAttribute(StoryCommand& command, const char* option, const char* attribute)
{
    if (auto it = m_options.find(option); it != m_options.end())
        AddAttribute(command, attribute, it->second);
}

void StoryVerb::Transition(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    // Only the target must be a name; the state is taken as written. "quiet DOOR OPEN" gives
    // target DOOR, state OPEN and noHint true.
    if (Expect(2, m_verb + " NAME STATE") && Name(0))
        out.push_back(MakeTransition(m_words[0], m_words[1], m_verb == "quiet", m_where));
}

void StoryVerb::Use(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    if (Expect(1, "use ITEM") && Name(0))
        out.push_back(MakeTransition(m_words[0], "UTILIZED", false, m_where));
}

void StoryVerb::CopyPosition(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    // Expect stands first so that both words exist, and the chain stops at the first failure,
    // giving one error.
    if (!Expect(2, "copypos NAME FROM") || !Name(0) || !Name(1))
        return;
    StoryCommand c;
    c.kind = StoryCommand::POSITION;
    c.where = m_where;
    // The first word is the object that receives the position, the second the one it is taken
    // from.
    c.target = m_words[0];
    c.source = m_words[1];
    out.push_back(c);
}

void StoryVerb::Call(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    if (!Expect(1, "fn NAME") || !Name(0))
        return;
    StoryCommand c;
    c.kind = StoryCommand::CALL;
    c.where = m_where;
    c.target = m_words[0];
    out.push_back(c);
}

void StoryVerb::Marker(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    // Name is asked only when there is a word to test. A single bad word gives two errors: the one
    // from Name and the usage below.
    if (m_words.size() > 1 || (m_words.size() == 1 && !Name(0))) {
        Error("expected: " + m_verb + " [FLAG]");
        return;
    }
    StoryCommand marker = MakeAction(m_verb == "once" ? kOnceMarker : kDoneMarker, m_where);
    marker.target = m_words.empty() ? "" : m_words[0];
    out.push_back(marker);
}

void StoryVerb::Text(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    if (!Expect(1, "text \"...\""))
        return;
    StoryCommand c = MakeAction("SHOW_TEXT", m_where);
    AddAttribute(c, "Value", m_words[0]);
    out.push_back(c);
}

void StoryVerb::Skip(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    // The count is tested before word 0 is read, so an empty statement gets the usage error.
    if (m_words.size() != 1 || (m_words[0] != "on" && m_words[0] != "off")) {
        Error("expected: skip on|off");
        return;
    }
    out.push_back(MakeAction(m_words[0] == "on" ? "SHOW_SKIP_BUTTON" : "HIDE_SKIP_BUTTON", m_where));
}

void StoryVerb::Bare(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    if (Expect(0, m_verb))
        out.push_back(MakeAction(kBareVerbs.at(m_verb), m_where));
}

void StoryVerb::WithId(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    if (!Expect(1, m_verb + " NAME") || !Name(0))
        return;
    StoryCommand c = MakeAction(kIdVerbs.at(m_verb), m_where);
    AddAttribute(c, "ItemID", m_words[0]);
    out.push_back(c);
}

// "pick KEY DRAWER" gives ADD_INVENTORY with ItemID KEY and placeAt DRAWER, then a transition of
// DRAWER to INVISIBLE. "take KEY to BOX" gives REMOVE_INVENTORY with placeAt BOX.
void StoryVerb::Inventory(std::vector<StoryCommand>& out)
{
    // give ITEM [at OBJECT]; take ITEM [to OBJECT]; pick ITEM OBJECT (which also hides the object).
    AllowOptions({"scale", "rot"});
    // Stays empty for a plain "give ITEM" or "take ITEM".
    std::string at;
    if (m_verb == "pick") {
        if (!Expect(2, "pick ITEM OBJECT") || !Name(0) || !Name(1))
            return;
        at = m_words[1];
    } else if (m_words.size() == 3 && m_words[1] == (m_verb == "give" ? "at" : "to")) {
        if (!Name(0) || !Name(2))
            return;
        // The joining word has to fit the verb: "give KEY to BOX" doesn't enter this branch and
        // ends in the usage error of the next one.
        at = m_words[2];
    } else if (!Expect(1, m_verb == "give" ? "give ITEM [at OBJECT]" : "take ITEM [to OBJECT]") || !Name(0)) {
        return;
    }
    StoryCommand c = MakeAction(m_verb == "take" ? "REMOVE_INVENTORY" : "ADD_INVENTORY", m_where);
    AddAttribute(c, "ItemID", m_words[0]);
    OptionAttribute(c, "rot", "Rotation");
    OptionAttribute(c, "scale", "Scale");
    // Kept as an object name rather than an attribute, since the object may belong to another
    // file; StoryReader::Finish settles it once the files are read.
    c.placeAt = at;
    out.push_back(c);
    if (m_verb == "pick")
        out.push_back(MakeTransition(at, "INVISIBLE", false, m_where));
}

void StoryVerb::Start(std::vector<StoryCommand>& out)
{
    // anim ID / movie ID [notify] [mustfinish] [delay=MS]
    AllowOptions({"delay"});
    StoryCommand c = MakeAction(m_verb == "anim" ? "START_ANIMATION" : "START_MOVIE", m_where);
    // Both flags are taken before Expect, which then counts just the name.
    const bool notify = TakeFlag("notify"), mustFinish = TakeFlag("mustfinish");
    if (!Expect(1, m_verb + " NAME [notify] [mustfinish]") || !Name(0))
        return;
    AddAttribute(c, "ItemID", m_words[0]);
    if (notify)
        AddAttribute(c, "Notify", "true");
    if (mustFinish)
        AddAttribute(c, "MustFinish", "true");
    OptionAttribute(c, "delay", "DelayMS");
    out.push_back(c);
}

void StoryVerb::Timer(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    const bool mustFinish = TakeFlag("mustfinish");
    if (!Expect(2, "timer NAME MS [mustfinish]") || !Name(0) || !Integer(1))
        return;
    StoryCommand c = MakeAction("START_TIMER", m_where);
    AddAttribute(c, "ItemID", m_words[0]);
    AddAttribute(c, "DelayMS", m_words[1]);
    if (mustFinish)
        AddAttribute(c, "MustFinish", "true");
    // Reached only after the checks pass, so a refused statement defines no name.
    m_define(m_words[0], m_where);
    out.push_back(c);
}

void StoryVerb::Sound(std::vector<StoryCommand>& out)
{
    AllowOptions({"delay"});
    if (!Expect(1, "sound NAME [delay=MS]") || !Name(0))
        return;
    StoryCommand c = MakeAction("PLAY_SOUND", m_where);
    AddAttribute(c, "ItemID", m_words[0]);
    OptionAttribute(c, "delay", "DelayMS");
    out.push_back(c);
}

void StoryVerb::Subtitle(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    const bool notify = TakeFlag("notify"), mustFinish = TakeFlag("mustfinish");
    // Only word 1 is checked as a name; the file in word 0 is taken as written.
    if (!Expect(2, "sub \"File.xml\" NAME [notify] [mustfinish]") || !Name(1))
        return;
    StoryCommand c = MakeAction("START_SUBTITLE", m_where);
    AddAttribute(c, "Value", m_words[0]);
    AddAttribute(c, "ItemID", m_words[1]);
    if (notify)
        AddAttribute(c, "Notify", "true");
    if (mustFinish)
        AddAttribute(c, "MustFinish", "true");
    m_define(m_words[1], m_where);
    out.push_back(c);
}

void StoryVerb::WithText(std::vector<StoryCommand>& out)
{
    AllowOptions({});
    if (!Expect(1, m_verb + " TEXT"))
        return;
    StoryCommand c = MakeAction(kTextVerbs.at(m_verb), m_where);
    AddAttribute(c, "Value", m_words[0]);
    out.push_back(c);
}

void StoryVerb::HintZoom(std::vector<StoryCommand>& out)
{
    // zoom NAME X Y "caption" [lock] [capture]
    AllowOptions({});
    const bool lock = TakeFlag("lock"), capture = TakeFlag("capture");
    // X and Y must be whole numbers, while the caption is free text and goes unchecked.
    if (!Expect(4, "zoom NAME X Y \"caption\" [lock] [capture]") || !Name(0) || !Integer(1) || !Integer(2))
        return;
    StoryCommand c = MakeAction("SHOW_HINT_ZOOM", m_where);
    AddAttribute(c, "ItemID", m_words[0]);
    AddAttribute(c, "x", m_words[1]);
    AddAttribute(c, "y", m_words[2]);
    AddAttribute(c, "Value", m_words[3]);
    if (lock)
        AddAttribute(c, "LockInventory", "true");
    if (capture)
        AddAttribute(c, "CaptureClicks", "true");
    m_define(m_words[0], m_where);
    out.push_back(c);
}

void StoryVerb::Acquire(std::vector<StoryCommand>& out)
{
    // postcard NAME [X Y [SCALE]]
    AllowOptions({});
    const size_t n = m_words.size();
    // Allows one, three or four words: a position needs both X and Y, and a scale can only follow
    // a position.
    if (n == 0 || n == 2 || n > 4) {
        Error("expected: " + m_verb + " NAME [X Y [SCALE]]");
        return;
    }
    if (!Name(0) || (n >= 3 && (!Integer(1) || !Integer(2))))
        return;
    if (n == 4 && !IsStoryNumber(m_words[3])) {
        Error(m_verb + ": '" + m_words[3] + "' is not a number");
        return;
    }
    StoryCommand c = MakeAction(AcquireActionType(m_verb), m_where);
    AddAttribute(c, "ItemID", m_words[0]);
    // "postcard ROME" takes the three defaults, 312, 184 and 1.0. "postcard ROME 40 60" sets x and
    // y and keeps scale 1.0; a fourth word replaces that too.
    AddAttribute(c, "x", n >= 3 ? m_words[1] : kJournalX);
    AddAttribute(c, "y", n >= 3 ? m_words[2] : kJournalY);
    AddAttribute(c, "Scale", n == 4 ? m_words[3] : kJournalScale);
    out.push_back(c);
}

void StoryVerb::Custom(std::vector<StoryCommand>& out)
{
    AllowOptions({"value"});
    if (!Expect(1, "custom NAME [value=TEXT]") || !Name(0))
        return;
    StoryCommand c = MakeAction("CUSTOM", m_where);
    AddAttribute(c, "ItemID", m_words[0]);
    OptionAttribute(c, "value", "Value");
    m_define(m_words[0], m_where); // a cue for the scene's puzzle
    out.push_back(c);
}

// Skips AllowOptions on purpose of its syntax: each option becomes an attribute under its own key,
// and the type is passed on as written.
void StoryVerb::AnyAction(std::vector<StoryCommand>& out)
{
    // action TYPE Attribute=value ...: any action written out.
    if (!Expect(1, "action TYPE Attribute=value ..."))
        return;
    StoryCommand c = MakeAction(m_words[0], m_where);
    for (const auto& [key, value] : m_options)
        AddAttribute(c, key, value);
    out.push_back(c);
}
