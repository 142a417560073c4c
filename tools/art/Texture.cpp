/*
 * Builds repeatable procedural texture from an integer hash: lattice values are blended into
 * noise, octaves of noise are summed, and wood grain uses both to vary a base colour's brightness.
 */
#include "tools/art/Texture.h"

#include <algorithm>
#include <cmath>

namespace qg::tools {

float Hash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products are
    // fine.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Noise(float x, float y, uint32_t seed)
{
    // Floor, not truncation, keeps tx and ty in 0..1 for negative coordinates too.
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, uint32_t seed)
{
    return 0.55f * Noise(x, y, seed) + 0.3f * Noise(x * 2.1f, y * 2.1f, seed + 1) + 0.15f * Noise(x * 4.3f, y * 4.3f, seed + 2);
}

Colour Scale(Colour c, float k)
{
    auto s = [k](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

Colour WoodAt(float u, float v, Colour base, uint32_t seed)
{
    // The much smaller factor on u stretches the pattern into long streaks along u.
    const float warp = Fbm(u * 0.012f, v * 0.08f, seed);
    const float rings = 0.5f + 0.5f * std::sin(v * 0.45f + warp * 9.0f);
    const float fibre = Noise(u * 0.05f, v * 1.2f, seed + 7);
    // The brightness factor runs from 0.8 to 1.06.
    return Scale(base, 0.8f + 0.16f * rings + 0.1f * fibre);
}

} // namespace qg::tools
