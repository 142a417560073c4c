#pragma once
// One bit per pixel of a region of a 32-bit image: set where the alpha exceeds a threshold.
// Cut into vertical strips of 32 pixels so that an overlap test at any offset costs one or
// two word ANDs per row per strip. Owned by whoever asked for it.

#include <cstddef>
#include <cstdint>

class CQGBitMask {
public:
    CQGBitMask() = default;
    ~CQGBitMask();
    CQGBitMask(const CQGBitMask&) = delete;
    CQGBitMask& operator=(const CQGBitMask&) = delete;

    // Room for strips x height words. Sizes outside 1..32767 or a failed allocation leave the
    // mask 0 x 0 and give false; otherwise the last strip's words are zeroed.
    static bool Allocate(int height, CQGBitMask* mask, int width);
    // Allocate, then bit (x, y) set exactly when the alpha byte of pixel (x, y) is above the
    // threshold. Nothing happens when the allocation fails or the width is not positive.
    static void Build(int width, int height, CQGBitMask* mask, const uint8_t* pixels, int stride,
                      int threshold);
    // True when some set pixel (x, y) of a coincides with a set pixel (x + dx, y + dy) of b:
    // a placed at dx, dy in b's coordinates.
    static bool Overlaps(int dx, int dy, const CQGBitMask& a, const CQGBitMask& b);
    // The same with this mask as b: other placed at dx, dy over this one.
    bool Overlaps(int dx, int dy, const CQGBitMask& other) const
    {
        return Overlaps(dx, dy, other, *this);
    }

    int Strips() const { return width > 0 ? (width - 1) / 32 + 1 : 0; }
    // Word of strip s, row y; bit k is pixel 32 s + k.
    uint32_t Word(int strip, int row) const { return words[strip * height + row]; }
    bool Bit(int x, int y) const { return (Word(x / 32, y) >> (x % 32)) & 1; }

    int16_t width = 0;
    int16_t height = 0;
    uint32_t* words = nullptr;
};
