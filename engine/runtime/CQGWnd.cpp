/*
 * Ties platform windows to CQGWnd objects and sends their messages down two paths. WindowProc
 * finds the object in the owner table and either calls a handler at once or queues a record, which
 * ProcessDeferredMessages later passes to the same object. A window enters the table after the
 * platform has created it, and Destroy removes it before the platform destroys it, so messages
 * outside that span get default handling. The queue, the table and the class names are shared by
 * the whole process without a lock, so this code belongs on one thread.
 */
#include "engine/runtime/CQGWnd.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/base/CQGCrashReporter.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameSettings.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace {

// The queue and the owner table live for the whole process: window objects of the
// process-wide application are destroyed after every function-local static.
std::deque<QGDeferredMessage>& Queue()
{
    static auto* queue = new std::deque<QGDeferredMessage>;
    return *queue;
}

// The window's user data: which object a platform window belongs to.
std::unordered_map<QGWindowHandle, CQGWnd*>& Owners()
{
    static auto* owners = new std::unordered_map<QGWindowHandle, CQGWnd*>;
    return *owners;
}

CQGString s_windowClassName;
CQGString s_hiddenWindowClassName;

intptr_t DefaultProc(QGWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return qg::platform::DefWindowProc(window, message, wParam, lParam);
}

qg::platform::CursorHandle ArrowCursor() { return qg::platform::LoadSystemCursor(qg::platform::SystemCursor::Arrow); }


} // namespace

// The record keeps a bare pointer, which stays usable because the window's destructor removes its
// records. A null window can be queued but is skipped when the queue is drained.
void PostDeferredMessage(CQGWnd* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Queue().push_back(QGDeferredMessage{window, message, wParam, lParam});
}

void ProcessDeferredMessages()
{
    std::deque<QGDeferredMessage>& queue = Queue();
    // The queue is tested afresh on each turn, so a handler that posts a new record every time it
    // runs would keep this loop from ending.
    while (!queue.empty()) {
        // Copied and popped before the call, because the handler may clear the queue or delete a
        // window. Either would invalidate a reference to the front record, and a later pop could
        // then remove the wrong one.
        QGDeferredMessage record = queue.front();
        queue.pop_front();
        if (record.window)
            record.window->DispatchDeferredMessage(record);
    }
}

int GetDeferredMessageCount() { return static_cast<int>(Queue().size()); }

void ClearDeferredMessages() { Queue().clear(); }

int ShowMessage(unsigned stringId, CQGWnd* window, unsigned type)
{
    CQGString text(CQGStringResource{stringId});
    // The box has no owner when window is null, and also when the object has no platform window
    // yet, since m_hwnd is then kNoWindow.
    return qg::platform::MessageBox(window ? window->m_hwnd : kNoWindow, text.c_str(), g_appNames.title.c_str(), type);
}

int ShowErrorMessage(unsigned stringId) { return ShowMessage(stringId, nullptr, kMbIconError); }

// Both names are empty until this runs, and window creation reads them through GetClassName, so it
// must come before any window is created. "Game" gives "GameHidden" for the second name.
void SetWindowClassNames(const CQGString& windowClassName)
{
    s_windowClassName = windowClassName;
    s_hiddenWindowClassName = CQGString::ConcatText(windowClassName, "Hidden");
}

const CQGString& GetWindowClassName() { return s_windowClassName; }
const CQGString& GetHiddenWindowClassName() { return s_hiddenWindowClassName; }

bool GetClientCursorPos(QGWindowHandle window, int& x, int& y)
{
    qg::platform::Point p;
    if (!qg::platform::GetCursorPos(p))
        return false;
    if (window != kNoWindow)
        qg::platform::ScreenToClient(window, p);
    x = p.x;
    y = p.y;
    return true;
}

bool IsPointerOverWindow(QGWindowHandle window)
{
    return window != kNoWindow && qg::platform::GetWindowUnderPointer() == window;
}

CQGWnd::CQGWnd() : m_cursor(ArrowCursor()) {}

CQGWnd::~CQGWnd()
{
    Destroy();
    // Records for this object must not outlive it.
    std::deque<QGDeferredMessage>& queue = Queue();
    // Erasing from a deque invalidates its iterators, so the walk has to continue from the one
    // erase returns.
    for (auto it = queue.begin(); it != queue.end();)
        it = it->window == this ? queue.erase(it) : it + 1;
}

CQGString CQGWnd::GetClassName() const { return s_windowClassName; }

CQGWnd* CQGWnd::FromHandle(QGWindowHandle window)
{
    // find is used because operator[] would add a null entry for each unknown handle.
    auto it = Owners().find(window);
    return it == Owners().end() ? nullptr : it->second;
}

// A message is either queued, with 0 returned at once; handled, with the result that message calls
// for; or passed to DefaultProc by leaving the switch. In the last case a handler may already have
// been told of it.
intptr_t CQGWnd::WindowProc(QGWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // After a crash began nothing of ours runs on a message any more.
    CQGWnd* self = window != kNoWindow && !CrashReporterCrashed() ? FromHandle(window) : nullptr;
    if (!self)
        return DefaultProc(window, message, wParam, lParam);

    switch (message) {
    // Returning 0 keeps default handling away from these. For WM_CLOSE that matters most: the
    // default would destroy the window on the spot, whereas now it stays until OnClose runs from
    // the queue.
    case WM_CLOSE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        PostDeferredMessage(self, message, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of the command internally, so they are masked off before
        // any comparison: 0xF012 becomes 0xF010, which is SC_MOVE.
        unsigned command = static_cast<unsigned>(wParam) & 0xFFF0;
        int x = SignedLowWord(lParam), y = SignedHighWord(lParam);
        // Queueing is decided first, so one command never reaches OnSysCommand both now and later.
        // A command that is neither queued nor taken gets default handling.
        if (self->ShouldQueueSysCommand(command, x, y)) {
            PostDeferredMessage(self, message, wParam, lParam);
            return 0;
        }
        if (self->OnSysCommand(command, x, y))
            return 0;
        break;
    }
    case WM_SYSCHAR: {
        unsigned ch = static_cast<unsigned>(wParam);
        unsigned repeat = LowWord(lParam), flags = HighWord(lParam);
        if (self->ShouldQueueSysChar(ch, repeat, flags)) {
            PostDeferredMessage(self, message, wParam, lParam);
            return 0;
        }
        if (self->OnSysChar(ch, repeat, flags))
            return 0;
        break;
    }
    case WM_DESTROY:
        // Cleared before the handler runs, so a Destroy call made from OnDestroy finds no window
        // and returns false.
        self->m_hwnd = kNoWindow;
        self->OnDestroy();
        return 0;
    case WM_MOVE:
        // Positions are signed because a window can lie left of or above the origin: a low word of
        // 0xFFF6 means -10. The sizes in WM_SIZE are read unsigned.
        self->OnMove(SignedLowWord(lParam), SignedHighWord(lParam));
        return 0;
    case WM_SIZE:
        self->OnSize(static_cast<unsigned>(wParam), static_cast<int>(LowWord(lParam)), static_cast<int>(HighWord(lParam)));
        return 0;
    case WM_ACTIVATE:
        self->OnActivate(LowWord(static_cast<intptr_t>(wParam)), static_cast<QGWindowHandle>(lParam),
                         HighWord(static_cast<intptr_t>(wParam)) != 0);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        self->OnFocus(message == WM_SETFOCUS, static_cast<QGWindowHandle>(wParam));
        break;
    case WM_PAINT:
        if (self->OnPaint())
            return 0;
        break;
    case WM_ERASEBKGND:
        if (self->OnEraseBackground())
            return 1;
        break;
    case WM_ACTIVATEAPP:
        // Set by the first message even if that one reports deactivation. It then blocks
        // CreateWindowed and the hidden window's Create until Destroy resets it.
        if (!self->m_activated)
            self->m_activated = true;
        self->m_appActive = wParam != 0;
        self->OnActivateApp(wParam != 0, static_cast<uint32_t>(lParam));
        break;
    case WM_SETCURSOR:
        // Returning 1 stops the default handling, which could otherwise replace the cursor just
        // set. While the application is inactive, or without a cursor, the default decides.
        if (self->m_appActive && self->m_cursor) {
            qg::platform::SetCursor(self->m_cursor);
            return 1;
        }
        break;
    case WM_GETMINMAXINFO:
        // lParam must point to a QGMinMaxInfo, which the handler changes in place.
        self->OnGetMinMaxInfo(reinterpret_cast<QGMinMaxInfo*>(lParam));
        return 0;
    case WM_NCHITTEST: {
        int hit = self->OnNcHitTest(SignedLowWord(lParam), SignedHighWord(lParam));
        // Only -2 means no answer, so other negative codes get through, such as HTTRANSPARENT,
        // which is -1.
        if (hit != -2)
            return hit;
        break;
    }
    case WM_COMMAND:
        self->OnCommand(LowWord(static_cast<intptr_t>(wParam)), HighWord(static_cast<intptr_t>(wParam)),
                        static_cast<QGWindowHandle>(lParam));
        break;
    case WM_TIMER:
        self->OnTimer(static_cast<unsigned>(wParam));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // The position comes from a 16-bit word, so it cannot exceed 65535.
        unsigned code = LowWord(static_cast<intptr_t>(wParam)), position = HighWord(static_cast<intptr_t>(wParam));
        auto control = static_cast<QGWindowHandle>(lParam);
        if (message == WM_HSCROLL)
            self->OnHScroll(code, position, control);
        else
            self->OnVScroll(code, position, control);
        return 0;
    }
    case WM_ENTERMENULOOP:
        self->OnEnterMenuLoop(wParam != 0);
        break;
    case WM_EXITMENULOOP:
        self->OnExitMenuLoop(wParam != 0);
        break;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMSUSPEND) {
            self->OnPowerSuspend();
            return 1;
        }
        if (wParam == PBT_APMRESUMESUSPEND) {
            self->OnPowerResume();
            return 1;
        }
        break;
    case WM_ENTERSIZEMOVE:
        self->OnEnterSizeMove();
        break;
    case WM_EXITSIZEMOVE:
        self->OnExitSizeMove();
        break;
    default:
        // Covers the 33 values from WM_USER to WM_USER + 32 and the range Windows gives to
        // registered messages. The base OnUserMessage returns true, so these end here with 1
        // unless an override declines them.
        if ((message >= WM_USER && message <= WM_USER + 32) || (message >= 0xC000 && message <= 0xFFFF)) {
            if (self->OnUserMessage(message, wParam, lParam))
                return 1;
        }
        break;
    }
    return DefaultProc(window, message, wParam, lParam);
}

// Unpacks the words as WindowProc does for direct calls. Each message queued there needs a case
// here, or its record is dropped silently. The results of OnSysChar and OnSysCommand are ignored
// because the sender already received 0.
void CQGWnd::DispatchDeferredMessage(const QGDeferredMessage& record)
{
    const intptr_t lp = record.lParam;
    const unsigned wp = static_cast<unsigned>(record.wParam);
    const int x = SignedLowWord(lp), y = SignedHighWord(lp);
    switch (record.message) {
    case WM_CLOSE: OnClose(); break;
    case WM_DISPLAYCHANGE: OnDisplayChange(wp, LowWord(lp), HighWord(lp)); break;
    case WM_KEYDOWN: OnKeyDown(wp, LowWord(lp), HighWord(lp)); break;
    case WM_CHAR: OnChar(wp, LowWord(lp), HighWord(lp)); break;
    case WM_SYSCHAR: OnSysChar(wp, LowWord(lp), HighWord(lp)); break;
    // The record holds the original wParam, so the low four bits have to be masked off again.
    case WM_SYSCOMMAND: OnSysCommand(wp & 0xFFF0, x, y); break;
    case WM_MOUSEMOVE: OnMouseMove(wp, x, y); break;
    case WM_LBUTTONDOWN: OnLButtonDown(wp, x, y); break;
    case WM_LBUTTONUP: OnLButtonUp(wp, x, y); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wp, x, y); break;
    case WM_RBUTTONDOWN: OnRButtonDown(wp, x, y); break;
    case WM_RBUTTONUP: OnRButtonUp(wp, x, y); break;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(wp, x, y); break;
    default: break;
    }
}

bool CQGWnd::CreateFromRequest(const QGWindowRequest& request)
{
    namespace pf = qg::platform;
    pf::WindowDesc desc;
    desc.className = request.className.c_str();
    desc.title = request.title.c_str();
    desc.x = request.x;
    desc.y = request.y;
    desc.width = request.width;
    desc.height = request.height;
    if (request.hidden) {
        desc.flags = pf::kWindowHidden;
    } else if (request.fullScreen) {
        desc.style = pf::WS_POPUP | pf::WS_VISIBLE | pf::WS_CLIPSIBLINGS | pf::WS_CLIPCHILDREN;
        desc.flags = pf::kWindowFullScreen;
    } else {
        desc.style = pf::WS_POPUP | pf::WS_CLIPCHILDREN | pf::WS_CAPTION | pf::WS_SYSMENU | pf::WS_MINIMIZEBOX |
                     pf::WS_MAXIMIZEBOX;
    }
    // Added with |= to keep the full-screen flag. A hidden window does not get the flag even when
    // for3D is set.
    if (request.for3D && !request.hidden)
        desc.flags |= pf::kWindowFor3D;
    QGWindowHandle window = pf::CreateWindow(desc);
    // A failed creation leaves the object and the owner table as they were.
    if (!window)
        return false;
    m_hwnd = window;
    // Messages the platform sends while creating the window find no owner yet and get default
    // handling; handlers can run only from here on.
    Owners()[window] = this;
    return true;
}

bool CQGWnd::CreateWindowed(int x, int y, bool for3D)
{
    if (m_activated)
        return false;
    CQGDesktopFacts facts = ReadDesktopFacts();
    // The frame and caption are added so that 1024 x 768 remains inside: a 3-pixel frame and a
    // 19-pixel caption give 1030 x 793.
    const int width = 1024 + 2 * facts.dialogFrameWidth;
    const int height = 768 + 2 * facts.dialogFrameHeight + facts.captionHeight;
    // The work area is the desktop less the panels.
    const int areaLeft = 0, areaTop = 0, areaRight = facts.workAreaWidth, areaBottom = facts.workAreaHeight;
    // The right edge is limited first and the left edge last, so a window wider than the work area
    // starts at 0 and overhangs on the right. With an area 1920 wide and a width of 1030, x = 1500
    // becomes 890 and x = -50 becomes 0.
    if (x != 0xFFFF)
        x = std::max(areaLeft, std::min(x, areaRight - width));
    else
        x = (facts.screenWidth - width) / 2;
    if (y != 0xFFFF)
        y = std::max(areaTop, std::min(y, areaBottom - height));
    else
        y = (facts.screenHeight - height) / 2;
    QGWindowRequest request;
    request.className = GetClassName();
    request.title = g_appNames.title;
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    request.for3D = for3D;
    return CreateFromRequest(request);
}

bool CQGWnd::CreateFullScreen(bool for3D)
{
    CQGDesktopFacts facts = ReadDesktopFacts();
    QGWindowRequest request;
    request.className = GetClassName();
    request.title = g_appNames.title;
    request.width = facts.screenWidth;
    request.height = facts.screenHeight;
    request.fullScreen = true;
    request.for3D = for3D;
    return CreateFromRequest(request);
}

bool CQGWnd::Destroy()
{
    // Makes repeated calls possible, including the destructor's after an explicit Destroy.
    if (!m_hwnd)
        return false;
    QGWindowHandle window = m_hwnd;
    // Removed before the platform call, so a WM_DESTROY raised by it finds no object and OnDestroy
    // does not run on this path.
    Owners().erase(window);
    qg::platform::DestroyWindow(window);
    m_hwnd = kNoWindow;
    // These return to their starting values so that CreateWindowed accepts the object again.
    m_activated = false;
    m_appActive = false;
    m_cursor = ArrowCursor();
    return true;
}

CQGString CQGHiddenWnd::GetClassName() const { return s_hiddenWindowClassName; }

bool CQGHiddenWnd::Create()
{
    if (m_activated)
        return false;
    QGWindowRequest request;
    // Resolves to the override, which selects the hidden class; position and size stay at zero.
    request.className = GetClassName();
    request.title = g_appNames.title;
    request.hidden = true;
    return CreateFromRequest(request);
}
