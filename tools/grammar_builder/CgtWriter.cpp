// The table file: a UTF-16LE header, then records 'M', entry count, entries; each entry a type
// byte ('b' byte, 'I' 16-bit integer, 'S' UTF-16LE string, 'B' boolean, 'E' empty) and its value.
#include "tools/grammar_builder/GrammarBuilder.h"

namespace qg::grammar {

namespace {

// Collects the file's bytes. The Raw methods write bare values, as the header needs; the others
// put the type byte in front and count as one entry of a record. Nothing checks that count, so
// each Record call must announce exactly the entries written after it.
class CgtOut {
public:
    std::vector<uint8_t> bytes;

    // Low byte first, keeping only the lower 16 bits: 258 becomes 02 01, and -1 becomes FF FF.
    void Raw16(int v)
    {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t((v >> 8) & 0xFF));
    }
    void RawString(const std::string& s)
    {
        // Each char becomes one 16-bit unit. The cast keeps bytes above 127 positive: E9 is
        // written as E9 00, where a signed char would give E9 FF.
        for (char c : s)
            Raw16(uint8_t(c));
        // The zero unit is the only mark of the string's end, as no length is stored.
        Raw16(0);
    }
    void Record(int entries)
    {
        bytes.push_back('M');
        Raw16(entries);
    }
    void Byte(uint8_t v)
    {
        bytes.push_back('b');
        bytes.push_back(v);
    }
    void Int(int v)
    {
        bytes.push_back('I');
        Raw16(v);
    }
    void String(const std::string& s)
    {
        bytes.push_back('S');
        RawString(s);
    }
    void Bool(bool v)
    {
        bytes.push_back('B');
        bytes.push_back(v ? 1 : 0);
    }
    void Empty() { bytes.push_back('E'); }
};

} // namespace

// Writes the parameters and the table sizes first, then the tables themselves. Each record opens
// with a byte naming its kind, which is separate from the type bytes: 'S' as a record's first
// value means a symbol, while 'S' before a value means a string.
std::vector<uint8_t> WriteCgt(const BuiltTables& t)
{
    const GrammarDescription& grammar = t.grammar;
    CgtOut out;
    out.RawString("GOLD Parser Tables/v1.0");

    out.Record(7);
    out.Byte('P');
    out.String(grammar.name);
    out.String(grammar.version);
    out.String(grammar.author);
    out.String(grammar.about);
    out.Bool(grammar.caseSensitive);
    out.Int(grammar.startSymbol);

    // The sizes come ahead of the tables so that a reader can make room for them; their order is
    // symbols, character sets, rules, DFA states, LALR states.
    out.Record(6);
    out.Byte('T');
    out.Int(int(grammar.symbols.size()));
    out.Int(int(t.charSets.size()));
    out.Int(int(grammar.rules.size()));
    out.Int(int(t.dfa.size()));
    out.Int(int(t.lalr.size()));

    // The starting states of the DFA and the LALR table, both of which begin at state 0.
    out.Record(3);
    out.Byte('I');
    out.Int(0);
    out.Int(0);

    for (size_t i = 0; i < t.charSets.size(); ++i) {
        out.Record(3);
        out.Byte('C');
        out.Int(int(i));
        out.String(t.charSets[i]);
    }
    for (size_t i = 0; i < grammar.symbols.size(); ++i) {
        out.Record(4);
        out.Byte('S');
        out.Int(int(i));
        out.String(grammar.symbols[i].name);
        out.Int(grammar.symbols[i].kind);
    }
    for (size_t i = 0; i < grammar.rules.size(); ++i) {
        const Rule& r = grammar.rules[i];
        // Four fixed entries (kind, index, head, empty) and one for each symbol: a rule with two
        // symbols announces 6, and an empty rule 4.
        out.Record(4 + int(r.symbols.size()));
        out.Byte('R');
        out.Int(int(i));
        out.Int(r.head);
        out.Empty();
        for (int s : r.symbols)
            out.Int(s);
    }
    for (size_t i = 0; i < t.dfa.size(); ++i) {
        const DfaState& d = t.dfa[i];
        // Five fixed entries and three for each edge, so a state with two edges announces 11.
        out.Record(5 + 3 * int(d.edges.size()));
        out.Byte('D');
        out.Int(int(i));
        // A negative symbol marks a state that accepts nothing. The flag is what tells a reader
        // so, since the number after it keeps only its lower 16 bits.
        out.Bool(d.acceptSymbol >= 0);
        out.Int(d.acceptSymbol);
        out.Empty();
        for (const auto& [set, target] : d.edges) {
            out.Int(set);
            out.Int(target);
            out.Empty();
        }
    }
    for (size_t i = 0; i < t.lalr.size(); ++i) {
        // Three fixed entries and four for each action, the closing empty one included: two
        // actions make 11.
        out.Record(3 + 4 * int(t.lalr[i].size()));
        out.Byte('L');
        out.Int(int(i));
        out.Empty();
        for (const Action& a : t.lalr[i]) {
            out.Int(a.symbol);
            out.Int(a.kind);
            out.Int(a.target);
            out.Empty();
        }
    }
    return out.bytes;
}

} // namespace qg::grammar
