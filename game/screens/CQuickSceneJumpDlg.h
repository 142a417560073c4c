#pragma once
// STAND-IN for the quick-jump dialog, until the issue of the end-of-story screens builds it: it closes
// itself at its first frame (CPlaceholderDlg), so the scene that opened it simply goes on. The
// real screen replaces this file.
#include <cstdint>
#include "engine/base/CQGString.h"
#include "game/screens/CPlaceholderDlg.h"

class CQuickSceneJumpDlg : public CPlaceholderDlg {
public:
    explicit CQuickSceneJumpDlg(const char* sceneCode) : m_sceneCode(sceneCode) {}

    CQGString m_sceneCode;
};
