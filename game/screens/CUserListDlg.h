#pragma once
// PLACEHOLDER until the player list is built: it closes at once (CPlaceholderDlg). The real
// dialog replaces this file.
#include "game/screens/CPlaceholderDlg.h"

class CUserListDlg : public CPlaceholderDlg {
public:
    CUserListDlg() = default;
};
