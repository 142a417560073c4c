#pragma once
// The new-player dialog: the player types a name into NEW_PLAYER_NAME and presses OK or Enter.
// The name is taken without its trailing white space; an empty name shows GRP_NEWPLAYER_TEXT and
// one that a player has already (in any capitals) shows GRP_NEWPLAYER_DUPLICATE, and the dialog
// stays. A name taken adds the player at the lowest free number and writes the player list; the
// first player of an empty list becomes current at once with a fresh profile. The screen below
// then hears (NEW_PLAYER_NAME, 0). Cancel closes without a word; while the list is empty there is
// nothing to go back to, so Cancel is hidden and OK moves to the middle.
#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CQGTextEntryLayer;

class CUserNameDlg : public CQGScreen {
public:
    void Create() override;
    bool OnCommand(int commandId) override;
    void OnEnterKey() override;
    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;

    // The name as it would be taken: the text without trailing white space.
    static CQGString TrimName(const char* text);
    // Takes the entry's name or shows why not; true when a player was created.
    bool Submit();

    CQGLayer* m_layer = nullptr;
    CQGTextEntryLayer* m_nameEntry = nullptr;

private:
    void HideMessages();

    bool m_closed = false;
};
