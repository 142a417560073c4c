/*
 * Implements the layer tree: attaching, activating, updating, drawing, input and teardown. A layer
 * is attached first, which runs OnCreate, then activated, which starts its clock; Update then runs
 * timers, frame processors and the fade in that order, and Render draws the tree. Times are kept
 * relative to m_clockStart, which is shifted after a pause so that waiting effects resume where
 * they stopped. Parents own their children, while the engine and the screen hold plain pointers
 * that Destroy withdraws. Handlers may end the screen, so g_screenChanged is tested after
 * callbacks before members are touched again.
 */
#include "engine/layers/CQGLayer.h"

#include "engine/base/CQGResourceManager.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGLayerContent.h"

#include "engine/animation/CQGAnimationEffect.h"

#include <algorithm>

#include "engine/animation/CQGFrameProcessor.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "engine/layers/CQGHost.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/MulDiv.h"

CQGLayer::CQGLayer() { InitDefaults(); }

// The content is borrowed from the resource manager, so it goes into m_content but not
// m_ownedContent. A missing manager, file or "Layer" root leaves a plain layer with default state.
// The images loaded here are released in Destroy.
CQGLayer::CQGLayer(const char* layerFile)
{
    InitDefaults();
    CQGResourceManager* manager = CQGResourceManager::GetEngineManager();
    if (manager == nullptr || layerFile == nullptr)
        return;
    CQGXMLBase* loader = manager->GetLayerContent(layerFile);
    if (loader == nullptr || loader->GetName() != "Layer")
        return;
    m_content = static_cast<CQGLayerContent*>(loader);
    manager->LoadContentImages(m_content);
}

CQGLayer::~CQGLayer() = default;

void CQGLayer::InitDefaults()
{
    m_engine = nullptr;
    m_screen = nullptr;
    m_parent = nullptr;
    m_id = -1;
    m_active = false;
    m_visible = m_parentShown = m_enabled = m_parentEnabled = true;
    // This is CURSOR_ARROW.
    m_cursorKind = 1;
    m_alpha = 255;
    m_trackDrawnRect = true;
    m_onlyWhenShown = true;
}

void CQGLayer::OnNotify(int, int, intptr_t, intptr_t, intptr_t) {}

std::unique_ptr<CQGButtonLayer> CQGLayer::CreateButton(int widgetId, int imageId, int frameCount, int stripDirection)
{
    auto button = std::make_unique<CQGButtonLayer>(imageId, frameCount, stripDirection, false);
    button->SetId(widgetId);
    return button;
}

std::unique_ptr<CQGCheckBoxLayer> CQGLayer::CreateCheckBox(int widgetId, int imageId, int frameCount,
                                                           int stripDirection)
{
    auto box = std::make_unique<CQGCheckBoxLayer>(imageId, frameCount, stripDirection);
    box->SetId(widgetId);
    return box;
}

// ---------------------------------------------------------------------------------------------
// The tree

void CQGLayer::Attach(CQGHost* engine, CQGScreen* screen, CQGLayer* parent, int x, int y)
{
    m_engine = engine;
    m_screen = screen;
    m_parent = parent;
    m_x = x;
    m_y = y;
    m_clockStart = engine ? engine->GetGameTime() : 0;
    // A layer made from a layer file has its runtime objects before its own OnCreate.
    if (m_content) {
        // The content's origin is added to the position given: x 100 with an origin of 20 places
        // the layer at 120. This comes before BuildLayer, so the objects it makes find the final
        // position.
        m_x += m_content->GetOriginX();
        m_y += m_content->GetOriginY();
        m_content->BuildLayer(this);
        m_content->ResetItemStates();
    }
    OnCreate();
}

// The child is attached, and so runs its OnCreate, before it enters m_children; FindChild on the
// parent cannot find it until then. In an active parent it is activated at once, otherwise the
// parent's own Activate reaches it later.
void CQGLayer::AdoptChild(std::unique_ptr<CQGLayer> owned, int x, int y)
{
    CQGLayer* child = owned.get();
    child->Attach(m_engine, m_screen, this, x, y);
    m_children.push_back(std::move(owned));
    if (m_active)
        child->Activate(m_engine ? m_engine->GetGameTime() : 0);
}

void CQGLayer::JoinFocusRing(CQGTextEntryLayer* entry)
{
    if (m_screen)
        m_screen->AddToFocusRing(entry);
}

// Gives ownership back to the caller without calling Destroy, or null when the layer is not a
// direct child. The pending entry is dropped first, so that the next Render does not look for a
// child that has left.
std::unique_ptr<CQGLayer> CQGLayer::RemoveChildFromList(CQGLayer* child)
{
    std::erase(m_pendingDeletions, child);
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return nullptr;
    std::unique_ptr<CQGLayer> owned = std::move(*it);
    m_children.erase(it);
    return owned;
}

// Lets a child ask for its own removal from inside one of its handlers: the object lives on until
// the parent's next Render destroys it.
void CQGLayer::DeleteChildLater(CQGLayer* child)
{
    // Queued twice it would be deleted twice.
    if (std::find(m_pendingDeletions.begin(), m_pendingDeletions.end(), child) == m_pendingDeletions.end())
        m_pendingDeletions.push_back(child);
}

// Searches direct children alone, oldest first, so with duplicate ids the one added first is
// found.
CQGLayer* CQGLayer::FindChild(int id) const
{
    for (const std::unique_ptr<CQGLayer>& child : m_children)
        if (child->m_id == id)
            return child.get();
    return nullptr;
}

// Must run before the object is deleted, because the engine's lists, the screen's command layer
// and its focus ring refer to it by plain pointer and the destructor does not withdraw them.
// OnDestroy comes first, while children, processors and content are still in place.
void CQGLayer::Destroy()
{
    OnDestroy();
    // Children queued for later deletion go with the rest.
    m_pendingDeletions.clear();
    // The list is emptied before the children go, so code called during their teardown finds no
    // half-destroyed child in m_children. Each one is destroyed and freed before the next begins.
    std::vector<std::unique_ptr<CQGLayer>> children;
    children.swap(m_children);
    for (std::unique_ptr<CQGLayer>& child : children) {
        child->Destroy();
        child.reset();
    }
    m_processors.RemoveAll();

    if (m_engine) {
        if (IsInList(List::Update))
            m_frameDelta = 0;
        // Out of every input list, and no single pointer of the engine may outlive the layer.
        m_engine->ForgetLayer(this);
    }
    if (m_screen) {
        m_screen->ForgetCommandLayer(this);
        m_screen->RemoveFromFocusRing(this);
    }
    m_timers.RemoveAll();
    delete m_clipRect;
    m_clipRect = nullptr;
    // m_content may point into m_ownedContent, so the images are released and the pointer cleared
    // before the owned object is freed.
    if (m_content) {
        if (CQGResourceManager* manager = CQGResourceManager::GetEngineManager())
            manager->ReleaseContentImages(m_content);
        m_content = nullptr;
        m_ownedContent.reset();
    }
}

void CQGLayer::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void CQGLayer::SetNotifyTarget(bool toScreen, bool toParent, intptr_t parameter)
{
    m_notifyScreen = toScreen;
    m_notifyParent = toParent;
    m_notifyParameter = parameter;
}

// Marks the newest matching timer instead of removing it, so a handler can cancel while Update
// walks the list; the next pass over the node removes it. Repeated timers with the same id and
// parameter need one call each.
bool CQGLayer::CancelTimer(int id, int parameter)
{
    for (auto* node = m_timers.GetHead(); node; node = node->next) {
        CQGLayerTimer* timer = node->item;
        if (timer->id == id && timer->parameter == parameter && !timer->cancelled) {
            timer->cancelled = true;
            return true;
        }
    }
    return false;
}

// Borrows the content, which must outlive its use here. It must not be the one the layer already
// owns, since that is freed first.
void CQGLayer::UseContent(CQGLayerContent* content)
{
    m_ownedContent.reset();
    m_content = content;
}

// Like UseContent, but the layer takes ownership and frees the content with itself.
void CQGLayer::AdoptContent(std::unique_ptr<CQGLayerContent> content)
{
    m_content = content.get();
    m_ownedContent = std::move(content);
}

void CQGLayer::SetHitMask(int imageId, const QGRect& screenRect)
{
    m_hitMaskImageId = imageId;
    m_hitMaskRect = screenRect;
}

void CQGLayer::MarkInList(ListKey, List list, bool in)
{
    if (in)
        m_lists |= ListBit(list);
    else
        m_lists &= static_cast<uint8_t>(~ListBit(list));
}

// ---------------------------------------------------------------------------------------------
// State

void CQGLayer::RegisterForUpdates()
{
    if (IsInList(List::Update) || !m_engine)
        return;
    m_engine->AddUpdateLayer(this);
    // Time that passed before joining is not counted: the first Update measures m_frameDelta from
    // this moment.
    m_lastElapsed = GetElapsed();
    m_frameDelta = 0;
}

// Registration happens while m_active is still false on a first activation, so GetElapsed gives 0
// and m_lastElapsed agrees with the clock that starts below. Timers and fades set up before
// activation likewise have a start of 0 and count from here.
void CQGLayer::Activate(int time)
{
    OnActivate();
    if (!m_processors.IsEmpty() || m_fadeDuration > 0)
        RegisterForUpdates();
    m_active = true;
    m_clockStart = time;
    // An index survives when a child's OnActivate adds another child and the vector moves its
    // storage; an iterator would not.
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->Activate(time);
}

// Clearing the drawn rectangle makes a HitTest without a mask miss until the layer is rendered
// again.
void CQGLayer::SetShownRecursive(bool shown)
{
    m_parentShown = shown;
    m_drawnRect = QGRect{};
    for (const std::unique_ptr<CQGLayer>& child : m_children)
        child->SetShownRecursive(shown);
    OnVisibleChanged();
}

// Children are told before the layer's own flag changes and its OnVisibleChanged runs, so that
// handler sees a subtree already switched. Setting the present value again does nothing, not even
// a redraw.
void CQGLayer::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    for (const std::unique_ptr<CQGLayer>& child : m_children)
        child->SetShownRecursive(visible);
    m_visible = visible;
    if (!visible)
        m_drawnRect = QGRect{};
    if (m_engine)
        m_engine->RequestMouseRedispatch();
    OnVisibleChanged();
    g_needsRedraw = true;
}

void CQGLayer::SetParentEnabledRecursive(bool enabled)
{
    m_parentEnabled = enabled;
    for (const std::unique_ptr<CQGLayer>& child : m_children)
        child->SetParentEnabledRecursive(enabled);
    SuspendFrameProcessors(!enabled);
    OnEnabledChanged();
}

// The children's own m_enabled flags are left alone; they receive the state as m_parentEnabled,
// and each stops or resumes its own clock and processors.
void CQGLayer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    for (const std::unique_ptr<CQGLayer>& child : m_children)
        child->SetParentEnabledRecursive(enabled);
    m_enabled = enabled;
    SuspendFrameProcessors(!enabled);
    if (m_engine)
        m_engine->RequestMouseRedispatch();
    OnEnabledChanged();
    g_needsRedraw = true;
}

// Stops or resumes the layer's clock together with its processors; layers with m_keepClock run on.
// On resuming, the start moves by the length of the pause: started at 1000, paused at 1500 and
// resumed at 1800, it becomes 1300, so the elapsed time is 500 both before and after.
// m_clockPaused keeps a repeated call from moving the clock twice.
void CQGLayer::SuspendFrameProcessors(bool suspend)
{
    if (m_keepClock)
        return;
    for (auto* node = m_processors.GetHead(); node; node = node->next)
        node->item->Suspend(suspend);
    int gameTime = m_engine ? m_engine->GetGameTime() : 0;
    if (!m_clockPaused && suspend) {
        m_pauseStart = gameTime;
        m_clockPaused = true;
    } else if (m_clockPaused && !suspend) {
        m_clockStart += gameTime - m_pauseStart;
        m_clockPaused = false;
    }
}

// Adds up the offsets of the layer, its ancestors and the screen. The input dispatchers subtract
// this sum to get layer coordinates.
QGPoint CQGLayer::GetScreenPosition() const
{
    QGPoint p{m_x, m_y};
    for (const CQGLayer* a = m_parent; a; a = a->m_parent) {
        p.x += a->m_x;
        p.y += a->m_y;
    }
    if (m_screen) {
        p.x += m_screen->GetX();
        p.y += m_screen->GetY();
    }
    return p;
}

// Covers the layer and its descendants, whereas HitTest looks at the layer's own rectangle alone.
// An empty rectangle is set to zeroes first, so a subtree that drew nothing gives all zeroes.
QGRect CQGLayer::GetDrawnRect() const
{
    QGRect r = m_drawnRect;
    if (IsEmptyRect(r))
        r = QGRect{};
    for (const std::unique_ptr<CQGLayer>& child : m_children)
        r = UnionRect(r, child->GetDrawnRect());
    return r;
}

// Milliseconds on the layer's own clock: 0 before activation, and frozen at m_pauseStart while the
// layer or a parent is disabled, unless m_keepClock is set.
int CQGLayer::GetElapsed() const
{
    if (!m_active)
        return 0;
    int gameTime = m_engine ? m_engine->GetGameTime() : 0;
    if ((m_enabled && m_parentEnabled) || m_keepClock)
        return gameTime - m_clockStart;
    return m_pauseStart - m_clockStart;
}

int CQGLayer::ScreenAlpha() const { return m_screen ? m_screen->GetFadeAlpha() : 255; }

// Multiplies two opacities on the 0 to 255 scale, where 255 leaves the other unchanged: a screen
// at 128 and a layer at 128 give 64.
int CQGLayer::GetEffectiveAlpha() const
{
    int screen = ScreenAlpha();
    if (screen == 255)
        return m_alpha;
    if (m_alpha == 255)
        return screen;
    return screen * m_alpha / 255;
}

// Sets descendants alone; the caller sets this layer's own alpha.
void CQGLayer::SetAlphaRecursive(int alpha)
{
    for (const std::unique_ptr<CQGLayer>& child : m_children) {
        child->m_alpha = alpha;
        child->SetAlphaRecursive(alpha);
    }
}

// The alpha drops before the layer is shown, so it is not drawn at its former opacity before the
// fade begins.
void CQGLayer::FadeIn()
{
    m_alpha = 1;
    SetVisible(true);
    StartFade(1, 255, 500, false);
}

// The start is taken from the layer's clock, so a fade waits while that clock is paused. An
// inactive layer is not registered here; Activate does it when it finds a fade duration above 0.
void CQGLayer::StartFade(int from, int to, int duration, bool children)
{
    m_fadeFrom = from;
    m_fadeTo = to;
    m_fadeDuration = duration;
    m_fadeStart = GetElapsed();
    m_fadeChildren = children;
    if (m_active && duration > 0)
        RegisterForUpdates();
}

// Copies the rectangle into storage the layer owns; null removes the clip. There is one saved
// slot, so a second call with save set overwrites the first, and having had no clip is remembered
// too.
void CQGLayer::SetClipRect(const QGRect* rect, bool save)
{
    if (save) {
        m_savedClipPresent = m_clipRect != nullptr;
        if (m_clipRect)
            m_savedClip = *m_clipRect;
    }
    if (!rect) {
        delete m_clipRect;
        m_clipRect = nullptr;
    } else if (m_clipRect) {
        *m_clipRect = *rect;
    } else {
        m_clipRect = new QGRect(*rect);
    }
}

// The saved clip is used up: restoring a second time without another save removes the clip.
void CQGLayer::RestoreClipRect()
{
    if (m_savedClipPresent) {
        SetClipRect(&m_savedClip, false);
        m_savedClipPresent = false;
    } else {
        SetClipRect(nullptr, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Per frame

bool CQGLayer::Update(int now)
{
    if (!m_active)
        return false;
    // Timers, processors and the fade stand still while this returns. m_lastElapsed is not
    // advanced either, so the next full Update reports the skipped layer time in m_frameDelta.
    if (!IsVisibleAndEnabled() && m_onlyWhenShown && !m_keepClock)
        return false;
    int elapsed = now - m_clockStart;
    m_frameDelta = elapsed - m_lastElapsed;
    m_lastElapsed = elapsed;
    bool changed = false;

    // A handler that deleted screens may have deleted this layer: from then on nothing of it
    // is touched.
    for (auto* node = m_timers.GetHead(); node;) {
        // Taken before the timer runs, because its node may be removed below.
        auto* next = node->next;
        CQGLayerTimer* timer = node->item;
        if (timer->cancelled) {
            m_timers.RemoveNode(node);
        } else if (now - timer->start - m_clockStart > timer->interval) {
            bool ended = FireTimer(timer);
            if (g_screenChanged)
                return true;
            if (ended)
                m_timers.Remove(timer);
        }
        node = next;
    }

    // Processors run after the timers, so one that a timer handler has just added is already
    // processed in this frame.
    for (auto* node = m_processors.GetHead(); node;) {
        auto* next = node->next;
        CQGFrameProcessor* processor = node->item;
        if (processor->Process(now))
            changed = true;
        if (g_screenChanged)
            return true;
        // Checked after Process, so a processor takes its last step before it is deleted.
        if (processor->IsFinished())
            m_processors.RemoveAndDelete(processor);
        node = next;
    }

    if (m_fadeDuration > 0) {
        // The alpha is interpolated over layer time: from 1 to 255 in 500 ms, t = 250 gives 254 *
        // 250 / 500 + 1 = 128. Once t passes the duration the exact end value is set, so rounding
        // or a late frame cannot leave the fade short.
        int t = m_lastElapsed - m_fadeStart;
        if (t > m_fadeDuration) {
            // Cleared before OnFadeDone, so a handler can start the next fade without having it
            // wiped out.
            m_fadeDuration = 0;
            m_alpha = m_fadeTo;
            if (m_fadeChildren)
                SetAlphaRecursive(m_alpha);
            // A fade to 0 ends hidden, so the layer has to be made visible again, as FadeIn does,
            // before it can reappear.
            if (m_fadeTo == 0)
                SetVisible(false);
            OnFadeDone();
            if (g_screenChanged)
                return true;
        } else {
            m_alpha = qg::platform::MulDiv(m_fadeTo - m_fadeFrom, t, m_fadeDuration) + m_fadeFrom;
            if (m_fadeChildren)
                SetAlphaRecursive(m_alpha);
        }
        changed = true;
    }

    if (OnUpdate())
        changed = true;
    return changed;
}

bool CQGLayer::FireTimer(CQGLayerTimer* timer)
{
    // Moves on by the interval and not to the present, so late frames do not add up: with an
    // interval of 100 and a firing at 130, the next is due after 200. Update calls this once per
    // timer, so a backlog is worked off one step per frame.
    timer->start += timer->interval;
    for (int i = 0; i < timer->firingsPerStep; ++i) {
        int a = timer->remaining;
        timer->remaining = a - 1;
        if (timer->playsSound) {
            if (m_engine && m_engine->GetSound())
                m_engine->GetSound()->PlaySound(timer->id, false);
        } else {
            int id = timer->id, total = timer->total, parameter = timer->parameter;
            // The second argument counts firings from 0: with a total of 3, a is 3, 2, 1 and the
            // handler gets 0, 1, 2. Returning false ends the timer early.
            bool keep = OnTimer(id, total - a, parameter);
            // The timer may be gone along with the layer, so it is not read again.
            if (g_screenChanged)
                return true;
            if (!keep)
                timer->remaining = 0;
        }
        if (timer->remaining <= 0)
            break;
    }
    return timer->remaining <= 0;
}

void CQGLayer::Render()
{
    if (!m_pendingDeletions.empty()) {
        // The queue is swapped out first, so a deletion requested during a child's Destroy waits
        // for the next Render and does not disturb this loop. Children already taken out by other
        // means yield null and are skipped.
        std::vector<CQGLayer*> pending;
        pending.swap(m_pendingDeletions);
        for (CQGLayer* child : pending)
            if (std::unique_ptr<CQGLayer> owned = RemoveChildFromList(child))
                owned->Destroy();
    }
    // Reset even for a hidden layer, so an old rectangle does not keep catching the pointer.
    m_drawnRect = QGRect{};
    if (!IsShown())
        return;

    auto drawProcessors = [this] {
        for (auto* node = m_processors.GetHead(); node; node = node->next)
            if (!node->item->IsHidden())
                node->item->Draw();
    };
    // The content's static items go before or after the layer's own picture.
    auto drawSelf = [this] {
        if (m_content && m_content->IsPaintFirst())
            m_content->DrawItems(this);
        Draw();
        if (m_content && !m_content->IsPaintFirst())
            m_content->DrawItems(this);
    };
    if (!m_drawAfterProcessors) {
        drawSelf();
        drawProcessors();
    } else {
        drawProcessors();
        drawSelf();
    }

    // The first child with m_drawLast is held back and drawn on top of its siblings. Later
    // children with the flag are drawn in their normal place, since one slot is kept.
    CQGLayer* last = nullptr;
    for (size_t i = 0; i < m_children.size(); ++i) {
        CQGLayer* child = m_children[i].get();
        if (!last && child->m_drawLast) {
            last = child;
            continue;
        }
        child->Render();
    }
    if (last)
        last->Render();
    DrawAfterChildren();
}

bool CQGLayer::DispatchMouseButton(unsigned message, unsigned flags, int x, int y)
{
    if (!m_active || (!IsVisibleAndEnabled() && m_onlyWhenShown))
        return false;
    // Handlers get coordinates relative to the layer: a layer at (10, 20) in a parent at (100,
    // 50), on a screen at (0, 0), receives a click at (115, 75) as (5, 5).
    QGPoint p = GetScreenPosition();
    int lx = x - p.x, ly = y - p.y;
    switch (message) {
    case kMsgLButtonDown:
        return OnLButtonDown(flags, lx, ly);
    case kMsgLButtonUp:
        return OnLButtonUp(flags, lx, ly);
    case kMsgLButtonDblClk:
        return OnLButtonDblClk(flags, lx, ly);
    case kMsgRButtonDown:
        return OnRButtonDown(flags, lx, ly);
    case kMsgRButtonUp:
        return OnRButtonUp(flags, lx, ly);
    case kMsgRButtonDblClk:
        return OnRButtonDblClk(flags, lx, ly);
    default:
        return false;
    }
}

void CQGLayer::DispatchMouseMove(unsigned flags, int x, int y)
{
    if (!m_active || (!IsVisibleAndEnabled() && m_onlyWhenShown))
        return;
    QGPoint p = GetScreenPosition();
    OnMouseMove(flags, x - p.x, y - p.y);
}

// Unlike a move, this is not held back for an inactive, hidden or disabled layer, so a layer that
// changes state in mid-drag still learns that the drag has ended.
void CQGLayer::DispatchDragEnd(unsigned flags, int x, int y)
{
    QGPoint p = GetScreenPosition();
    OnDragEnd(flags, x - p.x, y - p.y);
}

void CQGLayer::DispatchDrag(unsigned flags, int x, int y)
{
    QGPoint p = GetScreenPosition();
    OnDrag(flags, x - p.x, y - p.y);
}

// Takes screen coordinates. Without a mask image the area from the last Render decides; with one,
// the point must lie in the mask rectangle and then pass the image test at its offset from that
// rectangle's top left corner.
bool CQGLayer::HitTest(int x, int y)
{
    if (m_hitMaskImageId == 0)
        return RectContains(m_drawnRect, x, y);
    const QGRect& r = m_hitMaskRect;
    if (!RectContains(r, x, y))
        return false;
    return HitTestImage(m_hitMaskImageId, x - r.left, y - r.top, 0);
}

// ---------------------------------------------------------------------------------------------
// Frame processors

void CQGLayer::AdoptFrameProcessor(std::unique_ptr<CQGFrameProcessor> processor, bool atTail,
                                   CQGFrameProcessor* before)
{
    // The processor knows its layer before OnAttach runs, but it is not yet in the list then, so
    // FindFrameProcessor does not find it. A given before takes precedence over atTail.
    processor->AttachTo(this);
    processor->OnAttach();
    if (before)
        m_processors.InsertBefore(std::move(processor), before);
    else if (atTail)
        m_processors.AddTail(std::move(processor));
    else
        m_processors.AddHead(std::move(processor));
    // An inactive layer leaves this to Activate, which registers it when the processor list is not
    // empty.
    if (m_active)
        RegisterForUpdates();
}

bool CQGLayer::DeleteFrameProcessor(CQGFrameProcessor* processor)
{
    return m_processors.RemoveAndDelete(processor);
}

CQGFrameProcessor* CQGLayer::FindFrameProcessor(int id) const
{
    for (auto* node = m_processors.GetHead(); node; node = node->next)
        if (node->item->GetId() == id)
            return node->item;
    return nullptr;
}

// n counts from 0 and goes down on matching ids alone: with ids 5, 7, 5, asking for id 5 and n = 1
// gives the third processor. A negative n finds nothing.
CQGFrameProcessor* CQGLayer::FindNthFrameProcessorById(int id, int n) const
{
    if (n < 0)
        return nullptr;
    for (auto* node = m_processors.GetHead(); node; node = node->next)
        if (node->item->GetId() == id && n-- == 0)
            return node->item;
    return nullptr;
}

void CQGLayer::ControlChainedEffects(CQGAnimationEffect* master, int op, int n, const QGRect* rect)
{
    CQGAnimationEffect::ControlChainedEffects(this, master, op, n, rect);
}

// The mask is tested against processor types. Its 0x80 bit selects effects as well and is passed
// to their Reset as true. Disposable processors that match are deleted instead of reset, which is
// why the next node is fetched first.
void CQGLayer::ResetFrameProcessors(int mask)
{
    const bool stopEffects = (mask & 0x80) != 0;
    for (auto* node = m_processors.GetHead(); node;) {
        auto* next = node->next;
        CQGFrameProcessor* p = node->item;
        bool effect = p->GetType() == FRAME_PROCESSOR_EFFECT;
        if ((p->GetType() & mask) || (effect && stopEffects)) {
            if (p->IsDisposable()) {
                m_processors.RemoveAndDelete(p);
            } else {
                switch (p->GetType()) {
                case FRAME_PROCESSOR_ANIMATION:
                case FRAME_PROCESSOR_PARTICLES:
                case FRAME_PROCESSOR_COUNTDOWN:
                    p->Reset(false);
                    break;
                case FRAME_PROCESSOR_EFFECT:
                    p->Reset(stopEffects);
                    break;
                default: // animation files, covers and movies keep running
                    break;
                }
            }
        }
        node = next;
    }
}

// ---------------------------------------------------------------------------------------------
// Timers, sounds, notifications, drag

void CQGLayer::AddTimer(int id, int interval, int count, int parameter)
{
    // With an interval of 100 and a count of 3, the firings fall due once 100, 200 and 300 ms have
    // been exceeded; a count below 1 is taken as 1. Timers are fired by Update, so the layer must
    // be registered for updates. Adding at the head means that a timer made inside a handler waits
    // for the next Update.
    auto timer = std::make_unique<CQGLayerTimer>();
    timer->id = id;
    timer->start = GetElapsed();
    timer->interval = interval;
    timer->remaining = timer->total = std::max(count, 1);
    timer->parameter = parameter;
    m_timers.AddHead(std::move(timer));
}

// Uses a one-shot timer whose id is the sound's; FireTimer then plays the sound and does not call
// OnTimer.
void CQGLayer::PlaySoundDelayed(int soundId, int delay)
{
    auto timer = std::make_unique<CQGLayerTimer>();
    timer->id = soundId;
    timer->start = GetElapsed();
    timer->interval = delay;
    timer->remaining = timer->total = 1;
    timer->playsSound = true;
    m_timers.AddHead(std::move(timer));
}

void CQGLayer::PlayVoiceOver(int voiceId, float startSeconds, float syncSeconds)
{
    if (m_engine && m_engine->GetSound())
        m_engine->GetSound()->PlayVoiceOver(voiceId, startSeconds, syncSeconds);
}

// The screen hears of the event before the parent, and both do when both are chosen. The parameter
// stored by SetNotifyTarget goes along unchanged.
void CQGLayer::SendNotify(int event, intptr_t arg1, intptr_t arg2)
{
    if (m_notifyScreen && m_screen)
        m_screen->OnNotify(m_id, event, arg1, arg2, m_notifyParameter);
    if (m_notifyParent && m_parent)
        m_parent->OnNotify(m_id, event, arg1, arg2, m_notifyParameter);
}

// Needs an attached layer, as the engine runs the drag and reports back through DispatchDrag and
// DispatchDragEnd.
void CQGLayer::StartDrag(int mode, int left, int top, int right, int bottom)
{
    if (m_engine)
        m_engine->BeginDrag(this, mode, left, top, right, bottom);
}
