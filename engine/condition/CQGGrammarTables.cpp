#include "engine/condition/CQGGrammarTables.h"

namespace {

const char kHeader[] = "GOLD Parser Tables/v1.0";

// Bounds-checked reader over the file bytes; any read past the end clears ok and yields 0.
class TableReader {
public:
    TableReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}

    bool AtEnd() const { return pos_ >= length_; }
    // No read sets this back to true, so one test after several reads covers them all.
    bool ok = true;

    uint8_t Byte()
    {
        if (pos_ + 1 > length_) {
            ok = false;
            return 0;
        }
        return data_[pos_++];
    }

    int16_t Int16()
    {
        // A failed read moves nothing: with one byte left, pos_ stays on it and AtEnd remains
        // false, so a caller has to test ok to stop.
        if (pos_ + 2 > length_) {
            ok = false;
            return 0;
        }
        // Low byte first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1 after the signed cast.
        uint16_t v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return int16_t(v);
    }

    // A UTF-16LE string up to its NUL unit; only the low byte of each unit is kept.
    std::string String()
    {
        std::string s;
        for (;;) {
            // Reached when the bytes run out before a NUL unit; the part read so far is returned
            // with ok cleared.
            if (pos_ + 2 > length_) {
                ok = false;
                return s;
            }
            uint16_t unit = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
            pos_ += 2;
            if (unit == 0)
                return s;
            // Unit 0x0041 gives 'A'. Unit 0x0100 is not the terminator, so it adds a zero byte,
            // which std::string holds as an ordinary character.
            s.push_back(char(unit & 0xFF));
        }
    }

    // Entries carry a type byte before their value; the layout of each record kind is fixed,
    // so the type is skipped rather than trusted.
    uint8_t EntryByte() { Byte(); return Byte(); }
    int16_t EntryInt() { Byte(); return Int16(); }
    bool EntryBool() { Byte(); return Byte() != 0; }
    std::string EntryString() { Byte(); return String(); }
    // An empty entry is its type byte alone, with no value after it.
    void EntryEmpty() { Byte(); }

private:
    const uint8_t* data_;
    size_t length_;
    size_t pos_ = 0;
};

bool InRange(int index, size_t count)
{
    // A negative index is refused before the cast to unsigned, and with a count of 0 nothing is in
    // range.
    return index >= 0 && size_t(index) < count;
}

} // namespace

std::unique_ptr<CQGGrammarTables> CQGGrammarTables::Load(const void* bytes, size_t length)
{
    if (!bytes)
        return nullptr;
    TableReader in(static_cast<const uint8_t*>(bytes), length);

    // The header must match in all its characters, the terminator included.
    for (size_t i = 0; i < sizeof(kHeader); ++i) {
        int16_t unit = in.Int16();
        // The whole unit is compared, so 0x0147 does not pass for 'G' (0x47), though String()
        // would keep the same low byte.
        if (!in.ok || uint16_t(unit) != uint8_t(kHeader[i]))
            return nullptr;
    }

    auto tables = std::make_unique<CQGGrammarTables>();
    bool haveCounts = false;
    while (!in.AtEnd()) {
        if (in.Byte() != 'M')
            return nullptr;
        // Read as unsigned: 0xFFFF means 65535 entries, not -1. The count includes the kind entry
        // read next, hence the minimum of 1 and the fixed parts subtracted in the cases below.
        int count = uint16_t(in.Int16());
        if (!in.ok || count < 1)
            return nullptr;
        uint8_t kind = in.EntryByte();
        if (!in.ok)
            return nullptr;
        // These kinds store into tables that have no size until T is read.
        if (!haveCounts && (kind == 'C' || kind == 'S' || kind == 'R' || kind == 'D' || kind == 'L'))
            return nullptr;

        switch (kind) {
        case 'P': {
            if (count != 7)
                return nullptr;
            for (int i = 0; i < 4; ++i)
                in.EntryString(); // name, version, author, about
            tables->caseSensitive = in.EntryBool();
            tables->startSymbol = in.EntryInt();
            break;
        }
        case 'T': {
            // A second T is refused, so the sizes that stored indexes were checked against stay
            // fixed.
            if (count != 6 || haveCounts)
                return nullptr;
            int16_t symbols = in.EntryInt();
            int16_t sets = in.EntryInt();
            int16_t rules = in.EntryInt();
            int16_t dfa = in.EntryInt();
            int16_t lalr = in.EntryInt();
            if (!in.ok || symbols < 0 || sets < 0 || rules < 0 || dfa < 0 || lalr < 0)
                return nullptr;
            // A slot that no later record fills keeps the defaults of its struct. The signed
            // 16-bit counts hold each table to 32767 entries.
            tables->symbols.resize(size_t(symbols));
            tables->charSets.resize(size_t(sets));
            tables->rules.resize(size_t(rules));
            tables->dfaStates.resize(size_t(dfa));
            tables->lalrStates.resize(size_t(lalr));
            haveCounts = true;
            break;
        }
        case 'I': {
            if (count != 3)
                return nullptr;
            tables->dfaInitialState = in.EntryInt();
            tables->lalrInitialState = in.EntryInt();
            break;
        }
        case 'C': {
            if (count != 3)
                return nullptr;
            int16_t index = in.EntryInt();
            std::string chars = in.EntryString();
            if (!in.ok || !InRange(index, tables->charSets.size()))
                return nullptr;
            // A repeated index replaces the earlier entry, here and in the other indexed records.
            tables->charSets[size_t(index)] = std::move(chars);
            break;
        }
        case 'S': {
            if (count != 4)
                return nullptr;
            int16_t index = in.EntryInt();
            std::string name = in.EntryString();
            int16_t symbolKind = in.EntryInt();
            if (!in.ok || !InRange(index, tables->symbols.size()))
                return nullptr;
            tables->symbols[size_t(index)] = {std::move(name), symbolKind};
            break;
        }
        case 'R': {
            // Kind, index, head and an empty entry make 4; the rest are right-hand symbols. A
            // count of 7 gives three of them, a count of 4 an empty rule.
            if (count < 4)
                return nullptr;
            int16_t index = in.EntryInt();
            CQGGrammarRule rule;
            rule.head = in.EntryInt();
            in.EntryEmpty();
            // Testing ok ends the loop at the first failed read; a cut-off record could otherwise
            // push up to 65531 zeros.
            for (int i = 0; i < count - 4 && in.ok; ++i)
                rule.symbols.push_back(in.EntryInt());
            if (!in.ok || !InRange(index, tables->rules.size()))
                return nullptr;
            tables->rules[size_t(index)] = std::move(rule);
            break;
        }
        case 'D': {
            // Five fixed entries, then three per edge: a count of 11 holds two edges, a count of
            // 12 is refused.
            if (count < 5 || (count - 5) % 3 != 0)
                return nullptr;
            int16_t index = in.EntryInt();
            CQGDfaState state;
            state.accepting = in.EntryBool();
            state.acceptSymbol = in.EntryInt();
            in.EntryEmpty();
            for (int i = 0; i < (count - 5) / 3 && in.ok; ++i) {
                CQGDfaEdge edge;
                edge.charSet = in.EntryInt();
                edge.target = in.EntryInt();
                in.EntryEmpty();
                state.edges.push_back(edge);
            }
            if (!in.ok || !InRange(index, tables->dfaStates.size()))
                return nullptr;
            tables->dfaStates[size_t(index)] = std::move(state);
            break;
        }
        case 'L': {
            // Three fixed entries, then four per action: a count of 11 holds two actions, a count
            // of 3 none.
            if (count < 3 || (count - 3) % 4 != 0)
                return nullptr;
            int16_t index = in.EntryInt();
            in.EntryEmpty();
            CQGLalrState state;
            for (int i = 0; i < (count - 3) / 4 && in.ok; ++i) {
                CQGLalrAction action;
                action.symbol = in.EntryInt();
                action.kind = in.EntryInt();
                action.target = in.EntryInt();
                in.EntryEmpty();
                state.actions.push_back(action);
            }
            if (!in.ok || !InRange(index, tables->lalrStates.size()))
                return nullptr;
            tables->lalrStates[size_t(index)] = std::move(state);
            break;
        }
        default:
            return nullptr;
        }
        if (!in.ok)
            return nullptr;
    }

    // Cross-check every index the tokenizer and parser follow.
    const size_t symbolCount = tables->symbols.size();
    if (!haveCounts || symbolCount == 0 || !InRange(tables->dfaInitialState, tables->dfaStates.size()) ||
        !InRange(tables->lalrInitialState, tables->lalrStates.size()))
        return nullptr;
    for (const CQGGrammarRule& rule : tables->rules) {
        if (!InRange(rule.head, symbolCount))
            return nullptr;
        for (int16_t s : rule.symbols)
            if (!InRange(s, symbolCount))
                return nullptr;
    }
    for (const CQGDfaState& state : tables->dfaStates) {
        // Checked only for accepting states, so elsewhere -1 or any other value is let through.
        if (state.accepting && !InRange(state.acceptSymbol, symbolCount))
            return nullptr;
        for (const CQGDfaEdge& edge : state.edges)
            if (!InRange(edge.charSet, tables->charSets.size()) || !InRange(edge.target, tables->dfaStates.size()))
                return nullptr;
    }
    for (const CQGLalrState& state : tables->lalrStates) {
        for (const CQGLalrAction& action : state.actions) {
            if (!InRange(action.symbol, symbolCount))
                return nullptr;
            // The kind decides what target means: a state for shift and goto, a rule for reduce.
            // For accept it is not checked.
            switch (action.kind) {
            case ACTION_SHIFT:
            case ACTION_GOTO:
                if (!InRange(action.target, tables->lalrStates.size()))
                    return nullptr;
                break;
            case ACTION_REDUCE:
                if (!InRange(action.target, tables->rules.size()))
                    return nullptr;
                break;
            case ACTION_ACCEPT:
                break;
            default:
                return nullptr;
            }
        }
    }
    return tables;
}

int CQGGrammarTables::FindSymbol(const std::string& name) const
{
    // A linear scan with exact comparison, whatever caseSensitive says. If a name occurs twice,
    // the lowest index wins.
    for (size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].name == name)
            return int(i);
    return -1;
}
