#pragma once
// A yes-or-no question that takes the player straight to a scene: the layer file names its
// destination in STRING_QUICK_JUMP_DESTINATION. Yes switches to that scene; No removes the
// question at once, without a fade. A layer file without a destination can only be declined.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CQuickSceneJumpDlg : public CQGScreen {
public:
    explicit CQuickSceneJumpDlg(const char* layerFile) : m_layerFile(layerFile) {}

    void Create() override;
    bool OnCommand(int commandId) override;

    CQGString m_layerFile;
    CQGString m_destination;
    CQGLayer* m_layer = nullptr;

private:
    void Decline();

    bool m_done = false;
};
