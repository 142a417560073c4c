// The drawing, image and constant helpers every layer offers: layer-local coordinates, the
// screen's fade alpha and the layer's alpha multiplied in, the layer's clip, and what was
// drawn added to the drawn rect.
#include <algorithm>
#include <cstdint>

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGVector2.h"
#include "engine/display/CQGBitMask.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageEffects.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGScreen.h"

namespace {

// Offset-only matrix for the image-into-image helpers, which take a matrix rather than a position.
CQGMatrix Translation(int x, int y)
{
    CQGMatrix m;
    m.Translate(static_cast<float>(x), static_cast<float>(y));
    return m;
}

// What a draw of the image covers on the screen, whether or not the display drew it: the layer's
// drawn rect (its hit area) follows what it asked to draw.
QGRect TouchedRect(int x, int y, CQGImage* image, const QGRect* clip, const QGRect* sourceRect,
                   const CQGMatrix* matrix)
{
    // Without a source rect the whole image counts; only the source's size matters here, not its
    // position in the image.
    QGRect source = sourceRect ? *sourceRect : QGRect{0, 0, image->GetWidth(), image->GetHeight()};
    QGRect r{x, y, x + source.right - source.left, y + source.bottom - source.top};
    if (matrix) {
        // The matrix works on a rect starting at the origin, and x and y are added afterwards.
        // Transforming the already placed rect would scale or turn the position as well.
        QGRect local{0, 0, source.right - source.left, source.bottom - source.top};
        float minX = 0, minY = 0;
        QGRect moved;
        matrix->TransformRect(local, moved, minX, minY);
        r = QGRect{moved.left + x, moved.top + y, moved.right + x, moved.bottom + y};
    }
    // The clip must already be in screen coordinates, like x and y.
    if (clip) {
        r.left = std::max(r.left, clip->left);
        r.top = std::max(r.top, clip->top);
        r.right = std::min(r.right, clip->right);
        r.bottom = std::min(r.bottom, clip->bottom);
    }
    // A draw that falls wholly outside the clip leaves crossed edges, so it is reported as a
    // default rect instead.
    if (r.right <= r.left || r.bottom <= r.top)
        return QGRect{};
    return r;
}

} // namespace

// Cells of a sheet lie two pixels apart, so each step is the frame size plus 2. With 4 columns, at
// least 2 rows and frames of 30 by 20, index 5 is column 1, row 1, which gives left 32 and top 22.
QGRect GetStripCellRect(int index, int columns, int rows, int sheetWidth, int sheetHeight)
{
    if (columns <= 0 || rows <= 0)
        return QGRect{};
    int frameWidth = CQGImage::FrameExtent(sheetWidth, columns);
    int frameHeight = CQGImage::FrameExtent(sheetHeight, rows);
    // An index out of range picks the nearest end: -1 gives the first cell, and one past the end
    // gives the last. The check above keeps the upper bound at 0 or more.
    index = std::clamp(index, 0, columns * rows - 1);
    int left = (index % columns) * (frameWidth + 2);
    int top = (index / columns) * (frameHeight + 2);
    return QGRect{left, top, left + frameWidth, top + frameHeight};
}

// Copies the whole source at full alpha, with its top left corner at (x, y) of the target. No
// layer is involved, so no fade or clip applies.
void DrawImageIntoImage(CQGImage* target, int x, int y, CQGImage* source)
{
    if (!target || !source)
        return;
    CQGMatrix m = Translation(x, y);
    CQGImage::DrawImage(target, source, QGRect{0, 0, source->GetWidth(), source->GetHeight()}, &m, 255);
}

// The untransformed matrix lays the mask over the target from the target's top left corner.
void ApplyAlphaMaskImage(CQGImage* mask, CQGImage* target)
{
    if (!mask || !target)
        return;
    ApplyAlphaMask(QGRect{0, 0, mask->GetWidth(), mask->GetHeight()}, mask, target, CQGMatrix());
}

// Each factor is applied in turn and rounded down, and a factor of 255 is skipped. Alpha 200 with
// the screen at 128 gives 100, and a layer alpha of 128 then brings it to 50.
int CQGLayer::ApplyAlphaRule(int alpha) const
{
    int screen = ScreenAlpha();
    if (screen != 255)
        alpha = alpha * screen / 255;
    if (m_alpha != 255)
        alpha = alpha * m_alpha / 255;
    return alpha;
}

// Both clips are layer-local; they are intersected first and then moved to the screen once. False
// means there is no clip at all, and out is left untouched, so callers must check the result
// before using it.
bool CQGLayer::ClipRule(const QGRect* callerClip, QGRect& out) const
{
    if (!m_clipRect && !callerClip)
        return false;
    QGRect local = m_clipRect && callerClip ? IntersectRect(*m_clipRect, *callerClip) : (m_clipRect ? *m_clipRect : *callerClip);
    out = OffsetRect(local, GetScreenPosition());
    return true;
}

// The rect must already be in screen coordinates. It only ever grows the drawn rect, and only
// while tracking is on.
void CQGLayer::AddDrawn(const QGRect& rect)
{
    if (m_trackDrawnRect)
        m_drawnRect = UnionRect(m_drawnRect, rect);
}

bool CQGLayer::FindPackedCell(int id, int& sheetId, QGRect& cell) const
{
    // Packed cells are defined by layer files (the global content first, then the layer's
    // own); without a content there is no cell.
    return m_content && m_content->GetPackedCell(id, sheetId, cell, true);
}

// ---------------------------------------------------------------------------------------------
// To the screen

void CQGLayer::DrawImage(CQGImage* image, int x, int y, int alpha, const QGRect* sourceRect, const CQGMatrix* matrix,
                         const QGRect* clip)
{
    // Lookups by id may pass a null image on to here, which draws nothing and leaves the drawn
    // rect alone.
    if (!image)
        return;
    QGPoint p = GetScreenPosition();
    QGRect screenClip;
    bool hasClip = ClipRule(clip, screenClip);
    const QGRect* screenClipOrNull = hasClip ? &screenClip : nullptr;
    // Worked out without the display, so the hit area grows even when the layer has none to draw
    // on.
    QGRect touched = TouchedRect(x + p.x, y + p.y, image, screenClipOrNull, sourceRect, matrix);
    CQGDisplay* display = DisplayOf(this);
    if (display)
        display->DrawImage(image, x + p.x, y + p.y, ApplyAlphaRule(alpha), matrix, sourceRect, screenClipOrNull);
    AddDrawn(touched);
}

// An id that names an image of its own wins over a packed cell with the same id. The packed result
// is ignored, so an unknown id silently draws nothing.
void CQGLayer::DrawImageById(int id, int x, int y, const QGRect* sourceRect, const CQGMatrix* matrix, int alpha,
                             const QGRect* clip)
{
    if (CQGImage* image = DisplayImageOf(this, id)) {
        DrawImage(image, x, y, alpha, sourceRect, matrix, clip);
        return;
    }
    DrawPackedImage(id, x, y, sourceRect, matrix, alpha, clip);
}

// True means the id is a packed cell, not that anything was painted: the sheet's image may still
// be null.
bool CQGLayer::DrawPackedImage(int id, int x, int y, const QGRect* sourceRect, const CQGMatrix* matrix, int alpha,
                               const QGRect* clip)
{
    int sheetId = 0;
    QGRect cell;
    if (!FindPackedCell(id, sheetId, cell))
        return false;
    // The caller's source rect is relative to the cell, so it is moved onto the sheet and cut to
    // the cell to keep neighbouring cells out. For a cell {100, 50, 140, 80}, a source of {30, 0,
    // 60, 10} becomes {130, 50, 160, 60} and is cut to {130, 50, 140, 60}.
    QGRect source = sourceRect ? IntersectRect(OffsetRect(*sourceRect, QGPoint{cell.left, cell.top}), cell) : cell;
    DrawImage(DisplayImageOf(this, sheetId), x, y, alpha, &source, matrix, clip);
    return true;
}

void CQGLayer::FillRect(const QGRect& rect, uint32_t colour)
{
    // Rect and clip are both layer-local here, so they must be intersected before the move to the
    // screen.
    QGRect r = m_clipRect ? IntersectRect(rect, *m_clipRect) : rect;
    if (IsEmptyRect(r))
        return;
    r = OffsetRect(r, GetScreenPosition());
    int screen = ScreenAlpha();
    if (CQGDisplay* display = DisplayOf(this)) {
        // With no fade the area is simply set to the colour; during a fade it is blended using the
        // screen's alpha.
        if (screen == 255)
            display->ClearScreen(colour, r);
        else
            display->FillRectAlpha(screen, r, colour);
    }
    AddDrawn(r);
}

// The alpha goes to the display as given. A caller that wants the screen's fade must put it in
// beforehand, as DrawLine does.
void CQGLayer::FillRectAlpha(const QGRect& rect, int alpha, uint32_t colour)
{
    QGRect r = m_clipRect ? IntersectRect(rect, *m_clipRect) : rect;
    if (IsEmptyRect(r))
        return;
    r = OffsetRect(r, GetScreenPosition());
    if (CQGDisplay* display = DisplayOf(this))
        display->FillRectAlpha(alpha, r, colour);
    AddDrawn(r);
}

// Straight lines become filled rects one pixel thick whose far end is left out: from (10, 5) to
// (14, 5) fills {10, 5, 14, 6}, the pixels 10 to 13.
void CQGLayer::DrawLine(uint32_t colour, int x1, int y1, int x2, int y2)
{
    QGRect r;
    if (x1 == x2) {
        r = QGRect{x1, y1, x2 + 1, y2};
    } else if (y1 == y2) {
        r = QGRect{x1, y1, x2, y2 + 1};
    } else {
        // Sloped lines are moved to the screen like straight ones; the display clips them.
        QGPoint p = GetScreenPosition();
        CQGVector2 from(static_cast<float>(x1 + p.x), static_cast<float>(y1 + p.y));
        CQGVector2 to(static_cast<float>(x2 + p.x), static_cast<float>(y2 + p.y));
        if (CQGDisplay* display = DisplayOf(this))
            display->DrawLine(from, to, colour, ScreenAlpha(), 1);
        // The ends can come in either order, so the box is built from minimum and maximum; the
        // extra 1 takes in the last pixel on each axis.
        AddDrawn(QGRect{std::min(x1, x2) + p.x, std::min(y1, y2) + p.y, std::max(x1, x2) + p.x + 1,
                        std::max(y1, y2) + p.y + 1});
        return;
    }
    // The rect is still layer-local, since both fill methods clip it and move it to the screen
    // themselves.
    int screen = ScreenAlpha();
    if (screen < 255)
        FillRectAlpha(r, screen, colour);
    else
        FillRect(r, colour);
}

// The right and bottom sides lie on rect.right and rect.bottom, so {0, 0, 10, 5} covers columns 0
// to 10 and rows 0 to 5.
void CQGLayer::DrawRectOutline(const QGRect& rect, uint32_t colour)
{
    DrawLine(colour, rect.left, rect.top, rect.right, rect.top);
    DrawLine(colour, rect.right, rect.top, rect.right, rect.bottom);
    // Lines leave out their far end, so this one runs a pixel further to fill the bottom right
    // corner.
    DrawLine(colour, rect.left, rect.bottom, rect.right + 1, rect.bottom);
    DrawLine(colour, rect.left, rect.top, rect.left, rect.bottom);
}

// The points are used as screen coordinates: no layer position or clip is applied, and the drawn
// rect does not grow. The line's own alpha of 200 follows the fade, so a screen at 128 gives 100.
void CQGLayer::DrawGuideLine(const CQGVector2& from, const CQGVector2& to)
{
    if (CQGDisplay* display = DisplayOf(this))
        display->DrawLine(from, to, 0xD0D0D0, 200 * ScreenAlpha() / 255, 3);
}

// ---------------------------------------------------------------------------------------------
// Into images

void CQGLayer::CopyImageIntoImage(const QGRect* sourceRect, CQGImage* source, CQGImage* target,
                                  const CQGMatrix& matrix, int alpha)
{
    // Drawing into an image ignores the layer's position, clip and alpha and the screen's fade;
    // the matrix and alpha are passed on as given.
    if (!source || !target)
        return;
    QGRect rect = sourceRect ? *sourceRect : QGRect{0, 0, source->GetWidth(), source->GetHeight()};
    CQGImage::DrawImage(target, source, rect, &matrix, alpha);
}

void CQGLayer::DrawImageByIdIntoImage(int id, CQGImage* target, int x, int y, const QGRect* sourceRect, int alpha)
{
    DrawImageByIdIntoImageTransformed(id, target, Translation(x, y), sourceRect, alpha);
}

void CQGLayer::DrawImageByIdIntoImageTransformed(int id, CQGImage* target, const CQGMatrix& matrix,
                                                 const QGRect* sourceRect, int alpha)
{
    // Same order of lookup as DrawImageById: an image of its own first, then a packed cell.
    if (CQGImage* image = DisplayImageOf(this, id)) {
        CopyImageIntoImage(sourceRect, image, target, matrix, alpha);
        return;
    }
    DrawPackedImageIntoImage(id, target, sourceRect, matrix, alpha);
}

bool CQGLayer::DrawPackedImageIntoImage(int id, CQGImage* target, const QGRect* sourceRect, const CQGMatrix& matrix,
                                        int alpha)
{
    int sheetId = 0;
    QGRect cell;
    if (!FindPackedCell(id, sheetId, cell))
        return false;
    // As on the screen, the source rect is relative to the cell and may not reach beyond it.
    QGRect source = sourceRect ? IntersectRect(OffsetRect(*sourceRect, QGPoint{cell.left, cell.top}), cell) : cell;
    CopyImageIntoImage(&source, DisplayImageOf(this, sheetId), target, matrix, alpha);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Glow images

std::unique_ptr<CQGImage> CQGLayer::CreateGlowImageById(int id, uint32_t colour)
{
    QGRect cell;
    bool isCell = false;
    CQGImage* source = FindImageById(id, cell, isCell);
    // An unknown id counts as size 0, so the caller gets a blank 40 by 40 picture rather than
    // null.
    int width = source ? (isCell ? cell.right - cell.left : source->GetWidth()) : 0;
    int height = source ? (isCell ? cell.bottom - cell.top : source->GetHeight()) : 0;
    // The 40 leaves a margin of 20, the glow radius used below, on every side: a 64 by 32 image
    // gives 104 by 72.
    std::unique_ptr<CQGImage> glow = CQGImage::NewOffscreen32(width + 40, height + 40);
    if (!glow)
        return nullptr;
    // This is where the glow gets its colour, with the top byte zero. ApplyGlow takes the colour
    // too but does not use it.
    glow->Clear(colour & 0xFFFFFF);
    if (source)
        ApplyGlow(isCell ? &cell : nullptr, source, glow.get(), colour, 20, 5, 20);
    return glow;
}

std::unique_ptr<CQGImage> CQGLayer::CreateGlowImage(CQGImage* source, uint32_t colour, int radius, int strength)
{
    if (!source)
        return nullptr;
    // A radius from a layer file can be any number. A glow is a few pixels wide: one of
    // thousands would make a picture of hundreds of megabytes and blur it for seconds, so a
    // radius past kMostGlowRadius gives no picture, as one whose size is past an int.
    if (radius > kMostGlowRadius)
        return nullptr;
    // Summed in 64 bits, so a size too large for an int is caught by the check below instead of
    // overflowing.
    const int64_t width = int64_t(source->GetWidth()) + 2 * int64_t(radius);
    const int64_t height = int64_t(source->GetHeight()) + 2 * int64_t(radius);
    if (width > INT32_MAX || height > INT32_MAX)
        return nullptr;
    std::unique_ptr<CQGImage> glow = CQGImage::NewOffscreen32(int(width), int(height));
    if (!glow)
        return nullptr;
    glow->Clear(colour & 0xFFFFFF);
    ApplyGlow(nullptr, source, glow.get(), colour, radius, strength, 0);
    return glow;
}

// Needs a 32-bit source with its pixels present. Otherwise the target stays as it was, and the
// glow creators return just the cleared picture.
void CQGLayer::ApplyGlow(const QGRect* sourceRect, CQGImage* source, CQGImage* target, uint32_t /*colour*/,
                         int radius, int strength, int knockOut)
{
    if (!source || !target || !source->pixels || source->bitsPerPixel != 32)
        return;
    QGRect rect = sourceRect ? *sourceRect : QGRect{0, 0, source->GetWidth(), source->GetHeight()};
    BuildGlowImage(source, target, rect, radius, strength, knockOut);
}

// ---------------------------------------------------------------------------------------------
// Image queries

CQGImage* CQGLayer::FindImageById(int id, QGRect& cellRect, bool& isCell)
{
    // The result has three forms: an image of its own with isCell false, a sheet with isCell true
    // and cellRect set, or null. Callers may read cellRect only when isCell is true.
    isCell = false;
    if (CQGImage* image = DisplayImageOf(this, id))
        return image;
    int sheetId = 0;
    if (!FindPackedCell(id, sheetId, cellRect))
        return nullptr;
    CQGImage* sheet = DisplayImageOf(this, sheetId);
    // A known cell whose sheet has no image counts as not found.
    isCell = sheet != nullptr;
    return sheet;
}

CQGImageInfo CQGLayer::GetImageInfo(int id)
{
    CQGImageInfo info;
    QGRect cell;
    bool isCell = false;
    CQGImage* image = FindImageById(id, cell, isCell);
    if (!image)
        return info;
    info = DescribeImage(*image);
    // For a packed cell only the size is its own; the bit depth and colour key are those of the
    // sheet.
    if (isCell) {
        info.width = cell.right - cell.left;
        info.height = cell.bottom - cell.top;
    }
    return info;
}

CQGImageInfo DescribeImage(CQGImage& image)
{
    CQGImageInfo info;
    info.width = image.GetWidth();
    info.height = image.GetHeight();
    info.bitsPerPixel = image.bitsPerPixel;
    info.hasColourKey = image.hasColourKey;
    // The image keeps its key as blue | green << 8 | red << 16.
    uint32_t key = image.colourKey;
    // Swaps the red and blue bytes and keeps green, so a key of 0x112233 is reported as 0x332211.
    info.colourKey = static_cast<int32_t>(((key >> 16) & 0xFF) | (key & 0xFF00) | ((key & 0xFF) << 16));
    return info;
}

bool CQGLayer::HitTestImage(int id, int x, int y, int radius)
{
    if (x < 0 || y < 0)
        return false;
    QGRect cell;
    bool isCell = false;
    CQGImage* image = FindImageById(id, cell, isCell);
    if (!image)
        return false;
    if (!isCell)
        return image->HitTest(x, y, 10, radius, nullptr);
    if (x > cell.right - cell.left || y > cell.bottom - cell.top)
        return false;
    // The point is relative to the cell and the test runs on the sheet: in a cell with left 100, x
    // 7 is tested at 107.
    return image->HitTest(cell.left + x, cell.top + y, 10, radius, &cell);
}

std::unique_ptr<CQGBitMask> CQGLayer::CreateHitMaskById(int id)
{
    QGRect cell;
    bool isCell = false;
    CQGImage* image = FindImageById(id, cell, isCell);
    if (!image)
        return nullptr;
    // The caller owns the mask. A null rect stands for the whole image.
    return std::unique_ptr<CQGBitMask>(image->BuildHitMask(isCell ? &cell : nullptr, 100));
}

std::unique_ptr<CQGImage> CQGLayer::CreateImageCopyById(int id)
{
    if (!m_content)
        return nullptr;
    QGRect cell;
    bool isCell = false;
    CQGImage* image = FindImageById(id, cell, isCell);
    if (!image)
        return nullptr;
    int width = isCell ? cell.right - cell.left : image->GetWidth();
    int height = isCell ? cell.bottom - cell.top : image->GetHeight();
    std::unique_ptr<CQGImage> copy = CQGImage::NewOffscreen32(width, height);
    if (copy) {
        int sheetId = id;
        // FindImageById gives the sheet's image but not its id, which the copy below needs, so the
        // cell is looked up again.
        if (isCell)
            FindPackedCell(id, sheetId, cell);
        copy->CopyFromImageAt(sheetId, isCell ? cell.left : 0, isCell ? cell.top : 0);
    }
    return copy;
}

void CQGLayer::ShareContentFrom(CQGLayer* other)
{
    // Only packed cells of a layer file are shared; a layer without content has none to give.
    if (!other || !other->m_content)
        return;
    // The copy needs a content to write to, so a layer without one gets an empty one first.
    if (!m_content)
        AdoptContent(std::make_unique<CQGLayerContent>());
    CQGLayerContent::CopyPackedCells(other->m_content, m_content);
}

bool CQGLayer::IsContentImageLoaded(int id) const
{
    if (!m_content)
        return false;
    // Only delayed images are looked at, so an id not listed among them answers false.
    const CQGContentImageMap& images = m_content->GetDelayedImages();
    auto it = images.find(id);
    return it != images.end() && it->second.acquired;
}

// ---------------------------------------------------------------------------------------------
// Constants: defined by layer files; without a content every lookup answers "none".

QGRect CQGLayer::GetConstantRect(int id) const { return m_content ? m_content->GetConstantRect(id, true) : QGRect{}; }

QGPoint CQGLayer::GetConstantPoint(int id) const
{
    // Without a content the answer is a default point, which a caller cannot tell from a constant
    // of that value.
    return m_content ? m_content->GetConstantPoint(id, true) : QGPoint{};
}

const char* CQGLayer::GetConstantString(int id) const
{
    return m_content ? m_content->GetConstantString(id, true) : nullptr;
}

const char* CQGLayer::LookupStringMap(int mapId, const char* key) const
{
    if (!m_content)
        return nullptr;
    auto* map = m_content->GetConstantCollectionAs<CQGLayerConstantStringMap>(true, mapId);
    // A missing map gives null, just as a missing content does.
    return map ? map->Find(key) : nullptr;
}

CQGKeyframeTable CQGLayer::GetAnimationSequence(int id) const
{
    if (!m_content)
        return nullptr;
    auto* sequence = m_content->GetConstantCollectionAs<CQGLayerConstantAniSeqArray>(true, id);
    // Hands out the sequence's own table, shared, or null when there is no such sequence.
    return sequence ? sequence->Share() : nullptr;
}
