#pragma once
// The question after the story: Play by a player whose story is completed tells how much of the
// journal is filled ("Data\PostStoryJournalComplete.xml" when all of it, else
// "Data\PostStoryJournalIncomplete.xml" with the share in its TEXT_TITLE) and asks whether to go
// on in the finished story (BTN_YES) or to play it again (BTN_NO). Playing again leaves the old
// result in the high scores without an owner, restarts the story and shows its opening.
#include <cstdint>

#include "engine/layers/CQGScreen.h"

class CPostStoryDlg : public CQGScreen {
public:
    void Create() override;
    bool OnCommand(int commandId) override;

    // The layer file for a journal share.
    static const char* LayerFileFor(int32_t percent);

    CQGLayer* m_layer = nullptr;

private:
    bool m_done = false;
};
