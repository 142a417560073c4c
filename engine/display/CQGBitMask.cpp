/*
 * Packs the pixels of an image that exceed an alpha threshold into 32-bit words and tests two such
 * masks for contact at an offset. The strips lie one after another, each a run of height words, so
 * the rows of a strip are adjacent. Overlaps relies on the bits past the width being 0, or it
 * could report contact outside a mask.
 */
#include "engine/display/CQGBitMask.h"

#include <algorithm>
#include <cstring>
#include <new>

CQGBitMask::~CQGBitMask()
{
    delete[] words;
}

bool CQGBitMask::Allocate(int height, CQGBitMask* mask, int width)
{
    delete[] mask->words;
    mask->words = nullptr;
    mask->width = 0;
    mask->height = 0;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return false;
    const int strips = (width - 1) / 32 + 1;
    mask->words = new (std::nothrow) uint32_t[size_t(strips) * size_t(height)];
    if (!mask->words)
        return false;
    mask->width = int16_t(width);
    mask->height = int16_t(height);
    std::memset(mask->words + size_t(strips - 1) * height, 0, size_t(height) * 4);
    return true;
}

void CQGBitMask::Build(int width, int height, CQGBitMask* mask, const uint8_t* pixels, int stride,
                       int threshold)
{
    if (width <= 0 || !Allocate(height, mask, width))
        return;
    const int strips = mask->Strips();
    for (int s = 0; s < strips; ++s) {
        const int x0 = s * 32;
        const int count = std::min(32, width - x0);
        for (int y = 0; y < height; ++y) {
            // The + 3 picks the alpha, the last byte of a 4-byte pixel.
            const uint8_t* p = pixels + ptrdiff_t(y) * stride + ptrdiff_t(x0) * 4 + 3;
            uint32_t word = 0;
            for (int k = 0; k < count; ++k)
                word |= uint32_t(p[4 * k] > threshold) << k;
            mask->words[s * height + y] = word;
        }
    }
}

bool CQGBitMask::Overlaps(int dx, int dy, const CQGBitMask& a, const CQGBitMask& b)
{
    if (dy > b.height || dx > b.width || dx < -a.width || dy < -a.height)
        return false;
    const CQGBitMask* q = &a;
    const CQGBitMask* p = &b;
    // Swapping the roles keeps dx from being negative, so the word shifts below run one way only.
    if (dx < 0) {
        std::swap(p, q);
        dx = -dx;
        dy = -dy;
    }
    // Q's pixel (x, y) lies on P's pixel (x + dx, y + dy).
    const int pRow = std::max(dy, 0);
    const int qRow = std::max(-dy, 0);
    const int rows = std::min(p->height - pRow, q->height - qRow);
    if (rows <= 0)
        return false;
    // A dx of 40 gives s0 = 1 and shift = 8: q's low 24 bits meet bits 8..31 of p's strip 1, and
    // its top 8 bits meet bits 0..7 of strip 2.
    const int s0 = dx / 32;
    const int shift = dx % 32;
    const int pStrips = p->Strips();
    const int qStrips = q->Strips();
    for (int k = 0; s0 + k < pStrips && k < qStrips; ++k) {
        const uint32_t* pw = p->words + size_t(s0 + k) * p->height + pRow;
        const uint32_t* qw = q->words + size_t(k) * q->height + qRow;
        // Handled apart because the carry shift below would be 32, which is undefined for a 32-bit
        // word.
        if (shift == 0) {
            for (int r = 0; r < rows; ++r)
                if (pw[r] & qw[r])
                    return true;
            continue;
        }
        const uint32_t* pNext =
            s0 + k + 1 < pStrips ? p->words + size_t(s0 + k + 1) * p->height + pRow : nullptr;
        for (int r = 0; r < rows; ++r) {
            if ((pw[r] >> shift) & qw[r])
                return true;
            if (pNext && (pNext[r] & (qw[r] >> (32 - shift))))
                return true;
        }
    }
    return false;
}
