/*
 * Offers a jump to a scene named by the question's own layer. Create reads the destination once;
 * Yes switches screens with it, while No, an empty destination or a layer that could not be added
 * leads to Decline. Both ways out share m_done, so the first one taken blocks the other.
 */
#include "game/screens/menus/CQuickSceneJumpDlg.h"

#include <memory>

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"
#include "game/screens/adventure/CGameAdventureScreen.h"

void CQuickSceneJumpDlg::Create()
{
    m_layer = AddDialogLayer(*this, std::make_unique<CQGLayer>(m_layerFile.c_str()), m_layerFile.c_str(),
                             "the question is declined", [this] { Decline(); });
    if (m_layer)
        m_destination = m_layer->GetContent()->GetConstantString(STRING_QUICK_JUMP_DESTINATION, true);
}

bool CQuickSceneJumpDlg::OnCommand(int commandId)
{
    if (commandId == BTN_YES) {
        if (m_destination.IsEmpty())
            Decline();
        else if (!m_done && GetHost()) {
            m_done = true;
            GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(m_destination.c_str()));
        }
        return true;
    }
    if (commandId == BTN_NO) {
        Decline();
        return true;
    }
    return false;
}

void CQuickSceneJumpDlg::Decline()
{
    if (m_done || !GetHost())
        return;
    m_done = true;
    // Capture and hover are dropped before the screen is removed, so the host does not keep
    // pointing at one of its layers.
    GetHost()->ReleaseCapture();
    GetHost()->ClearHoveredLayer();
    if (CQGScreen* below = GetHost()->RemoveTopScreen())
        below->SetActive(false, true);
    // The area the question covered has to be painted again.
    g_needsRedraw = true;
}
