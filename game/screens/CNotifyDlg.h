#pragma once
// PLACEHOLDER until the notice dialog is built: it closes at once (CPlaceholderDlg). The real
// dialog replaces this file.
#include "game/screens/CPlaceholderDlg.h"
#include "engine/base/CQGString.h"

class CNotifyDlg : public CPlaceholderDlg {
public:
    // An empty file means "Data\NotifyDlg.xml"; value: play the notice's sound.
    CNotifyDlg(const char* layerFile, bool value) : m_layerFile(layerFile), m_value(value) {}

    CQGString m_layerFile;
    bool m_value;
};
