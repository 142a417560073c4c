/*
 * Asks a yes-or-no question and reports one answer to the screen below. The constructor fixes
 * which layer file is used, Create loads it and overlays the caller's texts, and both buttons end
 * in Answer. The title, message and tag must therefore be set before the dialog is pushed.
 */
#include "game/screens/menus/CConfirmDlg.h"


#include "engine/layers/CQGLayer.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"
#include "game/screens/shared/LayerTextItem.h"

CConfirmDlg::CConfirmDlg(int32_t number) : m_number(number) { SetTag(0); }

CConfirmDlg::CConfirmDlg(const char* layerFile) : m_layerFile(layerFile) { SetTag(0); }

CQGString CConfirmDlg::GetLayerFile() const
{
    // A file name given to the constructor wins over the number; with number 2 and no name the
    // result is "Data\ConfirmDlg2.xml".
    if (!m_layerFile.IsEmpty())
        return m_layerFile;
    CQGString file;
    file.Format("Data\\ConfirmDlg%d.xml", m_number);
    return file;
}

void CConfirmDlg::Create()
{
    const CQGString file = GetLayerFile();
    m_layer = AddDialogLayer(*this, std::make_unique<CQGLayer>(file.c_str()), file.c_str(), "the question is answered No",
                             [this] { Answer(BTN_NO); });
    if (!m_layer)
        return;
    // An empty text keeps the file's own, even after another dialog of the file changed it.
    SetLayerText(m_layer->GetContent(), TEXT_TITLE, m_title.c_str());
    SetLayerText(m_layer->GetContent(), TEXT_MESSAGE, m_message.c_str());
}

bool CConfirmDlg::OnCommand(int commandId)
{
    if (commandId != BTN_YES && commandId != BTN_NO)
        return false;
    Answer(commandId);
    return true;
}

void CConfirmDlg::Answer(int button)
{
    // Only the first answer counts, so a second click cannot close another screen or report twice.
    if (m_answered)
        return;
    m_answered = true;
    // With no screen below, the dialog still closes and the answer goes nowhere.
    if (CQGScreen* below = CloseDialog(GetHost()))
        below->OnNotify(MSG_DIALOG_RESULT, 0, button, GetTag(), 0);
}
