#pragma once
// A minimal PNG writer for the build tools: 8-bit RGBA, no filtering, the image data in stored
// (uncompressed) deflate blocks. Enough for small generated pictures; any PNG reader takes it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

uint32_t PngCrc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);

// rgba: width x height pixels, red, green, blue, alpha, top row first.
std::vector<uint8_t> EncodePngRgba(const uint8_t* rgba, int width, int height);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
