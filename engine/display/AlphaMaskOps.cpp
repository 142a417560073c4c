#include "engine/display/AlphaMaskOps.h"

#include "engine/display/CQGImage.h"

#include <algorithm>
#include <vector>

void BoxBlurAlpha(const QGRect& region, const uint8_t* source, int sourceStride,
                  int sourcePixelStep, uint8_t* target, int targetStride, int targetPixelStep,
                  int radius)
{
    const int w = region.right - region.left;
    const int h = region.bottom - region.top;
    if (w <= 0 || h <= 0 || radius < 0 || !source || !target)
        return;
    const int r = radius;
    const int div = 2 * r + 1;
    const int tw = w + 2 * r;
    const int th = h + 2 * r;
    auto at = [&](int x, int y) -> uint8_t& {
        return target[ptrdiff_t(y) * targetStride + ptrdiff_t(x) * targetPixelStep +
                      targetPixelStep - 1];
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = source + ptrdiff_t(region.top + y) * sourceStride +
                             ptrdiff_t(region.left) * sourcePixelStep + sourcePixelStep - 1;
        int sum = 0;
        for (int k = 0; k < tw; ++k) {
            if (k < w)
                sum += row[ptrdiff_t(k) * sourcePixelStep];
            if (k - div >= 0)
                sum -= row[ptrdiff_t(k - div) * sourcePixelStep];
            at(k, y + r) = uint8_t(sum / div);
        }
    }
    std::vector<int> column(static_cast<size_t>(th));
    for (int x = 0; x < tw; ++x) {
        for (int l = 0; l < th; ++l)
            column[size_t(l)] = at(x, l);
        int sum = 0;
        for (int l = 0; l < std::min(r, th); ++l)
            sum += column[size_t(l)];
        for (int l = 0; l < th; ++l) {
            if (l + r < th)
                sum += column[size_t(l + r)];
            if (l - r - 1 >= 0)
                sum -= column[size_t(l - r - 1)];
            at(x, l) = uint8_t(sum / div);
        }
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
