#pragma once
// The adventure screen's bar of buttons ("Data\GameButtons.xml"): the hint coin, the skip button
// of a scene puzzle with its help button, the journal and the menu buttons. It plays the hint
// flight: particles from the hint button, in an arc (over the slot of an item to use), to what
// the hint points at. A coin that recharges adds one hint coin to the profile.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/CQGKeyframe.h"
#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

class CCoinButton;
class CJournalButton;
class CQGAnimationEffect;
class CQGParticleEngine;
class CSkipRechargeButton;

class CGameAdventureButtonLayer : public CQGLayer {
public:
    explicit CGameAdventureButtonLayer(const char* layerFile);

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void OnCreate() override;
    bool OnTimer(int timerId, int firingIndex, int parameter) override;
    std::unique_ptr<CQGButtonLayer> CreateButton(int widgetId, int imageId, int frameCount,
                                                 int stripDirection) override;

    // The hint flight from the hint button to the target (screen point); target is the
    // notification parameter of the flight.
    void FlyHintFromButton(int32_t target, int x, int y);
    // The same, first over the slot (screen point) of the item to use.
    void FlyHintFromSlot(int32_t target, int x, int y, int slotX, int slotY);
    // The arc of a hint flight from start to end into three keyframes: a high target (below
    // y 100) is reached over a point 100 pixels above it, a low one straight, then a 1 ms hold.
    static std::array<CQGKeyframe, 3> BuildHintArc(bool high, int x0, int y0, int x1, int y1);

    // The skip button starts (or resumes) charging for the scene; its help button shows.
    void StartSkipButton(const char* sceneName);
    // The skip help button alone.
    void ShowSkipInstructions(bool shown);
    // Both hidden; the scene's skip charge becomes 0.
    void HideAndResetSkip();
    bool IsSkipShown() const;
    bool IsSkipInstructionsShown() const;
    // The hint coins shown after spending or finding coins.
    void SetHintCount(int32_t coins);
    // The journal button looks hovered for that many milliseconds.
    void SetJournalHighlight(intptr_t countdown);

    CCoinButton* m_coinButton = nullptr;          // a child
    CSkipRechargeButton* m_skipButton = nullptr;  // a child
    CJournalButton* m_journalButton = nullptr;    // a child
    CQGParticleEngine* m_hintTrail = nullptr;     // this layer's processors
    CQGAnimationEffect* m_hintFlight = nullptr;
    CQGParticleEngine* m_hintEnd = nullptr;
    int m_layerTop = 0;

private:
    void StartFlight(int32_t target, int x, int y, std::vector<CQGKeyframe> keys);
    void ShowChild(int id, bool shown);

};
