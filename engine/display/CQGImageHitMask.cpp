// The hit-mask builders of CQGImage: one bit per pixel of a region, set where alpha exceeds
// the threshold, either as the pixels lie or as a matrix draws them.
#include "engine/display/CQGBitMask.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGSoftwareDraw.h"
#include "engine/display/ImagePrimitives.h"

#include <algorithm>

// The caller owns the new mask. An image without 32-bit pixels, or a rect that misses it, gives
// the mask as constructed rather than null. Bit (0, 0) stands for the corner of the clipped rect:
// with left at -5 and right at 10 the mask is 10 wide and starts at image column 0.
CQGBitMask* CQGImage::BuildHitMask(const QGRect* rect, int threshold)
{
    auto* mask = new CQGBitMask;
    if (!pixels || bitsPerPixel != 32)
        return mask;
    QGRect r = rect ? *rect : QGRect{0, 0, width, height};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    if (IsEmptyRect(r))
        return mask;
    CQGBitMask::Build(r.right - r.left, r.bottom - r.top, mask, Row(r.top) + ptrdiff_t(r.left) * 4,
                      stride, threshold);
    return mask;
}

CQGBitMask* CQGImage::BuildHitMaskTransformed(const QGRect* rect, const CQGMatrix& matrix,
                                              int threshold)
{
    // A pure shift leaves the pixels' places relative to each other unchanged, so the resampling
    // below is skipped.
    if (matrix.IsTranslationOnly())
        return BuildHitMask(rect, threshold);
    auto* mask = new CQGBitMask;
    if (!pixels || bitsPerPixel != 32)
        return mask;
    QGRect r = rect ? *rect : QGRect{0, 0, width, height};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    if (IsEmptyRect(r))
        return mask;
    const int regionWidth = r.right - r.left, regionHeight = r.bottom - r.top;
    QGRect bounds;
    float minX, minY;
    // The region is taken from (0, 0), so the matrix works on region coordinates, not on image
    // ones.
    matrix.TransformRect({0, 0, regionWidth, regionHeight}, bounds, minX, minY);
    const int maskWidth = bounds.right - bounds.left, maskHeight = bounds.bottom - bounds.top;
    if (maskWidth <= 0 || maskHeight <= 0 || maskWidth > 32767 || maskHeight > 32767)
        return mask;
    CQGMatrix placed = matrix;
    // Moves the drawn box to the origin of the scratch buffer; without this, parts at negative
    // coordinates would fall outside it.
    placed.Translate(-minX, -minY);
    // The height comes before the width in this call.
    if (!EnsureScratchBuffer(true, maskHeight, maskWidth))
        return mask;
    CQGScratchBuffer& scratch = SoftwareScratch();
    const imgprim::AffineCoefficients m{placed.m[0][0], placed.m[0][1], placed.m[0][2],
                                        placed.m[1][0], placed.m[1][1], placed.m[1][2]};
    imgprim::WarpAffineBilinear(Row(r.top) + ptrdiff_t(r.left) * 4, stride, regionWidth,
                                regionHeight, scratch.pixels, scratch.stride, 0, 0, maskWidth,
                                maskHeight, m);
    // The alpha now comes from the warped copy, so this has to run before the scratch is drawn
    // into again.
    CQGBitMask::Build(maskWidth, maskHeight, mask, scratch.pixels, scratch.stride, threshold);
    return mask;
}
