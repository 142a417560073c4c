/*
 * Supplies the random picks, direction vectors and blends that particle code needs, as plain
 * functions without state of their own. The random ones draw at most one number per value or
 * colour byte, and none when both ends are equal, so changing a range can shift the sequence for
 * later callers.
 */
#include "engine/animation/ParticleMath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/Random.h"

int RandomIntInRange(int a, int b)
{
    if (a == b)
        return a;
    // Widened to 64 bits because b - a can overflow an int. The larger bound itself is never
    // returned.
    const int64_t width = std::abs(int64_t(b) - int64_t(a));
    return int(std::min(a, b) + int64_t(qg::platform::Random()) % width);
}

float RandomFloatInRange(float a, float b)
{
    if (a == b)
        return a;
    const float width = std::fabs(b - a);
    float f = 10;
    // A range narrower than this has no usable steps; stopping here also keeps n finite.
    while (f * width < 10 && f < 1e9f)
        f *= 10;
    const double steps = std::min(double(f) * double(width), double(INT_MAX));
    const int n = int(steps);
    if (n < 1)
        return std::min(a, b);
    return std::min(a, b) + float(qg::platform::Random() % n) / f;
}

uint32_t RandomColorInRange(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = int(a >> shift & 0xFF), to = int(b >> shift & 0xFF);
        int value = from;
        if (to != from) {
            const int r = qg::platform::Random() % std::abs(to - from);
            value = to > from ? from + r : from - r;
        }
        out |= uint32_t(value & 0xFF) << shift;
    }
    return out;
}

CQGVector2 AngleToVector(float degrees)
{
    // The right angles are answered exactly, as sine and cosine of a rounded pi leave small
    // remainders.
    if (degrees == 0)
        return {0, -1};
    if (degrees == 90)
        return {1, 0};
    if (degrees == 180)
        return {0, 1};
    if (degrees == 270)
        return {-1, 0};
    const float r = degrees * std::numbers::pi_v<float> / 180;
    return {std::sin(r), -std::cos(r)};
}

float InterpolateFloat(float a, float b, int pos, int span)
{
    if (span == 0)
        return b;
    return a + (b - a) * float(pos) / float(span);
}

uint32_t InterpolateColor(uint32_t a, uint32_t b, int pos, int span)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = int(a >> shift & 0xFF), to = int(b >> shift & 0xFF);
        // The 64-bit product cannot overflow for long spans; the clamp below covers a pos outside
        // 0..span.
        const int value = span == 0 ? to : from + int(int64_t(pos) * (to - from) / span);
        out |= uint32_t(std::clamp(value, 0, 255)) << shift;
    }
    return out;
}

float VectorLength(const CQGVector2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
