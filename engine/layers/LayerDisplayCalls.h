#pragma once
// Every display and image-effect operation the layer and screen drawing helpers use, in one
// place. Each entry defaults to the running engine's display where it offers the operation;
// tests replace entries to watch what the helpers draw.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/QGGeometry.h"

class CQGImage;
class CQGImageText;
class CQGMatrix;
class CQGVector2;

struct LayerDisplayCalls {
    // The image registered under the id, or null.
    std::function<CQGImage*(int id)> getImage;
    // Draws source rect (whole image when null) of image at screen (x, y) through matrix at
    // alpha, clipped; the rectangle it touched (empty when nothing).
    std::function<QGRect(int x, int y, CQGImage* image, int alpha, const QGRect* clip, const QGRect* sourceRect,
                         const CQGMatrix* matrix)>
        drawImage;
    // Opaque fill of a screen rect; red | green << 8 | blue << 16.
    std::function<void(uint32_t colour, const QGRect& rect)> clearScreen;
    std::function<void(int alpha, const QGRect& rect, uint32_t colour)> fillRectAlpha;
    std::function<void(const CQGVector2& from, const CQGVector2& to, uint32_t colour, int alpha, int width)> drawLine;
    // A new 32-bit offscreen image, owned by the caller.
    std::function<std::unique_ptr<CQGImage>(int width, int height)> createOffscreenImage;
    // The glow of the source rect of source into target (the image effects).
    std::function<void(CQGImage* source, CQGImage* target, const QGRect& rect, int radius, int strength,
                       int knockOut)>
        buildGlowImage;
    // The 8-bit mask becomes the target's alpha through the matrix.
    std::function<void(CQGImage* mask, CQGImage* target, const CQGMatrix& matrix)> applyAlphaMask;
    // The font the display holds under the id, or null (layer files name fonts by id).
    std::function<CQGImageText*(int id)> getFont;
};

// The calls in use; Reset puts the defaults back.
LayerDisplayCalls& GetLayerDisplayCalls();
void ResetLayerDisplayCalls();
