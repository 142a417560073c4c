#pragma once
// Windows, in place of RegisterClass, CreateWindowEx and friends. A window belongs to a class
// whose procedure receives its messages (DispatchMessage, SendMessage). A window made with
// kWindowHidden style has no native window at all (the sound library's handle window).
// Titles and class names are Windows-1252; the SDL backend converts titles to UTF-8.
#include "platform/Messages.h"

#include <cstdint>
#include <string_view>

namespace qg::platform {

using WindowProc = intptr_t (*)(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Point { int x = 0, y = 0; };
struct Rect { int left = 0, top = 0, right = 0, bottom = 0; };

// Class styles.
enum : uint32_t { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008 };

// Window styles. A WS_CAPTION window gets a frame (SM_CXDLGFRAME, SM_CYDLGFRAME, SM_CYCAPTION)
// around its client area; any other is undecorated, its client area its whole size.
enum : uint32_t {
    WS_MAXIMIZEBOX = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_SYSMENU = 0x00080000,
    WS_CAPTION = 0x00C00000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_VISIBLE = 0x10000000,
    WS_POPUP = 0x80000000,
};
// Our own flags for CreateWindow: kWindowHidden makes no native window (a handle for the sound
// library); kWindowFullScreen covers the desktop (the client size then follows the desktop);
// kWindowFor3D makes the native window able to carry a 3D device from the start (else the
// device's open has to make the window again, which costs a bare X server a tenth of a second
// or more), and is left out where the system cannot give one.
enum : uint32_t { kWindowHidden = 0x1, kWindowFullScreen = 0x2, kWindowFor3D = 0x4 };

// ShowWindow commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_MAXIMIZE = 3, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };

// Registers a class; true also when the name exists already (the older registration stays).
// iconId names an Icon resource (Resources.h) for the class's windows, 0 for none.
bool RegisterWindowClass(std::string_view className, uint32_t classStyle, WindowProc proc, int iconId);

struct WindowDesc {
    std::string_view className;
    std::string_view title;          // Windows-1252
    uint32_t style = 0;              // WS_ values
    uint32_t flags = 0;              // kWindowHidden, kWindowFullScreen, kWindowFor3D
    int x = 0, y = 0;                // outer position on the desktop
    int width = 0, height = 0;       // outer size; the client is smaller by the frame metrics
};

// Creates a window of a registered class; kNoWindow when the class is unknown or the backend
// fails. WS_VISIBLE shows it at once. Sends no WM_CREATE.
WindowId CreateWindow(const WindowDesc& desc);

// Sends WM_DESTROY to the procedure, then destroys the window; false when there is none.
// Timers, capture and queued messages of the window go with it.
bool DestroyWindow(WindowId window);

// True while the window exists.
bool IsWindow(WindowId window);

// The first window of that class and title in this process, like FindWindow; kNoWindow if none.
WindowId FindWindow(std::string_view className, std::string_view title);

// Per-window pointer for the procedure's owner, like GWL_USERDATA; null when none or no window.
void SetWindowUserData(WindowId window, void* data);
void* GetWindowUserData(WindowId window);

// SW_ commands; returns whether the window was visible before, as ShowWindow does.
bool ShowWindow(WindowId window, int command);
bool IsIconic(WindowId window);
bool IsWindowVisible(WindowId window);

// Brings the window to the front and gives it the keyboard; false when it cannot.
bool SetForegroundWindow(WindowId window);

bool SetWindowTitle(WindowId window, std::string_view title1252);

// Client area size and its top-left corner on the desktop.
bool GetClientSize(WindowId window, int& width, int& height);
bool ClientToScreen(WindowId window, Point& point);
bool ScreenToClient(WindowId window, Point& point);

// Pointer position on the desktop, like GetCursorPos.
bool GetCursorPos(Point& point);
// Which of this program's windows is under the pointer, as WindowFromPoint of the pointer's
// place answers: kNoWindow when the pointer is over another program's window or the desktop.
WindowId GetWindowUnderPointer();

// Mouse capture: while set, mouse messages go to this window even outside it, with
// coordinates that may be negative. SetCapture returns the previous capture window.
WindowId SetCapture(WindowId window);
bool ReleaseCapture();
WindowId GetCapture();

// WM_TIMER(id) to the window every intervalMs, delivered by the pump when no other message
// waits; a second SetTimer with the same id restarts it. KillTimer is false when none ran.
bool SetTimer(WindowId window, uintptr_t id, uint32_t intervalMs);
bool KillTimer(WindowId window, uintptr_t id);

// Sends WM_PAINT to a visible window now, as UpdateWindow does; false when there is none.
bool UpdateWindow(WindowId window);

// Calls the window's class procedure now; 0 when the window is gone.
intptr_t SendMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The default handling of a message the procedure did not take:
// WM_SYSCOMMAND: SC_CLOSE sends WM_CLOSE; SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE act on the
//   window; SC_KEYMENU and the rest do nothing (there are no menus).
// WM_SYSKEYDOWN with F4: sends WM_SYSCOMMAND SC_CLOSE.
// WM_SYSCHAR: sends WM_SYSCOMMAND SC_KEYMENU with the character in lParam.
// WM_CLOSE: DestroyWindow. WM_ERASEBKGND, WM_NCHITTEST(HTCLIENT) and the rest: 0.
intptr_t DefWindowProc(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The native window for the display backend (an SDL_Window* under SDL), null when none.
void* GetNativeWindow(WindowId window);

} // namespace qg::platform
