#pragma once
// The screen of one adventure scene, built for its scene code by every route into a scene and
// replaced whole when the player leaves. It enters the scene in the profile, stacks the scene's
// seven layers (bottom to top: scene, journal element, paused overlay, inventory bar, button
// bar, top layer, hint zoom), starts the scene's music, answers the scene buttons' commands and
// its dialogs' answers, delivers a cleared hidden-object scene's reward after the fade-in, asks
// once about automatic hints, and pauses the game when the application loses the focus. The
// play itself is the scene layer's.
#include <cstdint>
#include <memory>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CGameAdventureButtonLayer;
class CGameAdventureLayer;
class CGameAdventureUILayer;
class CGamePausedLayer;
class CGameTopLayer;
class CHintZoomLayer;
class CJournalElementLayer;

class CGameAdventureScreen : public CQGScreen {
public:
    explicit CGameAdventureScreen(const char* sceneCode);
    // The voice-over stops and the music no longer ducks under voices.
    ~CGameAdventureScreen() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Create() override;
    void OnAppActivate(bool active) override;
    bool OnCommand(int commandId) override;
    void OnActiveChanged() override;
    void OnFadeInDone() override;

    void ShowSkipButton();
    void HideSkipButton();
    // The travel map, opaque over the scene.
    void OpenMap();
    // While this screen is the active one: the paused overlay and the pause screen.
    void ShowPauseScreen();

    const CQGString& GetSceneCode() const { return m_sceneName; }

    CQGString m_sceneName;
    // The layers, owned by the screen's layer list.
    CGameAdventureLayer* m_sceneLayer = nullptr;
    CJournalElementLayer* m_journalElementLayer = nullptr;
    CGameAdventureUILayer* m_inventoryBar = nullptr;
    CGameAdventureButtonLayer* m_buttonLayer = nullptr;
    CGamePausedLayer* m_pausedLayer = nullptr;
    CHintZoomLayer* m_hintZoomLayer = nullptr;
    CGameTopLayer* m_topLayer = nullptr;
    bool m_pauseShown = false;

private:
    // A dialog over the scene: transparent, the scene dimmed, faded in.
    void PushDialog(std::unique_ptr<CQGScreen> dialog, bool fadeIn = true);
    void RaiseAndRefresh(int32_t type, int32_t target);
    void OnDialogResult(intptr_t button, intptr_t tag);
};
