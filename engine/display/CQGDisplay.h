#pragma once
// The one display device of the engine. It hides which of three paths draws the frame:
//   - the 3D path: textured quads on the video device's 3D device;
//   - the software path into the device's 32-bit BGRX render surface (conversion mode 0);
//   - the software path into a 1024 x 768 back buffer in memory, converted into the screen's
//     format at present (modes 1 to 4).
// It also holds the display state the engine reads (full screen, scaled presentation and its
// rectangle), the image and font registries, the engine-drawn cursor's save slots and the
// line caches.
// Window thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/CQGMatrix.h"
#include "engine/base/QGGeometry.h"
#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplaySettings.h"
#include "engine/display/CQGDrawObserver.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageRegistry.h"
#include "engine/display/CQGTextureFormat.h"
#include "engine/display/PixelConversion.h"
#include "platform/Messages.h"
#include "platform/VideoDevice.h"

class CQGImageText;
struct CQGFontDescription;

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

// What the display is opened with: its settings by value, the mode asked for and the game window
// (made by the runtime).
struct CQGDisplayRequest {
    CQGDisplaySettings settings;
    CQGCapabilityFacts facts;
    bool fullScreen = false;
    bool keepDesktopDepth = false;
    qg::platform::WindowId window = qg::platform::kNoWindow;
};

// A texture-format kind found on the device.
enum : int { kTextureKind4444 = 1, kTextureKind8888 = 2, kTextureKind565 = 4 };

class CQGDisplay final : public CQGImageRegistry {
public:
    CQGDisplay();
    CQGDisplay(const CQGDisplay&) = delete;
    CQGDisplay& operator=(const CQGDisplay&) = delete;
    ~CQGDisplay();

    // --- Opening and closing.
    // Releases everything and opens again in the request's window: the portrait rule, the
    // device with its capability test, its surfaces and texture formats. 0 or a negative code
    // (kDisplayNoMainWindow when the request has no window). Settings() then holds what the
    // open changed of the request's settings.
    int32_t Open(const CQGDisplayRequest& request);
    // The settings as the last open left them.
    const CQGDisplaySettings& Settings() const { return m_settings; }
    // Called when a lost device does not come back in its window: the runtime makes the game
    // window again (full screen or not) and gives it, or kNoWindow. Unset: no second try.
    std::function<qg::platform::WindowId(bool fullScreen)> recreateWindow;
    // Called once when a lost device came back neither in its window nor in a new one (the
    // code of the last open); no frame is drawn after it until the next successful Open.
    std::function<void(int32_t code)> deviceUnusable;
    // While held (an error box is up) a lost device is not reopened and no frame is drawn.
    void HoldClosed(bool held) { m_heldClosed = held; }
    // Drops every image's device data and every device object; the registries stay.
    void Release(bool restoreCooperation);
    // Deletes the registered images and fonts, detaches the off-screen images, releases the
    // device, frees the scratch.
    void Shutdown();
    // Hz of the current mode as the device tells it; -1 when unknown.
    int GetRefreshRate() const;
    // The display opened or made last; null when none lives.
    static CQGDisplay* Current();

    // --- Frames.
    bool BeginScene(bool clear, bool applyViewTransform);
    void EndScene(bool restoreWorldTransform);
    void Present();
    // Shows the window black (the picture until the engine draws one); the next frame draws
    // the whole picture again.
    void PresentBlack();
    // Puts the pixels saved under the engine-drawn cursor back.
    void EraseCursor();

    // --- Modes and scaling (the steps of Open, each given the settings it goes by).
    // Where the logical picture sits on the screen of the settings' size: boxed to 4:3 when
    // scaled, else the logical screen.
    void ComputePresentationRect(const CQGDisplaySettings& settings);
    int FindBestDepth(int width, int height);
    // Sets the settings' screen size to the largest usable mode (0 x 0 when none) and their
    // wide-screen-available flag; returns that mode's depth.
    int ChooseScaledMode(bool only4x3, CQGDisplaySettings& settings);
    void SetScaledTransforms();
    // The top-right corner of a screen screenWidth pixels wide, in logical pixels.
    QGPoint GetCornerIconPosition(int screenWidth) const;
    // The engine's view transform: x, y scale and x, y translation of the whole picture, and
    // the part of the logical screen it leaves in view.
    void SetViewTransform(float scaleX, float scaleY, float offsetX, float offsetY, const QGRect& visibleArea);
    void ClearViewTransform() { m_viewTransformOn = false; }
    bool IsViewTransformOn() const { return m_viewTransformOn; }
    // The logical area the view transform leaves in view; the logical screen without one.
    const QGRect& VisibleArea() const { return m_viewTransformOn ? m_visibleArea : kLogicalScreenRect; }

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
    // The source rect (whole image when null) of the image through the matrix (identity when
    // null) and then moved to x, y, at alpha (0 or below draws nothing, above 255 counts as
    // 255), limited to the clip when given. Blended unless the image is opaque (no colour key,
    // not 32-bit) at alpha 255, or carries the bump ripple. The touched rectangle, or the empty
    // rectangle at x, y when nothing was drawn.
    QGRect DrawImage(CQGImage* image, int x, int y, int alpha, const CQGMatrix* matrix = nullptr,
                     const QGRect* sourceRect = nullptr, const QGRect* clip = nullptr);
    // The registered image at alpha 255, whole and untransformed.
    QGRect DrawImageById(int id, int x, int y, const QGRect* clip = nullptr);
    // Told every DrawImage, ClearScreen, FillRectAlpha and DrawLine before it draws (tests watch
    // the drawing so); empty: none.
    void SetDrawObserver(CQGDrawObserver observer) { m_drawObserver = std::move(observer); }
    // The image's particle batch as one triangle list (3D path), bounded by the clip when given;
    // destination blend 2 adds, 6 blends over. False leaves the image's textures to be rebuilt.
    bool DrawParticleBatch(CQGImage* image, const QGRect* clip, int destinationBlend);

    // --- The image registry: images by resource id, owned by the display. Each id holds one
    // image; a registered image keeps its device data until Release.
    CQGImage* GetImage(int id) { return FindImage(id); }
    CQGImage* FindImage(int id) override;
    // Decodes image file bytes (a QGImageFileType) into a new image under the id, with the
    // colour key (red | green << 8 | blue << 16, -1 for none). An id already registered gives
    // its image without decoding; null data, an empty block or a failed decode give null.
    CQGImage* CreateImage(int id, const uint8_t* data, size_t size, int type, int32_t colourKey);
    // The same for content: a PNG whose chunks all check out, or a JPEG from its start to its
    // end marker, is registered at once and decoded when first looked up (one damaged inside
    // then draws nothing); any other is decoded now. False where CreateImage gives null.
    bool CreateImageOnFirstUse(int id, const uint8_t* data, size_t size, int type, int32_t colourKey);
    // Decodes into the image and gives it the colour key (-1 none); false leaves it empty.
    static bool DecodeInto(CQGImage& image, const uint8_t* data, size_t size, int type, int32_t colourKey);
    // The registered image, else the executable's picture resource of the id, registered
    // also when it does not load (so it is tried once).
    CQGImage* LoadResourceImage(int id);
    // Takes the image; an image already under the id is deleted. The image as given.
    CQGImage* RegisterImage(int id, std::unique_ptr<CQGImage> image);
    // Deletes the image of the id; an unknown id does nothing.
    void RemoveImage(int id);
    // Deletes every registered image, and detaches the off-screen images.
    void DeleteAllImages();

    // --- Off-screen images: render targets in creation order. They belong to their creator,
    // who deletes them; the display only drops and rebuilds their device data, and detaches
    // the ones still alive when it shuts down.
    std::unique_ptr<CQGImage> CreateOffscreenImage(int width, int height, int bitsPerPixel);
    // Called by the image's own release.
    void ReleaseOffscreenImage(CQGImage* image);
    void RemoveOffscreenImage(CQGImage* image) override { ReleaseOffscreenImage(image); }

    // --- The font registry: fonts by resource id, owned by the display.
    CQGImageText* GetFont(int id);
    // Unless the id is registered: a TrueType font of the description, registered under the
    // id even when the face gave no font (it then measures and draws nothing). True.
    bool AddTrueTypeFont(const CQGFontDescription& description, int id);
    // Unless the id is registered: a bitmap font from the metrics file whose glyph sheet is the
    // image of the same id, registered also when the file does not read. True.
    bool AddBitmapFont(const char* descriptorPath, int id);
    // Font 55, made once from image 55 and the built-in metrics text 54 of the resources.
    CQGImageText* GetBuiltinFont(const void* module = nullptr);
    // Takes the font as it is; a font already under the id is deleted. The font as given.
    CQGImageText* RegisterFont(int id, std::unique_ptr<CQGImageText> font);
    void DeleteAllFonts();

    // --- Devices, for start-up and tests.
    void SetVideoDevice(std::shared_ptr<qg::platform::VideoDevice> device);
    qg::platform::VideoDevice* Device() const { return m_video.get(); }
    bool HasDevice() const { return m_video && m_video->IsOpen(); }
    // The conversion mode of a screen format in the software path.
    static int ConversionModeFor(const qg::platform::VideoPixelFormat& format);
    // Texture-format discovery: sets the alpha and opaque formats; the kinds found.
    int DiscoverTextureFormats(const std::vector<qg::platform::VideoPixelFormat>& formats);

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

    std::map<int, std::unique_ptr<CQGImage>> m_images;
    // Pictures registered and not yet decoded: each is decoded into its (so far empty)
    // registered image the first time it is looked up, so pictures nobody draws cost no
    // decoding and no pixel memory.
    struct EncodedImage {
        std::vector<uint8_t> bytes;
        int type;
        int32_t colourKey;
    };
    std::map<int, EncodedImage> m_encodedImages;
    std::map<int, std::unique_ptr<CQGImageText>> m_fonts;
    // Observed only: their creators own them.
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
    // Stage 0 gets the tile's uploaded texture.
    bool SetTileTexture(const CQGImageTextures* tile);
    bool DrawClippedQuad(const QGRect& clip, uint32_t vertexFormat);
    uint32_t VertexFormat() const;
    float VertexRhw() const;
    void FillQuadVertices(const CQGVector2 corners[4], uint32_t colour, float u0, float v0, float u1,
                          float v1);
    void FillColourQuadVertices(uint32_t colour, float left, float top, float right, float bottom);
    qg::platform::VideoTexture* CreateLineTexture(uint32_t colour, int rows);

    // The request of the last open, its settings as that open left them.
    CQGDisplayRequest m_request;
    CQGDisplaySettings& m_settings = m_request.settings;
    bool m_heldClosed = false;
    bool m_restoreFailed = false;
    bool m_viewTransformOn = false;
    QGRect m_visibleArea{0, 0, 1024, 768};
    std::shared_ptr<qg::platform::VideoDevice> m_video;
    // Counts device opens, so tiles uploaded to an older device are uploaded again.
    uint32_t m_deviceGeneration = 1;
    uint8_t* m_backBuffer = nullptr;
    int m_backBufferStride = 0;
    qg::platform::VideoVertex m_quad[4];
    std::map<uint32_t, qg::platform::VideoTexture*> m_lineTextures;
    std::map<uint32_t, CQGImage*> m_lineImages;
    CQGDrawObserver m_drawObserver;

    friend class CQGDeviceTextureRef;
};
