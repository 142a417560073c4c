#pragma once
// PLACEHOLDER until the cut scenes are built: the story's opening, which ends in the adventure
// screen of the profile's current scene. This stand-in goes there at its first frame. The real
// screen replaces this file.
#include "engine/layers/CQGScreen.h"

class CCutSceneAdventureScreen : public CQGScreen {
public:
    void Create() override;
};
