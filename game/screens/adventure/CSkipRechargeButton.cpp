/*
 * Runs a timed charge on a button and blocks clicks until it is full. StartRecharge takes the
 * saved percent from the profile, and OnUpdate then derives the current percent from the clock,
 * redraws the pie and moves the spark until FinishRecharge ends the charge. Draw and OnClick both
 * go by m_recharging, so look and behaviour change together. The charge goes back to the profile
 * in OnDestroy, or as 0 in HideAndReset.
 */
#include "game/screens/adventure/CSkipRechargeButton.h"

#include <algorithm>
#include <cmath>
#include <strings.h>
#include <memory>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/RechargePie.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSparkRadius = 41;

} // namespace

CSkipRechargeButton::CSkipRechargeButton(int imageId, int frameCount, int stripDirection)
    : CQGButtonLayer(imageId, frameCount, stripDirection, false)
{
}

CSkipRechargeButton::~CSkipRechargeButton() = default;

void CSkipRechargeButton::OnCreated()
{
    m_pieImage = CreateImageCopyById(IMG_TIMER_PROGRESSBAR);
    // The mask takes the size of the copied picture. If either is absent, DrawRechargePie does
    // nothing and the charge still runs by the clock.
    if (m_pieImage && GetHost() && GetHost()->GetDisplay())
        m_pieMask = GetHost()->GetDisplay()->CreateOffscreenImage(m_pieImage->width, m_pieImage->height, 8);
    SetVisible(false);
    m_centreX = GetFrameWidth() / 2 - 1;
    m_centreY = GetFrameHeight() / 2 - 1;
}

void CSkipRechargeButton::OnActivate()
{
    CQGButtonLayer::OnActivate();
    RegisterForUpdates();
}

int32_t CSkipRechargeButton::StoredCharge(bool recharging, float percent)
{
    if (!recharging)
        return 100;
    // Cuts off the fraction, so 42.9 is kept as 42, and 0.4 is raised to 1.
    return std::max(1, static_cast<int32_t>(percent));
}

void CSkipRechargeButton::OnDestroy()
{
    // The shown test matters after HideAndReset: the button is hidden by then, so the 0 written
    // there is not replaced by the old charge.
    if (!m_name.IsEmpty() && IsShown())
        if (CUserData* user = GetUserData())
            user->SetSkipCharge(m_name.c_str(), StoredCharge(m_recharging, m_percent));
}

void CSkipRechargeButton::StartRecharge(const char* name)
{
    const char* wanted = name ? name : "";
    // A repeated call for the scene already shown, ignoring case, must not throw the running
    // charge back to the saved value.
    if (IsShown() && strcasecmp(m_name.c_str(), wanted) == 0)
        return;
    m_name = wanted;
    CUserData* user = GetUserData();
    const int32_t saved = user ? user->GetSkipCharge(wanted) : 0;
    if (saved >= 100) {
        m_recharging = false;
    } else {
        m_recharging = true;
        // The start time is left to the next OnUpdate, which reads the layer's clock and counts
        // back from m_percent.
        m_rechargeRestart = true;
        m_percent = static_cast<float>(saved);
        DrawRechargePie();
        if (m_progressParticles)
            m_progressParticles->SetRunning(true, false);
    }
    SetVisible(true);
}

void CSkipRechargeButton::HideAndReset()
{
    if (!m_name.IsEmpty())
        if (CUserData* user = GetUserData())
            user->SetSkipCharge(m_name.c_str(), 0);
    SetVisible(false);
}

bool CSkipRechargeButton::OnUpdate()
{
    bool changed = CQGButtonLayer::OnUpdate();
    if (!m_recharging)
        return changed;
    const int now = GetElapsed();
    if (m_rechargeRestart) {
        m_rechargeRestart = false;
        // Sets the start back by the time already charged: a saved 25 percent puts it 45000 ms
        // before now, so the count goes on from 25.
        m_rechargeStart = now - static_cast<int>(m_percent * kSkipRechargeMs / 100);
        return true;
    }
    const float p = static_cast<float>(static_cast<uint32_t>(now - m_rechargeStart)) * 100.0f / kSkipRechargeMs;
    PlaceParticle(p);
    if (p >= 100.0f) {
        // The spark moves on each update, but the pie is redrawn only after at least half a
        // percent, which is 900 ms of charging. m_percent therefore trails the clock slightly.
        FinishRecharge();
    } else if (p - m_percent >= 0.5f) {
        m_percent = p;
        DrawRechargePie();
    }
    return true;
}

void CSkipRechargeButton::DrawRechargePie()
{
    // The percent becomes an angle in radians; 25 gives a quarter turn.
    if (m_pieMask && m_pieImage)
        DrawPieInto(*this, *m_pieMask, *m_pieImage, IMG_TIMER_PROGRESSBAR, nullptr, m_percent * 2 * kPi / 100);
}

void CSkipRechargeButton::PlaceParticle(float percent)
{
    // The spark is copied from the parent's effect on first need and handed to this button's
    // processors, so the member is a plain pointer. If the parent has no such effect, the next
    // update tries again.
    if (!m_progressParticles && GetParent()) {
        auto* spark = dynamic_cast<CQGParticleEngine*>(GetParent()->FindFrameProcessor(PE_SKIP_PROGRESS));
        if (!spark)
            return;
        m_progressParticles = AddFrameProcessor(std::make_unique<CQGParticleEngine>(*spark), true);
        m_progressParticles->SetRunning(true, false);
    }
    if (!m_progressParticles)
        return;
    // The angle is the share still to charge, measured clockwise from the top. The spark thus
    // starts at the top and runs anticlockwise: left at 25 percent, bottom at 50, right at 75.
    const double a = (100.0 - percent) * 2 * kPi / 100;
    m_progressParticles->SetPosition(CQGVector2(static_cast<float>(m_centreX + kSparkRadius * std::sin(a)),
                                                static_cast<float>(m_centreY - kSparkRadius * std::cos(a))));
}

void CSkipRechargeButton::FinishRecharge()
{
    m_recharging = false;
    if (m_progressParticles)
        m_progressParticles->SetRunning(false, false);
    PlaySoundEffect(OGG_SKIP_BUTTON_CHARGED);
    // The flare is copied once and kept, so a later charge just starts it again.
    if (!m_flare && GetParent())
        if (auto* flare = dynamic_cast<CQGAnimationEffect*>(GetParent()->FindFrameProcessor(ANI_TIMERFLARE))) {
            auto copy = std::make_unique<CQGAnimationEffect>(*flare);
            copy->SetOffset(m_centreX, m_centreY);
            m_flare = AddFrameProcessor(std::move(copy), true);
        }
    if (m_flare)
        m_flare->Start();
}

void CSkipRechargeButton::Draw()
{
    if (!IsShown())
        return;
    DrawImageById(IMG_TIMER_BACKGROUND, 10, 9, nullptr, nullptr, 255, nullptr);
    if (!m_recharging) {
        CQGButtonLayer::Draw();
        return;
    }
    // The pie goes over the background and under the disabled frame and label.
    if (m_pieImage)
        DrawImage(m_pieImage.get(), 17, 18, 255, nullptr, nullptr, nullptr);
    if (GetFrameWidth() > 0)
        DrawFrameDisabled();
    DrawLabelDisabled();
}

void CSkipRechargeButton::OnClick()
{
    // Clicks are dropped while charging; this is what holds the skip back, as the disabled look
    // alone is just drawing.
    if (!m_recharging)
        CQGButtonLayer::OnClick();
}
