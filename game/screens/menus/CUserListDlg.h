#pragma once
// The select-player dialog: the players of the player list in a list box, with New (the
// new-player dialog), Delete (after a question) and OK. OK, or a double click on a row, makes the
// row's player current with that player's profile, writes the list and tells the screen below
// (MSG_PLAYER_CHOSEN, 0, BTN_OK). The dialog is left only so: with no player left, OK shows
// GRP_NEWPLAYER_TEXT and stays.
//
// Deleting a player keeps that player's high-score rows without an owner and removes the
// profile, its scene saves and its entry. The profile in memory is left alone: a deleted
// current player leaves the list with no current player, and no profile is written until a
// player is chosen, so the deleted profile is never written again.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CQGListBoxLayer;

class CUserListDlg : public CQGScreen {
public:
    void Create() override;
    bool OnCommand(int commandId) override;
    bool OnCommandDblClk(int commandId) override;
    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;

    // The rows afresh from the list; the last row selected when asked, else the current
    // player's (row 0 without one).
    void Fill(bool selectLast);
    // The selected row's player: profiles, saves and entry removed, the list written.
    void DeleteSelected();

    CQGLayer* m_layer = nullptr;
    CQGListBoxLayer* m_listBox = nullptr;
    CQGLayer* m_deleteButton = nullptr;
    CQGString m_deleteTitle;
    CQGString m_deleteFormat;

private:
    void ChooseSelected();
    void UpdateDeleteButton();

    bool m_closed = false;
};
