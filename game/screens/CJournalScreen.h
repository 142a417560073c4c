#pragma once
// STAND-IN for the journal, until the journal issue builds it: it closes
// itself at its first frame (CPlaceholderDlg), so the scene that opened it simply goes on. The
// real screen replaces this file.
#include <cstdint>
#include "engine/base/CQGString.h"
#include "game/screens/CPlaceholderDlg.h"

class CJournalScreen : public CPlaceholderDlg {
public:
    explicit CJournalScreen(const char* sceneName) : m_sceneName(sceneName) {}

    CQGString m_sceneName;
};
