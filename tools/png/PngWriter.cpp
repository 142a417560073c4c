/*
 * Builds whole PNG files in memory by two routes that end in the same layout of signature, IHDR,
 * IDAT and IEND. One wraps unfiltered rows by hand in stored deflate blocks; the other filters the
 * rows and has zlib compress them. Both pass their pieces through Chunk for length and checksum.
 */
#include "PngWriter.h"

#include "engine/display/Inflate.h"

#include <algorithm>
#include <cstdio>

#include <zlib.h>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Highest byte first, as PNG and the zlib trailer want it: 258 goes out as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, uint32_t(data.size()));
    // Taken after the length, because a chunk's CRC covers its type and data but not its length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, PngCrc32(out.data() + start, out.size() - start));
}

} // namespace

std::vector<uint8_t> EncodePngRgba(const uint8_t* rgba, int width, int height)
{
    // Filter type 0 before every row.
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
        raw.insert(raw.end(), row, row + size_t(width) * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // A stored block's length is 16 bits, so the rows are cut at 65535 bytes: 70000 bytes give
    // blocks of 65535 and 4465, the second marked last. Testing at the end writes a last block
    // even when there are no rows.
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    // The zlib stream closes with a checksum of the rows themselves, without the block headers.
    Put32(z, ZlibAdler32(raw.data(), raw.size()));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

namespace {

// Rows filtered with type 1 (difference to the pixel on the left): flat areas and smooth
// gradients become runs that deflate well. Empty on failure.
std::vector<uint8_t> EncodeFiltered(const uint8_t* pixels, int width, int height, int channels, uint8_t colourType)
{
    const size_t stride = size_t(width) * size_t(channels);
    std::vector<uint8_t> raw((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* out = &raw[size_t(y) * (stride + 1)];
        const uint8_t* row = pixels + size_t(y) * stride;
        out[0] = 1;
        // The first pixel has no left neighbour and goes in as it is; differences wrap at 256, so
        // grey 10, 12, 9 is stored as 10, 2, 253.
        for (size_t i = 0; i < stride; ++i)
            out[i + 1] = uint8_t(row[i] - (i >= size_t(channels) ? row[i - size_t(channels)] : 0));
    }
    // The size goes into compress2 as the room available and comes out as the bytes written, hence
    // the resize below.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK)
        return {};
    z.resize(size);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

} // namespace

std::vector<uint8_t> EncodePngRgbaCompressed(const uint8_t* rgba, int width, int height)
{
    return EncodeFiltered(rgba, width, height, 4, 6);
}

std::vector<uint8_t> EncodePngGreyCompressed(const uint8_t* grey, int width, int height)
{
    return EncodeFiltered(grey, width, height, 1, 0);
}

