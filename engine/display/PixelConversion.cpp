/*
 * Repacks pixels by shifting and masking little-endian words assembled byte by byte, so neither
 * alignment nor the host's byte order affects how 8-bit channels are read. For a screen format
 * known only at run time, DeriveScreenFormatShifts runs first and its result drives the generic
 * row converter; the 555 and 565 layouts have fixed shifts instead. Row addresses are computed as
 * ptrdiff_t from a signed step, so a negative step walks upwards in memory. Apart from the row
 * blend, which reads its target as well, the converters only write to their target.
 */
#include "engine/display/PixelConversion.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace {

uint32_t Load32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t Load24(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

void Store16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Finds how far to shift an 8-bit value down and then up so that its top bit meets the mask's top
// bit. The mask's set bits must be contiguous, as only the lowest and highest are looked at. Mask
// 0xF800 spans bits 11 to 15, so it gives right 3 and left 11.
void DeriveChannel(uint32_t mask, int& right, int& left)
{
    if (mask == 0) {
        // Shifting an 8-bit value right by 8 leaves 0, so an absent channel adds nothing to the
        // pixel.
        right = 8;
        left = 0;
        return;
    }
    const int low = std::countr_zero(mask);
    const int high = 31 - std::countl_zero(mask);
    const int bits = high - low + 1;
    if (bits > 8) {
        right = 0;
        // A 10-bit mask 0x3FF00000 starts at bit 20, so left is 22 and the value fills bits 22 to
        // 29; the channel's two lowest bits stay 0.
        left = low + bits - 8;
    } else {
        right = 8 - bits;
        left = low;
    }
}

// Takes v as 0x00RRGGBB and keeps the top nibble of each channel: 0xC08040 with alpha nibble 0xF
// becomes 0xFC84.
uint16_t To4444(uint32_t v, uint32_t alphaNibble)
{
    return uint16_t(alphaNibble << 12 | ((v >> 12) & 0xF00) | ((v >> 8) & 0xF0) | ((v >> 4) & 0xF));
}

} // namespace

void DeriveScreenFormatShifts(ScreenFormatShifts& out, int bitCount, uint32_t redMask,
                              uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask)
{
    out.bytesPerPixel = bitCount / 8;
    out.redMask = redMask;
    DeriveChannel(redMask, out.redRight, out.redLeft);
    out.greenMask = greenMask;
    DeriveChannel(greenMask, out.greenRight, out.greenLeft);
    out.blueMask = blueMask;
    DeriveChannel(blueMask, out.blueRight, out.blueLeft);
    out.alphaMask = alphaMask;
}

void ConvertScreen555(const uint8_t* source, int sourceStride, uint8_t* target, int targetPitch)
{
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetPitch;
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t p = Load32(s + 4 * x);
            // Each shift brings a channel's top five bits to its field, for example red from bits
            // 19-23 to 10-14. Bit 15 stays 0, so white becomes 0x7FFF.
            Store16(t + 2 * x, ((p >> 9) & 0x7C00) | ((p >> 6) & 0x3E0) | ((p >> 3) & 0x1F));
        }
    }
}

void ConvertScreen565(const uint8_t* source, int sourceStride, uint8_t* target, int targetPitch)
{
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetPitch;
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t p = Load32(s + 4 * x);
            // Green keeps six bits here, so it shifts by 5 where red shifts by 8; white becomes
            // 0xFFFF.
            Store16(t + 2 * x, ((p >> 8) & 0xF800) | ((p >> 5) & 0x7E0) | ((p >> 3) & 0x1F));
        }
    }
}

void ConvertRowGeneric(const ScreenFormatShifts& f, const uint8_t* source, uint8_t* target, int n)
{
    const int bytes = f.bytesPerPixel;
    if (bytes < 2 || bytes > 4)
        return;
    for (int x = 0; x < n; ++x) {
        const uint8_t* s = source + 4 * x;
        const uint32_t b = s[0], g = s[1], r = s[2];
        const uint32_t v = (((r >> f.redRight) << f.redLeft) & f.redMask) |
                           (((g >> f.greenRight) << f.greenLeft) & f.greenMask) |
                           (((b >> f.blueRight) << f.blueLeft) & f.blueMask) | f.alphaMask;
        uint8_t* t = target + ptrdiff_t(x) * bytes;
        // Writing just the pixel's own bytes, lowest first, keeps a 3-byte pixel from spilling
        // into the next one or past the row's end.
        for (int k = 0; k < bytes; ++k)
            t[k] = uint8_t(v >> (8 * k));
    }
}

void ConvertScreenGeneric(const ScreenFormatShifts& format, const uint8_t* source,
                          int sourceStride, uint8_t* target, int targetPitch)
{
    if (format.bytesPerPixel < 2 || format.bytesPerPixel > 4)
        return;
    for (int y = kScreenHeight - 1; y >= 0; --y)
        ConvertRowGeneric(format, source + ptrdiff_t(y) * sourceStride,
                          target + ptrdiff_t(y) * targetPitch, kScreenWidth);
}

void ConvertRowBgrToArgb4444(const uint8_t* source, uint16_t* target, int n)
{
    for (int x = 0; x < n; ++x)
        target[x] = To4444(Load24(source + 3 * x), 0xF);
}

void ConvertRowBgrToArgb4444Keyed(const uint8_t* source, uint16_t* target, int n, uint32_t key)
{
    for (int x = 0; x < n; ++x) {
        const uint32_t v = Load24(source + 3 * x);
        // The key is compared with all 24 bits before narrowing, so a colour that differs only in
        // its low bits stays opaque. Opaque black becomes 0xF000, distinct from the keyed texel 0.
        // A key with any of its top eight bits set matches nothing.
        target[x] = v == key ? 0 : To4444(v, 0xF);
    }
}

void ConvertRowBgraToArgb4444(const uint8_t* source, uint16_t* target, int n)
{
    for (int x = 0; x < n; ++x) {
        const uint32_t p = Load32(source + 4 * x);
        target[x] = To4444(p & 0xFFFFFF, p >> 28);
    }
}

void ConvertRowBgrToRgb565(const uint8_t* source, uint16_t* target, int n)
{
    for (int x = 0; x < n; ++x) {
        const uint32_t v = Load24(source + 3 * x);
        target[x] = uint16_t(((v >> 8) & 0xF800) | ((v >> 5) & 0x7E0) | ((v >> 3) & 0x1F));
    }
}

void ReadBack64(uint8_t* target, int targetStride, const LockedSurface& s)
{
    if (s.bitCount != 16 && s.bitCount != 24)
        return;
    // The green mask alone tells 565 from 555; any other 16-bit layout takes the 555 shifts.
    const bool is565 = s.greenMask == 0x7E0;
    for (int y = 0; y < 64; ++y) {
        const uint8_t* row = s.bits + ptrdiff_t(y) * s.pitch;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        for (int x = 0; x < 64; ++x) {
            uint32_t red, green, blue;
            if (s.bitCount == 16) {
                const uint32_t p = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
                if (is565) {
                    // Pixel and mask are shifted together so that the channel ends at bit 7. The
                    // low bits are left 0 rather than filled, so 565 white reads back as red 0xF8,
                    // green 0xFC and blue 0xF8.
                    red = (p >> 8) & (s.redMask >> 8);
                    green = (p >> 3) & (s.greenMask >> 3);
                } else {
                    red = (p >> 7) & (s.redMask >> 7);
                    green = (p >> 2) & (s.greenMask >> 2);
                }
                blue = ((p & s.blueMask) << 3) & 0xFF;
            } else {
                const uint32_t p = Load24(row + 3 * x) & (s.redMask | s.greenMask | s.blueMask);
                blue = p & 0xFF;
                green = (p >> 8) & 0xFF;
                red = (p >> 16) & 0xFF;
            }
            t[4 * x] = uint8_t(blue);
            t[4 * x + 1] = uint8_t(green);
            t[4 * x + 2] = uint8_t(red);
            t[4 * x + 3] = 0xFF;
        }
    }
}

void CopyRowsBgr(int rows, int sourceStride, int targetStride, const uint8_t* source,
                 uint8_t* target, int width)
{
    for (int y = rows - 1; y >= 0; --y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        for (int x = 0; x < width; ++x) {
            t[3 * x] = s[4 * x];
            t[3 * x + 1] = s[4 * x + 1];
            t[3 * x + 2] = s[4 * x + 2];
        }
    }
}

void CopyRowsFlipped(int width, const uint8_t* source, int rows, uint8_t* target,
                     int sourceStride, int targetStride)
{
    // Since memcpy is used, source and target rows must not overlap, so a picture cannot be
    // flipped in its own buffer. Row padding beyond width * 3 bytes is left untouched.
    for (int k = 0; k < rows; ++k)
        std::memcpy(target + ptrdiff_t(rows - 1 - k) * targetStride,
                    source + ptrdiff_t(k) * sourceStride, size_t(width) * 3);
}

void BlendRowOver(const uint8_t* source, uint8_t* target, int n)
{
    for (int i = 0; i < n; ++i) {
        const uint8_t* s = source + 4 * i;
        uint8_t* t = target + 4 * i;
        const uint32_t sa = s[3], da = t[3];
        if (sa == 0)
            continue;
        // An opaque source or an empty target makes the result the source pixel itself, alpha
        // included. Past this point da is at least 1, so the divisor a below cannot be 0.
        if (sa == 255 || da == 0) {
            std::memcpy(t, s, 4);
            continue;
        }
        const uint32_t a = da + (255 - da) * sa / 255;
        for (int c = 0; c < 3; ++c)
            t[c] = uint8_t((t[c] * da * (255 - sa) / 255 + s[c] * sa) / a);
        t[3] = uint8_t(a);
    }
}
