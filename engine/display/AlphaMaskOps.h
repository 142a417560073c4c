#pragma once
// Alpha-channel operations the text renderer builds glyphs with: stamping an 8-bit coverage
// mask into a 32-bit picture and the box blur that softens a glyph into its drop shadow.

#include "engine/base/QGGeometry.h"

#include <cstdint>

class CQGImage;

// Box-blurs the last byte of each pixel of the source region (pixelStep bytes per pixel) into
// a target of (w + 2r) x (h + 2r) pixels with the region's pixel (0, 0) at target (r, r).
// Horizontal pass: target column k of region row y (into target row y + r) = the sum of
// source columns max(0, k - 2r) .. min(k, w - 1) / (2r + 1). Vertical pass over each target
// column: row l = the sum of rows max(0, l - r) .. min(l + r, h + 2r - 1) / (2r + 1). Only the
// last byte of each target pixel is written; callers clear the target first.
void BoxBlurAlpha(const QGRect& region, const uint8_t* source, int sourceStride,
                  int sourcePixelStep, uint8_t* target, int targetStride, int targetPixelStep,
                  int radius);

// An 8-bit mask placed at (x, y) of a picture.
struct CQGAlphaStamp {
    int x = 0;
    int y = 0;
    const uint8_t* mask = nullptr;
    int maskStride = 0;
    int height = 0;
    uint32_t colour = 0; // red | green << 8 | blue << 16
    bool setColour = false;
};

// Copies width x height mask bytes into the alpha of a 32-bit target (clipped to it); with
// setColour, blue, green and red of the colour go into every pixel whose mask byte is not 0.
// Other depths are left alone.
void StampAlphaMask(const CQGAlphaStamp& stamp, int width, CQGImage* target);
