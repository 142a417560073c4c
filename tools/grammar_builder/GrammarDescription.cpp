/*
 * Turns the text of a grammar description into symbols, rules and one regular-expression tree per
 * terminal. ParseGrammarDescription strips the comment from each line, wraps the rest in a Line
 * cursor and passes it to DescriptionParser::Statement, which branches on the first character or
 * word and fills the grammar in place; Finish runs once after the last line. Sets and symbols are
 * looked up while a statement is read, so they must be declared above their first use; only the
 * start symbol is resolved at the end. Syntax errors travel as ParseError exceptions and become an
 * error string in a single place.
 */
#include "tools/grammar_builder/GrammarDescription.h"

#include <cctype>
#include <map>
#include <sstream>

namespace qg::grammar {

namespace {

// Thrown by the cursor and the parser alike; the line number is added where it is caught, so
// messages carry only the cause.
struct ParseError {
    std::string message;
};

// Cursor over one statement.
class Line {
public:
    // The cursor keeps a reference, so the text must outlive it.
    explicit Line(const std::string& text) : s_(text) {}

    size_t Pos() const { return p_; }
    // Used with Pos to read a stretch twice; the position must come from Pos on the same line.
    void Seek(size_t p) { p_ = p; }

    void SkipBlanks()
    {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t'))
            ++p_;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return p_ >= s_.size();
    }
    // Returns '\0' at the end of the statement, which matches none of the syntax characters, so
    // callers can compare without testing for the end first.
    char Peek()
    {
        SkipBlanks();
        return p_ < s_.size() ? s_[p_] : '\0';
    }
    // Consumes the token only on a match; on a mismatch nothing but blanks is skipped, so callers
    // can try several tokens in turn. It compares a prefix and checks no word boundary.
    bool Accept(const std::string& token)
    {
        SkipBlanks();
        if (s_.compare(p_, token.size(), token) != 0)
            return false;
        p_ += token.size();
        return true;
    }
    void Expect(const std::string& token)
    {
        if (!Accept(token))
            throw ParseError{"expected '" + token + "'"};
    }
    // Accepting '-' inside a name lets keywords such as case-sensitive and comment-start be read
    // as one word. A name may also start with a digit or '-'.
    std::string Identifier()
    {
        SkipBlanks();
        size_t start = p_;
        while (p_ < s_.size() && (std::isalnum(uint8_t(s_[p_])) || s_[p_] == '_' || s_[p_] == '-'))
            ++p_;
        if (start == p_)
            throw ParseError{"expected a name"};
        return s_.substr(start, p_ - start);
    }
    // <Name>
    std::string Nonterminal()
    {
        Expect("<");
        // Everything up to '>' belongs to the name, blanks included, so <a b> and <a  b> are two
        // different symbols.
        size_t end = s_.find('>', p_);
        if (end == std::string::npos || end == p_)
            throw ParseError{"unterminated nonterminal name"};
        std::string name = s_.substr(p_, end - p_);
        p_ = end + 1;
        return name;
    }
    // 'text' or "text" with backslash escapes.
    std::string Quoted()
    {
        SkipBlanks();
        if (p_ >= s_.size() || (s_[p_] != '\'' && s_[p_] != '"'))
            throw ParseError{"expected a quoted text"};
        char quote = s_[p_++];
        std::string out;
        // Blanks are not skipped here because they are part of the text. Escaped consumes a
        // backslash together with the character after it, so \' does not end a text quoted with '.
        while (p_ < s_.size() && s_[p_] != quote)
            out.push_back(char(Escaped()));
        if (p_ >= s_.size())
            throw ParseError{"unterminated quoted text"};
        ++p_;
        return out;
    }
    // One character of a quoted text or set, with its escape.
    int Escaped()
    {
        // Needs at least one character left; both callers test this first. The result is 0 to 255,
        // never negative, so it can index a CharSet.
        char c = s_[p_++];
        if (c != '\\')
            return uint8_t(c);
        if (p_ >= s_.size())
            throw ParseError{"escape at the end of the line"};
        char e = s_[p_++];
        switch (e) {
        case 't': return '\t';
        case 'n': return '\n';
        case 'r': return '\r';
        case 'x': {
            if (p_ + 2 > s_.size() || !std::isxdigit(uint8_t(s_[p_])) || !std::isxdigit(uint8_t(s_[p_ + 1])))
                throw ParseError{"\\x needs two hexadecimal digits"};
            // The two digits are checked above, so stoi cannot fail: \x41 gives 65.
            int v = std::stoi(s_.substr(p_, 2), nullptr, 16);
            p_ += 2;
            return v;
        }
        // Any other escaped character stands for itself, which is how \\, \], \- and \' lose their
        // special meaning.
        default: return uint8_t(e);
        }
    }
    // [chars] with ranges.
    CharSet Bracket()
    {
        Expect("[");
        CharSet set;
        while (p_ < s_.size() && s_[p_] != ']') {
            int from = Escaped();
            int to = from;
            // A '-' makes a range only when something other than ']' follows. In [a-c] it gives a,
            // b, c; in [a-] the second pass reads '-' as a member; in [a\-c] the backslash comes
            // next instead of '-', giving a, - and c.
            if (p_ + 1 < s_.size() && s_[p_] == '-' && s_[p_ + 1] != ']') {
                ++p_;
                to = Escaped();
            }
            if (to < from)
                throw ParseError{"reversed character range"};
            // The loop variable is an int so that a range ending at 255 terminates.
            for (int c = from; c <= to; ++c)
                set.set(size_t(c));
        }
        if (p_ >= s_.size())
            throw ParseError{"unterminated character set"};
        ++p_;
        return set;
    }

private:
    const std::string& s_;
    size_t p_ = 0;
};

// Holds what must survive from one line to the next: the named sets, the start symbol's name and
// the head that a '|' line continues. One object serves one description.
class DescriptionParser {
public:
    explicit DescriptionParser(GrammarDescription& grammar) : grammar_(grammar) {}

    void Statement(Line& line, const std::string& raw)
    {
        char c = line.Peek();
        if (c == '<') {
            RuleStatement(line);
            return;
        }
        // A continuation line attaches to the head of the latest rule statement, even when other
        // statements stand between them. Symbols stops only at '|' or the end, so this loop uses
        // up the line and the end-of-line check below is not needed.
        if (c == '|') {
            if (lastHead_ < 0)
                throw ParseError{"'|' continues no rule"};
            while (line.Accept("|"))
                grammar_.rules.push_back({lastHead_, Symbols(line)});
            return;
        }
        std::string word = line.Identifier();
        if (word == "set") {
            std::string name = line.Identifier();
            line.Expect("=");
            CharSet set = SetExpression(line);
            // emplace leaves an existing entry alone and reports false, so a second definition is
            // an error and not an override.
            if (!sets_.emplace(name, set).second)
                throw ParseError{"set " + name + " defined twice"};
        } else if (word == "terminal") {
            TerminalStatement(line);
        } else if (word == "nonterminal") {
            Symbol s;
            s.name = line.Nonterminal();
            s.kind = kNonterminal;
            Declare(std::move(s));
        } else if (word == "name" || word == "version" || word == "author" || word == "about") {
            line.Expect("=");
            std::string value = line.Quoted();
            (word == "name" ? grammar_.name : word == "version" ? grammar_.version : word == "author" ? grammar_.author
                                                                                              : grammar_.about) = value;
        } else if (word == "case-sensitive") {
            line.Expect("=");
            std::string value = line.Identifier();
            if (value != "true" && value != "false")
                throw ParseError{"case-sensitive is true or false"};
            grammar_.caseSensitive = value == "true";
        } else if (word == "start") {
            line.Expect("=");
            // Only the name is stored, so the start symbol may be chosen before it is declared.
            startName_ = line.Nonterminal();
        } else {
            throw ParseError{"unknown statement '" + raw + "'"};
        }
        if (!line.AtEnd())
            throw ParseError{"unexpected text at the end of the line"};
    }

    // Checks what can be known only after the last line. The LALR builder uses startSymbol as an
    // index without testing it, so it must not stay at -1.
    void Finish()
    {
        if (startName_.empty())
            throw ParseError{"no start symbol"};
        grammar_.startSymbol = grammar_.Find(startName_, true);
        if (grammar_.startSymbol < 0)
            throw ParseError{"start symbol <" + startName_ + "> is not declared"};
        for (size_t i = 0; i < grammar_.symbols.size(); ++i) {
            if (grammar_.symbols[i].kind != kNonterminal)
                continue;
            // A nonterminal without a rule could never be derived, so it is rejected here. One
            // empty alternative is enough to pass.
            bool hasRule = false;
            for (const Rule& r : grammar_.rules)
                hasRule = hasRule || r.head == int(i);
            if (!hasRule)
                throw ParseError{"<" + grammar_.symbols[i].name + "> has no rule"};
        }
    }

private:
    // Terminals and nonterminals have separate name spaces: <x> and x can coexist. The predeclared
    // EOF and Error count as names of the terminal side, so a terminal cannot reuse them. The
    // position in the vector is the symbol's number.
    void Declare(Symbol s)
    {
        if (grammar_.Find(s.name, s.kind == kNonterminal) >= 0)
            throw ParseError{"symbol " + s.name + " declared twice"};
        grammar_.symbols.push_back(std::move(s));
    }

    void TerminalStatement(Line& line)
    {
        Symbol s;
        s.name = (line.Peek() == '\'' || line.Peek() == '"') ? line.Quoted() : line.Identifier();
        s.kind = kTerminal;
        if (line.Accept(":")) {
            std::string kind = line.Identifier();
            if (kind == "whitespace")
                s.kind = kWhitespace;
            else if (kind == "comment-start")
                s.kind = kCommentStart;
            else if (kind == "comment-end")
                s.kind = kCommentEnd;
            else if (kind == "comment-line")
                s.kind = kCommentLine;
            else
                throw ParseError{"unknown terminal kind " + kind};
        }
        line.Expect("=");
        // A plain literal is one quoted text and nothing else.
        size_t start = line.Pos();
        // Reads the quoted text once just to see whether the line ends after it, then goes back
        // and parses it properly. 'if' is a literal; 'a'+ and 'a' 'b' are not, and so lose a tie
        // against a literal.
        if (line.Peek() == '\'' || line.Peek() == '"') {
            line.Quoted();
            s.literal = line.AtEnd();
        }
        line.Seek(start);
        s.regex = Alternation(line);
        Declare(std::move(s));
    }

    void RuleStatement(Line& line)
    {
        std::string head = line.Nonterminal();
        int index = grammar_.Find(head, true);
        if (index < 0)
            throw ParseError{"<" + head + "> is not declared"};
        line.Expect("::=");
        // Set before the symbols are read so that following '|' lines find the head. A line with
        // nothing after "::=" already adds an empty rule, and later '|' lines add alternatives to
        // it.
        lastHead_ = index;
        grammar_.rules.push_back({index, Symbols(line)});
        while (line.Accept("|"))
            grammar_.rules.push_back({index, Symbols(line)});
    }

    // Reads one alternative up to '|' or the end and returns symbol numbers. Nothing in between
    // gives an empty vector, the empty rule, so "<A> ::= x |" makes two rules, the second one
    // empty.
    std::vector<int> Symbols(Line& line)
    {
        std::vector<int> out;
        while (!line.AtEnd() && line.Peek() != '|') {
            int index;
            std::string name;
            if (line.Peek() == '<') {
                name = line.Nonterminal();
                index = grammar_.Find(name, true);
            } else {
                name = (line.Peek() == '\'' || line.Peek() == '"') ? line.Quoted() : line.Identifier();
                index = grammar_.Find(name, false);
                // Besides whitespace and comment terminals this also rejects EOF and Error, so
                // symbol 0 never occurs in a rule and can serve purely as the end marker.
                if (index >= 0 && grammar_.symbols[size_t(index)].kind != kTerminal)
                    throw ParseError{"terminal " + name + " is skipped by the tokenizer and cannot be in a rule"};
            }
            if (index < 0)
                throw ParseError{"unknown symbol " + name};
            out.push_back(index);
        }
        return out;
    }

    CharSet SetItem(Line& line)
    {
        if (line.Peek() == '[')
            return line.Bracket();
        line.Expect("{");
        std::string name = line.Identifier();
        line.Expect("}");
        auto it = sets_.find(name);
        if (it == sets_.end())
            throw ParseError{"unknown set " + name};
        return it->second;
    }

    // Operators apply from left to right without precedence: [a-z] - [aeiou] + [e] removes the
    // vowels first and then puts e back.
    CharSet SetExpression(Line& line)
    {
        CharSet set = SetItem(line);
        for (;;) {
            if (line.Accept("+"))
                set |= SetItem(line);
            else if (line.Accept("-"))
                set &= ~SetItem(line);
            else
                return set;
        }
    }

    static std::unique_ptr<Regex> Make(Regex::Kind kind)
    {
        auto r = std::make_unique<Regex>();
        r->kind = kind;
        return r;
    }

    // Entry point of the recursive descent for regular expressions, loosest operator first:
    // Alternation, Concatenation, Postfix, and back to Alternation inside parentheses. A single
    // branch is returned without a wrapping node.
    std::unique_ptr<Regex> Alternation(Line& line)
    {
        auto first = Concatenation(line);
        if (line.Peek() != '|')
            return first;
        auto alt = Make(Regex::Alternate);
        alt->parts.push_back(std::move(first));
        while (line.Accept("|"))
            alt->parts.push_back(Concatenation(line));
        return alt;
    }

    std::unique_ptr<Regex> Concatenation(Line& line)
    {
        auto cat = Make(Regex::Concat);
        // Stops before ')' without consuming it, since the enclosing Postfix expects it. At the
        // top level a stray ')' is therefore left over and reported as unexpected text by
        // Statement.
        while (!line.AtEnd() && line.Peek() != '|' && line.Peek() != ')')
            for (auto& piece : Postfix(line))
                cat->parts.push_back(std::move(piece));
        // Guarantees that each Concat node has at least one part, which the NFA builder relies on
        // when it takes parts[0].
        if (cat->parts.empty())
            throw ParseError{"empty regular expression"};
        if (cat->parts.size() == 1 && cat->parts[0]->kind == Regex::Chars)
            return std::move(cat->parts[0]);
        return cat;
    }

    // One atom with its postfix operators; a quoted text gives one piece per character.
    std::vector<std::unique_ptr<Regex>> Postfix(Line& line)
    {
        std::vector<std::unique_ptr<Regex>> pieces;
        char c = line.Peek();
        if (c == '\'' || c == '"') {
            std::string text = line.Quoted();
            if (text.empty())
                throw ParseError{"empty literal"};
            for (char ch : text) {
                auto r = Make(Regex::Chars);
                r->chars.set(uint8_t(ch));
                pieces.push_back(std::move(r));
            }
        } else if (c == '(') {
            line.Expect("(");
            pieces.push_back(Alternation(line));
            line.Expect(")");
        } else {
            auto r = Make(Regex::Chars);
            // Takes a single set item, not a set expression, because '+' after a set means
            // repetition here. Combined sets must be named with a set statement first.
            r->chars = SetItem(line);
            pieces.push_back(std::move(r));
        }
        for (;;) {
            Regex::Kind kind;
            if (line.Accept("*"))
                kind = Regex::Star;
            else if (line.Accept("+"))
                kind = Regex::Plus;
            else if (line.Accept("?"))
                kind = Regex::Optional;
            else
                break;
            // The operator binds to the last character of a literal, as usual.
            auto r = Make(kind);
            // For 'ab'+ the pieces are a and b, and only b is wrapped, so it matches ab, abb and
            // so on; ('ab')+ repeats both. Further operators wrap the result again. pieces is
            // never empty here because empty literals were rejected above.
            r->parts.push_back(std::move(pieces.back()));
            pieces.back() = std::move(r);
        }
        return pieces;
    }

    GrammarDescription& grammar_;
    std::map<std::string, CharSet> sets_;
    std::string startName_;
    int lastHead_ = -1;
};

// The statement part of a line: '#' outside quotes ends it.
std::string StripComment(const std::string& line)
{
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote) {
            // Skips the escaped character so that an escaped quote does not end the quoted part.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[') {
            // Inside a set, quotes and '#' are ordinary characters.
            for (++i; i < line.size() && line[i] != ']'; ++i)
                if (line[i] == '\\')
                    ++i;
        } else if (c == '#') {
            return line.substr(0, i);
        }
    }
    return line;
}

} // namespace

// Linear search that returns the symbol's number or -1. The flag selects the name space, and every
// kind other than kNonterminal counts as the terminal side.
int GrammarDescription::Find(const std::string& symbolName, bool nonterminal) const
{
    for (size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].name == symbolName && (symbols[i].kind == kNonterminal) == nonterminal)
            return int(i);
    return -1;
}

bool ParseGrammarDescription(const std::string& text, GrammarDescription& grammar, std::string& error)
{
    // Starts from an empty grammar, so nothing of an earlier result remains. After a failure it
    // holds whatever was read before the error.
    grammar = GrammarDescription();
    Symbol end;
    end.name = "EOF";
    end.kind = kEnd;
    // These two must be added before any statement is read: the LALR builder uses number 0 as the
    // end of input. They have no regex, so the lexer builder passes over them.
    grammar.symbols.push_back(std::move(end));
    Symbol err;
    err.name = "Error";
    err.kind = kError;
    grammar.symbols.push_back(std::move(err));

    DescriptionParser parser(grammar);
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    try {
        while (std::getline(in, raw)) {
            ++lineNumber;
            // Accepts files with CRLF line ends, from which getline leaves the '\r'.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            std::string statement = StripComment(raw);
            Line line(statement);
            if (line.AtEnd())
                continue;
            parser.Statement(line, statement);
        }
        // Errors found by Finish are reported on the line after the last one.
        ++lineNumber;
        parser.Finish();
    } catch (const ParseError& e) {
        error = "line " + std::to_string(lineNumber) + ": " + e.message;
        return false;
    } catch (const std::exception& e) {
        error = "line " + std::to_string(lineNumber) + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace qg::grammar
