/*
 * Keeps one process-wide table of window classes and windows, and carries out the window calls on
 * it. A window is a record found by its id; it may also have a native window, made by the current
 * backend. Showing or retitling changes the record first and then tells the backend if a native
 * window exists, so the state also holds for windows without one. A message goes from the id to
 * the record, then by class name to the procedure; what that hands to DefWindowProc may send
 * further messages. CreateWindow needs a registered class and an installed backend. The table has
 * no lock, so concurrent calls from several threads are not supported.
 */
#include "platform/Window.h"

#include "platform/backend/Core.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qg::platform {
namespace backend {
namespace {

// Style and icon are copied into each window when it is created, while the procedure is looked up
// here for every message.
struct WindowClass {
    uint32_t style = 0;
    WindowProc proc = nullptr;
    int iconId = 0;
};

struct Table {
    std::map<std::string, WindowClass> classes;
    // Records are held by pointer, so a WindowRecord* stays good while the vector grows or
    // shrinks, until its own window is erased.
    std::vector<std::unique_ptr<WindowRecord>> windows; // creation order
    WindowId nextId = 1;
    WindowId capture = kNoWindow;
};

// Built on first use, so a call from another file's static initialiser finds a ready table.
Table& T()
{
    static Table table;
    return table;
}

} // namespace

WindowRecord* FindWindowRecord(WindowId id)
{
    if (id == kNoWindow)
        return nullptr;
    for (auto& w : T().windows)
        if (w->id == id)
            return w.get();
    return nullptr;
}

WindowRecord* FindWindowRecordByNative(const void* native)
{
    if (native == nullptr)
        return nullptr;
    for (auto& w : T().windows)
        if (w->native == native)
            return w.get();
    return nullptr;
}

// A snapshot of plain pointers, chosen by flag: a loop over it survives changes to the table, but
// a pointer in it dangles once its window is destroyed.
std::vector<WindowRecord*> NativeWindows()
{
    std::vector<WindowRecord*> out;
    for (auto& w : T().windows)
        if ((w->flags & kWindowHidden) == 0)
            out.push_back(w.get());
    return out;
}

// Sends no WM_DESTROY. nextId keeps counting on purpose of uniqueness: an id held from before the
// reset finds nothing instead of naming a newer window.
void ResetWindowTable(bool destroyNative)
{
    Table& t = T();
    if (destroyNative && Current() != nullptr)
        for (auto& w : t.windows)
            if (w->native != nullptr)
                Current()->DestroyNative(*w);
    t.windows.clear();
    t.classes.clear();
    t.capture = kNoWindow;
}

WindowProc ClassProc(const WindowRecord& w)
{
    auto it = T().classes.find(w.className);
    return it == T().classes.end() ? nullptr : it->second.proc;
}

} // namespace backend

using backend::T;

bool RegisterWindowClass(std::string_view className, uint32_t classStyle, WindowProc proc, int iconId)
{
    if (className.empty() || proc == nullptr)
        return false;
    // try_emplace leaves an existing entry untouched, so a second registration under the same name
    // returns true but changes nothing.
    T().classes.try_emplace(std::string(className), backend::WindowClass{classStyle, proc, iconId});
    return true;
}

WindowId CreateWindow(const WindowDesc& desc)
{
    backend::Backend* b = backend::Current();
    auto cls = T().classes.find(std::string(desc.className));
    if (b == nullptr || cls == T().classes.end())
        return kNoWindow;
    // Until the push at the end the record belongs to this function, so each failure return frees
    // it and lookups by id cannot find it yet. An id used by a failed attempt is not given out
    // again.
    auto w = std::make_unique<backend::WindowRecord>();
    w->id = T().nextId++;
    w->className = desc.className;
    w->title = desc.title;
    w->classStyle = cls->second.style;
    w->iconId = cls->second.iconId;
    w->style = desc.style;
    w->flags = desc.flags;
    w->x = desc.x;
    w->y = desc.y;
    w->width = desc.width;
    w->height = desc.height;
    // WS_CAPTION is two bits, so both must be set; a plain non-zero test would also take a style
    // with just one of them. ClientOrigin repeats this test and has to agree with it.
    bool framed = (desc.style & WS_CAPTION) == WS_CAPTION && (desc.flags & kWindowFullScreen) == 0;
    // The frame is taken off on both sides, the caption once. With a frame of 3 and a caption of
    // 19, for example, 800 x 600 outside leaves 794 x 575.
    w->clientWidth = framed ? desc.width - 2 * backend::kFrameX : desc.width;
    w->clientHeight = framed ? desc.height - 2 * backend::kFrameY - backend::kCaption : desc.height;
    if (w->clientWidth < 0)
        w->clientWidth = 0;
    if (w->clientHeight < 0)
        w->clientHeight = 0;
    w->visible = (desc.style & WS_VISIBLE) != 0;
    if (!b->AdmitWindow(*w))
        return kNoWindow;
    // A hidden window skips this and keeps a null native pointer, which is why the other calls
    // test native before using the backend.
    if ((desc.flags & kWindowHidden) == 0) {
        if (!b->CreateNative(*w))
            return kNoWindow;
        if (w->iconId != 0)
            b->SetIcon(*w);
    }
    // The id is read first because the move leaves w null.
    WindowId id = w->id;
    T().windows.push_back(std::move(w));
    return id;
}

bool DestroyWindow(WindowId window)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return false;
    // The record is still in the table during this message, so the procedure can reach its user
    // data and native window.
    SendMessage(window, WM_DESTROY, 0, 0);
    // The procedure may have destroyed it already.
    w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return true;
    if (T().capture == window) {
        T().capture = kNoWindow;
        if (backend::Current() != nullptr)
            backend::Current()->Capture(nullptr);
    }
    if (w->native != nullptr && backend::Current() != nullptr)
        backend::Current()->DestroyNative(*w);
    backend::ForgetWindowMessages(window);
    backend::ForgetWindowTimers(window);
    auto& ws = T().windows;
    for (auto it = ws.begin(); it != ws.end(); ++it)
        if ((*it)->id == window) {
            // erase invalidates the iterator, so the loop must stop here.
            ws.erase(it);
            break;
        }
    return true;
}

bool IsWindow(WindowId window) { return backend::FindWindowRecord(window) != nullptr; }

WindowId FindWindow(std::string_view className, std::string_view title)
{
    for (auto& w : T().windows)
        if (w->className == className && w->title == title)
            return w->id;
    return kNoWindow;
}

void SetWindowUserData(WindowId window, void* data)
{
    if (backend::WindowRecord* w = backend::FindWindowRecord(window))
        w->userData = data;
}

void* GetWindowUserData(WindowId window)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    return w == nullptr ? nullptr : w->userData;
}

bool ShowWindow(WindowId window, int command)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return false;
    // A minimised window counts as visible, so restoring one returns true.
    bool wasVisible = w->visible;
    switch (command) {
    case SW_HIDE:
        w->visible = false;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->visible = true;
        w->iconic = true;
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_MAXIMIZE:
        w->visible = true;
        w->iconic = false;
        break;
    // SW_SHOW lands here: it makes the window visible but does not restore it if it is minimised.
    default:
        w->visible = true;
        break;
    }
    if (w->native != nullptr && backend::Current() != nullptr)
        backend::Current()->Show(*w, command);
    return wasVisible;
}

bool IsIconic(WindowId window)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    return w != nullptr && w->iconic;
}

bool IsWindowVisible(WindowId window)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    return w != nullptr && w->visible;
}

bool SetForegroundWindow(WindowId window)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr || w->native == nullptr || backend::Current() == nullptr)
        return false;
    return backend::Current()->Raise(*w);
}

bool SetWindowTitle(WindowId window, std::string_view title1252)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return false;
    w->title = title1252;
    if (w->native != nullptr && backend::Current() != nullptr)
        backend::Current()->SetTitle(*w);
    return true;
}

bool GetClientSize(WindowId window, int& width, int& height)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return false;
    width = w->clientWidth;
    height = w->clientHeight;
    return true;
}

namespace {
// With the same example frame, a window at (100, 50) has its client corner at (103, 72), so client
// point (10, 10) is (113, 82) on the desktop.
Point ClientOrigin(const backend::WindowRecord& w)
{
    bool framed = (w.style & WS_CAPTION) == WS_CAPTION && (w.flags & kWindowFullScreen) == 0;
    if (!framed)
        return {w.x, w.y};
    return {w.x + backend::kFrameX, w.y + backend::kFrameY + backend::kCaption};
}
} // namespace

bool ClientToScreen(WindowId window, Point& point)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return false;
    Point o = ClientOrigin(*w);
    point.x += o.x;
    point.y += o.y;
    return true;
}

bool ScreenToClient(WindowId window, Point& point)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return false;
    Point o = ClientOrigin(*w);
    point.x -= o.x;
    point.y -= o.y;
    return true;
}

bool GetCursorPos(Point& point)
{
    return backend::Current() != nullptr && backend::Current()->CursorPos(point);
}

WindowId GetWindowUnderPointer()
{
    return backend::Current() != nullptr ? backend::Current()->WindowUnderPointer() : kNoWindow;
}

WindowId SetCapture(WindowId window)
{
    WindowId previous = T().capture;
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    // An unknown window leaves the present capture in place.
    if (w == nullptr)
        return previous;
    T().capture = window;
    if (backend::Current() != nullptr)
        backend::Current()->Capture(w);
    return previous;
}

bool ReleaseCapture()
{
    T().capture = kNoWindow;
    if (backend::Current() != nullptr)
        backend::Current()->Capture(nullptr);
    return true;
}

WindowId GetCapture() { return T().capture; }

bool UpdateWindow(WindowId window)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return false;
    // Minimised windows keep visible set, so iconic has to be tested as well.
    if (w->visible && !w->iconic)
        SendMessage(window, WM_PAINT, 0, 0);
    return true;
}

intptr_t SendMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    if (w == nullptr)
        return 0;
    WindowProc proc = backend::ClassProc(*w);
    // The procedure may destroy the window, so w must not be used after this call.
    return proc == nullptr ? 0 : proc(window, message, wParam, lParam);
}

intptr_t DefWindowProc(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    intptr_t taken = 0;
    // The backend is asked first; when it takes the message, its result replaces the handling
    // below.
    if (backend::Current() != nullptr && backend::Current()->TakeDefault({window, message, wParam, lParam}, taken))
        return taken;
    switch (message) {
    case WM_SYSCOMMAND:
        // On Windows the low four bits of wParam are for the system's own use, so 0xF063 must
        // still match SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Sent rather than destroying directly, so the class procedure can keep the window
            // open by not passing WM_CLOSE on. Alt+F4 arrives here too, through WM_SYSKEYDOWN.
            SendMessage(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<uintptr_t>(VK_F4) && (lParam & kLParamAltBit) != 0)
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCHAR:
        SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<intptr_t>(wParam));
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        return 0;
    }
}

void* GetNativeWindow(WindowId window)
{
    backend::WindowRecord* w = backend::FindWindowRecord(window);
    return w == nullptr ? nullptr : w->native;
}

} // namespace qg::platform
