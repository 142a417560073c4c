/*
 * Checks the easing function through its arguments alone (start, end, elapsed, duration, type),
 * with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/animation/CQGEaseType.h"

TEST(EaseType, QuarterWayFromZeroToHundred)
{
    struct Case {
        int type;
        float expected;
        float tolerance;
    };
    // At a quarter of the time, quad-in gives 100 * 0.25^2 = 6.25 and quad-out 100 * (1 - 0.75^2)
    // = 43.75. The overshoot first backs away from the target, hence its negative value.
    const Case cases[] = {
        {EASE_QUAD_IN, 6.25f, 0.0f},      {EASE_QUAD_OUT, 43.75f, 0.0f},   {EASE_SINE_IN, 7.61f, 0.005f},
        {EASE_OVERSHOOT_IN, -6.41f, 0.005f}, {EASE_CUBIC_IN, 1.5625f, 1e-5f}, {EASE_CLASSIC_IN, 6.25f, 1e-4f},
        {EASE_CLASSIC_OUT, 43.75f, 1e-4f}, {EASE_QUAD_INOUT, 12.5f, 0.0f},  {EASE_EXPON_IN, 0.5524272f, 1e-5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(0, 100, 250, 1000, c.type), c.expected, c.tolerance) << EaseTypeName(c.type);
}

TEST(EaseType, EveryCurveHitsItsEndPointsExactly)
{
    for (int type = 1; type <= 26; ++type) {
        // The ends are compared exactly, so a curve may not leave a rounding error there.
        EXPECT_EQ(EaseValue(-37.5f, 412.25f, 0, 700, type), -37.5f) << EaseTypeName(type);
        EXPECT_EQ(EaseValue(-37.5f, 412.25f, 700, 700, type), 412.25f) << EaseTypeName(type);
        // The second half of the in-out curves starts at the middle value.
        const float mid = EaseValue(0, 100, 500, 1000, type);
        EXPECT_TRUE(mid > -100 && mid < 200) << EaseTypeName(type);
    }
}

TEST(EaseType, DegenerateCallsGiveTheEndValue)
{
    EXPECT_EQ(EaseValue(3, 9, 5, 0, EASE_QUAD_IN), 9);    // no duration
    EXPECT_EQ(EaseValue(4, 4, 5, 10, EASE_QUAD_IN), 4);   // nothing to move
    EXPECT_EQ(EaseValue(3, 9, 5, 10, 27), 9);             // not a curve
    EXPECT_EQ(EaseValue(3, 9, 5, 10, EASE_LINEAR), 9);
    EXPECT_EQ(EaseTypeName(0), nullptr);
    EXPECT_STREQ(EaseTypeName(26), "CLASSIC_OUT");
}

TEST(EaseType, OvershootFactorIsTheCallers)
{
    // With a factor of 0 the overshoot's pull-back term vanishes and t cubed remains, 1.5625 in
    // both calls.
    EXPECT_EQ(EaseValue(0, 100, 250, 1000, EASE_OVERSHOOT_IN, 0.0f), EaseValue(0, 100, 250, 1000, EASE_CUBIC_IN));
}
