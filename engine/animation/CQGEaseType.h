#pragma once
// The easing curves of keyframe channels. All arithmetic is single precision, step by step,
// so that content tuned against these curves moves to the same pixels.
#include <cstdint>

enum CQGEaseType : int32_t {
    EASE_LINEAR = 0,
    EASE_QUAD_IN = 1,
    EASE_QUAD_OUT,
    EASE_QUAD_INOUT,
    EASE_CUBIC_IN,
    EASE_CUBIC_OUT,
    EASE_CUBIC_INOUT,
    EASE_QUART_IN,
    EASE_QUART_OUT,
    EASE_QUART_INOUT,
    EASE_QUINT_IN,
    EASE_QUINT_OUT,
    EASE_QUINT_INOUT,
    EASE_EXPON_IN,
    EASE_EXPON_OUT,
    EASE_EXPON_INOUT,
    EASE_CIRC_IN,
    EASE_CIRC_OUT,
    EASE_CIRC_INOUT,
    EASE_SINE_IN,
    EASE_SINE_OUT,
    EASE_SINE_INOUT,
    EASE_OVERSHOOT_IN,
    EASE_OVERSHOOT_OUT,
    EASE_OVERSHOOT_INOUT,
    EASE_CLASSIC_IN,
    EASE_CLASSIC_OUT = 26,
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// The value of a curve from start to end after t of d ms. The end value when d is 0, the
// values are equal, t equals d or the type is not a curve (1..26); the start value at t = 0.
float EaseValue(float start, float end, int t, int d, int type, float overshoot = kDefaultOvershoot);

// The content name of a curve ("QUAD_IN" ...), or null outside 1..26.
const char* EaseTypeName(int type);
