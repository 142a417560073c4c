#pragma once
// The animations layer of the story's hidden-object screen: misses count against a ring of the
// last four miss times (four within 1500 ms lock the clicks), a find ends in a burst of
// particles (and, after the last one, in the return to the adventure scene), and every bonus
// coin is a hint coin that flies to the bottom panel's coin button.
#include <cstdint>

#include "game/screens/hidden_object/CGameSceneAnimationsLayer.h"

class CGameAdventureHOGScreen;

// Misses this close together, four in a row, lock the clicks.
constexpr int kMissPenaltyWindowMs = 1500;

class CGameAdventureSceneAnimationsLayer : public CGameSceneAnimationsLayer {
public:
    explicit CGameAdventureSceneAnimationsLayer(CGameSceneLayer* sceneLayer);
    ~CGameAdventureSceneAnimationsLayer() override;

    void AddScore(int, int, int) override {}
    bool IsFinished() const override;
    void OnBadClick() override;
    bool OnItemFound(int x, int y) override;
    QGPoint GetBonusButtonPos(int kind) override;
    bool OnBonusFound(int kind) override;

    CGameAdventureHOGScreen* GetHogScreen() const;

    int m_missIndex = 0;
    // The layer-clock times of the last four misses; the ring starts at zeros.
    int m_missTimes[4] = {0, 0, 0, 0};
};
