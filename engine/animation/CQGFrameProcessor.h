#pragma once
// The base of the animators a layer runs each frame (sprites, effects, particles, movies).
// A layer owns its processors, walks them from the head each update and draws them after
// (or before) its own picture. This is the part of the base that layers rely on.
#include <cstdint>

class CQGLayer;

// Type bits of a processor; ResetFrameProcessors selects by them.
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
    CQGFrameProcessor(const CQGFrameProcessor&) = delete;
    CQGFrameProcessor& operator=(const CQGFrameProcessor&) = delete;
    virtual ~CQGFrameProcessor() = default;

    virtual void Pause(bool /*pause*/) {}
    // A disposable processor is deleted, not rewound, when its layer resets its processors.
    virtual bool IsDisposable() { return false; }
    // The processor now belongs to m_layer.
    virtual void OnAttach() {}
    // One frame at game time now; true when the picture changed.
    virtual bool Process(int /*now*/) { return false; }
    virtual void Draw() {}
    // The layer's clock froze (true) or runs again (false).
    virtual void Suspend(bool /*suspend*/) {}
    // What ResetFrameProcessors asks of a processor that stays: back to its first pose, or
    // only stopped when stopOnly (effects under the 0x80 bit).
    virtual void Reset(bool /*stopOnly*/) {}

    CQGLayer* m_layer = nullptr;
    int m_id = -1;
    int32_t m_type = 0;
    bool m_hidden = false;
    bool m_finished = false;
};
