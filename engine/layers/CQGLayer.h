#pragma once
// Base of every visible and interactive piece of a screen: a node of the layer tree with its
// own position, clock, alpha fade, visibility and enabled state (both propagate down the
// tree), timers, frame processors and input registrations. The handler slots do nothing
// by default; subclasses override what they need.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/CQGKeyframe.h"
#include "engine/base/CQGPtrList.h"
#include "engine/base/QGGeometry.h"

class CQGHost;
class CQGScreen;
class CQGImage;
class CQGMatrix;
class CQGVector2;
class CQGBitMask;
class CQGFrameProcessor;
class CQGAnimationEffect;
class CQGLayerContent;
class CQGButtonLayer;
class CQGCheckBoxLayer;
class CQGTextEntryLayer;

// The codes of the notifications layers and processors send upward; the game's own start at 500.
enum CQGNotifyEvent : int32_t {
    NOTIFY_TEXT_CHANGED = 1,
    NOTIFY_VALUE_CHANGED = 2,
    NOTIFY_EFFECT_STARTED = 3,
    NOTIFY_KEYFRAME_REACHED = 4,
    NOTIFY_ANIMATION_STARTED = 5,
    NOTIFY_ANIMATION_ENDED = 6,
    NOTIFY_PARTICLES_FINISHED = 7,
    NOTIFY_PARTICLES_EMITTED = 8,
    NOTIFY_MOVIE_STARTED = 13,
    NOTIFY_MOVIE_ENDED = 14,
};

// Mouse messages a layer dispatches to its handlers.
inline constexpr unsigned kMsgLButtonDown = 513;
inline constexpr unsigned kMsgLButtonUp = 514;
inline constexpr unsigned kMsgLButtonDblClk = 515;
inline constexpr unsigned kMsgRButtonDown = 516;
inline constexpr unsigned kMsgRButtonUp = 517;
inline constexpr unsigned kMsgRButtonDblClk = 518;

// One timer of a layer; start and interval are layer-clock milliseconds.
struct CQGLayerTimer {
    int id = 0;
    int start = 0;
    int interval = 0;
    int remaining = 0;
    int total = 0;
    int firingsPerStep = 1;
    bool playsSound = false;
    int parameter = 0;
    bool cancelled = false;
};

// The answer of an image query; all zeroes for an unknown id.
struct CQGImageInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    uint8_t hasColourKey = 0;
    int32_t colourKey = 0; // red | green << 8 | blue << 16
};

// The answer for a whole image (the engine's query and the layers' share it).
CQGImageInfo DescribeImage(CQGImage& image);

// The rectangle of frame index in a sheet of columns x rows frames with 2-pixel gutters.
QGRect GetStripCellRect(int index, int columns, int rows, int sheetWidth, int sheetHeight);
// The whole source into target at (x, y), alpha 255.
void DrawImageIntoImage(CQGImage* target, int x, int y, CQGImage* source);
// The 8-bit mask becomes the alpha channel of the 32-bit target at its origin.
void ApplyAlphaMaskImage(CQGImage* mask, CQGImage* target);

class CQGLayer {
public:
    CQGLayer();
    // A layer built from a layer file: its content comes from the resource manager's cache.
    explicit CQGLayer(const char* layerFile);
    CQGLayer(const CQGLayer&) = delete;
    CQGLayer& operator=(const CQGLayer&) = delete;
    // Frees the child vectors only; owners call Destroy first.
    virtual ~CQGLayer();

    // --- Handler slots.
    virtual void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter);
    virtual void Draw() {}
    virtual void DrawAfterChildren() {}
    // Widgets register with the engine's input lists here.
    virtual void OnActivate() {}
    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    virtual bool OnCommand(int /*commandId*/) { return false; }
    virtual bool OnCommandDblClk(int /*commandId*/) { return false; }
    virtual bool OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnLButtonDblClk(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnRButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnRButtonDblClk(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnRButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) { return false; }
    virtual void OnMouseMove(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnDragEnd(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnDrag(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void SetHover(bool /*hovered*/, unsigned /*flags*/) {}
    virtual bool OnKeyDown(unsigned /*key*/, unsigned /*repeat*/, unsigned /*keyFlags*/) { return false; }
    virtual void OnChar(unsigned /*ch*/, unsigned /*repeat*/, unsigned /*keyFlags*/) {}
    // Last step of Update; true when the layer needs a redraw.
    virtual bool OnUpdate() { return false; }
    // A due timer; false ends it.
    virtual bool OnTimer(int /*timerId*/, int /*firingIndex*/, int /*parameter*/) { return true; }
    virtual void OnVisibleChanged() {}
    virtual void OnEnabledChanged() {}
    // The engine's mouse capture moved away from this layer.
    virtual void OnCaptureLost() {}
    virtual void OnFadeDone() {}
    // Screen coordinates; the drawn rect, or the opaque pixels of the hit-mask image.
    virtual bool HitTest(int x, int y);
    // Factories of the layer builder; game layers return their own widget classes.
    virtual std::unique_ptr<CQGButtonLayer> CreateButton(int widgetId, int imageId, int frameCount,
                                                         int stripDirection);
    virtual std::unique_ptr<CQGCheckBoxLayer> CreateCheckBox(int widgetId, int imageId, int frameCount,
                                                             int stripDirection);

    // --- The tree.
    // Engine, screen, parent, position and clock start; a layer with a layer file adds the
    // content's origin and has the content built into it; then OnCreate.
    void Attach(CQGHost* engine, CQGScreen* screen, CQGLayer* parent, int x, int y);
    // Attaches a child at (x, y), appends it to the children (this layer owns it) and activates
    // it when this layer is active; the child as given.
    template <class L>
    L* AddChild(std::unique_ptr<L> child, int x, int y)
    {
        L* added = child.get();
        AdoptChild(std::move(child), x, y);
        return added;
    }
    // AddChild, then the entry joins the screen's focus ring.
    template <class L>
    L* AddTextEntryChild(std::unique_ptr<L> entry, int x, int y)
    {
        L* added = AddChild(std::move(entry), x, y);
        JoinFocusRing(added);
        return added;
    }
    // Takes the child out of the children and hands it over (null when it is none of them).
    std::unique_ptr<CQGLayer> RemoveChildFromList(CQGLayer* child);
    // The child is torn down and deleted at the start of this layer's next Render.
    void DeleteChildLater(CQGLayer* child);
    CQGLayer* FindChild(int id) const;
    // Teardown before delete: children, processors, registrations, timers, content.
    void Destroy();

    // --- State.
    void Activate(int time);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetShownRecursive(bool shown);
    void SetParentEnabledRecursive(bool enabled);
    void SuspendFrameProcessors(bool suspend);
    bool IsShown() const { return m_visible && m_parentShown; }
    bool IsVisibleAndEnabled() const { return m_visible && m_parentShown && m_enabled && m_parentEnabled; }
    // Active and either fully shown and enabled or not limited to that: input may reach it.
    bool IsEligible() const { return m_active && (IsVisibleAndEnabled() || !m_onlyWhenShown); }
    QGPoint GetScreenPosition() const;
    QGRect GetDrawnRect() const;
    int GetElapsed() const;
    int GetEffectiveAlpha() const;
    void SetAlphaRecursive(int alpha);
    void FadeIn();
    void SetClipRect(const QGRect* rect, bool save);
    void RestoreClipRect();

    // --- Per frame.
    bool Update(int now);
    void Render();
    bool DispatchMouseButton(unsigned message, unsigned flags, int x, int y);
    void DispatchMouseMove(unsigned flags, int x, int y);
    void DispatchDragEnd(unsigned flags, int x, int y);
    void DispatchDrag(unsigned flags, int x, int y);

    // --- Frame processors (owned from the moment they are added); each call gives the
    // processor as given.
    template <class P>
    P* AddFrameProcessor(std::unique_ptr<P> processor, bool atTail)
    {
        P* added = processor.get();
        AdoptFrameProcessor(std::move(processor), atTail, nullptr);
        return added;
    }
    // Before the given processor; at the tail when it is not this layer's.
    template <class P>
    P* InsertFrameProcessorBefore(std::unique_ptr<P> processor, CQGFrameProcessor* before)
    {
        P* added = processor.get();
        AdoptFrameProcessor(std::move(processor), true, before);
        return added;
    }
    CQGFrameProcessor* FindFrameProcessor(int id) const;
    CQGFrameProcessor* FindNthFrameProcessorById(int id, int n) const;
    void ResetFrameProcessors(int mask);
    // Applies a chain operation (start, offset start, jump to end, stop, rewind, pause, clip,
    // start delay) to every effect of this layer chained below master.
    void ControlChainedEffects(CQGAnimationEffect* master, int op, int n, const QGRect* rect);

    // --- Timers and sounds.
    void AddTimer(int id, int interval, int count, int parameter);
    void PlaySoundDelayed(int soundId, int delay);
    void PlayVoiceOver(int voiceId, float startSeconds, float syncSeconds);
    // True when the timer has ended.
    bool FireTimer(CQGLayerTimer* timer);
    // Sends a notification upward as the notify flags choose.
    void SendNotify(int event, intptr_t arg1, intptr_t arg2);

    // --- Drag.
    void StartDrag(int mode, int left, int top, int right, int bottom);

    // --- Drawing to the screen (layer-local coordinates).
    void DrawImage(CQGImage* image, int x, int y, int alpha, const QGRect* sourceRect, const CQGMatrix* matrix,
                   const QGRect* clip);
    void DrawImageById(int id, int x, int y, const QGRect* sourceRect, const CQGMatrix* matrix, int alpha,
                       const QGRect* clip);
    bool DrawPackedImage(int id, int x, int y, const QGRect* sourceRect, const CQGMatrix* matrix, int alpha,
                         const QGRect* clip);
    void FillRect(const QGRect& rect, uint32_t colour);
    void FillRectAlpha(const QGRect& rect, int alpha, uint32_t colour);
    void DrawLine(uint32_t colour, int x1, int y1, int x2, int y2);
    void DrawRectOutline(const QGRect& rect, uint32_t colour);
    void DrawGuideLine(const CQGVector2& from, const CQGVector2& to);

    // --- Drawing into images.
    void CopyImageIntoImage(const QGRect* sourceRect, CQGImage* source, CQGImage* target, const CQGMatrix& matrix,
                            int alpha);
    void DrawImageByIdIntoImage(int id, CQGImage* target, int x, int y, const QGRect* sourceRect, int alpha);
    void DrawImageByIdIntoImageTransformed(int id, CQGImage* target, const CQGMatrix& matrix,
                                           const QGRect* sourceRect, int alpha);
    bool DrawPackedImageIntoImage(int id, CQGImage* target, const QGRect* sourceRect, const CQGMatrix& matrix,
                                  int alpha);

    // --- Glow images (the caller owns the result). A radius above kMostGlowRadius gives none.
    static constexpr int kMostGlowRadius = 255;
    std::unique_ptr<CQGImage> CreateGlowImageById(int id, uint32_t colour);
    std::unique_ptr<CQGImage> CreateGlowImage(CQGImage* source, uint32_t colour, int radius, int strength);
    void ApplyGlow(const QGRect* sourceRect, CQGImage* source, CQGImage* target, uint32_t colour, int radius,
                   int strength, int knockOut);

    // --- Image queries by id.
    CQGImageInfo GetImageInfo(int id);
    CQGImage* FindImageById(int id, QGRect& cellRect, bool& isCell);
    bool HitTestImage(int id, int x, int y, int radius);
    // The caller owns what these make.
    std::unique_ptr<CQGBitMask> CreateHitMaskById(int id);
    std::unique_ptr<CQGImage> CreateImageCopyById(int id);
    void ShareContentFrom(CQGLayer* other);
    bool IsContentImageLoaded(int id) const;

    // --- Constants (global content first, then the layer's own).
    QGRect GetConstantRect(int id) const;
    QGPoint GetConstantPoint(int id) const;
    // A text constant's characters (belonging to the content), or null.
    const char* GetConstantString(int id) const;
    const char* LookupStringMap(int mapId, const char* key) const;
    // The sequence's shared table, or null.
    CQGKeyframeTable GetAnimationSequence(int id) const;

    // --- Identity, place and wiring.
    CQGHost* GetHost() const { return m_engine; }
    CQGScreen* GetScreen() const { return m_screen; }
    CQGLayer* GetParent() const { return m_parent; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    // Relative to the parent, or to the screen for a top layer.
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    void MoveTo(int x, int y);
    void MoveBy(int dx, int dy) { MoveTo(m_x + dx, m_y + dy); }
    // Where SendNotify goes: the screen, the parent or both; the parameter rides along.
    void SetNotifyTarget(bool toScreen, bool toParent, intptr_t parameter);
    intptr_t GetNotifyParameter() const { return m_notifyParameter; }
    const std::vector<std::unique_ptr<CQGLayer>>& GetChildren() const { return m_children; }
    const CQGOwnerList<CQGFrameProcessor>& GetFrameProcessors() const { return m_processors; }
    const CQGOwnerList<CQGLayerTimer>& GetTimers() const { return m_timers; }
    // Unlinks and deletes the processor; false when it is not this layer's.
    bool DeleteFrameProcessor(CQGFrameProcessor* processor);
    // What the layer drew this frame (its own part, without the children).
    const QGRect& GetOwnDrawnRect() const { return m_drawnRect; }
    // The first live timer with this id and parameter is dropped at the next update without
    // firing; false when there is none.
    bool CancelTimer(int id, int parameter);
    // The layer file content (owned or shared from the cache), or null.
    CQGLayerContent* GetContent() const { return m_content; }
    // The layer uses a content that outlives it (null drops it).
    void UseContent(CQGLayerContent* content);
    // The layer owns the content from now on.
    void AdoptContent(std::unique_ptr<CQGLayerContent> content);
    bool OwnsContent() const { return m_ownedContent != nullptr; }

    // --- Flags and looks.
    bool IsActive() const { return m_active; }
    bool IsVisible() const { return m_visible; }
    bool IsEnabled() const { return m_enabled; }
    // Both the layer and every ancestor (and the screen) are enabled.
    bool IsEnabledInTree() const { return m_enabled && m_parentEnabled; }
    bool IsParentShown() const { return m_parentShown; }
    bool IsParentEnabled() const { return m_parentEnabled; }
    bool IsClockPaused() const { return m_clockPaused; }
    int32_t GetCursorKind() const { return m_cursorKind; }
    void SetCursorKind(int32_t kind) { m_cursorKind = kind; }
    int GetAlpha() const { return m_alpha; }
    void SetAlpha(int alpha) { m_alpha = alpha; }
    // Layer-clock time between the last two updates.
    int GetFrameDelta() const { return m_frameDelta; }
    // The clock and processors run on while disabled, and updates while hidden.
    void SetKeepClock(bool keep) { m_keepClock = keep; }
    bool KeepsClock() const { return m_keepClock; }
    // Input and updates reach the layer only while it is fully shown and enabled.
    void SetOnlyWhenShown(bool only) { m_onlyWhenShown = only; }
    bool AcceptsDoubleClicks() const { return m_acceptsDoubleClicks; }
    void SetAcceptsDoubleClicks(bool accepts) { m_acceptsDoubleClicks = accepts; }
    // Drawn after all its siblings.
    bool IsDrawnLast() const { return m_drawLast; }
    void SetDrawLast(bool last) { m_drawLast = last; }
    void SetDrawAfterProcessors(bool after) { m_drawAfterProcessors = after; }
    bool TracksDrawnRect() const { return m_trackDrawnRect; }
    void SetTrackDrawnRect(bool track) { m_trackDrawnRect = track; }
    // The layer-local clip of the drawing helpers, or null.
    const QGRect* GetClipRect() const { return m_clipRect; }
    // An alpha fade from..to over duration ms of the layer clock, starting now; children
    // follow when asked. A fade to 0 hides the layer at its end.
    void StartFade(int from, int to, int duration, bool children);
    bool IsFading() const { return m_fadeDuration > 0; }
    // The hit area becomes the opaque pixels of the image laid over the screen rectangle.
    void SetHitMask(int imageId, const QGRect& screenRect);
    const QGRect& GetHitMaskRect() const { return m_hitMaskRect; }

    // --- Membership of the engine's input and update lists and the screen's command list.
    // Each list sets and clears the flag itself (through the key only they can make); a
    // layer's teardown leaves every list its flags name.
    enum class List : uint8_t { Hover, MouseButton, MouseMove, KeyDown, Char, Update, Command };
    class ListKey {
        friend class CQGEngine;
        friend class CQGScreen;
        ListKey() = default;
    };
    bool IsInList(List list) const { return (m_lists & ListBit(list)) != 0; }
    void MarkInList(ListKey, List list, bool in);

protected:
    void SetOwnDrawnRect(const QGRect& rect) { m_drawnRect = rect; }
    // A layer that takes the clicks over an area claims it as drawn, unless drawn rects are
    // not tracked.
    void ClaimDrawnRect(const QGRect& rect)
    {
        if (m_trackDrawnRect)
            m_drawnRect = rect;
    }
    // Joins the engine's update list once, starting the frame delta afresh.
    void RegisterForUpdates();

private:
    void AdoptChild(std::unique_ptr<CQGLayer> child, int x, int y);
    void JoinFocusRing(CQGTextEntryLayer* entry);
    void AdoptFrameProcessor(std::unique_ptr<CQGFrameProcessor> processor, bool atTail, CQGFrameProcessor* before);
    void InitDefaults();
    int ScreenAlpha() const;
    int ApplyAlphaRule(int alpha) const;
    bool ClipRule(const QGRect* callerClip, QGRect& out) const;
    void AddDrawn(const QGRect& rect);
    bool FindPackedCell(int id, int& sheetId, QGRect& cell) const;
    static constexpr uint8_t ListBit(List list) { return static_cast<uint8_t>(1u << static_cast<unsigned>(list)); }

    CQGHost* m_engine = nullptr;
    CQGScreen* m_screen = nullptr;
    CQGLayer* m_parent = nullptr;
    int m_id = -1;
    bool m_notifyScreen = false;
    bool m_notifyParent = false;
    intptr_t m_notifyParameter = 0;
    int m_x = 0;
    int m_y = 0;
    bool m_active = false;
    QGRect m_drawnRect{};
    QGRect* m_clipRect = nullptr;
    bool m_savedClipPresent = false;
    QGRect m_savedClip{};
    bool m_trackDrawnRect = true;
    std::vector<std::unique_ptr<CQGLayer>> m_children;
    // Children queued by DeleteChildLater.
    std::vector<CQGLayer*> m_pendingDeletions;
    CQGOwnerList<CQGFrameProcessor> m_processors;
    bool m_drawAfterProcessors = false;
    bool m_visible = true;
    bool m_parentShown = true;
    bool m_enabled = true;
    bool m_parentEnabled = true;
    int32_t m_cursorKind = 1;
    int m_alpha = 255;
    int m_clockStart = 0;
    int m_pauseStart = 0;
    bool m_clockPaused = false;
    int m_frameDelta = 0;
    int m_lastElapsed = 0;
    uint8_t m_lists = 0; // one bit per List
    bool m_keepClock = false;
    bool m_onlyWhenShown = true;
    bool m_acceptsDoubleClicks = false;
    bool m_drawLast = false;
    int m_fadeFrom = 0;
    int m_fadeTo = 0;
    int m_fadeDuration = 0;
    int m_fadeStart = 0;
    bool m_fadeChildren = false;
    int m_hitMaskImageId = 0;
    QGRect m_hitMaskRect{};
    CQGOwnerList<CQGLayerTimer> m_timers;
    CQGLayerContent* m_content = nullptr;
    std::unique_ptr<CQGLayerContent> m_ownedContent; // set when m_content is the layer's own

};
