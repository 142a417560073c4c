#pragma once
// The image primitives the software drawing path is built from: aligned buffers, fills,
// channel copies, compositing and the bilinear affine warp. All work on 32-bit pixels in
// memory order blue, green, red, alpha, on regions of width x rows with strides in bytes.
// Everything is integer arithmetic with fixed rounding, so results are the same everywhere.

#include <cstddef>
#include <cstdint>

namespace imgprim {

constexpr size_t kAlignment = 32;

// The hot primitives (Over, the colour copy and fill, the alpha multiply and dim, the warp) have
// vector code for
// processors with AVX2, chosen at start-up, and a plain path that gives the same bytes. Off runs
// the plain path everywhere (tests compare the two); on takes effect only where the processor
// has AVX2. Answers whether the vector code is now in use. Not for use while drawing.
bool SetVectorCode(bool enabled);
bool VectorCodeInUse();

// A buffer starting on a 32-byte boundary, or null; contents undefined. Free with FreeAligned.
uint8_t* AllocAligned(size_t bytes);
void FreeAligned(uint8_t* buffer);
// width x bytes per pixel rounded up to a multiple of 32.
int AlignedStride(int width, int bytesPerPixel);

// x / 255 rounded to the nearest integer, for 0 <= x <= 255 x 255.
inline uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Every pixel of the region gets the four bytes of value (memory order: low byte first).
void FillPixels(uint8_t* target, int stride, int width, int rows, uint32_t value);
void FillBytes(uint8_t* target, int stride, int width, int rows, uint8_t value);

// Copies all four channels.
void CopyPixels(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride,
                int width, int rows);
// Copies blue, green and red; the target's alpha bytes stay.
void CopyColourChannels(const uint8_t* source, int sourceStride, uint8_t* target,
                        int targetStride, int width, int rows);

// All four channels multiplied by alpha / 255 as (p + p / 256 + 1) >> 8 of p = channel x alpha.
// Source and target may be the same buffer.
void MultiplyByAlpha(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride,
                     int width, int rows, int alpha);

// Blue, green and red of every pixel multiplied by its own alpha as MultiplyByAlpha rounds; the
// alpha bytes stay (a premultiplied copy made in place).
void PremultiplyByOwnAlpha(uint8_t* pixels, int stride, int width, int rows);

// Blue, green and red of every pixel set to value's three low bytes; the alpha bytes stay.
void FillColourChannels(uint8_t* target, int stride, int width, int rows, uint32_t value);

// A dim towards a colour: every channel multiplied by keep / 255 as MultiplyByAlpha does, then
// value's three low bytes added to blue, green and red, saturated at 255.
void DimPixels(uint8_t* target, int stride, int width, int rows, int keep, uint32_t value);

// Only the alpha bytes multiplied, with the same rounding.
void MultiplyAlphaChannel(uint8_t* pixels, int stride, int width, int rows, int alpha);

// Each colour channel = (source x alpha + target x (255 - alpha)) / 255, rounded; the target's
// alpha bytes stay.
void OverConstantAlpha(const uint8_t* source, int sourceStride, uint8_t* target,
                       int targetStride, int width, int rows, int alpha);

// Premultiplied Over: every channel = source + target x (255 - source alpha) / 255, rounded
// and saturated at 255.
void OverPremultiplied(const uint8_t* source, int sourceStride, uint8_t* target,
                       int targetStride, int width, int rows);

// Maps source pixel coordinates to target pixel coordinates: X = a x + b y + tx,
// Y = c x + d y + ty, with 0, 0 the top-left corner of the source's first pixel.
struct AffineCoefficients {
    double a, b, tx;
    double c, d, ty;
};

// Warps a premultiplied source of sourceWidth x sourceHeight into the target region
// (regionX, regionY, regionWidth, regionHeight, in target pixels; the target pointer is the
// target's pixel 0, 0). Each target pixel samples the source bilinearly at its centre, as a
// texture with texel centres on pixel centres would. Outside the source counts as
// transparent, so the picture's edge pixels are only partly covered; those are blended with
// what the target holds (target x (1 - coverage)). Pixels the picture does not reach are left
// alone. A singular matrix writes nothing.
void WarpAffineBilinear(const uint8_t* source, int sourceStride, int sourceWidth,
                        int sourceHeight, uint8_t* target, int targetStride, int regionX,
                        int regionY, int regionWidth, int regionHeight,
                        const AffineCoefficients& m);

// The same warp onto transparent black, multiplied by alpha as MultiplyByAlpha does and put over
// the target as OverPremultiplied: the bytes of those three steps through a cleared buffer of the
// region's size, without the buffer.
void WarpAffineBilinearOver(const uint8_t* source, int sourceStride, int sourceWidth,
                            int sourceHeight, uint8_t* target, int targetStride, int regionX,
                            int regionY, int regionWidth, int regionHeight,
                            const AffineCoefficients& m, int alpha);

} // namespace imgprim
