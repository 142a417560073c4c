#pragma once
// The table-driven engine over CQGGrammarTables: a DFA tokenizer (longest match, with a token
// filter that may skip whitespace and comments) and an LALR(1) parser that reports each
// reduction to its caller. A reduction stays pending until the next parse step, so the caller
// can read the token texts of the rule's right-hand side in between.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/condition/CQGGrammarTables.h"

class CQGGrammarParser {
public:
    // Called for every token the DFA accepts; returns true to keep it, false to skip it.
    // A filter may move the input position (comments skip the text they cover).
    using TokenFilter = bool (*)(CQGGrammarParser& parser, int16_t kind, const std::string& name, int16_t index);
    // Called when the tokenizer finds the position at the end of the input.
    using EndOfInputHook = void (*)(CQGGrammarParser& parser);

    struct StackEntry {
        std::string symbolName;
        int16_t symbolKind = 0;
        int16_t symbolIndex = 0;
        std::string text;
        int16_t state = 0; // the LALR state in force before the entry was pushed
    };

    // The tables must outlive the parser.
    explicit CQGGrammarParser(const CQGGrammarTables& tables);

    // Points the parser at new text (not copied; it must outlive the parse). Parser state is
    // left as it is; call Reset between unrelated texts.
    void SetInput(const char* text, size_t length);
    // Empty parse stack and lookahead, the LALR initial state, no pending reduction.
    void Reset();

    void SetTokenFilter(TokenFilter filter) { filter_ = filter; }
    void SetEndOfInputHook(EndOfInputHook hook) { endHook_ = hook; }

    // The next token's symbol index, 0 at the end of the input, -1 when no token matches.
    int NextToken();
    // One parse step: the head symbol of a reduction, 0 on accept or on an end of input that no
    // action takes, -1 on a lexical or syntax error.
    int Parse();

    // Skips whitespace; skips a line comment with the rest of its line (up to a CR, the CR, and
    // one LF right after it; with no CR, to the end); keeps everything else.
    static bool DefaultFilterToken(CQGGrammarParser& parser, int16_t kind, const std::string& name, int16_t index);

    const CQGGrammarTables& Tables() const { return tables_; }
    const char* Input() const { return input_; }
    size_t InputLength() const { return length_; }
    size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position <= length_ ? position : length_; }

    const std::string& TokenText() const { return token_; }
    int16_t CurrentSymbol() const { return currentSymbol_; }
    void SetCurrentSymbol(int16_t symbol) { currentSymbol_ = symbol; }
    int16_t State() const { return state_; }

    // Index on the parse stack of the first right-hand-side symbol of the rule just reduced.
    int FirstSymbolIndex() const { return firstSymbolIndex_; }
    // Token text of the parse stack entry at index, or null when there is no such entry.
    const std::string* StackText(int index) const;
    size_t StackSize() const { return stack_.size(); }

private:
    struct Lookahead {
        int16_t symbol = 0;
        std::string text;
    };

    bool CompletePendingReduction();

    const CQGGrammarTables& tables_;
    const char* input_ = nullptr;
    size_t length_ = 0;
    size_t position_ = 0;
    std::string token_;
    int16_t currentSymbol_ = 0;
    int16_t state_ = 0;
    std::vector<StackEntry> stack_;
    std::vector<Lookahead> lookahead_;
    bool reductionPending_ = false;
    int16_t pendingRule_ = 0;
    int firstSymbolIndex_ = 0;
    TokenFilter filter_ = nullptr;
    EndOfInputHook endHook_ = nullptr;
};
