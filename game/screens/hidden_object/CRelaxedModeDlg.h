#pragma once
// The offer of the untimed hidden-object mode, in the place of a tip: a check box
// CHECKBOX_RELAXEDMODE and OK. A ticked box turns relaxed mode on (an unticked one leaves it as it
// was); the screen below then hears (CHECKBOX_RELAXEDMODE, 0, 1 when ticked else 0).
#include "engine/layers/CQGScreen.h"

class CQGCheckBoxLayer;

class CRelaxedModeDlg : public CQGScreen {
public:
    void Create() override;
    bool OnCommand(int commandId) override;

    CQGLayer* m_layer = nullptr;
    CQGCheckBoxLayer* m_relaxedBox = nullptr;

private:
    bool m_closed = false;
};
