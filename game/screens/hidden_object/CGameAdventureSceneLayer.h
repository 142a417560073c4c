#pragma once
// The scene layer of the story's hidden-object screen: it deals the find list from the profile's
// record of the scene's visits and places the hint coin, shows the first-visit hint zooms, keeps
// the bottom panel's find list in step and hands completion to the screen.
#include <cstdint>

#include "game/content/CAchievementTracker.h"
#include "game/screens/hidden_object/CGameSceneLayer.h"

class CGameAdventureHOGScreen;
class CGameAdventureUIBottomLayer;

// The two first-visit hint timers; 530 is also the state that says the hints were shown.
constexpr int kHogHintTimer = 530;
constexpr int kHogCoinHintTimer = 531;

class CGameAdventureSceneLayer : public CGameSceneLayer {
public:
    // The layer and scene files of the scene code; visit 0 the first play, 1 a replay.
    CGameAdventureSceneLayer(const char* sceneCode, int visit);
    ~CGameAdventureSceneLayer() override;

    bool OnTimer(int timerId, int firingIndex, int parameter) override;
    void DealItems(bool keep) override;
    void OnSceneShown() override;
    void ResetRoundCounters() override {}
    CAchievementTracker* GetAchievementTracker() override { return &m_tracker; }
    void UpdateItemList(CHogFindSlots& slots) override;
    bool IsFinished() const override;
    void RedrawItemList(CHogFindSlots& slots) override;
    void FinishScene() override;
    void CompleteScene() override;
    void AddBonus(int) override {}

    CGameAdventureHOGScreen* GetHogScreen() const;

    CAchievementTracker m_tracker;
    int m_sceneSlot;

private:
    CGameAdventureUIBottomLayer* BottomPanel() const;
};
