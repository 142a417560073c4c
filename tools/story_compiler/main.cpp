// story_compiler: reads the story (demo/story/*.story) and writes the game's content files.
//
//   story_compiler --story DIR --out DIR [--art FILE] [--grammar condition.cgt] [--data DIR] [--looks FILE]
//                  [--stage DIR] [--check]
//
// The story-wide file DIR/story.story and one file per scene, DIR/<code>.story, are read; every
// writer adds its files; the content check looks at them as the game will read them. Problems
// are printed as "file:line: text" (errors) or "warning: ..."; any error stops the run before a
// file is written, and the exit code is 1. With --check nothing is written. Files go below the
// output folder with their paths ("Data\Scripts\EventTable.xml" becomes OUT/Data/Scripts/...);
// with --art the manifest of the pictures they name goes to FILE, for make_demo_art. --data names
// the hand-written content folder (demo/Data), whose layers are then checked with the output;
// --stage the archives' staging folder once every picture, sound and font is made, so that each
// file named by path must be there. The coverage report goes to the standard output.
#include "platform/File.h"
#include "tools/demo_art/LookTable.h"
#include "tools/story_compiler/StoryCompiler.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: story_compiler --story DIR --out DIR [--art FILE] [--grammar FILE] [--data DIR] [--looks FILE] [--stage DIR] "
                         "[--check]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string storyDir, outDir, grammar, artFile, dataDir, stageDir, looksFile;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check")
            checkOnly = true;
        else if (i + 1 < argc && arg == "--story")
            storyDir = argv[++i];
        else if (i + 1 < argc && arg == "--out")
            outDir = argv[++i];
        else if (i + 1 < argc && arg == "--art")
            artFile = argv[++i];
        else if (i + 1 < argc && arg == "--grammar")
            grammar = argv[++i];
        else if (i + 1 < argc && arg == "--looks")
            looksFile = argv[++i];
        else if (i + 1 < argc && arg == "--data")
            dataDir = argv[++i];
        else if (i + 1 < argc && arg == "--stage")
            stageDir = argv[++i];
        else {
            return Usage();
        }
    }
    if (storyDir.empty() || (outDir.empty() && !checkOnly)) {
        return Usage();
    }
    StoryCompiler compiler;
    if (!grammar.empty()) {
        std::vector<uint8_t> tables;
        if (!qg::platform::ReadWholeNativeFile(grammar, tables)) {
            std::fprintf(stderr, "story_compiler: cannot read %s\n", grammar.c_str());
            return 1;
        }
        compiler.SetGrammar(std::vector<char>(tables.begin(), tables.end()));
    }
    if (!looksFile.empty()) {
        std::vector<uint8_t> bytes;
        std::vector<qg::tools::LookRow> rows;
        std::string error;
        if (!qg::platform::ReadWholeNativeFile(looksFile, bytes) ||
            !qg::tools::ParseLookTable(std::string(bytes.begin(), bytes.end()), rows, &error)) {
            std::fprintf(stderr, "story_compiler: %s:%s\n", looksFile.c_str(), error.empty() ? " cannot be read" : error.c_str());
            return 1;
        }
        std::map<std::string, std::string> looks;
        for (const qg::tools::LookRow& row : rows)
            looks[row.name] = row.source;
        compiler.SetDrawnLooks(std::move(looks));
    }
    if (!dataDir.empty() && !compiler.AddHandWritten(dataDir)) {
        std::fprintf(stderr, "story_compiler: cannot read %s\n", dataDir.c_str());
        return 1;
    }
    compiler.SetStage(stageDir);
    const bool ok = compiler.Compile(storyDir);
    // The compile run reports the coverage; the final check after the art is made does not repeat it.
    if (stageDir.empty())
        for (const std::string& line : compiler.Coverage())
            std::printf("%s\n", line.c_str());
    for (const std::string& warning : compiler.Warnings())
        std::fprintf(stderr, "warning: %s\n", warning.c_str());
    for (const std::string& error : compiler.Errors())
        std::fprintf(stderr, "%s\n", error.c_str());
    if (!ok) {
        std::fprintf(stderr, "story_compiler: %zu error(s); nothing written\n", compiler.Errors().size());
        return 1;
    }
    if (!checkOnly && (!compiler.WriteFiles(outDir) || (!artFile.empty() && !compiler.WriteArtManifest(artFile)))) {
        for (const std::string& error : compiler.Errors())
            std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
