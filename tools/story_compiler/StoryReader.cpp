/*
 * Turns story text into a StoryModel. Each file is cut into tokens, nested into a tree of lines by
 * indentation and freed of its for loops; then ReadStatement passes the top lines to the reader
 * for their keyword, which fills the scene or the story-wide lists. Event and function bodies
 * become command lists, with the cases of an if nested inside. Mistakes gather in m_errors with
 * their place while reading goes on where it can. Finish must come after the last file, because it
 * orders the scenes and looks up objects that may stand in another file.
 */
#include "tools/story_compiler/StoryReader.h"

#include "game/content/SceneCodes.h"
#include "tools/story_compiler/StoryVerbs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

using Token = StoryReader::Token;
using Line = StoryReader::Line;

// An index past the end gives false, so callers can probe tokens[i] without checking the length
// first. A quoted "if" is a STRING and therefore does not match the keyword if.
bool IsWord(const std::vector<Token>& tokens, size_t i, const char* text = nullptr)
{
    return i < tokens.size() && tokens[i].kind == Token::WORD && (text == nullptr || tokens[i].text == text);
}

// Also bounds-checked. Callers pass tokens.size() - 1 to ask for a trailing colon; for an empty
// list that wraps to a huge index and still gives false.
bool IsKind(const std::vector<Token>& tokens, size_t i, Token::Kind kind)
{
    return i < tokens.size() && tokens[i].kind == kind;
}

// Evaluates the whole-number expression of a {...} substitution: numbers, loop variables,
// + - * / % and parentheses.
class Expression {
public:
    // Both arguments are held by reference, so they must outlive the object. Substitute uses it as
    // a temporary within one statement.
    Expression(const std::string& text, const std::map<std::string, int>& vars) : m_text(text), m_vars(vars) {}
    // Sum stops at the first character it cannot use, so the expression counts as valid only when
    // nothing is left over: "3 4" yields 3 but fails because the 4 remains. value is written even
    // on failure and must then be ignored.
    bool Evaluate(int& value)
    {
        value = Sum();
        Skip();
        return m_ok && m_at == m_text.size();
    }

private:
    // Skips blanks but not tabs, so a tab inside the braces makes the expression fail.
    void Skip()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }
    // Precedence comes from the call depth: Sum adds up Products, and a Product is made of
    // Primaries. "2+3*4" reads 2, then the product 12, and gives 14. The loop works from left to
    // right, so "10-4-3" is 6 and then 3.
    int Sum()
    {
        int value = Product();
        for (Skip(); m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'); Skip()) {
            const char op = m_text[m_at++];
            const int right = Product();
            value = op == '+' ? value + right : value - right;
        }
        return value;
    }
    // Division and remainder follow C++ and cut toward zero: "7/2" is 3, "-7/2" is -3 and "-7%2"
    // is -1.
    int Product()
    {
        int value = Primary();
        for (Skip(); m_at < m_text.size() && std::strchr("*/%", m_text[m_at]); Skip()) {
            const char op = m_text[m_at++];
            const int right = Primary();
            // Dividing by zero would be undefined behaviour, so it marks the expression as failed
            // and leaves before the operation is done.
            if (op != '*' && right == 0) {
                m_ok = false;
                return 0;
            }
            value = op == '*' ? value * right : op == '/' ? value / right : value % right;
        }
        return value;
    }
    // Reads a parenthesis, a negated primary, a number or a loop variable. Failure is kept in
    // m_ok, which is not set back to true, so the callers may carry on with a dummy 0 and leave
    // the verdict to Evaluate.
    int Primary()
    {
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == '(') {
            ++m_at;
            const int value = Sum();
            Skip();
            if (m_at >= m_text.size() || m_text[m_at] != ')')
                m_ok = false;
            // Steps on even when the bracket is missing. m_at can then lie past the end of the
            // text, which is why the reads of m_text[m_at] test the position with < first.
            ++m_at;
            return value;
        }
        // The minus binds to the primary alone, so "-2+5" is 3, and "4*-2" works as well.
        if (m_at < m_text.size() && m_text[m_at] == '-') {
            ++m_at;
            return -Primary();
        }
        // Digits and letters are gathered together, so "3a" is one word and gets rejected below
        // instead of being read as 3 followed by a stray variable.
        const size_t start = m_at;
        while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        const std::string word = m_text.substr(start, m_at - start);
        if (word.empty()) {
            m_ok = false;
            return 0;
        }
        if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            for (char c : word)
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    m_ok = false;
            return m_ok ? std::stoi(word) : 0;
        }
        // Only the variables of the enclosing for loops are known here; an unknown name is a
        // failure, not zero.
        auto it = m_vars.find(word);
        if (it == m_vars.end()) {
            m_ok = false;
            return 0;
        }
        return it->second;
    }

    const std::string& m_text;
    const std::map<std::string, int>& m_vars;
    size_t m_at = 0;
    bool m_ok = true;
};

// Returns to when there is no such token, so callers compare the result with their own end, and
// the result can serve directly as the end of a range. to must not exceed tokens.size().
size_t FindToken(const std::vector<Token>& tokens, size_t from, size_t to, Token::Kind kind)
{
    for (size_t i = from; i < to; ++i)
        if (tokens[i].kind == kind)
            return i;
    return to;
}

} // namespace

// These keywords have no reader of their own here; ReadStatement keeps them as directives for a
// writer.
StoryReader::StoryReader(StoryModel& model) : m_model(model)
{
    AcceptKeywords({"exit", "hog", "addon", "ambient"});
}

// Call this before reading a file that uses the keywords, because ReadStatement looks them up at
// the moment it meets the statement. Keywords with their own branch there are tested first, so
// adding one of those here does not turn it into a directive.
void StoryReader::AcceptKeywords(const std::vector<std::string>& keywords)
{
    m_keywords.insert(keywords.begin(), keywords.end());
}

// Records the message in the form file:line: text and returns normally. Each caller decides for
// itself whether to drop the statement or keep what it has.
void StoryReader::Error(const StoryLocation& where, const std::string& what)
{
    m_errors.push_back(where.Text() + ": " + what);
}

// emplace leaves an existing entry alone, so a name defined several times, such as a flag set by
// several bodies, keeps its first place. Duplicates are not reported here; the readers that forbid
// them do their own search.
void StoryReader::Define(const std::string& name, const StoryLocation& where)
{
    m_model.definedNames.emplace(name, where);
}

// The result tells only whether the file could be opened. A file full of mistakes still gives
// true, and those mistakes are found in m_errors.
bool StoryReader::ReadFile(const std::string& path)
{
    // Binary mode leaves line endings untouched; Tokenize skips the '\r' that a CRLF file leaves
    // at the end of its lines.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_errors.push_back(path + ": cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ReadText(path, text.str());
    return true;
}

// Splits one line into words, quoted texts and the separators ; | and :. It returns false only for
// an unclosed quote, and then tokens holds just what came before it.
bool StoryReader::Tokenize(const std::string& text, const StoryLocation& where, std::vector<Token>& tokens)
{
    size_t i = 0;
    auto readString = [&](std::string& out) {
        ++i; // the opening quote
        while (i < text.size() && text[i] != '"') {
            // A backslash is dropped only before a quote or another backslash; elsewhere it stays
            // in the text, so \n remains two characters.
            if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                ++i;
            out += text[i++];
        }
        if (i >= text.size()) {
            Error(where, "a quoted text is not closed");
            return false;
        }
        ++i; // the closing quote
        return true;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // The rest is a comment. A '#' also ends a word it touches, so it needs quotes to be
            // part of a text.
            break;
        } else if (c == '"') {
            Token token{Token::STRING, {}};
            if (!readString(token.text))
                return false;
            tokens.push_back(token);
        } else if (c == ';' || c == '|' || c == ':') {
            // Separators are tokens of their own even without blanks around them: a:b gives the
            // word a, a colon and the word b. A value that contains one of them must be quoted.
            tokens.push_back({c == ';' ? Token::SEMICOLON : c == '|' ? Token::BAR : Token::COLON, std::string(1, c)});
            ++i;
        } else {
            Token token{Token::WORD, {}};
            // Stops before a quote as well, which is what lets the key="value" case below see the
            // opening quote.
            while (i < text.size() && !std::strchr(" \t\r\";|:#", text[i])) {
                // A {...} substitution belongs to its word, blanks and all.
                if (text[i] == '{')
                    while (i < text.size() && text[i] != '}')
                        token.text += text[i++];
                // Takes the ordinary character, or the '}' at which the loop above stopped. That
                // loop lets {i + 1} or {a:b} through whole, although blanks and colons would
                // otherwise end the word.
                if (i < text.size())
                    token.text += text[i++];
            }
            // key="quoted value"
            if (!token.text.empty() && token.text.back() == '=' && i < text.size() && text[i] == '"') {
                // The value is joined to the key without its quotes, so size="40x30" becomes the
                // same token as size=40x30. It stays a WORD, and ReadOptions can split it at the
                // '='.
                std::string value;
                if (!readString(value))
                    return false;
                token.text += value;
            }
            tokens.push_back(token);
        }
    }
    return true;
}

// Works in two passes: first a flat list of the lines that have tokens, then a tree built from
// their indentation. The result is false after any error, but lines holds whatever could still be
// read.
bool StoryReader::SplitLines(const std::string& name, const std::string& text, std::vector<Line>& lines)
{
    std::vector<Line> flat;
    std::istringstream in(text);
    std::string raw;
    bool ok = true;
    for (int number = 1; std::getline(in, raw); ++number) {
        Line line;
        line.where = {name, number};
        size_t indent = 0;
        while (indent < raw.size() && (raw[indent] == ' ' || raw[indent] == '\t')) {
            if (raw[indent] == '\t') {
                Error(line.where, "indent with spaces, not tabs");
                ok = false;
            }
            ++indent;
        }
        line.indent = static_cast<int>(indent);
        if (!Tokenize(raw, line.where, line.tokens)) {
            ok = false;
            continue;
        }
        // Blank lines and lines with only a comment are dropped before nesting, so their
        // indentation cannot open or close a block.
        if (!line.tokens.empty())
            flat.push_back(std::move(line));
    }
    // Lines indented deeper than the line before belong to its block.
    std::function<size_t(size_t, int, std::vector<Line>&)> build = [&](size_t i, int indent, std::vector<Line>& out) {
        // Collects the lines at exactly this indentation into out and returns the index of the
        // first shallower line, where the caller goes on.
        while (i < flat.size()) {
            if (flat[i].indent < indent)
                return i;
            // Reached by a first line that is indented, or by a line between two levels. With
            // indents 0, 4 and 2, the block at 4 ends at the 2, and the outer level at 0 then
            // finds it too deep. The line is reported and dropped.
            if (flat[i].indent > indent) {
                Error(flat[i].where, "unexpected indentation");
                ok = false;
                ++i;
                continue;
            }
            Line line = std::move(flat[i++]);
            if (i < flat.size() && flat[i].indent > line.indent) {
                // The line was kept in the list only because it has tokens, so size() - 1 is a
                // valid index. Without the colon the block is still attached, which avoids a run
                // of follow-up errors from its lines.
                if (!IsKind(line.tokens, line.tokens.size() - 1, Token::COLON)) {
                    Error(flat[i].where, "indented, but the line above does not end with ':'");
                    ok = false;
                }
                // The first child sets the depth of the whole block, so blocks may use different
                // widths as long as the lines of one block agree.
                i = build(i, flat[i].indent, line.children);
            }
            out.push_back(std::move(line));
        }
        return i;
    };
    build(0, 0, lines);
    return ok;
}

// Replaces each {...} by its value: with i = 3, "door{i*10+5}" becomes "door35". The new text is
// stored only at the end, so after a failure text is unchanged.
bool StoryReader::Substitute(std::string& text, const std::map<std::string, int>& vars, const StoryLocation& where)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            out += text[i];
            continue;
        }
        const size_t close = text.find('}', i);
        if (close == std::string::npos) {
            Error(where, "a '{' without its '}'");
            return false;
        }
        int value = 0;
        const std::string expression = text.substr(i + 1, close - i - 1);
        if (!Expression(expression, vars).Evaluate(value)) {
            Error(where, "cannot work out {" + expression + "}");
            return false;
        }
        out += std::to_string(value);
        // Continues after the '}'. The inserted digits go to out and are not scanned again.
        i = close;
    }
    text = out;
    return true;
}

// Returns a copy of the tree with every well-formed for replaced by its repeated block. vars holds
// the values of the enclosing loops and is empty at the top level. A for with a malformed header
// or no block is reported and left out together with its block.
std::vector<StoryReader::Line> StoryReader::ExpandLoops(const std::vector<Line>& lines,
                                                         const std::map<std::string, int>& vars)
{
    std::vector<Line> out;
    for (const Line& original : lines) {
        Line line = original;
        // Outside a loop there is nothing to put in, so braces there stay in the text as written.
        // Inside one, this happens before the line is examined, so the bounds of an inner for may
        // use the outer variable, as in {i}..{i+2}.
        if (!vars.empty())
            for (Token& token : line.tokens)
                if (token.kind == Token::WORD || token.kind == Token::STRING)
                    Substitute(token.text, vars, line.where);
        if (!IsWord(line.tokens, 0, "for")) {
            line.children = ExpandLoops(line.children, vars);
            out.push_back(std::move(line));
            continue;
        }
        const std::vector<Token>& t = line.tokens;
        int first = 0, last = -1;
        // The bounds are one word without blanks: in 1..3 the dots are at index 1, so the
        // substrings are "1" and "3". With blanks around the dots there would be more than the
        // five tokens required below.
        const size_t dots = IsWord(t, 3) ? t[3].text.find("..") : std::string::npos;
        if (t.size() != 5 || !IsWord(t, 1) || !IsStoryName(t[1].text) || !IsWord(t, 2, "in") || dots == std::string::npos ||
            !IsStoryInteger(t[3].text.substr(0, dots)) || !IsStoryInteger(t[3].text.substr(dots + 2)) ||
            !IsKind(t, 4, Token::COLON) || line.children.empty()) {
            Error(line.where, "expected: for NAME in FIRST..LAST: and the block to repeat indented below");
            continue;
        }
        first = std::stoi(t[3].text.substr(0, dots));
        last = std::stoi(t[3].text.substr(dots + 2));
        if (last < first || last - first > 1000) {
            Error(line.where, "a for runs from a first number up to a last one, at most 1000 times");
            continue;
        }
        // Both ends are included, so 1..3 repeats the block three times.
        for (int value = first; value <= last; ++value) {
            // Each round works on its own copy of the variables. An inner loop that reuses a name
            // hides the outer value within its block and leaves it intact afterwards.
            std::map<std::string, int> inner = vars;
            inner[t[1].text] = value;
            // line.children has not been substituted yet; the recursive call does it with the
            // outer and inner values together, for nested loops too.
            std::vector<Line> repeated = ExpandLoops(line.children, inner);
            // The repeated lines take the indentation of the for line.
            std::function<void(std::vector<Line>&, int)> shift = [&](std::vector<Line>& block, int by) {
                for (Line& l : block) {
                    l.indent -= by;
                    shift(l.children, by);
                }
            };
            // All lines are moved by the same distance, so deeper ones keep their relative depth.
            // For a for at indent 2 and a block at 6, the distance is 4, and a nested line at 10
            // ends up at 6.
            shift(repeated, repeated.empty() ? 0 : repeated[0].indent - line.indent);
            for (Line& l : repeated)
                out.push_back(std::move(l));
        }
    }
    return out;
}

// Reads one file into one scene and adds it to the model. A wrong first line drops the file with a
// single message, since without it neither scene nor title is known.
void StoryReader::ReadText(const std::string& name, const std::string& text)
{
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // used. The base ends at its first dot: dir/ABC.x.txt gives ABC.
    std::string base = name.substr(name.find_last_of("/\\") + 1);
    base = base.substr(0, base.find('.'));
    std::vector<Line> lines;
    SplitLines(name, text, lines);
    lines = ExpandLoops(lines, {});
    StoryScene scene;
    scene.where = {name, 1};
    size_t first = 0;
    // The file name decides the kind of file. The story-wide scene keeps an empty code, which is
    // what IsStoryWide tests.
    if (base == "story") {
        if (lines.empty() || !IsWord(lines[0].tokens, 0, "story") || !IsKind(lines[0].tokens, 1, Token::STRING)) {
            Error(scene.where, "the story-wide file begins with: story \"Title\"");
            return;
        }
        scene.title = lines[0].tokens[1].text;
        first = 1;
    } else {
        if (lines.empty() || !IsWord(lines[0].tokens, 0, "scene") || !IsWord(lines[0].tokens, 1) ||
            !IsKind(lines[0].tokens, 2, Token::STRING)) {
            Error(scene.where, "a scene file begins with: scene CODE \"Title\"");
            return;
        }
        scene.code = lines[0].tokens[1].text;
        scene.title = lines[0].tokens[2].text;
        scene.where = lines[0].where;
        // This and the checks below only report. The statements are still read, so mistakes
        // further down the file show up in the same run.
        if (scene.code != base)
            Error(scene.where, "scene " + scene.code + " is in a file named " + base);
        const bool capitals = scene.code.size() == 3 && std::all_of(scene.code.begin(), scene.code.end(), [](char c) {
                                  return c >= 'A' && c <= 'Z';
                              });
        if (!capitals || GetSceneIndex(scene.code.c_str()) == kNoSceneIndex)
            Error(scene.where, scene.code + " is not a scene code");
        if (m_model.FindScene(scene.code) != nullptr)
            Error(scene.where, "scene " + scene.code + " is written twice");
        first = 1;
    }
    // Remembered for statements that refer to their own scene without naming it, such as closeup
    // in ReadPattern.
    m_sceneCode = scene.code;
    for (size_t i = first; i < lines.size(); ++i)
        ReadStatement(scene, lines[i]);
    // The scene joins the model only now. While its statements are read, model-wide searches do
    // not see it, which is why ReadObject and ReadName also search the current scene separately.
    m_model.scenes.push_back(std::move(scene));
}

// Chooses the reader by the first word. Items, flags, sounds, functions, conditions and goals are
// accepted in both kinds of file; the keywords under sceneOnly need a scene of their own.
void StoryReader::ReadStatement(StoryScene& scene, const Line& line)
{
    if (!IsWord(line.tokens, 0)) {
        Error(line.where, "a statement begins with a keyword");
        return;
    }
    const std::string& keyword = line.tokens[0].text;
    const bool sceneOnly = keyword == "object" || keyword == "popup" || keyword == "on" || keyword == "journal" ||
                           keyword == "closeup" || keyword == "reward" || keyword == "opener";
    if (sceneOnly && scene.IsStoryWide()) {
        Error(line.where, keyword + " belongs in a scene file");
        return;
    }
    if (keyword == "object")
        ReadObject(scene, line, "", "");
    else if (keyword == "popup")
        ReadPopup(scene, line);
    else if (keyword == "item" || keyword == "flag" || keyword == "sound" || keyword == "fx" ||
             keyword == "postcard" || keyword == "brochure")
        ReadName(scene, line, keyword);
    else if (keyword == "on")
        ReadEvent(scene, line);
    else if (keyword == "fn")
        ReadFunction(line);
    else if (keyword == "cond")
        ReadCondition(line);
    else if (keyword == "goal")
        ReadGoal(line);
    else if (keyword == "journal" || keyword == "closeup" || keyword == "reward" || keyword == "opener")
        ReadPattern(scene, line);
    else if (m_keywords.count(keyword))
        ReadDirective(scene, line);
    else
        Error(line.where, "unknown statement " + keyword);
}

// Sorts the tokens from from up to, but not including, to into positional words and key=value
// options. What the words mean is left to the caller. A separator in the range is reported and
// skipped.
void StoryReader::ReadOptions(const std::vector<Token>& tokens, size_t from, size_t to, const StoryLocation& where,
                              std::vector<std::string>& words, StoryOptions& options)
{
    for (size_t i = from; i < to; ++i) {
        const Token& token = tokens[i];
        // A quoted text is positional even if it contains '=', so a display text like "a=b" is not
        // mistaken for an option.
        if (token.kind == Token::STRING) {
            words.push_back(token.text);
            continue;
        }
        if (token.kind != Token::WORD) {
            Error(where, "unexpected '" + token.text + "'");
            continue;
        }
        const size_t equals = token.text.find('=');
        // Splits at the first '=', so a=b=c stores "b=c" under a. A word that starts with '=' has
        // no key and stays positional. When a key is repeated, the last value wins.
        if (equals != std::string::npos && equals > 0)
            options[token.text.substr(0, equals)] = token.text.substr(equals + 1);
        else
            words.push_back(token.text);
    }
}

// Copies state=, rot= and offset= into the initial row without removing them from options. Absent
// keys leave their fields empty, and HasState tells whether there is a row at all.
bool StoryReader::ReadInitial(const StoryOptions& options, const StoryLocation& where, StoryInitialState& initial)
{
    bool ok = true;
    if (auto it = options.find("state"); it != options.end())
        initial.state = it->second;
    if (auto it = options.find("rot"); it != options.end()) {
        initial.rotation = it->second;
        if (!IsStoryNumber(initial.rotation)) {
            Error(where, "rot= takes a number of degrees");
            ok = false;
        }
    }
    if (auto it = options.find("offset"); it != options.end()) {
        if (!SplitStoryPair(it->second, ',', initial.x, initial.y)) {
            Error(where, "offset= takes x,y");
            ok = false;
        }
    }
    // The row is built around a state, so a rotation or an offset on its own would have nothing to
    // belong to.
    if ((!initial.rotation.empty() || !initial.x.empty()) && initial.state.empty()) {
        Error(where, "a rotation or offset needs a state=");
        ok = false;
    }
    return ok;
}

// Reads one object and then, by recursion, the objects nested in it. popup is passed down
// unchanged, so an object deep inside a popup still names that popup as well as its direct parent;
// both are empty at the top of a scene.
void StoryReader::ReadObject(StoryScene& scene, const Line& line, const std::string& popup, const std::string& parent)
{
    const std::vector<Token>& t = line.tokens;
    const bool block = IsKind(t, t.size() - 1, Token::COLON);
    // The trailing colon is kept out of the option range, because ReadOptions would report it as
    // unexpected.
    const size_t end = block ? t.size() - 1 : t.size();
    if (!IsWord(t, 1) || !IsStoryName(t[1].text) || !IsWord(t, 2) || !IsStoryInteger(t[2].text) || !IsWord(t, 3) ||
        !IsStoryInteger(t[3].text)) {
        Error(line.where, "expected: object NAME X Y [options]");
        return;
    }
    StoryObject object;
    object.where = line.where;
    object.name = t[1].text;
    object.x = std::stoi(t[2].text);
    object.y = std::stoi(t[3].text);
    object.parentPopup = popup;
    object.parentObject = parent;
    std::vector<std::string> words;
    ReadOptions(t, 4, end, line.where, words, object.options);
    // Bare flags are stored with an empty value, so they must be looked up with find or count, not
    // by comparing the value.
    for (const std::string& word : words)
        object.options[word] = "";
    ReadInitial(object.options, line.where, object.initial);
    // Object names must be unique across the whole story, since Finish looks them up by name
    // without a scene. A duplicate is reported but still added.
    for (const StoryScene& other : m_model.scenes)
        for (const StoryObject& o : other.objects)
            if (o.name == object.name)
                Error(line.where, "object " + object.name + " is also defined at " + o.where.Text());
    for (const StoryObject& o : scene.objects)
        if (o.name == object.name)
            Error(line.where, "object " + object.name + " is also defined at " + o.where.Text());
    Define(object.name, line.where);
    // Stored as a copy and before its children, which gives the parent-first order. The recursion
    // below takes the name from the local object; a reference into scene.objects could dangle once
    // nested objects make the vector grow.
    scene.objects.push_back(object);
    for (const Line& child : line.children) {
        if (IsWord(child.tokens, 0, "object"))
            ReadObject(scene, child, popup, object.name);
        else
            Error(child.where, "only objects nest in an object");
    }
}

// Reads the popup line and hands its children to ReadObject with the popup's name and no parent
// object. The colon is required here, whereas an object may do without one.
void StoryReader::ReadPopup(StoryScene& scene, const Line& line)
{
    const std::vector<Token>& t = line.tokens;
    if (!IsWord(t, 1) || !IsStoryName(t[1].text) || !IsWord(t, 2) || !IsKind(t, t.size() - 1, Token::COLON)) {
        Error(line.where, "expected: popup NAME FRAME [options]: and its objects indented below");
        return;
    }
    StoryPopup popup;
    popup.where = line.where;
    popup.name = t[1].text;
    popup.frame = t[2].text;
    std::vector<std::string> words;
    ReadOptions(t, 3, t.size() - 1, line.where, words, popup.options);
    for (const std::string& word : words)
        popup.options[word] = "";
    ReadInitial(popup.options, line.where, popup.initial);
    Define(popup.name, line.where);
    // An empty popup is reported but stays in the model, so its name is still known.
    scene.popups.push_back(popup);
    if (line.children.empty())
        Error(line.where, "a popup holds at least its backdrop object");
    for (const Line& child : line.children) {
        if (IsWord(child.tokens, 0, "object"))
            ReadObject(scene, child, popup.name, "");
        else
            Error(child.where, "only objects belong in a popup");
    }
}

// Reads the one-line declarations, which share the form NAME, words and options. kind decides what
// the positional words mean: the display text for an item, the effect kind for fx, and bare flags
// for the rest.
void StoryReader::ReadName(StoryScene& scene, const Line& line, const std::string& kind)
{
    const std::vector<Token>& t = line.tokens;
    if (!IsWord(t, 1) || !IsStoryName(t[1].text)) {
        Error(line.where, "expected: " + kind + " NAME ...");
        return;
    }
    StoryName name;
    name.where = line.where;
    name.name = t[1].text;
    name.kind = kind;
    std::vector<std::string> words;
    // The range runs to the end of the line, so a trailing colon is reported as unexpected: these
    // statements take no block.
    ReadOptions(t, 2, t.size(), line.where, words, name.options);
    if (kind == "item") {
        if (words.size() != 1)
            Error(line.where, "expected: item NAME \"Display text\" [options]");
        else
            name.text = words[0];
    } else if (kind == "fx") {
        if (words.size() != 1)
            Error(line.where, "expected: fx NAME KIND [options]");
        else
            name.options["kind"] = words[0];
    } else {
        for (const std::string& word : words)
            name.options[word] = "";
    }
    ReadInitial(name.options, line.where, name.initial);
    // One namespace covers the different kinds, so a flag and a sound may not share a name even in
    // different scenes.
    for (const StoryScene& other : m_model.scenes)
        for (const StoryName& n : other.names)
            if (n.name == name.name)
                Error(line.where, name.name + " is also declared at " + n.where.Text());
    for (const StoryName& n : scene.names)
        if (n.name == name.name)
            Error(line.where, name.name + " is also declared at " + n.where.Text());
    Define(name.name, line.where);
    scene.names.push_back(name);
}

// Reads a quoted condition or the name of a cond and moves at past it, so the caller can check
// what follows. On success exactly one of the guard's two fields is set.
bool StoryReader::ReadGuard(const std::vector<Token>& tokens, size_t& at, size_t to, const StoryLocation& where,
                            StoryGuard& guard)
{
    if (at < to && tokens[at].kind == Token::STRING) {
        guard.condition = tokens[at++].text;
        if (guard.condition.empty()) {
            Error(where, "an empty condition");
            return false;
        }
        return true;
    }
    if (at < to && tokens[at].kind == Token::WORD && IsStoryName(tokens[at].text)) {
        guard.conditionId = tokens[at++].text;
        return true;
    }
    Error(where, "expected a condition in quotes or the name of a cond");
    return false;
}

// Reads: on TYPE TARGET [if CONDITION]: body. The type is taken as written and not checked here. A
// malformed header drops the event together with its body.
void StoryReader::ReadEvent(StoryScene& scene, const Line& line)
{
    const std::vector<Token>& t = line.tokens;
    if (!IsWord(t, 1) || !IsWord(t, 2)) {
        Error(line.where, "expected: on TYPE TARGET [if CONDITION]: ...");
        return;
    }
    StoryEvent event;
    event.where = line.where;
    event.type = t[1].text;
    // A lone - stands for no target, which keeps the target a required word and the positions of
    // the tokens fixed.
    event.target = t[2].text == "-" ? "" : t[2].text;
    size_t at = 3;
    if (IsWord(t, at, "if")) {
        ++at;
        if (!ReadGuard(t, at, t.size(), line.where, event.guard))
            return;
    }
    if (!IsKind(t, at, Token::COLON)) {
        Error(line.where, "expected ':' after the event's target");
        return;
    }
    // The target of a CUSTOM event is a name this event brings into being. Targets of other types
    // refer to something defined elsewhere and are not recorded.
    if (event.type == "CUSTOM" && !event.target.empty())
        Define(event.target, line.where);
    // The target goes along as the default flag for a body that begins with once or done without
    // naming one.
    event.body = ReadBody(line, at, event.target);
    scene.events.push_back(std::move(event));
}

// Functions belong to the model and not to a scene, so their names must be unique across the
// files. A second definition is reported and still added.
void StoryReader::ReadFunction(const Line& line)
{
    const std::vector<Token>& t = line.tokens;
    if (!IsWord(t, 1) || !IsStoryName(t[1].text) || !IsKind(t, 2, Token::COLON)) {
        Error(line.where, "expected: fn NAME: ...");
        return;
    }
    for (const StoryFunction& f : m_model.functions)
        if (f.name == t[1].text)
            Error(line.where, "function " + f.name + " is also defined at " + f.where.Text());
    StoryFunction function;
    function.where = line.where;
    function.name = t[1].text;
    // There is no event target to fall back on, so once and done in a function must name their
    // flag.
    function.body = ReadBody(line, 2, "");
    Define(function.name, line.where);
    m_model.functions.push_back(std::move(function));
}

// The text is stored as written, without being parsed. Exactly three tokens are allowed, so
// options or a trailing colon make the statement fail.
void StoryReader::ReadCondition(const Line& line)
{
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 3 || !IsWord(t, 1) || !IsStoryName(t[1].text) || !IsKind(t, 2, Token::STRING)) {
        Error(line.where, "expected: cond NAME \"condition\"");
        return;
    }
    for (const StoryCondition& c : m_model.conditions)
        if (c.name == t[1].text)
            Error(line.where, "condition " + c.name + " is also defined at " + c.where.Text());
    Define(t[1].text, line.where);
    m_model.conditions.push_back({line.where, t[1].text, t[2].text});
}

// Reads a goal with its questions and their answers, three levels that share one header form. A
// bad goal header drops the goal, a bad question drops its answers too, and a bad answer drops
// only itself.
void StoryReader::ReadGoal(const Line& line)
{
    // TEXT [if "condition"] [silent]
    auto readHeader = [&](const Line& l, const char* keyword, std::string& text, std::string& condition,
                          bool* silent, bool block) {
        const std::vector<Token>& t = l.tokens;
        size_t end = t.size();
        if (block) {
            if (!IsKind(t, end - 1, Token::COLON)) {
                Error(l.where, std::string(keyword) + " ends with ':' and has its entries indented below");
                return false;
            }
            --end;
        }
        // silent is null for questions and answers, which makes the word silent an unexpected one
        // there. The condition must be quoted; the name of a cond is not accepted here as it is in
        // ReadGuard.
        if (!IsKind(t, 1, Token::STRING)) {
            Error(l.where, std::string("expected: ") + keyword + " \"text\" ...");
            return false;
        }
        text = t[1].text;
        for (size_t i = 2; i < end; ++i) {
            if (IsWord(t, i, "if") && IsKind(t, i + 1, Token::STRING)) {
                // The ++i consumes the condition, and the loop's own ++i then moves on to the next
                // word.
                condition = t[++i].text;
            } else if (silent && IsWord(t, i, "silent")) {
                *silent = true;
            } else {
                Error(l.where, "unexpected '" + t[i].text + "'");
                return false;
            }
        }
        return true;
    };
    StoryGoal goal;
    goal.where = line.where;
    bool silent = false;
    if (!readHeader(line, "goal", goal.text, goal.condition, &silent, true))
        return;
    goal.announce = !silent;
    for (const Line& q : line.children) {
        StoryQuestion question;
        question.where = q.where;
        if (!IsWord(q.tokens, 0, "question") || !readHeader(q, "question", question.text, question.condition, nullptr, true)) {
            // A failed header has already reported its own error, so only a wrong keyword gets a
            // message here.
            if (!IsWord(q.tokens, 0, "question"))
                Error(q.where, "a goal holds questions");
            continue;
        }
        for (const Line& a : q.children) {
            StoryAnswer answer;
            answer.where = a.where;
            if (!IsWord(a.tokens, 0, "answer")) {
                Error(a.where, "a question holds answers");
                continue;
            }
            if (readHeader(a, "answer", answer.text, answer.condition, nullptr, false))
                question.answers.push_back(answer);
        }
        goal.questions.push_back(std::move(question));
    }
    m_model.goals.push_back(std::move(goal));
}

// Keeps a statement in general form for the writer that claims its keyword: words, options and a
// closing guard. Names and word counts are not checked here, and the directive is stored even
// after an error.
void StoryReader::ReadDirective(StoryScene& scene, const Line& line)
{
    StoryDirective directive;
    directive.where = line.where;
    directive.keyword = line.tokens[0].text;
    size_t end = line.tokens.size();
    for (size_t i = 1; i < line.tokens.size(); ++i) {
        // The first unquoted if starts the guard, so it cannot serve as a positional word; in
        // quotes it can.
        if (IsWord(line.tokens, i, "if")) {
            size_t at = i + 1;
            ReadGuard(line.tokens, at, line.tokens.size(), line.where, directive.guard);
            if (at != line.tokens.size())
                Error(line.where, "the condition ends the statement");
            // Cuts the guard off, so that ReadOptions does not take its condition for another
            // positional word.
            end = i;
            break;
        }
    }
    ReadOptions(line.tokens, 1, end, line.where, directive.words, directive.options);
    if (!line.children.empty())
        Error(line.where, directive.keyword + " has no block");
    scene.directives.push_back(std::move(directive));
}

// Expands a one-line shorthand into the event that could also be written out with on. A shorthand
// with the wrong words is reported and adds no event.
void StoryReader::ReadPattern(StoryScene& scene, const Line& line)
{
    const std::string& keyword = line.tokens[0].text;
    std::vector<std::string> words;
    StoryOptions options;
    ReadOptions(line.tokens, 1, line.tokens.size(), line.where, words, options);
    StoryEvent event;
    event.where = line.where;
    // True when there are exactly count words, each a valid story name, and no options, so a
    // mistyped key=value is refused and not silently lost.
    auto allNames = [&](size_t count) {
        if (words.size() != count || !options.empty())
            return false;
        for (const std::string& w : words)
            if (!IsStoryName(w))
                return false;
        return true;
    };
    if (keyword == "journal") {
        // journal KIND ID OBJECT: taking the object acquires the journal item.
        if (words.size() != 3 || !!AcquireActionType(words[0]).empty() || !IsStoryName(words[1]) || !IsStoryName(words[2])) {
            Error(line.where, "expected: journal postcard|brochure|painting|clue ID OBJECT");
            return;
        }
        // The resulting event runs on a click: acquire the item, hide the object, then set
        // OBJECT_TAKEN to TRUE. For an object named card that state is card_TAKEN, and it is
        // recorded as defined because no flag statement declares it.
        const std::string& object = words[2];
        event.type = "CLICK";
        event.target = object;
        StoryCommand acquire = MakeAction(AcquireActionType(words[0]), line.where);
        AddAttribute(acquire, "ItemID", words[1]);
        AddAttribute(acquire, "x", kJournalX);
        AddAttribute(acquire, "y", kJournalY);
        AddAttribute(acquire, "Scale", kJournalScale);
        event.body.push_back(acquire);
        event.body.push_back(MakeTransition(object, "INVISIBLE", false, line.where));
        event.body.push_back(MakeTransition(object + "_TAKEN", "TRUE", false, line.where));
        Define(object + "_TAKEN", line.where);
    } else if (keyword == "closeup") {
        // closeup COMPLETION: the skip button shows until the puzzle is done.
        if (!allNames(1)) {
            Error(line.where, "expected: closeup COMPLETION");
            return;
        }
        event.type = "ENTER_SCREEN";
        event.target = m_sceneCode;
        // For closeup P_DONE the guard reads "P_DONE != TRUE". A body that begins with done P_DONE
        // sets that flag and hides the button again, after which this guard no longer holds.
        event.guard.condition = words[0] + " != TRUE";
        StoryCommand skip = MakeAction("SHOW_SKIP_BUTTON", line.where);
        event.body.push_back(skip);
    } else if (keyword == "reward") {
        // reward OBJECT ITEM: a click takes the item from the object.
        if (!allNames(2)) {
            Error(line.where, "expected: reward OBJECT ITEM");
            return;
        }
        event.type = "CLICK";
        event.target = words[0];
        StoryCommand give = MakeAction("ADD_INVENTORY", line.where);
        // ItemID goes in before Finish runs, because Finish places x and y after the first
        // attribute.
        AddAttribute(give, "ItemID", words[1]);
        // The object may be defined further down or in another file, so its centre is left for
        // Finish to work out.
        give.placeAt = words[0];
        event.body.push_back(give);
        event.body.push_back(MakeTransition(words[0], "INVISIBLE", false, line.where));
    } else {
        // opener OBJECT POPUP: a click opens the zoom view.
        if (!allNames(2)) {
            Error(line.where, "expected: opener OBJECT POPUP");
            return;
        }
        event.type = "CLICK";
        event.target = words[0];
        event.body.push_back(MakeTransition(words[1], "VISIBLE", false, line.where));
    }
    scene.events.push_back(std::move(event));
}

// Reads what follows the colon at index colon: either statements on the same line or the block
// below it. If both are present, the error is reported and the line's own statements are used.
// eventTarget may be empty.
std::vector<StoryCommand> StoryReader::ReadBody(const Line& line, size_t colon, const std::string& eventTarget)
{
    std::vector<StoryCommand> body;
    if (colon + 1 < line.tokens.size()) {
        if (!line.children.empty())
            Error(line.where, "a body is either on the line or indented below it, not both");
        body = ReadStatements(line.tokens, colon + 1, line.tokens.size(), line.where);
    } else if (line.children.empty()) {
        Error(line.where, "an empty body");
    } else {
        body = ReadBlock(line.children);
    }
    // "once [FLAG]" and "done" guard the rest of the body, so repeated events act once.
    for (size_t i = 0; i < body.size(); ++i) {
        // once and done arrive from ReadStatements as placeholder actions. They are not meant to
        // stay in the list; a leading one is replaced below by an if around the rest of the body.
        const bool marker = body[i].kind == StoryCommand::ACTION &&
                            (body[i].actionType == kOnceMarker || body[i].actionType == kDoneMarker);
        if (!marker)
            continue;
        if (i != 0) {
            Error(body[i].where, "once and done begin a body");
            continue;
        }
        const StoryCommand first = body[0];
        // The flag named in the statement wins; otherwise the event's target serves. With neither,
        // there is nothing to remember the first run in.
        const std::string flag = first.target.empty() ? eventTarget : first.target;
        if (flag.empty()) {
            Error(first.where, "once needs a flag here");
            continue;
        }
        Define(flag, first.where);
        StoryCommand guarded;
        guarded.kind = StoryCommand::IF;
        guarded.where = first.where;
        StoryCase c;
        // With once SEEN and two more commands, the whole body becomes one if with the guard "SEEN
        // != TRUE" that holds three commands: SEEN set to TRUE, then the two in their order.
        c.guard.condition = flag + " != TRUE";
        c.body.push_back(MakeTransition(flag, "TRUE", false, first.where));
        // done differs from once in this one step: it also takes away the skip button that a
        // closeup shows.
        if (first.actionType == kDoneMarker)
            c.body.push_back(MakeAction("HIDE_SKIP_BUTTON", first.where));
        c.body.insert(c.body.end(), body.begin() + 1, body.end());
        guarded.cases.push_back(std::move(c));
        // body now has a single element and the old ones are gone, so the loop must end here.
        body = {guarded};
        break;
    }
    return body;
}

// Reads the statements between from and to, separated by semicolons. Empty ones are skipped, so
// doubled or trailing semicolons do no harm.
std::vector<StoryCommand> StoryReader::ReadStatements(const std::vector<Token>& tokens, size_t from, size_t to,
                                                      const StoryLocation& where)
{
    std::vector<StoryCommand> out;
    size_t i = from;
    while (i < to) {
        if (IsKind(tokens, i, Token::SEMICOLON)) {
            ++i;
            continue;
        }
        if (IsWord(tokens, i, "if")) {
            // An inline if takes the rest of the range: in a; if "c": b; d the d belongs to the
            // case, not to the outer list. That is why the loop ends here.
            out.push_back(ReadInlineIf(tokens, i, to, where));
            break;
        }
        const size_t end = FindToken(tokens, i, to, Token::SEMICOLON);
        // FindToken returns end when nothing is found. A bar or colon before the next semicolon
        // means case syntax without an if, and the statement is dropped.
        if (FindToken(tokens, i, end, Token::BAR) != end || FindToken(tokens, i, end, Token::COLON) != end)
            Error(where, "'|' and ':' belong to an if");
        else
            ReadVerb(tokens, i, end, where, out);
        i = end + 1;
    }
    return out;
}

// Reads cases separated by bars: if "c1": a; b | "c2": d | else: e gives three cases, the first
// with two commands and the last with an empty guard. On an error the cases read so far are kept.
StoryCommand StoryReader::ReadInlineIf(const std::vector<Token>& tokens, size_t from, size_t to,
                                       const StoryLocation& where)
{
    StoryCommand command;
    command.kind = StoryCommand::IF;
    command.where = where;
    size_t i = from + 1; // past "if"
    bool sawElse = false;
    while (true) {
        StoryCase c;
        // Only reached when a bar follows the else case, since the loop otherwise ends at the
        // bottom.
        if (sawElse) {
            Error(where, "else is the last case");
            break;
        }
        // An else right after the if is not taken as an else case, since there would be no case
        // before it.
        if (IsWord(tokens, i, "else") && i != from + 1) {
            sawElse = true;
            ++i;
        } else if (!ReadGuard(tokens, i, to, where, c.guard)) {
            break;
        }
        if (!IsKind(tokens, i, Token::COLON)) {
            Error(where, "expected ':' after the case's condition");
            break;
        }
        // The first bar ends the case, whichever if it was meant for. A nested if with its own
        // bars would lose its later cases to the outer one, hence the check below, which looks for
        // an if at the start of a statement.
        const size_t end = FindToken(tokens, i + 1, to, Token::BAR);
        for (size_t k = i + 1; k < end; ++k)
            if (IsWord(tokens, k, "if") && (k == i + 1 || IsKind(tokens, k - 1, Token::SEMICOLON)))
                Error(where, "an if on one line cannot hold another; write the cases as a block");
        c.body = ReadStatements(tokens, i + 1, end, where);
        command.cases.push_back(std::move(c));
        if (end >= to)
            break;
        i = end + 1;
    }
    return command;
}

// Reads the lines of an indented body. An if that ends with a colon gathers its block and the elif
// and else lines that follow it; other lines, an inline if included, go to ReadStatements.
std::vector<StoryCommand> StoryReader::ReadBlock(const std::vector<Line>& lines)
{
    std::vector<StoryCommand> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::vector<Token>& t = line.tokens;
        const bool opensBlock = IsKind(t, t.size() - 1, Token::COLON);
        // A valid chain consumes its elif and else lines below, so one met here stands alone,
        // follows an inline if, lacks its final colon, or comes after an else. Its block is
        // skipped with it.
        if (IsWord(t, 0, "elif") || IsWord(t, 0, "else")) {
            Error(line.where, t[0].text + " without an if above it");
            continue;
        }
        if (!(IsWord(t, 0, "if") && opensBlock)) {
            if (!line.children.empty())
                Error(line.where, "only an if has a block here");
            std::vector<StoryCommand> statements = ReadStatements(t, 0, t.size(), line.where);
            out.insert(out.end(), statements.begin(), statements.end());
            continue;
        }
        // if / elif / else, each with its block.
        StoryCommand command;
        command.kind = StoryCommand::IF;
        command.where = line.where;
        // k walks along the chain while i stays at its first line. For an if, an elif and an else
        // at 0, 1 and 2, k ends at 2, and the loop then goes on at 3.
        size_t k = i;
        while (true) {
            const Line& caseLine = lines[k];
            StoryCase c;
            size_t at = 1;
            const bool isElse = IsWord(caseLine.tokens, 0, "else");
            // The range stops before the last token, which is known to be the colon: opensBlock
            // checked it for the if, and the test at the end of this loop checks it for the lines
            // after it.
            if (!isElse && !ReadGuard(caseLine.tokens, at, caseLine.tokens.size() - 1, caseLine.where, c.guard))
                break;
            // at is now just past the guard, or still 1 for an else, and should point at the
            // closing colon. Anything in between is extra text.
            if (at != caseLine.tokens.size() - 1)
                Error(caseLine.where, "expected ':' after the case's condition, then its block");
            if (caseLine.children.empty())
                Error(caseLine.where, "a case needs its block indented below");
            c.body = ReadBlock(caseLine.children);
            command.cases.push_back(std::move(c));
            if (isElse || k + 1 >= lines.size())
                break;
            const Line& next = lines[k + 1];
            // The chain goes on only with an elif or else that ends in a colon; another line, even
            // a new if, closes it.
            if (!(IsWord(next.tokens, 0, "elif") || IsWord(next.tokens, 0, "else")) ||
                !IsKind(next.tokens, next.tokens.size() - 1, Token::COLON))
                break;
            ++k;
        }
        i = k;
        out.push_back(std::move(command));
    }
    return out;
}

// Splits one statement into words and options and leaves its meaning to StoryVerb, which appends
// the resulting commands to out. Through the two callbacks its errors and newly defined names end
// up in this reader's lists.
void StoryReader::ReadVerb(const std::vector<Token>& tokens, size_t from, size_t to, const StoryLocation& where,
                           std::vector<StoryCommand>& out)
{
    if (!IsWord(tokens, from)) {
        Error(where, "a statement begins with a verb");
        return;
    }
    std::vector<std::string> words;
    StoryOptions options;
    ReadOptions(tokens, from + 1, to, where, words, options);
    StoryVerb verb(
        tokens[from].text, words, options, where, [this](const StoryLocation& w, const std::string& what) { Error(w, what); },
        [this](const std::string& name, const StoryLocation& w) { Define(name, w); });
    verb.Read(out);
}

// Does the work that needs the whole story. Reading another file afterwards would leave its scene
// unsorted and its placeAt names unresolved until Finish runs again.
void StoryReader::Finish()
{
    // The story-wide file gets -1 to come first, ahead of the scene indexes. The sort is stable,
    // so scenes with equal indexes stay in the order they were read.
    std::stable_sort(m_model.scenes.begin(), m_model.scenes.end(), [](const StoryScene& a, const StoryScene& b) {
        const int ia = a.IsStoryWide() ? -1 : GetSceneIndex(a.code.c_str());
        const int ib = b.IsStoryWide() ? -1 : GetSceneIndex(b.code.c_str());
        return ia < ib;
    });
    // The map points into the scenes' object vectors, so those must not change while settle uses
    // it. For a duplicate name emplace keeps the first object in scene order.
    std::map<std::string, const StoryObject*> objects;
    for (const StoryScene& scene : m_model.scenes)
        for (const StoryObject& object : scene.objects)
            objects.emplace(object.name, &object);
    // Items fly from (or to) the centre of an object, from its position and size=WxH.
    std::function<void(std::vector<StoryCommand>&)> settle = [&](std::vector<StoryCommand>& body) {
        for (StoryCommand& c : body) {
            // Only an if has cases; for other commands this loop is empty. The recursion reaches
            // commands at whatever depth the ifs are nested.
            for (StoryCase& k : c.cases)
                settle(k.body);
            if (c.placeAt.empty())
                continue;
            auto it = objects.find(c.placeAt);
            if (it == objects.end()) {
                Error(c.where, "no object " + c.placeAt + " to fly from or to");
                continue;
            }
            // Without a size= both stay 0, and the object's own x and y are used as the place.
            int w = 0, h = 0;
            if (auto size = it->second->options.find("size"); size != it->second->options.end())
                std::sscanf(size->second.c_str(), "%dx%d", &w, &h);
            // An object at 100,50 with size=40x30 gives x = 100 + 20 = 120 and y = 50 + 15 = 65;
            // odd sizes are rounded down. The pair goes in after the first attribute, so a command
            // with placeAt must already have at least one.
            c.attributes.insert(c.attributes.begin() + 1, {{"x", std::to_string(it->second->x + w / 2)},
                                                           {"y", std::to_string(it->second->y + h / 2)}});
            // Marks the command as settled, so another pass would not insert a second x and y.
            c.placeAt.clear();
        }
    };
    for (StoryScene& scene : m_model.scenes)
        for (StoryEvent& event : scene.events)
            settle(event.body);
    // Functions live outside the scenes and need their own pass.
    for (StoryFunction& function : m_model.functions)
        settle(function.body);
}
