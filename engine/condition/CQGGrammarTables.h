#pragma once
// The compiled grammar tables that drive the condition tokenizer and parser: a DFA over byte
// character sets and an LALR(1) action table, read from a compiled-grammar-table file
// (header "GOLD Parser Tables/v1.0", UTF-16LE strings of which the low byte is kept,
// 16-bit little-endian integers, records P, T, I, C, S, R, D, L).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Symbol kinds of the table file.
enum CQGSymbolKind : int16_t {
    SYMBOL_NONTERMINAL = 0,
    SYMBOL_TERMINAL = 1,
    SYMBOL_WHITESPACE = 2,
    SYMBOL_END = 3,
    SYMBOL_COMMENT_START = 4,
    SYMBOL_COMMENT_END = 5,
    SYMBOL_COMMENT_LINE = 6,
    SYMBOL_ERROR = 7,
};

// LALR action kinds of the table file.
enum CQGActionKind : int16_t {
    ACTION_SHIFT = 1,
    ACTION_REDUCE = 2,
    ACTION_GOTO = 3,
    ACTION_ACCEPT = 4,
};

struct CQGGrammarSymbol {
    std::string name;
    int16_t kind = SYMBOL_NONTERMINAL;
};

struct CQGGrammarRule {
    int16_t head = 0;
    std::vector<int16_t> symbols; // right-hand side; its size is the rule length
};

struct CQGDfaEdge {
    int16_t charSet = 0;
    int16_t target = 0;
};

struct CQGDfaState {
    bool accepting = false;
    int16_t acceptSymbol = -1;
    std::vector<CQGDfaEdge> edges; // tried in file order
};

struct CQGLalrAction {
    int16_t symbol = 0;
    int16_t kind = 0;
    int16_t target = 0;
};

struct CQGLalrState {
    std::vector<CQGLalrAction> actions; // searched in file order
};

class CQGGrammarTables {
public:
    // Reads the tables from a whole table file. Returns none on a missing or wrong header, a
    // record of an unknown kind, a truncated record, a filling record before 'T', or any index
    // (symbol, set, rule, state, target) outside the counts given by 'T'. Every index the
    // tokenizer and parser follow is checked here, so they can index the tables directly.
    static std::unique_ptr<CQGGrammarTables> Load(const void* bytes, size_t length);

    bool caseSensitive = false;
    int16_t startSymbol = 0;
    int16_t dfaInitialState = 0;
    int16_t lalrInitialState = 0;
    std::vector<std::string> charSets;
    std::vector<CQGGrammarSymbol> symbols;
    std::vector<CQGGrammarRule> rules;
    std::vector<CQGDfaState> dfaStates;
    std::vector<CQGLalrState> lalrStates;

    // Index of the symbol with this name, or -1.
    int FindSymbol(const std::string& name) const;
};
