#pragma once
// The base of the animators a layer runs each frame (sprites, effects, animation files, covers,
// particles, countdowns, movies). A layer owns its processors, steps them from the head each
// update, draws them before or after its own picture, suspends them with its enabled state and
// deletes the finished ones.
#include <cstdint>

class CQGLayer;

// Type bits of a processor, so that one mask can select several kinds.
enum CQGFrameProcessorType : int32_t {
    FRAME_PROCESSOR_ANIMATION = 1,
    FRAME_PROCESSOR_EFFECT = 2,
    FRAME_PROCESSOR_ANIMATION_FILE = 4,
    FRAME_PROCESSOR_COVER = 8,
    FRAME_PROCESSOR_PARTICLES = 16,
    FRAME_PROCESSOR_COUNTDOWN = 32,
    FRAME_PROCESSOR_MOVIE = 64,
};

class CQGFrameProcessor {
public:
    CQGFrameProcessor() = default;
    // Every base field of other (the template copies of the subclasses start here).
    CQGFrameProcessor(const CQGFrameProcessor& other) = default;
    CQGFrameProcessor& operator=(const CQGFrameProcessor&) = delete;
    virtual ~CQGFrameProcessor() = default;

    // Pause or resume on the owner's request; paused time does not count in the own clock.
    virtual void Pause(bool /*paused*/) {}
    // A disposable processor is deleted when it finishes or its layer resets it.
    virtual bool IsDisposable() const { return false; }
    // m_layer has just been set.
    virtual void OnAttach() {}
    // One step at game time now; true when the frame must be redrawn. Setting m_finished asks
    // the layer to delete the processor.
    virtual bool Process(int /*now*/) { return false; }
    // Draws into m_layer with the layer's helpers; only while not hidden and the layer shown.
    virtual void Draw() {}
    // The layer was disabled (true) or enabled again; independent of Pause.
    virtual void Suspend(bool /*suspended*/) {}
    // What the layer's reset asks of a processor that stays: rewind to the first pose, or for
    // effects under the stop-only bit just stop.
    virtual void Reset(bool /*stopOnly*/) {}

    // The start notification: the screen, then the layer, then the start sound and voice.
    void NotifyStart(int event);
    // Sends event upward as the two notify flags choose.
    void Notify(int event, intptr_t arg1, intptr_t arg2);
    // The engine's game time of this frame (0 without an engine).
    int GameTime() const;

    CQGLayer* m_layer = nullptr;
    int m_id = -1;
    bool m_hidden = false;
    bool m_notifyScreen = false;
    bool m_notifyLayer = false;
    intptr_t m_notifyParameter = 0;
    bool m_startPending = false;
    bool m_finished = false;
    int32_t m_type = 0;
    bool m_startSoundOnce = false;
    int m_startSoundId = -1;
    bool m_startVoiceOnce = false;
    int m_startVoiceId = -1;

protected:
    // Pause and Suspend of the processors with their own clock: sets the flag and, when it
    // changed, lets UpdatePauseClock open or close the frozen span; thawing asks for a redraw
    // when redrawOnThaw. True when the flag changed.
    bool ChangeFrozenFlag(bool& flag, bool value, bool redrawOnThaw = true);
    // Opens a frozen span when paused or suspended, closes it (shifting the clock) when neither.
    virtual void UpdatePauseClock() {}
};
