/*
 * Drives one sprite from the clock handed to Process: the setup calls store strip, frame order and
 * loop counts, BeginRunning arms the clock, and Process turns elapsed time into whole steps. A
 * step moves the sprite first and then its frame, and the three built-in frame orders pass each
 * finished cycle to EndCycle, which reports it and chooses to go on, wait or stop. Setting m_wait
 * or clearing m_running ends the stepping early. SetStrip has to precede the Setup calls, which
 * draw random frames from m_frameCount, and SetPopup has to follow them, since it takes over
 * m_frameTime.
 */
#include "engine/animation/CQGAnimation.h"

#include <algorithm>

#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGHost.h"
#include "platform/Random.h"

using qg::platform::Random;

namespace {

// a + rand() mod span, or a when the span is empty.
int RandomFrom(int a, int span)
{
    return span > 0 ? a + Random() % span : a;
}

} // namespace

CQGAnimation::CQGAnimation() : CQGFrameProcessor(FRAME_PROCESSOR_ANIMATION) {}

void CQGAnimation::SetMotion(float xPerFrame, float yPerFrame, const QGRect& moveRect, int xLimitAction,
                             int yLimitAction, int xDirection, int yDirection)
{
    m_xPerFrame = xPerFrame;
    m_yPerFrame = yPerFrame;
    m_moveRect = moveRect;
    m_xLimitAction = xLimitAction;
    m_yLimitAction = yLimitAction;
    m_xDirection = xDirection;
    m_yDirection = yDirection;
}

void CQGAnimation::SetRandomRanges(int delayStart, int delayEnd, int loopsStart, int loopsEnd)
{
    m_randomDelayStart = delayStart;
    m_randomDelayEnd = delayEnd;
    m_randomLoopsStart = loopsStart;
    m_randomLoopsEnd = loopsEnd;
}

void CQGAnimation::SetShownWhen(bool delayed, bool stopped, bool finished)
{
    m_showDelayed = delayed;
    m_showStopped = stopped;
    m_showFinished = finished;
}

void CQGAnimation::SetStrip(int frameCount, int columns, int imageId, int x, int y)
{
    m_imageId = imageId;
    m_x = static_cast<float>(x);
    m_y = static_cast<float>(y);
    m_frameCount = std::max(frameCount, 1);
    if (columns > 0) {
        m_columns = columns;
        // Rounds up, so a partly filled last row counts: 10 frames in 4 columns take 3 rows.
        m_rows = m_frameCount / columns + (m_frameCount % columns != 0 ? 1 : 0);
    } else {
        m_columns = m_frameCount;
        m_rows = 1;
    }
    CQGImageInfo info;
    if (GetLayer())
        info = GetLayer()->GetImageInfo(imageId);
    m_frameWidth = CQGImage::FrameExtent(info.width, m_columns);
    m_frameHeight = CQGImage::FrameExtent(info.height, m_rows);
    // Filtered draws sample across frame edges, so the gutters repeat the neighbouring frames.
    if (CQGImage* sheet = DisplayImageOf(GetLayer(), imageId))
        CQGImage::PadFrameGutters(m_rows, sheet, m_columns);
}

void CQGAnimation::SetLimitDelays(int xStart, int xEnd, int yStart, int yEnd, bool both)
{
    m_xPauseRange[0] = xStart;
    m_xPauseRange[1] = (xEnd == 0 && xStart > 0) ? xStart : xEnd;
    m_yPauseRange[0] = yStart;
    m_yPauseRange[1] = (yEnd == 0 && yStart > 0) ? yStart : yEnd;
    m_pauseBoth = both;
    m_xLimitPause = 0;
    m_yLimitPause = 0;
}

void CQGAnimation::RandomizeDirections()
{
    for (auto [speed, direction] : {std::pair<float, int*>{m_xPerFrame, &m_xDirection}, {m_yPerFrame, &m_yDirection}}) {
        if (speed != 0 && (*direction == ANIMATION_MOVE_RANDOM_FORWARD || *direction == ANIMATION_MOVE_RANDOM_BACKWARD))
            *direction = Random() % 2 != 0 ? ANIMATION_MOVE_RANDOM_BACKWARD : ANIMATION_MOVE_RANDOM_FORWARD;
    }
}

int CQGAnimation::PickLoops() const
{
    // The added 1 makes the end inclusive: the defaults 1 and 3 give a span of 3, so 1, 2 or 3
    // loops.
    return RandomFrom(m_randomLoopsStart, m_randomLoopsEnd - m_randomLoopsStart + 1);
}

int CQGAnimation::PickDelay() const
{
    // Here the end is excluded: 250 to 1250 gives a span of 1000 and at most 1249 ms.
    return RandomFrom(m_randomDelayStart, m_randomDelayEnd - m_randomDelayStart);
}

int CQGAnimation::PickStartFrame() const
{
    if (m_startFrameSetting != -1)
        return m_startFrameSetting;
    // A single frame has to skip the draw, which would divide by zero. With 5 frames the remainder
    // by 4 gives 0 to 3.
    return m_frameCount > 1 ? Random() % (m_frameCount - 1) : 0;
}

// Resolves settings of -1 into numbers for this round but keeps the settings, so that Start and
// EndCycle can draw again. It has to run before BeginRunning, which looks at m_wait to decide when
// the start is reported.
void CQGAnimation::SetLoops(int loops, int delay, bool repeat)
{
    m_loopsSetting = loops;
    m_delaySetting = delay;
    m_repeatForever = repeat && loops != -2;
    m_loopsLeft = loops == -1 ? PickLoops() : loops;
    m_loopsThisRound = m_loopsLeft;
    m_wait = delay == -1 ? PickDelay() : delay;
}

// Only marks the clock for restart: the next Process that gets past its checks takes its own time
// as the base, so the time since setup doesn't count. With a wait ahead, Process reports the start
// once the wait is over.
void CQGAnimation::BeginRunning()
{
    m_restartClock = true;
    m_inSpan = false;
    m_running = true;
    m_dormant = false;
    m_steppedSinceStart = false;
    if (m_wait == 0)
        NotifyStart(NOTIFY_ANIMATION_STARTED);
}

void CQGAnimation::SetupLoop(int frameTime, int startFrame, int loops, int delay, bool repeat, bool forward)
{
    SetLoops(loops, delay, repeat);
    m_mode = ANIMATION_MODE_LOOP;
    m_frameTime = frameTime;
    m_startFrameSetting = startFrame;
    m_startFrame = PickStartFrame();
    m_currentFrame = m_startFrame;
    m_forward = forward;
    BeginRunning();
}

void CQGAnimation::SetupPingPong(int frameTime, int startFrame, int loops, int delay, int middleDelay, bool repeat)
{
    SetLoops(loops, delay, repeat);
    m_mode = ANIMATION_MODE_PING_PONG;
    m_frameTime = frameTime;
    m_middleDelay = middleDelay;
    m_startFrameSetting = startFrame;
    m_startFrame = PickStartFrame();
    m_currentFrame = m_startFrame;
    m_forward = true;
    BeginRunning();
}

void CQGAnimation::SetupOscillate(int frameTime, int centre, int leftOffset, int rightOffset, int changeDelay,
                                  int loops, int delay, bool repeat)
{
    SetLoops(loops, delay, repeat);
    m_mode = ANIMATION_MODE_OSCILLATE;
    m_frameTime = frameTime;
    m_centreFrame = centre;
    m_leftOffset = leftOffset;
    m_rightOffset = rightOffset;
    m_changeDelay = changeDelay;
    m_swingTarget = -1;
    m_currentFrame = m_frameCount > 1 ? Random() % (m_frameCount - 1) : 0;
    // The sprite heads for the centre first, where a swing target is drawn. AdvanceOscillate moves
    // before it compares, so starting on the centre would miss that test; a centre of 0 gives
    // frame -1 here, which Draw clamps to 0.
    if (m_currentFrame == centre) {
        m_currentFrame = centre - 1;
        m_forward = true;
    } else {
        m_forward = m_currentFrame < centre;
    }
    BeginRunning();
}

// Two frame times take turns in m_frameTime: perMoveTime while moving, the saved one while frames
// play. While m_emerged is set, the next limit reached starts the frames; otherwise that limit is
// the hiding place.
void CQGAnimation::SetPopup(int perMoveTime)
{
    m_popupMode = true;
    m_emerged = true;
    m_savedFrameTime = m_frameTime;
    m_perMoveTime = perMoveTime;
    m_frameTime = perMoveTime;
}

void CQGAnimation::SetClipRect(const QGRect* rect)
{
    m_clipRect = rect;
}

void CQGAnimation::Start()
{
    m_stopAtCycleEnd = false;
    if (m_mode != ANIMATION_MODE_OSCILLATE)
        m_currentFrame = m_startFrame;
    SetLoops(m_loopsSetting, m_delaySetting, m_repeatForever);
    BeginRunning();
}

void CQGAnimation::Stop()
{
    m_running = false;
    if (m_mode != ANIMATION_MODE_OSCILLATE)
        m_currentFrame = 0;
}

void CQGAnimation::StopAtCycleEnd()
{
    if (m_running)
        m_stopAtCycleEnd = true;
}

void CQGAnimation::Reset(bool)
{
    Stop();
}

// ---------------------------------------------------------------------------------------------
// Pausing

void CQGAnimation::Pause(bool paused) { ChangeFrozenFlag(m_paused, paused); }

void CQGAnimation::Suspend(bool suspended) { ChangeFrozenFlag(m_suspended, suspended); }

void CQGAnimation::UpdatePauseClock()
{
    if (m_restartClock)
        return;
    // Pause and suspend share one span, which closes when both are off. Moving the last step time
    // on by its length keeps the part of a frame already elapsed: last step 1000, frozen from 1040
    // to 1540, gives 1500, so 40 ms still count.
    const bool frozen = m_paused || m_suspended;
    if (frozen && !m_inSpan) {
        m_spanStart = GameTime();
        m_inSpan = true;
    } else if (!frozen && m_inSpan) {
        m_lastStepTime += GameTime() - m_spanStart;
        m_inSpan = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping

bool CQGAnimation::Process(int now)
{
    if (m_dormant || !m_running || m_paused || m_suspended)
        return false;
    if (m_restartClock) {
        m_lastStepTime = now;
        m_restartClock = false;
    }
    if (m_wait > 0) {
        if (now - m_lastStepTime >= m_wait) {
            m_wait = 0;
            m_lastStepTime = now;
            NotifyStart(NOTIFY_ANIMATION_STARTED);
        }
        return false;
    }
    const int elapsed = now - m_lastStepTime;
    int steps = 1;
    if (m_frameTime > 0) {
        if (elapsed < m_frameTime)
            return false;
        // A late update catches up in several steps: 100 ms at a frame time of 40 run 2, and the
        // other 20 ms aren't carried over, since the clock is then set to now.
        steps = elapsed / m_frameTime;
    }
    // A frame time of 0 or less advances one frame per update.
    for (int i = 0; i < steps && m_running && m_wait <= 0; ++i) {
        const bool limit = StepMotion(now);
        if (m_popupMode) {
            StepPopup(limit);
            continue;
        }
        if (!FrameHeldByLimitPause())
            AdvanceFrame();
    }
    m_lastStepTime = now;
    m_steppedSinceStart = true;
    return true;
}

// Frames stand still when a limit pause leaves no axis moving: both pause, or one pauses while
// m_pauseBoth ties them or the other has no speed. A sprite that pauses on y but still travels on
// x keeps playing.
bool CQGAnimation::FrameHeldByLimitPause() const
{
    return (m_xLimitPause > 0 && m_yLimitPause > 0) || (m_pauseBoth && (m_xLimitPause > 0 || m_yLimitPause > 0)) ||
           (m_xPerFrame == 0 && m_yLimitPause > 0) || (m_yPerFrame == 0 && m_xLimitPause > 0);
}

bool CQGAnimation::AdvanceFrame()
{
    switch (m_mode) {
    case ANIMATION_MODE_LOOP: return AdvanceLoop();
    case ANIMATION_MODE_PING_PONG: return AdvancePingPong();
    case ANIMATION_MODE_OSCILLATE: return AdvanceOscillate();
    default: return AdvanceCustomFrame();
    }
}

// A cycle ends on the step that would return to the start frame, not at the end of the strip: 4
// frames from 2 show 2, 3, 0, 1, and the next step ends it. EndCycle runs before the frame
// changes, so the end is reported while the last frame is still current.
bool CQGAnimation::AdvanceLoop()
{
    int next;
    if (m_forward)
        next = m_currentFrame + 1 >= m_frameCount ? 0 : m_currentFrame + 1;
    else
        next = m_currentFrame - 1 < 0 ? m_frameCount - 1 : m_currentFrame - 1;
    if (next != m_startFrame) {
        m_currentFrame = next;
        return true;
    }
    if (EndCycle()) {
        m_currentFrame = next;
        return true;
    }
    if (m_running)
        m_startFrame = PickStartFrame();
    if (!m_endOnLastFrame)
        m_currentFrame = next;
    return false;
}

// Turning takes a step of its own at each end, and a cycle ends when the start frame is met going
// forward. Three frames from 0 run 1, 2, turn, 1, 0, turn, which makes 6 steps.
bool CQGAnimation::AdvancePingPong()
{
    if (m_forward) {
        if (m_currentFrame >= m_frameCount - 1) {
            m_forward = false;
            m_wait = m_middleDelay == -1 ? PickDelay() : m_middleDelay;
        } else {
            ++m_currentFrame;
        }
    } else {
        if (m_currentFrame <= 0)
            m_forward = true;
        else
            --m_currentFrame;
    }
    if (!m_forward || m_currentFrame != m_startFrame)
        return true;
    if (EndCycle())
        return true;
    m_startFrame = PickStartFrame();
    return false;
}

// With 11 frames, centre 5 and both offsets 2, the right target is drawn from 7 to 10 and the left
// one from 0 to 3. Only the forward crossing of the centre ends a cycle, so a full cycle holds one
// swing to each side.
bool CQGAnimation::AdvanceOscillate()
{
    m_currentFrame += m_forward ? 1 : -1;
    if (m_currentFrame == m_centreFrame) {
        if (m_forward) {
            const int low = m_centreFrame + m_rightOffset;
            m_swingTarget = RandomFrom(low, m_frameCount - low);
            return EndCycle();
        }
        const int high = m_centreFrame - m_leftOffset;
        m_swingTarget = high - RandomFrom(0, high + 1);
        return true;
    }
    if (m_currentFrame == m_swingTarget) {
        m_forward = !m_forward;
        m_wait = m_changeDelay;
    }
    return true;
}

// Returns false both when the sprite stops and when a new round begins; m_running tells the two
// apart. A count of 3 reports 0, 1 and 2, the last with the flag set. A pending stop is handled
// after the report and leaves m_loopsLeft alone, because Start loads it again.
bool CQGAnimation::EndCycle()
{
    // The first argument counts the cycles of this round ended before this one; with random
    // loops that round's drawn count stands in for the setting.
    Notify(NOTIFY_ANIMATION_ENDED, m_loopsThisRound - m_loopsLeft, m_loopsLeft == 1 || m_stopAtCycleEnd ? 1 : 0);
    if (m_stopAtCycleEnd) {
        m_stopAtCycleEnd = false;
        m_running = false;
        return false;
    }
    if (m_loopsLeft == -2) {
        NotifyStart(NOTIFY_ANIMATION_STARTED);
        return true;
    }
    --m_loopsLeft;
    if (m_loopsLeft != 0) {
        NotifyStart(NOTIFY_ANIMATION_STARTED);
        return true;
    }
    RandomizeDirections();
    if (m_repeatForever) {
        m_loopsLeft = m_loopsSetting == -1 ? PickLoops() : m_loopsSetting;
        m_loopsThisRound = m_loopsLeft;
        m_wait = m_delaySetting == -1 ? PickDelay() : m_delaySetting;
        // Without a delay the next round has begun already.
        if (m_wait <= 0)
            NotifyStart(NOTIFY_ANIMATION_STARTED);
        return false;
    }
    m_running = false;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Motion

bool CQGAnimation::StepMotion(int now)
{
    if (m_popupMode && m_playingFrames)
        return false;
    bool reached = false;
    Axis axes[2] = {
        {m_x, m_xDirection, m_xPerFrame, m_moveRect.left, m_moveRect.right, m_xLimitAction, 1, m_xLimitPause,
         m_xPauseStart, m_xPauseRange},
        {m_y, m_yDirection, m_yPerFrame, m_moveRect.top, m_moveRect.bottom, m_yLimitAction, 2, m_yLimitPause,
         m_yPauseStart, m_yPauseRange},
    };
    for (Axis& axis : axes) {
        if (axis.speed == 0)
            continue;
        if (axis.pause > 0) {
            if (now - axis.pauseStart >= axis.pause)
                axis.pause = 0;
            continue;
        }
        if (m_pauseBoth && (m_xLimitPause > 0 || m_yLimitPause > 0))
            continue;
        // MoveAxis stands first in the expression so that y still moves after x has reached a
        // limit.
        reached = MoveAxis(axis) || reached;
    }
    return reached;
}

// Axis is passed by value, but its references write through to the sprite's own fields. The
// position is clamped before the action runs: at 98 with speed 5 and a limit of 100 the sprite
// lands on 100 and turns there.
bool CQGAnimation::MoveAxis(Axis axis)
{
    const bool backward = axis.direction == ANIMATION_MOVE_BACKWARD || axis.direction == ANIMATION_MOVE_RANDOM_BACKWARD;
    axis.position += backward ? -axis.speed : axis.speed;
    const float low = static_cast<float>(axis.low);
    const float high = static_cast<float>(axis.high);
    bool atHigh = false;
    if (axis.position >= high) {
        axis.position = high;
        atHigh = true;
    } else if (axis.position <= low) {
        axis.position = low;
    } else {
        return false;
    }
    bool pause = true;
    switch (axis.action) {
    case ANIMATION_LIMIT_REVERSE:
    case ANIMATION_LIMIT_REVERSE | ANIMATION_LIMIT_FLIP:
        switch (axis.direction) {
        case ANIMATION_MOVE_FORWARD: axis.direction = ANIMATION_MOVE_BACKWARD; break;
        case ANIMATION_MOVE_BACKWARD: axis.direction = ANIMATION_MOVE_FORWARD; break;
        case ANIMATION_MOVE_RANDOM_FORWARD: axis.direction = ANIMATION_MOVE_RANDOM_BACKWARD; break;
        case ANIMATION_MOVE_RANDOM_BACKWARD: axis.direction = ANIMATION_MOVE_RANDOM_FORWARD; break;
        default: break;
        }
        if (axis.action & ANIMATION_LIMIT_FLIP)
            m_flipBits ^= axis.flipBit;
        break;
    case ANIMATION_LIMIT_REPEAT:
        axis.position = atHigh ? low : high;
        break;
    case ANIMATION_LIMIT_STOP:
        Stop();
        pause = false;
        break;
    case ANIMATION_LIMIT_HOLD:
        m_xPerFrame = 0;
        m_yPerFrame = 0;
        pause = false;
        break;
    default: // the flip flag on another action: the clamp and the pause only
        break;
    }
    if (pause) {
        const int start = axis.range[0];
        const int end = axis.range[1];
        // Equal ends give exactly that pause, or none if negative; 200 to 500 draws 200 to 499.
        axis.pause = start == end ? std::max(start, 0) : RandomFrom(start, end - start);
        axis.pauseStart = GameTime();
    }
    return true;
}

// At the emerging limit the frames take over at their own speed. At the hiding limit the sprite
// waits, gets a random place along the axis it doesn't travel, and treats the next limit as
// emerging again.
void CQGAnimation::StepPopup(bool limitReached)
{
    if (limitReached) {
        if (m_emerged) {
            m_playingFrames = true;
            m_emerged = false;
            m_frameTime = m_savedFrameTime;
        } else {
            m_wait = m_delaySetting == -1 ? PickDelay() : m_delaySetting;
            if (m_xPerFrame != 0)
                m_y = static_cast<float>(RandomFrom(m_moveRect.top, m_moveRect.bottom - m_moveRect.top));
            else
                m_x = static_cast<float>(RandomFrom(m_moveRect.left, m_moveRect.right - m_moveRect.left));
            m_emerged = true;
        }
        return;
    }
    if (m_playingFrames && !AdvanceFrame()) {
        m_playingFrames = false;
        m_savedFrameTime = m_frameTime;
        m_frameTime = m_perMoveTime;
        // EndCycle may just have set the wait between rounds. Clearing it lets the sprite move
        // back at once; the wait is set at the hiding limit instead.
        m_wait = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CQGAnimation::Draw()
{
    if (m_dormant || !GetLayer())
        return;
    if (!m_running && !m_showStopped && !(m_showFinished && m_steppedSinceStart))
        return;
    if (m_wait > 0 && !m_showDelayed)
        return;
    const int frame = std::clamp(m_currentFrame, 0, m_frameCount - 1);
    const int column = frame % m_columns;
    const int row = frame / m_columns;
    QGRect source;
    // Frames lie 2 pixels apart: with 4 columns and a width of 30, frame 5 is column 1 of row 1,
    // so its left edge is 32.
    source.left = column * (m_frameWidth + 2);
    source.top = row * (m_frameHeight + 2);
    source.right = source.left + m_frameWidth;
    source.bottom = source.top + m_frameHeight;
    CQGMatrix matrix;
    // Mirrors about the frame's own centre; scaling by -1 about the corner would throw the picture
    // to the other side of its position.
    if (m_flipBits != 0) {
        const float halfWidth = static_cast<float>(m_frameWidth) / 2;
        const float halfHeight = static_cast<float>(m_frameHeight) / 2;
        matrix.Translate(-halfWidth, -halfHeight);
        matrix.Scale((m_flipBits & 1) ? -1.0f : 1.0f, (m_flipBits & 2) ? -1.0f : 1.0f);
        matrix.Translate(halfWidth, halfHeight);
    }
    matrix.Translate(m_x, m_y);
    GetLayer()->DrawImageById(m_imageId, 0, 0, &source, &matrix, m_alpha, m_clipRect);
    OnDrawn();
}
