#pragma once
// One run of the story compiler: read the story files, let every writer add its files, check
// them. A new kind of content file is a new StoryWriter registered in the constructor.
#include "tools/story_compiler/StoryModel.h"
#include "tools/story_compiler/StoryWriter.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class StoryCompiler {
public:
    StoryCompiler();
    ~StoryCompiler();

    // The condition grammar's table file, so that the check compiles every condition.
    void SetGrammar(const std::vector<char>& tables) { m_grammar = tables; }

    // The hand-written content files packed beside the output: every file below folder, named
    // below "Data" as the game names it. The check then covers what their layers name.
    bool AddHandWritten(const std::string& folder);
    void AddHandWrittenText(const std::string& path, const std::string& text) { m_handWritten.emplace_back(path, text); }
    // The archives' staging folder (its Resources, Resources2 and Resources3 laid out as below the
    // program folder), once every picture, sound and font is made: every file a layer names by
    // path must then be there.
    void SetStage(const std::string& folder) { m_stage = folder; }

    // The drawn looks' table (demo/looks.txt's rows: name and source), for the pictures' looks.
    void SetDrawnLooks(std::map<std::string, std::string> looks) { m_model.drawnLooks = std::move(looks); }
    // Reads DIR/*.story; false when an error was found.
    bool Compile(const std::string& storyDir);
    // The same over files given as (path, text).
    bool CompileTexts(const std::vector<std::pair<std::string, std::string>>& files);
    // Writes the output below folder, each file through a temporary and a rename.
    bool WriteFiles(const std::string& folder);
    // Writes the art manifest of the pictures the output names (make_demo_art's input).
    bool WriteArtManifest(const std::string& path);

    const StoryModel& Model() const { return m_model; }
    const StoryOutput& Output() const { return m_output; }
    const std::vector<std::string>& Errors() const { return m_errors; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    // The coverage report of the story read (empty until a compile got that far).
    const std::vector<std::string>& Coverage() const { return m_coverage; }

private:
    bool Run(const std::vector<std::pair<std::string, std::string>>& files);

    std::vector<std::unique_ptr<StoryWriter>> m_writers;
    std::vector<char> m_grammar;
    StoryModel m_model;
    StoryOutput m_output;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_coverage;
    std::vector<std::pair<std::string, std::string>> m_handWritten;
    std::string m_stage;
};
