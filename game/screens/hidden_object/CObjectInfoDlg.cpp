/*
 * Shows the text of a found object in a small dialog. CObjectInfoDlg adds a CObjectInfoLayer and
 * passes it the object; the layer reads its text rectangle in OnCreate, draws the text in Draw and
 * closes the dialog on BTN_OK.
 */
#include "game/screens/hidden_object/CObjectInfoDlg.h"

#include <memory>

#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"

void CObjectInfoDlg::Create()
{
    m_layer = AddLayer(std::make_unique<CObjectInfoLayer>("Data\\ObjectInfoDlg.xml", m_object));
    PlaySoundEffect(IDR_OGG_HINT_POPUP);
}

void CObjectInfoLayer::OnCreate()
{
    if (GetContent())
        m_textRect = GetContent()->GetConstantRect(RECT_OBJECT_INFO, true);
}

void CObjectInfoLayer::OnActivate()
{
    // Joining the command list is what brings BTN_OK to OnCommand; the flag keeps a repeated
    // activation from registering the layer twice.
    if (GetScreen() && !m_joinedCommands) {
        m_joinedCommands = true;
        GetScreen()->RegisterCommandLayer(this);
    }
}

void CObjectInfoLayer::Draw()
{
    CQGImageText* font = GetHost() ? GetHost()->GetDisplay()->GetFont(FONT_WHITE_TOP) : nullptr;
    if (!font || !m_object || m_object->m_specialInfo.IsEmpty())
        return;
    CQGLayerTextTarget target(this);
    // The rectangle gives the start point and, as differences of its edges, the width and height
    // for wrapping.
    font->DrawWrappedAt(&target, m_textRect.left, m_textRect.top, m_object->m_specialInfo.c_str(), font->lineHeight,
                        m_textRect.right - m_textRect.left, m_textRect.bottom - m_textRect.top, false);
}

bool CObjectInfoLayer::OnCommand(int commandId)
{
    if (commandId != BTN_OK)
        return false;
    CloseDialogOnce(GetHost(), m_closed);
    return true;
}
