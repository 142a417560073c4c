/*
 * Draws one image into a pixel buffer by cutting the work down to the visible area and then
 * choosing the cheapest pixel loop for the source's format, key, alpha and matrix. DrawImage
 * checks both images, has the source's software copy made and passes it to BlitImage, which makes
 * the choice. The shared scratch buffer comes in only when pixels must be warped or faded before
 * they are composed. Its contents last until the next draw that needs it, so each draw uses them
 * up before returning. EnsureScratchBuffer has to run before the scratch pixels are taken, because
 * growing replaces the buffer.
 */
#include "engine/display/CQGSoftwareDraw.h"

#include "engine/display/ImagePrimitives.h"
#include "engine/display/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace {

// Widened to double because the warp computes texel positions with 32 fraction bits, more than a
// float can carry.
imgprim::AffineCoefficients AffineOf(const CQGMatrix& m)
{
    return {double(m.m[0][0]), double(m.m[0][1]), double(m.m[0][2]),
            double(m.m[1][0]), double(m.m[1][1]), double(m.m[1][2])};
}

} // namespace

CQGScratchBuffer::~CQGScratchBuffer()
{
    Free();
}

// The zeroed sizes make the next EnsureScratchBuffer allocate again, and the null pointer makes a
// second call harmless.
void CQGScratchBuffer::Free()
{
    imgprim::FreeAligned(pixels);
    pixels = nullptr;
    width = height = stride = 0;
}

CQGScratchBuffer& SoftwareScratch()
{
    static CQGScratchBuffer scratch;
    return scratch;
}

// Either side being too small replaces the buffer, keeping the larger of old and new: 600 wide by
// 100 rows asked of 512 x 512 gives 604 x 512. If the allocation fails, the sizes stay 0 and the
// next call tries again.
bool EnsureScratchBuffer(bool clear, int rows, int width)
{
    CQGScratchBuffer& s = SoftwareScratch();
    const int needWidth = width + 4;
    const int needRows = rows + 4;
    bool fresh = false;
    if (s.width < needWidth || s.height < needRows) {
        // Worked out before Free, which sets the old sizes to 0.
        const int newWidth = std::max({512, needWidth, s.width});
        const int newHeight = std::max({512, needRows, s.height});
        s.Free();
        const int stride = imgprim::AlignedStride(newWidth, 4);
        s.pixels = imgprim::AllocAligned(size_t(stride) * size_t(newHeight));
        if (!s.pixels)
            return false;
        s.width = newWidth;
        s.height = newHeight;
        s.stride = stride;
        fresh = true;
    }
    if (fresh)
        std::memset(s.pixels, 0, size_t(s.stride) * size_t(s.height));
    else if (clear)
        imgprim::FillPixels(s.pixels, s.stride, needWidth, needRows, 0);
    return true;
}

// Nothing is blended: alpha 1 copies as fully as alpha 255, and a skipped pixel keeps the target's
// alpha too.
void CopyKeyedPixels(uint8_t* target, const uint8_t* source, int sourceStride, int targetStride,
                     int width, int rows)
{
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + ptrdiff_t(y) * sourceStride;
        uint8_t* t = target + ptrdiff_t(y) * targetStride;
        for (int x = 0; x < width; ++x) {
            if (s[4 * x + 3] == 0)
                continue;
            t[4 * x] = s[4 * x];
            t[4 * x + 1] = s[4 * x + 1];
            t[4 * x + 2] = s[4 * x + 2];
            t[4 * x + 3] = 255;
        }
    }
}

void BlendStraightRows(int rows, uint8_t* target, const uint8_t* source, int sourceStride,
                       int targetStride, int width)
{
    for (int y = 0; y < rows; ++y)
        BlendRowOver(source + ptrdiff_t(y) * sourceStride, target + ptrdiff_t(y) * targetStride,
                     width);
}

// The source rect is cut to the image, mapped through the matrix and cut to the clip; an empty
// result at either cut returns false. The rest chooses how the remaining area is composed.
bool BlitImage(CQGImage* image, const QGRect& requestedRect, const CQGMatrix* matrixOrNull,
               int alpha, const QGRect* clip, uint8_t* target, int targetStride, bool raw)
{
    if (!image || !target)
        return false;
    alpha = std::clamp(alpha, 0, 255);
    // Raw reads are 4-byte pixels, which only a 32-bit image has.
    raw = raw && image->bitsPerPixel == 32;
    const uint8_t* pixels = raw ? image->pixels : image->softwareCopy;
    const int pixelStride = raw ? image->stride : image->softwareCopyStride;
    if (!pixels)
        return false;

    CQGMatrix matrix;
    if (matrixOrNull)
        matrix = *matrixOrNull;
    // A source rect reaching outside the image is cut to it; the matrix keeps the picture
    // where it was.
    const QGRect rect = IntersectRect(requestedRect, {0, 0, image->width, image->height});
    if (IsEmptyRect(rect))
        return false;
    if (rect.left != requestedRect.left || rect.top != requestedRect.top) {
        const float dx = float(rect.left - requestedRect.left);
        const float dy = float(rect.top - requestedRect.top);
        // The rect's origin moved by dx, dy, so the translation takes up that step as the matrix
        // maps it: a requested left of -10 under a doubling matrix adds 20.
        matrix.m[0][2] += matrix.m[0][0] * dx + matrix.m[0][1] * dy;
        matrix.m[1][2] += matrix.m[1][0] * dx + matrix.m[1][1] * dy;
    }
    const int rectWidth = rect.right - rect.left;
    const int rectHeight = rect.bottom - rect.top;
    const uint8_t* rectPixels = pixels + ptrdiff_t(rect.top) * pixelStride + ptrdiff_t(rect.left) * 4;
    const bool translationOnly = matrix.IsTranslationOnly();

    QGRect bounds;
    float minX, minY;
    matrix.TransformRect({0, 0, rectWidth, rectHeight}, bounds, minX, minY);
    const QGRect area = IntersectRect(bounds, clip ? *clip : QGRect{0, 0, kScreenWidth, kScreenHeight});
    if (IsEmptyRect(area))
        return false;
    const int x = area.left, y = area.top;
    const int w = area.right - area.left, h = area.bottom - area.top;
    uint8_t* out = target + ptrdiff_t(y) * targetStride + ptrdiff_t(x) * 4;

    const bool sourceIs32 = image->bitsPerPixel == 32;
    const bool keyed = image->hasColourKey;
    const uint8_t* from;
    int fromStride;
    bool warped = false;
    if (!translationOnly) {
        // An opaque picture at full alpha needs no composing, so it is warped straight into the
        // target. The matrix is still in target coordinates here, hence the region at x, y.
        if (!sourceIs32 && !keyed && alpha == 255) {
            imgprim::WarpAffineBilinear(rectPixels, pixelStride, rectWidth, rectHeight, target,
                                        targetStride, x, y, w, h, AffineOf(matrix));
            return true;
        }
        // Both out and the scratch begin at the visible area's corner, so the matrix is moved to
        // make that corner 0, 0.
        matrix.Translate(float(-x), float(-y));
        if (!raw) {
            // Premultiplied: each row is warped, faded and composed while it is in the cache.
            imgprim::WarpAffineBilinearOver(rectPixels, pixelStride, rectWidth, rectHeight, out, targetStride, 0,
                                            0, w, h, AffineOf(matrix), alpha);
            return true;
        }
        // Cleared because the warp leaves pixels outside the source alone and mixes edge pixels
        // with what lies beneath; remains of an earlier draw would show through.
        if (!EnsureScratchBuffer(true, h, w))
            return false;
        CQGScratchBuffer& scratch = SoftwareScratch();
        imgprim::WarpAffineBilinear(rectPixels, pixelStride, rectWidth, rectHeight, scratch.pixels,
                                    scratch.stride, 0, 0, w, h, AffineOf(matrix));
        from = scratch.pixels;
        fromStride = scratch.stride;
        warped = true;
    } else {
        // Skips the source pixels the clip cut off: with bounds starting at -5 and the area at 0,
        // reading starts 5 columns in.
        from = rectPixels + ptrdiff_t(y - bounds.top) * pixelStride + ptrdiff_t(x - bounds.left) * 4;
        fromStride = pixelStride;
    }

    // Sources without alpha of their own go straight to the target. A keyed picture that is also
    // faded can't, since one constant alpha would draw its transparent pixels too; it takes the
    // scratch way below.
    if (!sourceIs32 && !warped && !(keyed && alpha < 255)) {
        if (alpha < 255)
            imgprim::OverConstantAlpha(from, fromStride, out, targetStride, w, h, alpha);
        else if (keyed)
            CopyKeyedPixels(out, from, fromStride, targetStride, w, h);
        else
            imgprim::CopyColourChannels(from, fromStride, out, targetStride, w, h);
        return true;
    }
    if (alpha < 255) {
        // No clearing needed: the copy or multiply below writes the whole w x h area. A warped
        // picture is already in the scratch.
        if (!warped && !EnsureScratchBuffer(false, h, w))
            return false;
        CQGScratchBuffer& scratch = SoftwareScratch();
        if (raw) {
            // Straight alpha: only the coverage fades; scaling the colours too would darken them.
            if (!warped)
                imgprim::CopyPixels(from, fromStride, scratch.pixels, scratch.stride, w, h);
            imgprim::MultiplyAlphaChannel(scratch.pixels, scratch.stride, w, h, alpha);
        } else {
            // Premultiplied colours must fade along with their alpha: at alpha 128, colour 100
            // with alpha 200 becomes 50 with 100.
            imgprim::MultiplyByAlpha(from, fromStride, scratch.pixels, scratch.stride, w, h, alpha);
        }
        from = scratch.pixels;
        fromStride = scratch.stride;
    }
    if (raw)
        BlendStraightRows(h, out, from, fromStride, targetStride, w);
    else
        imgprim::OverPremultiplied(from, fromStride, out, targetStride, w, h);
    return true;
}

bool CQGImage::DrawImage(CQGImage* target, CQGImage* source, const QGRect& sourceRect,
                         const CQGMatrix* matrix, int alpha)
{
    if (!target || !source || source->width == 0 || source->height == 0)
        return false;
    // The software path writes 4-byte pixels.
    if (!target->pixels || target->bitsPerPixel != 32)
        return false;
    // Set ahead of the copy, as BlitImage reads either the source's own pixels or its software
    // copy, depending on the target.
    source->keepBothForms = 1;
    if (!source->CreateSoftwareCopy())
        return false;
    // The target's own size, because BlitImage's default clip is the screen and would let writes
    // run past a smaller image.
    const QGRect clip{0, 0, target->width, target->height};
    return BlitImage(source, sourceRect, matrix, alpha, &clip, target->pixels, target->stride,
                     target->useRawSource != 0);
}
