/*
 * Runs the story files through one pipeline: text into m_model, the model through the writers into
 * m_output, and both through ContentCheck into errors and warnings. Compile and CompileTexts
 * differ only in where the text comes from and share Run. The grammar, looks, hand-written files
 * and stage folder are read during Run, so they must be set before it; WriteFiles and
 * WriteArtManifest put out what m_output holds, so they come after it. The model and output are
 * not cleared between runs, so one object serves one run.
 */
#include "tools/story_compiler/StoryCompiler.h"

#include "platform/File.h"
#include "tools/demo_art/ArtManifest.h"
#include "tools/story_compiler/ActiveItemsWriter.h"
#include "tools/story_compiler/AdventureMapWriter.h"
#include "tools/story_compiler/AdventureSceneWriter.h"
#include "tools/story_compiler/ContentCheck.h"
#include "tools/story_compiler/EventTableWriter.h"
#include "tools/story_compiler/GoalsWriter.h"
#include "tools/story_compiler/HogSceneWriter.h"
#include "tools/story_compiler/InventoryWriter.h"
#include "tools/story_compiler/JournalDataWriter.h"
#include "tools/story_compiler/SceneLayerWriter.h"
#include "tools/story_compiler/StateTableWriter.h"
#include "game/puzzles/AddonTypes.h"
#include "tools/story_compiler/StoryCoverage.h"
#include "tools/story_compiler/StoryReader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

// Run calls the writers in this order, so it is also the order in which they add to m_output and
// append their errors.
StoryCompiler::StoryCompiler()
{
    m_writers.push_back(std::make_unique<EventTableWriter>());
    m_writers.push_back(std::make_unique<StateTableWriter>());
    m_writers.push_back(std::make_unique<GoalsWriter>());
    m_writers.push_back(std::make_unique<AdventureSceneWriter>());
    m_writers.push_back(std::make_unique<ActiveItemsWriter>());
    m_writers.push_back(std::make_unique<InventoryWriter>());
    m_writers.push_back(std::make_unique<AdventureMapWriter>());
    m_writers.push_back(std::make_unique<JournalDataWriter>());
    m_writers.push_back(std::make_unique<SceneLayerWriter>());
    m_writers.push_back(std::make_unique<HogSceneWriter>());
}

StoryCompiler::~StoryCompiler() = default;

namespace {

// Binary mode keeps the bytes as they are, line ends included. An empty file and one that cannot
// be opened both give an empty string.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A path below a folder as the game names it: backslashes.
std::string GamePath(const std::filesystem::path& relative)
{
    // generic_string separates with '/' on every platform, so a single replacement is enough.
    std::string path = relative.generic_string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

} // namespace

// A file a/b.xml below folder is kept as "Data\a\b.xml", the form in which the game names it. The
// loop advances with increment(error) so that a folder that cannot be read ends the walk and is
// reported below instead of throwing. Files gathered before the failure stay in m_handWritten.
bool StoryCompiler::AddHandWritten(const std::string& folder)
{
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            m_handWritten.emplace_back("Data\\" + GamePath(std::filesystem::relative(it->path(), folder)),
                                       ReadText(it->path()));
    if (error) {
        m_errors.push_back(folder + ": " + error.message());
        return false;
    }
    return true;
}

bool StoryCompiler::Compile(const std::string& storyDir)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(storyDir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".story") {
            files.emplace_back(entry.path().string(), ReadText(entry.path()));
        }
    // A folder that cannot be opened gives an end iterator, so the loop above runs zero times and
    // the failure shows only here.
    if (error) {
        m_errors.push_back(storyDir + ": " + error.message());
        return false;
    }
    // Directory order is unspecified; sorting by path makes the reading order, and with it the
    // output, the same from build to build. The comparison is by character, so "10.story" comes
    // before "2.story".
    std::sort(files.begin(), files.end());
    return CompileTexts(files);
}

bool StoryCompiler::CompileTexts(const std::vector<std::pair<std::string, std::string>>& files)
{
    return Run(files);
}

// Reading errors end the run before any writer sees the model. From there on, errors from the
// writers, the art manifest and the content check are gathered together, so one run reports them
// all. The result is true only when the whole list is empty; warnings do not affect it.
bool StoryCompiler::Run(const std::vector<std::pair<std::string, std::string>>& files)
{
    // The reader has to know the writers' keywords before it reads the first text, and Finish
    // comes after the last text and before the errors are taken.
    StoryReader reader(m_model);
    for (const auto& writer : m_writers)
        reader.AcceptKeywords(writer->Keywords());
    for (const auto& [path, text] : files)
        reader.ReadText(path, text);
    reader.Finish();
    m_errors = reader.Errors();
    if (!m_errors.empty())
        return false;
    // Taken from the model alone, before the writers run, so the report is there even when a
    // writer or the check finds errors.
    m_coverage = StoryCoverage(m_model, GetPuzzleAddonTypes()).Report();
    for (const auto& writer : m_writers)
        writer->Write(m_model, m_output, m_errors);
    std::vector<qg::tools::ArtEntry> art;
    std::string artError;
    if (!qg::tools::ParseArtManifest(m_output.ArtManifest(), art, &artError)) {
        // Name the picture: the line number alone points into a file nobody reads.
        const size_t bad = static_cast<size_t>(std::atoi(artError.c_str())) - 1;
        // The error text is expected to start with its line number, and line n stands for picture
        // n - 1: "3: ..." gives index 2. Text without a leading number gives 0, which wraps to the
        // largest size_t after the subtraction, fails the size test and adds no picture id.
        const std::string id = bad < m_output.pictures.size() ? " (" + m_output.pictures[bad].id + ")" : "";
        m_errors.push_back("art manifest line " + artError + id);
    }
    ContentCheck check(m_model, m_output);
    if (!m_grammar.empty())
        check.SetGrammar(m_grammar);
    for (const auto& [path, text] : m_handWritten)
        check.AddHandWritten(path, text);
    // The stage check is optional: without SetStage the content check gets no list of staged
    // files. Paths are taken relative to each archive's root, so Resources2/Data/a.png is entered
    // as "Data\a.png", and a path found in two archives is entered once.
    if (!m_stage.empty()) {
        std::set<std::string> staged;
        std::error_code error;
        for (const char* archive : {"Resources", "Resources2", "Resources3"}) {
            const std::filesystem::path root = std::filesystem::path(m_stage) / archive;
            if (!std::filesystem::is_directory(root))
                continue; // nothing goes into that archive
            for (auto it = std::filesystem::recursive_directory_iterator(root, error);
                 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
                if (it->is_regular_file())
                    staged.insert(GamePath(std::filesystem::relative(it->path(), root)));
            if (error)
                m_errors.push_back(root.string() + ": " + error.message());
        }
        // The lambda gets its own copy of the folder name, so it does not depend on this block's
        // locals when the check calls it later. It turns the game's backslashes back into '/' and
        // tries the archives in order; the first one where the file can be read wins.
        const std::string stage = m_stage;
        check.SetStagedFiles(staged, [stage](const std::string& path) {
            std::string relative = path;
            std::replace(relative.begin(), relative.end(), '\\', '/');
            std::vector<uint8_t> bytes;
            for (const char* archive : {"Resources", "Resources2", "Resources3"})
                if (qg::platform::ReadWholeNativeFile((std::filesystem::path(stage) / archive / relative).string(), bytes))
                    break;
            return bytes;
        });
    }
    check.Run();
    m_errors.insert(m_errors.end(), check.Errors().begin(), check.Errors().end());
    m_warnings = check.Warnings();
    return m_errors.empty();
}

bool StoryCompiler::WriteArtManifest(const std::string& path)
{
    const std::string text = m_output.ArtManifest();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!qg::platform::WriteNativeFileAtomic(path, std::span(bytes, text.size()))) {
        m_errors.push_back(path + ": cannot be written");
        return false;
    }
    return true;
}

// Game paths become native ones below folder: "Data\Scripts\a.xml" goes to
// folder/Data/Scripts/a.xml, with missing folders made on the way. A failure is recorded and the
// loop goes on, so one call names every file that could not be written; files already written stay
// in place.
bool StoryCompiler::WriteFiles(const std::string& folder)
{
    bool ok = true;
    for (const auto& [path, text] : m_output.files) {
        std::string relative = path;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::filesystem::path target = std::filesystem::path(folder) / relative;
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        if (error || !qg::platform::WriteNativeFileAtomic(target.string(), std::span(bytes, text.size()))) {
            m_errors.push_back(target.string() + ": cannot be written");
            ok = false;
        }
    }
    return ok;
}
