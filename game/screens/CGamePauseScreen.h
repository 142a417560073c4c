#pragma once
// The pause screen shown over a scene while the game has lost the focus: the "paused" page of
// "Data\GamePaused.xml", closed by a click anywhere. Under a scaled presentation (wide screen, a
// custom size) its group ID_PAUSED_DISPLAY is drawn in the display's own pixels, unscaled and
// unshifted, while the rest of the page follows the presentation.
#include "engine/layers/CQGScreen.h"

class CQGMatrix;

class CGamePauseScreen : public CQGScreen {
public:
    void Create() override;

    // What undoes a view transform for ID_PAUSED_DISPLAY: the position and the scale; false for
    // a transform that does not scale or move (drawn unchanged).
    static bool InverseOfView(const CQGMatrix& view, int& x, int& y, float& xScale, float& yScale);

    CQGLayer* m_pauseLayer = nullptr;
};
