/*
 * Builds small grammars from text with BuildGrammar and checks the tables that come out. One test
 * compares symbols, rules, DFA and LALR states with values worked out by hand. Two others write
 * the tables with WriteCgt, load the bytes with CQGGrammarTables::Load and run CQGGrammarParser on
 * them, so writer and reader must agree. The last feeds faulty grammars and looks for the reason
 * in the error text. Tables refer to one another by index, so the expected numbers depend on the
 * declaration order.
 */
#include "tools/grammar_builder/GrammarBuilder.h"

#include <gtest/gtest.h>

#include "engine/condition/CQGGrammarParser.h"
#include "engine/condition/CQGGrammarTables.h"

namespace {

using qg::grammar::Action;
using qg::grammar::BuildGrammar;
using qg::grammar::BuiltTables;

// Sums of a: <S> ::= <S> '+' 'a' | 'a', with blanks between tokens.
const char kSums[] = R"(# a tiny left-recursive grammar
name = "Sums"
case-sensitive = true
start = <S>
terminal Blank : whitespace = ' '+
terminal 'a' = 'a'
terminal '+' = '+'
nonterminal <S>
<S> ::= <S> '+' 'a'
      | 'a'
)";

TEST(GrammarBuilderTest, TinyGrammarTablesMatchTheHandBuiltOnes)
{
    BuiltTables t;
    std::string error;
    ASSERT_TRUE(BuildGrammar(kSums, t, error)) << error;

    // Symbols: EOF, Error, then in declaration order.
    ASSERT_EQ(t.grammar.symbols.size(), 6u);
    const char* names[] = {"EOF", "Error", "Blank", "a", "+", "S"};
    const int kinds[] = {3, 7, 2, 1, 1, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(t.grammar.symbols[i].name, names[i]);
        EXPECT_EQ(t.grammar.symbols[i].kind, kinds[i]);
    }
    ASSERT_EQ(t.grammar.rules.size(), 2u);
    // A rule lists the symbols of its right side by index, so S ::= S '+' 'a' becomes 5, 4, 3; the
    // head S is kept out of the list.
    EXPECT_EQ(t.grammar.rules[0].symbols, (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(t.grammar.rules[1].symbols, (std::vector<int>{3}));

    // DFA: the initial state branches on ' ', '+', 'a' (in byte order); blanks loop.
    EXPECT_EQ(t.charSets, (std::vector<std::string>{" ", "+", "a"}));
    ASSERT_EQ(t.dfa.size(), 4u);
    EXPECT_EQ(t.dfa[0].acceptSymbol, -1);
    // An edge pairs an index into charSets with a target state: {1, 2} goes to state 2 on "+".
    // State 0 accepts nothing (-1), so an empty text is no token.
    EXPECT_EQ(t.dfa[0].edges, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(t.dfa[1].acceptSymbol, 2);
    EXPECT_EQ(t.dfa[1].edges, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(t.dfa[2].acceptSymbol, 4);
    EXPECT_EQ(t.dfa[3].acceptSymbol, 3);
    EXPECT_TRUE(t.dfa[2].edges.empty() && t.dfa[3].edges.empty());

    // LALR(1): 0 -a-> 1, 0 -S-> 2; 1 reduces S ::= a on EOF and +; 2 accepts on EOF and shifts
    // + to 3; 3 shifts a to 4; 4 reduces S ::= S + a.
    using A = Action;
    // An action is symbol, kind, value. Kind 1 shifts to a state, 3 is the goto after a reduction,
    // 2 reduces by a rule index and 4 accepts. A{4, 2, 1} in state 1 thus reads: on '+', reduce by
    // rule 1, S ::= a. The comparison is exact, so actions must also stand in ascending symbol
    // order within a state.
    const std::vector<std::vector<Action>> expected = {
        {A{3, 1, 1}, A{5, 3, 2}},
        {A{0, 2, 1}, A{4, 2, 1}},
        {A{0, 4, 0}, A{4, 1, 3}},
        {A{3, 1, 4}},
        {A{0, 2, 0}, A{4, 2, 0}},
    };
    EXPECT_EQ(t.lalr, expected);
}

TEST(GrammarBuilderTest, WrittenTablesLoadAndParse)
{
    BuiltTables t;
    std::string error;
    ASSERT_TRUE(BuildGrammar(kSums, t, error)) << error;
    std::vector<uint8_t> bytes = qg::grammar::WriteCgt(t);
    auto loaded = CQGGrammarTables::Load(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->caseSensitive);
    EXPECT_EQ(loaded->startSymbol, 5);
    ASSERT_EQ(loaded->symbols.size(), 6u);
    EXPECT_EQ(loaded->symbols[4].name, "+");
    EXPECT_EQ(loaded->charSets.size(), 3u);
    ASSERT_EQ(loaded->lalrStates.size(), 5u);
    EXPECT_EQ(loaded->lalrStates[2].actions.size(), 2u);
    EXPECT_EQ(loaded->lalrStates[2].actions[0].kind, ACTION_ACCEPT);

    CQGGrammarParser parser(*loaded);
    const std::string text = "a + a  +a";
    parser.SetInput(text.data(), text.size());
    std::vector<int> results;
    for (int i = 0; i < 20; ++i) {
        results.push_back(parser.Parse());
        if (results.back() <= 0)
            break;
    }
    // Three positive results for the three reductions, S ::= a and then twice S ::= S '+' 'a',
    // followed by 0 for the accept.
    EXPECT_EQ(results, (std::vector<int>{5, 5, 5, 0}));

    parser.Reset();
    const std::string bad = "a a";
    parser.SetInput(bad.data(), bad.size());
    results.clear();
    for (int i = 0; i < 20; ++i) {
        results.push_back(parser.Parse());
        if (results.back() <= 0)
            break;
    }
    // After the first a the parser is in state 1, which has actions for EOF and '+' but none for
    // another a, so it fails before any reduction.
    EXPECT_EQ(results, (std::vector<int>{-1}));
}

TEST(GrammarBuilderTest, LiteralsWinOverPatternsAndCaseFolds)
{
    const char grammar[] = R"(
case-sensitive = false
start = <S>
set Letter = [A-Za-z]
terminal Blank : whitespace = ' '
terminal 'if' = 'if'
terminal Word = {Letter}+
nonterminal <S>
<S> ::= 'if' Word
)";
    BuiltTables t;
    std::string error;
    ASSERT_TRUE(BuildGrammar(grammar, t, error)) << error;
    std::vector<uint8_t> bytes = qg::grammar::WriteCgt(t);
    auto loaded = CQGGrammarTables::Load(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->caseSensitive);
    // Folding leaves no capitals in the sets, so [A-Za-z] matches IF below only because the input
    // is folded as well.
    for (const std::string& set : loaded->charSets)
        EXPECT_EQ(set.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << set;

    CQGGrammarParser parser(*loaded);
    const std::string text = "IF iffy";
    parser.SetInput(text.data(), text.size());
    auto next = [&] {
        int symbol = parser.NextToken();
        return symbol > 0 ? loaded->symbols[size_t(symbol)].name + ":" + parser.TokenText() : std::to_string(symbol);
    };
    // Both 'if' and Word match these two letters, and the literal wins; the token text comes back
    // folded from IF.
    EXPECT_EQ(next(), "if:if");
    // Length counts before the literal's priority: iffy gives Word four letters against two for
    // 'if'.
    EXPECT_EQ(next(), "Word:iffy");
    EXPECT_EQ(next(), "0");
}

TEST(GrammarBuilderTest, BadGrammarsFailWithAReason)
{
    struct Case {
        const char* grammar;
        const char* error;
    };
    // In the first case a '+' that follows <E> '+' <E> could be shifted or could end the sum; in
    // the second a lone a could be reduced to <E> or to <F>. Line numbers in the messages count
    // from 1.
    const Case cases[] = {
        {"start = <E>\nterminal 'a' = 'a'\nterminal '+' = '+'\nnonterminal <E>\n<E> ::= <E> '+' <E> | 'a'\n",
         "shift-reduce conflict"},
        {"start = <E>\nterminal 'a' = 'a'\nnonterminal <E>\nnonterminal <F>\n<E> ::= <F> | 'a'\n<F> ::= 'a'\n",
         "reduce-reduce conflict"},
        {"start = <E>\nterminal X = [a-z]+\nterminal Y = [a-c]+\nnonterminal <E>\n<E> ::= X\n",
         "terminals X and Y match the same text"},
        {"start = <E>\nterminal X = [a-z]*\nnonterminal <E>\n<E> ::= X\n", "matches the empty text"},
        {"start = <E>\nnonterminal <E>\n<E> ::= Missing\n", "line 3: unknown symbol Missing"},
        {"start = <E>\nterminal W : whitespace = ' '\nnonterminal <E>\n<E> ::= W\n", "line 4: terminal W is skipped"},
        {"start = <E>\nterminal 'a' = 'a'\nnonterminal <E>\nnonterminal <F>\n<E> ::= 'a'\n", "<F> has no rule"},
        {"terminal 'a' = 'a'\nnonterminal <E>\n<E> ::= 'a'\n", "no start symbol"},
        {"start = <E>\nset A = [z-a]\n", "line 2: reversed character range"},
        {"start = <E>\nterminal T = {Nowhere}\n", "line 2: unknown set Nowhere"},
        {"start = <E>\nterminal 'a = 'a'\n", "line 2: "},
        {"start = <E>\nfrobnicate\n", "line 2: unknown statement"},
        {"start = <E>\nnonterminal <E>\nnonterminal <E>\n", "line 3: symbol E declared twice"},
    };
    for (const Case& c : cases) {
        BuiltTables t;
        std::string error;
        EXPECT_FALSE(BuildGrammar(c.grammar, t, error)) << c.grammar;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.grammar << "\ngave: " << error;
    }
}

} // namespace
