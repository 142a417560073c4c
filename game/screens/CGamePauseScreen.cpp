/*
 * Builds the pause page under a click overlay, then gives one group of the page a transform that
 * cancels the engine's view scaling and shift.
 */
#include "game/screens/CGamePauseScreen.h"

#include <memory>

#include "engine/base/CQGMatrix.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerItem.h"
#include "game/content/ResourceIds.h"
#include "game/screens/CClickOverlayLayer.h"
#include "game/screens/LayerGroupItem.h"

// The view maps p to a * p + tx, so the position that lands on 0 is -tx / a. With a = 1.5 and tx =
// 120, x is -80 and xScale is about 0.667. Positions are cut to whole pixels towards zero. An
// identity view, or a zero scale that could not be divided by, returns false and leaves the
// outputs untouched.
bool CGamePauseScreen::InverseOfView(const CQGMatrix& view, int& x, int& y, float& xScale, float& yScale)
{
    if (view == CQGMatrix() || view.a() == 0 || view.d() == 0)
        return false;
    x = static_cast<int>(-(view.tx() / view.a()));
    y = static_cast<int>(-(view.ty() / view.d()));
    xScale = 1.0f / view.a();
    yScale = 1.0f / view.d();
    return true;
}

void CGamePauseScreen::Create()
{
    m_pauseLayer = AddLayer(std::make_unique<CQGLayer>("Data\\GamePaused.xml"));
    AddLayer(std::make_unique<CClickOverlayLayer>());
    if (!m_engine)
        return;
    int x = 0, y = 0;
    float xScale = 1, yScale = 1;
    if (!InverseOfView(m_engine->GetViewMatrix(), x, y, xScale, yScale))
        return;
    if (CQGLayerItemGroup* group = FindGroupItem(m_pauseLayer->m_content, ID_PAUSED_DISPLAY))
        group->SetTransform(0, 0, x, y, xScale, yScale, 0, 255);
}
