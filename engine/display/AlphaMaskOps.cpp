#include "engine/display/AlphaMaskOps.h"

#include "engine/display/CQGImage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The two passes, with the window's sum divided by 2r + 1 through `divide`. Each pass slides
// its window over a copy of the line inside zeros, so that the sum takes one value in and one
// out at every step with no test at the ends.
template <class Divide>
void BoxBlurPasses(const QGRect& region, const uint8_t* source, int sourceStride, int sourcePixelStep,
                   uint8_t* target, int targetStride, int targetPixelStep, int r, Divide divide)
{
    const int w = region.right - region.left;
    const int h = region.bottom - region.top;
    const int div = 2 * r + 1;
    const int tw = w + 2 * r;
    const int th = h + 2 * r;
    uint8_t* const alpha = target + targetPixelStep - 1;
    std::vector<uint32_t> line(size_t(std::max(tw, th)) + 2 * size_t(div), 0u);
    // Column k of the target sums source columns k - 2r .. k: line[i + div] is column i.
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = source + ptrdiff_t(region.top + y) * sourceStride +
                             ptrdiff_t(region.left) * sourcePixelStep + sourcePixelStep - 1;
        for (int i = 0; i < w; ++i)
            line[size_t(i + div)] = row[ptrdiff_t(i) * sourcePixelStep];
        uint8_t* out = alpha + ptrdiff_t(y + r) * targetStride;
        uint32_t sum = 0;
        for (int k = 0; k < tw; ++k) {
            sum += line[size_t(k + div)] - line[size_t(k)];
            out[ptrdiff_t(k) * targetPixelStep] = divide(sum);
        }
    }
    // Row l sums rows l - r .. l + r: line[i + r + 1] is row i, zeros around it.
    std::fill(line.begin(), line.end(), 0u);
    for (int x = 0; x < tw; ++x) {
        uint8_t* column = alpha + ptrdiff_t(x) * targetPixelStep;
        for (int l = 0; l < th; ++l)
            line[size_t(l + r + 1)] = column[ptrdiff_t(l) * targetStride];
        uint32_t sum = 0;
        for (int l = 0; l < r; ++l)
            sum += line[size_t(l + r + 1)];
        for (int l = 0; l < th; ++l) {
            sum += line[size_t(l + div)] - line[size_t(l)];
            column[ptrdiff_t(l) * targetStride] = divide(sum);
        }
    }
}

} // namespace

void BoxBlurAlpha(const QGRect& region, const uint8_t* source, int sourceStride,
                  int sourcePixelStep, uint8_t* target, int targetStride, int targetPixelStep,
                  int radius)
{
    const int w = region.right - region.left;
    const int h = region.bottom - region.top;
    if (w <= 0 || h <= 0 || radius < 0 || !source || !target)
        return;
    const uint32_t div = 2 * uint32_t(radius) + 1;
    // A sum is at most 255 * div: floor(sum / div) is the top half of sum * (2^32 / div + 1)
    // while 255 * div * div < 2^32, so for every div below 4096.
    if (div < 4096) {
        const uint64_t m = (uint64_t(1) << 32) / div + 1;
        BoxBlurPasses(region, source, sourceStride, sourcePixelStep, target, targetStride, targetPixelStep,
                      radius, [m](uint32_t sum) { return uint8_t((sum * m) >> 32); });
    } else {
        BoxBlurPasses(region, source, sourceStride, sourcePixelStep, target, targetStride, targetPixelStep,
                      radius, [div](uint32_t sum) { return uint8_t(sum / div); });
    }
}

void StampAlphaMask(const CQGAlphaStamp& stamp, int width, CQGImage* target)
{
    if (!target || !target->pixels || target->bitsPerPixel != 32 || !stamp.mask)
        return;
    const int x0 = std::max(stamp.x, 0);
    const int y0 = std::max(stamp.y, 0);
    const int x1 = std::min(stamp.x + width, target->width);
    const int y1 = std::min(stamp.y + stamp.height, target->height);
    const uint8_t blue = uint8_t(stamp.colour >> 16);
    const uint8_t green = uint8_t(stamp.colour >> 8);
    const uint8_t red = uint8_t(stamp.colour);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* m = stamp.mask + ptrdiff_t(y - stamp.y) * stamp.maskStride - stamp.x;
        uint8_t* p = target->Row(y);
        for (int x = x0; x < x1; ++x) {
            uint8_t* px = p + ptrdiff_t(x) * 4;
            px[3] = m[x];
            if (stamp.setColour && m[x] != 0) {
                px[0] = blue;
                px[1] = green;
                px[2] = red;
            }
        }
    }
}
