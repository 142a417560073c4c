#pragma once
// The keyframe animator: moves, scales, skews, turns and fades one piece of content (an image,
// a strip frame, an image object, text or a number) along a keyframe sequence, each channel
// linear or along an easing curve. Effects chain (a chained effect is drawn in its master's
// frame and is started, stopped, paused and clipped with it), can steer a followed position,
// show a countdown as minutes and seconds, and notify when they start and reach keyframes.
// Layer files make template effects; the game copies, adjusts and starts them.
#include <cstdint>
#include <memory>

#include "engine/animation/CQGEaseType.h"
#include "engine/animation/CQGEffectChainOp.h"
#include "engine/animation/CQGFrameProcessor.h"
#include "engine/animation/CQGKeyframe.h"
#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGString.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"

class CQGImage;
class CQGImageText;
class CQGCountdownTimer;

enum CQGEffectContentKind : int32_t {
    EFFECT_CONTENT_NONE = 0,
    EFFECT_CONTENT_IMAGE = 1,
    EFFECT_CONTENT_STRIP = 2,
    EFFECT_CONTENT_IMAGE_OBJECT = 3,
    EFFECT_CONTENT_TEXT = 4,
    EFFECT_CONTENT_NUMBER = 5,
};

class CQGAnimationEffect : public CQGFrameProcessor {
public:
    explicit CQGAnimationEffect(bool customDraw = false);
    // A copy of a template for the game to add to a layer. Shares the keyframe table, the text
    // and the image object; takes no
    // number source; its clip rect is its own; its running state is the template's.
    CQGAnimationEffect(const CQGAnimationEffect& other);
    CQGAnimationEffect& operator=(const CQGAnimationEffect&) = delete;
    ~CQGAnimationEffect() override;

    // --- Frame processor slots.
    void Pause(bool paused) override;
    bool IsDisposable() const override { return m_deleteWhenDone; }
    bool Process(int now) override;
    void Draw() override;
    void Suspend(bool suspended) override;
    void Reset(bool stopOnly) override;

    // --- Own slots.
    virtual void OnKeyframe(int /*index*/, bool /*isLast*/) {}
    virtual void DrawCustom(const CQGMatrix& /*transform*/, int /*alpha*/) {}
    virtual void OnTransformBuilt(const CQGMatrix& /*transform*/, int /*now*/, int /*timeInMove*/) {}

    // --- Playing. A chain master without a master passes each of these down its chain.
    void Start();
    void StartAt(int offset);
    void JumpToEnd();
    void Stop();
    void StopAndRewind();
    bool IsRunning() const;
    bool IsVisibleNow() const;
    void SetClipRect(const QGRect* rect);

    // --- Content.
    void SetImageId(int imageId, const QGRect* sourceRect);
    // A frame count below 1 counts as 1.
    void SetImageStrip(int frameCount, int columns, int imageId);
    void SetImagePointer(CQGImage* image, bool owns);
    void UpdateSize(const QGRect* sourceRect);
    void SetText(const char* text);
    void SetTimeText(int seconds);
    // The cached text image is dropped and, where the pivot depends on the width, the
    // transform rebuilt.
    void InvalidateText();
    // Only the cached text image goes; the next drawing makes it again (the glyphs changed).
    void DropTextImage();
    // Takes ownership of a countdown whose remaining seconds the effect shows.
    void SetNumberSource(CQGCountdownTimer* source);
    bool HasNumberSource() const { return m_numberSource != nullptr; }
    // Text content in font; lines of lineHeight spacing when above 0. The text is set apart.
    void SetTextContent(CQGImageText* font, int lineHeight = 0);
    // Number content: the number grouped in thousands, in font, one line high.
    void SetNumberContent(CQGImageText* font, int number);
    // A new font for the text there is, measured again.
    void SetFont(CQGImageText* font);
    // A glow of colour around the text image, size pixels wide.
    void SetTextGlow(int colour, int size, int weight);
    // The size pivots come from, for content whose size the effect cannot learn itself (an
    // image of an effect not yet on a layer, a picture drawn by a subclass).
    void SetContentSize(int width, int height);
    int GetContentKind() const { return m_contentKind; }
    int GetContentWidth() const { return m_contentWidth; }
    int GetContentHeight() const { return m_contentHeight; }
    const CQGString& GetText() const { return m_text; }
    CQGImageText* GetFont() const { return m_font; }
    int GetNumber() const { return m_number; }
    int GetImageId() const { return m_imageId; }
    CQGImage* GetImageObject() const { return m_imageObject; }
    // The source rect drawn (the strip's current frame); meaningful when one is set.
    const QGRect& GetSourceRect() const { return m_sourceRect; }
    int GetStripFrame() const { return m_stripFrame; }
    int GetStripFrameCount() const { return m_stripFrameCount; }

    // --- Placing.
    // The extra translation of the drawing, in layer pixels.
    void SetOffset(int x, int y);
    int GetOffsetX() const { return m_offsetX; }
    int GetOffsetY() const { return m_offsetY; }
    // A CQGAlign: which point of the content the pivot and the text anchor are.
    void SetAlignment(int alignment) { m_alignment = alignment; }
    int GetAlignment() const { return m_alignment; }
    // Turns and scales about (x, y) of the content (alignment 9).
    void SetPivot(int x, int y);
    QGPoint GetPivot() const { return QGPoint{m_pivotX, m_pivotY}; }
    // The keyframes place the pivot instead of the content's top left corner.
    void SetPivotAtPosition(bool on) { m_pivotAtPosition = on; }
    bool IsPivotAtPosition() const { return m_pivotAtPosition; }
    // Each applied pose moves position to offset + base + the pose's pivot point; null stops.
    void Follow(CQGVector2* position, const CQGVector2& base);
    CQGVector2* GetFollowedPosition() const { return m_followedPosition; }
    const CQGVector2& GetFollowBase() const { return m_followBase; }
    // The effect is drawn in master's frame and plays with it; master drives the chain.
    void SetChainMaster(CQGAnimationEffect* master);
    CQGAnimationEffect* GetChainMaster() const { return m_chainMaster; }
    bool IsChainMaster() const { return m_isChainMaster; }

    // --- Timing.
    void SetStartDelay(int ms) { m_startDelay = ms; }
    int GetStartDelay() const { return m_startDelay; }
    // At the end the effect goes on from keyframe 1.
    void SetLoop(bool on) { m_loop = on; }
    bool IsLooping() const { return m_loop; }
    // The layer deletes the effect when it ends or is reset.
    void SetDeleteWhenDone(bool on) { m_deleteWhenDone = on; }
    bool IsStarted() const { return m_started; }
    bool IsStopped() const { return m_stopped; }
    // Shows keyframe 0 without events; the playing state stays.
    void ShowFirstPose();
    // Not started, on keyframe 0 (no events); unlike StopAndRewind it leaves the chain and a
    // disposable effect alone.
    void Rewind();
    // Milliseconds of game time now since the move to the current keyframe began.
    int GetTimeInMove(int now) const { return now - m_keyStart; }

    // --- The pose.
    const CQGMatrix& GetTransform() const { return m_transform; }
    // The transform of the last drawing, the master's frame and the offset included.
    const CQGMatrix& GetDrawTransform() const { return m_drawTransform; }
    int GetAlpha() const { return m_alpha; }
    bool IsVisible() const { return m_visible; }
    const QGRect* GetClipRect() const { return m_clip.Get(); }
    // While on, each applied pose is kept: its position (exact and truncated), scale, turn,
    // skew, alpha, visibility and the time into its move in place of the duration.
    void SetRecordPose(bool on) { m_recordPose = on; }
    const CQGKeyframe& GetCurrentPose() const { return m_currentPose; }
    const CQGVector2& GetCurrentPosition() const { return m_currentPosition; }

    // --- Keyframes. The effect shares the table; the playhead stays where it is (Start and
    // StartAt rewind it). A table of one held pose is a still pose, not an animation.
    void SetKeyframes(CQGKeyframeTable table);
    void SetKeyframes(std::vector<CQGKeyframe> keys);
    const CQGKeyframeTable& GetKeyframes() const { return m_keyframeTable; }
    int GetKeyframeCount() const { return m_keyframeCount; }
    // index in [0, GetKeyframeCount()).
    const CQGKeyframe& GetKeyframe(int index) const { return m_keyframes[index]; }
    // The keyframe the effect moves towards; the count once it has reached the last.
    int GetCurrentKeyframe() const { return m_currentKeyframe; }
    // Like SetKeyframes, but a table of one held pose plays and reports reaching it (a
    // sequence whose end someone waits for).
    void SetPlayedKeyframes(CQGKeyframeTable table);
    bool IsSinglePose() const { return m_singlePose; }
    // Keyframe events: OnKeyframe and the keyframe-reached notice for every keyframe reached.
    void SetKeyframeEvents(bool on) { m_keyframeEvents = on; }
    bool HasKeyframeEvents() const { return m_keyframeEvents; }

    // --- Queries.
    int GetChainAlpha() const;
    void GetEffectiveVisibility(bool& visible, int& alpha) const;
    CQGAnimationEffect* GetChainRoot() const;

    // --- Stepping.
    bool ApplyKeyframes(int now, int timeInMove, bool sendEvents);
    float Ease(float start, float end, int t, int d, int type) const;
    bool AdvanceStripFrame(int timeInMove);
    int GetScaledDuration(int index) const;

    // Applies op to every effect of layer whose chain root is master.
    static void ControlChainedEffects(CQGLayer* layer, CQGAnimationEffect* master, int op, int n,
                                      const QGRect* rect);

protected:
    // A subclass draws the content itself (DrawCustom).
    void SetCustomDraw(bool on) { m_customDraw = on; }
    // Loops the table from keyframe 0 at once; the first pose is applied only the first time
    // (keyframe events mark an effect that has taken its first pose, and are turned on).
    void LoopFromFirstPose();
    void DrawContent(int alpha, const CQGMatrix& transform);
    void RenderTextImage();
    void FireKeyframeReached();
    void UpdatePauseClock() override;

private:
    CQGString m_text;
    int m_number = 0;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    CQGImageText* m_font = nullptr;
    int m_lineHeight = 0;
    int m_alignment = 0; // CQGAlign; 9 = explicit pivot
    int m_pivotX = 0;
    int m_pivotY = 0;
    int m_currentKeyframe = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_started = false;
    bool m_stopped = true;
    bool m_waitingForStartDelay = false;
    int m_startDelay = 0;
    bool m_keyframeEvents = false;
    bool m_loop = false;
    bool m_singlePose = false;
    int m_keyStart = 0;
    int m_pauseStart = 0;
    bool m_inPausedSpan = false;
    int m_contentKind = EFFECT_CONTENT_NONE;
    int m_imageId = -1;
    CQGImage* m_imageObject = nullptr;
    int m_stripFrameCount = 0;
    int m_stripColumns = 0;
    int m_stripRows = 0;
    int m_stripFrame = 0;
    bool m_textAsImage = true;
    std::unique_ptr<CQGImage> m_cachedTextImage;
    int m_textImageColour = 0;
    CQGMatrix m_transform;
    int m_alpha = 0;
    bool m_visible = false;
    CQGVector2* m_followedPosition = nullptr;
    CQGVector2 m_followBase;
    CQGCountdownTimer* m_numberSource = nullptr;
    QGRect m_sourceRect{};
    bool m_sourceRectSet = false;
    bool m_pivotAtPosition = false;
    float m_timeScale = 1.0f;
    bool m_useTimeScale = false;
    bool m_customDraw = false;
    bool m_deleteWhenDone = false;
    bool m_ownsImage = false;
    QGOptionalRect m_clip;
    int m_startOffset = 0;
    bool m_textGlow = false;
    int m_glowColour = 0;
    int m_glowSize = 0;
    int m_glowWeight = 0;
    bool m_recordPose = false;
    CQGKeyframe m_currentPose;
    CQGVector2 m_currentPosition;
    CQGAnimationEffect* m_chainMaster = nullptr;
    bool m_isChainMaster = false;
    CQGMatrix m_drawTransform;
    float m_overshoot = kDefaultOvershoot;

    CQGKeyframeTable m_keyframeTable;
    // The table's poses and their count, kept beside it for the stepping code.
    const CQGKeyframe* m_keyframes = nullptr;
    int m_keyframeCount = 0;

    bool DrivesChain() const { return m_isChainMaster && !m_chainMaster; }
    void Chain(int op, int n = 0, const QGRect* rect = nullptr);
    void ApplyChainTransform();
    float Channel(float start, float end, int e, int d, int ease) const;
};
