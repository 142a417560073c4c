/*
 * Checks the story model and the XML generated from it for names, states, conditions and assets
 * that nothing defines, and collects errors and warnings without stopping at the first. The
 * constructor gathers the known names; the grammar, hand-written files and staged files are
 * optional and have to be set before Run, which is the entry point. Run checks the model first,
 * then each kind of generated file that is present. Each document is parsed by ReadDocument and
 * walked element by element, with names going to CheckName and condition texts to CheckCondition.
 * Event and state tables carry a Walk along, because their includes and their defined-before-use
 * rule depend on reading order.
 */
#include "tools/story_compiler/ContentCheck.h"

#include "engine/base/CQGXMLElement.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "game/content/ContentInclude.h"
#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/puzzles/AddonTypes.h"
#include "platform/FontEngine.h"
#include "tools/story_compiler/ActiveItemsWriter.h"
#include "tools/story_compiler/AdventureMapWriter.h"
#include "tools/story_compiler/EventTableWriter.h"
#include "tools/story_compiler/GoalsWriter.h"
#include "tools/story_compiler/JournalDataWriter.h"
#include "tools/story_compiler/StateTableWriter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <strings.h>

// What has been read so far in one pass over an event or state table and its includes. One Walk
// goes through the whole recursion, so a condition defined in an included file is known to what
// follows the Include.
struct ContentCheck::Walk {
    std::vector<std::string> includes; // the files being read, outermost first (lower case)
    std::set<std::string> conditions;  // named conditions defined so far
    std::set<std::string> functions;   // named functions defined so far
    // Follows the last STATE_TABLE_LOADED object read, so a later one overrides an earlier one.
    bool stateTableLoaded = false;
};

namespace {

// Names that may turn up anywhere in an event table. The shorter list below holds what may stand
// in a body of commands; Case is absent there because it belongs directly inside an If.
const char* const kEventElements[] = {"EventTable", "Conditions", "Functions", "Item",     "Event", "Include",
                                      "Transition", "Position",   "Action",    "Function", "If",    "Case"};
const char* const kCommandElements[] = {"Transition", "Position", "Action", "Function", "If"};

// Compares without regard to case. A null name matches nothing.
bool IsOneOf(const char* name, const char* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (name != nullptr && strcasecmp(name, names[i]) == 0)
            return true;
    return false;
}

std::string Lower(std::string s)
{
    // The cast matters for bytes above 127: tolower is undefined for negative values, which a
    // plain char can hold.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes an optional sign and then digits to the end: -12 passes, while a lone minus, 1.5 and a
// text with spaces do not. Null gives false, so a missing attribute fails as well.
bool IsInteger(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    const char* p = text + ((*text == '-' || *text == '+') ? 1 : 0);
    if (*p == '\0')
        return false;
    for (; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

bool IsNumber(const char* text)
{
    if (text == nullptr || *text == '\0')
        return false;
    std::istringstream in(text);
    double value;
    in >> value;
    // Reaching the end is part of the test: 1.5 uses up the whole text, while 1.5x leaves the x
    // unread and is refused.
    return !in.fail() && in.eof();
}

bool IsBool(const char* text) { return text != nullptr && (!strcasecmp(text, "true") || !strcasecmp(text, "false")); }

// A missing attribute and an empty one give the same result; callers that need the difference use
// HasAttribute or GetAttribute.
std::string Attribute(const CQGXMLElement& element, const char* name)
{
    const char* value = element.GetAttribute(name);
    return value ? value : "";
}

} // namespace

// Known names come from the resource table, the story's own definitions and the scene codes.
// Objects and popups of the scenes are also kept apart in m_objects, so that later checks can tell
// a name that is merely known from one that a scene really holds.
ContentCheck::ContentCheck(const StoryModel& model, const StoryOutput& output) : m_model(model), m_output(output)
{
    for (size_t i = 0; i < ResourceIdTableSize; ++i)
        m_known.insert(ResourceIdTable[i].name);
    for (const auto& [name, where] : model.definedNames)
        m_known.insert(name);
    // Names built from a scene code need no definition in the story. A code ABC, for instance,
    // makes ABC_VISITED and ABC_SOLVED known.
    for (int i = 0; i < kSceneCount; ++i) {
        const std::string code = GetSceneCode(i);
        for (const char* suffix : {"", "_VISITED", "_SOLVED", "_SKIP", "_PUZZLE_HELP_SHOWN"})
            m_known.insert(code + suffix);
    }
    for (const StoryScene& scene : model.scenes) {
        for (const StoryObject& object : scene.objects)
            m_objects.insert(object.name);
        for (const StoryPopup& popup : scene.popups)
            m_objects.insert(popup.name);
    }
}

ContentCheck::~ContentCheck() = default;

// Turns on the compiling of conditions in CheckCondition. Without this call conditions are still
// checked, but only for unknown names.
void ContentCheck::SetGrammar(const std::vector<char>& tables)
{
    m_compiler = std::make_unique<CQGConditionCompiler>(tables.data(), tables.size());
    if (!m_compiler->HasGrammar()) {
        Error("condition grammar", "the table file does not load");
        // Dropping the compiler leaves one error for the bad table, where keeping it would let
        // CheckCondition go on compiling with no grammar.
        m_compiler.reset();
        return;
    }
    // CheckCondition lets the same constants and the same two globals pass as names, so a change
    // here has to be made there too.
    m_compiler->SetConstants(GetObjectStateConstants());
    m_compiler->SetGlobals({CQGString("HELD"), CQGString("SCENE")});
}

bool ContentCheck::IsKnownName(const std::string& name) const { return m_known.count(name) != 0; }

void ContentCheck::Error(const std::string& where, const std::string& what) { m_errors.push_back(where + ": " + what); }

void ContentCheck::Warning(const std::string& where, const std::string& what)
{
    m_warnings.push_back(where + ": " + what);
}

// Hand-written files do more than get checked: having at least one makes Run check the assets, and
// ReadDocument falls back on them when no generated file has the path.
void ContentCheck::AddHandWritten(const std::string& path, const std::string& text) { m_handWritten.Add(path, text); }

// Paths are stored in lower case because IsStaged looks them up that way. The read function is
// kept for the font files, which CheckAssets has to open.
void ContentCheck::SetStagedFiles(const std::set<std::string>& paths, std::function<std::vector<uint8_t>(const std::string&)> read)
{
    // Tells an empty stage from no stage at all; file references are checked only when a stage was
    // given.
    m_hasStage = true;
    for (const std::string& path : paths)
        m_staged.insert(Lower(path));
    m_readStaged = std::move(read);
}

// Generated files are looked up by their fixed paths and skipped when absent, so a partial output
// can be checked. Scene files have no fixed path and are picked by folder and ending.
void ContentCheck::Run()
{
    CheckStory();
    if (!m_handWritten.files.empty())
        CheckAssets();
    if (m_output.Find(EventTableWriter::kPath))
        CheckEventTable(EventTableWriter::kPath);
    if (m_output.Find(StateTableWriter::kPath))
        CheckStateTable(StateTableWriter::kPath);
    if (m_output.Find(GoalsWriter::kPath))
        CheckGoals(GoalsWriter::kPath);
    // The ending _Scene.xml has 10 characters, and the length test keeps size() - 10 from wrapping
    // below zero.
    for (const auto& [path, text] : m_output.files)
        if (path.rfind("Data\\Adventures\\", 0) == 0 && path.size() > 10 &&
            path.compare(path.size() - 10, 10, "_Scene.xml") == 0)
            CheckAdventureScene(path);
    if (m_output.Find(ActiveItemsWriter::kPath))
        CheckActiveItems(ActiveItemsWriter::kPath);
    if (m_output.Find(AdventureMapWriter::kPath))
        CheckAdventureMap(AdventureMapWriter::kPath);
    if (m_output.Find(JournalDataWriter::kPath))
        CheckJournalData(JournalDataWriter::kPath);
}

void ContentCheck::CheckSceneCode(const char* code, const std::string& where, const char* what)
{
    if (GetSceneIndex(code) == kNoSceneIndex)
        Error(where, std::string(what) + " " + (code ? code : "(none)") + " is no scene code");
}

// A wrong root ends the check of this file, since each of its children would only add a follow-on
// error.
void ContentCheck::CheckAdventureScene(const std::string& path)
{
    CQGXMLElement root;
    if (!ReadDocument(path, root))
        return;
    if (!IsElementNamed(root, "Adventure")) {
        Error(path, "the root element is not Adventure");
        return;
    }
    WalkAdventureScene(root, path);
}

// Goes through the children at every depth, so objects inside popups and inside other objects meet
// the same tests. An element reported as unknown is still walked into.
void ContentCheck::WalkAdventureScene(const CQGXMLElement& element, const std::string& path)
{
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const CQGXMLElement child = element.GetChild(i);
        const std::string id = Attribute(child, "ID");
        if (IsElementNamed(child, "Object")) {
            const std::string where = path + ": object " + id;
            CheckName(id.c_str(), where, "object ID");
            // Without ImageID the picture has the object's own ID, which matches
            // AdventureSceneWriter, where the object's name is the picture's id.
            const std::string image = child.HasAttribute("ImageID") ? Attribute(child, "ImageID") : id;
            if (!m_output.FindPicture(image))
                Error(where, "no picture for " + image);
            // IsInteger refuses null, so this covers a missing coordinate as well as a malformed
            // one.
            if (!IsInteger(child.GetAttribute("x")) || !IsInteger(child.GetAttribute("y")))
                Error(where, "x and y are required");
        } else if (IsElementNamed(child, "Popup")) {
            CheckName(id.c_str(), path + ": popup " + id, "popup ID");
        } else if (IsElementNamed(child, "Navigate")) {
            const std::string where = path + ": exit to " + Attribute(child, "Destination");
            CheckSceneCode(child.GetAttribute("Destination"), where, "Destination");
            if (child.HasAttribute("Condition"))
                CheckCondition(Attribute(child, "Condition"), where);
        } else if (IsElementNamed(child, "Animation")) {
            CheckName(id.c_str(), path + ": animation " + id, "animation ID");
            if (child.HasAttribute("Condition"))
                CheckCondition(Attribute(child, "Condition"), path + ": animation " + id);
        } else if (IsElementNamed(child, "Addon")) {
            const std::string type = Attribute(child, "Type");
            // A negative result means that the type is not in the table.
            if (FindPuzzleAddonType(type.c_str()) < 0)
                Error(path, "no puzzle has the type \"" + type + "\"");
        } else {
            Error(path, std::string("an element the scene reader skips: ") + child.GetName());
        }
        WalkAdventureScene(child, path);
    }
}

void ContentCheck::CheckActiveItems(const std::string& path)
{
    CQGXMLElement root;
    if (!ReadDocument(path, root))
        return;
    for (int s = 0; s < root.GetChildCount(); ++s) {
        const CQGXMLElement scene = root.GetChild(s);
        const std::string where = path + ": scene " + Attribute(scene, "ID");
        CheckSceneCode(scene.GetAttribute("ID"), where, "Scene");
        // A lambda cannot name itself inside its own initialiser, so it takes itself as the second
        // argument; the same form is used for the other recursive lambdas in this code. A Popup is
        // entered, an element with an ID is an item, and what is left is read as a condition.
        const auto items = [&](const CQGXMLElement& parent, const auto& self) -> void {
            for (int i = 0; i < parent.GetChildCount(); ++i) {
                const CQGXMLElement item = parent.GetChild(i);
                if (IsElementNamed(item, "Popup")) {
                    CheckName(item.GetAttribute("ID"), where, "popup ID");
                    self(item, self);
                } else if (item.HasAttribute("ID")) {
                    CheckName(item.GetAttribute("ID"), where, "item ID");
                } else {
                    CheckCondition(Attribute(item, "Condition"), where);
                }
            }
        };
        items(scene, items);
    }
}

void ContentCheck::CheckAdventureMap(const std::string& path)
{
    CQGXMLElement root;
    if (!ReadDocument(path, root))
        return;
    for (int h = 0; h < root.GetChildCount(); ++h) {
        const CQGXMLElement hub = root.GetChild(h);
        const std::string where = path + ": hub " + Attribute(hub, "Prefix");
        // Both are required, because CheckName reports a null name as missing.
        for (const char* attribute : {"BlueprintConditionID", "UnlockedConditionID"})
            CheckName(hub.GetAttribute(attribute), where, attribute);
        if (!m_output.FindPicture(Attribute(hub, "ImageID")))
            Error(where, "no picture for " + Attribute(hub, "ImageID"));
        // Scenes stand two levels below the hub, so the elements between are stepped through
        // without a test of their own.
        for (int s = 0; s < hub.GetChildCount(); ++s)
            for (int c = 0; c < hub.GetChild(s).GetChildCount(); ++c)
                CheckSceneCode(hub.GetChild(s).GetChild(c).GetAttribute("ID"), where, "Scene");
    }
}

void ContentCheck::CheckJournalData(const std::string& path)
{
    CQGXMLElement root;
    if (!ReadDocument(path, root))
        return;
    // Conditions may stand at any depth, so each entry is tested and then entered.
    const auto conditions = [&](const CQGXMLElement& parent, const auto& self) -> void {
        for (int i = 0; i < parent.GetChildCount(); ++i) {
            const CQGXMLElement entry = parent.GetChild(i);
            if (entry.HasAttribute("Condition"))
                CheckCondition(Attribute(entry, "Condition"), path + ": " + Attribute(entry, "ID"));
            self(entry, self);
        }
    };
    conditions(root, conditions);
}

// Looks among the generated files first and then among the hand-written ones, so a generated file
// hides a hand-written one with the same path. A failure is reported here, which is why callers
// return without an error of their own.
bool ContentCheck::ReadDocument(const std::string& path, CQGXMLElement& root)
{
    const std::string* text = m_output.Find(path);
    if (text == nullptr)
        text = m_handWritten.Find(path);
    if (text == nullptr) {
        Error(path, "no such file");
        return false;
    }
    CQGXMLParseResult result;
    const CQGXMLElement document = CQGXMLElement::ParseDocument(text->c_str(), &result);
    if (result.error != XMLPARSE_NONE) {
        Error(path + ":" + std::to_string(result.line), "not well-formed XML (error " + std::to_string(result.error) + ")");
        return false;
    }
    // As the game's content cache takes it: the element after the declaration.
    root = document.GetChild(0);
    return true;
}

// An absent or empty name gives one error and ends there, so it is not reported as unknown too.
void ContentCheck::CheckName(const char* name, const std::string& where, const char* what)
{
    if (name == nullptr || *name == '\0') {
        Error(where, std::string(what) + " is missing");
        return;
    }
    if (!IsKnownName(name))
        Error(where, std::string("unknown name ") + name + " (" + what + ")");
}

// Scans the text for words and looks each one up, then has the whole compiled when a grammar is
// loaded. In "DOOR.x > 10" DOOR is looked up, x is passed over because a dot stands before it, and
// 10 is skipped as a number. The scan can name the unknown word; the compiler finds errors of
// syntax.
void ContentCheck::CheckCondition(const std::string& condition, const std::string& where)
{
    const std::map<CQGString, int32_t> constants = GetObjectStateConstants();
    for (size_t i = 0; i < condition.size();) {
        const char c = condition[i];
        if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '_')) {
            // A number takes the letters joined to it along, so that the tail of 10abc is not
            // looked up as a name.
            if (std::isdigit(static_cast<unsigned char>(c)))
                while (i < condition.size() && std::isalnum(static_cast<unsigned char>(condition[i])))
                    ++i;
            else
                ++i;
            continue;
        }
        size_t end = i;
        while (end < condition.size() && (std::isalnum(static_cast<unsigned char>(condition[end])) || condition[end] == '_'))
            ++end;
        const std::string word = condition.substr(i, end - i);
        // A word right after a dot belongs to the name before it and is no name of its own.
        const bool attribute = i > 0 && condition[i - 1] == '.';
        i = end;
        // The operators count in lower case only; AND would be looked up as a name.
        if (attribute || word == "and" || word == "or" || word == "not" || word == "HELD" || word == "SCENE" ||
            constants.count(CQGString(word.c_str())))
            continue;
        if (!IsKnownName(word))
            Error(where, "unknown name " + word + " in the condition \"" + condition + "\"");
    }
    if (m_compiler) {
        // The compiled condition is owned here and freed at the end of the block; only whether it
        // exists matters.
        std::unique_ptr<CQGCondition> compiled(m_compiler->Compile(condition.c_str()));
        if (!compiled)
            Error(where, "the condition \"" + condition + "\" does not compile" +
                             (m_compiler->LastError().empty() ? "" : ": " + m_compiler->LastError()));
    }
}

// Condition takes precedence over ConditionID, so giving both is a warning and the ID is not
// looked up. An element with neither has no guard and passes.
void ContentCheck::CheckGuard(const Walk& walk, const CQGXMLElement& element, const std::string& where)
{
    const char* condition = element.GetAttribute("Condition");
    const char* id = element.GetAttribute("ConditionID");
    if (condition != nullptr) {
        if (*condition == '\0')
            Error(where, "an empty Condition");
        else
            CheckCondition(condition, where);
        if (id != nullptr)
            Warning(where, "Condition and ConditionID both given; ConditionID is not used");
        return;
    }
    // Looks only at conditions read so far, which makes the order of the file and its includes
    // part of the rule.
    if (id != nullptr && !walk.conditions.count(id))
        Error(where, std::string("ConditionID ") + id + " is not defined before its use");
}

void ContentCheck::CheckAction(const CQGXMLElement& element, const std::string& where)
{
    const char* type = element.GetAttribute("Type");
    if (!IsActionTypeName(type)) {
        Error(where, std::string("unknown action type \"") + (type ? type : "") + "\"");
        // Without a known type the tests below have no kind to go by.
        return;
    }
    const std::string at = where + ": Action " + type;
    // Attributes are tested only where present, so leaving one out is no error in these loops.
    for (const char* idName : {"ItemID", "ID"})
        if (element.HasAttribute(idName))
            CheckName(element.GetAttribute(idName), at, idName);
    for (const char* number : {"x", "y", "Rotation", "DelayMS"})
        if (element.HasAttribute(number) && !IsInteger(element.GetAttribute(number)))
            Error(at, std::string(number) + " is not a whole number");
    // Scale may have a fraction, unlike the numbers above: 0.5 passes here but would fail as an x.
    if (element.HasAttribute("Scale") && !IsNumber(element.GetAttribute("Scale")))
        Error(at, "Scale is not a number");
    for (const char* flag : {"Notify", "LockInventory", "CaptureClicks", "MustFinish"})
        if (element.HasAttribute(flag) && !IsBool(element.GetAttribute(flag)))
            Error(at, std::string(flag) + " is neither true nor false");
    const int32_t kind = ParseActionType(type);
    if (kind == ACTION_GO_TO_SCENE && GetSceneIndex(element.GetAttribute("Value")) == kNoSceneIndex)
        Error(at, std::string(1, '"').append(Attribute(element, "Value")).append("\" is not a scene code"));
    // Any one of the three attributes is enough for an action that shows text.
    if ((kind == ACTION_SHOW_TEXT || kind == ACTION_START_SUBTITLE || kind == ACTION_QUICK_JUMP ||
         kind == ACTION_ACQUIRE_OPENING_LETTER) &&
        !element.HasAttribute("Value") && !element.HasAttribute("Display") && !element.HasAttribute("DisplayID"))
        Error(at, "has no text");
}

// Checks the body of an event, a function or a Case. An If leads back here through its cases, so
// nesting may go to any depth, and the place in the message grows with each level.
void ContentCheck::CheckCommands(const Walk& walk, const CQGXMLElement& element, const std::string& where)
{
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const CQGXMLElement command = element.GetChild(i);
        const char* name = command.GetName();
        if (!IsOneOf(name, kCommandElements, std::size(kCommandElements))) {
            Error(where, std::string("<") + (name ? name : "") + "> is not a command");
        } else if (IsElementNamed(command, "Transition")) {
            CheckName(command.GetAttribute("ID"), where, "Transition ID");
            const char* next = command.GetAttribute("Next");
            if (!IsObjectStateName(next))
                Error(where, std::string("unknown state \"") + (next ? next : "") + "\" for " + Attribute(command, "ID"));
            if (command.HasAttribute("NoHint") && !IsBool(command.GetAttribute("NoHint")))
                Error(where, "NoHint is neither true nor false");
        } else if (IsElementNamed(command, "Position")) {
            CheckName(command.GetAttribute("ID"), where, "Position ID");
            CheckName(command.GetAttribute("CopyID"), where, "Position CopyID");
        } else if (IsElementNamed(command, "Action")) {
            CheckAction(command, where);
        } else if (IsElementNamed(command, "Function")) {
            const std::string id = Attribute(command, "ID");
            // Functions are known once their definition has been read, so one function can call
            // only those defined before it.
            if (!walk.functions.count(id))
                Error(where, "function " + id + " is not defined before its use");
        } else {
            // The other command names are handled above, so this is an If. Only its Case elements
            // are entered.
            for (int k = 0; k < command.GetChildCount(); ++k) {
                const CQGXMLElement c = command.GetChild(k);
                if (!IsElementNamed(c, "Case")) {
                    Error(where, "an If holds only Case elements");
                    continue;
                }
                // Counted from 1 for the reader, over all children of the If.
                const std::string at = where + ": Case " + std::to_string(k + 1);
                CheckGuard(walk, c, at);
                CheckCommands(walk, c, at);
            }
        }
    }
}

void ContentCheck::CheckEvent(Walk& walk, const CQGXMLElement& element, const std::string& file)
{
    const std::string type = Attribute(element, "Type");
    const std::string where = file + ": Event " + type + " " + Attribute(element, "TargetID");
    // The click-or-drop type is accepted beside the names that IsEventTypeName knows.
    if (type != kClickDropType && !IsEventTypeName(type.c_str()))
        Error(where, "unknown event type \"" + type + "\"");
    // An event may do without a target, but a target that is given must be a known name.
    if (element.HasAttribute("TargetID"))
        CheckName(element.GetAttribute("TargetID"), where, "TargetID");
    CheckGuard(walk, element, where);
    CheckCommands(walk, element, where);
}

// Checks an Include and walks the file it names with the same Walk. The tests run from cheap to
// costly: an empty Src, a cycle, the depth and a missing file each end the check before anything
// is parsed.
void ContentCheck::CheckInclude(Walk& walk, const CQGXMLElement& element, const std::string& file, bool eventTable)
{
    std::string src = Attribute(element, "Src");
    if (!src.empty() && src[0] == '\\')
        src = src.substr(1);
    const std::string key = Lower(src);
    if (src.empty()) {
        Error(file, "an Include without Src");
        return;
    }
    // Compared in lower case and only with the files now open, so two spellings of one file count
    // as a cycle, while the same file included twice in a row does not.
    if (std::find(walk.includes.begin(), walk.includes.end(), key) != walk.includes.end()) {
        Error(file, "Include \"" + src + "\" is already being read: an include cycle");
        return;
    }
    // The list also holds the outermost file. With a limit of 2, an Include is followed while the
    // list has 1 or 2 entries and refused at 3, so two levels below the outermost file are read.
    if (static_cast<int>(walk.includes.size()) > kMaxContentIncludeDepth) {
        Error(file, "Include \"" + src + "\" nests deeper than the game reads");
        return;
    }
    if (m_output.Find(src) == nullptr) {
        Error(file, "Include \"" + src + "\" cannot be read: no such file");
        return;
    }
    CQGXMLElement root;
    if (!ReadDocument(src, root))
        return;
    // The key must be on the list while the file is walked and off it afterwards; without the pop,
    // a second Include of the file would look like a cycle.
    walk.includes.push_back(key);
    if (eventTable)
        WalkEventTable(walk, root, src);
    else
        WalkStateTable(walk, root, src);
    walk.includes.pop_back();
}

// Elements are handled in document order, since conditions and functions have to be on record
// before an event uses them. An unknown element is reported and its children are still walked.
void ContentCheck::WalkEventTable(Walk& walk, const CQGXMLElement& element, const std::string& file)
{
    const char* name = element.GetName();
    if (!IsOneOf(name, kEventElements, std::size(kEventElements)))
        Error(file, std::string("unknown element <") + (name ? name : "") + ">");
    if (IsElementNamed(element, "Conditions")) {
        for (int i = 0; i < element.GetChildCount(); ++i) {
            const CQGXMLElement item = element.GetChild(i);
            const std::string id = Attribute(item, "ID");
            const std::string where = file + ": condition " + id;
            if (!IsElementNamed(item, "Item"))
                Error(file, "Conditions holds only Item elements");
            else if (id.empty())
                Error(where, "a named condition without ID");
            // A named condition may have no text; only a text that is there is checked.
            if (const char* condition = item.GetAttribute("Condition"); condition && *condition)
                CheckCondition(condition, where);
            // Recorded even after an error, so that one bad definition does not make each use of
            // it an error as well.
            walk.conditions.insert(id);
        }
    } else if (IsElementNamed(element, "Functions")) {
        for (int i = 0; i < element.GetChildCount(); ++i) {
            const CQGXMLElement item = element.GetChild(i);
            const std::string id = Attribute(item, "ID");
            if (!IsElementNamed(item, "Item"))
                Error(file, "Functions holds only Item elements");
            else if (id.empty())
                Error(file, "a named function without ID");
            // Defined once its body is read: a call of itself refers to nothing.
            CheckCommands(walk, item, file + ": function " + id);
            walk.functions.insert(id);
        }
    } else if (IsElementNamed(element, "Event")) {
        CheckEvent(walk, element, file);
    } else if (IsElementNamed(element, "Include")) {
        CheckInclude(walk, element, file, true);
    }
    // The game walks into every element, commands included, so an Event anywhere is an event.
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const CQGXMLElement child = element.GetChild(i);
        if (IsElementNamed(element, "Conditions") || IsElementNamed(element, "Functions") ||
            IsElementNamed(element, "Event") || IsElementNamed(element, "If") || IsElementNamed(element, "Case") ||
            IsElementNamed(element, "Item"))
            continue; // already checked above, and the game's walk finds nothing in them
        WalkEventTable(walk, child, file);
    }
}

void ContentCheck::CheckEventTable(const std::string& path)
{
    CQGXMLElement root;
    if (!ReadDocument(path, root))
        return;
    if (!IsElementNamed(root, "EventTable"))
        Error(path, "the root element is not EventTable");
    Walk walk;
    // The table itself is the first open file, so a file that includes the table again is caught
    // as a cycle.
    walk.includes.push_back(Lower(path));
    WalkEventTable(walk, root, path);
}

// Unlike the event table, this one is a plain list of objects and includes. StateTable is accepted
// at any level because an included file brings its own root.
void ContentCheck::WalkStateTable(Walk& walk, const CQGXMLElement& element, const std::string& file)
{
    if (IsElementNamed(element, "Object")) {
        const std::string id = Attribute(element, "ID");
        const std::string where = file + ": Object " + id;
        CheckName(element.GetAttribute("ID"), where, "ID");
        const char* state = element.GetAttribute("State");
        if (!IsObjectStateName(state))
            Error(where, std::string("unknown state \"") + (state ? state : "") + "\"");
        if (element.HasAttribute("Rotation") && !IsNumber(element.GetAttribute("Rotation")))
            Error(where, "Rotation is not a number");
        for (const char* c : {"x", "y"})
            if (element.HasAttribute(c) && !IsInteger(element.GetAttribute(c)))
                Error(where, std::string(c) + " is not a whole number");
        // The value must be TRUE in capitals, although other names in these files are compared
        // without regard to case.
        if (id == "STATE_TABLE_LOADED")
            walk.stateTableLoaded = state != nullptr && std::strcmp(state, "TRUE") == 0;
    } else if (IsElementNamed(element, "Include")) {
        CheckInclude(walk, element, file, false);
    } else if (!IsElementNamed(element, "StateTable")) {
        Error(file, std::string("unknown element <") + (element.GetName() ? element.GetName() : "") + ">");
    }
    for (int i = 0; i < element.GetChildCount(); ++i)
        WalkStateTable(walk, element.GetChild(i), file);
}

void ContentCheck::CheckStateTable(const std::string& path)
{
    CQGXMLElement root;
    if (!ReadDocument(path, root))
        return;
    if (!IsElementNamed(root, "StateTable"))
        Error(path, "the root element is not StateTable");
    Walk walk;
    walk.includes.push_back(Lower(path));
    WalkStateTable(walk, root, path);
    // Asked after the whole walk, because an included file may hold the object.
    if (!walk.stateTableLoaded)
        Error(path, "no Object STATE_TABLE_LOADED with State TRUE");
}

void ContentCheck::CheckGoals(const std::string& path)
{
    CQGXMLElement root;
    if (!ReadDocument(path, root))
        return;
    if (!IsElementNamed(root, "Goals")) {
        Error(path, "the root element is not Goals");
        return;
    }
    // Goals, questions and answers are three fixed levels. Only the goal is tested for its element
    // name; what lies below counts by its depth.
    for (int g = 0; g < root.GetChildCount(); ++g) {
        const CQGXMLElement goal = root.GetChild(g);
        const std::string where = path + ": goal \"" + Attribute(goal, "Display") + "\"";
        if (!IsElementNamed(goal, "Goal")) {
            Error(path, "Goals holds only Goal elements");
            continue;
        }
        if (goal.HasAttribute("Condition"))
            CheckCondition(Attribute(goal, "Condition"), where);
        if (goal.HasAttribute("DisplayWhenActivated") && !IsBool(goal.GetAttribute("DisplayWhenActivated")))
            Error(where, "DisplayWhenActivated is neither true nor false");
        // Set by the first answer under any question, so a goal whose questions are all empty gets
        // the warning below.
        bool answered = false;
        for (int q = 0; q < goal.GetChildCount(); ++q) {
            const CQGXMLElement question = goal.GetChild(q);
            if (question.HasAttribute("Condition"))
                CheckCondition(Attribute(question, "Condition"), where);
            for (int a = 0; a < question.GetChildCount(); ++a) {
                const CQGXMLElement answer = question.GetChild(a);
                if (answer.HasAttribute("Condition"))
                    CheckCondition(Attribute(answer, "Condition"), where);
                answered = true;
            }
        }
        if (!answered)
            Warning(where, "no question has an answer, so the goal is never available");
    }
}

// Checks the model itself, where messages can point at the story's own lines. It finds what the
// generated files do not show as wrong: objects that are never drawn, and events or commands aimed
// at names that are known but belong to no scene object.
void ContentCheck::CheckStory()
{
    for (const StoryScene& scene : m_model.scenes) {
        // The objects of a hidden-object scene are shown by its own file, not by states.
        const int index = GetSceneIndex(scene.code.c_str());
        const bool hog = index < kSceneCount && SceneCodeTable[index].kind == SCENE_HOG;
        for (size_t i = 0; i < scene.objects.size() && !hog; ++i) {
            const StoryObject& object = scene.objects[i];
            // The scene's first object is its backdrop, shown without a state; what only a
            // puzzle draws needs none either.
            if (i == 0 || object.initial.HasState() || object.options.count("puzzle"))
                continue;
            Warning(object.where.Text(), "object " + object.name + " has no state=, so it is never drawn (mark it puzzle "
                                                            "if its puzzle draws it)");
        }
        // Only a condition written out on the directive is checked here; a named one is checked
        // where the event table defines it.
        for (const StoryDirective& directive : scene.directives)
            if (!directive.guard.condition.empty())
                CheckCondition(directive.guard.condition, directive.where.Text());
        for (const StoryEvent& event : scene.events) {
            const std::string where = event.where.Text() + ": " + event.type + " " + event.target;
            const bool onObject = event.type == kClickDropType || event.type == "CLICK" || event.type == "DROP" ||
                                  event.type == "POSITION" || event.type == "ROLLOVER" || event.type == "CLOSE_ZOOM";
            // A name that is not known at all is left out, since CheckEvent reports it from the
            // event table and it would otherwise appear twice.
            if (onObject && !event.target.empty() && IsKnownName(event.target) && !m_objects.count(event.target))
                Error(where, "no scene has an object " + event.target);
            CheckEventObjects(event.body, where);
        }
    }
    for (const StoryFunction& function : m_model.functions)
        CheckEventObjects(function.body, function.where.Text() + ": fn " + function.name);
}

void ContentCheck::CheckEventObjects(const std::vector<StoryCommand>& body, const std::string& where)
{
    for (const StoryCommand& command : body) {
        // Shown, hidden or made active is what a scene object is; a flag takes TRUE, FALSE or a
        // counter, an item INVENTORY or UTILIZED.
        if (command.kind == StoryCommand::TRANSITION && IsObjectStateName(command.state.c_str())) {
            const ObjectState state = ParseObjectState(command.state.c_str());
            // Relies on the order of the enum: the states from VISIBLE to ACTIVE_ROTATE must stay
            // together, with no state in between that a flag or an item may take.
            if (state >= VISIBLE && state <= ACTIVE_ROTATE && IsKnownName(command.target) &&
                !m_objects.count(command.target))
                Error(where, "set " + command.target + " " + command.state + ": no scene has an object " + command.target);
        }
        for (const StoryCase& c : command.cases)
            CheckEventObjects(c.body, where);
    }
}

// Story files are matched by their exact path, staged files without regard to case.
bool ContentCheck::IsStaged(const std::string& path) const
{
    if (m_handWritten.Find(path) || m_output.Find(path))
        return true;
    return m_staged.count(Lower(path)) != 0;
}

// Works in passes: collect the layer files, record what they all define, check what they refer to,
// match font faces with font files, and last check the sounds and pictures that actions name.
// Definitions are complete before the first use is checked, so a layer may use a font that a later
// layer defines.
void ContentCheck::CheckAssets()
{
    // A leading backslash means the path starts at the top and the base is ignored. With the base
    // Data\Ui\, the source A.png gives Data\Ui\A.png, and \Data\B.png gives Data\B.png.
    const auto resolve = [](std::string src, const std::string& base) {
        if (!src.empty() && src[0] == '\\')
            return src.substr(1);
        return base + src;
    };
    // Brings a folder into the form that resolve can put in front of a name: \Data\Ui becomes
    // Data\Ui\, and an empty path stays empty.
    const auto folder = [](std::string path) {
        if (!path.empty() && path[0] == '\\')
            path = path.substr(1);
        if (!path.empty() && path.back() != '\\')
            path += '\\';
        return path;
    };
    struct Layer {
        std::string path;
        CQGXMLElement root;
        std::string base; // the folder its relative paths start from
    };
    std::vector<Layer> layers;
    // The cast gives both pointers the same type, which the braced list needs. Files that are not
    // XML or whose root is not Layer are passed over.
    for (const StoryOutput* files : {&m_output, static_cast<const StoryOutput*>(&m_handWritten)})
        for (const auto& [path, text] : files->files) {
            if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".xml") != 0)
                continue;
            Layer layer{path, {}, ""};
            if (!ReadDocument(path, layer.root) || !IsElementNamed(layer.root, "Layer"))
                continue;
            if (layer.root.HasAttribute("Path"))
                layer.base = folder(Attribute(layer.root, "Path"));
            layers.push_back(layer);
        }
    // What the layers define: fonts with their faces, font files, sounds and streams, pictures.
    std::map<std::string, std::string> fonts; // id -> face
    std::vector<std::pair<std::string, std::string>> fontFaces; // (where, face)
    std::vector<std::string> fontFiles;
    // Pictures in the art manifest count as defined, just like those the layers declare.
    for (const StoryPicture& picture : m_output.pictures)
        m_images.insert(picture.id);
    const auto define = [&](const CQGXMLElement& e, const std::string& path, const std::string& base,
                            const auto& self) -> void {
        const std::string id = Attribute(e, "ID");
        if (IsElementNamed(e, "Font")) {
            fonts[id] = Attribute(e, "Face");
            // A bitmap font brings its own picture; a TrueType font names its face.
            if (!e.HasAttribute("SrcImage"))
                fontFaces.emplace_back(path + ": font " + id, Attribute(e, "Face"));
        } else if (IsElementNamed(e, "FontFile")) {
            fontFiles.push_back(resolve(Attribute(e, "Src"), base));
        } else if (IsElementNamed(e, "Sound") || IsElementNamed(e, "Music")) {
            // Sound and Music share one set, because an action that plays either gives only an ID.
            m_sounds.insert(id);
        } else if (!id.empty() && ((IsElementNamed(e, "Image") && e.HasAttribute("Src")) ||
                                   IsElementNamed(e, "PackedImage") || IsElementNamed(e, "ImageItem"))) {
            m_images.insert(id);
        }
        for (int i = 0; i < e.GetChildCount(); ++i)
            self(e.GetChild(i), path, base, self);
    };
    for (const Layer& layer : layers)
        define(layer.root, layer.path, layer.base, define);

    // What they name.
    // group: the folder of the group e lies directly in, for an Image.
    const auto use = [&](const CQGXMLElement& e, const std::string& path, const std::string& base,
                         const std::string& group, const auto& self) -> void {
        const std::string id = Attribute(e, "ID");
        const std::string where = path + ": " + (e.GetName() ? e.GetName() : "") + (id.empty() ? "" : " " + id);
        if (e.HasAttribute("FontID") && !fonts.count(Attribute(e, "FontID")))
            Error(where, "no Font " + Attribute(e, "FontID") + " is defined");
        // An Image with a Src brings its own picture, and one without refers to a picture by ID,
        // so only the latter is looked up.
        if (IsElementNamed(e, "Image") && !e.HasAttribute("Src") && !id.empty() && !m_images.count(id))
            Error(where, "no picture has the id " + id);
        if (m_hasStage)
            for (const char* name : {"Src", "HitMaskSrc", "UpSrc", "DownSrc", "IconsSrc", "SrcImage", "SrcData"}) {
                if (!e.HasAttribute(name))
                    continue;
                const std::string file =
                    resolve(Attribute(e, name), IsElementNamed(e, "Image") && !group.empty() ? group : base);
                if (!IsStaged(file))
                    Error(where, std::string(name) + " \"" + file + "\" is no file of the archives");
            }
        // Pictures directly inside a group with a folder of its own are looked up there.
        const std::string inner =
            IsElementNamed(e, "Group") && e.HasAttribute("Path") ? folder(resolve(Attribute(e, "Path"), base)) : "";
        for (int i = 0; i < e.GetChildCount(); ++i)
            self(e.GetChild(i), path, base, inner, self);
    };
    for (const Layer& layer : layers)
        use(layer.root, layer.path, layer.base, "", use);

    // A face comes from a font file only once the font files are made.
    if (m_hasStage && m_readStaged) {
        std::set<std::string> families;
        // This engine is shared and may already know other fonts, so the families of a file are
        // found by comparing the list before and after adding it.
        qg::platform::FontEngine& engine = qg::platform::FontEngine::Instance();
        for (const std::string& src : fontFiles) {
            const std::vector<uint8_t> bytes = m_readStaged(src);
            const std::vector<std::string> before = engine.GetFamilies();
            // A result of 0 means that no font was added. Empty bytes are caught first, so the
            // engine is not asked to read nothing.
            if (bytes.empty() || engine.AddFontFromMemory(bytes.data(), bytes.size()) == 0) {
                Error("font file " + src, "is no font");
                continue;
            }
            const std::vector<std::string> after = engine.GetFamilies();
            // Counts on new families being added at the end of the list: with two before and three
            // after, the copy starts at index 2 and takes the third. The smaller size keeps the
            // start within the list.
            families.insert(after.begin() + static_cast<std::ptrdiff_t>(std::min(before.size(), after.size())), after.end());
        }
        for (const auto& [where, face] : fontFaces)
            if (!families.count(face))
                Error(where, "no FontFile provides the face \"" + face + "\"");
    }

    // Has to come after the layers are read, because it looks in the sounds and images recorded
    // from them.
    for (const StoryFunction& function : m_model.functions)
        CheckActionAssets(function.body);
    for (const StoryScene& scene : m_model.scenes)
        for (const StoryEvent& event : scene.events)
            CheckActionAssets(event.body);
}

// Goes through the model's commands and, by recursion, the bodies of their cases. Only actions
// that play a sound or acquire a picture are tested; an unknown action type is passed over, as
// CheckAction reports it from the event table.
void ContentCheck::CheckActionAssets(const std::vector<StoryCommand>& body)
{
    for (const StoryCommand& command : body) {
        if (command.kind == StoryCommand::ACTION && IsActionTypeName(command.actionType.c_str())) {
            const int32_t type = ParseActionType(command.actionType.c_str());
            const std::string item = command.Attribute("ItemID");
            const std::string where = command.where.Text() + ": " + command.actionType + " " + item;
            if ((type == ACTION_PLAY_SOUND || type == ACTION_PLAY_VOICEOVER) && !m_sounds.count(item))
                Error(where, "no Sound or Music " + item + " is defined");
            if ((type == ACTION_ACQUIRE_CLUE || type == ACTION_ACQUIRE_PAINTING) && !m_images.count(item))
                Error(where, "no picture has the id " + item);
        }
        for (const StoryCase& c : command.cases)
            CheckActionAssets(c.body);
    }
}
