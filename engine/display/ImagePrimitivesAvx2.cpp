#include "engine/display/ImagePrimitivesAvx2.h"

#include <immintrin.h>

#include <cstring>

// Every function here carries its own target attribute (no file-wide flag), so nothing inlined
// from a shared header is compiled for AVX2 behind the back of the plain code.
#define QG_AVX2 __attribute__((target("avx2")))

namespace imgprim::avx2 {

bool Supported()
{
    return __builtin_cpu_supports("avx2");
}

namespace {

// Four texels p00 p01 / p10 p11 of one pixel, weighted and summed with the weights rounded off:
// the pairs' channels interleaved, each pair blended by madd with (256 - qx, qx) into 32 bits
// (at most 65280), then both sums biased by -32768 to fit signed 16 bits so one more madd with
// (256 - qy, qy) gives the total less 32768 x 256.
QG_AVX2 inline __m256i BlendTwoPixels(__m256i quads, __m256i wx, __m256i wy)
{
    const __m256i topOrder = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,
                                              0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m256i bottomOrder = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,
                                                 8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    const __m256i top = _mm256_madd_epi16(_mm256_shuffle_epi8(quads, topOrder), wx);
    const __m256i bottom = _mm256_madd_epi16(_mm256_shuffle_epi8(quads, bottomOrder), wx);
    const __m256i pairs = _mm256_xor_si256(_mm256_or_si256(top, _mm256_slli_epi32(bottom, 16)),
                                           _mm256_set1_epi32(int(0x80008000u)));
    const __m256i sum = _mm256_madd_epi16(pairs, wy);
    return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(32768 * 256 + 32768)), 16);
}

// Four pixels' channels (32 bits each, two pixels per register in lane order 0 2 / 1 3) to bytes.
QG_AVX2 inline __m128i PackFour(__m256i first, __m256i second)
{
    const __m256i words = _mm256_packus_epi32(first, second);
    const __m256i bytes = _mm256_packus_epi16(words, words);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, order));
}

QG_AVX2 inline __m128i LoadQuad(const uint8_t* p, int stride)
{
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(top), reinterpret_cast<const double*>(p + stride)));
}

} // namespace

// Over of eight pixels (premultiplied; x / 255 rounded is ((x + 128) x 257) >> 16 for every
// product here); the result is saturated at 255 as the plain code does.
QG_AVX2 static inline __m256i Over8(__m256i src, __m256i dst)
{
    const __m256i alphaOrder = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                                6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i c128 = _mm256_set1_epi16(128);
    const __m256i c257 = _mm256_set1_epi16(257);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sLo = _mm256_unpacklo_epi8(src, zero), sHi = _mm256_unpackhi_epi8(src, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(dst, zero), dHi = _mm256_unpackhi_epi8(dst, zero);
    const __m256i invLo = _mm256_sub_epi16(c255, _mm256_shuffle_epi8(sLo, alphaOrder));
    const __m256i invHi = _mm256_sub_epi16(c255, _mm256_shuffle_epi8(sHi, alphaOrder));
    const __m256i pLo = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(dLo, invLo), c128), c257);
    const __m256i pHi = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(dHi, invHi), c128), c257);
    return _mm256_packus_epi16(_mm256_add_epi16(pLo, sLo), _mm256_add_epi16(pHi, sHi));
}

QG_AVX2 void OverRow(const uint8_t* s, uint8_t* t, int width)
{
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * x));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(src, alphaBytes), alphaBytes)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * x), src);
            continue;
        }
        if (_mm256_testz_si256(src, src))
            continue;
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * x), Over8(src, dst));
    }
    if (x < width) {
        // The last one to seven pixels under a mask: lanes past the row are neither read nor
        // written.
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(width - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + 4 * x), mask);
        if (!_mm256_testz_si256(src, src)) {
            const __m256i dst = _mm256_maskload_epi32(reinterpret_cast<const int*>(t + 4 * x), mask);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(t + 4 * x), mask, Over8(src, dst));
        }
    }
}

QG_AVX2 void CopyColourRow(const uint8_t* s, uint8_t* t, int width)
{
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * x));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * x), _mm256_blendv_epi8(dst, src, colour));
    }
    for (; x < width; ++x) {
        t[4 * x] = s[4 * x];
        t[4 * x + 1] = s[4 * x + 1];
        t[4 * x + 2] = s[4 * x + 2];
    }
}

QG_AVX2 void MultiplyRow(const uint8_t* s, uint8_t* t, int bytes, uint32_t alpha)
{
    const __m256i a = _mm256_set1_epi16(short(alpha));
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(src, zero), a);
        __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(src, zero), a);
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), one), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), one), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), _mm256_packus_epi16(lo, hi));
    }
    for (; i < bytes; ++i) {
        const uint32_t p = s[i] * alpha;
        t[i] = uint8_t((p + p / 256 + 1) >> 8);
    }
}

QG_AVX2 void PremultiplyRow(uint8_t* t, int width)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    // Each pixel's alpha word copied to its three colour words; the alpha word itself is
    // multiplied by 255, which the rounding gives back unchanged.
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, -1, -1, 14, 15, 14, 15, 14, 15, -1, -1, 6, 7, 6, 7, 6,
                                            7, -1, -1, 14, 15, 14, 15, 14, 15, -1, -1);
    const __m256i keep = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 4 * x));
        __m256i lo = _mm256_unpacklo_epi8(src, zero);
        __m256i hi = _mm256_unpackhi_epi8(src, zero);
        lo = _mm256_mullo_epi16(lo, _mm256_or_si256(_mm256_shuffle_epi8(lo, spread), keep));
        hi = _mm256_mullo_epi16(hi, _mm256_or_si256(_mm256_shuffle_epi8(hi, spread), keep));
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), one), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), one), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * x), _mm256_packus_epi16(lo, hi));
    }
    for (uint8_t* p = t + 4 * x; x < width; ++x, p += 4) {
        const uint32_t a = p[3];
        for (int c = 0; c < 3; ++c) {
            const uint32_t ca = p[c] * a;
            p[c] = uint8_t((ca + ca / 256 + 1) >> 8);
        }
    }
}

QG_AVX2 void FillColourRow(uint8_t* t, int width, uint32_t value)
{
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i fill = _mm256_set1_epi32(int(value & 0xFFFFFF));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * x), _mm256_blendv_epi8(dst, fill, colour));
    }
    for (; x < width; ++x) {
        t[4 * x] = uint8_t(value);
        t[4 * x + 1] = uint8_t(value >> 8);
        t[4 * x + 2] = uint8_t(value >> 16);
    }
}

QG_AVX2 void AddColourRow(uint8_t* t, int width, uint32_t value)
{
    // The alpha byte of the added value is 0, so alpha stays as it is.
    const __m256i add = _mm256_set1_epi32(int(value & 0xFFFFFF));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * x), _mm256_adds_epu8(dst, add));
    }
    for (; x < width; ++x)
        for (int c = 0; c < 3; ++c) {
            const uint32_t sum = t[4 * x + c] + (value >> (8 * c) & 0xFF);
            t[4 * x + c] = uint8_t(sum > 255 ? 255 : sum);
        }
}

namespace {

// Positions of four pixels side by side, and the step to the next four.
class FourPositions {
public:
    QG_AVX2 FourPositions(int64_t f, int64_t step)
        : v_(_mm256_setr_epi64x(f, f + step, f + 2 * step, f + 3 * step)), step4_(_mm256_set1_epi64x(4 * step))
    {
    }
    // (256 - q) | q << 16 in the low half of each 64-bit lane, q = bits 24..31.
    QG_AVX2 __m256i Weights() const
    {
        const __m256i q = _mm256_and_si256(_mm256_srli_epi64(v_, 24), _mm256_set1_epi64x(0xFF));
        return _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi64x(256), q), _mm256_slli_epi32(q, 16));
    }
    QG_AVX2 void Next() { v_ = _mm256_add_epi64(v_, step4_); }
    // The whole texels, signed, in the low half of each 64-bit lane.
    QG_AVX2 __m256i Whole() const { return _mm256_srli_epi64(v_, 32); }

private:
    __m256i v_, step4_;
};

// Four pixels from their texel quads (top pair, then bottom pair) and their weights.
QG_AVX2 inline __m128i FilterFour(__m128i q0, __m128i q1, __m128i q2, __m128i q3, __m256i wx, __m256i wy)
{
    const __m256i firstPair = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i secondPair = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6);
    const __m256i first = BlendTwoPixels(_mm256_set_m128i(q1, q0), _mm256_permutevar8x32_epi32(wx, firstPair),
                                         _mm256_permutevar8x32_epi32(wy, firstPair));
    const __m256i second = BlendTwoPixels(_mm256_set_m128i(q3, q2), _mm256_permutevar8x32_epi32(wx, secondPair),
                                          _mm256_permutevar8x32_epi32(wy, secondPair));
    return PackFour(first, second);
}

// The first n (1 to 4) of four pixels.
QG_AVX2 inline void StoreFour(__m128i four, int n, uint8_t* out)
{
    if (n == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), four);
        return;
    }
    alignas(16) uint8_t part[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(part), four);
    std::memcpy(out, part, size_t(n) * 4);
}

// The next n (1 to 4) warped pixels of a run, at fx, fy, which move on by four steps. Lanes past
// the run (its last one to three pixels) read the first pixel's texels and are not to be stored.
QG_AVX2 inline __m128i NextFour(const uint8_t* source, int stride, int64_t& fx, int64_t& fy, int64_t stepX,
                                int64_t stepY, FourPositions& vx, FourPositions& vy, int n)
{
    const uint8_t* p[4];
    if (n == 4) {
        // The four texel offsets at once, from the positions the weights come from.
        const __m256i offsets = _mm256_add_epi64(_mm256_mul_epi32(vy.Whole(), _mm256_set1_epi64x(stride)),
                                                 _mm256_mul_epi32(vx.Whole(), _mm256_set1_epi64x(4)));
        const __m128i low = _mm256_castsi256_si128(offsets), high = _mm256_extracti128_si256(offsets, 1);
        p[0] = source + _mm_cvtsi128_si64(low);
        p[1] = source + _mm_extract_epi64(low, 1);
        p[2] = source + _mm_cvtsi128_si64(high);
        p[3] = source + _mm_extract_epi64(high, 1);
        fx += 4 * stepX;
        fy += 4 * stepY;
    } else {
        for (int j = 0; j < 4; ++j) {
            p[j] = j < n ? source + (fy >> 32) * stride + (fx >> 32) * 4 : p[0];
            fx += stepX;
            fy += stepY;
        }
    }
    const __m128i four = FilterFour(LoadQuad(p[0], stride), LoadQuad(p[1], stride), LoadQuad(p[2], stride),
                                    LoadQuad(p[3], stride), vx.Weights(), vy.Weights());
    vx.Next();
    vy.Next();
    return four;
}

} // namespace

QG_AVX2 void WarpRun(const uint8_t* source, int stride, int64_t fx, int64_t fy, int64_t stepX, int64_t stepY,
                     uint8_t* out, int count)
{
    FourPositions vx(fx, stepX), vy(fy, stepY);
    for (int k = 0; k < count; k += 4) {
        const int n = count - k < 4 ? count - k : 4;
        const __m128i four = NextFour(source, stride, fx, fy, stepX, stepY, vx, vy, n);
        StoreFour(four, n, out + 4 * k);
    }
}

// Over8 and MultiplyRow's rounding for four pixels, one channel per 16-bit word: the same
// arithmetic without the half-empty registers.
QG_AVX2 static inline __m128i FadeOver4(__m128i four, __m128i target, uint32_t alpha)
{
    const __m256i alphaOrder = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                                6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    __m256i s = _mm256_cvtepu8_epi16(four);
    if (alpha < 255) {
        const __m256i p = _mm256_mullo_epi16(s, _mm256_set1_epi16(short(alpha)));
        s = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(p, _mm256_srli_epi16(p, 8)), _mm256_set1_epi16(1)), 8);
    }
    const __m256i d = _mm256_cvtepu8_epi16(target);
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(s, alphaOrder));
    const __m256i kept = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(d, inverse), _mm256_set1_epi16(128)),
                                            _mm256_set1_epi16(257));
    const __m256i sum = _mm256_add_epi16(kept, s);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(sum, sum), 0x08));
}

QG_AVX2 void WarpRunOver(const uint8_t* source, int stride, int64_t fx, int64_t fy, int64_t stepX, int64_t stepY,
                         uint8_t* target, int count, uint32_t alpha)
{
    FourPositions vx(fx, stepX), vy(fy, stepY);
    for (int k = 0; k < count; k += 4) {
        const int n = count - k < 4 ? count - k : 4;
        const __m128i four = NextFour(source, stride, fx, fy, stepX, stepY, vx, vy, n);
        uint8_t* t = target + 4 * k;
        if (n == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t),
                             FadeOver4(four, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t)), alpha));
            continue;
        }
        alignas(16) uint8_t part[16] = {};
        std::memcpy(part, t, size_t(n) * 4);
        _mm_store_si128(reinterpret_cast<__m128i*>(part),
                        FadeOver4(four, _mm_load_si128(reinterpret_cast<const __m128i*>(part)), alpha));
        std::memcpy(t, part, size_t(n) * 4);
    }
}

QG_AVX2 void BlendRows(const uint8_t* row0, const uint8_t* row1, uint32_t qy, int n, uint16_t* out)
{
    const __m256i wy0 = _mm256_set1_epi16(short(256 - qy)), wy1 = _mm256_set1_epi16(short(qy));
    int i = 0;
    const int bytes = 4 * n;
    for (; i + 16 <= bytes; i += 16) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + i)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + i)));
        // At most 255 x 256: exact in 16 bits.
        const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(a, wy0), _mm256_mullo_epi16(b, wy1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
    }
    for (; i < bytes; ++i)
        out[i] = uint16_t(row0[i] * (256 - qy) + row1[i] * qy);
}

// Blended pixels k and k + 1 (one per lane) filtered horizontally: channels interleaved as
// (left, right) pairs, biased to signed 16 bits, madd with (256 - qx, qx).
QG_AVX2 static inline __m256i FilterTwo(const uint16_t* blended, const uint32_t* offset, const uint32_t* weight, int k)
{
    const __m256i pairOrder = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                               0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i pixels =
        _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + offset[k + 1])),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + offset[k])));
    const __m256i w = _mm256_permutevar8x32_epi32(
        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight + k))),
        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
    const __m256i pairs = _mm256_xor_si256(_mm256_shuffle_epi8(pixels, pairOrder), _mm256_set1_epi32(int(0x80008000u)));
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs, w), _mm256_set1_epi32(32768 * 256 + 32768)), 16);
}

QG_AVX2 void WarpBlendedRow(const uint16_t* blended, const uint32_t* offset, const uint32_t* weight, int count,
                            uint8_t* out)
{
    int k = 0;
    for (; k + 4 <= count; k += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k),
                         PackFour(FilterTwo(blended, offset, weight, k), FilterTwo(blended, offset, weight, k + 2)));
    for (; k < count; ++k) {
        const uint16_t* v = blended + offset[k];
        const uint32_t rx = weight[k] & 0xFFFF, qx = weight[k] >> 16;
        for (int c = 0; c < 4; ++c)
            out[4 * k + c] = uint8_t((v[c] * rx + v[c + 4] * qx + 32768) >> 16);
    }
}

QG_AVX2 void WarpBlendedRowShifted(const uint16_t* blended, uint32_t weight, int count, uint8_t* out)
{
    const __m256i w = _mm256_set1_epi32(int(weight));
    const __m256i bias = _mm256_set1_epi32(int(0x80008000u));
    const __m256i rounding = _mm256_set1_epi32(32768 * 256 + 32768);
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        // Blended pixels k .. k + 3 and k + 1 .. k + 4: interleaving their words pairs each
        // channel with its right neighbour (pixels k, k + 1 low and high in lane 0, k + 2, k + 3
        // in lane 1).
        const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blended + 4 * k));
        const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blended + 4 * k + 4));
        const __m256i lo = _mm256_xor_si256(_mm256_unpacklo_epi16(left, right), bias);
        const __m256i hi = _mm256_xor_si256(_mm256_unpackhi_epi16(left, right), bias);
        const __m256i a = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(lo, w), rounding), 16);
        const __m256i b = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(hi, w), rounding), 16);
        const __m256i words = _mm256_packus_epi32(a, b);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m256i four = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 4, 5, 0, 1, 4, 5));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k), _mm256_castsi256_si128(four));
    }
    const uint32_t rx = weight & 0xFFFF, qx = weight >> 16;
    for (; k < count; ++k) {
        const uint16_t* v = blended + 4 * k;
        for (int c = 0; c < 4; ++c)
            out[4 * k + c] = uint8_t((v[c] * rx + v[c + 4] * qx + 32768) >> 16);
    }
}

} // namespace imgprim::avx2
