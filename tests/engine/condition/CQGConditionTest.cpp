/*
 * Builds condition trees by hand, without the compiler, and evaluates them against small fixed
 * maps. Logical nodes are tested with leaves that count their calls, comparison nodes with real
 * operands. An operand can be read in two ways, as a local value or as a global value, and the
 * flag given to the comparison selects which. The remaining tests cover position attributes, angle
 * rounding and the rule that evaluation leaves the maps unchanged.
 */
#include "engine/condition/CQGCondition.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A leaf that records how often it was asked.
class CountingCondition : public CQGCondition {
public:
    CountingCondition(bool value, int& count) : m_value(value), m_count(count) {}
    bool Evaluate(const CQGConditionContext&) const override
    {
        ++m_count;
        return m_value;
    }

private:
    bool m_value;
    // A reference lets the const Evaluate count and keeps the total readable from the test. The
    // counter must outlive the leaf.
    int& m_count;
};

class ConditionTreeTest : public ::testing::Test {
protected:
    std::map<int32_t, int32_t> variables{{10, 3}, {11, -1}};
    // Global 20 holds 10, which is also the id of a variable, so a global can be compared with a
    // name.
    std::map<int32_t, int32_t> globals{{20, 10}};
    std::map<int32_t, CQGConditionPosition> attributes{{30, {15, -7}}};
    // Declared after the maps because members are initialised in declaration order and the context
    // is built from them.
    CQGConditionContext context{variables, globals, attributes};

    bool Compare(int32_t op, CConditionValue* left, CConditionValue* right, bool global)
    {
        // The operands are handed over to a temporary node; callers do not delete them.
        return CCompareCondition(op, left, right, global).Evaluate(context);
    }
};

TEST_F(ConditionTreeTest, AndAndOrShortCircuit)
{
    struct Case {
        bool isAnd, left, right, result;
        int rightEvaluations;
    };
    // In the first row the right side is true but is asked 0 times, since a false left side
    // already settles an "and". The fourth row is the mirror case for "or".
    const Case cases[] = {
        {true, false, true, false, 0}, {true, true, false, false, 1}, {true, true, true, true, 1},
        {false, true, false, true, 0}, {false, false, true, true, 1}, {false, false, false, false, 1},
    };
    for (const Case& c : cases) {
        int leftCount = 0, rightCount = 0;
        auto* l = new CountingCondition(c.left, leftCount);
        auto* r = new CountingCondition(c.right, rightCount);
        std::unique_ptr<CQGCondition> node;
        if (c.isAnd)
            node = std::make_unique<CAndCondition>(l, r);
        else
            node = std::make_unique<COrCondition>(l, r);
        EXPECT_EQ(node->Evaluate(context), c.result) << c.isAnd << c.left << c.right;
        EXPECT_EQ(leftCount, 1);
        EXPECT_EQ(rightCount, c.rightEvaluations) << c.isAnd << c.left << c.right;
    }
    int count = 0;
    EXPECT_FALSE(CNotCondition(new CountingCondition(true, count)).Evaluate(context));
    EXPECT_TRUE(CNotCondition(new CountingCondition(false, count)).Evaluate(context));
}

TEST_F(ConditionTreeTest, ComparisonOperatorsAreSigned)
{
    // left -1 against right 0, and 3 against 3, for every operator.
    const bool minusOneAgainstZero[] = {false, true, true, false, true, false};
    // The index is the operator code. The -1 row shows that the comparison is signed: as an
    // unsigned number -1 would be the largest value, and operator 4, less or equal, would come out
    // false.
    const bool threeAgainstThree[] = {true, false, false, false, true, true};
    for (int32_t op = 0; op < 6; ++op) {
        EXPECT_EQ(Compare(op, new CConditionVar(11), new CConditionConst(0), false), minusOneAgainstZero[op]) << op;
        EXPECT_EQ(Compare(op, new CConditionVar(10), new CConditionConst(3), false), threeAgainstThree[op]) << op;
    }
    // Codes outside 0 to 5 give false even for equal operands.
    EXPECT_FALSE(Compare(6, new CConditionConst(1), new CConditionConst(1), false));
    EXPECT_FALSE(Compare(-1, new CConditionConst(1), new CConditionConst(1), false));
}

TEST_F(ConditionTreeTest, OperandsInLocalAndGlobalMode)
{
    struct Case {
        const char* what;
        CConditionValue* operand;
        int32_t local, global;
    };
    // Absent entries differ by kind: a variable reads 0 locally but still yields its own id, 99,
    // in global mode, whereas an absent global yields -1 there. An attribute has no global value
    // and gives 0.
    Case cases[] = {
        {"variable", new CConditionVar(10), 3, 10},
        {"absent variable", new CConditionVar(99), 0, 99},
        {"global", new CConditionGlobal(20), 0, 10},
        {"absent global", new CConditionGlobal(98), 0, -1},
        {"attribute", new CConditionVarAttribute(30, ATTRIBUTE_X), 15, 0},
        {"constant", new CConditionConst(-5), -5, -5},
    };
    for (Case& c : cases) {
        std::unique_ptr<CConditionValue> owned(c.operand);
        EXPECT_EQ(owned->GetValue(context), c.local) << c.what;
        EXPECT_EQ(owned->GetGlobalValue(context), c.global) << c.what;
    }
    EXPECT_TRUE(CConditionGlobal(1).IsGlobal());
    EXPECT_FALSE(CConditionGlobal(1).IsConstant());
    EXPECT_TRUE(CConditionConst(1).IsConstant());
    EXPECT_FALSE(CConditionVar(1).IsGlobal() || CConditionVar(1).IsConstant());
    EXPECT_FALSE(CConditionVarAttribute(1, 0).IsGlobal() || CConditionVarAttribute(1, 0).IsConstant());

    // In global mode a variable stands for its own id: the held item 10 equals the name id 10.
    EXPECT_TRUE(Compare(COMPARE_EQUAL, new CConditionGlobal(20), new CConditionVar(10), true));
    // The same comparison in local mode reads the global as 0 and the variable as 3.
    EXPECT_FALSE(Compare(COMPARE_EQUAL, new CConditionGlobal(20), new CConditionVar(10), false));
    EXPECT_TRUE(Compare(COMPARE_EQUAL, new CConditionGlobal(20), new CConditionConst(0), false));
}

TEST_F(ConditionTreeTest, AttributesAndRounding)
{
    EXPECT_EQ(context.ReadAttribute(30, ATTRIBUTE_X), 15);
    EXPECT_EQ(context.ReadAttribute(30, ATTRIBUTE_Y), -7);
    // An unknown attribute kind reads 0, just like an id without a position.
    EXPECT_EQ(context.ReadAttribute(30, 3), 0);
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(context.ReadAttribute(31, kind), 0) << kind;

    struct Case {
        float angle;
        int32_t rounded;
    };
    // Halves round away from zero, so -1.5 gives -2. 0.49999997f is the float just below 0.5;
    // adding 0.5 in float arithmetic and truncating would wrongly give 1. NaN and angles too large
    // for 32 bits give INT32_MIN.
    const Case cases[] = {{89.5f, 90},  {-89.5f, -90}, {-0.4f, 0},   {0.0f, 0},    {0.5f, 1},
                          {359.4f, 359}, {0.49999997f, 0}, {-1.5f, -2}, {1e10f, INT32_MIN}, {NAN, INT32_MIN}};
    for (const Case& c : cases) {
        std::map<int32_t, CQGConditionPosition> wheel{{1, {CQGConditionContext::AngleWord(c.angle), 0}}};
        CQGConditionContext ctx(variables, globals, wheel);
        EXPECT_EQ(CConditionVarAttribute(1, ATTRIBUTE_R).GetValue(ctx), c.rounded) << c.angle;
    }
}

TEST_F(ConditionTreeTest, EvaluationReadsWithoutInserting)
{
    // Both comparisons are true, so the "and" cannot stop early and both lookups really happen.
    CAndCondition node(new CCompareCondition(COMPARE_EQUAL, new CConditionVar(500), new CConditionConst(0), false),
                       new CCompareCondition(COMPARE_EQUAL, new CConditionGlobal(501), new CConditionConst(-1), true));
    EXPECT_TRUE(node.Evaluate(context));
    EXPECT_FALSE(variables.count(500));
    // An inserted entry would do harm here: it would hold 0, and the absent global would no longer
    // read -1.
    EXPECT_FALSE(globals.count(501));
}

} // namespace
