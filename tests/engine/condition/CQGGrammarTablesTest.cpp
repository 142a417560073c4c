/*
 * Checks the table loader on small files built record by record, then on the real condition
 * tables. Faults holds one replaceable writer per record of interest, Build runs these in file
 * order between fixed records, and Load on the finished bytes gives either a table object or null.
 * A reject case swaps a single writer, so the rest of its file stays the same as the good one. The
 * counts record has to come before the records that fill the tables, because their indices are
 * checked against it.
 */
#include "engine/condition/CQGGrammarTables.h"

#include <functional>
#include <gtest/gtest.h>

#include "tests/engine/condition/CgtBytes.h"
#include "tests/engine/condition/ConditionTestData.h"

namespace {

// A minimal grammar: symbols EOF, x and <S>; rule <S> ::= x; DFA 0 -x-> 1; LALR 0 -x-> 1 ...
// Each hook may replace one record to plant a fault.
struct Faults {
    // Writes nothing by default; a case can put a record ahead of the counts here.
    std::function<void(CgtBytes&)> beforeCounts = [](CgtBytes&) {};
    // Three symbols, one character set, one rule, two DFA states and three LALR states. The valid
    // symbol indices are therefore 0 to 2.
    std::function<void(CgtBytes&)> counts = [](CgtBytes& b) { b.Record('T', 5).I(3).I(1).I(1).I(2).I(3); };
    std::function<void(CgtBytes&)> initial = [](CgtBytes& b) { b.Record('I', 2).I(0).I(0); };
    std::function<void(CgtBytes&)> symbol = [](CgtBytes& b) { b.Record('S', 3).I(2).S("S").I(0); };
    // Rule 0 has head 2, an empty entry, then its body, here just symbol 1.
    std::function<void(CgtBytes&)> rule = [](CgtBytes& b) { b.Record('R', 4).I(0).I(2).E().I(1); };
    // State 0 does not accept, so its accept symbol is -1. The edge takes three entries, set,
    // target and empty, which gives 4 + 3.
    std::function<void(CgtBytes&)> dfa = [](CgtBytes& b) { b.Record('D', 4 + 3).I(0).B(false).I(-1).E().I(0).I(1).E(); };
    // One action is four entries: symbol 1, kind 1 for a shift, target state 1, empty.
    std::function<void(CgtBytes&)> lalr = [](CgtBytes& b) { b.Record('L', 2 + 4).I(0).E().I(1).I(1).I(1).E(); };
    std::function<void(CgtBytes&)> after = [](CgtBytes&) {};
};

CgtBytes Build(const Faults& f)
{
    CgtBytes b;
    f.beforeCounts(b);
    // The last two entries are the case flag and the start symbol, which come back as
    // caseSensitive and startSymbol.
    b.Record('P', 6).S("Tiny").S("1").S("me").S("about").B(true).I(2);
    f.counts(b);
    f.initial(b);
    b.Record('C', 2).I(0).S("x");
    b.Record('S', 3).I(0).S("EOF").I(3);
    b.Record('S', 3).I(1).S("x").I(1);
    f.symbol(b);
    f.rule(b);
    f.dfa(b);
    b.Record('D', 4).I(1).B(true).I(1).E();
    f.lalr(b);
    b.Record('L', 2 + 4).I(1).E().I(0).I(2).I(0).E();
    // Two actions make 2 + 8 entries, so the reader has to split them into fours; the test reads
    // the second one back.
    b.Record('L', 2 + 8).I(2).E().I(0).I(4).I(0).E().I(1).I(1).I(1).E();
    // Runs last, so whatever it writes ends the file, as the stray byte case needs.
    f.after(b);
    return b;
}

TEST(GrammarTablesTest, ReadsEveryRecordKind)
{
    auto t = Build(Faults()).Load();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->caseSensitive);
    EXPECT_EQ(t->startSymbol, 2);
    // Sizes are asserted before elements are indexed, since a short vector would otherwise be read
    // past its end.
    ASSERT_EQ(t->symbols.size(), 3u);
    EXPECT_EQ(t->symbols[0].name, "EOF");
    EXPECT_EQ(t->symbols[0].kind, SYMBOL_END);
    EXPECT_EQ(t->symbols[2].name, "S");
    EXPECT_EQ(t->symbols[2].kind, SYMBOL_NONTERMINAL);
    EXPECT_EQ(t->charSets.at(0), "x");
    ASSERT_EQ(t->rules.size(), 1u);
    EXPECT_EQ(t->rules[0].head, 2);
    EXPECT_EQ(t->rules[0].symbols, std::vector<int16_t>{1});
    ASSERT_EQ(t->dfaStates.size(), 2u);
    EXPECT_FALSE(t->dfaStates[0].accepting);
    ASSERT_EQ(t->dfaStates[0].edges.size(), 1u);
    EXPECT_EQ(t->dfaStates[0].edges[0].charSet, 0);
    EXPECT_EQ(t->dfaStates[0].edges[0].target, 1);
    EXPECT_TRUE(t->dfaStates[1].accepting);
    EXPECT_EQ(t->dfaStates[1].acceptSymbol, 1);
    ASSERT_EQ(t->lalrStates.size(), 3u);
    ASSERT_EQ(t->lalrStates[2].actions.size(), 2u);
    EXPECT_EQ(t->lalrStates[2].actions[1].symbol, 1);
    EXPECT_EQ(t->lalrStates[2].actions[1].kind, ACTION_SHIFT);
    EXPECT_EQ(t->lalrStates[2].actions[1].target, 1);

    // Names and sets longer than any fixed work buffer are kept whole.
    Faults longName;
    longName.symbol = [](CgtBytes& b) { b.Record('S', 3).I(2).S(std::string(3000, 'n')).I(0); };
    auto big = Build(longName).Load();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->symbols[2].name, std::string(3000, 'n'));
}

TEST(GrammarTablesTest, RejectsBadFilesCleanly)
{
    struct Case {
        const char* what;
        Faults faults;
    };
    std::vector<Case> cases;
    // Each case starts from the good defaults and changes one writer. The writers capture nothing,
    // so the copy kept in cases stays valid after this call.
    auto add = [&](const char* what, std::function<void(Faults&)> plant) {
        Faults f;
        plant(f);
        cases.push_back({what, f});
    };
    // With 3 symbols, index 3 is the first one out of range; most of the cases below also sit
    // right at their limit.
    add("symbol index past the count", [](Faults& f) { f.symbol = [](CgtBytes& b) { b.Record('S', 3).I(3).S("S").I(0); }; });
    add("negative symbol index", [](Faults& f) { f.symbol = [](CgtBytes& b) { b.Record('S', 3).I(-1).S("S").I(0); }; });
    add("rule head past the symbols", [](Faults& f) { f.rule = [](CgtBytes& b) { b.Record('R', 4).I(0).I(3).E().I(1); }; });
    add("rule symbol past the symbols", [](Faults& f) { f.rule = [](CgtBytes& b) { b.Record('R', 4).I(0).I(2).E().I(7); }; });
    add("rule index past the count", [](Faults& f) { f.rule = [](CgtBytes& b) { b.Record('R', 4).I(1).I(2).E().I(1); }; });
    add("edge set past the sets", [](Faults& f) { f.dfa = [](CgtBytes& b) { b.Record('D', 7).I(0).B(false).I(-1).E().I(1).I(1).E(); }; });
    add("edge target past the states", [](Faults& f) { f.dfa = [](CgtBytes& b) { b.Record('D', 7).I(0).B(false).I(-1).E().I(0).I(2).E(); }; });
    // An accepting state has to name a real symbol. The default's -1 passes because that state
    // does not accept.
    add("accepting an unknown symbol", [](Faults& f) { f.dfa = [](CgtBytes& b) { b.Record('D', 7).I(0).B(true).I(5).E().I(0).I(1).E(); }; });
    add("DFA state index past the count", [](Faults& f) { f.dfa = [](CgtBytes& b) { b.Record('D', 4).I(2).B(false).I(-1).E(); }; });
    // After the four leading entries two remain, which is not a whole edge.
    add("edges not in threes", [](Faults& f) { f.dfa = [](CgtBytes& b) { b.Record('D', 6).I(0).B(false).I(-1).E().I(0).I(1); }; });
    add("action on an unknown symbol", [](Faults& f) { f.lalr = [](CgtBytes& b) { b.Record('L', 6).I(0).E().I(3).I(1).I(1).E(); }; });
    add("shift past the states", [](Faults& f) { f.lalr = [](CgtBytes& b) { b.Record('L', 6).I(0).E().I(1).I(1).I(3).E(); }; });
    // The target planted here is negative, so the lower bound is tested as well.
    add("goto past the states", [](Faults& f) { f.lalr = [](CgtBytes& b) { b.Record('L', 6).I(0).E().I(2).I(3).I(-2).E(); }; });
    add("reduce of an unknown rule", [](Faults& f) { f.lalr = [](CgtBytes& b) { b.Record('L', 6).I(0).E().I(1).I(2).I(1).E(); }; });
    add("unknown action kind", [](Faults& f) { f.lalr = [](CgtBytes& b) { b.Record('L', 6).I(0).E().I(1).I(9).I(1).E(); }; });
    add("LALR state index past the count", [](Faults& f) { f.lalr = [](CgtBytes& b) { b.Record('L', 2).I(3).E(); }; });
    // Three entries are left after the state index and the empty one, so the action lacks its
    // fourth.
    add("actions not in fours", [](Faults& f) { f.lalr = [](CgtBytes& b) { b.Record('L', 5).I(0).E().I(1).I(1).I(1); }; });
    add("DFA initial state past the count", [](Faults& f) { f.initial = [](CgtBytes& b) { b.Record('I', 2).I(2).I(0); }; });
    add("LALR initial state past the count", [](Faults& f) { f.initial = [](CgtBytes& b) { b.Record('I', 2).I(0).I(3); }; });
    add("negative count", [](Faults& f) { f.counts = [](CgtBytes& b) { b.Record('T', 5).I(3).I(1).I(-1).I(2).I(3); }; });
    add("no table counts", [](Faults& f) { f.counts = [](CgtBytes&) {}; });
    // The second record repeats the same numbers: the repetition alone is the fault.
    add("table counts twice", [](Faults& f) { f.after = [](CgtBytes& b) { b.Record('T', 5).I(3).I(1).I(1).I(2).I(3); }; });
    add("a filling record before the counts", [](Faults& f) { f.beforeCounts = [](CgtBytes& b) { b.Record('S', 3).I(0).S("EOF").I(3); }; });
    add("unknown record kind", [](Faults& f) { f.after = [](CgtBytes& b) { b.Record('X', 1).I(0); }; });
    // Apart from the leading N the record is well formed: a count of 1, then the kind byte entry.
    add("record without its M", [](Faults& f) { f.after = [](CgtBytes& b) { b.bytes.push_back('N'); b.Raw16(1); b.bytes.push_back('b'); b.bytes.push_back('L'); }; });
    // A count of 0 leaves no room even for the kind.
    add("record with no entries", [](Faults& f) { f.after = [](CgtBytes& b) { b.bytes.push_back('M'); b.Raw16(0); }; });
    // The M opens a record, but the file ends before its count.
    add("a stray byte at the end", [](Faults& f) { f.after = [](CgtBytes& b) { b.bytes.push_back('M'); }; });
    add("parameters of the wrong size", [](Faults& f) { f.beforeCounts = [](CgtBytes& b) { b.Record('P', 2).S("x").S("y"); }; });

    for (const Case& c : cases)
        EXPECT_EQ(Build(c.faults).Load(), nullptr) << c.what;

    // Every cut of a good file inside its last record fails.
    CgtBytes good = Build(Faults());
    ASSERT_TRUE(good.Load());
    // The last record is 29 bytes long: 5 for its opening, 4 for the state index and empty entry,
    // 10 for each action. Cuts of 1 to 20 bytes therefore all end inside it.
    for (size_t cut = 1; cut <= 20; ++cut)
        EXPECT_EQ(CQGGrammarTables::Load(good.bytes.data(), good.bytes.size() - cut), nullptr) << cut;
}

TEST(GrammarTablesTest, RejectsWrongHeaders)
{
    // The header has to match exactly: another version, a shorter or longer text, other letter
    // case and no text at all are refused.
    const char* headers[] = {"GOLD Parser Tables/v5.0", "GOLD Parser Tables/v1.", "gold parser tables/v1.0",
                             "GOLD Parser Tables/v1.0x", ""};
    for (const char* header : headers) {
        CgtBytes b(header);
        b.Record('T', 5).I(1).I(0).I(0).I(1).I(1);
        EXPECT_EQ(b.Load(), nullptr) << header;
    }
    // The same counts under the default header do load, so the header alone caused the failures
    // above. It also shows that counts without any filling record are accepted.
    CgtBytes good;
    good.Record('T', 5).I(1).I(0).I(0).I(1).I(1);
    EXPECT_TRUE(good.Load());
    // The header is 23 characters and a terminator at two bytes each, 48 bytes, so each of these
    // lengths cuts into it.
    for (size_t length = 0; length < 48; ++length)
        EXPECT_EQ(CQGGrammarTables::Load(good.bytes.data(), length), nullptr) << length;
    EXPECT_EQ(CQGGrammarTables::Load(nullptr, 100), nullptr);
}

TEST(GrammarTablesTest, TheConditionTablesLoadWithTheirNumbering)
{
    const std::vector<char>& bytes = ConditionTableBytes();
    auto t = CQGGrammarTables::Load(bytes.data(), bytes.size());
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->caseSensitive) << "a case-insensitive grammar would lower-case every name";
    const char* constructs[] = {"And", "Attribute", "Value", "Equal", "Greater", "GreaterEqual", "Name",
                                "Number", "Less", "LessEqual", "Not", "NotEqual", "Or"};
    // Constructs occupy indices 19 to 31 in this order. Parse returns these numbers as rule heads,
    // so a grammar change that renumbers them breaks whatever compares against them.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(t->symbols.at(size_t(19 + i)).name, constructs[i]);
        EXPECT_EQ(t->symbols.at(size_t(19 + i)).kind, SYMBOL_NONTERMINAL);
    }
    EXPECT_EQ(t->symbols.at(37).name, "Condition");
    EXPECT_EQ(t->startSymbol, 37);
    EXPECT_EQ(t->symbols.at(0).kind, SYMBOL_END);
    // An index out of range makes at() throw, which fails the test instead of reading stray
    // memory.
    EXPECT_EQ(t->symbols.at(size_t(t->FindSymbol("Whitespace"))).kind, SYMBOL_WHITESPACE);
    EXPECT_EQ(t->symbols.at(size_t(t->FindSymbol("CommentLine"))).kind, SYMBOL_COMMENT_LINE);
    EXPECT_EQ(t->symbols.at(size_t(t->FindSymbol("CommentStart"))).kind, SYMBOL_COMMENT_START);
    // The name and number rules have their terminal first; the attribute rule is name . attribute.
    for (const CQGGrammarRule& r : t->rules) {
        if (r.head == 25 || r.head == 26) {
            ASSERT_EQ(r.symbols.size(), 1u);
            EXPECT_EQ(t->symbols[size_t(r.symbols[0])].kind, SYMBOL_TERMINAL);
        }
        if (r.head == 20) {
            ASSERT_EQ(r.symbols.size(), 3u);
            EXPECT_EQ(t->symbols[size_t(r.symbols[0])].name, "Identifier");
            EXPECT_EQ(t->symbols[size_t(r.symbols[1])].name, ".");
            EXPECT_EQ(t->symbols[size_t(r.symbols[2])].name, "Identifier");
        }
    }

    // No cut of the real file crashes; a cut inside the header or the first record fails.
    for (size_t length = 0; length < bytes.size(); ++length) {
        // From 80 bytes on the result is left open, because a cut between two records can leave a
        // file that still loads.
        auto cut = CQGGrammarTables::Load(bytes.data(), length);
        if (length < 80) {
            EXPECT_EQ(cut, nullptr) << length;
        }
    }
}

} // namespace
