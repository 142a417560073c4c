#pragma once
// STAND-IN for the in-game menu over a scene (game type 11), until the menu issue builds it: it closes
// itself at its first frame (CPlaceholderDlg), so the scene that opened it simply goes on. The
// real screen replaces this file.
#include <cstdint>
#include "game/screens/CPlaceholderDlg.h"

class CGameMenuScreen : public CPlaceholderDlg {
public:
    CGameMenuScreen(int32_t gameType, CQGScreen* owner) : m_gameType(gameType), m_owner(owner) {}

    int32_t m_gameType;
    CQGScreen* m_owner;
};
