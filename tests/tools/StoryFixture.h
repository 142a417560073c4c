#pragma once
// Runs the story compiler over story files given as text, with the condition grammar the build
// writes, so that every condition is compiled as the game compiles it; and reads single scene
// files, showing the commands of their events as the lines of XML they are written as.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/story_compiler/EventTableWriter.h"
#include "tools/story_compiler/StoryCompiler.h"
#include "tools/story_compiler/StoryReader.h"
#include "tools/story_compiler/XmlWriter.h"

#include <sstream>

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

// A scene file read on its own ("scene CODE" and the body), and what its reader said.
struct Read {
    StoryModel model;
    std::vector<std::string> errors;
};

inline Read ReadScene(const std::string& body, const std::string& code = "BMB")
{
    Read read;
    StoryReader reader(read.model);
    reader.ReadText("story/" + code + ".story", "scene " + code + " \"Test\"\n" + body);
    reader.Finish();
    read.errors = reader.Errors();
    return read;
}

// The XML lines that a body becomes, without indentation.
inline std::vector<std::string> Xml(const std::vector<StoryCommand>& body)
{
    XmlWriter xml("note");
    xml.Open("Body");
    EventTableWriter::WriteCommands(xml, body);
    std::istringstream in(xml.Text());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.rfind("<?xml", 0) != 0 && line.rfind("<!--", 0) != 0 && line != "<Body>" && line != "</Body>")
            lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> EventXml(const std::string& statement)
{
    Read read = ReadScene("object BMB_X 0 0\n" + statement + "\n");
    EXPECT_TRUE(read.errors.empty()) << statement << ": " << (read.errors.empty() ? "" : read.errors[0]);
    if (read.model.scenes.empty() || read.model.scenes[0].events.empty())
        return {};
    return Xml(read.model.scenes[0].events[0].body);
}
