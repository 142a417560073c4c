/*
 * Translates window messages into calls on the engine and answers the window system's questions
 * about size, hit testing and background. Handlers check m_engine because messages can arrive
 * while no engine is attached, as during the first creation, before Recreate stores the pointer.
 * The current mode is taken from the display's m_fullScreen, and many answers depend on it. A mode
 * change runs from a system command or Alt+Enter through the engine's SetFullScreen, and Recreate
 * then supplies the new platform window.
 */
#include "engine/runtime/CQGGameWnd.h"

#include "engine/display/CQGDisplay.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGEngine.h"

namespace {

// With no engine or no display yet, the window counts as framed.
bool EngineFullScreen(const CQGEngine* engine) { return engine && engine->GetDisplay() && engine->GetDisplay()->m_fullScreen; }

void RequestQuitOfApp()
{
    if (g_app)
        g_app->RequestQuit();
}

} // namespace

// Call this while the window is framed and before Recreate destroys it, since the mode is not
// checked here. If the window is gone or its origin cannot be had, the previously saved place
// stays.
void CQGGameWnd::RememberPosition()
{
    int x = 0, y = 0;
    if (m_hwnd && windowOrigin && windowOrigin(x, y)) {
        m_savedX = x;
        m_savedY = y;
    }
}

bool CQGGameWnd::Recreate(bool fullScreen, CQGEngine* engine)
{
    Destroy();
    // Asked for hardware drawing, the window is made able to carry it from the start.
    const bool for3D = g_settings.hardwareAcceleration;
    // The old window is already destroyed here, so a failure leaves the object without one, and
    // m_engine and m_eraseOnce keep their former values.
    if (!(fullScreen ? CreateFullScreen(for3D) : CreateWindowed(m_savedX, m_savedY, for3D))) {
        ShowMessage(71, nullptr, kMbIconError);
        return false;
    }
    m_engine = engine;
    // Makes the next OnEraseBackground paint black even though the engine may be running already.
    m_eraseOnce = true;
    return true;
}

// Maximizing leads to SetFullScreen, which replaces the platform window, and closing leads to a
// quit request; these two ask for the deferred queue.
bool CQGGameWnd::ShouldQueueSysCommand(unsigned command, int, int)
{
    return command == SC_CLOSE || command == SC_MAXIMIZE;
}

// Returning true swallows the command; false leaves it to the default handling.
bool CQGGameWnd::OnSysCommand(unsigned command, int x, int)
{
    const bool fullScreen = EngineFullScreen(m_engine);
    switch (command) {
    // Swallowed in full screen, where the window must stay in place and the monitor on; a framed
    // window lets them through.
    case SC_SIZE:
    case SC_MOVE:
    case SC_MONITORPOWER:
        return fullScreen;
    case SC_MAXIMIZE:
        // In full screen there is nothing to enlarge, but the command is still swallowed.
        if (!fullScreen && m_engine)
            m_engine->SetFullScreen(true);
        return true;
    case SC_CLOSE:
        RequestQuitOfApp();
        return true;
    case SC_KEYMENU:
        // Alt alone must not open the system menu of the window; Alt+Space may.
        return !(fullScreen || x == 32);
    default:
        return false;
    }
}

void CQGGameWnd::OnClose() { RequestQuitOfApp(); }

bool CQGGameWnd::OnPaint()
{
    if (m_engine && m_engine->IsRunning()) {
        // Full screen draws a frame anew, while a framed window just presents. The result is false
        // in either case.
        if (EngineFullScreen(m_engine))
            m_engine->Draw(true);
        else
            m_engine->Present();
    }
    return false;
}

bool CQGGameWnd::OnEraseBackground()
{
    bool engineRunning = m_engine && m_engine->IsRunning();
    // Until the engine runs, each erase paints black. Once it runs, only the first erase after a
    // creation does, and later ones return false.
    if (m_eraseOnce || !engineRunning) {
        if (m_hwnd && m_engine && m_engine->GetDisplay())
            m_engine->GetDisplay()->PresentBlack();
        m_eraseOnce = false;
        return true;
    }
    return false;
}

// Input that arrives without an engine is dropped, here and in the character and mouse handlers
// below.
void CQGGameWnd::OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags)
{
    if (m_engine)
        m_engine->OnKeyDown(key, repeat, keyFlags);
}

bool CQGGameWnd::ShouldQueueSysChar(unsigned ch, unsigned, unsigned keyFlags)
{
    // Must accept the same keys as OnSysChar, so that Alt+Enter is queued before it switches the
    // mode.
    return ch == VK_RETURN && (keyFlags & kKeyFlagAlt) != 0;
}

bool CQGGameWnd::OnSysChar(unsigned ch, unsigned, unsigned keyFlags)
{
    if (ch == VK_RETURN && (keyFlags & kKeyFlagAlt) != 0 && m_engine) {
        // Toggles from the display's actual mode rather than from g_settings.fullScreen.
        m_engine->SetFullScreen(!EngineFullScreen(m_engine));
        return true;
    }
    return false;
}

void CQGGameWnd::OnChar(unsigned ch, unsigned repeat, unsigned keyFlags)
{
    if (m_engine)
        m_engine->OnChar(ch, repeat, keyFlags);
}

void CQGGameWnd::OnMouseMove(unsigned flags, int x, int y)
{
    if (m_engine)
        m_engine->OnMouseMove(flags, x, y);
}

void CQGGameWnd::OnLButtonDown(unsigned flags, int x, int y)
{
    if (m_engine)
        m_engine->OnLButtonDown(flags, x, y);
}

void CQGGameWnd::OnLButtonDblClk(unsigned flags, int x, int y)
{
    if (m_engine)
        m_engine->OnLButtonDblClk(flags, x, y);
}

void CQGGameWnd::OnLButtonUp(unsigned flags, int x, int y)
{
    if (m_engine)
        m_engine->OnLButtonUp(flags, x, y);
}

void CQGGameWnd::OnRButtonDown(unsigned flags, int x, int y)
{
    if (m_engine)
        m_engine->OnRButtonDown(flags, x, y);
}

void CQGGameWnd::OnRButtonDblClk(unsigned flags, int x, int y)
{
    if (m_engine)
        m_engine->OnRButtonDblClk(flags, x, y);
}

void CQGGameWnd::OnRButtonUp(unsigned flags, int x, int y)
{
    if (m_engine)
        m_engine->OnRButtonUp(flags, x, y);
}

void CQGGameWnd::OnFocus(bool gained, QGWindowHandle)
{
    if (m_engine)
        m_engine->SetAppActive(gained);
}

void CQGGameWnd::OnTimer(unsigned)
{
    if (m_engine)
        m_engine->Tick();
}

void CQGGameWnd::OnMove(int x, int y)
{
    // Keeps the drawing target under a framed window: a move to 100,50 gives the rectangle 100,50
    // to 1124,818. Full screen leaves the target alone.
    if (m_engine && m_engine->GetDisplay() && !m_engine->GetDisplay()->m_fullScreen)
        m_engine->GetDisplay()->m_destination = QGRect{x, y, x + 1024, y + 768};
}

void CQGGameWnd::OnSize(unsigned type, int, int)
{
    if (m_engine)
        m_engine->OnWindowSizeChanged(type);
}

void CQGGameWnd::OnGetMinMaxInfo(QGMinMaxInfo* info)
{
    if (!info)
        return;
    // Read afresh on each request because the user can change frame and caption sizes during the
    // run.
    CQGDesktopFacts facts = ReadDesktopFacts();
    const int width = 1024 + 2 * facts.dialogFrameWidth;
    const int height = 768 + 2 * facts.dialogFrameHeight + facts.captionHeight;
    info->maxPositionX = 0;
    info->maxPositionY = 0;
    // Equal minimum and maximum fix the window's size. With a frame of 3 and a caption of 22 it is
    // 1024 + 6 = 1030 wide and 768 + 6 + 22 = 796 high.
    info->minTrackWidth = info->maxTrackWidth = width;
    info->minTrackHeight = info->maxTrackHeight = height;
}

void CQGGameWnd::OnDisplayChange(unsigned bits, unsigned width, unsigned height)
{
    if (m_engine)
        m_engine->OnDisplayChange(bits, width, height);
}

// In full screen each point counts as client area, so no caption or border can be grabbed.
int CQGGameWnd::OnNcHitTest(int, int) { return EngineFullScreen(m_engine) ? HTCLIENT : -2; }

// Drawing stays off until OnPowerResume turns it on again, so the two must remain a pair.
void CQGGameWnd::OnPowerSuspend()
{
    if (m_engine)
        m_engine->SetDrawingEnabled(false);
}

void CQGGameWnd::OnPowerResume()
{
    if (m_engine)
        m_engine->SetDrawingEnabled(true);
}

bool CQGGameWnd::OnUserMessage(uint32_t, uintptr_t, intptr_t) { return false; }
