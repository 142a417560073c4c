/*
 * Shows a message and reports its closing to the screen below. The value given at construction
 * serves twice, as the sound to play and as the second argument of that report. OK and a layer
 * that could not be added both end in Close.
 */
#include "game/screens/menus/CNotifyDlg.h"

#include <memory>

#include "engine/layers/CQGLayer.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"

CNotifyDlg::CNotifyDlg(const char* layerFile, int32_t value)
    : m_layerFile(layerFile && *layerFile ? layerFile : "Data\\NotifyDlg.xml"), m_value(value)
{
}

void CNotifyDlg::Create()
{
    m_layer = AddDialogLayer(*this, std::make_unique<CQGLayer>(m_layerFile.c_str()), m_layerFile.c_str(),
                             "the notice closes", [this] { Close(); });
    if (m_layer && m_value != 0)
        PlaySoundEffect(m_value);
}

void CNotifyDlg::OnNotify(int senderId, int event, intptr_t arg1, intptr_t, intptr_t)
{
    // The cast keeps the low 16 bits of arg1, so 0x20001 counts as keyframe 1 as well.
    if (senderId == ANIEFFECT_COIN_FOUND && event == NOTIFY_KEYFRAME_REACHED && static_cast<uint16_t>(arg1) == 1 && m_value != 0)
        PlaySoundEffect(m_value);
}

bool CNotifyDlg::OnCommand(int commandId)
{
    if (commandId != BTN_OK)
        return false;
    Close();
    return true;
}

void CNotifyDlg::Close()
{
    if (m_closed)
        return;
    // Set before CloseDialog, so a second OK while the dialog is going away neither closes another
    // screen nor reports twice.
    m_closed = true;
    if (CQGScreen* below = CloseDialog(GetHost()))
        below->OnNotify(MSG_DIALOG_RESULT, 0, BTN_OK, m_value, 0);
}
