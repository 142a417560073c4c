#pragma once
// The main menu: the screen after the splash sequence and the one play returns to. Three layers
// (backdrop, the clock, the buttons with the greeting), the partner's logo when its picture is
// beside the program, the menu music, and the end of the play session that Play started. Play
// makes sure a player exists and tells once of a profile that had to be reset before a scene
// (or the opening cut scene) starts.
#include <cstdint>

#include "engine/layers/CQGScreen.h"

class CMenuLayer;

class CMenuScreen : public CQGScreen {
public:
    void Create() override;
    void OnFadeInDone() override;
    bool OnCommand(int commandId) override;
    // The player list closed with OK: greet the (maybe other) player. A player created while
    // Play was pending: Play again.
    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;

    // Play was pressed but a dialog had to come first; stays set for this menu's life.
    bool m_playPending = false;
    CMenuLayer* m_frontLayer = nullptr; // one of the screen's layers

private:
    void CreateLogoButton();
    void Greet();
    void Play();
};

// The seconds of a running play session are added to the profile's play time and the session
// ends; nothing while none runs.
void EndPlaySession();
// Starts a play session at the play clock when none runs.
void StartPlaySession();
