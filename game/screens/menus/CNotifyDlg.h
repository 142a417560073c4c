#pragma once
// A notice: one message from a layer file, closed with OK, after which the screen below hears
// (MSG_DIALOG_RESULT, 0, BTN_OK, value). A value that is not 0 is also a sound, played when the
// notice opens and again when its ANIEFFECT_COIN_FOUND effect reaches its keyframe 1.
//
// Without its layer file the notice has no OK: it closes itself at its first frame, reporting as
// OK would.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CNotifyDlg : public CQGScreen {
public:
    // An empty or null file means "Data\NotifyDlg.xml".
    CNotifyDlg(const char* layerFile, int32_t value);

    void Create() override;
    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    // BTN_OK closes the notice; other ids are not handled.
    bool OnCommand(int commandId) override;

    CQGString m_layerFile;
    int32_t m_value;
    CQGLayer* m_layer = nullptr;

private:
    void Close();

    bool m_closed = false;
};
