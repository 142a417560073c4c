#pragma once
// STAND-IN for the "paused" overlay drawn over a scene while a menu or the pause screen covers
// it, until the menu issue builds it: it only keeps whether it is shown and at what alpha. The
// real layer replaces this file.
#include "engine/layers/CQGLayer.h"

class CGamePausedLayer : public CQGLayer {
public:
    CGamePausedLayer() = default;

    // Shown, fading to alpha over ms.
    void FadeTo(int alpha, int /*ms*/)
    {
        m_targetAlpha = alpha;
        SetVisible(true);
    }
    void Hide() { SetVisible(false); }

    int m_targetAlpha = 0;
};
