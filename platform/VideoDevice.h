#pragma once
// The video device: display modes, a presentation into the game window, a render surface
// that keeps its picture between frames, and a small 3D device drawing textured triangles.
// The display above it decides everything; a device only does what it is told.
//
// Coordinates of drawn vertices follow the classic 3D convention: pixel centres lie on whole
// numbers (callers move quads by -0.5 so texel centres meet pixel centres). Backends whose
// rasteriser puts centres at +0.5 add the half pixel back themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qg::platform {

struct VideoMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0; // Hz, 0 when unknown
    friend bool operator==(const VideoMode&, const VideoMode&) = default;
};

// A pixel layout by bit count and channel masks; alpha 0 when none.
struct VideoPixelFormat {
    int bitCount = 0;
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 0;
    uint32_t flags = 0; // luminance or bump-map bits (0xE0000), reported as found
    uint32_t fourCC = 0;
    friend bool operator==(const VideoPixelFormat&, const VideoPixelFormat&) = default;
};

enum class VideoTexelFormat : uint8_t { Argb8888, Argb4444, Rgb565 };

struct VideoRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const VideoRect&, const VideoRect&) = default;
};

// One vertex of a textured quad, 32 bytes: x, y, z, rhw (or a reserved word), diffuse colour
// (alpha in the top byte), specular colour, u, v.
struct VideoVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(VideoVertex) == 32);

// Vertex format codes: positions already in target pixels, or positions that the device's
// world, view and projection transforms place.
enum : uint32_t { kVertexTransformed = 0x1C4, kVertexUntransformed = 0x1E2 };

// A list draws independent triangles, three vertices each.
enum class VideoPrimitive : uint8_t { TriangleStrip, TriangleFan, TriangleList };
enum class VideoFilter : uint8_t { Point, Linear };
enum class VideoTransform : uint8_t { World, View, Projection };
// How blended pixels meet the target: dest x (1 - source alpha), or added to it.
enum class VideoDestinationBlend : uint8_t { InverseSourceAlpha, One };

// Row-vector 4 x 4 matrix: p' = p x M, m[row][column], translation in row 3.
struct VideoMatrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct VideoCaps {
    int minTextureWidth = 1;
    int minTextureHeight = 1;
    int maxTextureWidth = 4096;
    int maxTextureHeight = 4096;
    bool squareOnly = false;
};

// What the device can tell of the adapter that draws its 3D device. What a backend cannot
// find out stays unknown: -1 for the video memory, empty texts for the driver.
struct VideoAdapterInfo {
    std::string rendererName; // the renderer the 3D device would use
    bool accelerated = false;
    bool targetTextures = false;
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
    int64_t videoMemoryBytes = -1;
    std::string driverFile;        // the driver's file name, bare or with its folder
    std::string driverDescription; // the adapter as its driver names it
    std::string videoDriver;       // the platform's video driver (x11, wayland, offscreen ...)
};

// What Open makes.
struct VideoOpenParams {
    void* nativeWindow = nullptr; // the platform window (SDL_Window* under SDL); headless: null
    bool fullScreen = false;
    // Full screen: the display mode to set. Window: ignored (the surface is 1024 x 768).
    int width = 1024;
    int height = 768;
    int depth = 32;
    bool device3D = false; // make the 3D device; otherwise the software render surface
    bool waitVerticalBlank = false;
    // The window's mode is left as it is (fullScreen then only sizes the surface): for a device
    // that only draws off-screen and reads back, as the 3D self-test does.
    bool keepWindowMode = false;
};

// A texture of the 3D device; destroyed through its owner.
class VideoTexture {
public:
    virtual ~VideoTexture() = default;
    VideoTexelFormat format = VideoTexelFormat::Argb8888;
    int width = 0;
    int height = 0;
};

class VideoDevice {
public:
    virtual ~VideoDevice() = default;

    // --- Modes, available whether open or not.
    virtual VideoMode DesktopMode() = 0;
    // Every full-screen mode the display offers.
    virtual std::vector<VideoMode> Modes() = 0;
    // Hz of the current mode; -1 when unknown.
    virtual int RefreshRate() = 0;
    // Whether Open can make a 3D device at all.
    virtual bool Has3D() = 0;
    // The adapter behind the 3D device, as far as the backend can tell.
    virtual VideoAdapterInfo AdapterInfo() { return {}; }

    // --- Presentation.
    // Closes whatever is open, then sets the mode (full screen) and makes the render surface
    // of the size asked (1024 x 768 in a window), and the 3D device when asked. False leaves
    // the device closed.
    virtual bool Open(const VideoOpenParams& params) = 0;
    // Destroys every texture, surface and the device; safe when closed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Pixel format of the visible surface (what the software path must write).
    virtual VideoPixelFormat ScreenFormat() = 0;
    // Software render surface in the screen format; its picture stays between frames.
    virtual bool Lock(uint8_t*& bits, int& pitch) = 0;
    virtual void Unlock() = 0;
    // Shows the render surface: the source part (all of it when null) stretched onto the
    // destination rectangle of the visible surface (in its pixels), the rest black. False when
    // the output is lost.
    virtual bool Present(const VideoRect* source, const VideoRect& destination) = 0;
    // Shows black over the whole output, leaving the picture being drawn (render surface or 3D
    // target) as it is. False when not open.
    virtual bool PresentBlack() { return false; }
    virtual void SetWaitVerticalBlank(bool wait) = 0;

    // --- 3D device (only after an Open with device3D).
    virtual VideoCaps Caps() = 0;
    virtual std::vector<VideoPixelFormat> TextureFormats() = 0;
    virtual VideoTexture* CreateTexture(VideoTexelFormat format, int width, int height) = 0;
    // Texels in the texture's format, rows pitch bytes apart, the whole texture.
    virtual bool UpdateTexture(VideoTexture* texture, const uint8_t* texels, int pitch) = 0;
    virtual void DestroyTexture(VideoTexture* texture) = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    // The rectangle (the whole target when null) to an opaque colour 0xAARRGGBB.
    virtual bool Clear(uint32_t argb, const VideoRect* rect) = 0;
    // The viewport maps untransformed vertices and bounds every draw.
    virtual void SetViewport(const VideoRect& viewport) = 0;
    virtual VideoRect Viewport() const = 0;
    virtual void SetTransform(VideoTransform which, const VideoMatrix& matrix) = 0;
    virtual VideoMatrix Transform(VideoTransform which) const = 0;
    virtual void SetAlphaBlend(bool on) = 0;
    // Applies while alpha blending is on; InverseSourceAlpha until changed.
    virtual void SetDestinationBlend(VideoDestinationBlend blend) = 0;
    virtual void SetFilter(VideoFilter filter) = 0;
    // Stage 0's texture; null draws with the diffuse colour only.
    virtual bool SetTexture(VideoTexture* texture) = 0;
    virtual bool DrawPrimitive(VideoPrimitive primitive, uint32_t vertexFormat,
                               const VideoVertex* vertices, int count) = 0;

    // --- The save surface for the pixels under an engine-drawn cursor.
    virtual bool CreateSaveSurface(int width, int height) = 0;
    virtual void DestroySaveSurface() = 0;
    // Render-surface pixels of the rectangle to the save surface at (x, 0), and back.
    virtual bool SaveRect(const VideoRect& source, int x) = 0;
    virtual bool RestoreRect(int x, const VideoRect& destination) = 0;

    // Render-surface pixels as 0xAARRGGBB, for tests and the capability check; false when the
    // rectangle is outside or the device cannot read.
    virtual bool ReadPixels(const VideoRect& rect, uint32_t* argb, int pitch) = 0;
};

// The SDL backend, accelerated renderer for the 3D device; software renderer and a streaming
// texture for the software render surface.
std::unique_ptr<VideoDevice> CreateSdlVideoDevice();

// Everything as under SDL, drawn by SDL's software renderer into memory: no window. The
// test gives the desktop, the mode list and the screen's pixel format.
struct HeadlessVideoConfig {
    VideoMode desktop{1024, 768, 32, 60};
    std::vector<VideoMode> modes{{1024, 768, 32, 60}, {1024, 768, 16, 60}};
    VideoPixelFormat screenFormat{32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0};
    bool has3D = true;
    bool failOpen = false;
    VideoAdapterInfo adapter{"software", false, true, 4096, 4096, -1, "", "", "headless"};
};
std::unique_ptr<VideoDevice> CreateHeadlessVideoDevice(const HeadlessVideoConfig& config);

// SDL's device when SDL's video is running, else the headless one without 3D.
std::unique_ptr<VideoDevice> CreateDefaultVideoDevice();

} // namespace qg::platform
