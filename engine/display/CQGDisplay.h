#pragma once
// The one display device and the shared display state (full screen, scaled presentation,
// view transform). This first version owns the presentation of the game window: it creates
// the window for the mode asked for and shows a black frame per present; images, text and
// the drawing paths join it in place.
#include <cstdint>

#include "engine/runtime/CQGEngine.h"

class CQGGameWnd;

// Display result codes: 0 or above success, negative failure.
inline constexpr int32_t kDisplayNoDirectDraw = static_cast<int32_t>(0xF000FFFF);
inline constexpr int32_t kDisplayNoDesktopSize = static_cast<int32_t>(0xF000FFFE);
inline constexpr int32_t kDisplayNoBackBufferMemory = static_cast<int32_t>(0xF000FFFD);
inline constexpr int32_t kDisplayNoInterface = static_cast<int32_t>(0xF000FFFC);
inline constexpr int32_t kDisplayNoTextureFormat = static_cast<int32_t>(0xF000FFFB);
inline constexpr int32_t kDisplayNoMainWindow = static_cast<int32_t>(0xF000FFF9);

class CQGDisplay {
public:
    CQGDisplay() = default;
    CQGDisplay(const CQGDisplay&) = delete;
    CQGDisplay& operator=(const CQGDisplay&) = delete;
    ~CQGDisplay();

    // The window the display presents into and the engine it reports to.
    void SetGameWindow(CQGGameWnd* gameWnd, CQGEngine* engine);
    // Opens the presentation in the mode asked for and records it as the FullScreen setting;
    // creates the game window when it has none or when asked to re-create it.
    int32_t Open(bool fullScreen, bool keepDesktopDepth, bool recreateWindow);
    // The error box of a failed open.
    static void ShowDisplayError(int32_t code);
    // The refresh rate of the display in Hz, -1 when unknown.
    int GetRefreshRate() const;

    // Begins a frame; false skips this frame's drawing.
    bool BeginScene(bool clear, bool applyViewTransform);
    void EndScene(bool flush);
    void Present();
    // Closes the presentation; fonts, images and the device go with it.
    void Shutdown();

    // Registers a built-in PNG resource as an image under its own id.
    bool LoadResourceImage(int id);
    void DrawImageById(int id, int x, int y);
    void ClearScreen(uint32_t color, const QGRect& rect);
    void FillRectAlpha(int alpha, const QGRect& rect, uint32_t color);
    // The scales and offsets of the view transform.
    void SetViewTransform(float scaleX, float scaleY, float offsetX, float offsetY);

    bool m_direct3DActive = false;
    bool m_direct3DCapable = false;
    bool m_fullScreen = false;
    bool m_scaled = false;
    bool m_waitForVerticalBlank = false;
    bool m_inScene = false;
    QGRect m_presentation{0, 0, 1024, 768};
    QGRect m_destination{0, 0, 1024, 768}; // the client area on the desktop, windowed
    int m_presentCount = 0;

private:
    CQGGameWnd* m_gameWnd = nullptr;
    CQGEngine* m_engine = nullptr;
};
