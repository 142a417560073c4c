// The engine's input routing: the six input lists, the window-to-logical mapping, capture,
// drag, hover and the Tab focus ring. Every handler ends with a draw.
#include <algorithm>
#include <vector>

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "platform/Input.h"
#include "platform/Window.h"

namespace {

constexpr int kVkShift = 0x10;

// Both far edges count as inside, so x = 1024 and y = 768 still pass; only values beyond them or
// below zero are out.
bool InLogicalScreen(int x, int y) { return x >= 0 && x <= 1024 && y >= 0 && y <= 768; }

// The layers of a list as they stand now. Handlers may add or remove layers (and delete
// screens) while a walk runs; a walk over this copy checks each layer is still registered
// before it is called, and stops once screens were deleted.
std::vector<CQGLayer*> Snapshot(const CQGPtrList<CQGLayer>& list)
{
    std::vector<CQGLayer*> layers;
    layers.reserve(static_cast<size_t>(list.GetCount()));
    for (auto* node = list.GetHead(); node; node = node->next)
        layers.push_back(node->item);
    return layers;
}

// A bare cast would cut toward zero. Shifting by half first gives 2.5 -> 3 and -2.5 -> -3, so
// rounding is symmetric about the origin.
int RoundHalfAway(float v) { return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f); }

} // namespace

// A negative key state means the key is held, and each held key adds its own bit. With 0x01 and
// kVkShift held the result is 1 | 4 = 5.
unsigned GetMouseButtonFlags()
{
    using qg::platform::GetKeyState;
    unsigned flags = 0;
    if (GetKeyState(0x01) < 0)
        flags |= 1;
    if (GetKeyState(0x02) < 0)
        flags |= 2;
    if (GetKeyState(kVkShift) < 0)
        flags |= 4;
    if (GetKeyState(0x11) < 0)
        flags |= 8;
    if (GetKeyState(0x04) < 0)
        flags |= 16;
    return flags;
}

// The mark on the layer mirrors its membership in the list, so a second join is a no-op and a
// layer never appears twice. New layers go to the head and the walks start there, so the latest
// layer to join is asked first.
void CQGEngine::JoinList(CQGPtrList<CQGLayer>& list, CQGLayer* layer, CQGLayer::List which)
{
    if (layer->IsInList(which))
        return;
    list.AddHead(layer);
    layer->MarkInList({}, which, true);
}

// Tests and clears the same mark JoinList sets, which lets ForgetLayer call it for lists the layer
// never joined.
void CQGEngine::LeaveList(CQGPtrList<CQGLayer>& list, CQGLayer* layer, CQGLayer::List which)
{
    if (!layer->IsInList(which))
        return;
    list.Remove(layer);
    layer->MarkInList({}, which, false);
}

void CQGEngine::AddHoverLayer(CQGLayer* layer)
{
    JoinList(m_hoverList, layer, CQGLayer::List::Hover);
}

void CQGEngine::AddMouseButtonLayer(CQGLayer* layer)
{
    JoinList(m_mouseButtonList, layer, CQGLayer::List::MouseButton);
}

void CQGEngine::AddMouseMoveLayer(CQGLayer* layer)
{
    JoinList(m_mouseMoveList, layer, CQGLayer::List::MouseMove);
}

void CQGEngine::AddKeyDownLayer(CQGLayer* layer)
{
    JoinList(m_keyDownList, layer, CQGLayer::List::KeyDown);
}

void CQGEngine::AddCharLayer(CQGLayer* layer)
{
    JoinList(m_charList, layer, CQGLayer::List::Char);
}

void CQGEngine::AddUpdateLayer(CQGLayer* layer)
{
    JoinList(m_updateList, layer, CQGLayer::List::Update);
}

// Drops the raw pointers this file keeps to a layer: the six lists, capture, both hover slots and
// the drag. It has to run before the layer is destroyed, or a later mouse or key event would call
// through a dangling pointer. Neither OnCaptureLost nor a drag end is sent.
void CQGEngine::ForgetLayer(CQGLayer* layer)
{
    LeaveList(m_hoverList, layer, CQGLayer::List::Hover);
    LeaveList(m_mouseButtonList, layer, CQGLayer::List::MouseButton);
    LeaveList(m_mouseMoveList, layer, CQGLayer::List::MouseMove);
    LeaveList(m_keyDownList, layer, CQGLayer::List::KeyDown);
    LeaveList(m_charList, layer, CQGLayer::List::Char);
    LeaveList(m_updateList, layer, CQGLayer::List::Update);
    if (m_captureLayer == layer)
        m_captureLayer = nullptr;
    if (m_hoveredLayer == layer)
        m_hoveredLayer = nullptr;
    if (m_nextHoveredLayer == layer)
        m_nextHoveredLayer = nullptr;
    if (m_dragLayer == layer) {
        m_dragLayer = nullptr;
        m_dragMode = 0;
    }
}

// Maps in two steps, and the order matters because the inverse view matrix expects 1024 x 768
// coordinates. With a presentation rectangle spanning x 240 to 1680, window x 960 becomes (960 -
// 240) * 1024 / 1440 = 512. Points in the side bars are not clamped: x 0 gives -170, which
// InLogicalScreen then rejects. Callers that need plain screen positions, such as the corner icon
// test, pass applyView as false.
void CQGEngine::WindowToLogical(int& x, int& y, bool applyView) const
{
    if (m_display->m_fullScreen && m_display->m_scaled) {
        const QGRect& p = m_display->m_presentation;
        // An empty presentation rectangle would divide by zero, so that axis is left as it came.
        if (p.right != p.left)
            x = (x - p.left) * 1024 / (p.right - p.left);
        if (p.bottom != p.top)
            y = (y - p.top) * 768 / (p.bottom - p.top);
    }
    if (applyView && m_display->IsViewTransformOn()) {
        const CQGMatrix& i = m_inverseViewMatrix;
        float fx = static_cast<float>(x), fy = static_cast<float>(y);
        float nx = i.m[0][0] * fx + i.m[0][1] * fy + i.m[0][2];
        float ny = i.m[1][0] * fx + i.m[1][1] * fy + i.m[1][2];
        x = RoundHalfAway(nx);
        y = RoundHalfAway(ny);
    }
}

// The point is returned without the view transform. In full screen, outside can only become true
// when check is set and the wide screen setting is on; in a window, check has no influence.
void CQGEngine::GetCursorPosition(QGPoint& point, bool& outside, bool check) const
{
    int x = 0, y = 0;
    const QGWindowHandle window = m_gameWnd ? m_gameWnd->m_hwnd : kNoWindow;
    GetClientCursorPos(window, x, y);
    if (m_display->m_fullScreen) {
        WindowToLogical(x, y, false);
        outside = check && g_settings.wideScreen && !InLogicalScreen(x, y);
    } else {
        // Inside the client area but under another window is outside too.
        outside = !InLogicalScreen(x, y) || !IsPointerOverWindow(window);
    }
    point = QGPoint{x, y};
}

// Tells the current m_hoveredLayer, so callers must set that field before announcing a gain and
// change it only after announcing a loss. While another layer holds the capture nothing is sent,
// although the field itself may still move on.
void CQGEngine::NotifyHover(unsigned flags, bool hovered)
{
    if (m_shuttingDown || !m_hoveredLayer)
        return;
    if (m_captureLayer && m_captureLayer != m_hoveredLayer)
        return;
    if (m_hoveredLayer->IsEligible())
        m_hoveredLayer->SetHover(hovered, flags);
}

void CQGEngine::ReleaseCapture()
{
    if (CQGLayer* capture = m_captureLayer) {
        // Cleared before the callback, so a nested release finds nothing to do and a capture taken
        // inside OnCaptureLost is not wiped afterwards.
        m_captureLayer = nullptr;
        capture->OnCaptureLost();
    }
}

bool CQGEngine::CornerIconUsable() const
{
    return m_display->m_fullScreen && g_settings.desktopDepth >= 16 && g_settings.windowFits;
}

// Routes a move in a fixed order: an active drag takes it alone, then the corner icon is tested,
// then the move list, then the hover list. The corner test uses coordinates without the view
// transform, while layers are hit-tested with it applied.
void CQGEngine::OnMouseMove(unsigned flags, int x, int y)
{
    g_screenChanged = false;
    m_mouseFlags = flags;
    if (IsEngineDrawnCursor() && (x != m_lastMouseX || y != m_lastMouseY)) {
        m_lastMouseX = x;
        m_lastMouseY = y;
        // With an engine-drawn cursor, every second event that really changes the position forces
        // a present; repeated events at the same spot do not count.
        if (++m_mouseMoveCount >= 2) {
            m_mouseMoveCount = 0;
            m_forcePresent = true;
        }
    }
    int cornerX = x, cornerY = y;
    WindowToLogical(cornerX, cornerY, false);
    WindowToLogical(x, y, true);

    // The mode is a set of bits: 1 moves the layer, 2 reports the raw pointer, 4 reports the
    // pointer clamped to the drag rectangle. Mode 5, for example, moves the layer and sends
    // clamped positions. The layer is tested again before each report because the previous step
    // may have ended the drag.
    if (m_dragLayer) {
        if (m_dragMode & 1)
            MoveDragLayer(x, y);
        if ((m_dragMode & 2) && m_dragLayer)
            m_dragLayer->DispatchDrag(flags, x, y);
        if ((m_dragMode & 4) && m_dragLayer) {
            // std::clamp needs its low bound not above its high one, so a rectangle with right <
            // left is treated as having zero width at left.
            QGPoint clamped{std::clamp(x, m_dragRect.left, std::max(m_dragRect.left, m_dragRect.right)),
                            std::clamp(y, m_dragRect.top, std::max(m_dragRect.top, m_dragRect.bottom))};
            // Sliding along outside the rectangle often yields the same clamped point, which is
            // reported only once.
            if (!(clamped == m_lastClampedPoint)) {
                m_lastClampedPoint = clamped;
                m_dragLayer->DispatchDrag(flags, clamped.x, clamped.y);
            }
        }
        Draw(false);
        return;
    }

    m_overCorner = false;
    bool skipMoveWalk = false;
    const QGRect& corner = GetCornerRect();
    if (CornerIconUsable() && cornerX >= corner.left && cornerX < corner.right && cornerY >= corner.top &&
        cornerY < corner.bottom) {
        if (m_captureLayer) {
            skipMoveWalk = true;
        } else if (m_cornerIconEnabled) {
            m_overCorner = true;
            SetCursor(CURSOR_HAND);
        }
    }

    if (!m_captureLayer && !skipMoveWalk) {
        // Only the first hit layer from the head gets the move, even if it does nothing with it.
        for (CQGLayer* layer : Snapshot(m_mouseMoveList)) {
            if (!m_mouseMoveList.Contains(layer) || !layer->HitTest(x, y))
                continue;
            layer->DispatchMouseMove(flags, x, y);
            break;
        }
        // The handler deleted a screen, so the hover search is left to a later move instead of
        // running against a stack that has just changed.
        if (g_screenChanged) {
            Draw(false);
            return;
        }
    }

    CQGLayer* hit = nullptr;
    for (CQGLayer* layer : Snapshot(m_hoverList)) {
        if (m_hoverList.Contains(layer) && layer->HitTest(x, y) && layer->IsVisibleAndEnabled()) {
            hit = layer;
            break;
        }
    }
    if (hit) {
        if (hit != m_hoveredLayer) {
            if (m_hoveredLayer) {
                // During the old layer's SetHover(false), m_hoveredLayer still names it and
                // m_nextHoveredLayer already names its successor.
                m_nextHoveredLayer = hit;
                if (m_hoveredLayer->IsVisibleAndEnabled())
                    NotifyHover(flags, false);
            }
            m_nextHoveredLayer = nullptr;
            m_hoveredLayer = hit;
            NotifyHover(flags, true);
        }
        // The hover callback may have led to ForgetLayer clearing m_hoveredLayer, so it is tested
        // again before its cursor is read.
        if ((m_captureLayer && m_captureLayer != m_hoveredLayer) || m_cursorLock || m_overCorner || !m_hoveredLayer) {
            Draw(false);
            return;
        }
        SetCursor(m_hoveredLayer->GetCursorKind());
        Draw(false);
        return;
    }
    if (!m_cursorLock && !m_overCorner)
        SetCursor(CURSOR_ARROW);
    if (m_hoveredLayer) {
        m_nextHoveredLayer = nullptr;
        if (m_hoveredLayer->IsVisibleAndEnabled())
            NotifyHover(flags, false);
        m_hoveredLayer = nullptr;
    }
    Draw(false);
}

// Returns true once a layer reports the message as handled; a layer that declines lets it fall
// through to the next one hit. Callers must clear g_screenChanged first, since a leftover true
// would end the walk before its first layer.
bool CQGEngine::WalkButtons(unsigned message, unsigned flags, int x, int y, bool doubleClickOnly)
{
    for (CQGLayer* layer : Snapshot(m_mouseButtonList)) {
        if (g_screenChanged)
            return false;
        if (!m_mouseButtonList.Contains(layer))
            continue;
        if (doubleClickOnly && !layer->AcceptsDoubleClicks())
            continue;
        if (!layer->HitTest(x, y))
            continue;
        if (layer->DispatchMouseButton(message, flags, x, y))
            return true;
    }
    return false;
}

void CQGEngine::OnButton(unsigned message, unsigned flags, int x, int y)
{
    g_screenChanged = false;
    int cornerX = x, cornerY = y;
    WindowToLogical(cornerX, cornerY, false);
    WindowToLogical(x, y, true);
    // A capturing layer gets the message without a hit test, so it also sees presses and releases
    // outside its own area.
    if (m_captureLayer) {
        m_captureLayer->DispatchMouseButton(message, flags, x, y);
    } else {
        WalkButtons(message, flags, x, y, false);
    }
    // Tested after the layers have run, so a layer that took the capture during this press keeps
    // the icon from acting. Whether a layer handled the press is not considered.
    if (message == kMsgLButtonDown && !m_captureLayer && m_cornerIconEnabled && CornerIconUsable()) {
        const QGRect& corner = GetCornerRect();
        if (cornerX >= corner.left && cornerX < corner.right && cornerY >= corner.top && cornerY < corner.bottom)
            SetFullScreen(false);
    }
    Draw(false);
}

void CQGEngine::OnLButtonDown(unsigned flags, int x, int y) { OnButton(kMsgLButtonDown, flags, x, y); }

void CQGEngine::OnRButtonDown(unsigned flags, int x, int y) { OnButton(kMsgRButtonDown, flags, x, y); }

// Layers that accept double clicks are tried first; if none handles it, the event is replayed as
// an ordinary press, so fast clicking still works on other layers. The raw x and y are kept
// because OnButton maps them itself, and passing lx and ly would map them twice.
void CQGEngine::OnDoubleClick(unsigned message, unsigned downMessage, unsigned flags, int x, int y)
{
    g_screenChanged = false;
    int lx = x, ly = y;
    WindowToLogical(lx, ly, true);
    if (m_captureLayer) {
        m_captureLayer->DispatchMouseButton(message, flags, lx, ly);
        Draw(false);
        return;
    }
    if (WalkButtons(message, flags, lx, ly, true)) {
        // The release that follows belongs to the handled double click. The flag is shared by both
        // buttons, so the next left or right release consumes it.
        m_swallowNextButtonUp = true;
        return;
    }
    if (g_screenChanged) {
        Draw(false);
        return;
    }
    OnButton(downMessage, flags, x, y);
}

void CQGEngine::OnLButtonDblClk(unsigned flags, int x, int y) { OnDoubleClick(kMsgLButtonDblClk, kMsgLButtonDown, flags, x, y); }

void CQGEngine::OnRButtonDblClk(unsigned flags, int x, int y) { OnDoubleClick(kMsgRButtonDblClk, kMsgRButtonDown, flags, x, y); }

void CQGEngine::OnLButtonUp(unsigned flags, int x, int y)
{
    if (m_swallowNextButtonUp) {
        m_swallowNextButtonUp = false;
        return;
    }
    g_screenChanged = false;
    WindowToLogical(x, y, true);
    if (m_captureLayer) {
        m_captureLayer->DispatchMouseButton(kMsgLButtonUp, flags, x, y);
        Draw(false);
        return;
    }
    if (CQGLayer* drag = m_dragLayer) {
        // The drag is ended before the layer hears of it, so its handler can begin a new drag
        // without that being cleared here.
        EndDrag();
        drag->DispatchDragEnd(flags, x, y);
    }
    // A drag end that deleted screens stops the release from reaching the layers that remain.
    if (!g_screenChanged)
        WalkButtons(kMsgLButtonUp, flags, x, y, false);
    Draw(false);
}

void CQGEngine::OnRButtonUp(unsigned flags, int x, int y)
{
    if (m_swallowNextButtonUp) {
        m_swallowNextButtonUp = false;
        return;
    }
    OnButton(kMsgRButtonUp, flags, x, y);
}

void CQGEngine::OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags)
{
    g_screenChanged = false;
    for (CQGLayer* layer : Snapshot(m_keyDownList)) {
        if (g_screenChanged)
            break;
        // The first eligible layer that returns true consumes the key. OnChar differs: characters
        // go to all eligible layers until a screen is deleted.
        if (m_keyDownList.Contains(layer) && layer->IsEligible() && layer->OnKeyDown(key, repeat, keyFlags))
            break;
    }
    Draw(false);
}

void CQGEngine::OnChar(unsigned ch, unsigned repeat, unsigned keyFlags)
{
    g_screenChanged = false;
    for (CQGLayer* layer : Snapshot(m_charList)) {
        if (g_screenChanged)
            break;
        if (m_charList.Contains(layer) && layer->IsEligible())
            layer->OnChar(ch, repeat, keyFlags);
    }
    // Character 9 is Tab. Focus moves after the layers have seen the character, backwards when
    // Shift is held.
    if (ch == 9 && !m_screens.empty()) {
        CQGScreen* top = m_screens.back().get();
        if (qg::platform::GetKeyState(kVkShift) < 0)
            top->FocusPrevious();
        else
            top->FocusNext();
    }
    Draw(false);
}

void CQGEngine::BeginDrag(CQGLayer* layer, int mode, int left, int top, int right, int bottom)
{
    // This is the engine's own method, which drops the capturing layer. Were one left in place,
    // OnLButtonUp would hand it the release and the drag would not end there.
    ReleaseCapture();
    if (m_gameWnd && m_gameWnd->m_hwnd)
        qg::platform::SetCapture(m_gameWnd->m_hwnd);
    m_dragMode = mode;
    m_dragLayer = layer;
    // Layer and pointer start positions are kept together, since MoveDragLayer works out each
    // position from this pair.
    m_dragLayerStart = m_dragLayerPosition = QGPoint{layer->GetX(), layer->GetY()};
    int x = 0, y = 0;
    GetClientCursorPos(m_gameWnd ? m_gameWnd->m_hwnd : kNoWindow, x, y);
    WindowToLogical(x, y, true);
    m_dragCursorStart = QGPoint{x, y};
    m_dragRect = QGRect{left, top, right, bottom};
    // A point far off the screen, so the first clamped move differs from it and is reported.
    m_lastClampedPoint = QGPoint{-99999, -99999};
}

void CQGEngine::EndDrag()
{
    if (!m_dragLayer)
        return;
    // Qualified on purpose: this frees the window's mouse capture, while the unqualified name
    // would be the method that releases a layer.
    qg::platform::ReleaseCapture();
    m_dragLayer = nullptr;
    m_dragMode = 0;
}

// The position comes from the drag's start, not from the previous step, so clamping leaves no
// drift. A layer from x 100 gripped at 130 goes to 120 when the pointer is at 150, or stops at 110
// if that is the right limit; when the pointer returns, the grip point is unchanged. The rectangle
// limits the layer's own position, not its far edge.
void CQGEngine::MoveDragLayer(int x, int y)
{
    if (!m_dragLayer)
        return;
    int nx = m_dragLayerStart.x + x - m_dragCursorStart.x;
    int ny = m_dragLayerStart.y + y - m_dragCursorStart.y;
    if (nx < m_dragRect.left)
        nx = m_dragRect.left;
    else if (nx > m_dragRect.right)
        nx = m_dragRect.right;
    if (ny < m_dragRect.top)
        ny = m_dragRect.top;
    else if (ny > m_dragRect.bottom)
        ny = m_dragRect.bottom;
    if (nx != m_dragLayerPosition.x || ny != m_dragLayerPosition.y) {
        m_dragLayerPosition = QGPoint{nx, ny};
        m_dragLayer->MoveTo(nx, ny);
        g_needsRedraw = true;
    }
}
