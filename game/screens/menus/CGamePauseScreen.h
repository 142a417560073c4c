#pragma once
// The pause screen shown over a scene while the game has lost the focus: the "paused" page of
// "Data\GamePaused.xml", closed by a click anywhere. Under a scaled presentation (wide screen, a
// custom size) its group ID_PAUSED_DISPLAY is drawn in the display's own pixels, unscaled and
// unshifted, while the rest of the page follows the presentation.
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGScreen.h"

class CGamePauseScreen : public CQGScreen {
public:
    void Create() override;

    // What undoes the scaled presentation for ID_PAUSED_DISPLAY, given the screen pixels that
    // show the logical picture: the position and the scale; false for a presentation that
    // neither scales nor moves (drawn unchanged). The hint zoom's view transform plays no part.
    static bool InverseOfPresentation(const QGRect& presentation, int& x, int& y, float& xScale, float& yScale);

    CQGLayer* m_pauseLayer = nullptr;
};
