#pragma once
// The random ranges, angles and interpolations of particle emission, all drawing from the one
// process-wide generator (qg::platform::Random), in a fixed order of calls.
#include <cstdint>

#include "engine/base/CQGVector2.h"

// a when equal, else the smaller + Random() mod |b - a|.
int RandomIntInRange(int a, int b);
// a when equal; else the smaller + (Random() mod n) / f for the first f of 10, 100, 1000 ...
// with f x |b - a| >= 10 and n = f x |b - a|. Ranges too narrow for that give the smaller.
float RandomFloatInRange(float a, float b);
// Each of the three low bytes from a's toward b's; the top byte 0.
uint32_t RandomColorInRange(uint32_t a, uint32_t b);
// Degrees clockwise from up: 0 gives (0, -1), 90 gives (1, 0).
CQGVector2 AngleToVector(float degrees);
// a + (b - a) x pos / span; b when span is 0.
float InterpolateFloat(float a, float b, int pos, int span);
// Per low byte a + pos x (b - a) / span in integers; b's bytes when span is 0; top byte 0.
uint32_t InterpolateColor(uint32_t a, uint32_t b, int pos, int span);
// Single-precision length.
float VectorLength(const CQGVector2& v);
