#pragma once
// PLACEHOLDER until the new-player dialog is built: nobody can type a name yet, so at its first
// frame it creates a player named "Player 1" (or the next free "Player n") the way the dialog
// does, writes the player list, closes and tells the screen below (NEW_PLAYER_NAME, 0). The new
// player becomes current whenever no player is current, so Play can go on. The real dialog
// replaces this file.
#include "engine/layers/CQGScreen.h"

class CUserNameDlg : public CQGScreen {
public:
    void Create() override;

private:
    void Submit();
};
