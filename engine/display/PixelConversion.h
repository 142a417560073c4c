#pragma once
// Stateless pixel row converters between the engine's 32-bit BGRA pixels and the screen,
// texture and file formats. They take pointers, row steps in bytes and counts, never
// allocate, and narrow a channel by keeping its top bits (no rounding, no dithering).

#include <cstdint>

// Size of the software back buffer that the screen converters work on.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// How to pack 8-bit red, green and blue into a screen pixel of any 16-, 24- or 32-bit format.
struct ScreenFormatShifts {
    int bytesPerPixel = 0;
    uint32_t redMask = 0;
    int redRight = 8;
    int redLeft = 0;
    uint32_t greenMask = 0;
    int greenRight = 8;
    int greenLeft = 0;
    uint32_t blueMask = 0;
    int blueRight = 8;
    int blueLeft = 0;
    uint32_t alphaMask = 0; // set in every written pixel
};

// Derives the shifts from a pixel format. A channel wider than 8 bits gets right shift 0 and
// the 8-bit value lands in the channel's top bits (never a negative shift).
void DeriveScreenFormatShifts(ScreenFormatShifts& out, int bitCount, uint32_t redMask,
                              uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask);

// Screen converters: the whole 1024 x 768 BGRX back buffer into a locked screen surface,
// last row first, row k to row k.
void ConvertScreen555(const uint8_t* source, int sourceStride, uint8_t* target, int targetPitch);
void ConvertScreen565(const uint8_t* source, int sourceStride, uint8_t* target, int targetPitch);
// Other byte sizes than 2, 3 and 4 write nothing.
void ConvertScreenGeneric(const ScreenFormatShifts& format, const uint8_t* source,
                          int sourceStride, uint8_t* target, int targetPitch);
void ConvertRowGeneric(const ScreenFormatShifts& format, const uint8_t* source, uint8_t* target,
                       int n);

// Texel converters: n pixels of one row into 16-bit texels.
void ConvertRowBgrToArgb4444(const uint8_t* source, uint16_t* target, int n);
// Pixels whose 0x00RRGGBB value equals the key become texel 0 (transparent).
void ConvertRowBgrToArgb4444Keyed(const uint8_t* source, uint16_t* target, int n, uint32_t key);
void ConvertRowBgraToArgb4444(const uint8_t* source, uint16_t* target, int n);
void ConvertRowBgrToRgb565(const uint8_t* source, uint16_t* target, int n);

// A locked 16- or 24-bit render surface as the 3D capability test reads it back.
struct LockedSurface {
    const uint8_t* bits = nullptr;
    int pitch = 0;
    int bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

// The surface's top-left 64 x 64 pixels as 32-bit BGRA with alpha 255; other depths write
// nothing.
void ReadBack64(uint8_t* target, int targetStride, const LockedSurface& surface);

// 32-bit rows into 24-bit BGR rows (the first three bytes of each pixel), row k to row k.
void CopyRowsBgr(int rows, int sourceStride, int targetStride, const uint8_t* source,
                 uint8_t* target, int width);
// Rows of width x 3 bytes, source row k to target row rows - 1 - k.
void CopyRowsFlipped(int width, const uint8_t* source, int rows, uint8_t* target,
                     int sourceStride, int targetStride);

// Straight-alpha Over of n source pixels onto n target pixels that carry alpha of their own.
void BlendRowOver(const uint8_t* source, uint8_t* target, int n);
