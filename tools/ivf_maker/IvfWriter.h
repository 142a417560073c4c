#pragma once
// Encodes pictures with the VP8 encoder into an IVF movie held in memory: a 32-byte header,
// then per frame a 12-byte header (size, time stamp) and the frame's data.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qg::tools {

// One picture to encode: full-size Y, then U and V at half size (rounded up), rows packed.
struct IvfPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> y, u, v;
    int ChromaWidth() const { return (width + 1) / 2; }
    int ChromaHeight() const { return (height + 1) / 2; }
};

struct IvfOptions {
    int width = 64;
    int height = 48;
    int frameCount = 10;
    int framesPerSecond = 25;
    int bitrateKbps = 300;
    int keyframeInterval = 0; // 0: the encoder chooses
};

// Fills picture (already sized) for frame index.
using IvfPainter = std::function<void(int index, IvfPicture& picture)>;

// The whole movie, or empty with error set when the encoder fails.
std::vector<uint8_t> EncodeIvf(const IvfOptions& options, const IvfPainter& paint, std::string* error = nullptr);

// Rewrites the header's frame count (little-endian at byte 24).
void SetIvfFrameCount(std::vector<uint8_t>& movie, uint32_t count);

} // namespace qg::tools
