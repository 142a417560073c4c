/*
 * Registers a player under the first free numbered name once the first-frame layer calls back,
 * then closes itself and notifies the screen below.
 */
#include "game/screens/CUserNameDlg.h"

#include <memory>

#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/CFirstFrameLayer.h"
#include "game/screens/CloseDialog.h"

void CUserNameDlg::Create()
{
    AddLayer(std::make_unique<CFirstFrameLayer>([this] { Submit(); }));
}

void CUserNameDlg::Submit()
{
    CUserListData* players = GetUserList();
    CUserData* user = GetUserData();
    if (players && user) {
        CQGString name;
        // The empty name forces a first pass. With "Player 1" and "Player 2" taken, the loop ends
        // with "Player 3".
        for (int n = 1; name.IsEmpty() || players->HasUserName(name); ++n)
            name.Format("Player %d", n);
        const int32_t number = players->AddUser(name);
        // -1 means no current player; otherwise the loaded profile stays as it is.
        if (players->GetCurrentUser() == -1) {
            players->SetCurrentUser(number);
            user->Load(number, name, 0);
        }
        players->Save();
    }
    if (CQGScreen* below = CloseDialog(m_engine))
        below->OnNotify(NEW_PLAYER_NAME, 0, 0, 0, 0);
}
