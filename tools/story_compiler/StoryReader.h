#pragma once
// Reads the story language of demo/story/*.story into a StoryModel (the syntax is in README.md).
// Every problem is an error with its file and line; reading goes on after one, so a run reports
// all of them.
#include "tools/story_compiler/StoryModel.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class StoryReader {
public:
    explicit StoryReader(StoryModel& model);

    // Statements with these keywords are kept as directives for the writers that claim them.
    void AcceptKeywords(const std::vector<std::string>& keywords);

    // Reads one file from the disk; its base name is the scene code ("story" for the story-wide
    // file).
    bool ReadFile(const std::string& path);
    // Reads a file's text; name is its path (for messages and the scene code).
    void ReadText(const std::string& name, const std::string& text);
    // After the last file: orders the scenes and settles references between files (the flight
    // points of items given or taken at an object).
    void Finish();

    const std::vector<std::string>& Errors() const { return m_errors; }

    struct Token {
        enum Kind { WORD, STRING, SEMICOLON, BAR, COLON };
        Kind kind = WORD;
        std::string text;
    };
    struct Line {
        StoryLocation where;
        int indent = 0;
        std::vector<Token> tokens;
        std::vector<Line> children;
    };

private:
    bool SplitLines(const std::string& name, const std::string& text, std::vector<Line>& lines);
    bool Tokenize(const std::string& text, const StoryLocation& where, std::vector<Token>& tokens);
    // Repeats the block of each "for NAME in FIRST..LAST:" with {expression} replaced, and drops
    // the for lines.
    std::vector<Line> ExpandLoops(const std::vector<Line>& lines, const std::map<std::string, int>& vars);
    bool Substitute(std::string& text, const std::map<std::string, int>& vars, const StoryLocation& where);

    void ReadStatement(StoryScene& scene, const Line& line);
    void ReadObject(StoryScene& scene, const Line& line, const std::string& popup, const std::string& parent);
    void ReadPopup(StoryScene& scene, const Line& line);
    void ReadName(StoryScene& scene, const Line& line, const std::string& kind);
    void ReadEvent(StoryScene& scene, const Line& line);
    void ReadFunction(const Line& line);
    void ReadCondition(const Line& line);
    void ReadGoal(const Line& line);
    void ReadDirective(StoryScene& scene, const Line& line);
    void ReadPattern(StoryScene& scene, const Line& line);

    // A body: the tokens after the ':' of its line, or the lines of its block.
    std::vector<StoryCommand> ReadBody(const Line& line, size_t colon, const std::string& eventTarget);
    std::vector<StoryCommand> ReadStatements(const std::vector<Token>& tokens, size_t from, size_t to,
                                             const StoryLocation& where);
    std::vector<StoryCommand> ReadBlock(const std::vector<Line>& lines);
    StoryCommand ReadInlineIf(const std::vector<Token>& tokens, size_t from, size_t to, const StoryLocation& where);
    void ReadVerb(const std::vector<Token>& tokens, size_t from, size_t to, const StoryLocation& where,
                  std::vector<StoryCommand>& out);
    // Reads "if GUARD" or a bare GUARD at tokens[at]; at moves past it.
    bool ReadGuard(const std::vector<Token>& tokens, size_t& at, size_t to, const StoryLocation& where,
                   StoryGuard& guard);
    void ReadOptions(const std::vector<Token>& tokens, size_t from, size_t to, const StoryLocation& where,
                     std::vector<std::string>& words, StoryOptions& options);
    bool ReadInitial(const StoryOptions& options, const StoryLocation& where, StoryInitialState& initial);
    void Define(const std::string& name, const StoryLocation& where);
    void Error(const StoryLocation& where, const std::string& what);

    StoryModel& m_model;
    std::set<std::string> m_keywords;
    std::vector<std::string> m_errors;
    std::string m_sceneCode; // of the file being read
};
