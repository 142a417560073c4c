/*
 * Shows the pause page and keeps one group of it free of the display's scaling. Create puts the
 * click overlay above the page, then asks InverseOfPresentation for the transform that cancels the
 * presentation. Without a scaled display the page is left as the file lays it out.
 */
#include "game/screens/menus/CGamePauseScreen.h"

#include <memory>

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerItem.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CClickOverlayLayer.h"
#include "game/screens/shared/LayerGroupItem.h"

bool CGamePauseScreen::InverseOfPresentation(const QGRect& presentation, int& x, int& y, float& xScale,
                                             float& yScale)
{
    const int width = presentation.right - presentation.left, height = presentation.bottom - presentation.top;
    // An empty or inverted rectangle is refused here, which also keeps the divisions below from
    // dividing by zero.
    if (width <= 0 || height <= 0 || presentation == kLogicalScreenRect)
        return false;
    // For a presentation from (240, 0) to (1680, 1080) both scales are 1440 / 1024 = 1080 / 768 =
    // 1.40625. The position becomes (-170, 0), as the cast cuts -170.67 toward zero, and the
    // inverse scale is about 0.711.
    const float sx = float(width) / 1024.0f, sy = float(height) / 768.0f;
    x = static_cast<int>(-(float(presentation.left) / sx));
    y = static_cast<int>(-(float(presentation.top) / sy));
    xScale = 1.0f / sx;
    yScale = 1.0f / sy;
    return true;
}

void CGamePauseScreen::Create()
{
    m_pauseLayer = AddLayer(std::make_unique<CQGLayer>("Data\\GamePaused.xml"));
    AddLayer(std::make_unique<CClickOverlayLayer>());
    const CQGDisplay* display = GetHost() ? GetHost()->GetDisplay() : nullptr;
    if (!display || !display->m_scaled)
        return;
    int x = 0, y = 0;
    float xScale = 1, yScale = 1;
    if (!InverseOfPresentation(display->m_presentation, x, y, xScale, yScale))
        return;
    if (CQGLayerItemGroup* group = FindGroupItem(m_pauseLayer->GetContent(), ID_PAUSED_DISPLAY))
        group->SetTransform(0, 0, x, y, xScale, yScale, 0, 255);
}
