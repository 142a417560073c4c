/*
 * Keeps one generator state, which SeedRandom sets and each draw advances.
 */
#include "platform/Random.h"

namespace qg::platform {
namespace {
uint32_t g_state = 1;
}

void SeedRandom(uint32_t seed) { g_state = seed; }

int Random()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

int RandomRange(int a, int b)
{
    // Avoids a remainder by zero and uses up no draw.
    if (a == b)
        return a;
    return a + Random() % (b - a);
}

} // namespace qg::platform
