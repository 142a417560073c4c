#pragma once
// A positioned group of particle emitters with one clock: an optional life, fade-in and
// fade-out, a start delay, an optional clip rectangle, and event 7 (particles finished) when
// it is done. The game keeps engines as templates and copies them to place bursts.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/CQGFrameProcessor.h"
#include "engine/animation/CQGParticleEmitter.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"

class CQGParticleEngine : public CQGFrameProcessor {
public:
    // An empty stopped engine: alpha 255, emitting, first update pending.
    explicit CQGParticleEngine(int life);
    // Every base and engine field of the template (running state and clocks included) and a
    // copy of each emitter, attached to this engine's layer; the copies end up in the reverse
    // order of the template's. No particles.
    CQGParticleEngine(const CQGParticleEngine& other);
    // Deletes the emitters; their particles go back to the pool.
    ~CQGParticleEngine() override;

    void Pause(bool paused) override;
    bool IsDisposable() const override { return false; }
    void OnAttach() override;
    bool Process(int now) override;
    void Draw() override;
    void Suspend(bool suspended) override;
    // The layer's reset of particle processors: stop, particles back to the pool.
    void Reset(bool stopOnly) override;
    // Runs when the engine has finished, before event 7.
    virtual void OnFinished() {}

    void SetRunning(bool run, bool restart);
    // Running and not stopped from emitting.
    bool IsEmitting() const { return m_running && m_emitting; }
    // Unless emitting already: runs on from where it is (starting a stopped engine) and emits
    // again at full alpha.
    void StartEmitting();
    // No new particles; those alive live out their life and the engine then finishes.
    void StopEmitting() { m_emitting = false; }
    void SetPosition(const CQGVector2& position) { m_position = position; }
    // Emission stops when the engine's time reaches life ms; 0 no limit.
    void SetLife(int life) { m_life = life; }
    // The alpha the emitters get until a fade sets it again.
    void SetAlpha(int alpha) { m_alpha = alpha; }
    // Starts, then runs the emitters through time ms in steps of 0, 100, 200 ... so that the
    // first drawn frame already shows particles; the fade-in starts after it.
    void Prewarm(bool restart, int fadeIn, int time);
    // No life and at least one emitter without a life.
    bool IsEndless() const;

    // Owned from now on; it becomes the head of the list.
    void AddEmitterAtHead(CQGParticleEmitter* emitter);
    const std::vector<std::unique_ptr<CQGParticleEmitter>>& Emitters() const { return m_emitters; }
    // The clip of drawing (none when null), copied.
    void SetClipRect(const QGRect* rect);
    const QGRect* ClipRect() const { return m_clip.Get(); }
    bool IsRunning() const { return m_running; }

    CQGVector2 m_position; // layer coordinates; may be moved at any time
    int32_t m_life = 0;    // emission stops when the engine's time reaches it; 0 no limit
    int32_t m_startDelay = 0;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_emitting = true;
    int32_t m_startTime = 0;
    int32_t m_pauseStart = 0;
    bool m_inPause = false;
    int32_t m_elapsed = 0;
    int32_t m_alpha = 255;
    int32_t m_fadeInDuration = 0;
    int32_t m_fadeOutStart = 0;
    int32_t m_fadeOutDuration = 0;
    bool m_threeDOnly = false;

private:
    void UpdatePauseClock() override;
    void ResetEmitters();
    bool Finish();

    // Drawn and updated in list order.
    std::vector<std::unique_ptr<CQGParticleEmitter>> m_emitters;
    bool m_running = false;
    QGOptionalRect m_clip;
};
