#pragma once
// PLACEHOLDER until the options dialog is built: it closes at once (CPlaceholderDlg). The real
// dialog replaces this file.
#include "game/screens/CPlaceholderDlg.h"

class COptionsDlg : public CPlaceholderDlg {
public:
    // owner: the scene screen that opened it, or null from the main menu.
    explicit COptionsDlg(CQGScreen* owner) : m_owner(owner) {}

    CQGScreen* m_owner;
};
