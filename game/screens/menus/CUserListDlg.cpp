/*
 * Lets the player pick, add or delete profiles through a list box that mirrors the player list.
 * Fill copies the entries into rows, and later steps read a player back from the selected row. New
 * and Delete open further dialogs whose answers come back through OnNotify, which refills the list
 * or deletes the row. Choosing loads the profile and writes the list before the dialog closes and
 * the screen below is told.
 */
#include "game/screens/menus/CUserListDlg.h"

#include <memory>

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGListBoxLayer.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/ContentTextFormat.h"
#include "game/content/CSaveFolder.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/menus/CUserNameDlg.h"
#include "game/screens/shared/CloseDialog.h"
#include "game/screens/shared/LayerGroupItem.h"

namespace {

constexpr int kDeleteConfirmNumber = 3;

} // namespace

void CUserListDlg::Create()
{
    const char* file = "Data\\SelectPlayerDlg.xml";
    m_layer = AddDialogLayer(*this, std::make_unique<CQGLayer>(file), file, "the dialog closes",
                             [this] { CloseDialog(GetHost()); });
    if (!m_layer)
        return;
    m_listBox = dynamic_cast<CQGListBoxLayer*>(m_layer->FindChild(LISTBOX_USER));
    // The rows must be in place before UpdateDeleteButton, which enables Delete by their count.
    Fill(false);
    ShowGroupItem(m_layer->GetContent(), GRP_NEWPLAYER_TEXT, false);
    m_deleteTitle = m_layer->GetContent()->GetConstantString(USERLIST_DELETE_TITLE, true);
    m_deleteFormat = m_layer->GetContent()->GetConstantString(USERLIST_DELETE, true);
    m_deleteButton = m_layer->FindChild(BTN_DELETE);
    UpdateDeleteButton();
    if (GetHost())
        SetDimImage(GetHost()->GetDisplay()->GetImage(IMG_SP_SCREEN_FADE));
}

void CUserListDlg::Fill(bool selectLast)
{
    CUserListData* players = GetUserList();
    if (!m_listBox || !players)
        return;
    m_listBox->Clear();
    for (const CUserListEntry& entry : players->GetEntries()) {
        // The number goes in as the item's value and entry.value as its icon; ChooseSelected and
        // DeleteSelected rely on these places when they read a row back.
        m_listBox->AddItem(entry.name.c_str(), entry.number, entry.value);
        if (m_listBox->GetSelection() < 0)
            m_listBox->SetSelection(0);
        m_listBox->UpdateScrollButtons();
    }
    const int count = m_listBox->GetCount();
    if (count == 0)
        return;
    // Rows follow the order of the entries, so the list's current index is also a row. With three
    // players selectLast gives row 2, which is how OnNotify selects a newly added one; a negative
    // index falls back to row 0.
    int row = selectLast ? count - 1 : players->GetCurrentIndex();
    m_listBox->SetSelection(row < 0 ? 0 : row);
}

void CUserListDlg::UpdateDeleteButton()
{
    if (m_deleteButton)
        m_deleteButton->SetEnabled(m_listBox && m_listBox->GetCount() > 0);
}

bool CUserListDlg::OnCommand(int commandId)
{
    switch (commandId) {
    case BTN_NEW:
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CUserNameDlg>(), true, true, true);
        return true;
    case BTN_DELETE:
        if (GetHost() && m_listBox && m_listBox->GetCount() > 0 && m_listBox->GetSelection() >= 0) {
            auto confirm = std::make_unique<CConfirmDlg>(kDeleteConfirmNumber);
            confirm->SetTitle(m_deleteTitle.c_str());
            // The name is put into the question, but the row itself is not remembered:
            // DeleteSelected reads the selection again when the answer comes.
            confirm->SetMessage(FormatContentText(m_deleteFormat.c_str(), {m_listBox->GetItemText(m_listBox->GetSelection())}).c_str());
            GetHost()->PushScreen(std::move(confirm), true, true, true);
        }
        return true;
    case BTN_OK:
        if (m_listBox && m_listBox->GetCount() > 0)
            ChooseSelected();
        else if (m_layer)
            ShowGroupItem(m_layer->GetContent(), GRP_NEWPLAYER_TEXT, true);
        return true;
    default:
        return false;
    }
}

bool CUserListDlg::OnCommandDblClk(int commandId)
{
    if (commandId != LISTBOX_USER)
        return false;
    return OnCommand(BTN_OK);
}

void CUserListDlg::ChooseSelected()
{
    CUserListData* players = GetUserList();
    CUserData* user = GetUserData();
    const int row = m_listBox->GetSelection();
    // m_closed rejects a second OK or double click while the dialog is closing, so the profile is
    // not loaded twice.
    if (m_closed || !players || !user || row < 0 || row >= m_listBox->GetCount())
        return;
    const int32_t number = m_listBox->GetItemValue(row);
    players->SetCurrentUser(number);
    // Loading comes before the screen below is notified, so that screen finds the chosen player's
    // data in memory.
    user->Load(number, m_listBox->GetItemText(row), m_listBox->GetItemIcon(row));
    players->Save();
    m_closed = true;
    if (CQGScreen* below = CloseDialog(GetHost()))
        below->OnNotify(MSG_PLAYER_CHOSEN, 0, BTN_OK, 0, 0);
}

void CUserListDlg::OnNotify(int senderId, int event, intptr_t arg1, intptr_t, intptr_t)
{
    if (senderId == NEW_PLAYER_NAME && event == 0) {
        Fill(true);
        if (m_layer)
            ShowGroupItem(m_layer->GetContent(), GRP_NEWPLAYER_TEXT, false);
    } else if (senderId == MSG_DIALOG_RESULT && static_cast<uint16_t>(arg1) == BTN_YES) {
        DeleteSelected();
    }
    // Runs after every notification, since adding and deleting both change the row count; once the
    // last row is gone, Delete is disabled.
    UpdateDeleteButton();
}

void CUserListDlg::DeleteSelected()
{
    CUserListData* players = GetUserList();
    if (!players || !m_listBox)
        return;
    const int row = m_listBox->GetSelection();
    if (row < 0 || row >= m_listBox->GetCount())
        return;
    // Number and name are taken while the row still exists, because RemoveItem below takes it
    // away. The scores, files and list entry are all found through the number.
    const int32_t number = m_listBox->GetItemValue(row);
    const CQGString name = m_listBox->GetItemText(row);
    // Missing high scores do not stop the deletion; the files and the entry are still removed.
    if (CHighScoreData* scores = GetHighScores()) {
        scores->DetachPlayer(number, name, m_listBox->GetItemIcon(row));
        scores->DetachStoryRow(number);
    }
    GameSaveFolder().Delete(GameSaveFolder().GetProfilePath(number));
    GameSaveFolder().DeleteMatching(CSaveFolder::GetSceneSavePattern(number));
    players->RemoveUser(number);
    m_listBox->RemoveItem(row);
    // A deleted current player leaves no current player until one is chosen.
    players->GetCurrentUser();
    // Saved last, so the written list lacks the entry and has its current player already settled.
    players->Save();
}
