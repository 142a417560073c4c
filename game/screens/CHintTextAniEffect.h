#pragma once
// STAND-IN for the caption bubble (a text on a stretched three-slice picture: exit names on
// IMG_NAVTEXT_POPUP, information texts on IMG_INFOTEXT_POPUP), until the hint issue builds
// it: a copy of its template effect that shows the text alone, its size the text's plus a
// margin. The real effect replaces this file.
#include <cstdint>

#include "engine/animation/CQGAnimationEffect.h"

class CHintTextAniEffect : public CQGAnimationEffect {
public:
    explicit CHintTextAniEffect(const CQGAnimationEffect& effectTemplate) : CQGAnimationEffect(effectTemplate) {}

    // style 1: exit caption; 2: information text.
    void SetBubble(const char* text, int style)
    {
        m_style = style;
        SetText(text);
    }
    // The bubble's box: the text with 20 pixels either side, at least the bubble picture's 40
    // pixels high.
    int GetBubbleWidth() const { return m_contentWidth + 40; }
    int GetBubbleHeight() const { return m_contentHeight > 40 ? m_contentHeight : 40; }

    int m_style = 0;
};
