#pragma once
// The high-score table of the story: one list row per filled story row, in rank order, with
// the player's name, the play time and the journal's share, formatted by the layer file's
// STR_TIME_FORMAT (hours, minutes) and STR_PERCENTAGE_FORMAT. Before the first real result the
// table holds ten invented rows named by STRING_DEFAULT_USERS. BTN_CLOSE closes it without a
// result.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CQGListBoxLayer;

class CHighScoreDlg : public CQGScreen {
public:
    void Create() override;
    bool OnCommand(int commandId) override;

    // The list rows afresh from the story rows.
    void FillStoryList();

    CQGLayer* m_layer = nullptr;
    CQGListBoxLayer* m_listBox = nullptr;
    CQGString m_timeFormat;
    CQGString m_percentFormat;

private:
    bool m_closed = false;
};
