#include "engine/display/CQGDisplay.h"

#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGSystemServices.h"
#include "engine/runtime/CQGWnd.h"

CQGDisplay::~CQGDisplay() = default;

void CQGDisplay::SetGameWindow(CQGGameWnd* gameWnd, CQGEngine* engine)
{
    m_gameWnd = gameWnd;
    m_engine = engine;
}

int32_t CQGDisplay::Open(bool fullScreen, bool /*keepDesktopDepth*/, bool recreateWindow)
{
    if (!m_gameWnd)
        return kDisplayNoMainWindow;
    if (recreateWindow || !m_gameWnd->m_hwnd) {
        m_gameWnd->Destroy();
        bool created = fullScreen ? m_gameWnd->CreateFullScreen() : m_gameWnd->CreateWindowed(0xFFFF, 0xFFFF);
        if (!created)
            return kDisplayNoMainWindow;
        m_gameWnd->m_engine = m_engine;
        m_gameWnd->m_eraseOnce = true;
    }
    m_fullScreen = fullScreen;
    g_settings.fullScreen = fullScreen;
    return 0;
}

void CQGDisplay::ShowDisplayError(int32_t code)
{
    switch (code) {
    case kDisplayNoMainWindow:
        ShowErrorMessage(71);
        break;
    case kDisplayNoDirectDraw:
        ShowErrorMessage(69);
        break;
    default: {
        CQGString text;
        text.FormatResource(70, static_cast<unsigned>(code));
        SystemServices().messageBox(kNoWindow, text, g_appNames.title, kMbIconError);
        break;
    }
    }
}

int CQGDisplay::GetRefreshRate() const { return SystemServices().refreshRate(); }

bool CQGDisplay::BeginScene(bool /*clear*/, bool /*applyViewTransform*/)
{
    if (!m_gameWnd || !m_gameWnd->m_hwnd)
        return false;
    m_inScene = true;
    return true;
}

void CQGDisplay::EndScene(bool /*flush*/) { m_inScene = false; }

void CQGDisplay::Present()
{
    ++m_presentCount;
    if (m_gameWnd && m_gameWnd->m_hwnd)
        SystemServices().presentBlack(m_gameWnd->m_hwnd);
}

void CQGDisplay::Shutdown()
{
    m_inScene = false;
    m_direct3DActive = false;
}

bool CQGDisplay::LoadResourceImage(int /*id*/) { return false; }

void CQGDisplay::DrawImageById(int /*id*/, int /*x*/, int /*y*/) {}

void CQGDisplay::ClearScreen(uint32_t /*color*/, const QGRect& /*rect*/) {}

void CQGDisplay::FillRectAlpha(int /*alpha*/, const QGRect& /*rect*/, uint32_t /*color*/) {}

void CQGDisplay::SetViewTransform(float, float, float, float) {}
