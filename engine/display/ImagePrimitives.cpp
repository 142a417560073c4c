#include "engine/display/ImagePrimitives.h"

#include "engine/display/ImagePrimitivesAvx2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace imgprim {

namespace {

bool& VectorFlag()
{
    static bool on = avx2::Supported();
    return on;
}

} // namespace

bool SetVectorCode(bool enabled)
{
    VectorFlag() = enabled && avx2::Supported();
    return VectorFlag();
}

bool VectorCodeInUse()
{
    return VectorFlag();
}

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

void FillBytes(uint8_t* target, int stride, int width, int rows, uint8_t value)
{
    for (int y = 0; y < rows; ++y)
        std::memset(target + ptrdiff_t(y) * stride, value, size_t(width));
}

void FillPixels(uint8_t* target, int stride, int width, int rows, uint32_t value)
{
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
    if (bytes[0] == bytes[1] && bytes[0] == bytes[2] && bytes[0] == bytes[3]) {
        FillBytes(target, stride, width * 4, rows, bytes[0]);
        return;
    }
    for (int y = 0; y < rows; ++y) {
        uint8_t* t = target + ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x)
            std::memcpy(t + 4 * x, bytes, 4);
    }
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
        if (VectorCodeInUse()) {
            avx2::CopyColourRow(s, t, width);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            t[4 * x] = s[4 * x];
            t[4 * x + 1] = s[4 * x + 1];
            t[4 * x + 2] = s[4 * x + 2];
        }
    }
}

namespace {

void MultiplyRow(const uint8_t* s, uint8_t* t, int bytes, uint32_t alpha)
{
    if (VectorCodeInUse()) {
        avx2::MultiplyRow(s, t, bytes, alpha);
        return;
    }
    for (int i = 0; i < bytes; ++i) {
        const uint32_t p = s[i] * alpha;
        t[i] = uint8_t((p + p / 256 + 1) >> 8);
    }
}

} // namespace

void MultiplyByAlpha(const uint8_t* source, int sourceStride, uint8_t* target, int targetStride,
                     int width, int rows, int alpha)
{
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        MultiplyRow(s, t, width * 4, a);
    }
}

void FillColourChannels(uint8_t* target, int stride, int width, int rows, uint32_t value)
{
    for (int y = 0; y < rows; ++y) {
        uint8_t* t = target + ptrdiff_t(y) * stride;
        if (VectorCodeInUse()) {
            avx2::FillColourRow(t, width, value);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            t[4 * x] = uint8_t(value);
            t[4 * x + 1] = uint8_t(value >> 8);
            t[4 * x + 2] = uint8_t(value >> 16);
        }
    }
}

void PremultiplyByOwnAlpha(uint8_t* pixels, int stride, int width, int rows)
{
    for (int y = 0; y < rows; ++y) {
        uint8_t* p = pixels + ptrdiff_t(y) * stride;
        if (VectorCodeInUse()) {
            avx2::PremultiplyRow(p, width);
            continue;
        }
        for (int x = 0; x < width; ++x, p += 4) {
            const uint32_t a = p[3];
            for (int c = 0; c < 3; ++c) {
                const uint32_t ca = p[c] * a;
                p[c] = uint8_t((ca + ca / 256 + 1) >> 8);
            }
        }
    }
}

void DimPixels(uint8_t* target, int stride, int width, int rows, int keep, uint32_t value)
{
    const uint32_t k = uint32_t(std::clamp(keep, 0, 255));
    const uint32_t add[3] = {value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF};
    for (int y = 0; y < rows; ++y) {
        uint8_t* t = target + ptrdiff_t(y) * stride;
        if (VectorCodeInUse()) {
            avx2::MultiplyRow(t, t, width * 4, k);
            if (value & 0xFFFFFF)
                avx2::AddColourRow(t, width, value);
            continue;
        }
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                const uint32_t v = t[4 * x + c] * k;
                uint32_t out = (v + v / 256 + 1) >> 8;
                if (c < 3)
                    out = std::min<uint32_t>(out + add[c], 255);
                t[4 * x + c] = uint8_t(out);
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
    if (VectorCodeInUse()) {
        avx2::OverRow(s, t, width);
        return;
    }
    for (int x = 0; x < width; ++x)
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
// side (the caller checks each pixel exactly). From step's inverse: a product is cheaper than a
// quotient, and off by far less than that one pixel. Empty when first > last.
void SpanInside(double start, double step, double inverse, double lo, double hi, int count, int& first, int& last)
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
    double k1 = (lo - start) * inverse;
    double k2 = (hi - start) * inverse;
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

namespace {

// One target pixel at 32.32 texel position fx, fy (weight rounding included), by the plain code.
// Outside the source counts as transparent: edge pixels keep the target for the uncovered part.
inline void WarpPixel(const uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight, int64_t fx,
                      int64_t fy, uint8_t* t)
{
    const int64_t ix = fx >> 32, iy = fy >> 32;
    if (ix < -1 || ix >= sourceWidth || iy < -1 || iy >= sourceHeight)
        return;
    const uint32_t qx = uint32_t(fx >> 24) & 0xFF, qy = uint32_t(fy >> 24) & 0xFF;
    if (ix >= 0 && ix + 1 < sourceWidth && iy >= 0 && iy + 1 < sourceHeight) {
        const uint8_t* p0 = source + iy * sourceStride + ix * 4;
        BilinearInside(p0, p0 + sourceStride, qx, qy, t);
        return;
    }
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
        return;
    const uint32_t keep = 65536 - covered;
    for (int c = 0; c < 4; ++c)
        t[c] = uint8_t(std::min<uint32_t>(255, (sum[c] + t[c] * keep) >> 16));
}

// How many pixels from position f on (stepping by step) keep 0 <= f < limit; f itself is inside.
int64_t StepsInside(int64_t f, int64_t step, int64_t limit, int64_t most)
{
    if (step > 0)
        return std::min(most, (limit - 1 - f) / step + 1);
    if (step < 0)
        return std::min(most, f / -step + 1);
    return most;
}

// A row's pixels [first, last] and the fixed-point texel position of the first.
struct WarpRow {
    int first, last;
    int64_t fx, fy;
};

struct WarpSetup {
    double ia, ib, ic, id;
    double inverseA, inverseC; // 1 / ia and 1 / ic, where they are not 0
    int64_t stepX, stepY;

    const AffineCoefficients* m;
    int sourceWidth, sourceHeight;
    int regionX, regionWidth;

    bool Row(int ty, WarpRow& row) const
    {
        // Texel-space position of the first pixel centre of the row.
        const double ox = regionX + 0.5 - m->tx;
        const double oy = ty + 0.5 - m->ty;
        const double sx0 = ia * ox + ib * oy - 0.5;
        const double sy0 = ic * ox + id * oy - 0.5;
        int firstX, lastX, firstY, lastY;
        SpanInside(sx0, ia, inverseA, -1, sourceWidth, regionWidth, firstX, lastX);
        SpanInside(sy0, ic, inverseC, -1, sourceHeight, regionWidth, firstY, lastY);
        row.first = std::max(firstX, firstY);
        row.last = std::min(lastX, lastY);
        if (row.first > row.last)
            return false;
        row.fx = std::llround((sx0 + ia * row.first) * kFixedOne) + kWeightRounding;
        row.fy = std::llround((sy0 + ic * row.first) * kFixedOne) + kWeightRounding;
        return true;
    }
};

// Grow-only per-thread work rows of the axis-aligned warp.
template <typename T>
T* WorkRow(std::vector<T>& row, size_t n)
{
    if (row.size() < n)
        row.resize(n);
    return row.data();
}

// Where the warp's rows go: straight into the target...
class TargetRows {
public:
    TargetRows(uint8_t* target, int stride, int regionX) : target_(target), stride_(stride), regionX_(regionX) {}
    // The row's region start, for pixels [first, last] of target row ty.
    uint8_t* Begin(int ty, int, int) { return target_ + ptrdiff_t(ty) * stride_ + ptrdiff_t(regionX_) * 4; }
    void End() {}
    // A vector run of count pixels from pixel k of the row Begin gave, at fx, fy.
    void Run(const uint8_t* source, int stride, int64_t fx, int64_t fy, const WarpSetup& s, uint8_t* out, int k,
             int count)
    {
        avx2::WarpRun(source, stride, fx, fy, s.stepX, s.stepY, out + 4 * k, count);
    }
    // Pixels k .. k + count - 1 of the row are written.
    void Ran(int, int) {}

private:
    uint8_t* target_;
    int stride_, regionX_;
};

// What the two ways below share: a row of their own, the target row Begin found, and the fade
// and Over of a part of that row onto the target.
class RowsOverTarget {
protected:
    RowsOverTarget(uint8_t* target, int stride, int regionX, int regionWidth, uint32_t alpha)
        : alpha_(alpha), target_(target), stride_(stride), regionX_(regionX)
    {
        row_ = WorkRow(RowBuffer(), size_t(regionWidth) * 4);
    }
    void FindTargetRow(int ty) { out_ = target_ + ptrdiff_t(ty) * stride_ + ptrdiff_t(regionX_) * 4; }
    // Pixels k .. k + count - 1 of the row, multiplied by alpha and put over the target.
    void PutOver(int k, int count)
    {
        uint8_t* pixels = row_ + 4 * k;
        if (alpha_ < 255)
            MultiplyRow(pixels, pixels, count * 4, alpha_);
        OverRow(pixels, out_ + 4 * k, count);
    }

    uint32_t alpha_;
    uint8_t* row_;
    uint8_t* out_ = nullptr;

private:
    static std::vector<uint8_t>& RowBuffer()
    {
        thread_local std::vector<uint8_t> row;
        return row;
    }

    uint8_t* target_;
    int stride_, regionX_;
};

// ... or into a cleared row of their own, then multiplied by alpha and put over the target:
// what a warp into a cleared buffer followed by MultiplyByAlpha and OverPremultiplied gives,
// since the pixels a row leaves out stay transparent and leave the target as it is.
class ComposedRows : RowsOverTarget {
public:
    ComposedRows(uint8_t* target, int stride, int regionX, int regionWidth, uint32_t alpha)
        : RowsOverTarget(target, stride, regionX, regionWidth, alpha)
    {
    }
    uint8_t* Begin(int ty, int first, int last)
    {
        FindTargetRow(ty);
        first_ = first;
        count_ = last - first + 1;
        std::memset(row_ + 4 * first, 0, size_t(count_) * 4);
        return row_;
    }
    void End() { PutOver(first_, count_); }
    void Run(const uint8_t* source, int stride, int64_t fx, int64_t fy, const WarpSetup& s, uint8_t* out, int k,
             int count)
    {
        avx2::WarpRun(source, stride, fx, fy, s.stepX, s.stepY, out + 4 * k, count);
    }
    void Ran(int, int) {}

private:
    int first_ = 0, count_ = 0;
};

// ... or, for a source inside a transparent border, where every pixel is either a vector run or
// wholly outside: each run is faded and put over the target as it is made, and the rest of the
// row is left alone.
class BorderedRows : RowsOverTarget {
public:
    BorderedRows(uint8_t* target, int stride, int regionX, int regionWidth, uint32_t alpha)
        : RowsOverTarget(target, stride, regionX, regionWidth, alpha)
    {
    }
    uint8_t* Begin(int ty, int, int)
    {
        FindTargetRow(ty);
        return row_;
    }
    void End() {}
    void Run(const uint8_t* source, int stride, int64_t fx, int64_t fy, const WarpSetup& s, uint8_t*, int k,
             int count)
    {
        avx2::WarpRunOver(source, stride, fx, fy, s.stepX, s.stepY, out_ + 4 * k, count, alpha_);
    }
    // The axis-aligned warp's run, written into the row Begin gave.
    void Ran(int k, int count) { PutOver(k, count); }
};

// No turn and no shear: every row steps through the same source columns, so the two source
// rows are blended once per row (vertically, over the columns in use) and each pixel then only
// filters two blended neighbours; under a translation those are consecutive and share one
// weight. Edge pixels go through the plain code.
template <typename Rows>
void WarpAxisAligned(const uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight, int regionY,
                     int regionHeight, const WarpSetup& setup, int64_t pad, Rows& rows)
{
    thread_local std::vector<uint16_t> blendedRow;
    thread_local std::vector<uint32_t> offsets, weights;
    // Positions are tested moved by the margin: 0 <= f + pad < limit.
    const int64_t limitX = (int64_t(sourceWidth - 1) << 32) + 2 * pad;
    const int64_t limitY = (int64_t(sourceHeight - 1) << 32) + 2 * pad;
    bool columnsReady = false;
    int runFirst = 0, runCount = 0; // pixels whose columns both lie inside
    int64_t lowColumn = 0, columnCount = 0;
    for (int row = 0; row < regionHeight; ++row) {
        WarpRow r;
        if (!setup.Row(regionY + row, r))
            continue;
        uint8_t* const out = rows.Begin(regionY + row, r.first, r.last);
        const bool rowInside = r.fy + pad >= 0 && r.fy + pad < limitY;
        if (!columnsReady && rowInside) {
            // The columns are the same on every row (the row start and the first pixel do not
            // depend on the row when nothing turns).
            columnsReady = true;
            int64_t fx = r.fx;
            int k = r.first;
            while (k <= r.last && !(fx + pad >= 0 && fx + pad < limitX))
                ++k, fx += setup.stepX;
            runFirst = k;
            runCount = k <= r.last ? int(StepsInside(fx + pad, setup.stepX, limitX, r.last - k + 1)) : 0;
            if (runCount > 0) {
                const int64_t firstColumn = fx >> 32;
                const int64_t lastColumn = (fx + int64_t(runCount - 1) * setup.stepX) >> 32;
                lowColumn = std::min(firstColumn, lastColumn);
                columnCount = std::max(firstColumn, lastColumn) - lowColumn + 2;
                uint32_t* offset = WorkRow(offsets, size_t(runCount) + 1);
                uint32_t* weight = WorkRow(weights, size_t(runCount) + 1);
                for (int i = 0; i < runCount; ++i, fx += setup.stepX) {
                    const uint32_t q = uint32_t(fx >> 24) & 0xFF;
                    offset[i] = uint32_t(((fx >> 32) - lowColumn) * 4);
                    weight[i] = (256 - q) | q << 16;
                }
            }
        }
        int64_t fx = r.fx;
        for (int k = r.first; k <= r.last; ++k, fx += setup.stepX) {
            if (rowInside && runCount > 0 && k == runFirst) {
                const uint8_t* p0 = source + (r.fy >> 32) * sourceStride + lowColumn * 4;
                uint16_t* blended = WorkRow(blendedRow, size_t(columnCount) * 4 + 8);
                avx2::BlendRows(p0, p0 + sourceStride, uint32_t(r.fy >> 24) & 0xFF, int(columnCount), blended);
                if (setup.stepX == int64_t(1) << 32) // translation only: one weight, columns in a row
                    avx2::WarpBlendedRowShifted(blended + offsets[0], weights[0], runCount, out + 4 * k);
                else
                    avx2::WarpBlendedRow(blended, offsets.data(), weights.data(), runCount, out + 4 * k);
                rows.Ran(k, runCount);
                k += runCount - 1;
                fx += int64_t(runCount - 1) * setup.stepX;
                continue;
            }
            if (pad == 0) // in the border's reach every pixel is in the run
                WarpPixel(source, sourceStride, sourceWidth, sourceHeight, fx, r.fy, out + 4 * k);
        }
        rows.End();
    }
}

// pad is 0, or one texel (1 << 32) when the source has a transparent border of one pixel around it
// that the vector code may read: outside counts as transparent, so over transparent black the edge
// pixels then come out of the vector code as the plain code gives them.
template <typename Rows>
void WarpRows(const uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight, int regionY,
              int regionHeight, const WarpSetup& setup, const AffineCoefficients& m, int64_t pad, Rows& rows)
{
    const bool vector = VectorCodeInUse();
    if (vector && m.b == 0 && m.c == 0) {
        WarpAxisAligned(source, sourceStride, sourceWidth, sourceHeight, regionY, regionHeight, setup, pad, rows);
        return;
    }
    const int64_t limitX = (int64_t(sourceWidth - 1) << 32) + 2 * pad;
    const int64_t limitY = (int64_t(sourceHeight - 1) << 32) + 2 * pad;
    for (int row = 0; row < regionHeight; ++row) {
        WarpRow r;
        if (!setup.Row(regionY + row, r))
            continue;
        uint8_t* const out = rows.Begin(regionY + row, r.first, r.last);
        int64_t fx = r.fx, fy = r.fy;
        for (int k = r.first; k <= r.last; ++k, fx += setup.stepX, fy += setup.stepY) {
            if (vector && fx + pad >= 0 && fx + pad < limitX && fy + pad >= 0 && fy + pad < limitY) {
                // A run of pixels whose four texels all lie inside the source (and its border).
                const int64_t most = StepsInside(fy + pad, setup.stepY, limitY,
                                                 StepsInside(fx + pad, setup.stepX, limitX, r.last - k + 1));
                rows.Run(source, sourceStride, fx, fy, setup, out, k, int(most));
                k += int(most) - 1;
                fx += (most - 1) * setup.stepX;
                fy += (most - 1) * setup.stepY;
                continue;
            }
            if (pad == 0)
                WarpPixel(source, sourceStride, sourceWidth, sourceHeight, fx, fy, out + 4 * k);
        }
        rows.End();
    }
}

// The source copied into a per-thread buffer with one transparent pixel around it; answers the
// copy's first source pixel and sets its stride.
const uint8_t* Bordered(const uint8_t* source, int sourceStride, int width, int height, int& stride)
{
    thread_local std::vector<uint8_t> buffer;
    stride = (width + 2) * 4;
    uint8_t* b = WorkRow(buffer, size_t(stride) * size_t(height + 2));
    std::memset(b, 0, size_t(stride));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b + size_t(y + 1) * size_t(stride);
        std::memset(row, 0, 4);
        std::memcpy(row + 4, source + ptrdiff_t(y) * sourceStride, size_t(width) * 4);
        std::memset(row + 4 + size_t(width) * 4, 0, 4);
    }
    std::memset(b + size_t(height + 1) * size_t(stride), 0, size_t(stride));
    return b + stride + 4;
}

// The inverse matrix and the fixed-point steps; false when nothing is to be drawn.
bool SetUpWarp(int sourceWidth, int sourceHeight, int regionX, int regionWidth, int regionHeight,
               const AffineCoefficients& m, WarpSetup& setup)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || regionWidth <= 0 || regionHeight <= 0)
        return false;
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || det == 0)
        return false;
    setup.m = &m;
    setup.sourceWidth = sourceWidth;
    setup.sourceHeight = sourceHeight;
    setup.regionX = regionX;
    setup.regionWidth = regionWidth;
    setup.ia = m.d / det;
    setup.ib = -m.b / det;
    setup.ic = -m.c / det;
    setup.id = m.a / det;
    constexpr double kLimit = 1 << 20;
    if (!(std::fabs(setup.ia) < kLimit && std::fabs(setup.ib) < kLimit && std::fabs(setup.ic) < kLimit &&
          std::fabs(setup.id) < kLimit && std::isfinite(m.tx) && std::isfinite(m.ty)))
        return false;
    setup.inverseA = setup.ia != 0 ? 1 / setup.ia : 0;
    setup.inverseC = setup.ic != 0 ? 1 / setup.ic : 0;
    setup.stepX = std::llround(setup.ia * kFixedOne);
    setup.stepY = std::llround(setup.ic * kFixedOne);
    return true;
}

} // namespace

void WarpAffineBilinear(const uint8_t* source, int sourceStride, int sourceWidth,
                        int sourceHeight, uint8_t* target, int targetStride, int regionX,
                        int regionY, int regionWidth, int regionHeight,
                        const AffineCoefficients& m)
{
    WarpSetup setup;
    if (!SetUpWarp(sourceWidth, sourceHeight, regionX, regionWidth, regionHeight, m, setup))
        return;
    TargetRows rows(target, targetStride, regionX);
    WarpRows(source, sourceStride, sourceWidth, sourceHeight, regionY, regionHeight, setup, m, 0, rows);
}

void WarpAffineBilinearOver(const uint8_t* source, int sourceStride, int sourceWidth,
                            int sourceHeight, uint8_t* target, int targetStride, int regionX,
                            int regionY, int regionWidth, int regionHeight,
                            const AffineCoefficients& m, int alpha)
{
    WarpSetup setup;
    if (!SetUpWarp(sourceWidth, sourceHeight, regionX, regionWidth, regionHeight, m, setup))
        return;
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255));
    // A small source is copied inside a transparent border, so that the vector code takes the
    // picture's edge pixels too instead of the plain code one by one.
    constexpr int64_t kMostBorderedPixels = 128 * 128;
    if (VectorCodeInUse() && int64_t(sourceWidth) * sourceHeight <= kMostBorderedPixels) {
        int borderedStride = 0;
        const uint8_t* inside = Bordered(source, sourceStride, sourceWidth, sourceHeight, borderedStride);
        BorderedRows rows(target, targetStride, regionX, regionWidth, a);
        WarpRows(inside, borderedStride, sourceWidth, sourceHeight, regionY, regionHeight, setup, m, int64_t(1) << 32,
                 rows);
        return;
    }
    ComposedRows rows(target, targetStride, regionX, regionWidth, a);
    WarpRows(source, sourceStride, sourceWidth, sourceHeight, regionY, regionHeight, setup, m, 0, rows);
}

} // namespace imgprim
