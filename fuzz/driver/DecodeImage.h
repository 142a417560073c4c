#pragma once
// One image-file fuzz step: decode through CQGImage::Decode under a type, then touch every pixel
// a row at a time so a wrong size shows up as a bad read.
//
// A few bytes may declare a picture of tens of megapixels; decoding (or refusing) such a file is
// merely slow, which would stall the fuzzer. The step decodes a copy whose declared width and
// height are cut to a megapixel in every header of the type it recognises (a PNG header's check
// value is made again), so the rest of the file is still decoded as it stands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/display/Inflate.h"

inline volatile unsigned g_decodedPixelSum;

namespace fuzz_image {

constexpr uint64_t kMaxPixels = uint64_t{1} << 20;

// Height cut so that width x height stays within kMaxPixels (a width beyond it keeps height 1).
inline uint64_t CutHeight(uint64_t width, uint64_t height)
{
    return width == 0 || width * height <= kMaxPixels ? height : std::max<uint64_t>(1, kMaxPixels / width);
}
inline uint64_t CutWidth(uint64_t width) { return std::min(width, kMaxPixels); }

inline uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
inline void PutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
inline void PutBe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (24 - 8 * i));
}

// Every JPEG frame header (SOFn, n not 4, 8 or 12).
inline void CutJpeg(std::vector<uint8_t>& f)
{
    for (size_t i = 0; i + 9 <= f.size(); ++i)
        if (f[i] == 0xFF && (f[i + 1] & 0xF0) == 0xC0 && f[i + 1] != 0xC4 && f[i + 1] != 0xC8 && f[i + 1] != 0xCC) {
            const uint64_t w = f[i + 7] << 8 | f[i + 8], h = f[i + 5] << 8 | f[i + 6];
            const uint64_t cut = CutHeight(w, h);
            f[i + 5] = uint8_t(cut >> 8);
            f[i + 6] = uint8_t(cut);
        }
}

// The PNG header chunk, its check value made again when it was right.
inline void CutPng(std::vector<uint8_t>& f)
{
    if (f.size() < 33 || std::memcmp(f.data() + 12, "IHDR", 4) != 0)
        return;
    const bool checked = PngCrc32(f.data() + 12, 17) == Be32(f.data() + 29);
    const uint64_t w = CutWidth(Be32(f.data() + 16)), h = CutHeight(w, Be32(f.data() + 20));
    PutBe32(f.data() + 16, uint32_t(w));
    PutBe32(f.data() + 20, uint32_t(h));
    if (checked)
        PutBe32(f.data() + 29, PngCrc32(f.data() + 12, 17));
}

// The BMP info header after the 14-byte file header; a negative height (top-down) keeps its sign.
inline void CutBmp(std::vector<uint8_t>& f)
{
    if (f.size() < 26)
        return;
    const int32_t w = int32_t(Le32(f.data() + 18)), h = int32_t(Le32(f.data() + 22));
    if (w <= 0)
        return; // no picture to cut
    const uint64_t width = CutWidth(uint64_t(w));
    const uint64_t height = CutHeight(width, h < 0 ? uint64_t(-int64_t(h)) : uint64_t(h));
    PutLe32(f.data() + 18, uint32_t(width));
    PutLe32(f.data() + 22, uint32_t(h < 0 ? -int64_t(height) : int64_t(height)));
}

inline void CutTga(std::vector<uint8_t>& f)
{
    if (f.size() < 18)
        return;
    const uint64_t w = f[12] | f[13] << 8, h = CutHeight(w, f[14] | f[15] << 8);
    f[14] = uint8_t(h);
    f[15] = uint8_t(h >> 8);
}

// The copy of the file that the step decodes.
inline std::vector<uint8_t> WithCutSize(const uint8_t* data, size_t size, int type)
{
    std::vector<uint8_t> f(data, data + size);
    const bool unknown = type == kImageFileUnknown;
    if (type == kImageFileJpeg || (unknown && size >= 2 && data[0] == 0xFF && data[1] == 0xD8))
        CutJpeg(f);
    else if (type == kImageFilePng || (unknown && size >= 8 && data[0] == 0x89 && data[1] == 'P'))
        CutPng(f);
    else if (type == kImageFileBmp || (unknown && size >= 2 && data[0] == 'B' && data[1] == 'M'))
        CutBmp(f);
    else if (type == kImageFileTga || unknown)
        CutTga(f);
    return f;
}

} // namespace fuzz_image

inline void FuzzDecodeImage(const uint8_t* data, size_t size, int type)
{
    const std::vector<uint8_t> file = fuzz_image::WithCutSize(data, size, type);
    CQGImage image;
    if (!image.Decode(file.empty() ? nullptr : file.data(), file.size(), type))
        return;
    unsigned sum = 0;
    const size_t rowBytes = size_t(image.width) * size_t(image.BytesPerPixel());
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.Row(y);
        for (size_t x = 0; x < rowBytes; ++x)
            sum += row[x];
    }
    g_decodedPixelSum = sum;
}
