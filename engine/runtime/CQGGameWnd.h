#pragma once
// The game window: everything is drawn in it and it receives the input, which it forwards to
// the engine core through the deferred queue. Its platform window is created, destroyed and
// created again by the engine at each change between full screen and window.
#include <functional>

#include "engine/runtime/CQGWnd.h"

class CQGEngine;

class CQGGameWnd : public CQGWnd {
public:
    bool ShouldQueueSysCommand(unsigned command, int x, int y) override;
    bool OnSysCommand(unsigned command, int x, int y) override;
    void OnClose() override;
    bool OnPaint() override;
    bool OnEraseBackground() override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    bool ShouldQueueSysChar(unsigned ch, unsigned repeat, unsigned keyFlags) override;
    bool OnSysChar(unsigned ch, unsigned repeat, unsigned keyFlags) override;
    void OnChar(unsigned ch, unsigned repeat, unsigned keyFlags) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnRButtonDblClk(unsigned flags, int x, int y) override;
    void OnRButtonUp(unsigned flags, int x, int y) override;
    void OnFocus(bool gained, QGWindowHandle other) override;
    void OnTimer(unsigned id) override;
    void OnMove(int x, int y) override;
    void OnSize(unsigned type, int width, int height) override;
    void OnGetMinMaxInfo(QGMinMaxInfo* info) override;
    void OnDisplayChange(unsigned bits, unsigned width, unsigned height) override;
    int OnNcHitTest(int x, int y) override;
    void OnPowerSuspend() override;
    void OnPowerResume() override;
    bool OnUserMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Keeps where a framed window is now, for the next windowed spell.
    void RememberPosition();
    // Destroys the window and makes it again, full screen or framed at the remembered place,
    // for the engine; false (text 71 shown) when no window could be made.
    bool Recreate(bool fullScreen, CQGEngine* engine);

    // Set by the engine each time it makes the window; not owned.
    CQGEngine* m_engine = nullptr;
    // Erase the background to black once after each creation.
    bool m_eraseOnce = true;
    // Where the window's top-left corner is on the desktop; set by the start-up code.
    std::function<bool(int& x, int& y)> windowOrigin;
    // The framed window's place kept across full-screen spells; 0xFFFF centres it.
    int m_savedX = 0xFFFF;
    int m_savedY = 0xFFFF;
};
