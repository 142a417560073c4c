/*
 * Tests the 3x3 float matrix that moves, scales, turns and skews 2D points. Constructor arguments
 * give the first two rows, with the translation in the third column, and the third row starts as
 * 0, 0, 1. A transform added later multiplies from the left, so it acts last on a point. Chained
 * calls are checked through mapped points, Multiply through its elements, Translate bit for bit,
 * and the rectangle functions through integer boxes and corners.
 */
#include "engine/base/CQGMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <functional>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

void ExpectMaps(const CQGMatrix& m, float x, float y, float ex, float ey)
{
    CQGVector2 p = m.TransformPoint(x, y);
    EXPECT_NEAR(p.x, ex, 1e-5f) << "x of (" << x << ", " << y << ")";
    EXPECT_NEAR(p.y, ey, 1e-5f) << "y of (" << x << ", " << y << ")";
}

TEST(CQGMatrixTest, DefaultIsIdentityAndCopyKeepsValues)
{
    CQGMatrix m;
    EXPECT_EQ(m, CQGMatrix(1, 0, 0, 0, 1, 0));
    m.Translate(3, 4);
    CQGMatrix copy(m);
    EXPECT_EQ(copy, m);
    EXPECT_EQ(CQGMatrix(&m), m);
    EXPECT_EQ(CQGMatrix(static_cast<const CQGMatrix*>(nullptr)), CQGMatrix());
    EXPECT_EQ(m.m[2][0], 0.0f);
    EXPECT_EQ(m.m[2][1], 0.0f);
    EXPECT_EQ(m.m[2][2], 1.0f);
}

TEST(CQGMatrixTest, LaterTransformsActLastOnAPoint)
{
    CQGMatrix translateThenScale;
    translateThenScale.Translate(10, 0);
    translateThenScale.Scale(2, 2);
    // (1, 1) moves to (11, 1) and doubles to (22, 2); in the other order below it doubles to (2,
    // 2) and moves to (12, 2).
    ExpectMaps(translateThenScale, 1, 1, 22, 2);

    CQGMatrix scaleThenTranslate;
    scaleThenTranslate.Scale(2, 2);
    scaleThenTranslate.Translate(10, 0);
    ExpectMaps(scaleThenTranslate, 1, 1, 12, 2);

    // (1, 0) -> scaled (2, 0) -> turned (0, -2) -> moved (5, 5).
    CQGMatrix chain;
    chain.Scale(2, 1);
    chain.Rotate(kHalfPi);
    chain.Translate(5, 7);
    ExpectMaps(chain, 1, 0, 5, 5);
}

TEST(CQGMatrixTest, RotateAndSkewMatrices)
{
    CQGMatrix r;
    r.Rotate(kHalfPi);
    ExpectMaps(r, 1, 0, 0, -1);
    ExpectMaps(r, 0, 1, 1, 0);

    CQGMatrix k;
    // Skew takes angles and stores their tangents: x grows by 0.5 y and y by 0.25 x, so (2, 4)
    // becomes (2 + 2, 4 + 0.5).
    k.Skew(std::atan(0.5f), std::atan(0.25f));
    EXPECT_NEAR(k.b(), 0.5f, 1e-6f);
    EXPECT_NEAR(k.c(), 0.25f, 1e-6f);
    ExpectMaps(k, 2, 4, 4, 4.5f);
}

TEST(CQGMatrixTest, MultiplyIsRowByColumnAndMayWriteAnOperand)
{
    const CQGMatrix left(1, 2, 3, 4, 5, 6);
    const CQGMatrix right(7, 8, 9, 10, 11, 12);
    CQGMatrix result;
    CQGMatrix::Multiply(result, left, right);
    EXPECT_EQ(result, CQGMatrix(27, 30, 36, 78, 87, 102));

    CQGMatrix inPlace = right;
    // The result replaces the right operand, so Multiply must not overwrite an element that it
    // still has to read for a later one.
    CQGMatrix::Multiply(inPlace, left, inPlace);
    EXPECT_EQ(inPlace, result);
}

TEST(CQGMatrixTest, MultiplySumsBeforeRoundingToFloat)
{
    // 1e8 + 1 - 1e8 summed in float loses the 1; the element must keep it.
    const CQGMatrix left(1, 1, -1e8f, 0, 1, 0);
    const CQGMatrix right(1, 0, 1e8f, 0, 1, 1);
    CQGMatrix result;
    CQGMatrix::Multiply(result, left, right);
    // Floats near 1e8 lie 8 apart, so 1e8 + 1 would round back to 1e8 and the sum would end as 0.
    EXPECT_EQ(result.tx(), 1.0f);
}

// Translate takes a short way for the usual matrix; its elements must be bit for bit those of
// the product by the translation matrix, signed zeros, rounding and non-finite values included.
TEST(CQGMatrixTest, TranslateGivesTheProductsBits)
{
    std::mt19937 rng(12);
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3e38f, -3e38f, 1e-40f, 16777217.0f, 1e8f,
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    auto value = [&](int round) {
        // About a quarter of the draws take a special value; the first 500 rounds use the ten
        // finite ones, later rounds may also draw infinity and NaN.
        if (rng() % 4 == 0)
            return special[rng() % (round < 500 ? 10 : std::size(special))];
        const float mantissa = std::uniform_real_distribution<float>(-2, 2)(rng);
        return std::ldexp(mantissa, int(rng() % 60) - 30);
    };
    for (int round = 0; round < 1000; ++round) {
        CQGMatrix m(value(round), value(round), value(round), value(round), value(round), value(round));
        if (round % 10 == 0) // a third row other than 0, 0, 1
            m.m[2][rng() % 3] = value(round);
        const float tx = value(round), ty = value(round);
        CQGMatrix expected;
        // Element (0, 0) of the product is 1 * m00 + 0 * m10 + tx * m20. Adding tx to the last
        // column alone would miss that an infinite tx makes this NaN through infinity times 0, and
        // that a -0 may turn into +0.
        CQGMatrix::Multiply(expected, CQGMatrix(1, 0, tx, 0, 1, ty), m);
        CQGMatrix moved = m;
        moved.Translate(tx, ty);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Compared as integers because == takes 0 and -0 as equal and NaN as different
                // from itself.
                uint32_t want, got;
                std::memcpy(&want, &expected.m[i][j], 4);
                std::memcpy(&got, &moved.m[i][j], 4);
                ASSERT_EQ(got, want) << "round " << round << ", element " << i << ", " << j << " of a matrix moved by "
                                     << tx << ", " << ty;
            }
    }
}

TEST(CQGMatrixTest, Queries)
{
    struct Case {
        const char* name;
        std::function<void(CQGMatrix&)> build;
        // The degenerate test looks at the translation too: moving by 1 before Scale(0, 1) leaves
        // the first row 0, 0, 0, while moving after it leaves 0, 0, 1, which does not count. In
        // these cases just the whole-pixel translations and the identity do without filtering.
        bool translationOnly, needsFiltering, degenerate;
    };
    const Case cases[] = {
        {"identity", [](CQGMatrix&) {}, true, false, false},
        {"whole translation", [](CQGMatrix& m) { m.Translate(3, 4); }, true, false, false},
        {"negative whole translation", [](CQGMatrix& m) { m.Translate(-3, -4); }, true, false, false},
        {"half-pixel translation", [](CQGMatrix& m) { m.Translate(3.5f, 4); }, true, true, false},
        {"rotation", [](CQGMatrix& m) { m.Rotate(0.1f); }, false, true, false},
        {"scale by 2", [](CQGMatrix& m) { m.Scale(2, 2); }, false, true, false},
        {"scale (0, 1)", [](CQGMatrix& m) { m.Scale(0, 1); }, false, true, true},
        {"scale (1, 0)", [](CQGMatrix& m) { m.Scale(1, 0); }, false, true, true},
        {"translate then flatten x", [](CQGMatrix& m) { m.Translate(1, 0); m.Scale(0, 1); }, false, true, true},
        {"flatten x then translate", [](CQGMatrix& m) { m.Scale(0, 1); m.Translate(1, 0); }, false, true, false},
    };
    for (const Case& c : cases) {
        CQGMatrix m;
        c.build(m);
        EXPECT_EQ(m.IsTranslationOnly(), c.translationOnly) << c.name;
        EXPECT_EQ(m.NeedsFiltering(), c.needsFiltering) << c.name;
        EXPECT_EQ(m.IsDegenerate(), c.degenerate) << c.name;
    }

    CQGMatrix thirdRow;
    thirdRow.m[2][2] = 2;
    EXPECT_FALSE(thirdRow.IsTranslationOnly());
}

TEST(CQGMatrixTest, TransformRect)
{
    struct Case {
        const char* name;
        std::function<void(CQGMatrix&)> build;
        QGRect in, bounds;
        // For a pure translation these are the offsets themselves, 2.7 and -3.9, and the box moves
        // by their whole parts, 2 and -3. In the rotation case they are the smallest corner
        // coordinates, and the box is widened outward: -9.98 to -10 and 104.49 to 105.
        float minX, minY;
    };
    // Rotation by 0.1 rad of (0, 0, 100, 50): corners (0, 0), (99.50, -9.98), (104.49, 39.77),
    // (4.99, 49.75).
    const Case cases[] = {
        {"scale by a half", [](CQGMatrix& m) { m.Scale(0.5f, 0.5f); }, {0, 0, 100, 50}, {0, 0, 50, 25}, 0, 0},
        {"translation truncates toward zero", [](CQGMatrix& m) { m.Translate(2.7f, -3.9f); },
         {10, 10, 20, 20}, {12, 7, 22, 17}, 2.7f, -3.9f},
        {"small rotation", [](CQGMatrix& m) { m.Rotate(0.1f); }, {0, 0, 100, 50}, {0, -10, 105, 50},
         0, -9.98334f},
        {"mirror keeps right at 0", [](CQGMatrix& m) { m.Scale(-1, 1); }, {5, 0, 10, 10}, {-10, 0, 0, 10},
         -10, 0},
    };
    for (const Case& c : cases) {
        CQGMatrix m;
        c.build(m);
        QGRect bounds{-1, -1, -1, -1};
        float minX = -1, minY = -1;
        m.TransformRect(c.in, bounds, minX, minY);
        EXPECT_EQ(bounds, c.bounds) << c.name << ": " << bounds.left << "," << bounds.top << ","
                                    << bounds.right << "," << bounds.bottom;
        EXPECT_NEAR(minX, c.minX, 1e-4f) << c.name;
        EXPECT_NEAR(minY, c.minY, 1e-4f) << c.name;
    }
}

TEST(CQGMatrixTest, TransformRectStaysDefinedForHugeValues)
{
    CQGMatrix m;
    m.Scale(1e30f, 1e30f);
    QGRect bounds;
    float minX, minY;
    m.TransformRect({-1, -1, 1, 1}, bounds, minX, minY);
    EXPECT_EQ(bounds, (QGRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));

    CQGMatrix t;
    t.Translate(1e20f, -1e20f);
    t.TransformRect({0, 0, 1, 1}, bounds, minX, minY);
    // Converting a float beyond the int range is undefined in C++, so the offset has to be
    // clamped. Adding the edge 1 to INT32_MAX must not wrap either, whereas INT32_MIN + 1 still
    // fits.
    EXPECT_EQ(bounds, (QGRect{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN + 1}));

    // NaN poisons the matrix; the box is meaningless but still computed without fault.
    CQGMatrix n;
    n.Translate(0, NAN);
    n.TransformRect({0, 0, 1, 1}, bounds, minX, minY);
    EXPECT_FALSE(n.IsTranslationOnly());
}

TEST(CQGMatrixTest, TransformCornersRunClockwiseFromTopLeft)
{
    CQGMatrix m;
    m.Scale(2, 1);
    m.Translate(1, 2);
    CQGVector2 corners[4];
    // The corner (4, 3), for example, is scaled to (8, 3) and moved to (9, 5).
    m.TransformCorners({0, 0, 4, 3}, corners);
    EXPECT_EQ(corners[0], CQGVector2(1, 2));
    EXPECT_EQ(corners[1], CQGVector2(9, 2));
    EXPECT_EQ(corners[2], CQGVector2(9, 5));
    EXPECT_EQ(corners[3], CQGVector2(1, 5));
}

} // namespace
