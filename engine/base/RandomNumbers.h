#pragma once
// The game's names for the one process-wide pseudo-random sequence (platform/Random.h): every
// random choice of the game draws from it, so a seed repeats them all.
#include "platform/Random.h"

#include <cstdint>

// The next value 0 .. 32767.
inline int RandomNumber() { return qg::platform::Random(); }
inline void SeedRandomNumbers(uint32_t seed) { qg::platform::SeedRandom(seed); }
