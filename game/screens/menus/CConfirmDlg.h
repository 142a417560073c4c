#pragma once
// A yes-or-no question pushed above the screen that asks it. The answer, BTN_YES or BTN_NO,
// goes to the screen below with the caller's tag as (MSG_DIALOG_RESULT, 0, button, tag, 0);
// that screen decides what it means (No is reported too). The layer comes from a layer file,
// or from "Data\ConfirmDlg<n>.xml" by number; a title and a message, when given, replace the
// texts of its TEXT_TITLE and TEXT_MESSAGE items.
//
// A dialog whose layer file cannot be read has no buttons: it answers No at its first frame,
// so a missing file never leaves the game waiting for an answer it cannot give.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CConfirmDlg : public CQGScreen {
public:
    // The screen's tag, set by the caller before the push, is returned with the answer; 0 by
    // default.
    explicit CConfirmDlg(int32_t number);
    explicit CConfirmDlg(const char* layerFile);

    void SetTitle(const char* text) { m_title = text; }
    void SetMessage(const char* text) { m_message = text; }

    void Create() override;
    // BTN_YES and BTN_NO close the dialog and report the answer; other ids are not handled.
    bool OnCommand(int commandId) override;

    // The file the layer is read from.
    CQGString GetLayerFile() const;

    CQGString m_layerFile;
    int32_t m_number = 0;
    CQGString m_title;
    CQGString m_message;
    CQGLayer* m_layer = nullptr;

private:
    void Answer(int button);

    bool m_answered = false;
};
