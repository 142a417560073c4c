#pragma once
// Builds animation files ("VQAN", big-endian) from tracks of parts and keys. A track of one
// part is written in the compact form: its image slot alone.
#include <array>
#include <cstdint>
#include <vector>

namespace qg::tools {

// The first two rows of a 3 x 3 matrix: a, b, x translation, c, d, y translation.
using VqanMatrix = std::array<float, 6>;
inline constexpr VqanMatrix kVqanIdentity{1, 0, 0, 0, 1, 0};

struct VqanPart {
    int16_t imageSlot = 0;
    VqanMatrix matrix = kVqanIdentity;
};

struct VqanKey {
    uint8_t interpolate = 0; // 1: moves toward the next key
    uint8_t duration = 0;    // frames
    uint8_t alpha = 255;
    VqanMatrix matrix = kVqanIdentity;
};

struct VqanTrack {
    std::vector<VqanPart> parts;
    std::vector<VqanKey> keys;
};

struct VqanFile {
    int16_t lastFrame = 0;
    int16_t framesPerSecond = 25;
    int16_t imageSlotCount = 0;
    std::vector<VqanTrack> tracks;
};

std::vector<uint8_t> WriteVqan(const VqanFile& file);

} // namespace qg::tools
