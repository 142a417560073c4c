/*
 * Opens and closes the video device and carries each frame from drawing to the screen, over a 3D
 * path or one of two software paths. Open releases the old state, then CreateDevice runs the
 * capability test, picks the path and has SetUpSurfaces choose a mode. A frame is drawn between
 * BeginScene and EndScene and shown by Present, which also saves, draws and takes back the cursor.
 * A failing device call usually ends in Release, and the next BeginScene or Present reopens the
 * device through EnsureDevice. The settings live inside the stored request, so what one open
 * changes is seen by the next.
 */
#include "engine/display/CQGDisplay.h"

#include "engine/base/CQGString.h"
#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGImageText.h"
#include "engine/display/CQGSoftwareDraw.h"
#include "engine/display/ImagePrimitives.h"
#include "engine/base/QGFrameFlags.h"
#include "platform/MulDiv.h"
#include "platform/Window.h"

#include <algorithm>
#include <cstring>

using qg::platform::VideoDevice;
using qg::platform::VideoOpenParams;
using qg::platform::VideoPixelFormat;
using qg::platform::VideoRect;

namespace {

// A function-local static is built on first use, so the factory can be replaced from other
// start-up code whatever the initialization order.
VideoDeviceFactory& Factory()
{
    static VideoDeviceFactory factory = [] {
        return std::shared_ptr<VideoDevice>(qg::platform::CreateDefaultVideoDevice());
    };
    return factory;
}

// The display the particle batches of images draw on.
CQGDisplay* s_current = nullptr;

VideoRect ToVideo(const QGRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// Only a display that has no device yet asks the factory, in CreateDevice; one already holding a
// device keeps it. An empty factory makes the open fail with kDisplayNoDirectDraw.
void SetVideoDeviceFactory(VideoDeviceFactory factory)
{
    Factory() = std::move(factory);
}

CQGDisplay::CQGDisplay()
{
    s_current = this;
}

// The current display is cleared only if it is this one: with A made and then B, destroying A
// leaves B current.
CQGDisplay::~CQGDisplay()
{
    Shutdown();
    if (s_current == this)
        s_current = nullptr;
}

CQGDisplay* CQGDisplay::Current() { return s_current; }

// The old device must be released before the pointer changes, since Release frees textures and
// closes through m_video.
void CQGDisplay::SetVideoDevice(std::shared_ptr<VideoDevice> device)
{
    Release(false);
    m_video = std::move(device);
}

int32_t CQGDisplay::Open(const CQGDisplayRequest& request)
{
    s_current = this;
    // EnsureDevice passes m_request itself, so the copy is skipped then. From here on m_settings,
    // a reference into m_request, holds this request's settings.
    if (&request != &m_request)
        m_request = request;
    CQGDisplaySettings& s = m_settings;
    const bool fullScreen = request.fullScreen;
    // A 1080 x 1920 desktop takes this branch. It turns acceleration on because CreateDevice
    // refuses such a screen without the 3D path.
    if (fullScreen && s.screenWidth < s.screenHeight) {
        // A portrait desktop is usable only with the picture scaled into it.
        s.wideScreen = true;
        s.wideScreenAvailable = true;
        s.hardwareAcceleration = true;
    }
    m_keepDesktopDepth = request.keepDesktopDepth;
    // Must come before CreateDevice sets m_direct3DActive anew: Release reads the old value to
    // decide whether the images' software copies go too.
    Release(true);

    if (fullScreen) {
        m_scaled = s.customSize;
        ComputePresentationRect(s);
    } else {
        m_presentation = kLogicalScreenRect;
    }
    // Checked after the release, so a request without a window still closes the previous device.
    if (m_request.window == qg::platform::kNoWindow)
        return kDisplayNoMainWindow;

    m_fullScreen = fullScreen;
    s.fullScreen = fullScreen;
    int32_t result = CreateDevice();
    if (result < 0)
        return result;

    // Starts from a fresh layout, so limits of an earlier 3D device don't carry over into a
    // software open.
    m_textureFormat = CQGTextureFormat{};
    m_textureFormat.direct3D = m_direct3DActive;
    m_textureFormat.textureManagement = s.useDDTM;
    if (m_direct3DActive) {
        const qg::platform::VideoCaps caps = m_video->Caps();
        // Narrows the device's limits to 32 at the least and 512 at the most: a device offering 1
        // to 4096 is used from 32 to 512.
        m_textureFormat.minWidth = std::max(caps.minTextureWidth, 32);
        m_textureFormat.minHeight = std::max(caps.minTextureHeight, 32);
        m_textureFormat.maxWidth = std::min(caps.maxTextureWidth, 512);
        m_textureFormat.maxHeight = std::min(caps.maxTextureHeight, 512);
        m_textureFormat.squareOnly = caps.squareOnly;
        const int kinds = DiscoverTextureFormats(m_video->TextureFormats());
        // A format with alpha is required. If only 565 was found, kinds is 4, and 4 & (2 | 1) is
        // 0, so the open fails.
        if (!(kinds & (kTextureKind8888 | kTextureKind4444))) {
            Release(true);
            return kDisplayNoTextureFormat;
        }
        m_textureFormat.hasArgb8888 = (kinds & kTextureKind8888) != 0;
        m_textureFormat.hasRgb565 = (kinds & kTextureKind565) != 0;
    }
    // Lifts the block that EnsureDevice sets after a failed recovery, so later device losses are
    // handled again.
    m_restoreFailed = false;
    g_needsRedraw = true;
    return 0;
}

// Takes the first match of each kind in the device's order and returns the kinds as a bit set.
// 8888 wins over 4444 as the alpha format wherever the two stand in the list.
int CQGDisplay::DiscoverTextureFormats(const std::vector<VideoPixelFormat>& formats)
{
    m_alphaTextureFormat = {16, 0xF00, 0xF0, 0xF, 0xF000, 0, 0};
    m_opaqueTextureFormat = {};
    int found = 0;
    for (const VideoPixelFormat& f : formats) {
        if ((f.flags & 0xE0000) || f.fourCC || f.bitCount < 16)
            continue;
        if (!(found & kTextureKind8888) && f.bitCount == 32 && f.alpha == 0xFF000000u &&
            f.red == 0xFF0000 && f.green == 0xFF00 && f.blue == 0xFF) {
            m_alphaTextureFormat = f;
            found |= kTextureKind8888;
        } else if (!(found & kTextureKind4444) && f.bitCount == 16 && f.alpha == 0xF000 &&
                   f.red == 0xF00 && f.green == 0xF0 && f.blue == 0xF) {
            // A 4444 format listed after 8888 is still reported in the result but doesn't replace
            // the better alpha format.
            if (!(found & kTextureKind8888))
                m_alphaTextureFormat = f;
            found |= kTextureKind4444;
        } else if (!(found & kTextureKind565) && f.bitCount == 16 && f.alpha == 0 && f.red == 0xF800 &&
                   f.green == 0x7E0 && f.blue == 0x1F) {
            m_opaqueTextureFormat = f;
            found |= kTextureKind565;
        }
        if (found == (kTextureKind8888 | kTextureKind4444 | kTextureKind565))
            break;
    }
    // A bit count of 0 marks that there is no opaque format.
    if (!(found & kTextureKind565))
        m_opaqueTextureFormat.bitCount = 0;
    return found;
}

bool CQGDisplay::Test3DCapability()
{
    if (!m_video)
        return false;
    // An override replaces the whole test, so neither the window nor the settings are touched
    // then.
    if (const CapabilityTestOverride& test = Get3DCapabilityTestOverride())
        return test(*m_video);
    void* window = qg::platform::GetNativeWindow(m_request.window);
    return Run3DCapabilityTest(*this, *m_video, window, m_settings, m_request.facts);
}

int32_t CQGDisplay::CreateDevice()
{
    if (!m_video)
        m_video = Factory() ? Factory()() : nullptr;
    if (!m_video)
        return kDisplayNoDirectDraw;
    // Raised before anything can fail, so tiles uploaded under an earlier open count as outdated
    // and are uploaded again.
    ++m_deviceGeneration;
    // Has to run before hardwareAcceleration is read below, because a warning in the test switches
    // that setting off.
    m_direct3DCapable = Test3DCapability();
    const CQGDisplaySettings& s = m_settings;
    if (!m_direct3DCapable && m_fullScreen && s.screenWidth < s.screenHeight)
        return kDisplayNoDirectDraw;
    m_direct3DActive = m_direct3DCapable && s.hardwareAcceleration;

    int32_t result = SetUpSurfaces();
    if (result < 0) {
        Release(true);
        return result;
    }
    if (m_direct3DActive) {
        m_video->SetViewport(ToVideo(m_screenRect));
        if (m_scaled || m_viewTransformOn)
            SetScaledTransforms();
        m_video->Clear(0xFF000000u, nullptr);
    }
    return 0;
}

// Picks the converter by bit count and colour masks, ignoring alpha. Mode 0 needs no conversion, 1
// is 24-bit, 2 is 565, 3 is 555, and 4 covers the rest through derived shifts.
int CQGDisplay::ConversionModeFor(const VideoPixelFormat& f)
{
    if (f.bitCount == 32 && f.red == 0xFF0000 && f.green == 0xFF00 && f.blue == 0xFF)
        return 0;
    if (f.bitCount == 24 && f.red == 0xFF0000 && f.green == 0xFF00 && f.blue == 0xFF)
        return 1;
    if (f.bitCount == 16 && f.red == 0xF800 && f.green == 0x7E0 && f.blue == 0x1F)
        return 2;
    if (f.bitCount == 16 && f.red == 0x7C00 && f.green == 0x3E0 && f.blue == 0x1F)
        return 3;
    return 4;
}

// Chooses size and depth, opens the device, then sets up what the path needs: a cursor save
// surface for 3D, or a memory back buffer for modes 1 to 4. On failure it returns a code and
// leaves the cleanup to CreateDevice.
int32_t CQGDisplay::SetUpSurfaces()
{
    CQGDisplaySettings& s = m_settings;
    VideoOpenParams params;
    params.nativeWindow = qg::platform::GetNativeWindow(m_request.window);
    params.fullScreen = m_fullScreen;
    params.device3D = m_direct3DActive;
    params.waitVerticalBlank = m_waitForVerticalBlank;
    if (m_fullScreen) {
        int depth = 0;
        if (m_keepDesktopDepth) {
            depth = s.desktopDepth;
        } else {
            // Once a scaled mode has been chosen, later opens skip this search and go straight to
            // ChooseScaledMode.
            if (!m_scaledModeChosen) {
                const bool screenSize = m_scaled && m_direct3DActive;
                depth = FindBestDepth(screenSize ? s.screenWidth : 1024, screenSize ? s.screenHeight : 768);
            }
            if (depth == 0 || m_scaledModeChosen) {
                // ChooseScaledMode overwrites the screen size, with 0 x 0 when it finds nothing,
                // so the desktop size is kept to put back.
                const int desktopWidth = s.screenWidth, desktopHeight = s.screenHeight;
                depth = ChooseScaledMode(!(s.wideScreen && m_direct3DActive), s);
                if (s.screenWidth == 0 || s.screenHeight == 0) {
                    // Only modes wider than 4:3 (a 16:9 monitor, a virtual X server with the one
                    // desktop mode): the largest of them, the picture pillar-boxed, rather than
                    // no full screen at all.
                    s.screenWidth = desktopWidth;
                    s.screenHeight = desktopHeight;
                    depth = ChooseScaledMode(false, s);
                }
                if (s.screenWidth == 0 || s.screenHeight == 0) {
                    // The desktop size stays for the retries and the next switch.
                    s.screenWidth = desktopWidth;
                    s.screenHeight = desktopHeight;
                    return kDisplayNoDesktopSize;
                }
                m_scaled = true;
                m_scaledModeChosen = true;
                ComputePresentationRect(s);
                m_scaledDepthNot32 = depth != 32;
            }
        }
        // A custom size alone isn't enough in software: without 3D and without a chosen scaled
        // mode the display opens at 1024 x 768, and m_scaled is dropped to match.
        if (m_scaled && (m_direct3DActive || m_scaledModeChosen)) {
            params.width = s.screenWidth;
            params.height = s.screenHeight;
        } else {
            params.width = 1024;
            params.height = 768;
            m_scaled = false;
        }
        params.depth = depth;
        m_modeDepth = depth;
        m_screenRect = {0, 0, params.width, params.height};
        m_destination = m_screenRect;
    } else {
        m_screenRect = kLogicalScreenRect;
        params.width = 1024;
        params.height = 768;
        params.depth = s.desktopDepth;
        m_modeDepth = s.desktopDepth;
    }
    if (!m_video->Open(params))
        return kDisplayNoInterface;

    // The screen format is known only once the device is open. The 3D path counts as mode 0, so it
    // gets no back buffer.
    m_conversionMode = m_direct3DActive ? 0 : ConversionModeFor(m_video->ScreenFormat());
    if (m_conversionMode == 4) {
        const VideoPixelFormat f = m_video->ScreenFormat();
        DeriveScreenFormatShifts(m_conversionShifts, f.bitCount, f.red, f.green, f.blue, f.alpha);
    }

    // Zero sizes mean no save surface. If creating it fails they stay zero, and the cursor code
    // then skips saving and restoring.
    m_saveSlotWidth = m_saveSlotHeight = 0;
    m_savedRects[0] = m_savedRects[1] = QGRect{};
    if (m_direct3DActive && s.customCursor) {
        int w = 32, h = 32;
        if (m_fullScreen && m_scaled) {
            // The extra pixel covers rounding, as CursorScreenRect cuts each corner to whole
            // pixels separately. A presentation 1280 wide gives 32 * 1280 / 1024 + 1 = 41.
            w = qg::platform::MulDiv(32, m_presentation.right - m_presentation.left, 1024) + 1;
            h = qg::platform::MulDiv(32, m_presentation.bottom - m_presentation.top, 768) + 1;
        }
        // Twice the width, for two slots side by side; slot n starts at n * m_saveSlotWidth.
        if (m_video->CreateSaveSurface(2 * w, h)) {
            m_saveSlotWidth = w;
            m_saveSlotHeight = h;
        }
    }

    // In mode 0 the target stays null until BeginScene locks the surface. In modes 1 to 4 it is
    // the back buffer, which keeps its pixels between frames.
    m_drawTarget = nullptr;
    m_drawPitch = 0;
    if (m_conversionMode != 0) {
        m_backBufferStride = imgprim::AlignedStride(kScreenWidth, 4);
        m_backBuffer = imgprim::AllocAligned(size_t(m_backBufferStride) * kScreenHeight);
        if (!m_backBuffer)
            return kDisplayNoBackBufferMemory;
        std::memset(m_backBuffer, 0, size_t(m_backBufferStride) * kScreenHeight);
        m_drawTarget = m_backBuffer;
        m_drawPitch = m_backBufferStride;
    }
    return 0;
}

// Frees the images' device data and the line caches first and closes the device last, because the
// textures belong to it. The images stay registered and can be uploaded again.
void CQGDisplay::Release(bool /*restoreCooperation*/)
{
    // The device's exclusive use ends with Close; there is no separate cooperation level.
    auto dropDeviceData = [this](CQGImage* image) {
        if (!image)
            return;
        image->FreeTextureTiles();
        // m_direct3DActive still describes the open being undone; only the software path's copies
        // are dropped here.
        if (!m_direct3DActive) {
            imgprim::FreeAligned(image->softwareCopy);
            image->softwareCopy = nullptr;
            image->softwareCopyValid = 0;
        }
    };
    for (auto& [id, image] : m_images)
        dropDeviceData(image.get());
    for (CQGImage* image : m_offscreenImages)
        dropDeviceData(image);
    ReleaseLineCaches();
    ReleaseDeviceObjects();
}

void CQGDisplay::ReleaseDeviceObjects()
{
    if (m_video) {
        m_video->DestroySaveSurface();
        m_video->Close();
    }
    m_saveSlotWidth = m_saveSlotHeight = 0;
    imgprim::FreeAligned(m_backBuffer);
    m_backBuffer = nullptr;
    m_drawTarget = nullptr;
    m_drawPitch = 0;
    m_inScene = false;
}

// Images and fonts go while the device is still open, before Release closes it.
void CQGDisplay::Shutdown()
{
    DeleteAllFonts();
    DeleteAllImages();
    Release(false);
    SoftwareScratch().Free();
    m_inScene = false;
}

int CQGDisplay::GetRefreshRate() const
{
    const int rate = m_video ? m_video->RefreshRate() : -1;
    return rate > 0 ? rate : -1;
}

// Returns true when a device is open, reopening a lost one if needed: first in the same window,
// then in one made by recreateWindow. While held or after a failed recovery it returns false at
// once.
bool CQGDisplay::EnsureDevice()
{
    if (m_heldClosed || m_restoreFailed)
        return false;
    if (HasDevice())
        return true;
    if (m_request.window == qg::platform::kNoWindow)
        return false;
    m_request.fullScreen = m_fullScreen;
    int32_t result = Open(m_request);
    if (result >= 0)
        return true;
    if (recreateWindow) {
        m_request.window = recreateWindow(m_fullScreen);
        // If recreateWindow gave kNoWindow, this open fails with kDisplayNoMainWindow and the
        // recovery counts as failed.
        result = Open(m_request);
        if (result >= 0)
            return true;
    }
    // Trying again at every frame would make the window again and again for ever, a black
    // screen that hears neither the close box nor a signal.
    m_restoreFailed = true;
    if (deviceUnusable)
        deviceUnusable(result);
    return false;
}

// Only a true result may be followed by drawing and EndScene. On a device failure everything is
// released, so the frame is lost and the next one tries a reopen.
bool CQGDisplay::BeginScene(bool clear, bool applyViewTransform)
{
    if (!EnsureDevice())
        return false;
    if (m_direct3DActive) {
        if ((clear && !m_video->Clear(0xFF000000u, nullptr)) || !m_video->BeginScene()) {
            Release(true);
            return false;
        }
        m_video->SetAlphaBlend(false);
        m_video->SetFilter(qg::platform::VideoFilter::Point);
        m_video->SetTexture(nullptr);
        if (m_viewTransformOn && applyViewTransform)
            m_video->SetTransform(qg::platform::VideoTransform::World, m_world);
    } else if (m_conversionMode == 0) {
        // The locked address and pitch hold for this scene only, so both are fetched each time;
        // EndScene unlocks.
        uint8_t* bits = nullptr;
        int pitch = 0;
        if (!m_video->Lock(bits, pitch)) {
            Release(true);
            return false;
        }
        m_drawTarget = bits;
        m_drawPitch = pitch;
    }
    m_inScene = true;
    return true;
}

void CQGDisplay::EndScene(bool restoreWorldTransform)
{
    // The device may have been released during the scene, and then there is nothing to unlock or
    // end.
    if (!HasDevice()) {
        m_inScene = false;
        return;
    }
    if (m_direct3DActive) {
        if (m_viewTransformOn && restoreWorldTransform)
            m_video->SetTransform(qg::platform::VideoTransform::World, qg::platform::VideoMatrix{});
        m_video->EndScene();
    } else if (m_conversionMode == 0) {
        m_video->Unlock();
    }
    m_inScene = false;
}

// Locks the screen surface and writes the whole back buffer to it in the screen's format. On false
// nothing was written, and Present releases the device.
bool CQGDisplay::ConvertBackBuffer()
{
    uint8_t* bits = nullptr;
    int pitch = 0;
    if (!m_backBuffer || !m_video->Lock(bits, pitch))
        return false;
    switch (m_conversionMode) {
    case 1:
        CopyRowsBgr(kScreenHeight, m_backBufferStride, pitch, m_backBuffer, bits, kScreenWidth);
        break;
    case 2:
        ConvertScreen565(m_backBuffer, m_backBufferStride, bits, pitch);
        break;
    case 3:
        ConvertScreen555(m_backBuffer, m_backBufferStride, bits, pitch);
        break;
    default:
        ConvertScreenGeneric(m_conversionShifts, m_backBuffer, m_backBufferStride, bits, pitch);
        break;
    }
    m_video->Unlock();
    return true;
}

void CQGDisplay::PresentBlack()
{
    if (m_video && m_video->PresentBlack())
        g_needsRedraw = true;
}

void CQGDisplay::Present()
{
    ++m_presentCount;
    if (!EnsureDevice())
        return;
    if (m_conversionMode != 0 && !ConvertBackBuffer()) {
        Release(true);
        return;
    }
    const bool customCursor = m_direct3DActive && m_settings.customCursor;
    const VideoRect visible = ToVideo(m_visibleArea);
    const VideoRect* source = nullptr;
    VideoRect destination = ToVideo(m_screenRect);
    // In software the picture goes to the presentation rectangle or the logical screen. With a
    // view transform, just the visible area is taken and stretched over the whole screen.
    if (!m_direct3DActive) {
        // The software surface holds the logical picture; the device stretches it.
        destination = ToVideo(m_scaledModeChosen && m_fullScreen ? m_presentation : kLogicalScreenRect);
        if (m_viewTransformOn) {
            source = &visible;
            destination = ToVideo(m_fullScreen ? m_screenRect : kLogicalScreenRect);
        }
    }
    // The device keeps one render surface that survives presents, so the cursor is saved
    // and restored in slot 0 in both full screen and a window.
    if (customCursor) {
        // Saved after the frame is drawn and before the cursor is, so the slot holds the picture
        // without it.
        SaveCursorSlot(0);
        DrawCursor();
    }
    m_video->SetWaitVerticalBlank(m_waitForVerticalBlank && !m_fullScreen);
    const bool shown = m_video->Present(source, destination);
    if (customCursor) {
        if (m_fullScreen)
            ++m_flipCounter;
        // Takes the cursor off the render surface again, or the next frame, if it redraws only
        // parts, would keep a stale cursor.
        RestoreCursorSlot(0);
    }
    if (!shown)
        Release(true);
}

// The cursor's rectangle in screen pixels, cut to the screen: in an unscaled 1024-wide mode, 1010
// to 1042 becomes 1010 to 1024. Wholly outside, it comes out empty.
QGRect CQGDisplay::CursorScreenRect() const
{
    QGRect r = m_cursorRect;
    if (m_fullScreen && m_scaled) {
        const CQGVector2 a = m_logicalToScreen.TransformPoint(float(r.left), float(r.top));
        const CQGVector2 b = m_logicalToScreen.TransformPoint(float(r.right), float(r.bottom));
        r = {int(a.x), int(a.y), int(b.x), int(b.y)};
    }
    r.left = std::max(r.left, m_screenRect.left);
    r.top = std::max(r.top, m_screenRect.top);
    r.right = std::min(r.right, m_screenRect.right);
    r.bottom = std::min(r.bottom, m_screenRect.bottom);
    return r;
}

void CQGDisplay::SaveCursorSlot(int slot)
{
    // Emptied first, so that after any early return RestoreCursorSlot does nothing instead of
    // putting back old pixels.
    m_savedRects[slot] = QGRect{};
    if (IsEmptyRect(m_cursorRect))
        return;
    const QGRect r = CursorScreenRect();
    if (IsEmptyRect(r))
        return;
    // A larger rectangle would run over the slot's bounds and, from slot 0, into slot 1.
    if (r.right - r.left > m_saveSlotWidth || r.bottom - r.top > m_saveSlotHeight)
        return;
    if (m_video->SaveRect(ToVideo(r), slot * m_saveSlotWidth))
        m_savedRects[slot] = r;
}

void CQGDisplay::DrawCursor()
{
    if (m_cursorImageId < 0)
        return;
    // Neither clears, which would wipe the finished frame, nor applies the view transform.
    if (!BeginScene(false, false))
        return;
    const QGRect wide{-65535, -65535, 65535, 65535};
    DrawImageById(m_cursorImageId, m_cursorRect.left, m_cursorRect.top, m_fullScreen && m_scaled ? &wide : nullptr);
    EndScene(false);
}

void CQGDisplay::RestoreCursorSlot(int slot)
{
    const QGRect& r = m_savedRects[slot];
    if (m_saveSlotWidth == 0 || m_saveSlotHeight == 0 || IsEmptyRect(r))
        return;
    if (HasDevice())
        m_video->RestoreRect(slot * m_saveSlotWidth, ToVideo(r));
}

// Works from the slot the last Present filled. The slot isn't emptied, so a second call puts the
// same pixels back.
void CQGDisplay::EraseCursor()
{
    if (!HasDevice() || !m_direct3DActive)
        return;
    // One persistent render surface: restoring slot 0 and showing it puts the screen back.
    const QGRect& r = m_savedRects[0];
    if (m_saveSlotWidth == 0 || IsEmptyRect(r))
        return;
    m_video->RestoreRect(0, ToVideo(r));
    m_video->Present(nullptr, ToVideo(m_screenRect));
}
