#pragma once
// A one-line text over a background, drawn by the effect itself: style 0 a dark box (the
// inventory bar's item names), style 2 the information bubble IMG_INFOTEXT_POPUP, any other
// style the exit bubble IMG_NAVTEXT_POPUP. A bubble picture has a 20-pixel cap at either end
// and a 102-pixel middle that is repeated to the text's width; the bubble reaches 10 pixels past
// the text on both sides. The effect's alignment places the text around its position.
#include <cstdint>

#include "engine/animation/CQGAnimationEffect.h"

class CHintTextAniEffect : public CQGAnimationEffect {
public:
    CHintTextAniEffect() : CQGAnimationEffect(true) {}
    // A copy of a template effect (its keyframes, font and text), drawn by this class.
    explicit CHintTextAniEffect(const CQGAnimationEffect& effectTemplate);

    void DrawCustom(const CQGMatrix& transform, int alpha) override;

    void SetBubble(const char* text, int style)
    {
        m_style = style;
        SetText(text);
    }
    // The bubble's box around the text.
    int GetBubbleWidth() const { return m_contentWidth + 20; }
    int GetBubbleHeight() const;

    // One piece of the bubble's middle: source columns [from, from + width) drawn at the pen.
    struct MiddlePiece {
        int from;
        int width;
    };
    // The middle pieces of a bubble around a text of width w, and how far the pen moves after
    // the last of them (w - 20 when there is none; zero or negative for narrow texts).
    static int LayoutMiddle(int w, MiddlePiece* pieces, int maxPieces, int& count);

    int m_style = 0;
};
