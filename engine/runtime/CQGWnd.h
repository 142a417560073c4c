#pragma once
// The program's two windows share one window procedure. CQGWnd turns each message into a
// call of one virtual handler; input, close requests, display changes and a few system
// commands are not handled at once but appended to the deferred message queue, which the main
// loop drains in order before each frame, so game code never runs inside the window procedure.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/runtime/QGWindowMessages.h"

class CQGWnd;

struct QGDeferredMessage {
    CQGWnd* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Appends a record to the process-wide queue.
void PostDeferredMessage(CQGWnd* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Hands every queued record, oldest first, to its window; records appended meanwhile are
// handled in the same call.
void ProcessDeferredMessages();
// Records waiting in the queue.
int GetDeferredMessageCount();
// Drops every waiting record (the windows are going away).
void ClearDeferredMessages();

struct QGMinMaxInfo {
    int maxPositionX = 0, maxPositionY = 0;
    int minTrackWidth = 0, minTrackHeight = 0;
    int maxTrackWidth = 0, maxTrackHeight = 0;
};

// What a window is created with: a framed window with its outer corner at (x, y) and its outer
// size, a borderless window covering the screen, or a hidden window that is never shown.
struct QGWindowRequest {
    CQGString className;
    CQGString title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    bool hidden = false;
    bool for3D = false; // the window will carry the 3D device
};

// The pointer in the window's client coordinates (desktop ones without a window); false when it
// cannot be read.
bool GetClientCursorPos(QGWindowHandle window, int& x, int& y);
// True when the window is the one under the pointer (no other window covers the pointer).
bool IsPointerOverWindow(QGWindowHandle window);

// MessageBox types and results used by the runtime.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Message boxes whose text is a string-table entry and whose caption is the title.
int ShowMessage(unsigned stringId, CQGWnd* window, unsigned type);
// No owner window, an error icon.
int ShowErrorMessage(unsigned stringId);

class CQGWnd {
public:
    // The window cursor starts as the system arrow.
    CQGWnd();
    CQGWnd(const CQGWnd&) = delete;
    CQGWnd& operator=(const CQGWnd&) = delete;
    // Destroys any remaining window.
    virtual ~CQGWnd();

    virtual CQGString GetClassName() const;
    virtual void OnActivateApp(bool /*active*/, uint32_t /*threadId*/) {}
    virtual bool ShouldQueueSysCommand(unsigned /*command*/, int /*x*/, int /*y*/) { return false; }
    virtual bool OnSysCommand(unsigned /*command*/, int /*x*/, int /*y*/) { return false; }
    virtual void OnClose() { Destroy(); }
    // After the handle was cleared.
    virtual void OnDestroy() {}
    virtual bool OnPaint() { return false; }
    virtual bool OnEraseBackground() { return false; }
    virtual void OnKeyDown(unsigned /*key*/, unsigned /*repeat*/, unsigned /*keyFlags*/) {}
    virtual bool ShouldQueueSysChar(unsigned /*ch*/, unsigned /*repeat*/, unsigned /*keyFlags*/) { return false; }
    virtual bool OnSysChar(unsigned /*ch*/, unsigned /*repeat*/, unsigned /*keyFlags*/) { return false; }
    virtual void OnChar(unsigned /*ch*/, unsigned /*repeat*/, unsigned /*keyFlags*/) {}
    virtual void OnMouseMove(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnLButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnLButtonDblClk(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnLButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnRButtonDown(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnRButtonDblClk(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnRButtonUp(unsigned /*flags*/, int /*x*/, int /*y*/) {}
    virtual void OnFocus(bool /*gained*/, QGWindowHandle /*other*/) {}
    virtual void OnTimer(unsigned /*id*/) {}
    virtual void OnMove(int /*x*/, int /*y*/) {}
    virtual void OnSize(unsigned /*type*/, int /*width*/, int /*height*/) {}
    virtual void OnGetMinMaxInfo(QGMinMaxInfo* /*info*/) {}
    virtual void OnActivate(unsigned /*state*/, QGWindowHandle /*other*/, bool /*minimised*/) {}
    virtual void OnCommand(unsigned /*id*/, unsigned /*notification*/, QGWindowHandle /*control*/) {}
    virtual void OnEnterMenuLoop(bool /*isPopup*/) {}
    virtual void OnExitMenuLoop(bool /*isPopup*/) {}
    virtual void OnEnterSizeMove() {}
    virtual void OnExitSizeMove() {}
    virtual void OnHScroll(unsigned /*code*/, unsigned /*position*/, QGWindowHandle /*control*/) {}
    virtual void OnVScroll(unsigned /*code*/, unsigned /*position*/, QGWindowHandle /*control*/) {}
    virtual void OnDisplayChange(unsigned /*bits*/, unsigned /*width*/, unsigned /*height*/) {}
    // The hit code, or -2 for the default.
    virtual int OnNcHitTest(int /*x*/, int /*y*/) { return -2; }
    virtual void OnPowerSuspend() {}
    virtual void OnPowerResume() {}
    virtual bool OnUserMessage(uint32_t /*message*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) { return true; }

    // The one window procedure of both window classes.
    static intptr_t WindowProc(QGWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The object a window belongs to, null once Destroy cleared it.
    static CQGWnd* FromHandle(QGWindowHandle window);
    void DispatchDeferredMessage(const QGDeferredMessage& record);

    // A framed 1024 x 768 client window; 0xFFFF centres it on that axis. for3D: the window will
    // carry the 3D device.
    bool CreateWindowed(int x, int y, bool for3D = false);
    // A borderless window covering the screen.
    bool CreateFullScreen(bool for3D = false);
    // True when a window was destroyed.
    bool Destroy();

    QGWindowHandle m_hwnd = kNoWindow;
    bool m_activated = false;   // set by the first WM_ACTIVATEAPP
    bool m_appActive = false;   // wParam of the last WM_ACTIVATEAPP
    uint32_t m_cursor = 0;      // shown on WM_SETCURSOR while the application is active; 0 none

protected:
    // Creates the platform window and ties it to this object.
    bool CreateFromRequest(const QGWindowRequest& request);
};

// Gives the sound output a window handle; never shown.
class CQGHiddenWnd : public CQGWnd {
public:
    CQGString GetClassName() const override;
    bool Create();
};

// The hidden window's class name: the window class name followed by "Hidden".
void SetWindowClassNames(const CQGString& windowClassName);
const CQGString& GetWindowClassName();
const CQGString& GetHiddenWindowClassName();
