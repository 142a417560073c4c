#pragma once
// What each backend supplies beneath the shared window table, queue and input translation.
// Internal to platform/.
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qg::platform::backend {

// One window as the shared table keeps it.
struct WindowRecord {
    WindowId id = kNoWindow;
    std::string className;
    std::string title; // Windows-1252
    uint32_t classStyle = 0;
    uint32_t style = 0;
    uint32_t flags = 0;
    int x = 0, y = 0, width = 0, height = 0; // outer frame on the desktop
    int clientWidth = 0, clientHeight = 0;
    bool visible = false;
    bool iconic = false;
    int iconId = 0;
    void* userData = nullptr;
    void* native = nullptr; // the backend's window, null for hidden ones
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual uint32_t Now() = 0;
    virtual uint64_t PerformanceCounter() = 0;
    virtual uint64_t PerformanceFrequency() = 0;
    virtual void Sleep(uint32_t ms) = 0;

    // Turns waiting native events into messages (through the translator); waits up to
    // timeoutMs for the first one when wait is set.
    virtual void Pump(bool wait, uint32_t timeoutMs) = 0;

    // Native window of a record that is not hidden; false on failure.
    virtual bool CreateNative(WindowRecord& window) = 0;
    virtual void DestroyNative(WindowRecord& window) = 0;
    virtual void Show(WindowRecord& window, int command) = 0;
    virtual void SetTitle(WindowRecord& window) = 0;
    virtual bool Raise(WindowRecord& window) = 0;
    virtual void SetIcon(WindowRecord& window) = 0;

    virtual int MessageBox(WindowRecord* owner, std::string_view text, std::string_view caption,
                           uint32_t flags) = 0;
    virtual void Beep() = 0;

    // 0x8000 when down now, 0 otherwise; the translator's view when the backend has none.
    virtual bool IsKeyDownNow(int vk) = 0;

    virtual void DesktopMode(int& width, int& height, int& depth, int& refresh) = 0;
    virtual bool WorkArea(Rect& area) = 0;
    virtual bool CursorPos(Point& point) = 0;
    // The window of ours under the pointer, kNoWindow for none.
    virtual WindowId WindowUnderPointer() = 0;
    virtual void Capture(WindowRecord* window) = 0;

    virtual void* CreateCursor(SystemCursor kind) = 0;
    virtual void* CreateColorCursor(const uint32_t* pixels, int w, int h, int hx, int hy) = 0;
    virtual void FreeCursor(void* cursor) = 0;
    virtual void ShowCursor(void* cursor) = 0; // null hides

    virtual bool GetClipboard(std::string& utf8) = 0;
    virtual bool SetClipboard(const std::string& utf8) = 0;

    // Hands a checked web address (UTF-8) to the user's browser.
    virtual bool OpenUrl(const std::string& utf8) = 0;
};

// The installed backend, null before Init.
Backend* Current();

} // namespace qg::platform::backend
