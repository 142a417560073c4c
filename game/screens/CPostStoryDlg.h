#pragma once
// PLACEHOLDER until the after-story question is built: it closes at once (CPlaceholderDlg). The real
// dialog replaces this file.
#include "game/screens/CPlaceholderDlg.h"

class CPostStoryDlg : public CPlaceholderDlg {
public:
    CPostStoryDlg() = default;
};
