/*
 * Stands in for a real video device in tests. A test sets the public settings, runs the drawing
 * code against the VideoDevice interface, then reads the recorded calls. Simple setters and
 * getters work directly on the same public fields the test sees, while open state, blending,
 * filter, bound texture and pixels are private. The records aren't cleared by Open or Close, so
 * they build up over the object's life.
 */
#pragma once
// A video device that draws nothing and keeps what it was told: every clear, state change and
// submitted vertex, for geometry tests of the drawing code. Modes, formats and failures come
// from the test.
#include "platform/VideoDevice.h"

#include <functional>
#include <string>
#include <vector>

namespace qg::platform {

class RecordingVideoDevice final : public VideoDevice {
public:
    // One DrawPrimitive call with the state in force when it was made; later state changes don't
    // alter it.
    struct Draw {
        VideoPrimitive primitive = VideoPrimitive::TriangleStrip;
        uint32_t vertexFormat = 0;
        std::vector<VideoVertex> vertices;
        // Borrowed: the texture may have been destroyed by the time the test looks.
        VideoTexture* texture = nullptr;
        VideoFilter filter = VideoFilter::Point;
        bool alphaBlend = false;
        VideoDestinationBlend destinationBlend = VideoDestinationBlend::InverseSourceAlpha;
        VideoRect viewport;
    };
    struct ClearCall {
        uint32_t argb = 0;
        // True when Clear was given no rectangle; rect then keeps its default.
        bool whole = true;
        VideoRect rect;
    };

    // Test settings.
    VideoMode desktop{1024, 768, 32, 60};
    std::vector<VideoMode> modes{{1024, 768, 32, 60}};
    std::vector<VideoPixelFormat> textureFormats{{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 0},
                                                 {16, 0xF00, 0xF0, 0xF, 0xF000, 0, 0},
                                                 {16, 0xF800, 0x7E0, 0x1F, 0, 0, 0}};
    // Its bitCount sizes the surface in Open and the pitch in Lock, so set it before opening and
    // leave it until Close. At 32 bits the pitch is 1024 * 4 = 4096.
    VideoPixelFormat screenFormat{32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0};
    VideoCaps caps{1, 1, 2048, 2048, false};
    bool has3D = true;
    bool failOpen = false;
    // When set, an open fails where it answers true (a failure per mode, depth or 3D device).
    std::function<bool(const VideoOpenParams&)> failOpenIf;
    bool failPresent = false;
    bool failLock = false;
    int refreshRate = 60;

    // What happened.
    std::vector<VideoOpenParams> opens;
    int closes = 0;
    // Successful presents only; events has an entry for each Present call.
    int presents = 0;
    std::vector<Draw> draws;
    std::vector<ClearCall> clears;
    std::vector<std::string> events; // "open", "begin", "end", "present", "close", ...
    // One entry per SetFilter call, even when the filter stays the same.
    std::vector<VideoFilter> filterChanges;
    // Indexed by the VideoTransform value, which must be 0, 1 or 2.
    VideoMatrix transforms[3];
    VideoRect viewport;
    VideoRect lastPresentSource;
    bool lastPresentHadSource = false;
    VideoRect lastPresentDestination;
    // Created minus destroyed, so 0 at the end of a test means every texture was given back;
    // texturesCreated never goes down.
    int liveTextures = 0;
    int texturesCreated = 0;
    // The last UpdateTexture's texels, copied.
    std::vector<uint8_t> lastUpload;
    int lastUploadPitch = 0;
    // Starts at 0, 0 with the size asked for; reset by DestroySaveSurface and by closing an open
    // device.
    VideoRect saveSurface;
    // Pairs follow the argument order of their calls: source then x for a save, x then destination
    // for a restore.
    std::vector<std::pair<VideoRect, int>> saves;
    std::vector<std::pair<int, VideoRect>> restores;
    // Set by a successful Open as well as by SetWaitVerticalBlank.
    bool waitVerticalBlank = false;
    VideoDestinationBlend destinationBlend = VideoDestinationBlend::InverseSourceAlpha;

    VideoMode DesktopMode() override { return desktop; }
    std::vector<VideoMode> Modes() override { return modes; }
    int RefreshRate() override { return refreshRate; }
    bool Has3D() override { return has3D; }
    bool Open(const VideoOpenParams& params) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    VideoPixelFormat ScreenFormat() override { return screenFormat; }
    bool Lock(uint8_t*& bits, int& pitch) override;
    // Only logs; it doesn't check that a Lock came before.
    void Unlock() override { events.push_back("unlock"); }
    bool Present(const VideoRect* source, const VideoRect& destination) override;
    bool PresentBlack() override;
    void SetWaitVerticalBlank(bool wait) override { waitVerticalBlank = wait; }
    VideoCaps Caps() override { return caps; }
    std::vector<VideoPixelFormat> TextureFormats() override { return textureFormats; }
    VideoTexture* CreateTexture(VideoTexelFormat format, int width, int height) override;
    bool UpdateTexture(VideoTexture* texture, const uint8_t* texels, int pitch) override;
    void DestroyTexture(VideoTexture* texture) override;
    bool BeginScene() override;
    void EndScene() override { events.push_back("end"); }
    bool Clear(uint32_t argb, const VideoRect* rect) override;
    void SetViewport(const VideoRect& rect) override { viewport = rect; }
    VideoRect Viewport() const override { return viewport; }
    void SetTransform(VideoTransform which, const VideoMatrix& matrix) override
    {
        transforms[int(which)] = matrix;
    }
    VideoMatrix Transform(VideoTransform which) const override { return transforms[int(which)]; }
    void SetAlphaBlend(bool on) override { m_blend = on; }
    void SetDestinationBlend(VideoDestinationBlend blend) override { destinationBlend = blend; }
    void SetFilter(VideoFilter filter) override;
    bool SetTexture(VideoTexture* texture) override
    {
        // Keeps the pointer without owning it; null unbinds.
        m_texture = texture;
        return true;
    }
    bool DrawPrimitive(VideoPrimitive primitive, uint32_t vertexFormat, const VideoVertex* vertices,
                       int count) override;
    bool CreateSaveSurface(int width, int height) override;
    void DestroySaveSurface() override { saveSurface = {}; }
    bool SaveRect(const VideoRect& source, int x) override;
    bool RestoreRect(int x, const VideoRect& destination) override;
    // Nothing is drawn, so there is nothing to read; the caller's buffer is left untouched.
    bool ReadPixels(const VideoRect&, uint32_t*, int) override { return false; }

    VideoFilter CurrentFilter() const { return m_filter; }
    bool CurrentBlend() const { return m_blend; }

private:
    bool m_open = false;
    bool m_blend = false;
    VideoFilter m_filter = VideoFilter::Point;
    VideoTexture* m_texture = nullptr;
    // Filled only while open without 3D. Pointers handed out by Lock go stale at Close, and so at
    // the next Open too.
    std::vector<uint8_t> m_surface;
};

} // namespace qg::platform
