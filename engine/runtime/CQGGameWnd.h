#pragma once
// The game window: everything is drawn in it and it receives the input, which it forwards to
// the engine core through the deferred queue. Its platform window is created, destroyed and
// created again by the display at each change between full screen and window.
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

    // Set by the display each time it creates the window; not owned.
    CQGEngine* m_engine = nullptr;
    // Erase the background to black once after each creation.
    bool m_eraseOnce = true;
};
