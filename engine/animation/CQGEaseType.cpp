/*
 * Turns elapsed time into an eased value between two ends. EaseValue settles the exact ends and
 * unknown types itself and passes the rest to Curve, which picks a formula by type number. Nothing
 * is stored between calls. The type numbers also index the name table, so enum, table and the
 * limit of 26 in both public functions have to change together.
 */
#include "engine/animation/CQGEaseType.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// In enum order, starting with EASE_QUAD_IN, which is 1 and therefore sits at index 0.
constexpr const char* kNames[] = {
    "QUAD_IN",   "QUAD_OUT",   "QUAD_INOUT",   "CUBIC_IN",     "CUBIC_OUT",     "CUBIC_INOUT",
    "QUART_IN",  "QUART_OUT",  "QUART_INOUT",  "QUINT_IN",     "QUINT_OUT",     "QUINT_INOUT",
    "EXPON_IN",  "EXPON_OUT",  "EXPON_INOUT",  "CIRC_IN",      "CIRC_OUT",      "CIRC_INOUT",
    "SINE_IN",   "SINE_OUT",   "SINE_INOUT",   "OVERSHOOT_IN", "OVERSHOOT_OUT", "OVERSHOOT_INOUT",
    "CLASSIC_IN", "CLASSIC_OUT",
};

// Every intermediate is a float variable so nothing is kept in wider precision.
float Curve(float b, float delta, float t, float d, int type, float s)
{
    // h is the progress from 0 to 1, and l is the same doubled, for curves made of two halves. r
    // runs from -1 to 0 over the whole curve and m does so over the second half, which lets the
    // out curves reuse plain powers.
    const float h = t / d;
    const float l = 2.0f * h;
    const float m = l - 2.0f;
    const float r = h - 1.0f;
    const bool firstHalf = l < 1.0f;
    float v = 0;
    switch (type) {
    case EASE_QUAD_IN: v = b + delta * (h * h); break;
    case EASE_QUAD_OUT: v = b - delta * (h * (h - 2.0f)); break;
    case EASE_QUAD_INOUT:
        if (firstHalf) {
            v = b + delta * (l * l) / 2.0f;
        } else {
            const float k = l - 1.0f;
            // At three quarters of the time l is 1.5 and k is 0.5, so the bracket is 0.5 * -1.5 -
            // 1 = -1.75 and the value is b + 0.875 * delta.
            v = b - delta * (k * (k - 2.0f) - 1.0f) / 2.0f;
        }
        break;
    case EASE_CUBIC_IN: v = b + delta * (h * h * h); break;
    case EASE_CUBIC_OUT: v = b + delta * (r * r * r + 1.0f); break;
    case EASE_CUBIC_INOUT:
        v = firstHalf ? b + delta * (l * l * l) / 2.0f : b + delta * (m * m * m + 2.0f) / 2.0f;
        break;
    case EASE_QUART_IN: v = b + delta * (h * h * h * h); break;
    // An even power loses the sign of r, so delta is subtracted here where the cubic and quintic
    // curves add it.
    case EASE_QUART_OUT: v = b - delta * (r * r * r * r - 1.0f); break;
    case EASE_QUART_INOUT:
        v = firstHalf ? b + delta * (l * l * l * l) / 2.0f : b - delta * (m * m * m * m - 2.0f) / 2.0f;
        break;
    case EASE_QUINT_IN: v = b + delta * (h * h * h * h * h); break;
    case EASE_QUINT_OUT: v = b + delta * (r * r * r * r * r + 1.0f); break;
    case EASE_QUINT_INOUT:
        v = firstHalf ? b + delta * (l * l * l * l * l) / 2.0f
                      : b + delta * (m * m * m * m * m + 2.0f) / 2.0f;
        break;
    // At h = 0 this is still 2^-10 of delta away from b; the exact start comes from the early
    // return in EaseValue.
    case EASE_EXPON_IN: v = b + delta * exp2f(10.0f * (h - 1.0f)); break;
    case EASE_EXPON_OUT: v = b + delta * (1.0f - exp2f(-10.0f * h)); break;
    case EASE_EXPON_INOUT:
        v = firstHalf ? b + delta * exp2f(10.0f * (l - 1.0f)) / 2.0f
                      : b + delta * (2.0f - exp2f(-10.0f * (l - 1.0f))) / 2.0f;
        break;
    // The root needs h between 0 and 1, so t has to lie between 0 and d.
    case EASE_CIRC_IN: v = b - delta * (sqrtf(1.0f - h * h) - 1.0f); break;
    case EASE_CIRC_OUT: v = b + delta * sqrtf(1.0f - r * r); break;
    case EASE_CIRC_INOUT:
        v = firstHalf ? b - delta * (sqrtf(1.0f - l * l) - 1.0f) / 2.0f
                      : b + delta * (sqrtf(1.0f - m * m) + 1.0f) / 2.0f;
        break;
    case EASE_SINE_IN: v = (b + delta) - delta * cosf(h * kHalfPi); break;
    case EASE_SINE_OUT: v = b + delta * sinf(h * kHalfPi); break;
    case EASE_SINE_INOUT: v = b - delta * (cosf(kPi * h) - 1.0f) / 2.0f; break;
    // The bracket is negative at first, so the value backs away before it advances. With the
    // default overshoot, half the time gives about b - 0.088 * delta.
    case EASE_OVERSHOOT_IN: v = b + delta * (h * h * ((s + 1.0f) * h - s)); break;
    case EASE_OVERSHOOT_OUT: v = b + delta * (r * r * ((s + 1.0f) * r + s) + 1.0f); break;
    case EASE_OVERSHOOT_INOUT: {
        const float S = s * 1.525f;
        v = firstHalf ? b + delta * (l * l * ((S + 1.0f) * l - S)) / 2.0f
                      : b + delta * (m * m * ((S + 1.0f) * m + S) + 2.0f) / 2.0f;
        break;
    }
    case EASE_CLASSIC_IN: {
        // Written as motion under constant acceleration a. It reduces to delta * (t / d)^2, the
        // shape of EASE_QUAD_IN, with the rounding steps in another order.
        const float a = 2.0f * delta / (d * d);
        v = b + (a / 2.0f) * (t * t);
        break;
    }
    case EASE_CLASSIC_OUT: {
        // The same way, this reduces to the shape of EASE_QUAD_OUT, slowing down to a stop at t =
        // d.
        const float a = -2.0f * delta / (d * d);
        v = b - t * (d * a) + (a / 2.0f) * (t * t);
        break;
    }
    default: v = b + delta; break;
    }
    return v;
}

} // namespace

float EaseValue(float start, float end, int t, int d, int type, float overshoot)
{
    // Tested first, so a zero duration gives the end value even at t = 0 and never reaches the
    // division in Curve.
    if (d == 0 || start == end || t == d)
        return end;
    if (t == 0)
        return start;
    // EASE_LINEAR is 0 and lands here too: it yields the end value, not a linear blend.
    if (type < 1 || type > 26)
        return end;
    const float delta = end - start;
    return Curve(start, delta, static_cast<float>(t), static_cast<float>(d), type, overshoot);
}

const char* EaseTypeName(int type)
{
    if (type < 1 || type > 26)
        return nullptr;
    return kNames[type - 1];
}
