/*
 * Owns the one backend object and the table of cursors, and forwards clock, screen, message box,
 * cursor and clipboard calls to that backend. Init tears down whatever was installed before it
 * makes the new backend; Shutdown clears the state built on the backend before the backend itself
 * goes. Without a backend the calls still return, with answers such as 0, false or a default
 * button. Callers hold cursors as numbers, which the table maps to the backend's native pointers.
 */
#include "platform/Platform.h"

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Codepage1252.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMetrics.h"
#include "platform/backend/Core.h"

#include <map>
#include <memory>

namespace qg::platform {
namespace backend {

std::unique_ptr<Backend> MakeSdlBackend(); // nullptr when SDL cannot start
std::unique_ptr<Backend> MakeHeadlessBackend();

namespace {
std::unique_ptr<Backend> g_backend;
// Qualified, because plain Backend names the interface class inside this namespace.
platform::Backend g_kind = platform::Backend::Headless;

// Handles count up from 1, so 0 can mean no cursor. A system cursor stands in both maps: natives
// owns the pointer, system remembers which handle its kind was given.
struct Cursors {
    std::map<CursorHandle, void*> natives;
    std::map<SystemCursor, CursorHandle> system;
    CursorHandle next = 1;
    CursorHandle shown = 0;
};
Cursors& C()
{
    static Cursors cursors;
    return cursors;
}
} // namespace

Backend* Current() { return g_backend.get(); }

CursorHandle CursorHandleOf(const void* native)
{
    if (native == nullptr)
        return 0;
    for (auto& [handle, n] : C().natives)
        if (n == native)
            return handle;
    return 0;
}

// Must run while the backend still exists, since only the backend can free the native pointers.
// The fresh table starts again at handle 1, so handles from before must not be kept.
void ResetCursors()
{
    if (g_backend != nullptr)
        for (auto& [handle, native] : C().natives)
            g_backend->FreeCursor(native);
    C() = Cursors{};
}

} // namespace backend

bool Init(Backend kind)
{
    // The old backend goes first, so when the new one cannot start there is none at all, and
    // CurrentBackend reports Headless.
    Shutdown();
    std::unique_ptr<backend::Backend> b =
        kind == Backend::Sdl ? backend::MakeSdlBackend() : backend::MakeHeadlessBackend();
    if (b == nullptr)
        return false;
    backend::g_backend = std::move(b);
    backend::g_kind = kind;
    return true;
}

void Shutdown()
{
    ReleaseInstanceLock();
    backend::ResetWindowTable(true);
    backend::ResetQueue();
    backend::ResetInput();
    backend::ResetCursors();
    backend::g_backend.reset();
    backend::g_kind = Backend::Headless;
}

Backend CurrentBackend() { return backend::g_kind; }

uint32_t TimeGetTime() { return backend::Current() == nullptr ? 0 : backend::Current()->Now(); }

uint32_t GetTickCount() { return TimeGetTime(); }

uint64_t QueryPerformanceCounter()
{
    return backend::Current() == nullptr ? 0 : backend::Current()->PerformanceCounter();
}

uint64_t QueryPerformanceFrequency()
{
    // Not 0, so that a caller can divide by it even without a backend.
    return backend::Current() == nullptr ? 1000 : backend::Current()->PerformanceFrequency();
}

void Sleep(uint32_t ms)
{
    if (backend::Current() != nullptr)
        backend::Current()->Sleep(ms);
}

int GetSystemMetrics(int index)
{
    // These stay 0 when there is no backend to fill them.
    int w = 0, h = 0, depth = 0, refresh = 0;
    if (backend::Current() != nullptr)
        backend::Current()->DesktopMode(w, h, depth, refresh);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return w;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return h;
    case SM_CYCAPTION:
        return backend::kCaption;
    case SM_CXDLGFRAME:
        return backend::kFrameX;
    case SM_CYDLGFRAME:
        return backend::kFrameY;
    case SM_CXDOUBLECLK:
        return backend::kDoubleClickWidth;
    case SM_CYDOUBLECLK:
        return backend::kDoubleClickHeight;
    case SM_CYSMCAPTION:
        return backend::kSmallCaption;
    default:
        return 0;
    }
}

bool GetWorkArea(Rect& area)
{
    return backend::Current() != nullptr && backend::Current()->WorkArea(area);
}

int GetDesktopDepth()
{
    int w = 0, h = 0, depth = 0, refresh = 0;
    if (backend::Current() != nullptr)
        backend::Current()->DesktopMode(w, h, depth, refresh);
    return depth;
}

int GetDesktopRefreshRate()
{
    int w = 0, h = 0, depth = 0, refresh = 0;
    if (backend::Current() != nullptr)
        backend::Current()->DesktopMode(w, h, depth, refresh);
    return refresh;
}

uint32_t GetDoubleClickTime() { return backend::kDoubleClickTime; }

int MessageBox(WindowId owner, std::string_view text, std::string_view caption, uint32_t flags)
{
    // The low four bits hold the button set, the icon lies above them: MB_YESNO | MB_ICONQUESTION
    // is 0x24, and 0x24 & 0xF is 4, which gives IDYES.
    if (backend::Current() == nullptr)
        return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
    return backend::Current()->MessageBox(backend::FindWindowRecord(owner), text, caption, flags);
}

void MessageBeep(uint32_t)
{
    if (backend::Current() != nullptr)
        backend::Current()->Beep();
}

// Each kind is created once and then shared. A failure is not remembered, so the next call tries
// again.
CursorHandle LoadSystemCursor(SystemCursor kind)
{
    auto& c = backend::C();
    if (auto it = c.system.find(kind); it != c.system.end())
        return it->second;
    if (backend::Current() == nullptr)
        return 0;
    void* native = backend::Current()->CreateCursor(kind);
    if (native == nullptr)
        return 0;
    CursorHandle h = c.next++;
    c.natives[h] = native;
    c.system[kind] = h;
    return h;
}

CursorHandle CreateColorCursor(const uint32_t* pixels, int width, int height, int hotX, int hotY)
{
    if (backend::Current() == nullptr || pixels == nullptr || width <= 0 || height <= 0)
        return 0;
    void* native = backend::Current()->CreateColorCursor(pixels, width, height, hotX, hotY);
    if (native == nullptr)
        return 0;
    CursorHandle h = backend::C().next++;
    backend::C().natives[h] = native;
    return h;
}

void DestroyCursor(CursorHandle cursor)
{
    auto& c = backend::C();
    auto it = c.natives.find(cursor);
    if (it == c.natives.end())
        return;
    for (auto& [kind, handle] : c.system)
        if (handle == cursor)
            return; // system pointers live as long as the backend
    // The arrow takes over before the native pointer is freed, so the backend is not left showing
    // a freed cursor. Loading the arrow may add to the map, but a std::map insertion leaves the
    // iterator valid.
    if (c.shown == cursor)
        SetCursor(LoadSystemCursor(SystemCursor::Arrow));
    // No null check is needed: entries are made only with a backend, and Shutdown empties the
    // table before it drops the backend.
    backend::Current()->FreeCursor(it->second);
    c.natives.erase(it);
}

// A handle that is not in the table passes null to the backend and is remembered as 0. The
// previous handle is returned so that the caller can put it back.
CursorHandle SetCursor(CursorHandle cursor)
{
    auto& c = backend::C();
    CursorHandle previous = c.shown;
    auto it = c.natives.find(cursor);
    void* native = it == c.natives.end() ? nullptr : it->second;
    c.shown = native == nullptr ? 0 : cursor;
    if (backend::Current() != nullptr)
        backend::Current()->ShowCursor(native);
    return previous;
}

CursorHandle GetCursor() { return backend::C().shown; }

bool GetClipboardText(std::string& text1252)
{
    // Read into a local first, so the caller's text is unchanged on failure.
    std::string utf8;
    if (backend::Current() == nullptr || !backend::Current()->GetClipboard(utf8))
        return false;
    text1252 = Utf8ToCp1252(utf8);
    return true;
}

bool SetClipboardText(std::string_view text1252)
{
    return backend::Current() != nullptr && backend::Current()->SetClipboard(Cp1252ToUtf8(text1252));
}

} // namespace qg::platform
