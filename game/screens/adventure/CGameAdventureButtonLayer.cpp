/*
 * Makes the special buttons of the adventure bar and runs the hint flight. CreateButton puts the
 * coin, skip and journal buttons in place of plain ones and remembers them; OnCreate fills the
 * coin counter and looks up the three hint effects. A flight goes from FlyHintFromButton or
 * FlyHintFromSlot through BuildHintArc to StartFlight, and its keyframe events come back to
 * OnNotify for the sounds, the burst at the target and the timer that ends the trail. Buttons and
 * effects missing from the layer file are skipped.
 */
#include "game/screens/adventure/CGameAdventureButtonLayer.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGEaseType.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CCoinButton.h"
#include "game/screens/adventure/CJournalButton.h"
#include "game/screens/adventure/CSkipRechargeButton.h"

namespace {

// The trail stops emitting this long after the flight has landed.
constexpr int kTrailStopTimer = 1;
constexpr int kTrailStopMs = 100;

// Only the y ease is set; x keeps the keyframe's default.
CQGKeyframe At(int x, int y, int duration, int yEase, bool visible)
{
    CQGKeyframe k;
    k.x = x;
    k.y = y;
    k.duration = duration;
    k.yEase = yEase;
    k.visible = visible;
    return k;
}

} // namespace

CGameAdventureButtonLayer::CGameAdventureButtonLayer(const char* layerFile) : CQGLayer(layerFile) {}

// The returned pointer carries the ownership. The members only borrow the buttons, so they are
// valid just as long as the children live.
std::unique_ptr<CQGButtonLayer> CGameAdventureButtonLayer::CreateButton(int widgetId, int imageId, int frameCount,
                                                                        int stripDirection)
{
    if (widgetId == BTN_HINT) {
        auto coin = std::make_unique<CCoinButton>(imageId, frameCount, stripDirection, true);
        coin->SetId(widgetId);
        m_coinButton = coin.get();
        return coin;
    }
    if (widgetId == BTN_SKIP) {
        auto skip = std::make_unique<CSkipRechargeButton>(imageId, frameCount, stripDirection);
        skip->SetId(widgetId);
        m_skipButton = skip.get();
        return skip;
    }
    if (widgetId == BTN_JOURNAL) {
        auto journal = std::make_unique<CJournalButton>(imageId, frameCount, stripDirection);
        journal->SetId(widgetId);
        m_journalButton = journal.get();
        return journal;
    }
    return CQGLayer::CreateButton(widgetId, imageId, frameCount, stripDirection);
}

void CGameAdventureButtonLayer::OnCreate()
{
    // Targets arrive as screen points. The flights subtract this top from y to get the layer's own
    // coordinates, while x is used unshifted.
    m_layerTop = GetY();
    if (m_coinButton) {
        m_coinButton->InitCounter(-1, -3);
        CUserData* user = GetUserData();
        m_coinButton->SetCount(user ? user->GetHintCoins() : 0, false);
    }
    m_hintTrail = dynamic_cast<CQGParticleEngine*>(FindFrameProcessor(PE_ADVENTURE_HINT));
    m_hintFlight = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_ADVENTURE_HINT));
    m_hintEnd = dynamic_cast<CQGParticleEngine*>(FindFrameProcessor(PE_ADVENTURE_HINT_END));
    // Ties flight and trail together through the trail's own m_position, so the trail must live as
    // long as the flight uses that address. A flight that already has a followed position keeps
    // it.
    if (m_hintFlight && m_hintTrail && !m_hintFlight->GetFollowedPosition()) {
        m_hintFlight->Follow(&m_hintTrail->m_position, CQGVector2(0, 0));
    }
    ShowChild(BTN_SKIP_INSTRUCTIONS, false);
}

// The duration grows with the distance, and share is the part of it spent on the way to the peak;
// share rises with the height difference. From (0, 0) to (600, 600): dx is 800, dy 600, total 500
// + 750 = 1250 ms and share about 0.714. A high arc then peaks at (428, 500) after 892 ms and
// comes down in the other 358.
std::array<CQGKeyframe, 3> CGameAdventureButtonLayer::BuildHintArc(bool high, int x0, int y0, int x1, int y1)
{
    std::array<CQGKeyframe, 3> arc;
    const double dx = std::abs(x1 - x0) + 200;
    const double dy = std::abs(y1 - y0);
    const int total = 500 + static_cast<int>(0.75 * std::sqrt(dx * dx + dy * dy));
    const double g = std::sqrt((dy + 100) * 20) / 15;
    const double share = g / (std::sqrt(10.0) + g);
    const int first = static_cast<int>(total * share);
    // All three keyframes start out at the target; a high arc moves the first to the peak, a low
    // one leaves it and gets there after the first duration alone.
    for (int i = 0; i < 3; ++i) {
        arc[i].x = x1;
        arc[i].y = y1;
    }
    arc[0].duration = first;
    arc[2].duration = 0;
    if (high) {
        arc[0].x = x0 + static_cast<int>((x1 - x0) * share);
        arc[0].y = y1 - 100;
        arc[1].duration = total - first;
    } else {
        arc[1].duration = 1;
    }
    return arc;
}

// The points are made relative to the flight's own offset, so the flight starts at (0, 0). The
// height test uses the screen y: a target at y 80 would have its peak at -20, above the screen,
// and is reached straight.
void CGameAdventureButtonLayer::FlyHintFromButton(int32_t target, int x, int y)
{
    if (!m_hintFlight)
        return;
    const int ex = m_hintFlight->GetOffsetX();
    const int ey = m_hintFlight->GetOffsetY();
    const int tx = x - ex;
    const int ty = y - m_layerTop - ey;
    const std::array<CQGKeyframe, 3> arc = BuildHintArc(y > 100, 0, 0, tx, ty);
    // The first and last keyframes are invisible, which hides the flight before it starts and
    // after it lands.
    StartFlight(target, x, y,
                {At(0, 0, 0, 0, false), At(arc[0].x, arc[0].y, arc[0].duration, EASE_CLASSIC_OUT, true),
                 At(arc[1].x, arc[1].y, arc[1].duration, EASE_CLASSIC_IN, true), At(arc[2].x, arc[2].y, 0, 0, false)});
}

void CGameAdventureButtonLayer::FlyHintFromSlot(int32_t target, int x, int y, int slotX, int slotY)
{
    if (!m_hintFlight)
        return;
    const int ex = m_hintFlight->GetOffsetX();
    const int ey = m_hintFlight->GetOffsetY();
    const int sx = slotX - ex;
    const int sy = slotY - m_layerTop - ey;
    const int tx = x - ex;
    const int ty = y - m_layerTop - ey;
    const std::array<CQGKeyframe, 3> arc = BuildHintArc(y > 100, sx, sy, tx, ty);
    // Two legs of 400 ms come before the arc: up to a point halfway across and 200 pixels above
    // the slot, then down onto the slot. That makes six keyframes, with the slot at index 2, which
    // OnNotify relies on.
    StartFlight(target, x, y,
                {At(0, 0, 0, 0, false), At(sx / 2, sy - 200, 400, EASE_CLASSIC_OUT, true),
                 At(sx, sy, 400, EASE_CLASSIC_IN, true), At(arc[0].x, arc[0].y, arc[0].duration, EASE_CLASSIC_OUT, true),
                 At(arc[1].x, arc[1].y, arc[1].duration, EASE_CLASSIC_IN, true), At(arc[2].x, arc[2].y, 0, 0, false)});
}

// The callers have checked that the flight effect exists. The end burst is stopped and moved to
// the target now, because OnNotify later starts it without knowing the place.
void CGameAdventureButtonLayer::StartFlight(int32_t target, int x, int y, std::vector<CQGKeyframe> keys)
{
    m_hintFlight->SetKeyframes(std::move(keys));
    m_hintFlight->SetNotifyTarget(true, false, target);
    m_hintFlight->SetKeyframeEvents(true);
    m_hintFlight->Start();
    if (m_hintTrail)
        m_hintTrail->SetRunning(true, true);
    if (m_hintEnd) {
        m_hintEnd->SetRunning(false, false);
        m_hintEnd->SetPosition(CQGVector2(static_cast<float>(x), static_cast<float>(y - m_layerTop)));
    }
    PlaySoundEffect(IDR_OGG_HINT_CLICK);
}

void CGameAdventureButtonLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t)
{
    if (senderId == BTN_HINT && event == 0 && arg1 == MSG_COIN_RECHARGED) {
        if (CUserData* user = GetUserData())
            user->SetHintCoins(user->GetHintCoins() + 1);
        return;
    }
    if (senderId != ANI_ADVENTURE_HINT || event != NOTIFY_KEYFRAME_REACHED || !m_hintFlight)
        return;
    // A flight from the button has 4 keyframes and one over a slot has 6, so the count tells them
    // apart; the bounce sounds only as the slot is reached.
    if (arg1 == 2 && m_hintFlight->GetKeyframeCount() > 4) {
        PlaySoundEffect(IDR_OGG_HINT_BOUNCE);
    } else if (arg2 != 0) {
        AddTimer(kTrailStopTimer, kTrailStopMs, 1, 0);
        // A burst that is already running is not started again.
        if (m_hintEnd && !m_hintEnd->IsRunning())
            m_hintEnd->SetRunning(true, false);
        PlaySoundEffect(IDR_OGG_HINT_END);
    }
}

bool CGameAdventureButtonLayer::OnTimer(int timerId, int, int)
{
    if (timerId == kTrailStopTimer && m_hintTrail)
        m_hintTrail->StopEmitting();
    return false;
}

void CGameAdventureButtonLayer::SetHintCount(int32_t coins)
{
    if (m_coinButton)
        m_coinButton->SetCount(coins, true);
}

void CGameAdventureButtonLayer::SetJournalHighlight(intptr_t countdown)
{
    if (m_journalButton)
        m_journalButton->Highlight(static_cast<int>(countdown));
}

void CGameAdventureButtonLayer::StartSkipButton(const char* sceneName)
{
    if (m_skipButton)
        m_skipButton->StartRecharge(sceneName);
    ShowSkipInstructions(true);
}

void CGameAdventureButtonLayer::ShowSkipInstructions(bool shown) { ShowChild(BTN_SKIP_INSTRUCTIONS, shown); }

void CGameAdventureButtonLayer::HideAndResetSkip()
{
    if (m_skipButton)
        m_skipButton->HideAndReset();
    ShowSkipInstructions(false);
}

bool CGameAdventureButtonLayer::IsSkipShown() const { return m_skipButton && m_skipButton->IsShown(); }

bool CGameAdventureButtonLayer::IsSkipInstructionsShown() const
{
    const CQGLayer* help = FindChild(BTN_SKIP_INSTRUCTIONS);
    return help && help->IsShown();
}

void CGameAdventureButtonLayer::ShowChild(int id, bool shown)
{
    if (CQGLayer* child = FindChild(id))
        child->SetVisible(shown);
}
