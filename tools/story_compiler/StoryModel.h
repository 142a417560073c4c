#pragma once
// The story as the reader leaves it: per scene its objects (nested in popups and objects),
// exits, effects and events; the story-wide items, flags, sounds, named conditions, functions
// and goals. Event bodies are already the event table's commands (transitions, position copies,
// actions, calls, ifs), so writers only lay them out. Every record keeps where it was written.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct StoryLocation {
    std::string file;
    int line = 0;
    std::string Text() const { return file + ":" + std::to_string(line); }
};

// key=value options of a statement, and bare flags (stored with the value "").
using StoryOptions = std::map<std::string, std::string>;

// An entry's or case's guard: a condition text, a named condition, or neither (always).
struct StoryGuard {
    std::string condition;
    std::string conditionId;
    bool IsEmpty() const { return condition.empty() && conditionId.empty(); }
};

struct StoryCase;

struct StoryCommand {
    enum Kind { TRANSITION, POSITION, ACTION, CALL, IF };
    Kind kind = ACTION;
    StoryLocation where;
    // TRANSITION: target and state; POSITION: target and source; CALL: target (the function).
    std::string target;
    std::string state;
    std::string source;
    bool noHint = false;
    // ACTION: its Type and the other attributes as written into the file (Value, ItemID, x ...).
    std::string actionType;
    std::vector<std::pair<std::string, std::string>> attributes;
    // ACTION: the object whose centre becomes x and y (an item's flight), settled after reading.
    std::string placeAt;
    // IF: the cases in order; an else case has an empty guard.
    std::vector<StoryCase> cases;

    // ACTION: the value of one attribute, "" when it has none.
    std::string Attribute(const char* name) const
    {
        for (const auto& [key, value] : attributes)
            if (key == name)
                return value;
        return "";
    }
};

struct StoryCase {
    StoryGuard guard;
    std::vector<StoryCommand> body;
};

struct StoryEvent {
    StoryLocation where;
    std::string type;   // an event type name or "CLICK/DROP"
    std::string target; // "" for none
    StoryGuard guard;
    std::vector<StoryCommand> body;
};

struct StoryFunction {
    StoryLocation where;
    std::string name;
    std::vector<StoryCommand> body;
};

struct StoryCondition {
    StoryLocation where;
    std::string name;
    std::string condition;
};

// An initial state-table row: a state, and a rotation or a position offset when given.
struct StoryInitialState {
    std::string state;
    std::string rotation;
    std::string x, y;
    bool HasState() const { return !state.empty(); }
};

struct StoryObject {
    StoryLocation where;
    std::string name;
    int x = 0, y = 0;
    StoryOptions options; // look=, size=, image=, mask, pivot=, puzzle ...
    StoryInitialState initial;
    std::string parentPopup;  // "" when none
    std::string parentObject; // "" when none
};

struct StoryPopup {
    StoryLocation where;
    std::string name;
    std::string frame;
    StoryOptions options;
    StoryInitialState initial;
};

// A statement the reader keeps as written for the writer that claims its keyword (exits, hog
// exits, effects and whatever later writers add).
struct StoryDirective {
    StoryLocation where;
    std::string keyword;
    std::vector<std::string> words; // positional words after the keyword
    StoryOptions options;
    StoryGuard guard; // an "if" at the end of the statement
};

// A name the story defines beside objects: an item, a flag or counter, a sound.
struct StoryName {
    StoryLocation where;
    std::string name;
    std::string kind; // "item", "flag", "sound", "fx", "postcard", "brochure"
    std::string text; // an item's display text
    StoryOptions options;
    StoryInitialState initial;
};

struct StoryAnswer {
    StoryLocation where;
    std::string text;
    std::string condition;
};

struct StoryQuestion {
    StoryLocation where;
    std::string text;
    std::string condition;
    std::vector<StoryAnswer> answers;
};

struct StoryGoal {
    StoryLocation where;
    std::string text;
    std::string condition;
    bool announce = true; // DisplayWhenActivated
    std::vector<StoryQuestion> questions;
};

struct StoryScene {
    std::string code; // "" for the story-wide file
    std::string title;
    StoryLocation where;
    std::vector<StoryObject> objects; // file order, nested ones after their parent
    std::vector<StoryPopup> popups;
    std::vector<StoryName> names;     // items, flags, sounds, effects declared here
    std::vector<StoryDirective> directives;
    std::vector<StoryEvent> events;
    bool IsStoryWide() const { return code.empty(); }
};

struct StoryModel {
    std::vector<StoryScene> scenes; // the story-wide file first, then scenes in scene-index order
    std::vector<StoryCondition> conditions;
    std::vector<StoryFunction> functions;
    std::vector<StoryGoal> goals;
    // Every name the story defines (objects, popups, items, flags, sounds, effects, conditions,
    // functions, what events start: timers, subtitles, hint zooms; the completion events of
    // puzzles), with where it was first defined.
    std::map<std::string, StoryLocation> definedNames;
    // The drawn looks a picture may take (demo/looks.txt): name and SVG source. Empty when the
    // run was given no table; then the writers draw their pictures with the plain looks.
    std::map<std::string, std::string> drawnLooks;

    const StoryScene* FindScene(const std::string& code) const
    {
        for (const StoryScene& scene : scenes)
            if (scene.code == code)
                return &scene;
        return nullptr;
    }
};
