/*
 * Drives the tokenizer and the parser over the real condition tables, then over tiny hand-made
 * tables with odd actions. The fixture loads the tables and builds one parser on them; a test
 * hands over text with SetInput and calls NextToken or Parse until the result is zero or less.
 * Zero means the end of input or an accepted parse, a negative result means an error, and a
 * positive one is a symbol index, which for Parse is the head of the rule just reduced. A token
 * filter stays set across SetInput calls.
 */
#include "engine/condition/CQGGrammarParser.h"

#include <gtest/gtest.h>

#include "engine/condition/CQGConditionCompiler.h"
#include "tests/engine/condition/CgtBytes.h"
#include "tests/engine/condition/ConditionTestData.h"

namespace {

class GrammarParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<char>& bytes = ConditionTableBytes();
        tables = CQGGrammarTables::Load(bytes.data(), bytes.size());
        ASSERT_TRUE(tables);
        parser = std::make_unique<CQGGrammarParser>(*tables);
    }

    // "name:text" for each token up to the end, or "error" for a token that matches nothing.
    std::vector<std::string> Lex(const std::string& text)
    {
        parser->SetInput(text.data(), text.size());
        std::vector<std::string> out;
        // The bound keeps a tokenizer that fails to advance from hanging the test; the longest
        // list expected here has ten entries.
        for (int i = 0; i < 100; ++i) {
            int symbol = parser->NextToken();
            if (symbol <= 0) {
                out.push_back(symbol == 0 ? "end" : "error");
                break;
            }
            out.push_back(tables->symbols[size_t(symbol)].name + ":" + parser->TokenText());
        }
        return out;
    }

    // Declared before the parser, which is built from *tables, so it is destroyed after it.
    std::unique_ptr<CQGGrammarTables> tables;
    std::unique_ptr<CQGGrammarParser> parser;
};

using Tokens = std::vector<std::string>;

TEST_F(GrammarParserTest, TokenizerTakesTheLongestMatchAndSkipsWhatTheFilterSkips)
{
    // The longest match makes <= one token although < alone would match too. The line comment
    // hides c but not the following line.
    EXPECT_EQ(Lex("a<=b.X//c\r\nnot(0x1F)"),
              (Tokens{"Identifier:a", "<=:<=", "Identifier:b", ".:.", "Identifier:X", "not:not", "(:(",
                      "Integer:0x1F", "):)", "end"}));
    // A keyword has to be the whole word: android and and1 run on past "and", so the longer
    // Identifier wins.
    EXPECT_EQ(Lex("android or_ and1 and"),
              (Tokens{"Identifier:android", "Identifier:or_", "Identifier:and1", "and:and", "end"}));
    // The first > stands alone because another > follows it; the second one joins the = after it.
    EXPECT_EQ(Lex("<>>=!==="), (Tokens{"<:<", ">:>", ">=:>=", "!=:!=", "==:==", "end"}));
    // "0x" with no digit backs up to the accepted "0".
    EXPECT_EQ(Lex("0xg"), (Tokens{"Integer:0", "Identifier:xg", "end"}));
    EXPECT_EQ(Lex("a # b"), (Tokens{"Identifier:a", "error"}));
    EXPECT_EQ(Lex("a ="), (Tokens{"Identifier:a", "error"}));
    EXPECT_EQ(Lex("   "), (Tokens{"end"}));
    EXPECT_EQ(Lex(""), (Tokens{"end"}));
    // The default filter keeps a block comment start; the compiler's filter skips the comment.
    EXPECT_EQ(Lex("a /* b */ c"), (Tokens{"Identifier:a", "CommentStart:/*", "Identifier:b", "error"}));
    parser->SetTokenFilter(&CQGConditionCompiler::FilterToken);
    EXPECT_EQ(Lex("a /* b **/ c /*/ d */e/**/"), (Tokens{"Identifier:a", "Identifier:c", "Identifier:e", "end"}));
    EXPECT_EQ(Lex("a /* b"), (Tokens{"Identifier:a", "end"}));
    // A line comment ends at a CR and swallows one LF after it.
    EXPECT_EQ(Lex("a // b\r\n\r\nc // d\ne\rf"), (Tokens{"Identifier:a", "Identifier:c", "Identifier:f", "end"}));
    EXPECT_EQ(Lex("a // b\rc"), (Tokens{"Identifier:a", "Identifier:c", "end"}));
}

TEST_F(GrammarParserTest, ReductionsArriveInOrderWithTheirTokenTexts)
{
    const std::string text = "left.X == 0x10";
    parser->SetInput(text.data(), text.size());
    std::vector<int> heads;
    std::vector<std::string> firstTexts;
    for (int i = 0; i < 50; ++i) {
        int result = parser->Parse();
        heads.push_back(result);
        if (result <= 0)
            break;
        // Read before the next Parse changes the stack. For left.X the name is at the first index,
        // the dot at + 1 and X at + 2.
        const std::string* first = parser->StackText(parser->FirstSymbolIndex());
        const std::string* third = parser->StackText(parser->FirstSymbolIndex() + 2);
        firstTexts.push_back((first ? *first : "-") + (result == 20 && third ? "|" + *third : ""));
    }
    // Attribute, its value chain, the number, its chain, ==, then the chains up to the condition.
    EXPECT_EQ(heads, (std::vector<int>{20, 21, 26, 21, 22, 36, 35, 34, 33, 32, 37, 0}));
    EXPECT_EQ(firstTexts[0], "left|X");
    EXPECT_EQ(firstTexts[2], "0x10");

    // After an error the reset gives a fresh parse.
    parser->Reset();
    const std::string bad = "a == == b";
    parser->SetInput(bad.data(), bad.size());
    int result;
    while ((result = parser->Parse()) > 0) {
    }
    EXPECT_EQ(result, -1);
    parser->Reset();
    EXPECT_EQ(parser->State(), tables->lalrInitialState);
    EXPECT_EQ(parser->StackSize(), 0u);
    const std::string good = "a == b";
    parser->SetInput(good.data(), good.size());
    std::vector<int> again;
    while ((result = parser->Parse()) > 0)
        again.push_back(result);
    EXPECT_EQ(result, 0);
    // 25 heads the name rule, reduced first for a; 37 is the start symbol, reduced last.
    EXPECT_EQ(again.front(), 25);
    EXPECT_EQ(again.back(), 37);
}

// Tables that load but were not built by a sound generator: EOF, x, <S>; DFA 0 -x-> 1; the
// rule <S> ::= x x; state 0 holds the given actions.
std::unique_ptr<CQGGrammarTables> OddTables(const std::vector<std::vector<int>>& actions)
{
    CgtBytes b;
    b.Record('T', 5).I(3).I(1).I(1).I(2).I(1);
    b.Record('I', 2).I(0).I(0);
    b.Record('C', 2).I(0).S("x");
    b.Record('S', 3).I(0).S("EOF").I(3);
    b.Record('S', 3).I(1).S("x").I(1);
    b.Record('S', 3).I(2).S("S").I(0);
    // The body is x x, so a reduction needs two symbols on the stack.
    b.Record('R', 5).I(0).I(2).E().I(1).I(1);
    b.Record('D', 7).I(0).B(false).I(-1).E().I(0).I(1).E();
    b.Record('D', 4).I(1).B(true).I(1).E();
    // The state index and an empty entry, then four entries per action: one action gives 6.
    b.Record('L', 2 + 4 * int(actions.size())).I(0).E();
    for (const std::vector<int>& a : actions)
        b.I(a[0]).I(a[1]).I(a[2]).E();
    return b.Load();
}

TEST(GrammarParserOddTablesTest, StepsEndInAnErrorInsteadOfLoopingOrUnderflowing)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> actions;
        const char* text;
        std::vector<int> results;
    };
    // The shift and goto targets are all state 0, so a parser that consumed the end of input would
    // stay there forever. With just a shift of x, "xx" is read to its end and accepted with 0: a
    // missing action is an error for a token but not for the end of input. The early reduction
    // reports its head, 2, and the next call fails.
    const Case cases[] = {
        {"shifting the end of input", {{0, ACTION_SHIFT, 0}}, "", {-1}},
        {"a goto on the end of input", {{0, ACTION_GOTO, 0}}, "", {-1}},
        {"reducing more than the stack holds", {{1, ACTION_REDUCE, 0}}, "x", {2, -1}},
        {"no action for the end of input", {{1, ACTION_SHIFT, 0}}, "xx", {0}},
        {"no action for a token", {}, "x", {-1}},
    };
    for (const Case& c : cases) {
        auto tables = OddTables(c.actions);
        ASSERT_TRUE(tables) << c.what;
        CQGGrammarParser parser(*tables);
        std::string text = c.text;
        parser.SetInput(text.data(), text.size());
        std::vector<int> results;
        for (int i = 0; i < 10; ++i) {
            results.push_back(parser.Parse());
            if (results.back() <= 0)
                break;
        }
        EXPECT_EQ(results, c.results) << c.what;
    }
}

} // namespace
