/*
 * Draws a line of text and the background behind it in one custom draw. DrawCustom first turns the
 * effect's anchor into the text's top-left corner, and both background and text are placed from
 * that origin. For a bubble, LayoutMiddle splits the width between the caps into pieces, and a pen
 * matrix moves from left to right across them.
 */
#include "game/screens/shared/CHintTextAniEffect.h"

#include <string>

#include "engine/display/CQGAlign.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/ResourceIds.h"

namespace {

constexpr int kCapWidth = 20;
constexpr int kMiddleFrom = 20;
constexpr int kMiddleWidth = 102;
constexpr int kRightCapFrom = 122;
constexpr int kBoxAlpha = 160;
constexpr int kMaxChars = 2001;

// Where the text's top-left lies from the effect's anchor for an alignment.
void AlignmentOffset(int alignment, int w, int h, int& dx, int& dy)
{
    // A centred text of 100 by 20 starts 50 pixels left of the anchor and 10 above it. Alignments
    // not listed put the top-left corner on the anchor itself.
    switch (alignment) {
    case ALIGN_CENTER: dx = -w / 2; dy = -h / 2; break;
    case ALIGN_LEFT: dx = 0; dy = -h / 2; break;
    case ALIGN_RIGHT: dx = -w; dy = -h / 2; break;
    case ALIGN_TOP: dx = -w / 2; dy = 0; break;
    case ALIGN_BOTTOM: dx = -w / 2; dy = -h; break;
    case ALIGN_RIGHT_TOP: dx = -w; dy = 0; break;
    case ALIGN_LEFT_BOTTOM: dx = 0; dy = -h; break;
    case ALIGN_RIGHT_BOTTOM: dx = -w; dy = -h; break;
    default: dx = 0; dy = 0; break;
    }
}

// The matrix moved by (dx, dy) in its own coordinates.
CQGMatrix Moved(const CQGMatrix& m, float dx, float dy)
{
    CQGMatrix step;
    step.Translate(dx, dy);
    CQGMatrix out;
    CQGMatrix::Multiply(out, m, step);
    return out;
}

} // namespace

CHintTextAniEffect::CHintTextAniEffect(const CQGAnimationEffect& effectTemplate) : CQGAnimationEffect(effectTemplate)
{
    // A copied template need not have this set, and the class does its drawing in DrawCustom.
    m_customDraw = true;
}

int CHintTextAniEffect::GetBubbleHeight() const
{
    if (m_style == 0)
        return m_contentHeight;
    return m_contentHeight > 40 ? m_contentHeight : 40;
}

int CHintTextAniEffect::LayoutMiddle(int w, MiddlePiece* pieces, int maxPieces, int& count)
{
    count = 0;
    // The bubble is w + 20 wide and its two caps take 40, which leaves w - 20 for the middle.
    const int middle = w - kCapWidth;
    if (middle > kMiddleWidth) {
        // For w = 250 the middle is 230: 127 / 102 + 1 gives two full pieces, and 127 % 102 + 1 a
        // last one of 26. Counting from 123 keeps that last piece between 1 and 102, so it is
        // never empty.
        const int full = (w - 123) / kMiddleWidth + 1;
        for (int i = 0; i < full && count < maxPieces; ++i)
            pieces[count++] = {kMiddleFrom, kMiddleWidth};
        const int rest = (w - 123) % kMiddleWidth + 1;
        if (count < maxPieces)
            pieces[count++] = {kMiddleFrom, rest};
        return rest;
    }
    if (middle > 0 && count < maxPieces)
        pieces[count++] = {kMiddleFrom, middle};
    // For a text narrower than 20 this is negative and pulls the right cap back over the left one:
    // at w = 15 by 5 pixels, which keeps the total at 35.
    return middle;
}

void CHintTextAniEffect::DrawCustom(const CQGMatrix& transform, int alpha)
{
    if (!m_layer || m_text.IsEmpty())
        return;
    const int w = m_contentWidth;
    const int h = m_contentHeight;
    int dx = 0;
    int dy = 0;
    AlignmentOffset(m_alignment, w, h, dx, dy);
    const CQGMatrix origin = Moved(transform, static_cast<float>(dx), static_cast<float>(dy));
    const float x = origin.tx();
    const float y = origin.ty();

    if (m_style == 0) {
        // The box takes only the position from the matrix, and its alpha is fixed; scaling and
        // fading act on the text alone.
        const QGRect box{static_cast<int>(x) - 2, static_cast<int>(y), static_cast<int>(x) + w,
                         static_cast<int>(y) + h - 2};
        m_layer->FillRectAlpha(box, kBoxAlpha, 0);
    } else {
        const int picture = m_style == 2 ? IMG_INFOTEXT_POPUP : IMG_NAVTEXT_POPUP;
        const int pictureHeight = m_layer->GetImageInfo(picture).height;
        // Centres the picture on the text's height and lifts it 2 pixels: a picture 40 high around
        // a text 20 high starts 12 above the text.
        CQGMatrix pen = Moved(origin, -10.0f, -(static_cast<float>(pictureHeight - h)) * 0.5f - 2.0f);
        const QGRect leftCap{0, 0, kCapWidth, pictureHeight};
        m_layer->DrawImageById(picture, 0, 0, &leftCap, &pen, alpha, nullptr);
        // Every step goes through Moved, so the pieces still join when the transform is scaled.
        pen = Moved(pen, static_cast<float>(kCapWidth), 0);
        MiddlePiece pieces[32];
        int count = 0;
        const int lastMove = LayoutMiddle(w, pieces, 32, count);
        for (int i = 0; i < count; ++i) {
            const QGRect source{pieces[i].from, 0, pieces[i].from + pieces[i].width, pictureHeight};
            m_layer->DrawImageById(picture, 0, 0, &source, &pen, alpha, nullptr);
            // The last piece is not stepped over here; the move by lastMove after the loop does
            // that, and it also serves when there are no pieces.
            if (i + 1 < count)
                pen = Moved(pen, static_cast<float>(pieces[i].width), 0);
        }
        pen = Moved(pen, static_cast<float>(lastMove), 0);
        const QGRect rightCap{kRightCapFrom, 0, kRightCapFrom + kCapWidth, pictureHeight};
        m_layer->DrawImageById(picture, 0, 0, &rightCap, &pen, alpha, nullptr);
    }

    if (!m_font)
        return;
    const std::string line = std::string(m_text.c_str()).substr(0, kMaxChars);
    CQGLayerTextTarget target(m_layer);
    m_font->DrawTextTransformed(&target, origin, ALIGN_LEFT_TOP, line.c_str(), alpha);
}
