#pragma once
// The goals screen, a dialog over the dimmed scene: the goals the player has now with the
// questions they may ask (CGoalLayer, "Data\GoalLayer.xml"), closed with BTN_CLOSE. Opening it
// marks the goals as seen (ID_GOALS_HINT), which is all it changes in the game state.
#include "engine/layers/CQGScreen.h"

class CGoalLayer;

class CGoalScreen : public CQGScreen {
public:
    CGoalScreen() = default;

    void Create() override;
    bool OnCommand(int commandId) override;

    CGoalLayer* m_goalLayer = nullptr; // owned by the layer list

private:
    bool m_closing = false;
};
