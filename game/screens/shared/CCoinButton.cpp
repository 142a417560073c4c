/*
 * Draws a stack of coins and, at zero coins, runs the recharge. SetCount is the hub: it sets the
 * count text, and at zero it asks the next OnUpdate to fix the start time from the shared
 * percentage. OnUpdate then advances that percentage, redraws the pie and at the end calls
 * SetCount(1) and tells the parent. InitCounter has to run before SetCount for the count text and
 * the pie to show.
 */
#include "game/screens/shared/CCoinButton.h"

#include <memory>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGHost.h"
#include "game/content/ContentTextFormat.h"
#include "game/screens/shared/RechargePie.h"

float g_coinRechargePercent = 0.0f;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The pie turns 3.24 degrees per percent, so a fresh recharge already shows a tenth of the coin.
constexpr double kPieShare = 0.9;
constexpr int kFaintAlpha = 50;

// The count grows to twice its size, shrinks below it and settles.
const CQGKeyframeTable& CountPopTable()
{
    // The durations add up to 600 ms: 200 up to double size, 300 down to 0.9 and 100 back to the
    // default scale.
    static const CQGKeyframeTable table = [] {
        std::vector<CQGKeyframe> keys(5);
        keys[1].scaleX = keys[1].scaleY = 2.0f;
        keys[1].duration = 200;
        keys[2].scaleX = keys[2].scaleY = 0.9f;
        keys[2].duration = 300;
        keys[3].duration = 100;
        return MakeKeyframeTable(std::move(keys));
    }();
    return table;
}

} // namespace

CCoinButton::CCoinButton(int imageId, int frameCount, int stripDirection, bool recharges)
    : CQGButtonLayer(imageId, frameCount, stripDirection, false), m_recharges(recharges)
{
}

CCoinButton::~CCoinButton() = default;

void CCoinButton::OnActivate()
{
    CQGButtonLayer::OnActivate();
    if (m_recharges)
        RegisterForUpdates();
}

void CCoinButton::InitCounter(int stackDx, int stackDy)
{
    m_stackDx = stackDx;
    m_stackDy = stackDy;
    auto effect = std::make_unique<CQGAnimationEffect>();
    effect->SetTextContent(GetLabelFont());
    effect->SetAlignment(ALIGN_CENTER);
    effect->SetPivotAtPosition(true);
    effect->SetOffset(GetLabelPoint().x, GetLabelPoint().y);
    effect->SetKeyframes(CountPopTable());
    m_countEffect = AddFrameProcessor(std::move(effect), true);
    // Without a display or a frame size there are no pie images; the recharge still runs, but only
    // the faint coin is drawn.
    if (GetHost() && GetHost()->GetDisplay() && GetFrameWidth() > 0 && GetFrameHeight() > 0) {
        m_pieImage = GetHost()->GetDisplay()->CreateOffscreenImage(GetFrameWidth(), GetFrameHeight(), 32);
        m_pieMask = GetHost()->GetDisplay()->CreateOffscreenImage(GetFrameWidth(), GetFrameHeight(), 8);
    }
}

void CCoinButton::SetCount(int32_t count, bool pop)
{
    if (count < 1) {
        m_countText = "";
        if (m_countEffect)
            m_countEffect->SetText("");
        // The clock is not read here; OnUpdate works out the start time at its next call.
        m_rechargeRestart = true;
        // A count that was above zero means the last coin has just been spent, so the recharge
        // begins anew. Otherwise the button had no coin before either, as on a new screen, and the
        // shared progress goes on.
        if (m_count > 0)
            g_coinRechargePercent = 0.0f;
        else if (g_coinRechargePercent > 0.0f)
            DrawRechargePie();
        g_needsRedraw = true;
    } else {
        m_countText = FormatContentText(GetLabelText().c_str(), {count});
        if (m_countEffect) {
            m_countEffect->SetText(m_countText.c_str());
            if (pop)
                m_countEffect->Start();
            else
                m_countEffect->JumpToEnd();
        }
    }
    // Stored last, because the test above needs the previous count.
    m_count = count;
}

bool CCoinButton::OnUpdate()
{
    bool changed = CQGButtonLayer::OnUpdate();
    if (!m_recharges || m_count != 0)
        return changed;
    const int now = GetElapsed();
    if (m_rechargeRestart) {
        m_rechargeRestart = false;
        // The start is set back by the part already done: at 40 percent it lies 12000 ms before
        // now, so the next update continues from 40.
        m_rechargeStart = now - static_cast<int>(g_coinRechargePercent * kCoinRechargeMs / 100);
        return changed;
    }
    const float p = static_cast<float>(static_cast<uint32_t>(now - m_rechargeStart)) * 100.0f / kCoinRechargeMs;
    if (p >= 100.0f) {
        SetCount(1, true);
        if (GetParent())
            GetParent()->OnNotify(GetId(), 0, MSG_COIN_RECHARGED, 0, 0);
    } else if (p - g_coinRechargePercent >= 0.25f) {
        // The pie is redrawn only in steps of a quarter percent, which is 75 ms of the 30 seconds.
        g_coinRechargePercent = p;
        DrawRechargePie();
    }
    return true;
}

void CCoinButton::OnClick()
{
    if (m_count > 0)
        CQGButtonLayer::OnClick();
}

void CCoinButton::DrawRechargePie()
{
    if (!m_pieMask || !m_pieImage)
        return;
    // The angle passed on shrinks as the recharge advances: 324 degrees at 0 percent, 162 at 50
    // and 0 at 100.
    const double q = 100.0 - g_coinRechargePercent;
    const QGRect frame = GetFrameRect(0);
    DrawPieInto(*this, *m_pieMask, *m_pieImage, GetImageId(), &frame, q * kPieShare * 2 * kPi / 100);
}

void CCoinButton::DrawCoins(int frame)
{
    const QGRect base = GetFrameRect(0);
    // The lower coins always use frame 0; only the top one follows the button's state. With three
    // coins, two are drawn here and the third at twice the stack offset.
    for (int i = 0; i < m_count - 1; ++i)
        DrawImageById(GetImageId(), i * m_stackDx, i * m_stackDy, &base, nullptr, 255, nullptr);
    if (m_count >= 1) {
        const QGRect top = GetFrameRect(frame);
        DrawImageById(GetImageId(), (m_count - 1) * m_stackDx, (m_count - 1) * m_stackDy, &top, nullptr, 255, nullptr);
    } else if (m_recharges) {
        DrawImageById(GetImageId(), 0, 0, &base, nullptr, kFaintAlpha, nullptr);
        // After a reset to 0 the image still holds the last recharge's pie, so it stays hidden
        // until OnUpdate has drawn a new one.
        if (g_coinRechargePercent > 0.0f && m_pieImage)
            DrawImage(m_pieImage.get(), 0, 0, 255, nullptr, nullptr, nullptr);
    }
}

void CCoinButton::DrawNormal() { DrawCoins(0); }
void CCoinButton::DrawHover() { DrawCoins(1); }
void CCoinButton::DrawPressed() { DrawCoins(2); }
void CCoinButton::DrawDisabled() { DrawCoins(0); }
