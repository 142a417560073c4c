#pragma once
// The hint button as a stack of coins with a count. While the player has no coin it can recharge:
// a faint coin fills with a growing pie over 30 seconds, then the button shows one coin and tells
// its parent (its id, event 0, 572, 0). The recharge's progress is one process-wide value, so it
// goes on across screens.
#include <cstdint>
#include <memory>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGButtonLayer.h"

class CQGAnimationEffect;
class CQGImage;

// The report of a finished recharge, in the first argument.
inline constexpr int MSG_COIN_RECHARGED = 572;
// How long a recharge takes.
inline constexpr int kCoinRechargeMs = 30000;

// Percent of the coin recharge done; every coin button shares it. Never saved.
extern float g_coinRechargePercent;

class CCoinButton : public CQGButtonLayer {
public:
    CCoinButton(int imageId, int frameCount, int stripDirection, bool recharges);
    ~CCoinButton() override;

    void OnActivate() override;
    bool OnUpdate() override;
    void OnClick() override;
    void DrawNormal() override;
    void DrawHover() override;
    void DrawPressed() override;
    void DrawDisabled() override;

    // Makes the count effect and the pie images; the stack offset is per coin.
    void InitCounter(int stackDx, int stackDy);
    // Shows n coins (the label is the count's format); pop plays the count's pop.
    void SetCount(int32_t count, bool pop);
    int32_t GetCount() const { return m_count; }

    bool m_recharges;
    int32_t m_count = 0;
    CQGAnimationEffect* m_countEffect = nullptr; // in this button's processors
    CQGString m_countText;
    int m_stackDx = 0;
    int m_stackDy = 0;
    std::unique_ptr<CQGImage> m_pieMask;
    std::unique_ptr<CQGImage> m_pieImage;
    int m_rechargeStart = 0;
    bool m_rechargeRestart = false;

private:
    void DrawCoins(int frame);
    void DrawRechargePie();
};
