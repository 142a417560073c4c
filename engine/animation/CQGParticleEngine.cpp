/*
 * Runs a group of particle emitters on one clock. Process turns game time into a step and an
 * alpha, hands both to the emitters, and ends the run once no emitter has live particles or can
 * still emit. SetRunning starts and stops a run, and the first Process after a start fixes the
 * start time. Pausing shifts that start time, so frozen time is left out of the steps.
 */
#include "engine/animation/CQGParticleEngine.h"

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGHost.h"

CQGParticleEngine::CQGParticleEngine(int life) : CQGFrameProcessor(FRAME_PROCESSOR_PARTICLES), m_life(life)
{
    SetStartPending(true);
}

CQGParticleEngine::CQGParticleEngine(const CQGParticleEngine& other)
    : CQGFrameProcessor(other), m_position(other.m_position), m_life(other.m_life), m_startDelay(other.m_startDelay),
      m_paused(other.m_paused), m_suspended(other.m_suspended), m_emitting(other.m_emitting),
      m_startTime(other.m_startTime), m_pauseStart(other.m_pauseStart), m_inPause(other.m_inPause),
      m_elapsed(other.m_elapsed), m_alpha(other.m_alpha), m_fadeInDuration(other.m_fadeInDuration),
      m_fadeOutStart(other.m_fadeOutStart), m_fadeOutDuration(other.m_fadeOutDuration),
      m_threeDOnly(other.m_threeDOnly), m_running(other.m_running), m_clip(other.m_clip)
{
    for (const auto& emitter : other.m_emitters) {
        auto* copy = new CQGParticleEmitter(*emitter);
        copy->Attach(this, GetLayer());
        AddEmitterAtHead(copy);
    }
}

CQGParticleEngine::~CQGParticleEngine() = default;

// Takes ownership of the emitter. Draw walks the list from the front, so the new one is painted
// before those already here.
void CQGParticleEngine::AddEmitterAtHead(CQGParticleEmitter* emitter)
{
    m_emitters.insert(m_emitters.begin(), std::unique_ptr<CQGParticleEmitter>(emitter));
}

void CQGParticleEngine::SetClipRect(const QGRect* rect)
{
    m_clip.Set(rect);
}

void CQGParticleEngine::ResetEmitters()
{
    for (auto& emitter : m_emitters)
        emitter->Reset();
}

// Without restart, a call that matches the current state only turns emission back on. With
// restart, a running engine resets its emitters but keeps its own clock and alpha.
void CQGParticleEngine::SetRunning(bool run, bool restart)
{
    m_emitting = true;
    if (restart) {
        if (!m_running && !run)
            return;
        if (m_running && run) {
            ResetEmitters();
            return;
        }
    } else if (m_running == run) {
        return;
    }
    m_running = run;
    if (run) {
        SetStartPending(true);
        m_emitting = true;
        m_elapsed = 0;
        m_alpha = 255;
    } else {
        ResetEmitters();
    }
}

void CQGParticleEngine::StartEmitting()
{
    if (IsEmitting())
        return;
    SetRunning(true, false);
    // SetRunning returns early when the engine is already running, which would leave a partly
    // faded alpha in place.
    m_alpha = 255;
}

void CQGParticleEngine::Prewarm(bool restart, int fadeIn, int time)
{
    SetRunning(true, restart);
    for (int offset = 0; offset < time; offset += 100)
        for (auto& emitter : m_emitters)
            emitter->Update(0, offset, true);
    m_fadeInDuration = fadeIn;
}

bool CQGParticleEngine::IsEndless() const
{
    if (m_life != 0)
        return false;
    for (const auto& emitter : m_emitters)
        if (emitter->m_life == 0)
            return true;
    return false;
}

void CQGParticleEngine::Reset(bool)
{
    // Stops without OnFinished or a notification, unlike Finish.
    SetRunning(false, false);
}

bool CQGParticleEngine::Finish()
{
    m_emitting = true;
    if (m_running) {
        // Cleared before the callbacks below, so code they reach sees a stopped engine.
        m_running = false;
        ResetEmitters();
    }
    OnFinished();
    Notify(NOTIFY_PARTICLES_FINISHED, 0, 0);
    return true;
}

bool CQGParticleEngine::Process(int now)
{
    if (!m_running || m_paused || m_suspended)
        return false;
    if (IsStartPending()) {
        m_startTime = now;
        SetStartPending(false);
    }
    if (m_startDelay > 0) {
        if (now - m_startTime < m_startDelay)
            return false;
        // Moves the start by the delay rather than to now, which keeps the overrun: start 1000,
        // delay 200 and a frame at 1216 give t = 16 and a first step of 16 ms.
        m_startTime += m_startDelay;
        m_startDelay = 0;
    }
    const int t = now - m_startTime;
    const int step = t - m_elapsed;
    m_elapsed = t;

    if (m_fadeInDuration > 0) {
        // 64-bit because t * 255 would overflow an int after about 2.3 hours.
        m_alpha = int(int64_t(t) * 255 / m_fadeInDuration);
        if (m_alpha >= 255) {
            m_alpha = 255;
            m_fadeInDuration = 0;
        }
    }
    if (m_fadeOutDuration > 0 && t > m_fadeOutStart) {
        // Overrides any fade-in value. With start 1000 and duration 500, t = 1250 gives 255 - 127
        // = 128.
        m_alpha = 255 + int(int64_t(m_fadeOutStart - t) * 255 / m_fadeOutDuration);
        if (m_alpha <= 0) {
            m_alpha = 0;
            m_emitting = true;
            m_running = false;
            ResetEmitters();
            OnFinished();
            Notify(NOTIFY_PARTICLES_FINISHED, 0, 0);
            return true;
        }
    }

    // Emission ends with the engine's life; the emitters finish what they have.
    const bool emitNow = m_emitting && !(m_life > 0 && t >= m_life);
    bool changed = false;
    for (auto& emitter : m_emitters)
        changed |= emitter->Update(m_alpha, step, emitNow);

    // Checked only after all emitters have stepped. One with live particles, or one that may still
    // emit, keeps the engine running.
    for (const auto& emitter : m_emitters) {
        if (emitter->LiveCount() > 0)
            return changed;
        if (emitNow && (emitter->m_life == 0 || emitter->m_inStartDelay || emitter->m_time < emitter->m_life))
            return changed;
    }
    return Finish();
}

void CQGParticleEngine::Draw()
{
    if (!m_running || !GetLayer())
        return;
    if (m_threeDOnly) {
        const CQGHost* engine = GetLayer()->GetHost() ? GetLayer()->GetHost() : GetEngineHost();
        if (!engine || !engine->GetDisplay() || !engine->GetDisplay()->m_direct3DActive)
            return;
    }
    if (ClipRect())
        GetLayer()->SetClipRect(ClipRect(), true);
    for (auto& emitter : m_emitters)
        emitter->Draw(nullptr);
    if (ClipRect())
        GetLayer()->RestoreClipRect();
}

void CQGParticleEngine::OnAttach()
{
    for (auto& emitter : m_emitters) {
        emitter->m_engine = this;
        emitter->m_layer = GetLayer();
    }
}

void CQGParticleEngine::Pause(bool paused) { ChangeFrozenFlag(m_paused, paused, false); }

void CQGParticleEngine::Suspend(bool suspended) { ChangeFrozenFlag(m_suspended, suspended, false); }

void CQGParticleEngine::UpdatePauseClock()
{
    // With the start still pending there is no start time to shift; Process will set it.
    if (IsStartPending())
        return;
    const int now = GameTime();
    if (!m_inPause && (m_paused || m_suspended)) {
        m_pauseStart = now;
        m_inPause = true;
    } else if (m_inPause && !m_paused && !m_suspended) {
        // Pause and suspend share one frozen span, closed when both are off: paused at 5000,
        // suspended at 5500, unpaused at 6000 and resumed at 7000 moves the start by 2000.
        m_startTime += now - m_pauseStart;
        m_inPause = false;
    }
}
