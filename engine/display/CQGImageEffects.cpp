#include "engine/display/CQGImageEffects.h"

#include "engine/display/CQGImage.h"
#include "engine/display/CQGSoftwareDraw.h"
#include "engine/display/ImagePrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

// One side of a polygon or quad, from its upper end to its lower one.
struct PolygonEdge {
    double topX, topY;
    double bottomX, bottomY;
    double dxdy;         // x step per unit of y; 1e12 for a horizontal edge
    double inverseSlope; // |dy / dx|; 1e12 for a vertical edge
    int sign = 1;        // winding: +1 or -1

    PolygonEdge(double x0, double y0, double x1, double y1)
    {
        // The first point is the top when both ends are level.
        if (y1 < y0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        topX = x0, topY = y0, bottomX = x1, bottomY = y1;
        dxdy = bottomY == topY ? 1e12 : (bottomX - topX) / (bottomY - topY);
        inverseSlope = bottomX == topX ? 1e12 : std::fabs((bottomY - topY) / (bottomX - topX));
    }
    double XAt(double y) const { return topX + (y - topY) * dxdy; }
};

bool SortedBefore(const PolygonEdge& a, const PolygonEdge& b)
{
    if (a.topY != b.topY)
        return a.topY < b.topY;
    if (a.topX != b.topX)
        return a.topX < b.topX;
    if (a.bottomX != b.bottomX)
        return a.bottomX < b.bottomX;
    return a.bottomY < b.bottomY;
}

// Polygon corners far outside any picture would overflow the integer cells.
constexpr double kMaxCoordinate = 1e7;

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

// A coverage increment, truncated. Only edges left of the picture, where truncation and the
// inverse slope can blow up, come near the bound; it keeps them finite.
int64_t Truncated(double v)
{
    constexpr double kBound = double(int64_t{1} << 40);
    return static_cast<int64_t>(std::clamp(v, -kBound, kBound));
}

void CopyColumn(CQGImage* image, int from, int to)
{
    const int bpp = image->BytesPerPixel();
    for (int y = 0; y < image->height; ++y) {
        uint8_t* row = image->Row(y);
        std::memcpy(row + to * bpp, row + from * bpp, size_t(bpp));
    }
}

} // namespace

int CQGImage::FrameExtent(int sheetExtent, int frames)
{
    if (frames <= 0)
        return 0;
    return int((int64_t(sheetExtent) - 2 * int64_t(frames) + 2) / frames);
}

void CQGImage::PadFrameGutters(int rows, CQGImage* image, int columns)
{
    if (!image || image->gutterPadded)
        return;
    if (image->bitsPerPixel == 8 || !image->pixels || (image->bitsPerPixel != 24 && image->bitsPerPixel != 32) ||
        rows < 1 || columns < 1) {
        image->gutterPadded = 1;
        return;
    }
    const int w = image->width, h = image->height;
    const int frameWidth = FrameExtent(w, columns);
    const int frameHeight = FrameExtent(h, rows);
    // Frames of no pixels (more of them than the picture is wide or high) have no gutters.
    if (frameWidth < 1 || frameHeight < 1) {
        image->gutterPadded = 1;
        return;
    }
    const size_t rowBytes = size_t(w) * size_t(image->BytesPerPixel());
    auto inside = [](int v, int limit) { return v >= 0 && v < limit; };
    for (int i = 0; i + 1 < rows; ++i) {
        const int gutter = i * (frameHeight + 2) + frameHeight;
        if (inside(gutter - 1, h) && inside(gutter, h))
            std::memcpy(image->Row(gutter), image->Row(gutter - 1), rowBytes);
        if (inside(gutter + 1, h) && inside(gutter + 2, h))
            std::memcpy(image->Row(gutter + 1), image->Row(gutter + 2), rowBytes);
    }
    for (int i = 0; i + 1 < columns; ++i) {
        const int gutter = i * (frameWidth + 2) + frameWidth;
        if (inside(gutter - 1, w) && inside(gutter, w))
            CopyColumn(image, gutter - 1, gutter);
        if (inside(gutter + 1, w) && inside(gutter + 2, w))
            CopyColumn(image, gutter + 2, gutter + 1);
    }
    image->gutterPadded = 1;
}

void BuildGlowImage(const CQGImage* source, CQGImage* target, const QGRect& region, int radius, int strength,
                    int knockOut)
{
    if (!source || !target || !source->pixels || !target->pixels || source->bitsPerPixel != 32 ||
        target->bitsPerPixel != 32 || radius < 0)
        return;
    QGRect r = region;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, source->width);
    r.bottom = std::min(r.bottom, source->height);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || w + 2 * radius > target->width || h + 2 * radius > target->height)
        return;
    BoxBlurAlpha(r, source->pixels, source->stride, 4, target->pixels, target->stride, 4, radius);
    if (knockOut > 0) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = source->Row(r.top + y) + ptrdiff_t(r.left) * 4;
            uint8_t* t = target->Row(radius + y) + ptrdiff_t(radius) * 4;
            for (int x = 0; x < w; ++x) {
                const uint32_t sa = s[4 * x + 3];
                if (sa == 0)
                    continue;
                uint8_t& g = t[4 * x + 3];
                g = static_cast<uint8_t>(std::min<uint32_t>(
                    255, imgprim::Div255(g * (255 - sa)) + imgprim::Div255(uint32_t(std::min(knockOut, 255)) * sa)));
            }
        }
    }
    if (strength != 2) {
        for (int y = 0; y < target->height; ++y) {
            uint8_t* t = target->Row(y);
            for (int x = 0; x < target->width; ++x) {
                uint8_t& g = t[4 * x + 3];
                if (g)
                    g = static_cast<uint8_t>(std::clamp(strength * int(g) / 2, 0, 255));
            }
        }
    }
}

void InvertAlphaToMask(uint8_t* target, const CQGImage* image, int targetStride)
{
    if (!target || !image || !image->pixels)
        return;
    for (int y = 0; y < image->height; ++y) {
        const uint8_t* s = image->Row(y);
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        for (int x = 0; x < image->width; ++x) {
            uint8_t alpha = 255;
            if (image->bitsPerPixel == 32)
                alpha = s[4 * x + 3];
            else if (image->bitsPerPixel == 8)
                alpha = s[x];
            t[x] = static_cast<uint8_t>(255 - alpha);
        }
    }
}

void CQGImage::Bevel(int radius)
{
    if (!pixels || bitsPerPixel != 32 || radius < 0)
        return;
    const int r = radius, w = width, h = height;
    const int rWidth = w + 4 * r, rHeight = h + 4 * r;
    const int sWidth = w + 6 * r, sHeight = h + 6 * r;
    std::vector<uint8_t> inverted(size_t(rWidth) * size_t(rHeight), 255);
    InvertAlphaToMask(inverted.data() + ptrdiff_t(2 * r) * rWidth + 2 * r, this, rWidth);
    std::vector<uint8_t> blurred(size_t(sWidth) * size_t(sHeight), 0);
    BoxBlurAlpha({0, 0, rWidth, rHeight}, inverted.data(), rWidth, 1, blurred.data(), sWidth, 1, r);
    auto blur = [&](int x, int y) { return uint32_t{blurred[size_t(y) * size_t(sWidth) + size_t(x)]}; };
    for (int y = 0; y < h; ++y) {
        uint8_t* p = Row(y);
        for (int x = 0; x < w; ++x, p += 4) {
            if (p[3] == 0)
                continue;
            // Shadow from the blur centred down-right, highlight from the one up-left.
            if (const uint32_t g = blur(x + 4 * r, y + 4 * r))
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>((p[k] * (255 - g)) >> 8);
            if (const uint32_t g = blur(x + 2 * r, y + 2 * r))
                for (int k = 0; k < 3; ++k)
                    p[k] = static_cast<uint8_t>((g * 255 + p[k] * (255 - g)) >> 8);
        }
    }
}

void CQGImage::FillPolygonMask(const CQGVector2* points, int count, bool fill)
{
    if (!pixels || bitsPerPixel != 8 || !points || count < 2)
        return;
    for (int i = 0; i < count; ++i)
        if (!Usable(points[i].x) || !Usable(points[i].y))
            return;

    std::vector<PolygonEdge> edges;
    edges.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const CQGVector2& a = points[i];
        const CQGVector2& b = points[(i + 1) % count];
        edges.emplace_back(a.x, a.y, b.x, b.y);
    }
    // Winding: the first edge by its slope; each later one keeps the sign of the one before
    // when the two run the same way vertically, else takes the other.
    edges[0].sign = edges[0].dxdy >= 0 ? 1 : -1;
    for (size_t i = 1; i < edges.size(); ++i) {
        const PolygonEdge& prev = edges[i - 1];
        PolygonEdge& cur = edges[i];
        const bool sameWay = (prev.bottomX == cur.topX && prev.bottomY == cur.topY) ||
                             (prev.topX == cur.bottomX && prev.topY == cur.bottomY);
        cur.sign = sameWay ? prev.sign : -prev.sign;
    }
    std::stable_sort(edges.begin(), edges.end(), SortedBefore);

    constexpr int kFull = 0xFF0000;
    std::map<int, int64_t> cells;
    // Cells left of the picture act only through the sum they leave at column 0, and cells
    // right of it not at all, so both are gathered at the picture's edges.
    auto addCell = [&](int column, int64_t value) { cells[std::clamp(column, 0, width)] += value; };
    for (int y = std::max(0, static_cast<int>(edges.front().topY)); y < height && !edges.empty(); ++y) {
        for (size_t i = 0; i < edges.size();) {
            const PolygonEdge& e = edges[i];
            if (y < static_cast<int>(e.topY))
                break;
            if (y > static_cast<int>(e.bottomY)) {
                edges.erase(edges.begin() + ptrdiff_t(i));
                continue;
            }
            const double ya = std::max(double(y), e.topY);
            const double yb = std::min(double(y + 1), e.bottomY);
            if (yb > ya) {
                const int f = e.sign * kFull;
                const int64_t hh = Truncated((yb - ya) * f);
                double xa = e.XAt(ya), xb = e.XAt(yb);
                if (xa > xb)
                    std::swap(xa, xb);
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                const double w = e.inverseSlope;
                if (ia == ib) {
                    const int64_t part = Truncated((ia + 1 - (xa + xb) / 2) * double(hh));
                    addCell(ia, part);
                    addCell(ia + 1, hh - part);
                } else {
                    int64_t previous = Truncated((ia + 1 - xa) * (ia + 1 - xa) / 2 * double(hh) * w);
                    addCell(ia, previous);
                    auto running = [&](int k) { return Truncated((k + 0.5 - xa) * f * w); };
                    // Columns off the picture fall into one cell at its edge; their increments
                    // add up to the running value at the last of them.
                    int k = ia + 1;
                    if (k < ib && k < 0) {
                        const int end = std::min(ib - 1, -1);
                        const int64_t value = running(end);
                        addCell(k, value - previous);
                        previous = value;
                        k = end + 1;
                    }
                    for (; k < ib && k <= width; ++k) {
                        const int64_t value = running(k);
                        addCell(k, value - previous);
                        previous = value;
                    }
                    if (k < ib) {
                        const int64_t value = running(ib - 1);
                        addCell(k, value - previous);
                        previous = value;
                    }
                    const int64_t last = Truncated((1 - (xb - ib) * (xb - ib) / 2 * w) * double(hh));
                    addCell(ib, last - previous);
                    addCell(ib + 1, hh - last);
                }
            }
            if (yb == e.bottomY) {
                edges.erase(edges.begin() + ptrdiff_t(i));
                continue;
            }
            ++i;
        }
        // Coverage runs between cells; the low byte of the running sum's top half is the value.
        uint8_t* row = Row(y);
        int64_t sum = 0x8000;
        int from = 0;
        for (const auto& [column, value] : cells) {
            const int b = (sum >> 16) & 0xFF;
            if (b != 0) {
                const uint8_t v = b == 1 ? (fill ? 255 : 0) : static_cast<uint8_t>(fill ? 255 - b : b);
                const int x0 = std::max(from, 0), x1 = std::min(column, width);
                if (x1 > x0)
                    std::memset(row + x0, v, size_t(x1 - x0));
            }
            sum += value;
            from = column;
        }
        cells.clear();
    }
}

void CQGImage::ClearAlphaInPolygon(const CQGVector2* points, int count, bool fill)
{
    if (!points || count < 3)
        return;
    // FillPolygonMask gives the first edge the sign of its slope and every later edge a sign
    // that follows the vertical direction, so the inside's coverage comes out with the sign
    // s(first) x dir(first) x dir(left edge); it is filled when that is negative. The left
    // edges run up on a polygon that turns clockwise on the screen and down on one that turns
    // the other way, so a first edge with s x dir = +1 (clockwise) or -1 serves. A polygon
    // none of whose edges has that product has a level edge (those count as +1), and the
    // reversed order offers it.
    double area = 0;
    for (int i = 0; i < count; ++i) {
        const CQGVector2& a = points[i];
        const CQGVector2& b = points[(i + 1) % count];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (area == 0 || !std::isfinite(area))
        return;
    auto product = [&](const CQGVector2& a, const CQGVector2& b) {
        const PolygonEdge edge(a.x, a.y, b.x, b.y);
        const int slope = edge.dxdy >= 0 ? 1 : -1;
        const int direction = b.y < a.y ? -1 : 1;
        return slope * direction;
    };
    std::vector<CQGVector2> order(points, points + count);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Reversing turns the polygon the other way round.
        const int wanted = ((area > 0) == (attempt == 0)) == fill ? 1 : -1;
        for (int i = 0; i < count; ++i) {
            if (product(order[size_t(i)], order[size_t((i + 1) % count)]) != wanted)
                continue;
            std::rotate(order.begin(), order.begin() + i, order.end());
            FillPolygonMask(order.data(), count, true);
            return;
        }
        std::reverse(order.begin(), order.end());
    }
}

void CQGImage::ClearAlphaInQuad(const QGRect& rect, const CQGMatrix& matrix)
{
    if (!pixels || bitsPerPixel != 32)
        return;
    CQGVector2 corners[4];
    matrix.TransformCorners({float(rect.left), float(rect.top), float(rect.right), float(rect.bottom)}, corners);
    for (const CQGVector2& c : corners)
        if (!Usable(c.x) || !Usable(c.y))
            return;
    std::vector<PolygonEdge> edges;
    for (int i = 0; i < 4; ++i)
        edges.emplace_back(corners[i].x, corners[i].y, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
    std::stable_sort(edges.begin(), edges.end(), SortedBefore);

    for (int y = std::max(0, static_cast<int>(edges.front().topY)); y < height && !edges.empty(); ++y) {
        double xs[2];
        int found = 0;
        for (size_t i = 0; i < edges.size();) {
            const PolygonEdge& e = edges[i];
            const int top = static_cast<int>(e.topY), bottom = static_cast<int>(e.bottomY);
            if (top > y)
                break;
            if (bottom < y || top == bottom) {
                edges.erase(edges.begin() + ptrdiff_t(i));
                continue;
            }
            if (found < 2)
                xs[found++] = (y - e.topY) * e.dxdy + e.topX;
            if (e.bottomY == y) {
                edges.erase(edges.begin() + ptrdiff_t(i));
                continue;
            }
            ++i;
        }
        if (found < 2)
            continue;
        // Crossings extrapolated far off the picture are pulled in before they become integers.
        const double lo = std::clamp(std::min(xs[0], xs[1]), -1.0, double(width));
        const double hi = std::clamp(std::max(xs[0], xs[1]), -1.0, double(width));
        const int x0 = std::max(0, static_cast<int>(lo));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(hi)));
        uint8_t* row = Row(y);
        for (int x = x0; x <= x1; ++x)
            row[4 * x + 3] = 0;
    }
}

bool ApplyAlphaMask(const QGRect& region, const CQGImage* mask, CQGImage* target, const CQGMatrix& matrix)
{
    if (!mask || !target || !mask->pixels || mask->bitsPerPixel != 8 || mask->width <= 0 || mask->height <= 0 ||
        !target->pixels || target->bitsPerPixel != 32)
        return false;
    // Only the part of the region that the mask holds is read.
    QGRect r = region;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, mask->width);
    r.bottom = std::min(r.bottom, mask->height);
    if (IsEmptyRect(r))
        return false;
    QGRect bounds;
    float minX, minY;
    matrix.TransformRect(r, bounds, minX, minY);
    const QGRect cut{std::max(bounds.left, 0), std::max(bounds.top, 0), std::min(bounds.right, target->width),
                     std::min(bounds.bottom, target->height)};
    const int w = cut.right - cut.left, h = cut.bottom - cut.top;
    if (w <= 0 || h <= 0)
        return false;

    const uint8_t* maskRows = nullptr;
    ptrdiff_t maskStride = 0;
    int maskStep = 1;
    if (matrix.IsTranslationOnly()) {
        const int sx = r.left + (cut.left - bounds.left), sy = r.top + (cut.top - bounds.top);
        // A translation keeps the size, so the cut lies inside the region.
        maskRows = mask->Row(sy) + sx;
        maskStride = mask->stride;
    } else {
        // Bilinear warp of the mask as grey premultiplied pixels (every byte the mask value).
        const int rw = r.right - r.left, rh = r.bottom - r.top;
        std::vector<uint8_t> grey(size_t(rw) * size_t(rh) * 4);
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x)
                std::memset(&grey[(size_t(y) * size_t(rw) + size_t(x)) * 4], mask->Row(r.top + y)[r.left + x], 4);
        if (!EnsureScratchBuffer(true, h, w))
            return false;
        CQGScratchBuffer& scratch = SoftwareScratch();
        const CQGMatrix& m = matrix;
        const imgprim::AffineCoefficients coefficients{
            m.m[0][0], m.m[0][1], m.m[0][0] * r.left + m.m[0][1] * r.top + m.m[0][2] - cut.left,
            m.m[1][0], m.m[1][1], m.m[1][0] * r.left + m.m[1][1] * r.top + m.m[1][2] - cut.top};
        imgprim::WarpAffineBilinear(grey.data(), rw * 4, rw, rh, scratch.pixels, scratch.stride, 0, 0, w, h,
                                    coefficients);
        maskRows = scratch.pixels + 3;
        maskStride = scratch.stride;
        maskStep = 4;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* mrow = maskRows + ptrdiff_t(y) * maskStride;
        uint8_t* t = target->Row(cut.top + y) + ptrdiff_t(cut.left) * 4 + 3;
        for (int x = 0; x < w; ++x) {
            const unsigned m = mrow[x * maskStep];
            if (m == 0)
                t[4 * x] = 0;
            else if (m != 255)
                t[4 * x] = static_cast<uint8_t>(t[4 * x] * m / 255);
        }
    }
    return true;
}

bool CQGImage::CreateBumpTexture(const CQGTextureFormat& device)
{
    // The ripple is built as texel data only: du in the low byte and dv in the high byte of
    // each 16-bit texel; our video devices have no bump stage to feed it to.
    if (!device.direct3D)
        return false;
    delete bumpTexture;
    bumpTexture = new CQGTextureSurface;
    if (!bumpTexture->Create(CQGTexelFormat::Rgb565, 512, 512, true)) {
        delete bumpTexture;
        bumpTexture = nullptr;
        return false;
    }
    for (int i = 0; i < 512; ++i) {
        uint8_t* row = bumpTexture->Row(i);
        for (int j = 0; j < 512; ++j) {
            const double u = j / 512.0 - 0.5, v = i / 512.0 - 0.5;
            const double d = std::sqrt(u * u + v * v);
            const double phase = 175 * d, damping = std::exp(-5 * d);
            row[2 * j] = static_cast<uint8_t>(static_cast<int8_t>(std::cos(phase) * 45 * damping));
            row[2 * j + 1] = static_cast<uint8_t>(static_cast<int8_t>(std::sin(phase) * 45 * damping));
        }
    }
    // Keep the ripple round on pictures that are not square.
    if (height >= width) {
        bumpU0 = height ? float(height - width) / float(2 * height) : 0;
        bumpU1 = 1 - bumpU0;
        bumpV0 = 0;
        bumpV1 = 1;
    } else {
        bumpU0 = 0;
        bumpU1 = 1;
        bumpV0 = float(width - height) / float(2 * width);
        bumpV1 = 1 - bumpV0;
    }
    return true;
}
