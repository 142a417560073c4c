#pragma once
// The textures the painters share: value noise on a hashed lattice, its fractal sum, a colour
// scaled in brightness and wood grain. The same numbers on every build, so pictures repeat.
#include <cstdint>

#include "tools/art/Canvas.h"

namespace qg::tools {

// A value in [0, 1] fixed by the lattice point and the seed.
float Hash(int x, int y, uint32_t seed);

// Smooth noise in [0, 1]: the lattice values blended with a smoothstep.
float Noise(float x, float y, uint32_t seed);

// Three octaves of Noise, weighted to stay in [0, 1].
float Fbm(float x, float y, uint32_t seed);

// The colour's red, green and blue times k (rounded, kept in 0..255); alpha untouched.
Colour Scale(Colour c, float k);

// Wood of this base colour at (u, v): grain along u, rings across it, warped by noise.
Colour WoodAt(float u, float v, Colour base, uint32_t seed);

} // namespace qg::tools
