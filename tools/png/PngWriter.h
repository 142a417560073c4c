#pragma once
// A minimal PNG writer for the build tools: 8-bit RGBA, no filtering, the image data in stored
// (uncompressed) deflate blocks. Enough for small generated pictures; any PNG reader takes it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// rgba: width x height pixels, red, green, blue, alpha, top row first.
std::vector<uint8_t> EncodePngRgba(const uint8_t* rgba, int width, int height);
// The same picture deflated (zlib, rows filtered against their left neighbour): for pictures
// too large to store uncompressed. Empty on failure.
std::vector<uint8_t> EncodePngRgbaCompressed(const uint8_t* rgba, int width, int height);
// An 8-bit grey picture, deflated the same way (alpha companions). Empty on failure.
std::vector<uint8_t> EncodePngGreyCompressed(const uint8_t* grey, int width, int height);
