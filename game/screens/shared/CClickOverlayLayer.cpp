#include "game/screens/shared/CClickOverlayLayer.h"

#include "engine/layers/CQGHost.h"
#include "game/screens/shared/CloseDialog.h"

void CClickOverlayLayer::Draw()
{
    if (m_trackDrawnRect)
        m_drawnRect = QGRect{0, 0, 1024, 768};
}

void CClickOverlayLayer::OnActivate()
{
    if (m_engine && !m_inMouseButtonList)
        m_engine->AddMouseButtonLayer(this);
}

bool CClickOverlayLayer::OnLButtonDown(unsigned, int, int)
{
    CloseDialog(m_engine);
    return true;
}
