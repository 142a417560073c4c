#pragma once
// The one display device of the engine. It hides which of three paths draws the frame:
//   - the 3D path: textured quads on the video device's 3D device;
//   - the software path into the device's 32-bit BGRX render surface (conversion mode 0);
//   - the software path into a 1024 x 768 back buffer in memory, converted into the screen's
//     format at present (modes 1 to 4).
// It also holds the display state the engine reads (full screen, scaled presentation and its
// rectangle), the image registry, the engine-drawn cursor's save slots and the line caches.
// Window thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/CQGMatrix.h"
#include "engine/base/QGGeometry.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageRegistry.h"
#include "engine/display/CQGTextureFormat.h"
#include "engine/display/PixelConversion.h"
#include "platform/VideoDevice.h"

class CQGEngine;
class CQGGameWnd;
class CQGImageText;

// Display result codes: 0 or above success, negative failure. Any other negative value is a
// device result passed through.
inline constexpr int32_t kDisplayNoDirectDraw = static_cast<int32_t>(0xF000FFFF);
inline constexpr int32_t kDisplayNoDesktopSize = static_cast<int32_t>(0xF000FFFE);
inline constexpr int32_t kDisplayNoBackBufferMemory = static_cast<int32_t>(0xF000FFFD);
inline constexpr int32_t kDisplayNoInterface = static_cast<int32_t>(0xF000FFFC);
inline constexpr int32_t kDisplayNoTextureFormat = static_cast<int32_t>(0xF000FFFB);
inline constexpr int32_t kDisplayNoMainWindow = static_cast<int32_t>(0xF000FFF9);

// The logical screen everything is laid out on.
inline constexpr QGRect kLogicalScreenRect{0, 0, 1024, 768};

// The video device a display uses when none was given: SDL's when its video is running,
// else the in-memory one. Tests and the start-up code may replace it.
using VideoDeviceFactory = std::function<std::shared_ptr<qg::platform::VideoDevice>()>;
void SetVideoDeviceFactory(VideoDeviceFactory factory);

// A texture-format kind found on the device.
enum : int { kTextureKind4444 = 1, kTextureKind8888 = 2, kTextureKind565 = 4 };

class CQGDisplay final : public CQGImageRegistry {
public:
    CQGDisplay();
    CQGDisplay(const CQGDisplay&) = delete;
    CQGDisplay& operator=(const CQGDisplay&) = delete;
    ~CQGDisplay();

    // --- Opening and closing.
    void SetGameWindow(CQGGameWnd* gameWnd, CQGEngine* engine);
    // Releases everything and opens again: forced full screen and portrait rules, window
    // re-creation, the device, its surfaces and texture formats. 0 or a negative code.
    int32_t Open(bool fullScreen, bool keepDesktopDepth, CQGEngine* engine, CQGGameWnd* gameWnd,
                 bool recreateWindow);
    int32_t Open(bool fullScreen, bool keepDesktopDepth, bool recreateWindow)
    {
        return Open(fullScreen, keepDesktopDepth, m_engine, m_gameWnd, recreateWindow);
    }
    // Drops every image's device data and every device object; the registries stay.
    void Release(bool restoreCooperation);
    // Deletes the registered and off-screen images, releases the device, frees the scratch.
    void Shutdown();
    // The error box of a display code, over the game window of the open display.
    static void ShowDisplayError(int32_t code);
    // Hz of the current mode; -1 when unknown.
    int GetRefreshRate() const;

    // --- Frames.
    bool BeginScene(bool clear, bool applyViewTransform);
    void EndScene(bool restoreWorldTransform);
    void Present();
    // Puts the pixels saved under the engine-drawn cursor back.
    void EraseCursor();

    // --- Modes and scaling.
    void ComputePresentationRect();
    int FindBestDepth(int width, int height);
    // Sets the screen size to the largest usable mode (0 x 0 when none) and the wide-screen-
    // available flag; returns that mode's depth.
    int ChooseScaledMode(bool only4x3);
    void SetScaledTransforms();
    QGPoint GetCornerIconPosition() const;
    // The engine's view transform: x, y scale and x, y translation of the whole picture.
    void SetViewTransform(float scaleX, float scaleY, float offsetX, float offsetY);

    // --- Drawing (both paths).
    // The source rect of the image through the matrix (its rect's own coordinates to the
    // logical screen) at alpha 0..255, limited to the clip when given.
    bool DrawImageToScreen(const CQGMatrix& matrix, CQGImage* image, const QGRect& sourceRect,
                           int alpha, const QGRect* clip);
    // An opaque colour (red | green << 8 | blue << 16) over the rect, the screen when null.
    void ClearScreen(uint32_t colour, const QGRect* rect);
    void ClearScreen(uint32_t colour, const QGRect& rect) { ClearScreen(colour, &rect); }
    void FillRectAlpha(int alpha, const QGRect& rect, uint32_t colour);
    bool DrawLine(const CQGVector2& start, const CQGVector2& end, uint32_t colour, int alpha,
                  int width);
    void ReleaseLineCaches();
    // A registered image at x, y, blended when it carries alpha.
    bool DrawImage(int id, int x, int y, int alpha, const QGRect* clip);
    void DrawImageById(int id, int x, int y) { DrawImage(id, x, y, 255, nullptr); }
    // Registers the executable's picture resource under its own id (also when it is missing);
    // true when it holds a picture.
    bool LoadResourceImage(int id);

    // --- Registries.
    CQGImage* FindImage(int id) override;
    void RemoveOffscreenImage(CQGImage* image) override;
    // Takes ownership; an image already under the id is deleted.
    void RegisterImage(int id, CQGImage* image);
    void AddOffscreenImage(CQGImage* image);

    // --- Devices, for start-up and tests.
    void SetVideoDevice(std::shared_ptr<qg::platform::VideoDevice> device);
    qg::platform::VideoDevice* Device() const { return m_video.get(); }
    bool HasDevice() const { return m_video && m_video->IsOpen(); }
    // The conversion mode of a screen format in the software path.
    static int ConversionModeFor(const qg::platform::VideoPixelFormat& format);
    // Texture-format discovery: sets the alpha and opaque formats; the kinds found.
    int DiscoverTextureFormats(const std::vector<qg::platform::VideoPixelFormat>& formats);
    // Where the window's top-left corner is on the desktop; set by the start-up code.
    std::function<bool(int& x, int& y)> windowOrigin;

    // --- State the engine reads.
    bool m_direct3DActive = false;  // the 3D path is in use
    bool m_direct3DCapable = false; // the capability test of the last open
    bool m_fullScreen = false;
    bool m_scaled = false;          // full screen in a mode other than 1024 x 768
    bool m_waitForVerticalBlank = false;
    bool m_inScene = false;
    QGRect m_presentation{0, 0, 1024, 768}; // screen pixels showing the logical picture
    QGRect m_destination{0, 0, 1024, 768};  // the client area on the desktop, windowed
    QGRect m_screenRect{0, 0, 1024, 768};
    CQGMatrix m_logicalToScreen;
    int m_presentCount = 0;

    // The engine-drawn cursor (3D path with the CustomCursor setting).
    QGRect m_cursorRect{};
    int m_cursorImageId = -1;
    int m_flipCounter = 0;
    int m_saveSlotWidth = 0;
    int m_saveSlotHeight = 0;
    QGRect m_savedRects[2]{};

    bool m_errorShown = false;
    int m_savedWindowX = 0xFFFF;
    int m_savedWindowY = 0xFFFF;
    int m_conversionMode = 0;
    ScreenFormatShifts m_conversionShifts;
    bool m_keepDesktopDepth = false;
    bool m_scaledModeChosen = false;
    bool m_scaledDepthNot32 = false;
    int m_modeDepth = 0;

    // The device's texture layout for images, and the 3D device's formats.
    CQGTextureFormat m_textureFormat;
    qg::platform::VideoPixelFormat m_alphaTextureFormat;
    qg::platform::VideoPixelFormat m_opaqueTextureFormat;

    // Where the software path writes this frame: the back buffer or the locked surface.
    uint8_t* m_drawTarget = nullptr;
    int m_drawPitch = 0;
    // The 3D device's world matrix of the view transform.
    qg::platform::VideoMatrix m_world;

    std::map<int, CQGImage*> m_images;
    std::map<int, CQGImageText*> m_fonts;
    std::vector<CQGImage*> m_offscreenImages;

private:
    int32_t CreateDevice();
    int32_t SetUpSurfaces();
    bool EnsureDevice();
    bool Test3DCapability();
    void ReleaseDeviceObjects();
    bool ConvertBackBuffer();
    void SaveCursorSlot(int slot);
    void DrawCursor();
    void RestoreCursorSlot(int slot);
    QGRect CursorScreenRect() const;

    bool UploadTiles(CQGImage* image);
    bool DrawClippedQuad(const QGRect& clip, uint32_t vertexFormat);
    uint32_t VertexFormat() const;
    float VertexRhw() const;
    void FillQuadVertices(const CQGVector2 corners[4], uint32_t colour, float u0, float v0, float u1,
                          float v1);
    void FillColourQuadVertices(uint32_t colour, float left, float top, float right, float bottom);
    qg::platform::VideoTexture* CreateLineTexture(uint32_t colour, int rows);

    CQGEngine* m_engine = nullptr;
    CQGGameWnd* m_gameWnd = nullptr;
    std::shared_ptr<qg::platform::VideoDevice> m_video;
    // Counts device opens, so tiles uploaded to an older device are uploaded again.
    uint32_t m_deviceGeneration = 1;
    uint8_t* m_backBuffer = nullptr;
    int m_backBufferStride = 0;
    qg::platform::VideoVertex m_quad[4];
    std::map<uint32_t, qg::platform::VideoTexture*> m_lineTextures;
    std::map<uint32_t, CQGImage*> m_lineImages;

    friend class CQGDeviceTextureRef;
};
