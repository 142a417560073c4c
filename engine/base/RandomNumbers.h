#pragma once
// The game's names for the one process-wide pseudo-random sequence (platform/Random.h): every
// random choice of the game draws from it, so a seed repeats them all.
#include "platform/Random.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The next value 0 .. 32767.
inline int RandomNumber() { return qg::platform::Random(); }
inline void SeedRandomNumbers(uint32_t seed) { qg::platform::SeedRandom(seed); }

// Shuffles like the run time's random_shuffle: for i = 1 .. n-1, item i swaps with item
// RandomNumber() % (i + 1), so one seed gives one order.
template <class T>
void RandomShuffle(std::vector<T>& items)
{
    for (size_t i = 1; i < items.size(); ++i) {
        const size_t j = static_cast<size_t>(RandomNumber()) % (i + 1);
        if (i != j)
            std::swap(items[i], items[j]);
    }
}
