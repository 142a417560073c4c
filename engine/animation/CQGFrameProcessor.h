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
    // type: a CQGFrameProcessorType.
    explicit CQGFrameProcessor(int32_t type = 0) : m_type(type) {}
    // Every base field of other (the template copies of the subclasses start here).
    CQGFrameProcessor(const CQGFrameProcessor& other) = default;
    CQGFrameProcessor& operator=(const CQGFrameProcessor&) = delete;
    virtual ~CQGFrameProcessor() = default;

    // Pause or resume on the owner's request; paused time does not count in the own clock.
    virtual void Pause(bool /*paused*/) {}
    // A disposable processor is deleted when it finishes or its layer resets it.
    virtual bool IsDisposable() const { return false; }
    // The processor has just joined its layer (GetLayer is set).
    virtual void OnAttach() {}
    // One step at game time now; true when the frame must be redrawn. MarkFinished asks the
    // layer to delete the processor.
    virtual bool Process(int /*now*/) { return false; }
    // Draws into its layer with the layer's helpers; only while not hidden and the layer shown.
    virtual void Draw() {}
    // The layer was disabled (true) or enabled again; independent of Pause.
    virtual void Suspend(bool /*suspended*/) {}
    // What the layer's reset asks of a processor that stays: rewind to the first pose, or for
    // effects under the stop-only bit just stop.
    virtual void Reset(bool /*stopOnly*/) {}

    // The start notification: the screen, then the layer, then the start sound and voice.
    void NotifyStart(int event);
    // Sends event upward as the notify target chooses.
    void Notify(int event, intptr_t arg1, intptr_t arg2);
    // The engine's game time of this frame (0 without an engine).
    int GameTime() const;

    // The owning layer; null until a layer adopts the processor.
    CQGLayer* GetLayer() const { return m_layer; }
    // The layer that takes the processor calls it, then OnAttach; a processor never moves.
    void AttachTo(CQGLayer* layer) { m_layer = layer; }
    // The resource id of the layer-file item; -1 when none.
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int32_t GetType() const { return m_type; }
    // A hidden processor is not drawn.
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // Where notifications go: the screen, then the layer; parameter is their fifth argument.
    // The two-flag form keeps the parameter.
    void SetNotifyTarget(bool layer, bool screen, intptr_t parameter);
    void SetNotifyTarget(bool layer, bool screen = false);
    void SetNotifyParameter(intptr_t parameter) { m_notifyParameter = parameter; }
    bool NotifiesLayer() const { return m_notifyLayer; }
    bool NotifiesScreen() const { return m_notifyScreen; }
    intptr_t GetNotifyParameter() const { return m_notifyParameter; }
    // The layer deletes the processor at its next update, also from inside its own step.
    void MarkFinished() { m_finished = true; }
    bool IsFinished() const { return m_finished; }
    // Played at the start (-1: none); once: only at the first start.
    void SetStartSound(int id, bool once);
    void SetStartVoice(int id, bool once);
    int GetStartSoundId() const { return m_startSoundId; }
    int GetStartVoiceId() const { return m_startVoiceId; }

protected:
    // The next step begins the processor's clock (and sends its start notification).
    bool IsStartPending() const { return m_startPending; }
    void SetStartPending(bool pending) { m_startPending = pending; }
    // Pause and Suspend of the processors with their own clock: sets the flag and, when it
    // changed, lets UpdatePauseClock open or close the frozen span; thawing asks for a redraw
    // when redrawOnThaw. True when the flag changed.
    bool ChangeFrozenFlag(bool& flag, bool value, bool redrawOnThaw = true);
    // Opens a frozen span when paused or suspended, closes it (shifting the clock) when neither.
    virtual void UpdatePauseClock() {}

private:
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
};
