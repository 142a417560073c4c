/*
 * Keeps a countdown as an end time on the game clock and works out the remaining time on request.
 * Start arms it and the first Process fixes the real end time; later steps feed in pending changes
 * and ask for a redraw only when the whole second changes. Pause and Suspend share one freeze,
 * which ends when both are lifted.
 */
#include "engine/animation/CQGCountdownTimer.h"

#include <cstdlib>

#include "platform/MulDiv.h"

CQGCountdownTimer::CQGCountdownTimer() : CQGFrameProcessor(FRAME_PROCESSOR_COUNTDOWN) {}

void CQGCountdownTimer::Start(int ms)
{
    m_running = true;
    m_counting = true;
    SetStartPending(true);
    m_frozenRemaining = ms < 0 ? 0 : ms;
    m_timeAdded = 0;
    m_pendingChange = 0;
    m_pendingDuration = 0;
    m_pendingApplied = 0;
    m_frozenAt = GameTime();
    // Both times come from the same moment, so GetRemainingMs gives the full starting time
    // although the clock has not begun.
    m_endTime = m_frozenAt + m_frozenRemaining;
}

int CQGCountdownTimer::GetRemainingMs() const
{
    int remaining;
    if (!m_running)
        remaining = m_frozenRemaining;
    else if (!m_paused && !m_suspended && !IsStartPending())
        remaining = m_endTime + m_timeAdded - GameTime();
    else
        remaining = m_endTime + m_timeAdded - m_frozenAt;
    return remaining < 0 ? 0 : remaining;
}

bool CQGCountdownTimer::AddSeconds(int seconds, int ms)
{
    const int now = GameTime();
    int duration = ms;
    if (m_pendingChange != 0 || m_pendingDuration != 0) {
        // What is already applied stays; the rest is spread again from now.
        m_pendingChange -= m_pendingApplied;
        if (std::abs(m_pendingDuration) > ms)
            duration = std::abs(m_pendingDuration);
    }
    m_pendingApplied = 0;
    // If 4000 of 10000 ms are already applied, adding 5 seconds leaves 6000 + 5000 = 11000 to
    // spread.
    m_pendingChange += seconds * 1000;
    m_pendingDuration = m_pendingChange <= 0 ? -duration : duration;
    m_pendingStart = now;
    // Added during a freeze, the change starts to roll at the resume, because StopClock then
    // shifts its start by the time since this call.
    if (Stopped())
        m_pauseStart = now;
    return true;
}

void CQGCountdownTimer::ApplyPending(int now)
{
    if (m_pendingChange == 0 && m_pendingDuration == 0)
        return;
    const int span = std::abs(m_pendingDuration);
    const int elapsed = now - m_pendingStart;
    int target = m_pendingChange;
    if (span > 0 && elapsed < span)
        target = qg::platform::MulDiv(m_pendingChange, elapsed < 0 ? 0 : elapsed, span);
    // Only the difference from the previous step is added, so no share counts twice. A change of
    // -6000 over 1500 ms stands at -2000 after 500 ms.
    m_timeAdded += target - m_pendingApplied;
    m_pendingApplied = target;
    if (target == m_pendingChange && (span == 0 || elapsed >= span)) {
        m_pendingChange = 0;
        m_pendingDuration = 0;
        m_pendingApplied = 0;
    }
}

bool CQGCountdownTimer::Process(int now)
{
    if (!m_running || Stopped())
        return false;
    if (IsStartPending()) {
        SetStartPending(false);
        // Time between Start and this first step is not charged to the countdown.
        m_endTime = now + m_frozenRemaining;
        m_frozenAt = now;
    }
    ApplyPending(now);
    const int seconds = GetRemainingMs() / 1000;
    if (seconds == m_lastShownSeconds)
        return false;
    m_lastShownSeconds = seconds;
    return true;
}

void CQGCountdownTimer::StopClock(bool wasStopped)
{
    const int now = GameTime();
    const bool stopped = Stopped();
    if (!wasStopped && stopped) {
        m_frozenAt = now;
        m_pauseStart = now;
    } else if (wasStopped && !stopped) {
        // Frozen at 5000 and resumed at 8000, the end time moves 3000 later and the remaining time
        // is unchanged.
        m_endTime += now - m_frozenAt;
        m_pendingStart += now - m_pauseStart;
    }
}

void CQGCountdownTimer::Pause(bool paused)
{
    const bool was = Stopped();
    m_paused = paused;
    StopClock(was);
}

void CQGCountdownTimer::Suspend(bool suspended)
{
    const bool was = Stopped();
    m_suspended = suspended;
    StopClock(was);
}

void CQGCountdownTimer::Reset(bool)
{
    if (m_running) {
        // This must be read while m_running is still set; afterwards GetRemainingMs would just
        // return the old m_frozenRemaining.
        m_frozenRemaining = GetRemainingMs();
        m_running = false;
    }
    m_counting = false;
}
