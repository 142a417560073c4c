/*
 * Draw claims the whole screen as this layer's own rectangle, so a click anywhere can reach
 * OnLButtonDown, which closes the top screen.
 */
#include "game/screens/shared/CClickOverlayLayer.h"

#include "engine/layers/CQGHost.h"
#include "game/screens/shared/CloseDialog.h"

void CClickOverlayLayer::Draw()
{
    if (TracksDrawnRect())
        SetOwnDrawnRect(QGRect{0, 0, 1024, 768});
}

void CClickOverlayLayer::OnActivate()
{
    if (GetHost())
        GetHost()->AddMouseButtonLayer(this);
}

bool CClickOverlayLayer::OnLButtonDown(unsigned, int, int)
{
    CloseDialog(GetHost());
    return true;
}
