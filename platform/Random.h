#pragma once
// The one process-wide pseudo-random generator, the C run time's rand():
// state = state * 214013 + 2531011 (mod 2^32), value = (state >> 16) & 0x7FFF.
#include <cstdint>

namespace qg::platform {

constexpr int kRandMax = 0x7FFF;

// Sets the generator's state; start-up seeds it with the tick count.
void SeedRandom(uint32_t seed);

// Next value in 0..0x7FFF.
int Random();

// A value in [a, b): a + Random() mod (b - a); a when a equals b.
int RandomRange(int a, int b);

} // namespace qg::platform
