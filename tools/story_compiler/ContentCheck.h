#pragma once
// Checks the content files a run produced as the game will read them, before any is written:
// the event table walked with its includes in document order (event, action and state names,
// identifier names, named conditions and functions defined before their use, Include cycles and
// missing includes, conditions that do not compile), the initial states (state names, the
// STATE_TABLE_LOADED row), the goals, the adventure scenes (pictures, exits), the active items, the
// map and the journal data; the story itself (objects that would never be drawn, events on
// objects that no scene has); and, given the hand-written files packed beside the output, what
// every layer names: fonts, pictures by id and by path, sounds and streams. The game reads
// unknown names as 0 and unresolved references as nothing, so each of these would otherwise fail
// silently in play.
#include "tools/story_compiler/StoryModel.h"
#include "tools/story_compiler/StoryWriter.h"

#include <cstdint>
#include <functional>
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

    // A hand-written content file packed beside the output, as the game names it
    // ("Data\Global\Fonts.xml"). With them Run checks what the layers name.
    void AddHandWritten(const std::string& path, const std::string& text);
    // The files the archives will hold besides the XML ("Data\UI\Bar.png", in any letter case,
    // the staging folders read after every picture, sound and font was made) and a reader of their
    // bytes. With them every file a layer names by path must be there, and every font's face must
    // come from a font file.
    void SetStagedFiles(const std::set<std::string>& paths, std::function<std::vector<uint8_t>(const std::string&)> read);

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
    // Fonts, pictures, sounds and streams named by the layers and the events, against what the
    // layers define (and the staged files, when given).
    void CheckAssets();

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
    void CheckEventObjects(const std::vector<StoryCommand>& body, const std::string& where);
    void CheckActionAssets(const std::vector<StoryCommand>& body);
    bool IsStaged(const std::string& path) const;

    void Error(const std::string& where, const std::string& what);
    void Warning(const std::string& where, const std::string& what);

    const StoryModel& m_model;
    const StoryOutput& m_output;
    std::set<std::string> m_known;
    std::set<std::string> m_objects; // every scene's objects and popups
    StoryOutput m_handWritten;
    bool m_hasStage = false;
    std::set<std::string> m_staged;
    std::function<std::vector<uint8_t>(const std::string&)> m_readStaged;
    std::set<std::string> m_sounds, m_images; // defined by the layers
    std::unique_ptr<CQGConditionCompiler> m_compiler;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
};
