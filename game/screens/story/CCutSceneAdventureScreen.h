#pragma once
// The story's opening cut scene ("Data\AdventureCutScene.xml"), which ends in the adventure
// screen of the profile's current scene.
#include "game/screens/story/CCutSceneScreen.h"

class CCutSceneAdventureScreen : public CCutSceneScreen {
public:
    void PlayMusic() override;
    std::unique_ptr<CCutSceneTextLayer> CreateTextLayer() override;
    std::unique_ptr<CQGScreen> CreateNextScreen() override;
    bool MarksIntroSeen() const override { return false; }
};
