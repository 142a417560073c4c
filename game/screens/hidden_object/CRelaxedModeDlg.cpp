/*
 * Loads the dialog's layer, keeps its check box, and on OK saves a ticked choice, closes the
 * dialog and tells the screen below.
 */
#include "game/screens/hidden_object/CRelaxedModeDlg.h"

#include <memory>

#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"

void CRelaxedModeDlg::Create()
{
    m_layer = AddLayer(std::make_unique<CQGLayer>("Data\\GameRelaxedMode.xml"));
    m_relaxedBox = dynamic_cast<CQGCheckBoxLayer*>(m_layer->FindChild(CHECKBOX_RELAXEDMODE));
}

bool CRelaxedModeDlg::OnCommand(int commandId)
{
    if (commandId != BTN_OK)
        return false;
    if (m_closed)
        return true;
    // Set before closing, so a second OK is consumed without closing or notifying again. The
    // profile is written before the screen below hears.
    m_closed = true;
    const bool relaxed = m_relaxedBox && m_relaxedBox->IsChecked();
    if (relaxed)
        if (CUserData* user = GetUserData())
            user->SetRelaxedMode(true);
    if (CQGScreen* below = CloseDialog(GetHost()))
        below->OnNotify(CHECKBOX_RELAXEDMODE, 0, relaxed ? 1 : 0, 0, 0);
    return true;
}
