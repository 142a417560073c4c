#pragma once
// STAND-IN for the goals screen, until the goals issue builds it: it closes
// itself at its first frame (CPlaceholderDlg), so the scene that opened it simply goes on. The
// real screen replaces this file.
#include <cstdint>
#include "game/screens/CPlaceholderDlg.h"

class CGoalScreen : public CPlaceholderDlg {
public:
    CGoalScreen() = default;
};
