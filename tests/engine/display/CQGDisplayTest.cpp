/*
 * Exercises CQGDisplay against a test device that can be told to fail and that records what the
 * display asks of it. A test sets the shared settings and the device's properties, opens the
 * display, runs scenes and presents, then compares the device's records and the display's own
 * members with expected values. Screen formats, capabilities and settings take effect at an open,
 * so a test that changes them opens again. Several tests follow a device through loss, release and
 * reopening, which BeginScene does by itself when no device is held.
 */
#include "DisplayFixture.h"

#include <cstring>

using qg::platform::VideoPixelFormat;

namespace {

class Display : public DisplayFixture {};

TEST_F(Display, ConversionModePerScreenFormat)
{
    struct Case {
        VideoPixelFormat format;
        int mode;
    };
    // The colour masks decide the mode as well as the depth: with red in the high bits, 32-bit,
    // 24-bit, 565 and 555 give 0 to 3, while red in the low bits gives 4 at both 32 and 16 bits.
    const Case cases[] = {
        {{32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0}, 0},
        {{24, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0}, 1},
        {{16, 0xF800, 0x7E0, 0x1F, 0, 0, 0}, 2},
        {{16, 0x7C00, 0x3E0, 0x1F, 0, 0, 0}, 3},
        {{32, 0xFF, 0xFF00, 0xFF0000, 0, 0, 0}, 4},
        {{16, 0x1F, 0x7E0, 0xF800, 0, 0, 0}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQGDisplay::ConversionModeFor(c.format), c.mode) << c.format.bitCount << " " << c.format.red;
}

TEST_F(Display, SoftwareFullScreenOn565ConvertsABackBufferAndBgrxDrawsStraightIntoTheSurface)
{
    device->has3D = false;
    device->screenFormat = {16, 0xF800, 0x7E0, 0x1F, 0, 0, 0};
    OpenOk(true);
    EXPECT_FALSE(display->m_direct3DActive);
    EXPECT_EQ(display->m_conversionMode, 2);
    ASSERT_NE(display->m_drawTarget, nullptr); // the back buffer, before any lock
    ASSERT_TRUE(display->BeginScene(true, false));
    const QGRect pixel{5, 0, 6, 1};
    // The colour argument carries red in its low byte. At full strength red fills the top five
    // bits of a 565 texel, 31 << 11 = 0xF800, which is the value expected after Present has
    // converted the back buffer.
    display->ClearScreen(0x0000FF, &pixel); // pure red
    display->EndScene(true);
    display->Present();
    uint8_t* bits = nullptr;
    int pitch = 0;
    ASSERT_TRUE(device->Lock(bits, pitch));
    // The converter writes the last back-buffer row first, row k to row k.
    uint16_t texel = 0;
    // Column 5 starts at byte 10, at two bytes per pixel. Copying the bytes avoids any assumption
    // about how the pointer is aligned.
    std::memcpy(&texel, bits + 5 * 2, 2);
    EXPECT_EQ(texel, 0xF800);
    EXPECT_EQ(device->presents, 1);

    // Mode 0 needs no conversion, so after this second open the draw target stays null until
    // BeginScene points it at the locked surface.
    device->screenFormat = {32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 0};
    OpenOk(true);
    EXPECT_EQ(display->m_conversionMode, 0);
    EXPECT_EQ(display->m_drawTarget, nullptr); // no back buffer
    ASSERT_TRUE(display->BeginScene(true, false));
    ASSERT_TRUE(device->Lock(bits, pitch));
    EXPECT_EQ(display->m_drawTarget, bits);
    display->ClearScreen(0x00FF00, &pixel);
    // Pixels are laid out blue, green, red, unused, so byte 5 * 4 + 1 = 21 is the green of column
    // 5.
    EXPECT_EQ(bits[5 * 4 + 1], 0xFF);
    display->EndScene(true);
}

TEST_F(Display, TextureFormatPrecedence)
{
    const VideoPixelFormat argb8888{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 0};
    const VideoPixelFormat argb4444{16, 0xF00, 0xF0, 0xF, 0xF000, 0, 0};
    const VideoPixelFormat rgb565{16, 0xF800, 0x7E0, 0x1F, 0, 0, 0};
    const VideoPixelFormat bump{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x80000, 0};
    const VideoPixelFormat fourCC{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0, 0x31545844};
    const VideoPixelFormat eightBit{8, 0xE0, 0x1C, 0x3, 0, 0, 0};
    struct Case {
        std::vector<VideoPixelFormat> formats;
        int32_t openResult;
        bool has8888;
        bool has565;
    };
    // Each list is in the order in which the device offers its formats. Bump, four-character-code
    // and 8-bit formats are passed over, so the fourth row is left with 4444 alone. The last row
    // has an opaque format but none with alpha, and that makes the open fail.
    const Case cases[] = {
        {{argb8888, argb4444, rgb565}, 0, true, true},
        {{argb4444, argb8888}, 0, true, false},       // 8888 wins even after 4444
        {{argb4444, rgb565}, 0, false, true},         // 4444 is the alpha format
        {{bump, fourCC, eightBit, argb4444}, 0, false, false},
        {{rgb565, bump, fourCC}, kDisplayNoTextureFormat, false, true},
    };
    for (const Case& c : cases) {
        device->textureFormats = c.formats;
        ASSERT_EQ(Open(true), c.openResult);
        // After a failed open there are no chosen formats to compare, so the two flags in that row
        // are not checked.
        if (c.openResult != 0) {
            EXPECT_FALSE(display->HasDevice());
            continue;
        }
        EXPECT_EQ(display->m_textureFormat.hasArgb8888, c.has8888);
        EXPECT_EQ(display->m_textureFormat.hasRgb565, c.has565);
        EXPECT_EQ(display->m_alphaTextureFormat, c.has8888 ? argb8888 : argb4444);
        // A bit count of 0 means that no opaque format was found; the open still succeeds without
        // one.
        EXPECT_EQ(display->m_opaqueTextureFormat.bitCount, c.has565 ? 16 : 0);
    }
}

TEST_F(Display, TextureLimitsAreClampedTo32Through512)
{
    // Minimum width and height come first, then the maximums. 1 is raised to 32 and 2048 is cut to
    // 512, while 64 and 256 are already in range and stay as they are.
    device->caps = {1, 64, 2048, 256, true};
    OpenOk(false);
    EXPECT_EQ(display->m_textureFormat.minWidth, 32);
    EXPECT_EQ(display->m_textureFormat.minHeight, 64);
    EXPECT_EQ(display->m_textureFormat.maxWidth, 512);
    EXPECT_EQ(display->m_textureFormat.maxHeight, 256);
    EXPECT_TRUE(display->m_textureFormat.squareOnly);
}

TEST_F(Display, PortraitDesktopWithout3DFailsAndReportsTheScaledChoices)
{
    settings.screenWidth = 768;
    settings.screenHeight = 1024;
    settings.wideScreen = settings.wideScreenAvailable = settings.hardwareAcceleration = false;
    device->has3D = false;
    // The open fails for want of 3D, yet the settings it changed on the way are still reported
    // back, as the checks below show.
    EXPECT_EQ(Open(true), kDisplayNoDirectDraw);
    // Asking for full screen on a portrait desktop turns the scaled presentation on.
    EXPECT_TRUE(settings.wideScreen);
    EXPECT_TRUE(settings.wideScreenAvailable);
    EXPECT_TRUE(settings.hardwareAcceleration);
}

TEST_F(Display, OpenAsksForARedrawAndSetsDeviceState)
{
    OpenOk(false);
    EXPECT_TRUE(g_needsRedraw);
    EXPECT_TRUE(display->m_direct3DActive);
    EXPECT_TRUE(device->opens.back().device3D);
    EXPECT_EQ(device->clears.size(), 1u); // the fresh target is cleared to opaque black
    EXPECT_EQ(device->clears[0].argb, 0xFF000000u);

    // Turning acceleration off in the settings does not change what the device can do: the display
    // still counts as capable, but opens without 3D.
    settings.hardwareAcceleration = false;
    OpenOk(false);
    EXPECT_TRUE(display->m_direct3DCapable);
    EXPECT_FALSE(display->m_direct3DActive);
    EXPECT_FALSE(device->opens.back().device3D);
}

TEST_F(Display, ALostPresentReleasesAndTheNextFrameReopens)
{
    OpenOk(false);
    // The count is taken before the loss so that the check below proves exactly one reopening,
    // made by BeginScene without any call to Open.
    const size_t opens = device->opens.size();
    device->failPresent = true;
    display->Present();
    EXPECT_FALSE(display->HasDevice());
    device->failPresent = false;
    EXPECT_TRUE(display->BeginScene(true, false));
    EXPECT_EQ(device->opens.size(), opens + 1);
    display->EndScene(true);
    display->Present();
    EXPECT_TRUE(display->HasDevice());
}

TEST_F(Display, AFailingLockDropsTheFrame)
{
    device->has3D = false;
    OpenOk(false);
    // Without 3D, BeginScene has to lock the surface. When that fails it returns false and also
    // lets the device go, so a caller must not draw or end the scene.
    device->failLock = true;
    EXPECT_FALSE(display->BeginScene(true, false));
    EXPECT_FALSE(display->HasDevice());
}

TEST_F(Display, ReleaseDropsDeviceDataButKeepsImages)
{
    OpenOk(false);
    CQGImage* image = SolidImage(40, 40, 0xFF102030);
    // The display takes ownership here; the raw pointer is kept to read the image's state and
    // stays usable as long as the image remains registered.
    display->RegisterImage(7, std::unique_ptr<CQGImage>(image));
    ASSERT_TRUE(display->BeginScene(true, false));
    ASSERT_TRUE(Drawn(display->DrawImage(display->GetImage(7), 0, 0, 255)));
    EXPECT_EQ(device->liveTextures, 1);
    // The release comes in the middle of a scene, with no EndScene before it. Textures belong to
    // the device and go with it, and texturesValid has to drop to 0 or the next draw would rely on
    // textures that no longer exist.
    display->Release(true);
    EXPECT_EQ(device->liveTextures, 0);
    EXPECT_EQ(image->texturesValid, 0);
    EXPECT_EQ(display->FindImage(7), image);
    // The next frame rebuilds what it draws.
    ASSERT_TRUE(display->BeginScene(true, false));
    EXPECT_TRUE(Drawn(display->DrawImage(display->GetImage(7), 0, 0, 255)));
    EXPECT_EQ(device->liveTextures, 1);
}

TEST_F(Display, ViewTransformReachesTheWorldTransformOnlyWhenAsked)
{
    OpenOk(false);
    // Screen x is 2 * x - 100, so the visible area starts at 100 / 2 = 50 and ends at 50 + 1024 /
    // 2 = 562; vertically it runs from 25 to 25 + 768 / 2 = 409.
    display->SetViewTransform(2, 2, -100, -50, QGRect{50, 25, 562, 409});
    ASSERT_TRUE(display->BeginScene(true, true));
    EXPECT_EQ(device->transforms[0].m[0][0], 2);
    EXPECT_EQ(device->transforms[0].m[3][0], -100);
    // EndScene has to put the identity back, otherwise whatever is drawn later would be zoomed as
    // well.
    display->EndScene(true);
    EXPECT_EQ(device->transforms[0].m[0][0], 1);
    EXPECT_EQ(device->transforms[0].m[3][0], 0);
    // The view transform is still set, but the second argument is false, so the world transform
    // stays the identity.
    ASSERT_TRUE(display->BeginScene(false, false));
    EXPECT_EQ(device->transforms[0].m[0][0], 1);
    display->EndScene(false);
}

TEST_F(Display, CursorIsSavedDrawnAndRestoredAroundThePresent)
{
    settings.customCursor = true;
    settings.wideScreen = true;
    settings.wideScreenAvailable = true;
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    device->modes = {{1920, 1080, 32, 60}, {1024, 768, 32, 60}};
    OpenOk(true);
    // Slot: MulDiv(32, 1440, 1024) + 1 by MulDiv(32, 1080, 768) + 1; two slots side by side.
    EXPECT_EQ(display->m_saveSlotWidth, 46);
    EXPECT_EQ(display->m_saveSlotHeight, 46);
    EXPECT_EQ(device->saveSurface, (qg::platform::VideoRect{0, 0, 92, 46}));

    display->RegisterImage(3, std::unique_ptr<CQGImage>(SolidImage(32, 32, 0xFFFFFFFF)));
    display->m_cursorImageId = 3;
    display->m_cursorRect = QGRect{100, 100, 132, 132};
    device->draws.clear();
    display->Present();
    // Screen edges are cut to whole pixels, 380.625 to 380 and 425.625 to 425, which gives a width
    // of 45 that fits the 46-pixel slot.
    ASSERT_EQ(device->saves.size(), 1u);
    // Logical 100..132 maps to 240 + 140.625 .. and 140.625 .. in screen pixels.
    EXPECT_EQ(device->saves[0].first, (qg::platform::VideoRect{380, 140, 425, 185}));
    EXPECT_FALSE(device->draws.empty());
    ASSERT_EQ(device->restores.size(), 1u);
    // The saved pixels must return to the very rectangle they came from, or traces of the cursor
    // would stay in the picture.
    EXPECT_EQ(device->restores[0].second, device->saves[0].first);
    // A cursor larger than a slot is not saved.
    display->m_cursorRect = QGRect{100, 100, 200, 200};
    // 100 logical pixels become 140.625 on screen, far more than a slot holds, so the number of
    // saves stays at one.
    display->Present();
    EXPECT_EQ(device->saves.size(), 1u);
}

TEST_F(Display, RefreshRateIsTheDevicesOrMinusOneWhenUnknown)
{
    // No open is needed first: the rate is asked of the device directly, and 0 from the device is
    // turned into -1.
    EXPECT_EQ(display->GetRefreshRate(), 60);
    device->refreshRate = 0;
    EXPECT_EQ(display->GetRefreshRate(), -1);
}

TEST_F(Display, ARequestWithoutAWindowFailsWithTheWindowCode)
{
    CQGDisplayRequest request;
    request.settings = settings;
    EXPECT_EQ(display->Open(request), kDisplayNoMainWindow);
    EXPECT_FALSE(display->HasDevice());
}

TEST_F(Display, ALostDeviceThatCannotReopenInItsWindowGetsANewOne)
{
    OpenOk(false);
    std::vector<bool> asked;
    // Records which kind of window was asked for and hands back a new window id for the second
    // attempt.
    display->recreateWindow = [&](bool fullScreen) {
        asked.push_back(fullScreen);
        return qg::platform::WindowId{202};
    };
    display->Release(true);
    int opens = 0;
    // Just the first attempt fails. BeginScene must then ask for one new window, not full screen
    // as before, and succeed on the second open.
    device->failOpenIf = [&](const qg::platform::VideoOpenParams&) { return ++opens == 1; };
    EXPECT_TRUE(display->BeginScene(true, false));
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_EQ(opens, 2);
    display->EndScene(true);
}

TEST_F(Display, WhileHeldClosedALostDeviceStaysClosed)
{
    OpenOk(false);
    // While the hold is on, BeginScene returns false instead of reopening; lifting it is enough
    // for the next frame to bring the device back.
    display->HoldClosed(true);
    display->Release(true);
    EXPECT_FALSE(display->BeginScene(true, false));
    display->HoldClosed(false);
    EXPECT_TRUE(display->BeginScene(true, false));
    display->EndScene(true);
}

} // namespace

namespace {

class DisplayPresent : public DisplayFixture {};

TEST_F(DisplayPresent, SoftwarePathShowsOnlyTheVisibleAreaOfAViewTransform)
{
    device->has3D = false;
    OpenOk(false);
    // With a zoom of 2 and an offset of -512, the visible part runs from 512 / 2 = 256 to 256 +
    // 1024 / 2 = 768 across, and from 192 to 576 down. The software path cuts out that part and
    // stretches it over the whole 1024 by 768 window.
    display->SetViewTransform(2, 2, -512, -384, QGRect{256, 192, 768, 576});
    display->m_waitForVerticalBlank = true;
    ASSERT_TRUE(display->BeginScene(true, true));
    display->EndScene(true);
    display->Present();
    ASSERT_TRUE(device->lastPresentHadSource);
    EXPECT_EQ(device->lastPresentSource, (qg::platform::VideoRect{256, 192, 768, 576}));
    EXPECT_EQ(device->lastPresentDestination, (qg::platform::VideoRect{0, 0, 1024, 768}));
    EXPECT_TRUE(device->waitVerticalBlank);

    // The 3D path zooms through its transforms: the whole target is shown.
    device->has3D = true;
    OpenOk(false);
    display->Present();
    EXPECT_FALSE(device->lastPresentHadSource);
}

TEST_F(DisplayPresent, EraseCursorPutsTheSavedPixelsBackAndShowsThem)
{
    settings.customCursor = true;
    OpenOk(false);
    // Nothing is scaled in this window, so a slot is exactly the 32 pixels of the cursor.
    EXPECT_EQ(display->m_saveSlotWidth, 32);
    display->m_cursorRect = QGRect{10, 10, 42, 42};
    display->Present();
    ASSERT_EQ(device->saves.size(), 1u);
    // Present has already saved and restored once. EraseCursor must restore the same rectangle
    // again and present once more, since the picture on screen still shows the cursor.
    const int presents = device->presents;
    display->EraseCursor();
    ASSERT_EQ(device->restores.size(), 2u); // after the present, and now
    EXPECT_EQ(device->restores.back().second, (qg::platform::VideoRect{10, 10, 42, 42}));
    EXPECT_EQ(device->presents, presents + 1);
}

} // namespace
