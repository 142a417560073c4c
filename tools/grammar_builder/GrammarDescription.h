#pragma once
// The grammar description the builder reads, and its parsed form.
//
// One statement per line; '#' starts a comment outside quotes.
//   name = "..."   version = "..."   author = "..."   about = "..."
//   case-sensitive = true | false
//   start = <Nonterminal>
//   set Name = [chars] + {Other} - [chars]        character sets (ranges a-z, escapes \t \n \r
//                                                  \\ \] \- \' \xHH)
//   terminal Name [: whitespace | comment-start | comment-end | comment-line] = regex
//   terminal 'text' = regex                       the symbol's name is the quoted text
//   nonterminal <Name>
//   <Head> ::= symbols... | symbols...            a line starting with '|' continues the rule
// Regular expressions: 'literal', [chars], {Set}, ( ), |, and the postfix * + ?.
// Symbols are numbered 0 "EOF", 1 "Error", then every terminal and nonterminal in the order
// declared, so a grammar can fix the numbers its reader relies on. Where a token matches two
// terminals, one written as a plain literal wins over one that is not; any other tie fails.
#include <bitset>
#include <memory>
#include <string>
#include <vector>

namespace qg::grammar {

using CharSet = std::bitset<256>;

struct Regex {
    enum Kind { Chars, Concat, Alternate, Star, Plus, Optional } kind = Chars;
    CharSet chars;                               // Chars
    std::vector<std::unique_ptr<Regex>> parts;   // Concat, Alternate: all; postfix: one
};

// Symbol kinds of the table file.
enum SymbolKind { kNonterminal = 0, kTerminal = 1, kWhitespace = 2, kEnd = 3, kCommentStart = 4,
                  kCommentEnd = 5, kCommentLine = 6, kError = 7 };

struct Symbol {
    std::string name;
    int kind = kTerminal;
    std::unique_ptr<Regex> regex; // terminals only
    bool literal = false;         // defined by one quoted literal: wins ties
};

struct Rule {
    int head = 0;
    std::vector<int> symbols;
};

struct GrammarDescription {
    std::string name, version, author, about;
    bool caseSensitive = true;
    int startSymbol = -1;
    std::vector<Symbol> symbols;
    std::vector<Rule> rules;

    int Find(const std::string& name, bool nonterminal) const;
};

// Parses a grammar description. On failure returns false with "line N: what" in error.
bool ParseGrammarDescription(const std::string& text, GrammarDescription& grammar, std::string& error);

} // namespace qg::grammar
