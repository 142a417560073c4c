#pragma once
// The verbs of event bodies: each statement of a body (a verb with its words and options) becomes
// one or more of the event table's commands. The reader splits bodies into statements; this is
// what a statement means.
#include "tools/story_compiler/StoryModel.h"

#include <functional>
#include <string>
#include <vector>

// Identifier names as the condition language reads them (content names are upper case; a few
// that the puzzles fix end in a lower-case letter).
bool IsStoryName(const std::string& s);
// Whole numbers with an optional sign, and decimal numbers.
bool IsStoryInteger(const std::string& s);
bool IsStoryNumber(const std::string& s);
// Splits "a,b" (or "WxH" with separator 'x') into two whole numbers as written.
bool SplitStoryPair(const std::string& text, char separator, std::string& a, std::string& b);

StoryCommand MakeTransition(const std::string& target, const std::string& state, bool noHint,
                            const StoryLocation& where);
StoryCommand MakeAction(const std::string& type, const StoryLocation& where);
void AddAttribute(StoryCommand& command, const std::string& name, const std::string& value);

// The action type of a journal kind ("postcard", "brochure", "painting", "clue"), or "".
std::string AcquireActionType(const std::string& kind);
// Where a journal item flies from when a statement does not say, and its scale.
constexpr const char* kJournalX = "312";
constexpr const char* kJournalY = "184";
constexpr const char* kJournalScale = "1.0";

// "once" and "done" leave these as a body's first command; the reader then guards the rest of
// the body with the marker's flag (its target, or the event's).
constexpr const char* kOnceMarker = "@once";
constexpr const char* kDoneMarker = "@done";

class StoryVerb {
public:
    using ErrorSink = std::function<void(const StoryLocation&, const std::string&)>;
    using NameSink = std::function<void(const std::string&, const StoryLocation&)>;

    // words are the statement's positional words after the verb, options its key=value words.
    StoryVerb(const std::string& verb, const std::vector<std::string>& words, const StoryOptions& options,
              const StoryLocation& where, ErrorSink error, NameSink define);

    // Appends the statement's commands; an unknown verb or wrong words give an error instead.
    void Read(std::vector<StoryCommand>& out);

private:
    using Handler = void (StoryVerb::*)(std::vector<StoryCommand>&);

    void Transition(std::vector<StoryCommand>& out);
    void Use(std::vector<StoryCommand>& out);
    void CopyPosition(std::vector<StoryCommand>& out);
    void Call(std::vector<StoryCommand>& out);
    void Marker(std::vector<StoryCommand>& out);
    void Text(std::vector<StoryCommand>& out);
    void Skip(std::vector<StoryCommand>& out);
    void Bare(std::vector<StoryCommand>& out);
    void WithId(std::vector<StoryCommand>& out);
    void Inventory(std::vector<StoryCommand>& out);
    void Start(std::vector<StoryCommand>& out);
    void Timer(std::vector<StoryCommand>& out);
    void Sound(std::vector<StoryCommand>& out);
    void Subtitle(std::vector<StoryCommand>& out);
    void WithText(std::vector<StoryCommand>& out);
    void HintZoom(std::vector<StoryCommand>& out);
    void Acquire(std::vector<StoryCommand>& out);
    void Custom(std::vector<StoryCommand>& out);
    void AnyAction(std::vector<StoryCommand>& out);

    // Removes a bare flag (notify, lock ...) from the words; whether it was there.
    bool TakeFlag(const char* flag);
    bool Expect(size_t count, const std::string& usage);
    bool Name(size_t i);
    bool Integer(size_t i);
    // Reports every option outside allowed.
    void AllowOptions(std::initializer_list<const char*> allowed);
    // Copies an option into an attribute when it is given.
    void OptionAttribute(StoryCommand& command, const char* option, const char* attribute);
    void Error(const std::string& what) { m_error(m_where, what); }

    std::string m_verb;
    std::vector<std::string> m_words;
    StoryOptions m_options;
    StoryLocation m_where;
    ErrorSink m_error;
    NameSink m_define;
};
