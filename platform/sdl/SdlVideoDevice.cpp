// The video device over SDL_Renderer. The 3D device draws into a render-target texture that
// keeps its picture between frames (the renderer's own back buffer does not survive a
// present) and copies it to the output at present; its draws of a frame are kept and only the
// parts that differ from the last frame drawn (SdlFrameRecorder). Where the window can show
// part of its back buffer (SdlGlxSubBuffer), only those parts are copied and shown. The
// software path keeps its render surface in memory in the screen's format, shows it through a
// streaming texture, and uploads only the rows and columns that changed. Where SDL's software
// renderer shows it unscaled into an output of the picture's own pixel layout, the output's
// pixels are what was shown: the picture is compared with them and written into them directly.
// Without a window the output is an in-memory surface drawn by SDL's software renderer.
#include "platform/VideoDevice.h"
#include "platform/VideoPresentation.h"

#include "platform/sdl/SdlFrameRecorder.h"
#include "platform/sdl/SdlGlxSubBuffer.h"
#include "platform/sdl/SdlVideoDriver.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qg::platform {
namespace {

class SdlTexture : public VideoTexture {
public:
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0; // new whenever the texels are
};

uint64_t NextTextureSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

Uint32 SdlTexelFormat(VideoTexelFormat format)
{
    switch (format) {
    case VideoTexelFormat::Argb8888: return SDL_PIXELFORMAT_ARGB8888;
    case VideoTexelFormat::Argb4444: return SDL_PIXELFORMAT_ARGB4444;
    case VideoTexelFormat::Rgb565: return SDL_PIXELFORMAT_RGB565;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

VideoPixelFormat FromSdlFormat(Uint32 format)
{
    VideoPixelFormat out;
    int bpp = 0;
    if (SDL_PixelFormatEnumToMasks(format, &bpp, &out.red, &out.green, &out.blue, &out.alpha)) {
        out.bitCount = SDL_BYTESPERPIXEL(format) * 8;
        out.alpha = 0;
    }
    return out;
}

// Same bytes per pixel and the same colour masks: pixels of one read as pixels of the other (the
// spare byte aside), so SDL copies between them instead of converting.
bool SameColourLayout(Uint32 a, Uint32 b)
{
    int bppA = 0, bppB = 0;
    Uint32 rA, gA, bA, aA, rB, gB, bB, aB;
    return SDL_PixelFormatEnumToMasks(a, &bppA, &rA, &gA, &bA, &aA) &&
           SDL_PixelFormatEnumToMasks(b, &bppB, &rB, &gB, &bB, &aB) &&
           SDL_BYTESPERPIXEL(a) == SDL_BYTESPERPIXEL(b) && rA == rB && gA == gB && bA == bB;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

int ModeDepth(Uint32 format)
{
    return SDL_BYTESPERPIXEL(format) == 4 ? 32 : SDL_BITSPERPIXEL(format);
}

class SdlVideoDevice final : public VideoDevice, public VideoPresentation {
public:
    explicit SdlVideoDevice(const HeadlessVideoConfig* memory)
    {
        if (memory) {
            m_memory = true;
            m_config = *memory;
        }
    }
    ~SdlVideoDevice() override { Close(); }

    VideoMode DesktopMode() override
    {
        if (m_memory)
            return m_config.desktop;
        SDL_DisplayMode mode{};
        if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return {};
        return {mode.w, mode.h, ModeDepth(mode.format), mode.refresh_rate};
    }

    std::vector<VideoMode> Modes() override
    {
        if (m_memory)
            return m_config.modes;
        std::vector<VideoMode> modes;
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            return modes;
        const int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(0, i, &mode) == 0)
                modes.push_back({mode.w, mode.h, ModeDepth(mode.format), mode.refresh_rate});
        }
        if (modes.empty()) {
            // Drivers without a mode list (Xvfb, some compositors) still show the desktop.
            VideoMode desktop = DesktopMode();
            if (desktop.width > 0)
                modes.push_back(desktop);
        }
        return modes;
    }

    int RefreshRate() override
    {
        if (m_memory)
            return m_open ? m_mode.refreshRate : m_config.desktop.refreshRate;
        SDL_DisplayMode mode{};
        int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
        if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) != 0 ||
            mode.refresh_rate <= 0)
            return -1;
        return mode.refresh_rate;
    }

    bool Has3D() override
    {
        if (m_memory)
            return m_config.has3D;
        if (NoDisplayDriver())
            return false;
        const int n = SDL_GetNumRenderDrivers();
        for (int i = 0; i < n; ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE))
                return true;
        }
        return false;
    }

    // SDL names the render driver but neither the video memory nor the driver's file.
    VideoAdapterInfo AdapterInfo() override
    {
        if (m_memory)
            return m_config.adapter;
        VideoAdapterInfo result;
        if (const char* driver = SDL_GetCurrentVideoDriver())
            result.videoDriver = driver;
        if (NoDisplayDriver())
            return result;
        const int n = SDL_GetNumRenderDrivers();
        for (int i = 0; i < n; ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
                result.rendererName = info.name ? info.name : "";
                result.accelerated = true;
                result.targetTextures = true;
                result.maxTextureWidth = info.max_texture_width;
                result.maxTextureHeight = info.max_texture_height;
                break;
            }
        }
        return result;
    }

    bool Open(const VideoOpenParams& params) override
    {
        if (TakeOver(params))
            return true;
        Close();
        m_windowed3D = false;
        if (m_memory && m_config.failOpen)
            return false;
        const int width = params.fullScreen ? params.width : 1024;
        const int height = params.fullScreen ? params.height : 768;
        if (width <= 0 || height <= 0)
            return false;
        m_mode = {width, height, params.depth, 0};
        m_device3D = params.device3D;
        // The 3D target covers the mode; the software surface holds the logical picture.
        m_surfaceWidth = m_device3D ? width : 1024;
        m_surfaceHeight = m_device3D ? height : 768;
        if (m_memory) {
            m_mode.refreshRate = m_config.desktop.refreshRate;
            m_output = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!m_output)
                return Fail();
            m_renderer = SDL_CreateSoftwareRenderer(m_output);
            m_screenFormat = m_device3D ? VideoPixelFormat{32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0}
                                        : m_config.screenFormat;
        } else {
            m_window = static_cast<SDL_Window*>(params.nativeWindow);
            m_windowId = m_window ? SDL_GetWindowID(m_window) : 0;
            if (!m_window || !SetWindowMode(params))
                return Fail();
            // The software path composes the whole picture itself: SDL's software renderer shows
            // it through the window's own pixels, with no 3D context, texture upload or 3D
            // library in memory (else SDL would take its 3D renderer and the window's pixels
            // would go through an emulated 3D interface too).
            Uint32 flags = m_device3D ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE : SDL_RENDERER_SOFTWARE;
            if (NoDisplayDriver())
                flags = SDL_RENDERER_SOFTWARE;
            if (flags == SDL_RENDERER_SOFTWARE)
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            m_renderer = SDL_CreateRenderer(m_window, -1, flags);
            if (!m_renderer && !m_device3D)
                m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
            KeepGlDriversLoaded();
            Uint32 windowFormat = SDL_GetWindowPixelFormat(m_window);
            m_screenFormat = FromSdlFormat(windowFormat);
            if (m_screenFormat.bitCount == 0 || m_device3D)
                m_screenFormat = VideoPixelFormat{32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0};
        }
        if (!m_renderer)
            return Fail();
        // Our callers put pixel centres on whole numbers. Accelerated renderers sample at
        // +0.5; SDL's software rasteriser covers from the truncated position, so a pixel whose
        // centre lies inside starts just below the next whole number.
        SDL_RendererInfo info{};
        const bool software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        m_pixelOffset = software || m_memory ? 0.9990234375f : 0.5f;
        m_softwareRenderer = software;
        m_frames.Reset();
        m_frames.SetTarget(width, height);
        m_shown.clear();
        m_mustShow = true;
        m_lastOutput = {};
        m_resolved = false;
        m_lastLateHash = 0;
        if (m_device3D) {
            m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         width, height);
            if (!m_target || SDL_SetRenderTarget(m_renderer, m_target) != 0)
                return Fail();
            SDL_SetTextureBlendMode(m_target, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderClear(m_renderer);
            m_viewport = {0, 0, width, height};
            if (m_window && !software)
                m_subBuffer.Attach(m_window);
        } else {
            const Uint32 surfaceFormat = SDL_MasksToPixelFormatEnum(m_screenFormat.bitCount, m_screenFormat.red,
                                                                    m_screenFormat.green, m_screenFormat.blue, 0);
            if (surfaceFormat == SDL_PIXELFORMAT_UNKNOWN)
                return Fail();
            m_surfaceFormat = surfaceFormat;
            const Uint32 streamFormat = StreamFormat(surfaceFormat, software);
            m_stream = SDL_CreateTexture(m_renderer, streamFormat, SDL_TEXTUREACCESS_STREAMING,
                                         m_surfaceWidth, m_surfaceHeight);
            if (!m_stream)
                return Fail();
            // SDL's software renderer keeps a streaming texture as plain memory that survives
            // presents: the render surface is that memory, and nothing is copied per frame.
            void* bits = nullptr;
            m_direct = software && SDL_LockTexture(m_stream, nullptr, &bits, &m_surfacePitch) == 0;
            if (m_direct) {
                m_directBits = static_cast<uint8_t*>(bits);
                SDL_UnlockTexture(m_stream);
                // SDL makes the window's surface again after a size change, perhaps at the same
                // addresses: the change itself tells that the output lost the picture.
                if (m_window && !m_watching) {
                    SDL_AddEventWatch(&SdlVideoDevice::WatchWindow, this);
                    m_watching = true;
                }
            } else {
                m_surfacePitch = (m_surfaceWidth * (m_screenFormat.bitCount / 8) + 3) & ~3;
                m_surface.assign(size_t(m_surfacePitch) * size_t(m_surfaceHeight), 0);
            }
        }
        SetWaitVerticalBlank(params.waitVerticalBlank);
        m_open = true;
        m_windowed3D = m_device3D && m_window && !params.fullScreen;
        return true;
    }

    // A windowed 3D device opened again in the same window (the self-test's, then the game's)
    // keeps its renderer: making a 3D context costs more than all the rest of the open. Its
    // textures go and the target is black, as after a new open.
    bool TakeOver(const VideoOpenParams& params)
    {
        if (!m_open || !m_windowed3D || !params.device3D || params.fullScreen || ForgetIfWindowGone() ||
            params.nativeWindow != m_window)
            return false;
        for (SdlTexture* texture : m_textures) {
            if (texture->texture)
                SDL_DestroyTexture(texture->texture);
            texture->texture = nullptr;
        }
        m_textures.clear();
        m_current = nullptr;
        DestroyRetired();
        DestroySaveSurface();
        m_frames.Reset();
        m_frames.SetTarget(m_surfaceWidth, m_surfaceHeight);
        m_mustShow = true;
        m_resolved = false;
        m_lastLateHash = 0;
        m_blend = false;
        m_destinationBlend = VideoDestinationBlend::InverseSourceAlpha;
        m_filter = VideoFilter::Point;
        for (VideoMatrix& m : m_transforms)
            m = VideoMatrix{};
        m_viewport = {0, 0, m_surfaceWidth, m_surfaceHeight};
        if (SDL_SetRenderTarget(m_renderer, m_target) != 0)
            return false;
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        m_mode.bitsPerPixel = params.depth;
        SetWaitVerticalBlank(params.waitVerticalBlank);
        return true;
    }

    // When the window went first it took the renderer's context with it (an OpenGL window
    // unloads its library): nothing of ours may be touched any more, only forgotten.
    bool ForgetIfWindowGone()
    {
        if (!m_window || WindowAlive())
            return false;
        for (SdlTexture* texture : m_textures)
            texture->texture = nullptr;
        m_textures.clear();
        m_retired.clear();
        m_frames.Reset();
        m_save = m_stream = m_target = nullptr;
        m_direct = m_locked = false;
        m_directBits = nullptr;
        m_subBuffer.Detach();
        m_renderer = nullptr;
        m_window = nullptr;
        m_windowId = 0;
        m_open = false;
        return true;
    }

    void Close() override
    {
        ForgetIfWindowGone();
        for (SdlTexture* texture : m_textures) {
            if (texture->texture)
                SDL_DestroyTexture(texture->texture);
            texture->texture = nullptr;
        }
        m_textures.clear();
        DestroyRetired();
        m_frames.Reset();
        DestroySaveSurface();
        if (m_stream)
            SDL_DestroyTexture(m_stream);
        if (m_target)
            SDL_DestroyTexture(m_target);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_output)
            SDL_FreeSurface(m_output);
        m_stream = m_target = nullptr;
        m_subBuffer.Detach();
        m_renderer = nullptr;
        m_output = nullptr;
        if (m_watching)
            SDL_DelEventWatch(&SdlVideoDevice::WatchWindow, this);
        m_watching = false;
        m_surface.clear();
        m_direct = m_locked = false;
        m_directBits = nullptr;
        m_open = false;
        m_current = nullptr;
        m_window = nullptr;
        m_windowId = 0;
    }

    bool WindowAlive() const { return m_windowId != 0 && SDL_GetWindowFromID(m_windowId) == m_window; }

    bool IsOpen() const override { return m_open; }
    VideoPixelFormat ScreenFormat() override { return m_screenFormat; }

    bool Lock(uint8_t*& bits, int& pitch) override
    {
        if (!m_open || m_device3D)
            return false;
        if (m_direct) {
            void* texels = nullptr;
            if (SDL_LockTexture(m_stream, nullptr, &texels, &pitch) != 0)
                return false;
            bits = static_cast<uint8_t*>(texels);
            m_locked = true;
            return true;
        }
        bits = m_surface.data();
        pitch = m_surfacePitch;
        return true;
    }
    void Unlock() override
    {
        if (m_locked)
            SDL_UnlockTexture(m_stream);
        m_locked = false;
    }

    bool Present(const VideoRect* source, const VideoRect& destination) override
    {
        if (ForgetIfWindowGone() || !m_open)
            return false;
        SDL_Rect src{0, 0, m_surfaceWidth, m_surfaceHeight};
        if (source)
            src = {source->left, source->top, source->Width(), source->Height()};
        SDL_Rect dst{destination.left, destination.top, destination.Width(), destination.Height()};
        // The output may be larger than the mode (a desktop-sized full screen, a scaled
        // window): the mode's pixels are spread over it.
        int outW = m_mode.width, outH = m_mode.height;
        if (m_window)
            SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
        if (outW != m_mode.width || outH != m_mode.height) {
            dst.x = dst.x * outW / m_mode.width;
            dst.y = dst.y * outH / m_mode.height;
            dst.w = dst.w * outW / m_mode.width;
            dst.h = dst.h * outH / m_mode.height;
        }
        const int geometry[10] = {src.x, src.y, src.w, src.h, dst.x, dst.y, dst.w, dst.h, outW, outH};
        const bool sameGeometry = std::equal(geometry, geometry + 10, m_lastGeometry);
        std::copy(geometry, geometry + 10, m_lastGeometry);
        SDL_Surface* const output = m_device3D ? nullptr : DirectOutput(src, dst, outW, outH);
        // A window surface SDL made again (a size change, even one undone since) holds nothing
        // of ours.
        const OutputState outputNow = OutputState::Of(output, m_windowSizeChanges);
        const bool sameOutput = outputNow == m_lastOutput;
        m_lastOutput = outputNow;
        const bool mustShow = m_mustShow || !sameGeometry || !sameOutput;
        m_mustShow = false;

        SDL_Rect changed{0, 0, m_surfaceWidth, m_surfaceHeight};
        const bool unscaled = src.w == dst.w && src.h == dst.h;
        bool partial3D = false;
        if (m_device3D) {
            bool drawn = true;
            const bool frame = m_frames.Pending() || m_resolved;
            if (m_frames.Pending() && !m_resolved)
                drawn = ResolveFrame();
            m_resolved = false;
            const uint64_t late = m_frames.TakeLateHash();
            const bool lateChanged = late != m_lastLateHash;
            m_lastLateHash = late;
            DestroyRetired();
            if (!drawn)
                m_frames.Forget();
            // A present with no frame drawn since the last is a plain showing again.
            if (frame && drawn && !mustShow && !lateChanged && !m_frames.Changed())
                return NothingToShow();
            changed = frame && !lateChanged ? m_frames.Redrawn().Bounds() : changed;
            // Only what this frame drew again goes to the window: the rest of it shows what it
            // showed.
            partial3D = frame && drawn && !lateChanged && !mustShow && unscaled && m_subBuffer.Available() &&
                        !m_frames.Redrawn().Empty();
        } else {
            if (output)
                m_shown = std::vector<uint8_t>(); // the output holds what was shown
            if (mustShow) {
                // Shown whole without looking: the next present compares with a new copy, or
                // with the output.
                m_shown.clear();
            } else if (output) {
                // A queued draw (a black clear, a scaled picture) lands before the output is read.
                SDL_RenderFlush(m_renderer);
                uint8_t* shown = static_cast<uint8_t*>(output->pixels) + size_t(dst.y) * size_t(output->pitch) +
                                 size_t(dst.x) * 4;
                changed = ChangedPart(m_directBits, m_surfacePitch, m_surfaceWidth, m_surfaceHeight, 4, shown,
                                      output->pitch);
                if (changed.w <= 0 || changed.h <= 0)
                    return NothingToShow();
            } else {
                const uint8_t* bits = m_direct ? m_directBits : m_surface.data();
                changed = ChangedPart(bits, m_surfacePitch, m_surfaceWidth, m_surfaceHeight,
                                      m_screenFormat.bitCount / 8, m_shown);
                if (changed.w <= 0 || changed.h <= 0)
                    return NothingToShow();
            }
        }
        Count(changed);
        if (output && !mustShow) {
            // The changed part is in the output already: only the window is told.
            const SDL_Rect onScreen{changed.x + dst.x, changed.y + dst.y, changed.w, changed.h};
            if (m_window)
                return SDL_UpdateWindowSurfaceRects(m_window, &onScreen, 1) == 0;
            SDL_RenderPresent(m_renderer);
            return true;
        }

        SDL_Texture* picture = m_device3D ? m_target : m_stream;
        // The software renderer's output keeps its pixels between presents: an unscaled picture
        // needs only its changed part copied and sent to the window.
        const bool partial = !m_device3D && !mustShow && m_softwareRenderer && unscaled;
        const SDL_Rect upload = partial ? changed : SDL_Rect{0, 0, m_surfaceWidth, m_surfaceHeight};
        if (!m_device3D && !m_direct) {
            const uint8_t* first = m_surface.data() + size_t(upload.y) * size_t(m_surfacePitch) +
                                   size_t(upload.x) * size_t(m_screenFormat.bitCount / 8);
            if (SDL_UpdateTexture(m_stream, &upload, first, m_surfacePitch) != 0)
                return false;
        }
        if (m_device3D && SDL_SetRenderTarget(m_renderer, nullptr) != 0)
            return false;
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        bool ok = true;
        if (partial3D) {
            m_shownParts.clear();
            for (const SDL_Rect& r : m_frames.Redrawn().Rects()) {
                const SDL_Rect part = Intersection(r, src);
                if (part.w <= 0 || part.h <= 0)
                    continue;
                m_shownParts.push_back({part.x - src.x + dst.x, part.y - src.y + dst.y, part.w, part.h});
                ok = SDL_RenderCopy(m_renderer, picture, &part, &m_shownParts.back()) == 0 && ok;
            }
            SDL_RenderFlush(m_renderer);
            for (const SDL_Rect& part : m_shownParts)
                m_subBuffer.Copy(part, outH);
            return SDL_SetRenderTarget(m_renderer, m_target) == 0 && ok;
        }
        if (partial) {
            const SDL_Rect part = Intersection(changed, src);
            const SDL_Rect onScreen{part.x - src.x + dst.x, part.y - src.y + dst.y, part.w, part.h};
            if (part.w > 0 && part.h > 0)
                ok = SDL_RenderCopy(m_renderer, picture, &part, &onScreen) == 0;
            if (m_window) {
                SDL_RenderFlush(m_renderer);
                ok = SDL_UpdateWindowSurfaceRects(m_window, &onScreen, 1) == 0 && ok;
            } else {
                SDL_RenderPresent(m_renderer);
            }
            return ok;
        }
        // Only what the picture leaves uncovered needs the black.
        if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < outW || dst.y + dst.h < outH) {
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderClear(m_renderer);
        }
        ok = SDL_RenderCopy(m_renderer, picture, &src, &dst) == 0;
        SDL_RenderPresent(m_renderer);
        if (m_device3D)
            ok = SDL_SetRenderTarget(m_renderer, m_target) == 0 && ok;
        return ok;
    }

    void ShowWholeNext() override { m_mustShow = true; }
    VideoPresentStats PresentStats() const override { return m_stats; }

    bool PresentBlack() override
    {
        if (ForgetIfWindowGone() || !m_open || !m_window)
            return false;
        m_mustShow = true;
        if (m_device3D && SDL_SetRenderTarget(m_renderer, nullptr) != 0)
            return false;
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_RenderPresent(m_renderer);
        return !m_device3D || SDL_SetRenderTarget(m_renderer, m_target) == 0;
    }

    void SetWaitVerticalBlank(bool wait) override
    {
        if (m_renderer && m_window)
            SDL_RenderSetVSync(m_renderer, wait ? 1 : 0);
    }

    VideoCaps Caps() override
    {
        VideoCaps caps;
        SDL_RendererInfo info{};
        if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) {
            if (info.max_texture_width > 0)
                caps.maxTextureWidth = info.max_texture_width;
            if (info.max_texture_height > 0)
                caps.maxTextureHeight = info.max_texture_height;
        }
        return caps;
    }

    std::vector<VideoPixelFormat> TextureFormats() override
    {
        return {{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 0},
                {16, 0xF00, 0xF0, 0xF, 0xF000, 0, 0},
                {16, 0xF800, 0x7E0, 0x1F, 0, 0, 0}};
    }

    VideoTexture* CreateTexture(VideoTexelFormat format, int width, int height) override
    {
        if (!m_open || !m_device3D)
            return nullptr;
        SDL_Texture* texture =
            SDL_CreateTexture(m_renderer, SdlTexelFormat(format), SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture)
            return nullptr;
        auto* out = new SdlTexture;
        out->texture = texture;
        out->serial = NextTextureSerial();
        out->format = format;
        out->width = width;
        out->height = height;
        m_textures.push_back(out);
        return out;
    }

    bool UpdateTexture(VideoTexture* texture, const uint8_t* texels, int pitch) override
    {
        auto* t = static_cast<SdlTexture*>(texture);
        if (!t || !t->texture)
            return false;
        // Draws kept for this frame must see the texels they were given.
        if (!m_resolved && m_frames.Uses(t->texture))
            m_frames.Resolve(m_renderer, false);
        t->serial = NextTextureSerial();
        return SDL_UpdateTexture(t->texture, nullptr, texels, pitch) == 0;
    }

    void DestroyTexture(VideoTexture* texture) override
    {
        auto* t = static_cast<SdlTexture*>(texture);
        if (!t)
            return;
        ForgetIfWindowGone();
        auto it = std::find(m_textures.begin(), m_textures.end(), t);
        if (it != m_textures.end()) {
            m_textures.erase(it);
            // A texture a kept draw of this frame reads goes once the frame is drawn.
            if (t->texture && m_frames.Uses(t->texture))
                m_retired.push_back(t->texture);
            else if (t->texture)
                SDL_DestroyTexture(t->texture);
        }
        if (m_current == t)
            m_current = nullptr;
        delete t;
    }

    bool BeginScene() override { return !ForgetIfWindowGone() && m_open && m_device3D; }
    void EndScene() override {}

    bool Clear(uint32_t argb, const VideoRect* rect) override
    {
        if (!m_open || !m_device3D)
            return false;
        const SDL_Color colour{Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
        SDL_Rect r{0, 0, m_surfaceWidth, m_surfaceHeight};
        if (rect)
            r = {rect->left, rect->top, rect->Width(), rect->Height()};
        if (r.w <= 0 || r.h <= 0)
            return true;
        if (m_resolved)
            return m_frames.DrawNowFill(m_renderer, &r, colour);
        m_frames.Fill(&r, colour);
        return true;
    }

    void SetViewport(const VideoRect& viewport) override { m_viewport = viewport; }
    VideoRect Viewport() const override { return m_viewport; }

    void SetTransform(VideoTransform which, const VideoMatrix& matrix) override
    {
        m_transforms[int(which)] = matrix;
    }
    VideoMatrix Transform(VideoTransform which) const override { return m_transforms[int(which)]; }

    void SetAlphaBlend(bool on) override { m_blend = on; }
    void SetDestinationBlend(VideoDestinationBlend blend) override { m_destinationBlend = blend; }
    void SetFilter(VideoFilter filter) override { m_filter = filter; }

    bool SetTexture(VideoTexture* texture) override
    {
        m_current = static_cast<SdlTexture*>(texture);
        return true;
    }

    bool DrawPrimitive(VideoPrimitive primitive, uint32_t vertexFormat, const VideoVertex* vertices,
                       int count) override
    {
        if (!m_open || !m_device3D || count < 3)
            return false;
        // A viewport smaller than the target bounds the draw, as the classic devices do.
        const bool bounded = m_viewport.left > 0 || m_viewport.top > 0 || m_viewport.right < m_surfaceWidth ||
                             m_viewport.bottom < m_surfaceHeight;
        const SDL_Rect clip{m_viewport.left, m_viewport.top, std::max(m_viewport.Width(), 0),
                            std::max(m_viewport.Height(), 0)};
        return DrawVertices(primitive, vertexFormat, vertices, count, bounded ? &clip : nullptr);
    }

    bool CreateSaveSurface(int width, int height) override
    {
        DestroySaveSurface();
        if (!m_open || !m_device3D || width <= 0 || height <= 0)
            return false;
        m_save = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (m_save)
            SDL_SetTextureBlendMode(m_save, SDL_BLENDMODE_NONE);
        return m_save != nullptr;
    }

    void DestroySaveSurface() override
    {
        ForgetIfWindowGone();
        if (m_save)
            SDL_DestroyTexture(m_save);
        m_save = nullptr;
    }

    bool SaveRect(const VideoRect& source, int x) override
    {
        if (!m_save)
            return false;
        DrawKeptFrame();
        SDL_Rect src{source.left, source.top, source.Width(), source.Height()};
        SDL_Rect dst{x, 0, src.w, src.h};
        bool ok = SDL_SetRenderTarget(m_renderer, m_save) == 0 &&
                  SDL_RenderCopy(m_renderer, m_target, &src, &dst) == 0;
        return SDL_SetRenderTarget(m_renderer, m_target) == 0 && ok;
    }

    bool RestoreRect(int x, const VideoRect& destination) override
    {
        if (!m_save)
            return false;
        SDL_Rect dst{destination.left, destination.top, destination.Width(), destination.Height()};
        SDL_Rect src{x, 0, dst.w, dst.h};
        DrawKeptFrame();
        SdlFrameRecorder::State state;
        state.texture = {m_save, 0};
        const SDL_FRect to{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
        return m_frames.DrawNowCopy(m_renderer, state, SDL_Color{255, 255, 255, 255}, src, to);
    }

    bool ReadPixels(const VideoRect& rect, uint32_t* argb, int pitch) override
    {
        if (!m_open || rect.left < 0 || rect.top < 0 || rect.right > m_surfaceWidth ||
            rect.bottom > m_surfaceHeight || rect.Width() <= 0 || rect.Height() <= 0)
            return false;
        if (m_device3D) {
            DrawKeptFrame();
            SDL_Rect r{rect.left, rect.top, rect.Width(), rect.Height()};
            return SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_ARGB8888, argb, pitch) == 0;
        }
        const int bytes = m_screenFormat.bitCount / 8;
        const uint8_t* bits = m_direct ? m_directBits : m_surface.data();
        const uint8_t* first = bits + size_t(rect.top) * m_surfacePitch + size_t(rect.left) * bytes;
        // Read as the screen format: the spare byte of a 32-bit pixel is not alpha.
        return SDL_ConvertPixels(rect.Width(), rect.Height(), m_surfaceFormat, first, m_surfacePitch,
                                 SDL_PIXELFORMAT_ARGB8888, argb, pitch) == 0;
    }

    bool ReadShown(const VideoRect& rect, uint32_t* argb, int pitch) override
    {
        if (!m_open || !m_output || rect.left < 0 || rect.top < 0 || rect.right > m_output->w ||
            rect.bottom > m_output->h || rect.Width() <= 0 || rect.Height() <= 0)
            return false;
        const auto* first = static_cast<const uint8_t*>(m_output->pixels) + size_t(rect.top) * size_t(m_output->pitch) +
                            size_t(rect.left) * 4;
        return SDL_ConvertPixels(rect.Width(), rect.Height(), m_output->format->format, first, m_output->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, argb, pitch) == 0;
    }

private:
    // The frame's kept draws onto the target before something reads it or draws past them; the
    // rest of the frame is drawn as it comes.
    void DrawKeptFrame()
    {
        if (m_device3D && !m_resolved && m_frames.Pending()) {
            if (!ResolveFrame())
                m_frames.Forget();
            m_resolved = true;
        }
    }

    bool ResolveFrame()
    {
        if (SDL_GetRenderTarget(m_renderer) != m_target && SDL_SetRenderTarget(m_renderer, m_target) != 0)
            return false;
        return m_frames.Resolve(m_renderer);
    }

    // The output a whole unscaled picture of the software renderer is compared with and written
    // into directly: one that keeps the picture's pixel layout, so that its bytes are the ones
    // SDL's copy would leave (the spare byte too). Null where the present does not qualify.
    SDL_Surface* DirectOutput(const SDL_Rect& src, const SDL_Rect& dst, int outW, int outH) const
    {
        Uint32 streamFormat = SDL_PIXELFORMAT_UNKNOWN;
        if (!m_direct || !m_softwareRenderer || src.x != 0 || src.y != 0 || src.w != m_surfaceWidth ||
            src.h != m_surfaceHeight || dst.w != src.w || dst.h != src.h || dst.x < 0 || dst.y < 0 ||
            SDL_QueryTexture(m_stream, &streamFormat, nullptr, nullptr, nullptr) != 0 ||
            SDL_BYTESPERPIXEL(streamFormat) != 4)
            return nullptr;
        SDL_Surface* output = m_output ? m_output : (m_window ? SDL_GetWindowSurface(m_window) : nullptr);
        if (!output || !output->pixels || SDL_MUSTLOCK(output) || output->format->format != streamFormat ||
            output->w != outW || output->h != outH || dst.x + dst.w > output->w || dst.y + dst.h > output->h)
            return nullptr;
        return output;
    }

    static int SDLCALL WatchWindow(void* self, SDL_Event* event)
    {
        auto* device = static_cast<SdlVideoDevice*>(self);
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            event->window.windowID == device->m_windowId)
            ++device->m_windowSizeChanges;
        return 0;
    }

    bool NothingToShow()
    {
        ++m_stats.unchanged;
        return true;
    }

    void Count(const SDL_Rect& redrawn)
    {
        ++m_stats.shown;
        m_stats.lastRedrawn = {redrawn.x, redrawn.y, redrawn.x + redrawn.w, redrawn.y + redrawn.h};
        int64_t pixels = 0;
        if (m_device3D && !m_frames.Redrawn().Empty())
            for (const SDL_Rect& r : m_frames.Redrawn().Rects())
                pixels += int64_t(r.w) * r.h;
        else
            pixels = int64_t(redrawn.w) * redrawn.h;
        m_stats.lastRedrawnPixels = pixels;
    }

    void DestroyRetired()
    {
        for (SDL_Texture* texture : m_retired)
            SDL_DestroyTexture(texture);
        m_retired.clear();
    }

    bool Fail()
    {
        Close();
        return false;
    }

    // The streaming texture's format: the screen format, or the one the output already has
    // (the software renderer's target surface, else the renderer's first native format with the
    // same colour layout), so that showing it is a copy and not a per-pixel conversion.
    Uint32 StreamFormat(Uint32 surfaceFormat, bool software) const
    {
        if (software) {
            SDL_Surface* output = m_output ? m_output : (m_window ? SDL_GetWindowSurface(m_window) : nullptr);
            if (output && SameColourLayout(output->format->format, surfaceFormat))
                return output->format->format;
            return surfaceFormat;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(m_renderer, &info) == 0)
            for (Uint32 i = 0; i < info.num_texture_formats; ++i)
                if (SameColourLayout(info.texture_formats[i], surfaceFormat))
                    return info.texture_formats[i];
        return surfaceFormat;
    }

    bool SetWindowMode(const VideoOpenParams& params)
    {
        if (params.keepWindowMode)
            return true;
        if (!params.fullScreen) {
            SDL_SetWindowFullscreen(m_window, 0);
            return true;
        }
        SDL_DisplayMode wanted{};
        wanted.w = params.width;
        wanted.h = params.height;
        SDL_DisplayMode closest{}, desktop{}, current{};
        const int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
        // The desktop's own size needs no mode switch: covering the desktop keeps the picture
        // when the focus goes (SDL leaves a switched mode then, and a bare X server has no
        // window manager to give it back).
        const bool desktopSize = SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w == params.width &&
                                 desktop.h == params.height;
        if (!desktopSize && SDL_GetClosestDisplayMode(display, &wanted, &closest) && closest.w == params.width &&
            closest.h == params.height && SDL_SetWindowDisplayMode(m_window, &closest) == 0) {
            // A switched mode SDL left when the focus went still has the window's full-screen
            // flag, and setting the flag again would do nothing: leave it first.
            const Uint32 flags = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            if (flags == SDL_WINDOW_FULLSCREEN && SDL_GetCurrentDisplayMode(display, &current) == 0 &&
                (current.w != closest.w || current.h != closest.h))
                SDL_SetWindowFullscreen(m_window, 0);
            if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0)
                return true;
        }
        // The desktop's size, or no such mode to switch to: cover the desktop and let Present
        // scale.
        return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }

    SDL_BlendMode BlendMode() const
    {
        if (!m_blend)
            return SDL_BLENDMODE_NONE;
        return m_destinationBlend == VideoDestinationBlend::One ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }

    bool DrawVertices(VideoPrimitive primitive, uint32_t vertexFormat, const VideoVertex* vertices, int count,
                      const SDL_Rect* clip)
    {
        m_points.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            float x = vertices[i].x, y = vertices[i].y;
            if (vertexFormat == kVertexUntransformed)
                ToTarget(x, y);
            SDL_Vertex& p = m_points[size_t(i)];
            p.position = {x + m_pixelOffset, y + m_pixelOffset};
            const uint32_t c = vertices[i].diffuse;
            p.color = {Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24)};
            p.tex_coord = {vertices[i].u, vertices[i].v};
        }
        SdlFrameRecorder::State state;
        state.texture = {m_current ? m_current->texture : nullptr, m_current ? m_current->serial : 0};
        state.blend = BlendMode();
        state.scale = m_filter == VideoFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        state.clip = clip;
        if (state.texture.texture && primitive == VideoPrimitive::TriangleStrip && count == 4 && CopyRect(state))
            return true;
        if (primitive == VideoPrimitive::TriangleList)
            return Geometry(state, count - count % 3, nullptr, 0);
        m_indices.clear();
        for (int i = 2; i < count; ++i) {
            if (primitive == VideoPrimitive::TriangleFan)
                m_indices.insert(m_indices.end(), {0, i - 1, i});
            else if (i % 2 == 0)
                m_indices.insert(m_indices.end(), {i - 2, i - 1, i});
            else
                m_indices.insert(m_indices.end(), {i - 1, i - 2, i});
        }
        return Geometry(state, count, m_indices.data(), int(m_indices.size()));
    }

    bool Geometry(const SdlFrameRecorder::State& state, int count, const int* indices, int indexCount)
    {
        if (m_resolved)
            return m_frames.DrawNowGeometry(m_renderer, state, m_points.data(), count, indices, indexCount);
        m_frames.Geometry(state, m_points.data(), count, indices, indexCount);
        return true;
    }

    // An upright textured quad whose texels fall on whole texture pixels is a plain copy: the
    // software rasteriser samples triangles only approximately, copies exactly.
    bool CopyRect(const SdlFrameRecorder::State& state)
    {
        const SDL_Vertex* p = m_points.data();
        if (p[0].position.x != p[1].position.x || p[2].position.x != p[3].position.x ||
            p[0].position.y != p[2].position.y || p[1].position.y != p[3].position.y ||
            p[0].tex_coord.x != p[1].tex_coord.x || p[2].tex_coord.x != p[3].tex_coord.x ||
            p[0].tex_coord.y != p[2].tex_coord.y || p[1].tex_coord.y != p[3].tex_coord.y ||
            p[0].position.x >= p[2].position.x || p[0].position.y >= p[1].position.y ||
            p[0].tex_coord.x >= p[2].tex_coord.x || p[0].tex_coord.y >= p[1].tex_coord.y)
            return false;
        for (int i = 1; i < 4; ++i)
            if (std::memcmp(&p[i].color, &p[0].color, sizeof(SDL_Color)) != 0)
                return false;
        const float tw = float(m_current->width), th = float(m_current->height);
        const float su = p[0].tex_coord.x * tw, sv = p[0].tex_coord.y * th;
        const float eu = p[2].tex_coord.x * tw, ev = p[1].tex_coord.y * th;
        if (su != float(int(su)) || sv != float(int(sv)) || eu != float(int(eu)) || ev != float(int(ev)))
            return false;
        const SDL_Rect src{int(su), int(sv), int(eu) - int(su), int(ev) - int(sv)};
        SDL_FRect dst{p[0].position.x, p[0].position.y, p[2].position.x - p[0].position.x,
                      p[1].position.y - p[0].position.y};
        // The software renderer truncates the corner toward zero, which moves a copy that
        // starts left of or above the target by one pixel; the first covered pixel is the floor.
        if (m_pixelOffset != 0.5f) {
            dst.x = std::floor(dst.x);
            dst.y = std::floor(dst.y);
        }
        if (m_resolved)
            return m_frames.DrawNowCopy(m_renderer, state, p[0].color, src, dst);
        m_frames.Copy(state, p[0].color, src, dst);
        return true;
    }

    // Untransformed positions through world, view and projection, then the viewport.
    void ToTarget(float& x, float& y) const
    {
        float p[4] = {x, y, 0, 1};
        for (int t = 0; t < 3; ++t) {
            const VideoMatrix& m = m_transforms[t];
            float q[4];
            for (int c = 0; c < 4; ++c)
                q[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + p[3] * m.m[3][c];
            std::memcpy(p, q, sizeof p);
        }
        const float w = p[3] != 0 ? p[3] : 1;
        x = (p[0] / w + 1) * 0.5f * float(m_viewport.Width()) + float(m_viewport.left);
        y = (1 - p[1] / w) * 0.5f * float(m_viewport.Height()) + float(m_viewport.top);
    }

    bool m_memory = false;
    HeadlessVideoConfig m_config;
    SDL_Window* m_window = nullptr;
    Uint32 m_windowId = 0;
    SDL_Surface* m_output = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_target = nullptr;
    SDL_Texture* m_stream = nullptr;
    SDL_Texture* m_save = nullptr;
    Uint32 m_surfaceFormat = SDL_PIXELFORMAT_RGB888; // the render surface's pixels
    bool m_direct = false;    // the render surface is the streaming texture's own memory
    bool m_locked = false;
    uint8_t* m_directBits = nullptr;
    std::vector<uint8_t> m_surface;
    int m_surfacePitch = 0;
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    bool m_open = false;
    bool m_device3D = false;
    VideoMode m_mode;
    VideoPixelFormat m_screenFormat;
    VideoRect m_viewport;
    VideoMatrix m_transforms[3];
    bool m_blend = false;
    VideoDestinationBlend m_destinationBlend = VideoDestinationBlend::InverseSourceAlpha;
    float m_pixelOffset = 0.5f;
    VideoFilter m_filter = VideoFilter::Point;
    SdlTexture* m_current = nullptr;
    std::vector<SdlTexture*> m_textures;
    std::vector<SDL_Vertex> m_points;
    std::vector<int> m_indices;
    bool m_softwareRenderer = false;
    bool m_windowed3D = false; // open with a 3D device in a window
    SdlFrameRecorder m_frames;
    SdlGlxSubBuffer m_subBuffer;         // partial presents of the 3D path, where the window has them
    std::vector<SDL_Rect> m_shownParts;
    bool m_resolved = false;            // this frame's kept draws are on the target
    uint64_t m_lastLateHash = 0;        // draws made after the kept ones, at the last present
    std::vector<SDL_Texture*> m_retired; // destroyed while a kept draw still read them
    bool m_mustShow = true;             // the output lost the picture
    int m_lastGeometry[10] = {};
    // The software picture as last shown, where the output does not hold it itself.
    std::vector<uint8_t> m_shown;
    // What identifies the output the software picture was last written into directly.
    struct OutputState {
        SDL_Surface* surface = nullptr;
        void* pixels = nullptr;
        int w = 0, h = 0, pitch = 0;
        Uint32 format = 0;
        unsigned sizeChanges = 0;
        static OutputState Of(SDL_Surface* s, unsigned sizeChanges)
        {
            return s ? OutputState{s, s->pixels, s->w, s->h, s->pitch, s->format->format, sizeChanges}
                     : OutputState{};
        }
        bool operator==(const OutputState&) const = default;
    };
    OutputState m_lastOutput;
    // SDL_WINDOWEVENT_SIZE_CHANGED of our window, while watched (event watches run on the thread
    // that pushes the event).
    std::atomic<unsigned> m_windowSizeChanges{0};
    bool m_watching = false;
    VideoPresentStats m_stats;
};

} // namespace

std::unique_ptr<VideoDevice> CreateSdlVideoDevice()
{
    return std::make_unique<SdlVideoDevice>(nullptr);
}

std::unique_ptr<VideoDevice> CreateHeadlessVideoDevice(const HeadlessVideoConfig& config)
{
    return std::make_unique<SdlVideoDevice>(&config);
}

std::unique_ptr<VideoDevice> CreateDefaultVideoDevice()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return CreateSdlVideoDevice();
    // A machine without a display has no 3D adapter either.
    HeadlessVideoConfig config;
    config.has3D = false;
    return CreateHeadlessVideoDevice(config);
}

bool NoDisplayDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL unloads the GL library with the last GL window, and the GL library then unloads its DRI
// driver. The driver keeps allocations for the life of the process that only its own data points
// to; once it is unmapped they read as leaks to the leak checker, and the next GL window loads
// and sets up the driver again. The GL library itself still goes as SDL asks.
void KeepGlDriversLoaded()
{
    static bool kept = false;
    if (kept)
        return;
    std::vector<std::string> drivers;
    // Collected first: dlopen is not called while the loader walks its list.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            const size_t slash = path.rfind('/');
            const std::string_view folder = slash == std::string_view::npos ? "" : path.substr(0, slash);
            const std::string_view suffix = "_dri.so";
            // Mesa's drivers: <name>_dri.so, in a folder named dri.
            const bool driFile = path.size() > suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
            const bool driFolder = folder.size() >= 4 && folder.substr(folder.size() - 4) == "/dri";
            if (driFile || driFolder)
                static_cast<std::vector<std::string>*>(data)->emplace_back(path);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        if (dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
            kept = true;
}

} // namespace qg::platform
