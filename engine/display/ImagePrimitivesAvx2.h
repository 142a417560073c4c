#pragma once
// The AVX2 forms of the hot image primitives, called only where the processor has AVX2 (see
// imgprim::SetVectorCode). Each gives exactly the bytes of the plain code in ImagePrimitives.cpp.

#include <cstddef>
#include <cstdint>

namespace imgprim::avx2 {

bool Supported();

void OverRow(const uint8_t* source, uint8_t* target, int width);
void CopyColourRow(const uint8_t* source, uint8_t* target, int width);
void MultiplyRow(const uint8_t* source, uint8_t* target, int bytes, uint32_t alpha);
// Blue, green and red of width pixels multiplied by each pixel's alpha; alpha stays.
void PremultiplyRow(uint8_t* pixels, int width);
// Blue, green and red of width pixels set to value's low bytes; alpha stays.
void FillColourRow(uint8_t* target, int width, uint32_t value);
// value's three low bytes added to blue, green and red of width pixels, saturated; alpha stays.
void AddColourRow(uint8_t* target, int width, uint32_t value);

// count warped pixels into out, every one of which samples four texels inside the source: the
// first at 32.32 fixed-point texel position fx, fy (weight rounding included), the next ones
// stepX, stepY further on.
void WarpRun(const uint8_t* source, int sourceStride, int64_t fx, int64_t fy, int64_t stepX,
             int64_t stepY, uint8_t* out, int count);

// The same pixels multiplied by alpha as MultiplyRow does (unless alpha is 255) and put over the
// count target pixels as OverRow does, without a row of their own in between.
void WarpRunOver(const uint8_t* source, int sourceStride, int64_t fx, int64_t fy, int64_t stepX,
                 int64_t stepY, uint8_t* target, int count, uint32_t alpha);

// The vertical step of an axis-aligned warp: for n source pixels of rows row0 and row1 (the
// next row), every channel as row0 x (256 - qy) + row1 x qy, in 16 bits (four per pixel).
void BlendRows(const uint8_t* row0, const uint8_t* row1, uint32_t qy, int n, uint16_t* out);
// The horizontal step: target pixel k takes the blended pixels at blended + offset[k] (in
// 16-bit units) and the one after it, with weight[k] = (256 - qx) | qx << 16.
void WarpBlendedRow(const uint16_t* blended, const uint32_t* offset, const uint32_t* weight, int count,
                    uint8_t* out);

// The same when the source steps one pixel per target pixel (a translation): pixel k takes
// blended pixels k and k + 1, all with the one weight.
void WarpBlendedRowShifted(const uint16_t* blended, uint32_t weight, int count, uint8_t* out);

} // namespace imgprim::avx2
