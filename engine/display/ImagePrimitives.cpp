#include "engine/display/ImagePrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imgprim {

uint8_t* AllocAligned(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    const size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    return static_cast<uint8_t*>(std::aligned_alloc(kAlignment, rounded));
}

void FreeAligned(uint8_t* buffer)
{
    std::free(buffer);
}

int AlignedStride(int width, int bytesPerPixel)
{
    const int bytes = width * bytesPerPixel;
    return (bytes + int(kAlignment) - 1) / int(kAlignment) * int(kAlignment);
}

void FillPixels(uint8_t* target, int stride, int width, int rows, uint32_t value)
{
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
    for (int y = 0; y < rows; ++y) {
        uint8_t* t = target + ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x)
            std::memcpy(t + 4 * x, bytes, 4);
    }
}

void FillBytes(uint8_t* target, int stride, int width, int rows, uint8_t value)
{
    for (int y = 0; y < rows; ++y)
        std::memset(target + ptrdiff_t(y) * stride, value, size_t(width));
}

void CopyPixels(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride,
                int width, int rows)
{
    for (int y = 0; y < rows; ++y)
        std::memmove(target + ptrdiff_t(y) * targetStride, source + ptrdiff_t(y) * sourceStride,
                     size_t(width) * 4);
}

void CopyColourChannels(const uint8_t* source, int sourceStride, uint8_t* target,
                        int targetStride, int width, int rows)
{
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        for (int x = 0; x < width; ++x) {
            t[4 * x] = s[4 * x];
            t[4 * x + 1] = s[4 * x + 1];
            t[4 * x + 2] = s[4 * x + 2];
        }
    }
}

void MultiplyByAlpha(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride,
                     int width, int rows, int alpha)
{
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        for (int i = 0; i < width * 4; ++i) {
            const uint32_t p = s[i] * a;
            t[i] = uint8_t((p + p / 256 + 1) >> 8);
        }
    }
}

void MultiplyAlphaChannel(uint8_t* pixels, int stride, int width, int rows, int alpha)
{
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
    for (int y = 0; y < rows; ++y) {
        uint8_t* t = pixels + ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = t[4 * x + 3] * a;
            t[4 * x + 3] = uint8_t((p + p / 256 + 1) >> 8);
        }
    }
}

void OverConstantAlpha(const uint8_t* source, int sourceStride, uint8_t* target,
                       int targetStride, int width, int rows, int alpha)
{
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                t[4 * x + c] = uint8_t(Div255(s[4 * x + c] * a + t[4 * x + c] * (255 - a)));
    }
}

namespace {

inline void OverPixel(const uint8_t* s, uint8_t* t)
{
    const uint32_t inverse = 255u - s[3];
    for (int c = 0; c < 4; ++c)
        t[c] = uint8_t(std::min<uint32_t>(255, s[c] + Div255(t[c] * inverse)));
}

void OverRow(const uint8_t* s, uint8_t* t, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    for (; x + 4 <= width; x += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x));
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(src, alphaBytes), alphaBytes));
        if (opaque == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 4 * x), src);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(src, zero)) == 0xFFFF)
            continue;
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4 * x));
        __m128i result[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i s16 = half ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero);
            const __m128i d16 = half ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
            __m128i alpha = _mm_shufflelo_epi16(s16, 0xFF);
            alpha = _mm_shufflehi_epi16(alpha, 0xFF);
            const __m128i inverse = _mm_sub_epi16(c255, alpha);
            __m128i product = _mm_add_epi16(_mm_mullo_epi16(d16, inverse), c128);
            product = _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
            result[half] = _mm_add_epi16(product, s16);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 4 * x), _mm_packus_epi16(result[0], result[1]));
    }
#endif
    for (; x < width; ++x)
        OverPixel(s + 4 * x, t + 4 * x);
}

} // namespace

void OverPremultiplied(const uint8_t* source, int sourceStride, uint8_t* target,
                       int targetStride, int width, int rows)
{
    for (int y = 0; y < rows; ++y)
        OverRow(source + ptrdiff_t(y) * sourceStride, target + ptrdiff_t(y) * targetStride, width);
}

namespace {

constexpr double kFixedOne = 4294967296.0; // coordinates carry 32 fraction bits
constexpr int64_t kWeightRounding = int64_t(1) << 23; // half of one 1/256 weight step

// The range of k in [0, count) for which lo < start + step x k < hi, widened by one on each
// side (the caller checks each pixel exactly). Empty when first > last.
void SpanInside(double start, double step, double lo, double hi, int count, int& first, int& last)
{
    if (step == 0) {
        if (start > lo && start < hi) {
            first = 0;
            last = count - 1;
        } else {
            first = 0;
            last = -1;
        }
        return;
    }
    double k1 = (lo - start) / step;
    double k2 = (hi - start) / step;
    if (k1 > k2)
        std::swap(k1, k2);
    k1 = std::floor(k1) - 1;
    k2 = std::ceil(k2) + 1;
    // Bounds far outside the row (or not numbers, from extreme matrices) are pulled into it
    // before they become integers; the caller's exact test decides each pixel anyway.
    k1 = k1 >= 0 ? std::min(k1, double(count)) : 0.0;
    k2 = k2 <= double(count - 1) ? std::max(k2, -1.0) : double(count - 1);
    first = int(k1);
    last = k1 <= k2 ? int(k2) : -1;
}

inline void BilinearInside(const uint8_t* p0, const uint8_t* p1, uint32_t qx, uint32_t qy,
                           uint8_t* out)
{
    const uint32_t rx = 256 - qx, ry = 256 - qy;
    for (int c = 0; c < 4; ++c) {
        const uint32_t top = p0[c] * rx + p0[c + 4] * qx;
        const uint32_t bottom = p1[c] * rx + p1[c + 4] * qx;
        out[c] = uint8_t((top * ry + bottom * qy + 32768) >> 16);
    }
}

} // namespace

void WarpAffineBilinear(const uint8_t* source, int sourceStride, int sourceWidth,
                        int sourceHeight, uint8_t* target, int targetStride, int regionX,
                        int regionY, int regionWidth, int regionHeight,
                        const AffineCoefficients& m)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || regionWidth <= 0 || regionHeight <= 0)
        return;
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || det == 0)
        return;
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    constexpr double kLimit = 1 << 20;
    if (!(std::fabs(ia) < kLimit && std::fabs(ib) < kLimit && std::fabs(ic) < kLimit &&
          std::fabs(id) < kLimit && std::isfinite(m.tx) && std::isfinite(m.ty)))
        return;
    const int64_t stepX = std::llround(ia * kFixedOne);
    const int64_t stepY = std::llround(ic * kFixedOne);

    for (int row = 0; row < regionHeight; ++row) {
        const int ty = regionY + row;
        // Texel-space position of the first pixel centre of the row.
        const double ox = regionX + 0.5 - m.tx;
        const double oy = ty + 0.5 - m.ty;
        const double sx0 = ia * ox + ib * oy - 0.5;
        const double sy0 = ic * ox + id * oy - 0.5;
        int firstX, lastX, firstY, lastY;
        SpanInside(sx0, ia, -1, sourceWidth, regionWidth, firstX, lastX);
        SpanInside(sy0, ic, -1, sourceHeight, regionWidth, firstY, lastY);
        const int first = std::max(firstX, firstY);
        const int last = std::min(lastX, lastY);
        if (first > last)
            continue;
        int64_t fx = std::llround((sx0 + ia * first) * kFixedOne) + kWeightRounding;
        int64_t fy = std::llround((sy0 + ic * first) * kFixedOne) + kWeightRounding;
        uint8_t* out = target + ptrdiff_t(ty) * targetStride + ptrdiff_t(regionX) * 4;
        for (int k = first; k <= last; ++k, fx += stepX, fy += stepY) {
            const int64_t ix = fx >> 32, iy = fy >> 32;
            if (ix < -1 || ix >= sourceWidth || iy < -1 || iy >= sourceHeight)
                continue;
            const uint32_t qx = uint32_t(fx >> 24) & 0xFF, qy = uint32_t(fy >> 24) & 0xFF;
            uint8_t* t = out + 4 * k;
            if (ix >= 0 && ix + 1 < sourceWidth && iy >= 0 && iy + 1 < sourceHeight) {
                const uint8_t* p0 = source + iy * sourceStride + ix * 4;
                BilinearInside(p0, p0 + sourceStride, qx, qy, t);
                continue;
            }
            // Edge: only the texels inside the source count; the rest of the weight keeps
            // the target.
            const uint32_t wx[2] = {256 - qx, qx}, wy[2] = {256 - qy, qy};
            uint32_t sum[4] = {32768, 32768, 32768, 32768};
            uint32_t covered = 0;
            for (int j = 0; j < 2; ++j) {
                const int64_t y = iy + j;
                if (y < 0 || y >= sourceHeight)
                    continue;
                for (int i = 0; i < 2; ++i) {
                    const int64_t x = ix + i;
                    if (x < 0 || x >= sourceWidth)
                        continue;
                    const uint32_t w = wx[i] * wy[j];
                    const uint8_t* p = source + y * sourceStride + x * 4;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * p[c];
                    covered += w;
                }
            }
            if (covered == 0)
                continue;
            const uint32_t keep = 65536 - covered;
            for (int c = 0; c < 4; ++c)
                t[c] = uint8_t(std::min<uint32_t>(255, (sum[c] + t[c] * keep) >> 16));
        }
    }
}

} // namespace imgprim
