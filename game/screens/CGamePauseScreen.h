#pragma once
// STAND-IN for the pause screen pushed when the game loses the focus, until the menu issue builds it: it closes
// itself at its first frame (CPlaceholderDlg), so the scene that opened it simply goes on. The
// real screen replaces this file.
#include <cstdint>
#include "game/screens/CPlaceholderDlg.h"

class CGamePauseScreen : public CPlaceholderDlg {
public:
    CGamePauseScreen() = default;
};
