/*
 * StartDim sets the target and start time, OnUpdate lowers m_remaining by the clock, and Draw
 * paints black with the target less what remains.
 */
#include "game/screens/shared/CGamePausedLayer.h"

#include <algorithm>

#include "engine/layers/CQGHost.h"

int CGamePausedLayer::Remaining(int targetAlpha, int durationMs, int elapsedMs)
{
    // Signed and clamped: a clock before the start, or past the end, must not wrap.
    if (durationMs <= 0 || elapsedMs >= durationMs)
        return 0;
    if (elapsedMs <= 0)
        return targetAlpha;
    // For a target of 160 over 400 ms, 120 remain after 100 ms, so the alpha is 40. The product is
    // 64-bit so that long times cannot overflow it.
    const int64_t left = targetAlpha - static_cast<int64_t>(targetAlpha) * elapsedMs / durationMs;
    return static_cast<int>(std::clamp<int64_t>(left, 0, targetAlpha));
}

void CGamePausedLayer::StartDim(int targetAlpha, int durationMs)
{
    m_targetAlpha = std::clamp(targetAlpha, 0, 255);
    m_durationMs = durationMs;
    m_start = IsActive() ? GetElapsed() : 0;
    m_remaining = Remaining(m_targetAlpha, m_durationMs, 0);
    SetVisible(true);
}

void CGamePausedLayer::OnActivate()
{
    SetKeepClock(true);
    RegisterForUpdates();
}

bool CGamePausedLayer::OnUpdate()
{
    // At 0 the target is reached, and the alpha holds until the next StartDim.
    if (!IsVisible() || !IsShown() || m_remaining <= 0)
        return false;
    m_remaining = Remaining(m_targetAlpha, m_durationMs, GetElapsed() - m_start);
    return true;
}

void CGamePausedLayer::Draw()
{
    if (!IsVisible() || !IsShown())
        return;
    FillRectAlpha(QGRect{0, 0, 1024, 768}, GetAlpha(), 0);
}
