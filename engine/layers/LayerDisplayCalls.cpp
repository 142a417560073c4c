/*
 * Supplies the default drawing operations behind the layer helpers as a table of replaceable
 * functions. The entries that need the display ask the engine host for it on every call, so the
 * table can be built before a display exists; until then lookups give null and nothing is drawn.
 * One table, built on first use, serves all callers, and a reset assigns new defaults into that
 * same object, so references to it stay valid.
 */
#include "engine/layers/LayerDisplayCalls.h"

#include <algorithm>

#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageEffects.h"
#include "engine/layers/CQGHost.h"

namespace {

// Only the size of the source rect counts, not its origin: source {10, 0, 42, 16} at (100, 50)
// gives {100, 50, 132, 66}, and a clip ending at x 120 cuts the right edge to 120. Without a
// source rect the image must not be null.
QGRect TouchedRect(int x, int y, CQGImage* image, const QGRect* clip, const QGRect* sourceRect,
                   const CQGMatrix* matrix)
{
    QGRect source = sourceRect ? *sourceRect : QGRect{0, 0, image->GetWidth(), image->GetHeight()};
    QGRect r{x, y, x + source.right - source.left, y + source.bottom - source.top};
    if (matrix) {
        // The matrix is applied to a rect at the origin and x, y are added afterwards, so the draw
        // position itself is not scaled or rotated.
        QGRect local{0, 0, source.right - source.left, source.bottom - source.top};
        float minX = 0, minY = 0;
        QGRect moved;
        matrix->TransformRect(local, moved, minX, minY);
        r = QGRect{moved.left + x, moved.top + y, moved.right + x, moved.bottom + y};
    }
    if (clip) {
        r.left = std::max(r.left, clip->left);
        r.top = std::max(r.top, clip->top);
        r.right = std::min(r.right, clip->right);
        r.bottom = std::min(r.bottom, clip->bottom);
    }
    // Clipping can leave an inverted rect; it becomes all zeros, which is why drawImage need
    // compare only left and right.
    if (r.right <= r.left || r.bottom <= r.top)
        return QGRect{};
    return r;
}

CQGDisplay* Display()
{
    CQGHost* host = GetEngineHost();
    return host ? host->GetDisplay() : nullptr;
}

LayerDisplayCalls Defaults()
{
    LayerDisplayCalls c;
    c.getImage = [](int id) -> CQGImage* {
        CQGDisplay* d = Display();
        return d ? d->FindImage(id) : nullptr;
    };
    c.drawImage = [](int x, int y, CQGImage* image, int alpha, const QGRect* clip, const QGRect* sourceRect,
                     const CQGMatrix* matrix) {
        QGRect touched = TouchedRect(x, y, image, clip, sourceRect, matrix);
        CQGDisplay* d = Display();
        if (!d || touched.right <= touched.left)
            return touched;
        // The display picks blending from the image and the alpha; the layer keeps its clipped rect.
        d->DrawImage(image, x, y, alpha, matrix, sourceRect, clip);
        return touched;
    };
    c.clearScreen = [](uint32_t colour, const QGRect& rect) {
        if (CQGDisplay* d = Display())
            d->ClearScreen(colour, rect);
    };
    c.fillRectAlpha = [](int alpha, const QGRect& rect, uint32_t colour) {
        if (CQGDisplay* d = Display())
            d->FillRectAlpha(alpha, rect, colour);
    };
    c.drawLine = [](const CQGVector2& from, const CQGVector2& to, uint32_t colour, int alpha, int width) {
        if (CQGDisplay* d = Display())
            d->DrawLine(from, to, colour, alpha, width);
    };
    c.createOffscreenImage = [](int width, int height) { return CQGImage::NewOffscreen32(width, height); };
    c.buildGlowImage = [](CQGImage* source, CQGImage* target, const QGRect& rect, int radius, int strength,
                          int knockOut) { BuildGlowImage(source, target, rect, radius, strength, knockOut); };
    c.applyAlphaMask = [](CQGImage* mask, CQGImage* target, const CQGMatrix& matrix) {
        ApplyAlphaMask(QGRect{0, 0, mask->GetWidth(), mask->GetHeight()}, mask, target, matrix);
    };
    c.getFont = [](int id) -> CQGImageText* {
        CQGDisplay* d = Display();
        return d ? d->GetFont(id) : nullptr;
    };
    return c;
}

LayerDisplayCalls& Calls()
{
    static LayerDisplayCalls calls = Defaults();
    return calls;
}

} // namespace

LayerDisplayCalls& GetLayerDisplayCalls() { return Calls(); }

void ResetLayerDisplayCalls() { Calls() = Defaults(); }
