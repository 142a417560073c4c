#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/ParticleMath.h"
#include "platform/Random.h"

namespace {

// Seed 1 gives 41, 18467, 6334, 26500 ...
class ParticleMath : public ::testing::Test {
protected:
    void SetUp() override { qg::platform::SeedRandom(1); }
};

TEST_F(ParticleMath, IntRangesTakeTheSmallerPlusRandomModTheWidth)
{
    EXPECT_EQ(RandomIntInRange(7, 7), 7); // no draw
    EXPECT_EQ(RandomIntInRange(10, 20), 11);
    EXPECT_EQ(RandomIntInRange(20, 10), 10 + 18467 % 10);
    EXPECT_EQ(RandomIntInRange(-5, 5), -5 + 6334 % 10);
}

TEST_F(ParticleMath, FloatRangesStepByTheFirstPowerOfTenGivingTenSteps)
{
    EXPECT_EQ(RandomFloatInRange(2.5f, 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(RandomFloatInRange(0, 0.5f), float(41 % 50) / 100); // f = 100
    EXPECT_FLOAT_EQ(RandomFloatInRange(10, 0), float(18467 % 100) / 10);  // f = 10, reversed
    EXPECT_FLOAT_EQ(RandomFloatInRange(0.25f, 0.28125f), 0.25f + float(6334 % 31) / 1000); // f = 1000
    // Too narrow for any step: the smaller value, and no draw is used up.
    EXPECT_EQ(RandomFloatInRange(0, 1e-12f), 0.0f);
    EXPECT_EQ(qg::platform::Random(), 26500);
}

TEST_F(ParticleMath, ColourRangesMovePerByteTowardTheSecondColour)
{
    // Low byte first: 0x40 down by 41 % 32; the middle bytes agree and draw nothing; 0x10 up by
    // 18467 % 16. The top byte is dropped.
    EXPECT_EQ(RandomColorInRange(0xFF100040, 0x00200020), 0x130037u);
    EXPECT_EQ(qg::platform::Random(), 6334);
}

TEST(ParticleGeometry, AnglesAreClockwiseFromUp)
{
    struct Case {
        float degrees, x, y;
    };
    const Case cases[] = {{0, 0, -1}, {90, 1, 0}, {180, 0, 1}, {270, -1, 0}, {45, 0.70710678f, -0.70710678f}};
    for (const Case& c : cases) {
        const CQGVector2 v = AngleToVector(c.degrees);
        EXPECT_NEAR(v.x, c.x, 1e-6) << c.degrees;
        EXPECT_NEAR(v.y, c.y, 1e-6) << c.degrees;
    }
    EXPECT_EQ(AngleToVector(90).y, 0.0f); // exact at the quarters
}

TEST(ParticleGeometry, InterpolationTruncatesAndAZeroSpanGivesTheEnd)
{
    EXPECT_EQ(InterpolateColor(0x000000, 0x0000FF, 1, 2), 0x00007Fu);
    EXPECT_EQ(InterpolateColor(0xFF0000, 0x000000, 1, 3), 0xAA0000u);
    EXPECT_EQ(InterpolateColor(0x123456, 0x654321, 5, 0), 0x654321u);
    EXPECT_FLOAT_EQ(InterpolateFloat(1, 3, 1, 4), 1.5f);
    EXPECT_EQ(InterpolateFloat(1, 3, 1, 0), 3.0f);
}

} // namespace
