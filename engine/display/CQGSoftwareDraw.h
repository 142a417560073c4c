#pragma once
// The software drawing path: composes an image's premultiplied software copy into a 32-bit
// pixel buffer (the display's drawing target, or another image), 1:1 when the matrix only
// translates, else through a bilinear affine warp. Window thread only: the scratch buffer is
// shared by every software draw, warp and mask operation.

#include "engine/display/CQGImage.h"

#include <cstdint>

// One shared 32-bit buffer, grown on demand (by at least 512 x 512) and never shrunk.
struct CQGScratchBuffer {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    ~CQGScratchBuffer();
    void Free();
};

CQGScratchBuffer& SoftwareScratch();

// Makes the scratch at least (width + 4) x (rows + 4); with clear, that area (the whole
// buffer when it was just made) is zeroed. False when it cannot be allocated.
bool EnsureScratchBuffer(bool clear, int rows, int width);

// Draws the source rect of the image (its software copy, or with raw its own 32-bit pixels)
// through the matrix (identity when null; it maps the rect's own coordinates to the target)
// at alpha 0..255 into the target buffer, limited to the clip (0, 0, 1024, 768 when null).
// False only when nothing of the source falls inside the clip.
bool BlitImage(CQGImage* source, const QGRect& sourceRect, const CQGMatrix* matrix, int alpha,
               const QGRect* clip, uint8_t* target, int targetStride, bool raw);

// Source pixels with alpha other than 0 are written with alpha 255; the rest leave the target.
void CopyKeyedPixels(uint8_t* target, const uint8_t* source, int sourceStride, int targetStride,
                     int width, int rows);
// Straight-alpha Over (BlendRowOver) row by row.
void BlendStraightRows(int rows, uint8_t* target, const uint8_t* source, int sourceStride,
                       int targetStride, int width);
