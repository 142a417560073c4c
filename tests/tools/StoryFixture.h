#pragma once
// Runs the story compiler over story files given as text, with the condition grammar the build
// writes, so that every condition is compiled as the game compiles it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/story_compiler/StoryCompiler.h"

inline std::vector<char> StoryGrammar()
{
    std::ifstream in(QG_PROGRAM_DIR "/Data/condition.cgt", std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Joins the problems of a run for a test's message.
inline std::string Problems(const StoryCompiler& compiler)
{
    std::string text;
    for (const std::string& e : compiler.Errors())
        text += "error: " + e + "\n";
    for (const std::string& w : compiler.Warnings())
        text += "warning: " + w + "\n";
    return text;
}

// The story-wide file with what scene files commonly use, then the given files.
inline bool CompileStory(StoryCompiler& compiler, const std::vector<std::pair<std::string, std::string>>& scenes,
                         const std::string& story = "story \"Test\"\n")
{
    compiler.SetGrammar(StoryGrammar());
    std::vector<std::pair<std::string, std::string>> files = {{"story/story.story", story}};
    files.insert(files.end(), scenes.begin(), scenes.end());
    return compiler.CompileTexts(files);
}

// Whether any problem of the run contains the text.
inline bool HasProblem(const StoryCompiler& compiler, const std::string& text)
{
    for (const auto* list : {&compiler.Errors(), &compiler.Warnings()})
        for (const std::string& p : *list)
            if (p.find(text) != std::string::npos)
                return true;
    return false;
}
