#pragma once
// Checks the content files a run produced as the game will read them, before any is written:
// the event table walked with its includes in document order (event, action and state names,
// identifier names, named conditions and functions defined before their use, Include cycles and
// missing includes, conditions that do not compile), the initial states (state names, the
// STATE_TABLE_LOADED row), the goals, the adventure scenes (pictures, exits), the active items, the
// map and the journal data; and the story itself (objects that would never be
// drawn). The game reads unknown names as 0 and unresolved references as nothing, so each of
// these would otherwise fail silently in play.
#include "tools/story_compiler/StoryModel.h"
#include "tools/story_compiler/StoryWriter.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CQGConditionCompiler;
class CQGXMLElement;

class ContentCheck {
public:
    ContentCheck(const StoryModel& model, const StoryOutput& output);
    ~ContentCheck();

    // The condition grammar's table file; without one conditions are checked for their names only.
    void SetGrammar(const std::vector<char>& tables);

    // Every check whose file the output holds, and the story's own.
    void Run();
    void CheckEventTable(const std::string& path);
    void CheckStateTable(const std::string& path);
    void CheckGoals(const std::string& path);
    // An adventure scene: every object has a picture in the art manifest, every exit leads to a
    // scene code of the table, names and conditions are known and compile.
    void CheckAdventureScene(const std::string& path);
    // The active items, the map and the journal data: scene codes, names and conditions.
    void CheckActiveItems(const std::string& path);
    void CheckAdventureMap(const std::string& path);
    void CheckJournalData(const std::string& path);
    void CheckStory();

    const std::vector<std::string>& Errors() const { return m_errors; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }

    // A name of the identifier table, of the story, or one the game derives from a scene code.
    bool IsKnownName(const std::string& name) const;

private:
    struct Walk;

    bool ReadDocument(const std::string& path, CQGXMLElement& root);
    void WalkEventTable(Walk& walk, const CQGXMLElement& element, const std::string& file);
    void CheckInclude(Walk& walk, const CQGXMLElement& element, const std::string& file, bool eventTable);
    void CheckEvent(Walk& walk, const CQGXMLElement& element, const std::string& where);
    void CheckGuard(const Walk& walk, const CQGXMLElement& element, const std::string& where);
    void CheckCommands(const Walk& walk, const CQGXMLElement& element, const std::string& where);
    void CheckAction(const CQGXMLElement& element, const std::string& where);
    void CheckName(const char* name, const std::string& where, const char* what);
    void CheckCondition(const std::string& condition, const std::string& where);
    void WalkStateTable(Walk& walk, const CQGXMLElement& element, const std::string& file);
    void WalkAdventureScene(const CQGXMLElement& element, const std::string& path);
    void CheckSceneCode(const char* code, const std::string& where, const char* what);

    void Error(const std::string& where, const std::string& what);
    void Warning(const std::string& where, const std::string& what);

    const StoryModel& m_model;
    const StoryOutput& m_output;
    std::set<std::string> m_known;
    std::unique_ptr<CQGConditionCompiler> m_compiler;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
};
