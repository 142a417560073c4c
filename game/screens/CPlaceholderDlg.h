#pragma once
// PLACEHOLDER base of the dialogs that later work builds (options, notices, the player
// dialogs, the after-story question): pushed like the real dialog, it closes itself at its
// first frame without a result, so the screen that opened it simply goes on. Each real dialog
// replaces its placeholder file and no longer derives from this.
#include "engine/layers/CQGScreen.h"

class CPlaceholderDlg : public CQGScreen {
public:
    void Create() override;
};
