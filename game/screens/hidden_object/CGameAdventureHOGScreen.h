#pragma once
// The screen of one hidden-object scene of the story, switched to by an adventure scene's
// hidden-object exit with the scene code. It stacks the scene's layers (bottom to top: scene,
// popups, animations, paused overlay, bottom panel, and on the profile's first hidden-object
// visit the hint zoom), restores an interrupted play from the scene save or deals afresh,
// answers the panel's and the menu's buttons, and when it closes writes the profile, the high
// scores and, for an unfinished scene, the scene save. The last find credits the visit's reward
// to the profile, and the screen then returns to the adventure scene, which hands it over.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

class CGameAdventureSceneAnimationsLayer;
class CGameAdventureSceneLayer;
class CGameAdventureUIBottomLayer;
class CGamePausedLayer;
class CHintZoomLayer;

class CGameAdventureHOGScreen : public CQGScreen {
public:
    explicit CGameAdventureHOGScreen(const char* sceneCode);
    ~CGameAdventureHOGScreen() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Create() override;
    void OnFadeInDone() override;
    void OnAppActivate(bool active) override;
    bool OnCommand(int commandId) override;
    void OnActiveChanged() override;
    void OnClose() override;

    // The last object was found: the visit's reward goes to the profile (once).
    void CompleteHogScene();
    // Back to the adventure scene the player came from (once).
    void ReturnToAdventure();
    // While this screen is the active one: the paused overlay and the pause screen.
    void ShowPause();

    // The scene save of this scene restored into the scene and its find slots; false when there
    // is none or it is refused.
    bool LoadSceneSave();
    // The scene save written (an unfinished scene); false when it could not be.
    bool WriteSceneSave();
    void DeleteSceneSave();

    CQGString m_sceneName;
    int m_sceneIndex;
    int m_visit = 0;
    // The layers, owned by the screen's layer list.
    CGameAdventureSceneLayer* m_sceneLayer = nullptr;
    CGameAdventureSceneAnimationsLayer* m_animLayer = nullptr;
    CGamePausedLayer* m_pausedLayer = nullptr;
    CGameAdventureUIBottomLayer* m_bottomLayer = nullptr;
    CHintZoomLayer* m_hintZoomLayer = nullptr; // the profile's first hidden-object visit only
    bool m_finished = false;
    bool m_menuOpen = false;
    bool m_leaving = false;
};
