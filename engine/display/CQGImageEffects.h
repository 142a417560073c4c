#pragma once
// Pixel operations that build effect pictures at run time: blurred alpha for glows and
// shadows, alpha masks cut into pictures. The CQGImage members among them
// (PadFrameGutters, Bevel, FillPolygonMask, ClearAlphaInQuad, CreateBumpTexture) are declared
// with the image. None of them drops textures: callers that show the result through textures
// call CQGImage::ReleaseTextures afterwards. Window thread only (ApplyAlphaMask uses the
// shared software scratch buffer).

#include "engine/base/CQGMatrix.h"
#include "engine/base/QGGeometry.h"
#include "engine/display/AlphaMaskOps.h"

#include <cstdint>

class CQGImage;

// BoxBlurAlpha and StampAlphaMask, shared with the text renderer, are in AlphaMaskOps.h.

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
