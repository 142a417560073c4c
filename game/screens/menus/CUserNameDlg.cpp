/*
 * Create builds the dialog from its layer file and finds the name entry in it. OK and the Enter
 * key both end in Submit, the one place where a player is added, while any edit of the text leads
 * to HideMessages. m_closed is shared by Submit and Cancel, so a dialog that is already closing
 * takes no further name.
 */
#include "game/screens/menus/CUserNameDlg.h"

#include <algorithm>
#include <memory>

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"
#include "game/screens/shared/LayerGroupItem.h"

namespace {

constexpr int kMaxSelection = 1000;

} // namespace

CQGString CUserNameDlg::TrimName(const char* text)
{
    CQGString name(text);
    name.TrimTrailingSpace();
    return name;
}

void CUserNameDlg::Create()
{
    const char* file = "Data\\NewPlayerDlg.xml";
    // Without the file nobody could type a name: leave, as Cancel would.
    m_layer = AddDialogLayer(*this, std::make_unique<CQGLayer>(file), file, "the dialog closes",
                             [this] { CloseDialog(GetHost()); });
    // Nothing below can work without the layer. m_nameEntry then stays null, which makes Submit
    // return false.
    if (!m_layer)
        return;
    HideMessages();
    m_nameEntry = dynamic_cast<CQGTextEntryLayer*>(m_layer->FindChild(NEW_PLAYER_NAME));
    if (m_nameEntry) {
        m_nameEntry->SetNotifyTarget(true, false, 0);
    }
    CUserListData* players = GetUserList();
    CQGLayer* ok = m_layer->FindChild(BTN_OK);
    CQGLayer* cancel = m_layer->FindChild(BTN_CANCEL);
    // The halved distance puts OK midway between the two buttons' old places: with OK at x 300 and
    // Cancel at 500 it moves by 100 to 400.
    if (players && players->GetEntries().empty() && cancel) {
        cancel->SetVisible(false);
        if (ok)
            ok->MoveBy((cancel->GetX() - ok->GetX()) / 2, 0);
    }
    if (GetHost())
        SetDimImage(GetHost()->GetDisplay()->GetImage(IMG_NP_SCREEN_FADE));
}

void CUserNameDlg::HideMessages()
{
    if (!m_layer)
        return;
    ShowGroupItem(m_layer->GetContent(), GRP_NEWPLAYER_TEXT, false);
    ShowGroupItem(m_layer->GetContent(), GRP_NEWPLAYER_DUPLICATE, false);
}

bool CUserNameDlg::OnCommand(int commandId)
{
    switch (commandId) {
    case NEW_PLAYER_NAME:
        HideMessages();
        return true;
    case BTN_OK:
        Submit();
        return true;
    case BTN_CANCEL:
        CloseDialogOnce(GetHost(), m_closed);
        return true;
    default:
        return false;
    }
}

void CUserNameDlg::OnEnterKey() { Submit(); }

void CUserNameDlg::OnNotify(int senderId, int event, intptr_t, intptr_t, intptr_t)
{
    if (senderId == NEW_PLAYER_NAME && event == NOTIFY_TEXT_CHANGED)
        HideMessages();
}

bool CUserNameDlg::Submit()
{
    CUserListData* players = GetUserList();
    CUserData* user = GetUserData();
    // m_closed stops a second Enter or click from adding another player after the first was taken.
    if (m_closed || !m_nameEntry || !players || !user)
        return false;
    const CQGString name = TrimName(m_nameEntry->GetText().c_str());
    if (name.IsEmpty()) {
        // A text of blanks only is wiped here. The message comes after the wipe, because a text
        // change reported to OnNotify would hide it again.
        m_nameEntry->Clear();
        ShowGroupItem(m_layer->GetContent(), GRP_NEWPLAYER_TEXT, true);
        return false;
    }
    if (players->HasUserName(name)) {
        // The whole name is selected, up to kMaxSelection characters, so that typing replaces it.
        m_nameEntry->Select(0, std::min(m_nameEntry->GetText().GetLength(), kMaxSelection));
        ShowGroupItem(m_layer->GetContent(), GRP_NEWPLAYER_DUPLICATE, true);
        return false;
    }
    // Read before AddUser, since the list is no longer empty afterwards.
    const bool wasEmpty = players->GetEntries().empty();
    const int32_t number = players->AddUser(name);
    if (wasEmpty) {
        players->SetCurrentUser(number);
        user->Load(number, name, 0);
    }
    players->Save();
    // Set before the dialog closes and the screen below is told, so a call back into Submit from
    // there does nothing.
    m_closed = true;
    if (CQGScreen* below = CloseDialog(GetHost()))
        below->OnNotify(NEW_PLAYER_NAME, 0, 0, 0, 0);
    return true;
}
