#pragma once
// The build tools' source of variation: a small fixed generator (linear congruential), so that
// generated pictures and sounds come out the same on every build. The game's own random
// sequence is a different thing (platform/Random.h).
#include <cstdint>

namespace qg::tools {

class Dice {
public:
    explicit Dice(uint32_t seed) : m_state(seed) {}
    uint32_t Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return (m_state >> 16) & 0x7FFF;
    }
    // 0 .. n-1 (n above 0).
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // 0 .. 1.
    float Unit() { return static_cast<float>(Next()) / 32767.0f; }

private:
    uint32_t m_state;
};

} // namespace qg::tools
