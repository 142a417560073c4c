#pragma once
// A sprite: plays a frame strip on its layer in one of three frame orders (a forward or
// backward loop, back and forth, random swings around a centre frame), counts cycles with
// optional random delays between them, can move across a rectangle with an action at each
// limit and mirror itself, and reports the start (5) and end (6) of every cycle upward.
// Created dormant; a setup or Start sets it running. Random choices use the process-wide
// generator.
#include <cstdint>

#include "engine/animation/CQGFrameProcessor.h"
#include "engine/base/QGGeometry.h"

enum CQGAnimationMode : int32_t {
    ANIMATION_MODE_CUSTOM = 0,
    ANIMATION_MODE_LOOP = 1,
    ANIMATION_MODE_PING_PONG = 2,
    ANIMATION_MODE_OSCILLATE = 3,
};

// What a moving sprite does at a limit of its move rect; plus ANIMATION_LIMIT_FLIP to mirror
// the sprite when it turns.
enum CQGAnimationLimitAction : int32_t {
    ANIMATION_LIMIT_REPEAT = 0,
    ANIMATION_LIMIT_REVERSE = 1,
    ANIMATION_LIMIT_FLIP = 2,
    ANIMATION_LIMIT_STOP = 4,
    ANIMATION_LIMIT_HOLD = 8,
};

// Move directions: 0 forward (adding), 1 backward; a random direction is -1 in content and
// becomes 20 or 21, redrawn at every new round of loops.
enum CQGAnimationMoveDirection : int32_t {
    ANIMATION_MOVE_FORWARD = 0,
    ANIMATION_MOVE_BACKWARD = 1,
    ANIMATION_MOVE_RANDOM = -1,
    ANIMATION_MOVE_RANDOM_FORWARD = 20,
    ANIMATION_MOVE_RANDOM_BACKWARD = 21,
};

class CQGAnimation : public CQGFrameProcessor {
public:
    CQGAnimation();

    // --- Setup, in the order the layer builder calls it.
    // Strip layout and position; a count below 1 counts as 1. The image's gutters are filled.
    void SetStrip(int frameCount, int columns, int imageId, int x, int y);
    // Only the start of a range above 0 with an end of 0 becomes a one-value range.
    void SetLimitDelays(int xStart, int xEnd, int yStart, int yEnd, bool both);
    void RandomizeDirections();
    // Each stores the order and its values, then starts running. A start frame setting of -1
    // picks a random start frame for every cycle; loops -1 random, -2 endless; delay -1 random.
    // A frame time of 0 or less advances one frame per step.
    void SetupLoop(int frameTime, int startFrame, int loops, int delay, bool repeat, bool forward);
    void SetupPingPong(int frameTime, int startFrame, int loops, int delay, int middleDelay, bool repeat);
    void SetupOscillate(int frameTime, int centre, int leftOffset, int rightOffset, int changeDelay, int loops,
                        int delay, bool repeat);
    // Moving and playing alternate: the sprite moves at perMoveTime per step, plays its frames
    // once at each emerging limit, then moves on.
    void SetPopup(int perMoveTime);
    void SetLoops(int loops, int delay, bool repeat);
    void SetClipRect(const QGRect* rect);
    // Moving across moveRect at xPerFrame, yPerFrame a step, with the action at each limit and
    // the start directions (CQGAnimationMoveDirection; random ones are drawn by
    // RandomizeDirections).
    void SetMotion(float xPerFrame, float yPerFrame, const QGRect& moveRect, int xLimitAction, int yLimitAction,
                   int xDirection, int yDirection);
    // The ranges random delays (ms) and random loop counts are drawn from.
    void SetRandomRanges(int delayStart, int delayEnd, int loopsStart, int loopsEnd);
    // Whether the sprite is drawn while waiting between cycles, stopped, or finished.
    void SetShownWhen(bool delayed, bool stopped, bool finished);
    // A loop ends on its last frame instead of going back to the first.
    void SetEndOnLastFrame(bool on) { m_endOnLastFrame = on; }

    // Also drops a pending StopAtCycleEnd.
    void Start();
    // Not running; back to frame 0 unless oscillating.
    void Stop();
    // Plays on to the end of the current cycle (its end is still reported) and stops there,
    // whatever loops or repeats are left; the loop settings stay for the next Start.
    void StopAtCycleEnd();
    bool IsRunning() const { return m_running; }

    // --- Queries.
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetFrameCount() const { return m_frameCount; }
    int GetStartFrame() const { return m_startFrame; }
    // The time left of the current wait between cycles.
    int GetWait() const { return m_wait; }
    bool IsPlayingFrames() const { return m_playingFrames; }
    // Layer-local position and the steps it moves by (0 once held).
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetXPerFrame() const { return m_xPerFrame; }
    float GetYPerFrame() const { return m_yPerFrame; }
    // 1 mirrored horizontally, 2 vertically.
    int GetFlipBits() const { return m_flipBits; }
    // The pause left at the x limit.
    int GetXLimitPause() const { return m_xLimitPause; }
    const QGRect* GetClipRect() const { return m_clipRect; }

    // --- Frame processor slots.
    void Pause(bool paused) override;
    bool Process(int now) override;
    void Draw() override;
    void Suspend(bool suspended) override;
    void Reset(bool stopOnly) override;

    // --- Own slots.
    // Frame order 0: a subclass moves the frame; true while the cycle goes on.
    virtual bool AdvanceCustomFrame() { return false; }
    virtual void OnDrawn() {}

protected:
    bool AdvanceLoop();
    bool AdvancePingPong();
    bool AdvanceOscillate();
    bool AdvanceFrame();
    // Ends a cycle; true when the next one runs at once.
    bool EndCycle();
    bool StepMotion(int now);
    void StepPopup(bool limitReached);
    int PickLoops() const;
    int PickDelay() const;
    int PickStartFrame() const;
    void BeginRunning();
    void UpdatePauseClock() override;

private:
    int m_frameTime = 0;
    int m_currentFrame = 0;
    int m_wait = 0;
    int m_middleDelay = 0;
    int m_delaySetting = 0;
    int m_loopsSetting = 0;
    int m_startFrame = 0;
    int m_startFrameSetting = 0;
    bool m_playingFrames = false;
    bool m_popupMode = false;
    bool m_emerged = false;
    int m_perMoveTime = 0;
    int m_savedFrameTime = 0;
    const QGRect* m_clipRect = nullptr; // not owned
    float m_x = 0;
    float m_y = 0;
    QGRect m_moveRect{};
    int m_xDirection = 0;
    int m_yDirection = 0;
    float m_xPerFrame = 0;
    float m_yPerFrame = 0;
    int m_xLimitAction = ANIMATION_LIMIT_REVERSE;
    int m_yLimitAction = ANIMATION_LIMIT_REVERSE;
    int m_flipBits = 0; // 1 mirror horizontally, 2 vertically
    int m_swingTarget = -1;
    int m_loopsLeft = 0;
    int m_loopsThisRound = 0; // the loop count of this round, random loops drawn
    int m_centreFrame = 0;
    int m_leftOffset = 0;
    int m_rightOffset = 0;
    bool m_forward = true;
    bool m_endOnLastFrame = false;
    bool m_running = false;
    bool m_dormant = true;
    bool m_restartClock = false;
    int m_lastStepTime = 0;
    int m_spanStart = 0;
    bool m_inSpan = false;
    int m_imageId = -1;
    int m_mode = ANIMATION_MODE_CUSTOM;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_showStopped = false;
    bool m_showFinished = false;
    bool m_showDelayed = true;
    bool m_steppedSinceStart = false;
    int m_randomDelayStart = 250;
    int m_randomDelayEnd = 1250;
    int m_randomLoopsStart = 1;
    int m_randomLoopsEnd = 3;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_frameCount = 1;
    int m_columns = 1;
    int m_rows = 1;
    int m_alpha = 255;
    int m_changeDelay = 0;
    int m_xPauseStart = 0;
    int m_xLimitPause = 0;
    int m_xPauseRange[2] = {0, 0};
    int m_yPauseStart = 0;
    int m_yLimitPause = 0;
    int m_yPauseRange[2] = {0, 0};
    bool m_pauseBoth = false;
    bool m_repeatForever = false;
    bool m_stopAtCycleEnd = false;

    struct Axis {
        float& position;
        int& direction;
        float& speed; // live: a HOLD on x stops y as well
        int low;
        int high;
        int action;
        int flipBit;
        int& pause;
        int& pauseStart;
        const int* range;
    };
    bool MoveAxis(Axis axis);
    bool FrameHeldByLimitPause() const;
};
