#pragma once
// A countdown the game shows and changes: the remaining time runs down in game milliseconds
// while the countdown runs and stands still while it is paused, suspended or not yet begun.
// Changes (bonuses, penalties) are spread over a short span so the shown time rolls.
#include "engine/animation/CQGFrameProcessor.h"

class CQGCountdownTimer : public CQGFrameProcessor {
public:
    CQGCountdownTimer();

    // Starts counting down from ms at the next step.
    void Start(int ms);
    // Never negative. Not running: the frozen remaining; running and stepping: end time + time
    // added - game time; otherwise the time that stood at the freeze, time added included.
    int GetRemainingMs() const;
    // Adds seconds (negative for a penalty) to the pending change, applied over ms from now.
    // A longer pending span is kept; spans are compared by magnitude (a negative pending change
    // stores its span negated).
    bool AddSeconds(int seconds, int ms);

    void Pause(bool paused) override;
    bool Process(int now) override;
    void Suspend(bool suspended) override;
    // Freezes a running countdown where it stands.
    void Reset(bool stopOnly) override;

    bool m_running = false;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_counting = false; // cleared by a reset
    int m_pendingDuration = 0; // negative while the pending change is negative
    int m_pendingStart = 0;
    int m_pauseStart = 0;
    int m_timeAdded = 0;
    int m_endTime = 0;
    int m_frozenRemaining = 0;
    int m_frozenAt = 0;
    int m_pendingChange = 0;

private:
    bool Stopped() const { return m_paused || m_suspended; }
    void StopClock(bool wasStopped);
    void ApplyPending(int now);

    int m_pendingApplied = 0; // part of the pending change already in the time added
    int m_lastShownSeconds = -1;
};
