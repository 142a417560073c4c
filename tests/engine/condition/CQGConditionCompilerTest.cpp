/*
 * Compiles condition text with the grammar tables that the build provides and checks the truth
 * value or the error message. The fixture loads the tables, names the constants and globals, and
 * fills three maps keyed by registry ids; Run() then compiles a text and evaluates the tree
 * against those maps. One compiler serves all the texts of a test, so the cases also show that
 * neither a failure nor an earlier condition affects the next one. The last test works without the
 * fixture, on compilers that have no usable tables.
 */
#include "engine/condition/CQGConditionCompiler.h"

#include <gtest/gtest.h>

#include "engine/base/ResourceNameRegistry.h"
#include "tests/engine/condition/ConditionTestData.h"

namespace {

constexpr int32_t kHidden = 2;
constexpr int32_t kVisible = 3;
constexpr int32_t kInventory = 5;

class ConditionCompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<char>& bytes = ConditionTableBytes();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // compiler that was not created.
        ASSERT_FALSE(bytes.empty()) << "the build writes the condition tables into the program folder";
        compiler = std::make_unique<CQGConditionCompiler>(bytes.data(), bytes.size());
        ASSERT_TRUE(compiler->HasGrammar());
        compiler->SetConstants({{"HIDDEN", kHidden}, {"VISIBLE", kVisible}, {"INVENTORY", kInventory}, {"NOTHING", -1}});
        compiler->SetGlobals({"HELD", "SCENE", "CURSOR"});

        // DOOR and Door get different states on purpose: a lookup that ignored case would mix them
        // up.
        variables = {{Id("DOOR"), kVisible}, {Id("KEY"), kInventory}, {Id("COINS"), 7}, {Id("Door"), kHidden}};
        // HELD holds the id of a name while SCENE holds a plain number, the two kinds of value a
        // global is compared with. CURSOR is declared as a global but left out here, to cover the
        // absent case.
        globals = {{Id("HELD"), Id("KEY")}, {Id("SCENE"), 4}};
        // The angle goes into the first word of the position, the same one that LEVER uses for X.
        // Only the attribute asked for decides how that word is read.
        attributes = {{Id("LEVER"), {10, -20}}, {Id("WHEEL"), {CQGConditionContext::AngleWord(89.5f), 0}}};
    }

    // GetResourceId enters a name it does not know yet, so the maps can be filled before any text
    // mentioning the name is compiled.
    static int32_t Id(const char* name) { return GetResourceId(name); }

    // -1 when the text does not compile, else its truth value.
    int Run(const std::string& text)
    {
        // The caller owns the tree that Compile returns.
        std::unique_ptr<CQGCondition> tree(compiler->Compile(text));
        if (!tree)
            return -1;
        CQGConditionContext context(variables, globals, attributes);
        return tree->Evaluate(context) ? 1 : 0;
    }

    std::unique_ptr<CQGConditionCompiler> compiler;
    std::map<int32_t, int32_t> variables, globals;
    std::map<int32_t, CQGConditionPosition> attributes;
};

TEST_F(ConditionCompilerTest, ConditionsEvaluateAgainstTheContext)
{
    struct Case {
        const char* text;
        int expected;
    };
    // The precedence cases are chosen so that a wrong grouping flips the result. "COINS == 1 and
    // DOOR == VISIBLE or COINS == 7" is (0 and 1) or 1, which is 1; grouped the other way it would
    // be 0 and (1 or 1), which is 0. "HELD == DOOR" is 0 because HELD holds the id of KEY, which
    // differs from the id of DOOR; the state of DOOR plays no part.
    const Case cases[] = {
        // States against named constants, counters against numbers.
        {"DOOR == VISIBLE", 1},
        {"DOOR != VISIBLE", 0},
        {"KEY == INVENTORY", 1},
        {"COINS > 5", 1},
        {"COINS >= 7", 1},
        {"COINS < 7", 0},
        {"COINS <= 6", 0},
        {"UNSET == 0", 1},
        {"1 < 2", 1},
        {"COINS == 0x7", 1},
        {"0x1F == 31", 1},
        {"0X1f == 31", 1},
        {"COINS == 07", 1},
        // Names keep their case: Door is another object than DOOR.
        {"Door == HIDDEN", 1},
        // not binds tighter than and, and tighter than or; both are left-associative.
        {"not DOOR == HIDDEN", 1},
        {"not DOOR == VISIBLE or COINS == 7", 1},
        {"not (DOOR == VISIBLE or COINS == 7)", 0},
        {"COINS == 1 and DOOR == VISIBLE or COINS == 7", 1},
        {"COINS == 7 or DOOR == HIDDEN and COINS == 1", 1},
        {"(COINS == 7 or DOOR == HIDDEN) and COINS == 1", 0},
        {"not not DOOR == VISIBLE", 1},
        {"not (COINS == 7 and DOOR == VISIBLE)", 0},
        {"COINS == 7 and DOOR == VISIBLE and KEY == INVENTORY", 1},
        {"COINS == 1 or DOOR == 1 or KEY == INVENTORY", 1},
        {"((COINS == 7))", 1},
        // Globals compare with the id of a plain name; an absent global reads -1.
        {"HELD == KEY", 1},
        {"KEY == HELD", 1},
        {"HELD != KEY", 0},
        {"HELD == DOOR", 0},
        {"HELD == NOTHING", 0},
        {"CURSOR == NOTHING", 1},
        {"SCENE == 4", 1},
        {"SCENE != 0x4", 0},
        // Positions: X, Y as stored, R rounded, in either case; no position reads 0.
        {"LEVER.X == 10", 1},
        {"LEVER.x == 10", 1},
        {"LEVER.Y < 0", 1},
        {"LEVER.y == 0", 0},
        {"WHEEL.R == 90", 1},
        {"WHEEL.r == 90", 1},
        {"NOWHERE.X == 0 and NOWHERE.Y == 0 and NOWHERE.R == 0", 1},
        {"DOOR.X == 10", 0},
        // Whitespace and comments.
        {"\tCOINS\r\n==\n7 ", 1},
        {"/* leading */ COINS == 7", 1},
        {"COINS == 7 // trailing", 1},
        {"COINS == 7 /* a **/ and DOOR == VISIBLE", 1},
        {"COINS == 1 /* and */ or DOOR == VISIBLE", 1},
        {"/* one */ COINS /* two */ == /***/ 7", 1},
        {"// note\r\nCOINS == 7", 1},
        {"// note\rCOINS == 7", 1},
        {"// note\r\n\nCOINS == 7", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.text), c.expected) << c.text << " (" << compiler->LastError() << ")";
}

TEST_F(ConditionCompilerTest, FailuresReturnNoTreeAndTheNextCompileSucceeds)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Globals allow only == and !=, whichever side they stand on. An empty message marks a plain
    // syntax error, while text that stops too early has a message of its own. Keywords are lower
    // case, so "AND" is read as a name and breaks the syntax.
    const Case cases[] = {
        {"HELD < 3", "illegal comparison for global variable"},
        {"3 >= SCENE", "illegal comparison for global variable"},
        {"HELD > KEY", "illegal comparison for global variable"},
        {"SCENE <= 1 and COINS == 7", "illegal comparison for global variable"},
        {"HELD.X == 1", "attributes not allowed on globals"},
        {"VISIBLE.X == 1", "attributes not allowed on constants"},
        {"COINS == 7 and DOOR.Z == 1", "invalid attribute name"},
        {"DOOR.XY == 1", "invalid attribute name"},
        // Text after a complete condition, stray symbols, unknown characters: syntax errors.
        {"DOOR == 1 COINS", ""},
        {"DOOR == 1 )", ""},
        {"(DOOR == 1", "unexpected end of condition source code"},
        {"DOOR = 1", ""},
        {"DOOR == 1 # 2", ""},
        {"DOOR == VISIBLE AND COINS == 7", ""},
        {"DOOR == VISIBLE */", ""},
        {"DOOR == 1 == 2", ""},
        {"not DOOR", "unexpected end of condition source code"},
        {"1.X == 1", ""},
        {"DOOR.1 == 1", ""},
        // Nothing but whitespace and comments never reaches the complete condition.
        {"", "unexpected end of condition source code"},
        {"   \r\n\t", "unexpected end of condition source code"},
        {"/* only a comment */", "unexpected end of condition source code"},
        {"/* unterminated DOOR == 1", "unexpected end of condition source code"},
        {"// a line comment ends only at a CR\nCOINS == 7", "unexpected end of condition source code"},
        {"DOOR ==", "unexpected end of condition source code"},
        {"DOOR == 1 and", "unexpected end of condition source code"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.text), -1) << c.text;
        EXPECT_EQ(compiler->LastError(), c.error) << c.text;
        // This text needs a variable, a global and a name id, so leftovers from the failed compile
        // in any of these would show.
        EXPECT_EQ(Run("COINS == 7 and HELD == KEY"), 1) << "after " << c.text;
    }
    EXPECT_EQ(compiler->Compile(static_cast<const char*>(nullptr)), nullptr);
    // A NUL inside the text matches no token.
    EXPECT_EQ(Run(std::string("COINS == 7\0 and", 15)), -1);
}

TEST_F(ConditionCompilerTest, ConstantsAndGlobalsAreReplacedWhole)
{
    compiler->SetConstants({{"OPEN", 9}});
    // The variable state 4 differs from the constant 9, so the next check passes only if the
    // constant wins over a variable of the same name.
    variables[Id("OPEN")] = 4;
    EXPECT_EQ(Run("9 == OPEN"), 1);
    EXPECT_EQ(Run("DOOR == VISIBLE"), 0) << "VISIBLE is now a name with no state";
    compiler->SetGlobals({"SCENE"});
    EXPECT_EQ(Run("HELD < 1"), 1) << "HELD is now a plain variable, absent, so 0";
    // Still a global under the new list, so an ordering comparison is refused.
    EXPECT_EQ(Run("SCENE < 1"), -1);
}

TEST_F(ConditionCompilerTest, LongTokensAndDeepNestingGrowInsteadOfOverflowing)
{
    std::string longName(3000, 'N');
    variables[Id(longName.c_str())] = 12;
    EXPECT_EQ(Run(longName + " == 12"), 1);
    // Leading zeros do not switch to octal: read that way, the digits would give 10 instead of 12.
    std::string longNumber = std::string(1000, '0') + "12";
    EXPECT_EQ(Run("12 == " + longNumber), 1);

    std::string nested = std::string(300, '(') + "COINS == 7" + std::string(300, ')');
    EXPECT_EQ(Run(nested), 1);
    std::string nots;
    // An odd number of negations turns the true comparison into 0, so losing a single one would
    // show.
    for (int i = 0; i < 301; ++i)
        nots += "not ";
    EXPECT_EQ(Run(nots + "COINS == 7"), 0);
    // "and" is left-associative, so this chain grows a tree about 300 levels deep without any
    // parentheses.
    std::string chain = "COINS == 7";
    for (int i = 0; i < 300; ++i)
        chain += " and COINS == 7";
    EXPECT_EQ(Run(chain), 1);

    // Past the depth limit a tree would recurse too deep to evaluate and delete safely.
    std::string deepNots;
    for (int i = 0; i < CQGConditionCompiler::kMaxDepth; ++i)
        deepNots += "not ";
    EXPECT_EQ(Run(deepNots + "COINS == 7"), -1);
    EXPECT_EQ(compiler->LastError(), "condition nested too deeply");
    // Dropping the four characters of one "not " leaves kMaxDepth - 1 of them above the
    // comparison, which is just within the limit.
    EXPECT_EQ(Run(deepNots.substr(4) + "COINS == 7"), 0);
    std::string deepOrs = "COINS == 7";
    // Each pass puts the previous text on the left of a new "or", so depth also builds up through
    // binary nodes.
    for (int i = 0; i < CQGConditionCompiler::kMaxDepth; ++i)
        deepOrs = "(" + deepOrs + " or COINS == 1)";
    EXPECT_EQ(Run(deepOrs), -1);
    EXPECT_EQ(Run("COINS == 7"), 1);
}

TEST(ConditionCompilerWithoutGrammar, CompileReturnsNoTree)
{
    const char garbage[] = "not a table";
    // One compiler gets no bytes at all, the other gets bytes that are not a table; both must end
    // up in the same state.
    for (CQGConditionCompiler* compiler :
         {new CQGConditionCompiler(nullptr, 0), new CQGConditionCompiler(garbage, sizeof(garbage))}) {
        std::unique_ptr<CQGConditionCompiler> owned(compiler);
        EXPECT_FALSE(owned->HasGrammar());
        owned->SetConstants({{"A", 1}});
        // Capturing starts after construction, so only output from the calls below is examined. It
        // has to be ended by GetCapturedStderr.
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<CQGCondition> tree(owned->Compile("A == 1"));
            EXPECT_EQ(tree, nullptr);
        }
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("no grammar"), std::string::npos) << log;
        // Equal first and last positions mean a single occurrence, although Compile ran three
        // times.
        EXPECT_EQ(log.find("no grammar"), log.rfind("no grammar")) << "said once: " << log;
    }
}

} // namespace
