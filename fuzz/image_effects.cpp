// Polygon masks, quad clears, alpha masks and bevels from arbitrary geometry. Input: a byte of
// flags, then floats (host order): the polygon's points, or a rect and matrix for the rest.
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageEffects.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Copies with memcpy because the floats start one byte into the input and may be unaligned. One to
// three trailing bytes are dropped.
std::vector<float> Floats(const uint8_t* data, size_t size)
{
    std::vector<float> out(size / 4);
    if (!out.empty())
        std::memcpy(out.data(), data, out.size() * 4);
    return out;
}

// The caller deletes the picture. Each row gets its own byte value, so rows differ from one
// another.
CQGImage* Picture(int w, int h, int bits)
{
    auto* image = new CQGImage;
    image->width = w;
    image->height = h;
    image->bitsPerPixel = bits;
    image->AllocatePixels();
    for (int y = 0; y < h; ++y)
        std::memset(image->Row(y), 0x5A + y, size_t(w * bits / 8));
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const std::vector<float> f = Floats(data + 1, size - 1);
    // The fields overlap: bits 3 and 4 feed both sizes, and bit 6 feeds the height and the case
    // below. Flags 0x4A give w 11, h 10 and case 1.
    const int w = 1 + (flags & 31), h = 1 + ((flags >> 3) & 15);
    switch (flags >> 6) {
    case 0: {
        CQGImage* mask = Picture(w, h, 8);
        std::vector<CQGVector2> points;
        // An unpaired last float is ignored, and an input without a pair still calls the fill with
        // zero points.
        for (size_t i = 0; i + 1 < f.size() && points.size() < 64; i += 2)
            points.emplace_back(f[i], f[i + 1]);
        mask->FillPolygonMask(points.data(), int(points.size()), (flags & 1) != 0);
        delete mask;
        break;
    }
    case 1:
    case 2: {
        // Four floats for the rect and six for the matrix, so at least 41 input bytes.
        if (f.size() < 10)
            break;
        CQGMatrix m(f[4], f[5], f[6], f[7], f[8], f[9]);
        // NaN fails both comparisons and becomes 0, as do huge values, whose cast to int would be
        // undefined. 2500 becomes 2.
        auto side = [](float v) { return v > -1e6f && v < 1e6f ? int(v / 1e3f) : 0; };
        const QGRect rect{side(f[0]), side(f[1]), side(f[2]), side(f[3])};
        CQGImage* picture = Picture(w, h, 32);
        if ((flags >> 6) == 1) {
            picture->ClearAlphaInQuad(rect, m);
        } else {
            // Width and height are swapped, so mask and picture differ in shape unless w equals h.
            CQGImage* mask = Picture(h, w, 8);
            ApplyAlphaMask(rect, mask, picture, m);
            delete mask;
        }
        delete picture;
        break;
    }
    default: {
        CQGImage* picture = Picture(w, h, 32);
        picture->Bevel(flags & 7);
        CQGImage* glow = Picture(w + 8, h + 8, 32);
        BuildGlowImage(picture, glow, {0, 0, w, h}, flags & 3, (flags >> 2) & 7, flags & 0x30);
        delete glow;
        delete picture;
        break;
    }
    }
    return 0;
}
