/*
 * Plays a table of keyframes over an image, a strip frame or text, and turns the pose into a
 * matrix, an alpha and a visibility for Draw. Process takes the time since m_keyStart and hands it
 * to ApplyKeyframes, which moves m_currentKeyframe on and rebuilds m_transform. Start and StartAt
 * leave a pending flag so that the first Process fixes the clock, and pauses shift m_keyStart. An
 * effect can hang on a chain master: commands go from the topmost master to all effects below it,
 * while the masters' transforms and alpha are folded in at drawing time.
 */
#include "engine/animation/CQGAnimationEffect.h"

#include <algorithm>

#include "engine/animation/CQGCountdownTimer.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGHost.h"
#include "platform/MulDiv.h"

namespace {

constexpr float kPi = 3.1415927f;
// Has to exceed the scaled duration of the last keyframe, so that a single ApplyKeyframes call
// from JumpToEnd runs past it.
constexpr int kJumpToEndTime = 100000;

} // namespace

CQGAnimationEffect::CQGAnimationEffect(bool customDraw)
    : CQGFrameProcessor(FRAME_PROCESSOR_EFFECT), m_customDraw(customDraw)
{
    SetStartPending(true);
}

// Each member is listed by hand, so a new one has to be added here or the copy starts with its
// default. m_numberSource and m_ownsImage are left out on purpose of ownership: the destructor
// deletes what they govern, and two owners would free it twice. The copy therefore borrows
// m_imageObject, which has to outlive its use. Effects chained to the original stay chained to the
// original.
CQGAnimationEffect::CQGAnimationEffect(const CQGAnimationEffect& other)
    : CQGFrameProcessor(other), m_text(other.m_text), m_number(other.m_number),
      m_contentWidth(other.m_contentWidth), m_contentHeight(other.m_contentHeight), m_font(other.m_font),
      m_lineHeight(other.m_lineHeight), m_alignment(other.m_alignment), m_pivotX(other.m_pivotX),
      m_pivotY(other.m_pivotY), m_currentKeyframe(other.m_currentKeyframe), m_offsetX(other.m_offsetX), m_offsetY(other.m_offsetY),
      m_paused(other.m_paused), m_suspended(other.m_suspended), m_started(other.m_started),
      m_stopped(other.m_stopped), m_waitingForStartDelay(other.m_waitingForStartDelay),
      m_startDelay(other.m_startDelay), m_keyframeEvents(other.m_keyframeEvents), m_loop(other.m_loop),
      m_singlePose(other.m_singlePose), m_keyStart(other.m_keyStart), m_pauseStart(other.m_pauseStart),
      m_inPausedSpan(other.m_inPausedSpan), m_contentKind(other.m_contentKind), m_imageId(other.m_imageId),
      m_imageObject(other.m_imageObject), m_stripFrameCount(other.m_stripFrameCount),
      m_stripColumns(other.m_stripColumns), m_stripRows(other.m_stripRows), m_stripFrame(other.m_stripFrame),
      m_textAsImage(other.m_textAsImage), m_textImageColour(other.m_textImageColour),
      m_transform(other.m_transform), m_alpha(other.m_alpha), m_visible(other.m_visible),
      m_followedPosition(other.m_followedPosition), m_followBase(other.m_followBase),
      m_sourceRect(other.m_sourceRect), m_sourceRectSet(other.m_sourceRectSet),
      m_pivotAtPosition(other.m_pivotAtPosition), m_timeScale(other.m_timeScale),
      m_useTimeScale(other.m_useTimeScale), m_customDraw(other.m_customDraw),
      m_deleteWhenDone(other.m_deleteWhenDone), m_startOffset(other.m_startOffset),
      m_textGlow(other.m_textGlow), m_glowColour(other.m_glowColour), m_glowSize(other.m_glowSize),
      m_glowWeight(other.m_glowWeight), m_recordPose(other.m_recordPose), m_chainMaster(other.m_chainMaster),
      m_isChainMaster(other.m_isChainMaster), m_overshoot(other.m_overshoot),
      m_keyframeTable(other.m_keyframeTable), m_keyframes(other.m_keyframes),
      m_keyframeCount(other.m_keyframeCount)
{
    m_clip = other.m_clip;
}

CQGAnimationEffect::~CQGAnimationEffect()
{
    delete m_numberSource;
    if (m_ownsImage)
        delete m_imageObject;
}

// m_keyframes points into the table, which is kept as a member so that the pointer stays valid. A
// null or empty table gives a null pointer and a count of 0, the state the other methods test for.
// A lone keyframe of duration 0 is a still pose, which Process doesn't step.
void CQGAnimationEffect::SetKeyframes(CQGKeyframeTable table)
{
    m_keyframeTable = std::move(table);
    const bool any = m_keyframeTable && !m_keyframeTable->empty();
    m_keyframes = any ? m_keyframeTable->data() : nullptr;
    m_keyframeCount = any ? static_cast<int>(m_keyframeTable->size()) : 0;
    m_singlePose = m_keyframeCount == 1 && m_keyframes[0].duration == 0;
}

void CQGAnimationEffect::SetKeyframes(std::vector<CQGKeyframe> keys)
{
    SetKeyframes(MakeKeyframeTable(std::move(keys)));
}

void CQGAnimationEffect::SetPlayedKeyframes(CQGKeyframeTable table)
{
    SetKeyframes(std::move(table));
    // Has to follow SetKeyframes, which sets the flag. Cleared, even one keyframe of duration 0
    // runs through the timeline and reports its start and end.
    m_singlePose = false;
}

// ---------------------------------------------------------------------------------------------
// Chains

CQGAnimationEffect* CQGAnimationEffect::GetChainRoot() const
{
    if (!m_chainMaster)
        return nullptr;
    CQGAnimationEffect* root = m_chainMaster;
    while (root->m_chainMaster)
        root = root->m_chainMaster;
    return root;
}

// Matches on the topmost master, so effects chained through others are reached too, while a master
// that itself has a master matches nothing. The layer's whole list is searched, because a master
// holds no list of its followers.
void CQGAnimationEffect::ControlChainedEffects(CQGLayer* layer, CQGAnimationEffect* master, int op, int n,
                                               const QGRect* rect)
{
    if (!layer)
        return;
    for (auto* node = layer->GetFrameProcessors().GetHead(); node;) {
        // Read before the operation runs, so that the walk doesn't depend on what the operation
        // does to this node.
        auto* next = node->next;
        if (node->item->GetType() == FRAME_PROCESSOR_EFFECT) {
            auto* effect = static_cast<CQGAnimationEffect*>(node->item);
            if (effect->GetChainRoot() == master) {
                switch (op) {
                case CHAIN_START: effect->Start(); break;
                case CHAIN_START_AT: effect->StartAt(n); break;
                case CHAIN_JUMP_TO_END: effect->JumpToEnd(); break;
                case CHAIN_STOP: effect->m_stopped = true; break;
                case CHAIN_STOP_AND_REWIND: effect->StopAndRewind(); break;
                case CHAIN_PAUSE: effect->Pause(n > 0); break;
                case CHAIN_SET_CLIP: effect->SetClipRect(rect); break;
                case CHAIN_SET_START_DELAY: effect->m_startDelay = n; break;
                default: break;
                }
            }
        }
        node = next;
    }
}

void CQGAnimationEffect::Chain(int op, int n, const QGRect* rect)
{
    if (DrivesChain())
        ControlChainedEffects(GetLayer(), this, op, n, rect);
}

// ---------------------------------------------------------------------------------------------
// Playing

void CQGAnimationEffect::Start()
{
    if (DrivesChain()) {
        // The delay goes out before the start, because each follower's Start reads m_startDelay to
        // decide whether it waits. Without a delay here the followers keep their own.
        if (m_startDelay > 0)
            Chain(CHAIN_SET_START_DELAY, m_startDelay);
        Chain(CHAIN_START);
    }
    m_started = true;
    SetStartPending(true);
    m_stopped = false;
    m_currentKeyframe = 0;
    m_waitingForStartDelay = m_startDelay > 0;
    m_startOffset = 0;
    // Builds the first pose at once. The zero time does no harm to the clock, since the pending
    // start makes Process set m_keyStart afresh. Leading keyframes of duration 0 are passed
    // already in this call.
    ApplyKeyframes(0, 0, true);
    // ApplyKeyframes takes the visibility of the keyframe ahead once the effect is started; during
    // the delay that of the first keyframe has to hold.
    if (m_waitingForStartDelay && m_keyframes && m_keyframeCount > 0)
        m_visible = m_keyframes[0].visible;
}

void CQGAnimationEffect::StartAt(int offset)
{
    if (offset == 0) {
        Start();
        return;
    }
    if (DrivesChain()) {
        if (m_startDelay > 0)
            Chain(CHAIN_SET_START_DELAY, m_startDelay);
        Chain(CHAIN_START_AT, offset);
    }
    m_started = true;
    m_stopped = false;
    m_waitingForStartDelay = false;
    const int delay = m_startDelay;
    // The offset uses up the delay first. A delay of 500 with an offset of 200 leaves 300 to wait
    // and no keyframe time; with an offset of 700 there is no wait and 200 go to the keyframes.
    if (delay > 0) {
        m_startDelay = delay - offset;
        if (m_startDelay > 0) {
            m_waitingForStartDelay = true;
            offset = 0;
        } else {
            offset -= delay; // only the time past the delay moves the keyframes
        }
    }
    m_currentKeyframe = 0;
    if (m_keyframes && m_keyframeCount > 0) {
        // Whole keyframes are skipped without being reported: durations 0, 300 and 400 with an
        // offset of 350 end at index 2 with 50 left. Past the end, the last keyframe is kept with
        // its full duration, so that ApplyKeyframes still finishes and reports it.
        while (offset > 0 && m_currentKeyframe < m_keyframeCount &&
               GetScaledDuration(m_currentKeyframe) <= offset) {
            offset -= GetScaledDuration(m_currentKeyframe);
            ++m_currentKeyframe;
        }
        if (m_currentKeyframe >= m_keyframeCount) {
            m_currentKeyframe = m_keyframeCount - 1;
            offset = GetScaledDuration(m_currentKeyframe);
        }
    }
    const int now = GameTime();
    m_startOffset = offset;
    SetStartPending(true);
    m_keyStart = now - offset;
    ApplyKeyframes(now, offset, true);
    if (m_waitingForStartDelay && m_keyframes && m_keyframeCount > 0)
        m_visible = m_keyframes[0].visible;
}

void CQGAnimationEffect::JumpToEnd()
{
    Chain(CHAIN_JUMP_TO_END);
    m_currentKeyframe = std::max(0, m_keyframeCount - 1);
    m_started = true;
    m_stopped = false;
    // The clock is set right here, so the next Process must not set it again or report a start.
    SetStartPending(false);
    const int now = GameTime();
    m_keyStart = now - kJumpToEndTime;
    ApplyKeyframes(now, kJumpToEndTime, true);
}

void CQGAnimationEffect::Stop()
{
    Chain(CHAIN_STOP);
    m_stopped = true;
}

// Unlike Stop, this leaves m_stopped alone, so the first pose can still be drawn. m_started is
// cleared before the pose is built, which makes ApplyKeyframes use the visibility of the keyframe
// already reached instead of the one ahead.
void CQGAnimationEffect::StopAndRewind()
{
    Chain(CHAIN_STOP_AND_REWIND);
    m_started = false;
    if (IsDisposable()) {
        MarkFinished();
        return;
    }
    m_currentKeyframe = 0;
    if (m_keyframes && m_keyframeCount > 0)
        ApplyKeyframes(0, 0, false);
}

void CQGAnimationEffect::ShowFirstPose()
{
    m_currentKeyframe = 0;
    ApplyKeyframes(0, 0, false);
}

void CQGAnimationEffect::Rewind()
{
    ShowFirstPose();
    m_started = false;
}

// Leaves m_started as it is, so an effect that was never started still needs a Start before it
// loops.
void CQGAnimationEffect::LoopFromFirstPose()
{
    m_currentKeyframe = 0;
    if (!m_keyframeEvents) {
        ApplyKeyframes(0, 0, false);
        m_keyframeEvents = true;
    }
    m_loop = true;
    m_stopped = false;
}

void CQGAnimationEffect::Reset(bool stopOnly)
{
    if (stopOnly)
        Stop();
    else
        StopAndRewind();
}

bool CQGAnimationEffect::IsRunning() const
{
    return m_started && !m_stopped && m_currentKeyframe < m_keyframeCount;
}

// Looks at this effect alone; a hidden or transparent chain master counts only in
// GetEffectiveVisibility.
bool CQGAnimationEffect::IsVisibleNow() const
{
    return !m_stopped && m_visible && m_alpha > 0 && !m_transform.IsDegenerate();
}

void CQGAnimationEffect::SetClipRect(const QGRect* rect)
{
    Chain(CHAIN_SET_CLIP, 0, rect);
    m_clip.Set(rect);
}

void CQGAnimationEffect::Pause(bool paused)
{
    if (paused == m_paused)
        return;
    if (DrivesChain())
        Chain(CHAIN_PAUSE, paused ? 1 : 0);
    // Stored before UpdatePauseClock, which reads the flag to decide whether a frozen span opens
    // or closes.
    m_paused = paused;
    UpdatePauseClock();
    if (paused) {
        if (m_keyframes && m_keyframeCount > 0 && m_currentKeyframe < m_keyframeCount)
            ApplyKeyframes(GameTime(), 0, false);
    } else {
        g_needsRedraw = true;
    }
}

void CQGAnimationEffect::Suspend(bool suspended)
{
    if (m_numberSource)
        m_numberSource->Suspend(suspended);
    ChangeFrozenFlag(m_suspended, suspended);
}

void CQGAnimationEffect::UpdatePauseClock()
{
    if (IsStartPending())
        return;
    const bool frozen = m_paused || m_suspended;
    if (!m_inPausedSpan && frozen) {
        m_pauseStart = GameTime();
        m_inPausedSpan = true;
    } else if (m_inPausedSpan && !frozen) {
        // Keeps the time already spent in the keyframe: with a key start of 1900, frozen from 2000
        // to 2600, the start becomes 2500 and 100 ms still count.
        m_keyStart += GameTime() - m_pauseStart;
        m_inPausedSpan = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Content

void CQGAnimationEffect::SetImageId(int imageId, const QGRect* sourceRect)
{
    m_contentKind = EFFECT_CONTENT_IMAGE;
    m_imageId = imageId;
    UpdateSize(sourceRect);
}

void CQGAnimationEffect::SetImageStrip(int frameCount, int columns, int imageId)
{
    if (frameCount < 1)
        frameCount = 1; // content may say 0; a strip has at least its one picture
    m_contentKind = EFFECT_CONTENT_STRIP;
    m_imageId = imageId;
    m_stripFrameCount = frameCount;
    if (columns > 0) {
        m_stripColumns = columns;
        m_stripRows = (frameCount + columns - 1) / columns;
    } else {
        m_stripColumns = frameCount;
        m_stripRows = 1;
    }
    CQGImageInfo info;
    if (GetLayer())
        info = GetLayer()->GetImageInfo(imageId);
    // Columns are separated by gaps of 2 pixels, one fewer than there are columns: a sheet 126
    // wide with 4 columns gives (126 - 8 + 2) / 4 = 30.
    const int frameWidth = (info.width - 2 * m_stripColumns + 2) / m_stripColumns;
    const int frameHeight = (info.height - 2 * m_stripRows + 2) / m_stripRows;
    // Filtered draws sample across frame edges, so the gutters repeat the neighbouring frames.
    if (CQGImage* sheet = DisplayImageOf(GetLayer(), imageId))
        CQGImage::PadFrameGutters(m_stripRows, sheet, m_stripColumns);
    m_stripFrame = 0;
    m_sourceRect = QGRect{0, 0, frameWidth, frameHeight};
    m_sourceRectSet = true;
    m_contentWidth = frameWidth;
    m_contentHeight = frameHeight;
}

void CQGAnimationEffect::SetImagePointer(CQGImage* image, bool owns)
{
    // Passing the same image again only changes who owns it, so it must not be deleted here.
    if (m_ownsImage && m_imageObject != image)
        delete m_imageObject;
    m_ownsImage = owns;
    m_contentKind = EFFECT_CONTENT_IMAGE_OBJECT;
    m_imageObject = image;
    UpdateSize(nullptr);
}

void CQGAnimationEffect::UpdateSize(const QGRect* sourceRect)
{
    if (sourceRect) {
        m_sourceRect = *sourceRect;
        m_sourceRectSet = true;
        m_contentWidth = sourceRect->right - sourceRect->left;
        m_contentHeight = sourceRect->bottom - sourceRect->top;
        return;
    }
    m_sourceRectSet = false;
    if (m_contentKind == EFFECT_CONTENT_IMAGE) {
        CQGImageInfo info;
        if (GetLayer())
            info = GetLayer()->GetImageInfo(m_imageId);
        m_contentWidth = info.width;
        m_contentHeight = info.height;
    } else if (m_imageObject) {
        m_contentWidth = m_imageObject->GetWidth();
        m_contentHeight = m_imageObject->GetHeight();
    } else {
        m_contentWidth = 0;
        m_contentHeight = 0;
    }
}

void CQGAnimationEffect::SetText(const char* text)
{
    m_text = text ? text : "";
    // Measuring needs the font and line height, so SetTextContent has to come first. Single-line
    // text leaves the content height as it was.
    if (m_font) {
        if (m_lineHeight > 0) {
            m_contentWidth = m_font->MeasureMaxLineWidth(m_text.c_str());
            m_contentHeight = m_font->MeasureTextHeight(m_text.c_str(), m_lineHeight);
        } else {
            m_contentWidth = m_font->MeasureWidth(m_text.c_str());
        }
    }
    InvalidateText();
}

void CQGAnimationEffect::SetTimeText(int seconds)
{
    m_number = seconds;
    FormatSeconds(seconds, m_text);
    if (m_font)
        m_contentWidth = m_font->MeasureWidth(m_text.c_str());
    InvalidateText();
}

void CQGAnimationEffect::InvalidateText()
{
    if (m_textAsImage) {
        m_pivotAtPosition = true;
        m_cachedTextImage.reset();
    }
    // Alignments 1, 5 and 7 keep the horizontal pivot at 0 in ApplyKeyframes, so a new text width
    // doesn't shift them and the pose needn't be rebuilt.
    if (m_keyframes && m_keyframeCount > 0 && m_currentKeyframe < m_keyframeCount && m_alignment != 1 &&
        m_alignment != 5 && m_alignment != 7)
        ApplyKeyframes(GameTime(), 0, false);
}

void CQGAnimationEffect::DropTextImage() { m_cachedTextImage.reset(); }

void CQGAnimationEffect::SetNumberSource(CQGCountdownTimer* source)
{
    // Leaving early matters: this effect owns its source, and the delete below would otherwise
    // free the very object being set.
    if (source == m_numberSource)
        return;
    delete m_numberSource;
    m_numberSource = source;
    if (source)
        source->AttachTo(GetLayer());
}

void CQGAnimationEffect::SetTextContent(CQGImageText* font, int lineHeight)
{
    m_contentKind = EFFECT_CONTENT_TEXT;
    m_font = font;
    m_lineHeight = lineHeight;
}

void CQGAnimationEffect::SetNumberContent(CQGImageText* font, int number)
{
    m_contentKind = EFFECT_CONTENT_NUMBER;
    m_font = font;
    m_contentHeight = font ? font->lineHeight : 0;
    m_number = number;
    FormatGroupedNumber(number, m_text);
    m_contentWidth = font ? font->MeasureWidth(m_text.c_str()) : 0;
    InvalidateText();
}

void CQGAnimationEffect::SetFont(CQGImageText* font)
{
    if (font == m_font)
        return;
    m_font = font;
    // Copied first, because SetText assigns to m_text while reading from the pointer it is given.
    const CQGString text = m_text;
    SetText(text.c_str());
}

void CQGAnimationEffect::SetTextGlow(int colour, int size, int weight)
{
    m_textGlow = true;
    m_glowColour = colour;
    m_glowSize = size;
    m_glowWeight = weight;
}

void CQGAnimationEffect::SetContentSize(int width, int height)
{
    m_contentWidth = width;
    m_contentHeight = height;
}

// ---------------------------------------------------------------------------------------------
// Placing

void CQGAnimationEffect::SetOffset(int x, int y)
{
    m_offsetX = x;
    m_offsetY = y;
}

void CQGAnimationEffect::SetPivot(int x, int y)
{
    m_alignment = 9;
    m_pivotX = x;
    m_pivotY = y;
}

// The position isn't owned; ApplyKeyframes writes to it with each pose, so it has to stay valid
// while it is followed.
void CQGAnimationEffect::Follow(CQGVector2* position, const CQGVector2& base)
{
    m_followedPosition = position;
    m_followBase = base;
}

// Master links must not form a ring, since GetChainRoot and ApplyChainTransform follow them until
// they meet null. The master isn't owned and has to outlive the link.
void CQGAnimationEffect::SetChainMaster(CQGAnimationEffect* master)
{
    m_chainMaster = master;
    if (master)
        master->m_isChainMaster = true;
}

// ---------------------------------------------------------------------------------------------
// Queries

void CQGAnimationEffect::GetEffectiveVisibility(bool& visible, int& alpha) const
{
    // Goes up to the topmost master first, with the caller passing in true and 255. One hidden
    // link hides the effect, and alphas multiply: 128 under 128 gives 128 * 128 / 255 = 64.
    if (m_chainMaster)
        m_chainMaster->GetEffectiveVisibility(visible, alpha);
    if (!m_visible)
        visible = false;
    if (m_alpha != 255)
        alpha = alpha == 255 ? m_alpha : alpha * m_alpha / 255;
}

int CQGAnimationEffect::GetChainAlpha() const
{
    bool visible = true;
    int alpha = 255;
    GetEffectiveVisibility(visible, alpha);
    return alpha;
}

// ---------------------------------------------------------------------------------------------
// Stepping

int CQGAnimationEffect::GetScaledDuration(int index) const
{
    const int d = m_keyframes[index].duration;
    // A scale of 2 halves the time, 500 becoming 250; a scale of 0 is ignored, as it would divide
    // by zero.
    if (m_useTimeScale && m_timeScale != 0)
        return static_cast<int>(static_cast<float>(d) / m_timeScale);
    return d;
}

float CQGAnimationEffect::Ease(float start, float end, int t, int d, int type) const
{
    return EaseValue(start, end, t, d, type, m_overshoot);
}

float CQGAnimationEffect::Channel(float start, float end, int e, int d, int ease) const
{
    if (ease == EASE_LINEAR) {
        if (d == 0 || start == end)
            return end;
        const float span = end - start;
        const float part = span * static_cast<float>(e) / static_cast<float>(d);
        return start + part;
    }
    return Ease(start, end, e, d, ease);
}

// Runs after m_currentKeyframe has moved on, so the keyframe just reached lies one behind it. With
// 3 keyframes the last report carries index 2 and the flag 1.
void CQGAnimationEffect::FireKeyframeReached()
{
    const int index = m_currentKeyframe - 1;
    const bool last = m_currentKeyframe >= m_keyframeCount;
    OnKeyframe(index, last);
    Notify(NOTIFY_KEYFRAME_REACHED, static_cast<uint16_t>(index), last ? 1 : 0);
}

// Here e is the time since the current keyframe began, and a keyframe's duration is the time spent
// moving into it from the one before. One late update can pass several: with durations 0, 300 and
// 400, index 1 and e at 350, the index becomes 2, e becomes 50 and m_keyStart is set to now - 50,
// so no time is lost.
bool CQGAnimationEffect::ApplyKeyframes(int now, int e, bool sendEvents)
{
    if (!m_keyframes || m_keyframeCount <= 0)
        return false;
    const bool events = m_keyframeEvents && sendEvents;
    if (m_singlePose) {
        e = 0;
    } else {
        if (m_currentKeyframe >= m_keyframeCount || m_currentKeyframe < 0)
            return false;
        while (m_currentKeyframe < m_keyframeCount) {
            const int d = GetScaledDuration(m_currentKeyframe);
            if (e < d)
                break;
            m_keyStart = now - (e - d);
            e -= d;
            ++m_currentKeyframe;
            if (events && m_currentKeyframe < m_keyframeCount)
                FireKeyframeReached();
        }
        if (m_currentKeyframe >= m_keyframeCount)
            e = GetScaledDuration(m_keyframeCount - 1);
    }

    m_transform = CQGMatrix();
    const bool atEnd = m_currentKeyframe >= m_keyframeCount;
    const int nextIndex = atEnd ? m_keyframeCount - 1 : m_currentKeyframe;
    // At index 0 and past the end both references name the same keyframe, so the pose holds still
    // there instead of reading outside the table.
    const CQGKeyframe& prev = m_keyframes[m_currentKeyframe > 0 ? std::min(m_currentKeyframe, m_keyframeCount) - 1 : 0];
    const CQGKeyframe& next = m_keyframes[nextIndex];
    const int d = GetScaledDuration(nextIndex);
    e = std::min(e, d);

    if (d == 0 || prev.alpha == next.alpha)
        m_alpha = next.alpha;
    else
        m_alpha = qg::platform::MulDiv(next.alpha - prev.alpha, e, d) + prev.alpha;
    // Visibility switches instead of blending. A playing effect takes it from the keyframe ahead;
    // one that is paused or not started and stands exactly at a keyframe's beginning keeps that of
    // the keyframe behind.
    m_visible = ((m_started && !m_paused) || e != 0 || atEnd) ? next.visible : prev.visible;

    const float scaleX = Channel(prev.scaleX, next.scaleX, e, d, next.ease);
    const float scaleY = Channel(prev.scaleY, next.scaleY, e, d, next.ease);
    const float rotation = Channel(prev.rotation, next.rotation, e, d, next.ease);
    const float skewX = Channel(prev.skewX, next.skewX, e, d, next.ease);
    const float skewY = Channel(prev.skewY, next.skewY, e, d, next.ease);
    float x = Channel(static_cast<float>(prev.x), static_cast<float>(next.x), e, d, next.xEase);
    float y = Channel(static_cast<float>(prev.y), static_cast<float>(next.y), e, d, next.yEase);
    // The glow image has a margin of m_glowSize around the text, so the picture moves back by that
    // much to keep the letters in place.
    if (m_textGlow) {
        x -= static_cast<float>(m_glowSize);
        y -= static_cast<float>(m_glowSize);
    }

    int px = 0;
    int py = 0;
    // Text drawn directly gets its alignment from the font calls in DrawContent, so it takes no
    // pivot here.
    const bool contentPivot = m_contentKind == EFFECT_CONTENT_IMAGE || m_contentKind == EFFECT_CONTENT_STRIP ||
                              m_contentKind == EFFECT_CONTENT_IMAGE_OBJECT || m_textAsImage;
    const bool shaped = scaleX != 1.0f || scaleY != 1.0f || rotation != 0 || skewX != 0 || skewY != 0;
    // Shaping has to happen about the pivot, so the pivot is moved to the origin first and added
    // back in the last Translate. With m_pivotAtPosition it isn't added back, and the pivot itself
    // lands on x, y: a 40 by 20 image with alignment 0 is centred there, otherwise its centre lies
    // at x + 20, y + 10. Without shaping the two moves would cancel out, so they are skipped.
    if (contentPivot && (m_pivotAtPosition || shaped)) {
        const int w = m_contentWidth;
        const int h = m_contentHeight;
        switch (m_alignment) {
        case 0: px = w / 2; py = h / 2; break;
        case 1: px = 0; py = h / 2; break;
        case 2: px = w; py = h / 2; break;
        case 3: px = w / 2; py = 0; break;
        case 4: px = w / 2; py = h; break;
        case 5: px = 0; py = 0; break;
        case 6: px = w; py = 0; break;
        case 7: px = 0; py = h; break;
        case 8: px = w; py = h; break;
        case 9: px = m_pivotX; py = m_pivotY; break;
        default: break;
        }
        m_transform.Translate(static_cast<float>(-px), static_cast<float>(-py));
        if (m_pivotAtPosition)
            px = py = 0;
    }
    // Scale, skew, rotation and the final move are applied in this order; exchanging any of them
    // changes the resulting shape or place.
    if (scaleX != 1.0f || scaleY != 1.0f)
        m_transform.Scale(scaleX, scaleY);
    if (skewX != 0)
        m_transform.Skew(skewX * kPi / 180.0f, 0);
    if (skewY != 0)
        m_transform.Skew(0, skewY * kPi / 180.0f);
    if (rotation != 0)
        m_transform.Rotate(rotation * -kPi / 180.0f);
    m_transform.Translate(static_cast<float>(px) + x, static_cast<float>(py) + y);

    if (m_recordPose) {
        m_currentPosition = CQGVector2(x, y);
        m_currentPose.x = static_cast<int32_t>(x);
        m_currentPose.y = static_cast<int32_t>(y);
        m_currentPose.scaleX = scaleX;
        m_currentPose.scaleY = scaleY;
        m_currentPose.rotation = rotation;
        m_currentPose.skewX = skewX;
        m_currentPose.skewY = skewY;
        m_currentPose.alpha = m_alpha;
        m_currentPose.visible = m_visible;
        m_currentPose.duration = now - m_keyStart;
    }
    if (m_followedPosition) {
        m_followedPosition->x = static_cast<float>(m_offsetX) + m_followBase.x + static_cast<float>(px) + x;
        m_followedPosition->y = static_cast<float>(m_offsetY) + m_followBase.y + static_cast<float>(py) + y;
    }
    if (m_contentKind == EFFECT_CONTENT_STRIP && next.imageRate != 0)
        AdvanceStripFrame(e);
    // The last keyframe is reported only now, after the final pose stands, while the others are
    // reported inside the loop above.
    if (events && atEnd && !m_singlePose)
        FireKeyframeReached();
    OnTransformBuilt(m_transform, now, e);
    return true;
}

// Counts frames afresh from the keyframe times, so nothing drifts; imageRate is the time per
// frame. With 4 frames at rate 100 and e at 250, n is 4000 + 249 / 100 = 4002, which is frame 2. A
// negative rate plays backward: e at 150 gives 3999, frame 3. The large base and the double
// remainder keep the result from going negative.
bool CQGAnimationEffect::AdvanceStripFrame(int e)
{
    const int count = std::max(1, m_stripFrameCount);
    const int columns = std::max(1, m_stripColumns);
    int n = count * 1000;
    const int current = std::min(m_currentKeyframe, m_keyframeCount);
    for (int i = 0; i < current; ++i) {
        const int rate = m_keyframes[i].imageRate;
        if (rate != 0)
            n += (GetScaledDuration(i) - 1) / rate;
    }
    if (m_currentKeyframe < m_keyframeCount) {
        const int rate = m_keyframes[m_currentKeyframe].imageRate;
        if (rate != 0)
            n += (e - 1) / rate;
    }
    const int frame = ((n % count) + count) % count;
    if (frame == m_stripFrame)
        return false;
    m_stripFrame = frame;
    const int width = m_contentWidth;
    const int height = m_contentHeight;
    m_sourceRect.left = (frame % columns) * (width + 2);
    m_sourceRect.top = (frame / columns) * (height + 2);
    m_sourceRect.right = m_sourceRect.left + width;
    m_sourceRect.bottom = m_sourceRect.top + height;
    return true;
}

bool CQGAnimationEffect::Process(int now)
{
    // Runs before the checks below, so the countdown is stepped even while the effect itself is
    // stopped or paused.
    bool changed = m_numberSource ? m_numberSource->Process(now) : false;
    if (!m_started || m_stopped || m_paused || m_suspended)
        return changed;
    if (IsStartPending()) {
        m_keyStart = now - m_startOffset;
        SetStartPending(false);
        if (!m_singlePose && !m_waitingForStartDelay)
            NotifyStart(NOTIFY_EFFECT_STARTED);
    }
    if (m_singlePose)
        return changed;
    if (m_currentKeyframe >= m_keyframeCount) {
        if (m_loop && m_keyframeCount > 1) {
            // Looping resumes at index 1, because keyframe 0 is the pose the first move starts
            // from. m_keyStart still marks the moment the last keyframe ended, so the time since
            // then counts in the new pass.
            m_currentKeyframe = 1;
        } else {
            if (IsDisposable()) {
                MarkFinished();
                return true;
            }
            return changed;
        }
    }
    int e = now - m_keyStart;
    if (m_waitingForStartDelay) {
        if (e < m_startDelay)
            return changed;
        // Added to the old start instead of taking now, so that an overrun counts: a delay of 500
        // noticed at 520 puts the effect 20 ms into its first keyframe.
        m_keyStart += m_startDelay;
        e -= m_startDelay;
        m_waitingForStartDelay = false;
        NotifyStart(NOTIFY_EFFECT_STARTED);
    }
    // ApplyKeyframes stands first so that a changed countdown can't keep it from being called.
    return ApplyKeyframes(now, e, true) || changed;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CQGAnimationEffect::ApplyChainTransform()
{
    // Expects m_drawTransform to hold this effect's own pose and offset already, and works outward
    // from the nearest master. Each master's m_drawTransform is refilled from its m_transform
    // first, since it may be left from an earlier draw.
    for (CQGAnimationEffect* master = m_chainMaster; master; master = master->m_chainMaster) {
        master->m_drawTransform = master->m_transform;
        if (master->m_offsetX != 0 || master->m_offsetY != 0)
            master->m_drawTransform.Translate(static_cast<float>(master->m_offsetX),
                                              static_cast<float>(master->m_offsetY));
        CQGMatrix::Multiply(m_drawTransform, master->m_drawTransform, m_drawTransform);
    }
}

void CQGAnimationEffect::Draw()
{
    bool visible = true;
    int alpha = 255;
    GetEffectiveVisibility(visible, alpha);
    if (m_stopped || !m_keyframes || m_keyframeCount <= 0 || !visible || alpha == 0)
        return;
    if (m_numberSource) {
        // Whole seconds only, so 4999 ms show as 4 and the text is rebuilt once a second. This
        // comes before the transform is picked, because SetTimeText can rebuild m_transform for
        // the new width.
        const int seconds = m_numberSource->GetRemainingMs() / 1000;
        if (seconds != m_number)
            SetTimeText(seconds);
    }
    const CQGMatrix* transform = &m_transform;
    if (m_offsetX != 0 || m_offsetY != 0) {
        // The offset goes into a copy: m_transform isn't rebuilt for each draw, so adding to it
        // would push the effect further every time.
        m_drawTransform = m_transform;
        m_drawTransform.Translate(static_cast<float>(m_offsetX), static_cast<float>(m_offsetY));
        transform = &m_drawTransform;
    }
    if (m_chainMaster) {
        if (transform != &m_drawTransform)
            m_drawTransform = m_transform;
        ApplyChainTransform();
        transform = &m_drawTransform;
    }
    if (m_customDraw)
        DrawCustom(*transform, alpha);
    else
        DrawContent(alpha, *transform);
}

void CQGAnimationEffect::DrawContent(int alpha, const CQGMatrix& transform)
{
    if (!GetLayer())
        return;
    const QGRect* source = m_sourceRectSet ? &m_sourceRect : nullptr;
    switch (m_contentKind) {
    case EFFECT_CONTENT_IMAGE:
        if (m_imageId != -1)
            GetLayer()->DrawImageById(m_imageId, 0, 0, source, &transform, alpha, m_clip.Get());
        break;
    case EFFECT_CONTENT_STRIP:
        if (m_imageId != -1)
            GetLayer()->DrawImageById(m_imageId, 0, 0, &m_sourceRect, &transform, alpha, m_clip.Get());
        break;
    case EFFECT_CONTENT_IMAGE_OBJECT:
        if (m_imageObject)
            GetLayer()->DrawImage(m_imageObject, 0, 0, alpha, source, &transform, m_clip.Get());
        break;
    case EFFECT_CONTENT_TEXT:
    case EFFECT_CONTENT_NUMBER:
        if (m_text.IsEmpty())
            break;
        if (m_textAsImage) {
            // Rendered on first use and kept until the text changes or DropTextImage is called.
            if (!m_cachedTextImage)
                RenderTextImage();
            if (m_cachedTextImage)
                GetLayer()->DrawImage(m_cachedTextImage.get(), 0, 0, alpha, nullptr, &transform, m_clip.Get());
        } else if (m_font) {
            CQGLayerTextTarget target(GetLayer());
            if (m_lineHeight > 0)
                m_font->DrawMultiline(&target, transform, m_alignment, m_text.c_str(), m_lineHeight, alpha);
            else
                m_font->DrawTextTransformed(&target, transform, m_alignment, m_text.c_str(), alpha);
        }
        break;
    default: break;
    }
}

void CQGAnimationEffect::RenderTextImage()
{
    if (!m_font || !GetLayer())
        return;
    const int width = m_contentWidth + m_font->widthTrim;
    const int height = m_contentHeight;
    // Leaving early keeps the cache empty, so DrawContent draws nothing and tries again at the
    // next draw.
    if (width <= 0 || height <= 0)
        return;
    std::unique_ptr<CQGImage> owned = CQGImage::NewOffscreen32(width, height);
    CQGImage* image = owned.get();
    if (!image)
        return;
    image->SetUseRawSource(1);
    image->Clear(static_cast<uint32_t>(m_textImageColour));
    CQGLayerTextTarget target(GetLayer());
    {
        const CQGImageText::TargetScope into(*m_font, image);
        if (m_lineHeight > 0) {
            // Only the horizontal part of the alignment matters inside the image: centred, right
            // or left lines. The vertical part is handled by the pivot in ApplyKeyframes, so the
            // text starts at the top in each case.
            switch (m_alignment) {
            case 0: case 3: case 4:
                m_font->DrawMultilineAt(&target, width / 2, 3, m_text.c_str(), m_lineHeight);
                break;
            case 2: case 6: case 8:
                m_font->DrawMultilineAt(&target, width, 6, m_text.c_str(), m_lineHeight);
                break;
            default:
                m_font->DrawMultilineAt(&target, 0, 5, m_text.c_str(), m_lineHeight);
                break;
            }
        } else {
            m_font->DrawTextLine(1, &target, CQGMatrix(), 5, m_text.c_str(), -1, 255, 0, 0);
        }
    }
    if (m_textGlow) {
        std::unique_ptr<CQGImage> glow =
            GetLayer()->CreateGlowImage(image, static_cast<uint32_t>(m_glowColour), m_glowSize, m_glowWeight);
        if (glow) {
            // The text goes over the glow, inset by the margin. owned is replaced only afterwards,
            // since until then it keeps image alive; if no glow could be made, the plain text
            // stays.
            DrawImageIntoImage(glow.get(), m_glowSize, m_glowSize, image);
            owned = std::move(glow);
        }
    }
    m_cachedTextImage = std::move(owned);
}
