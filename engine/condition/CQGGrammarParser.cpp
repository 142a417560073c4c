/*
 * Splits text into tokens with a DFA and drives the LALR tables with them, handing each reduction
 * to the caller. Parse returns a rule's head while its right-hand side is still on the stack; the
 * next call swaps those entries for the head and queues the head as lookahead, in front of the
 * token that triggered the reduction. Callers must therefore read the rule's texts before calling
 * Parse again. Each stack entry records the state before it was pushed, which is how a reduction
 * finds its way back.
 */
#include "engine/condition/CQGGrammarParser.h"

#include <cctype>

namespace {

// The character the DFA sees at the end of the input; no byte set contains it.
constexpr int kEndCharacter = 512;
constexpr size_t kStackGrowth = 64;

} // namespace

CQGGrammarParser::CQGGrammarParser(const CQGGrammarTables& tables) : tables_(tables)
{
    stack_.reserve(kStackGrowth);
    Reset();
}

void CQGGrammarParser::SetInput(const char* text, size_t length)
{
    input_ = text;
    // A null text counts as empty, whatever length was passed.
    length_ = text ? length : 0;
    position_ = 0;
}

// Leaves the input, the position, the token filter and the hook untouched.
void CQGGrammarParser::Reset()
{
    stack_.clear();
    lookahead_.clear();
    token_.clear();
    state_ = tables_.lalrInitialState;
    currentSymbol_ = 0;
    reductionPending_ = false;
    pendingRule_ = 0;
    firstSymbolIndex_ = 0;
}

int CQGGrammarParser::NextToken()
{
    for (;;) {
        token_.clear();
        if (position_ >= length_) {
            if (endHook_)
                endHook_(*this);
            return 0;
        }

        int dfaState = tables_.dfaInitialState;
        int accepted = -1;
        size_t acceptedLength = 0;
        const size_t start = position_;
        for (;;) {
            // The cast keeps bytes above 127 non-negative, as std::tolower requires, and distinct
            // from kEndCharacter.
            int c = position_ < length_ ? int(uint8_t(input_[position_])) : kEndCharacter;
            if (c != kEndCharacter && !tables_.caseSensitive)
                c = std::tolower(c);
            const CQGDfaState& state = tables_.dfaStates[size_t(dfaState)];
            const CQGDfaEdge* taken = nullptr;
            if (c != kEndCharacter) {
                for (const CQGDfaEdge& edge : state.edges) {
                    if (tables_.charSets[size_t(edge.charSet)].find(char(c)) != std::string::npos) {
                        taken = &edge;
                        break;
                    }
                }
            }
            if (!taken)
                break;
            // Under a case-insensitive grammar this is the lowercased character, so token texts
            // reach the caller in lower case.
            token_.push_back(char(c));
            dfaState = taken->target;
            const CQGDfaState& next = tables_.dfaStates[size_t(dfaState)];
            // Checked only after a character is taken, so an accepted token is never empty.
            if (next.accepting) {
                accepted = next.acceptSymbol;
                acceptedLength = token_.size();
            }
            ++position_;
        }

        if (accepted < 0) {
            token_.clear();
            return -1;
        }
        // Falls back to the longest match. If the DFA read 4 characters but last accepted after 2,
        // the token keeps 2 and the other 2 are scanned again.
        token_.resize(acceptedLength);
        position_ = start + acceptedLength;

        const CQGGrammarSymbol& symbol = tables_.symbols[size_t(accepted)];
        TokenFilter filter = filter_ ? filter_ : &CQGGrammarParser::DefaultFilterToken;
        // Runs with the position just past the token, so a filter can move it on over a comment's
        // text.
        if (filter(*this, symbol.kind, symbol.name, int16_t(accepted)))
            return accepted;
        if (position_ >= length_)
            return 0;
    }
}

bool CQGGrammarParser::DefaultFilterToken(CQGGrammarParser& parser, int16_t kind, const std::string&, int16_t)
{
    if (kind == SYMBOL_WHITESPACE)
        return false;
    if (kind == SYMBOL_COMMENT_LINE) {
        // For "// a\r\nB" with the start token "//", the scan stops at the CR at index 4 and the
        // position becomes 6, the B.
        size_t p = parser.position_;
        while (p < parser.length_ && parser.input_[p] != '\r')
            ++p;
        if (p < parser.length_) {
            ++p;
            if (p < parser.length_ && parser.input_[p] == '\n')
                ++p;
        }
        parser.position_ = p;
        return false;
    }
    return true;
}

const std::string* CQGGrammarParser::StackText(int index) const
{
    if (index < 0 || size_t(index) >= stack_.size())
        return nullptr;
    return &stack_[size_t(index)].text;
}

bool CQGGrammarParser::CompletePendingReduction()
{
    reductionPending_ = false;
    const CQGGrammarRule& rule = tables_.rules[size_t(pendingRule_)];
    const size_t length = rule.symbols.size();
    if (length > stack_.size())
        return false; // tables that reduce more than was shifted
    if (length > 0) {
        // Returns to the state before the rule's first symbol: with 5 entries and a rule of 3,
        // that is entry 2's state, and 2 entries remain. An empty rule keeps both the state and
        // the stack.
        state_ = stack_[stack_.size() - length].state;
        stack_.resize(stack_.size() - length);
    }
    if (stack_.size() == stack_.capacity())
        stack_.reserve(stack_.capacity() + kStackGrowth);
    const CQGGrammarSymbol& head = tables_.symbols[size_t(rule.head)];
    stack_.push_back({head.name, head.kind, rule.head, std::string(), state_});
    lookahead_.push_back({rule.head, std::string()});
    return true;
}

int CQGGrammarParser::Parse()
{
    if (reductionPending_ && !CompletePendingReduction())
        return -1;

    for (;;) {
        // The last entry is the current symbol. It stays queued through a reduction and is removed
        // only by a shift or goto.
        if (!lookahead_.empty()) {
            currentSymbol_ = lookahead_.back().symbol;
            token_ = lookahead_.back().text;
        } else {
            int symbol = NextToken();
            if (symbol < 0)
                return -1;
            currentSymbol_ = int16_t(symbol);
            lookahead_.push_back({currentSymbol_, token_});
        }

        const CQGLalrAction* action = nullptr;
        for (const CQGLalrAction& a : tables_.lalrStates[size_t(state_)].actions) {
            if (a.symbol == currentSymbol_) {
                action = &a;
                break;
            }
        }
        // An end of input without an action isn't an error here; the caller decides whether the
        // text was complete.
        if (!action)
            return currentSymbol_ == 0 ? 0 : -1;

        // The end of input can only be reduced on or accepted: taking it would read it again
        // for ever.
        if (currentSymbol_ == 0 && (action->kind == ACTION_SHIFT || action->kind == ACTION_GOTO))
            return -1;

        switch (action->kind) {
        case ACTION_SHIFT: {
            const CQGGrammarSymbol& symbol = tables_.symbols[size_t(currentSymbol_)];
            if (stack_.size() == stack_.capacity())
                stack_.reserve(stack_.capacity() + kStackGrowth);
            stack_.push_back({symbol.name, symbol.kind, currentSymbol_, token_, state_});
            firstSymbolIndex_ = int(stack_.size()) - 1;
            [[fallthrough]];
        }
        // A reduced head was already pushed by CompletePendingReduction, so a goto only changes
        // state, while a shift pushes its token first and then falls into this.
        case ACTION_GOTO:
            state_ = action->target;
            lookahead_.pop_back();
            break;
        case ACTION_REDUCE: {
            const CQGGrammarRule& rule = tables_.rules[size_t(action->target)];
            reductionPending_ = true;
            pendingRule_ = action->target;
            token_.clear();
            // With 5 entries and a rule of 3 symbols the first is at index 2. The stack itself is
            // left alone until the next call.
            firstSymbolIndex_ = int(stack_.size()) - int(rule.symbols.size());
            return rule.head;
        }
        case ACTION_ACCEPT:
        default:
            return 0;
        }
    }
}
