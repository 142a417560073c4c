#pragma once
// Pixel operations that build effect pictures at run time: blurred alpha for glows and
// shadows, alpha masks cut into pictures, glyph stamping. The CQGImage members among them
// (PadFrameGutters, Bevel, FillPolygonMask, ClearAlphaInQuad, CreateBumpTexture) are declared
// with the image. None of them drops textures: callers that show the result through textures
// call CQGImage::ReleaseTextures afterwards. Window thread only (ApplyAlphaMask uses the
// shared software scratch buffer).

#include "engine/base/CQGMatrix.h"
#include "engine/base/QGGeometry.h"

#include <cstdint>

class CQGImage;

// Box blur of the last byte of each pixel step (alpha of 32-bit pixels, the byte of 8-bit
// ones) of the region (its left and top address the source) into a target area 2r larger
// each way, with the region's pixel 0, 0 at target r, r. The target's first and last r rows
// must hold their initial values (callers clear the target first).
void BoxBlurAlpha(const QGRect& region, const uint8_t* source, int sourceStride, int sourceStep, uint8_t* target,
                  int targetStride, int targetStep, int radius);

// Glow or shadow alpha: the region's alpha blurred into the 32-bit target (which must hold
// region + 2r each way; its colour bytes are left as the caller filled them), the source
// knocked out of it when knockOut > 0, then scaled by strength / 2 unless strength is 2.
void BuildGlowImage(const CQGImage* source, CQGImage* target, const QGRect& region, int radius, int strength,
                    int knockOut);

// 255 minus the alpha of each pixel of the image (32-bit: the alpha byte; 8-bit: the byte;
// 24-bit pictures count as opaque) into an 8-bit buffer of the image's size.
void InvertAlphaToMask(uint8_t* target, const CQGImage* image, int targetStride);

// Multiplies the 32-bit target's alpha by the 8-bit mask's region placed through the matrix
// (bilinear when it does more than translate). False for a mask of zero size or another
// depth, a target that is not 32-bit, or a placement that misses the target.
bool ApplyAlphaMask(const QGRect& region, const CQGImage* mask, CQGImage* target, const CQGMatrix& matrix);

// Rows of an 8-bit mask to stamp into a picture's alpha.
struct QGMaskStamp {
    int x = 0; // target position of the mask's first byte (before the call's x offset)
    int y = 0;
    const uint8_t* mask = nullptr;
    int maskStride = 0;
    int height = 0;
    uint32_t colour = 0; // red | green << 8 | blue << 16
    bool useColour = false;
};

// Copies height rows of width mask bytes into the alpha of the 32-bit target at
// (stamp.x + x, stamp.y), clipped to the target; with useColour the colour goes into every
// pixel there whose mask byte is not 0.
void StampAlphaMask(const QGMaskStamp& stamp, int x, int width, CQGImage* target);
