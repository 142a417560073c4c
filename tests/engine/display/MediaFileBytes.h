#pragma once
// Whole image files built in memory for registry and resource tests: 24-bit BMP files and
// 8-bit PNG files (grey, RGB or RGBA) with their data in stored deflate blocks.
#include "engine/display/Inflate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace media_bytes {

inline void PutLe(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(v >> (8 * i)));
}

inline void PutBe(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char(v >> shift));
}

// pixel(x, y) gives 0xRRGGBB; rows are stored bottom-up as the format wants.
template <class Pixel>
std::string Bmp24(int width, int height, Pixel pixel)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    std::string out = "BM";
    PutLe(out, uint32_t(54 + rowBytes * height), 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, uint32_t(width), 4);
    PutLe(out, uint32_t(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLe(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            PutLe(row, pixel(x, y), 3); // blue, green, red
        row.resize(size_t(rowBytes), '\0');
        out += row;
    }
    return out;
}

inline void PngChunk(std::string& out, const char* type, const std::string& data)
{
    PutBe(out, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBe(out, PngCrc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// samples: channels bytes per pixel, top row first. Colour type 0 grey, 2 RGB, 6 RGBA.
inline std::string Png8(int width, int height, int colourType, const std::vector<uint8_t>& samples)
{
    const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : 4;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(samples.data()) + size_t(y) * width * channels,
                   size_t(width) * channels);
    }
    std::string z = "\x78\x01";
    z.push_back('\x01'); // one final stored block
    PutLe(z, uint32_t(raw.size()), 2);
    PutLe(z, uint32_t(~raw.size()) & 0xFFFF, 2);
    z += raw;
    PutBe(z, ZlibAdler32(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));
    std::string header;
    PutBe(header, uint32_t(width));
    PutBe(header, uint32_t(height));
    header += std::string{char(8), char(colourType), 0, 0, 0};
    std::string out = "\x89PNG\r\n\x1a\n";
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", z);
    PngChunk(out, "IEND", "");
    return out;
}

inline const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

} // namespace media_bytes
