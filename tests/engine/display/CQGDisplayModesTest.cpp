/*
 * Checks how the display picks a video mode and where the 1024 x 768 logical picture lands in it.
 * The first tests call the calculations directly: ComputePresentationRect turns the screen size
 * and the wide-screen flags into m_presentation and m_scaled, and FindBestDepth and
 * ChooseScaledMode search the device's mode list. The later tests go through a full-screen open
 * and read what the device recorded. Settings must be filled before each calculation, because
 * ChooseScaledMode writes its result back over the desktop size it was given.
 */
#include "DisplayFixture.h"

using qg::platform::VideoMode;

namespace {

class DisplayModes : public DisplayFixture {};

TEST_F(DisplayModes, PresentationRectBoxesOrStretchesThePicture)
{
    struct Case {
        int width, height;
        // Holds left, top, right and bottom, so 1680 below is an edge and not a width.
        QGRect rect;
    };
    // Height divided by width decides: from 0.7 to 0.8 the picture fills the screen, outside that
    // it keeps 4:3 and is centred. For 1920 x 1080 (0.5625) the width becomes 1080 * 4 / 3 = 1440,
    // leaving (1920 - 1440) / 2 = 240 on each side. For 768 x 1024 the height becomes 768 * 3 / 4
    // = 576, leaving 224 above and below.
    const Case cases[] = {
        {1920, 1080, {240, 0, 1680, 1080}},
        {1366, 768, {171, 0, 1195, 768}},
        {768, 1024, {0, 224, 768, 800}},
        {1280, 1024, {0, 0, 1280, 1024}},
        {1024, 768, {0, 0, 1024, 768}},
        {1000, 700, {0, 0, 1000, 700}}, // 0.7: inside the band, stretched
        {1000, 699, {34, 0, 966, 699}},
    };
    settings.wideScreen = true;
    settings.wideScreenAvailable = true;
    for (const Case& c : cases) {
        settings.screenWidth = c.width;
        settings.screenHeight = c.height;
        // Cleared by hand so that the true expected below can only come from this call, not from
        // the case before.
        display->m_scaled = false;
        display->ComputePresentationRect(settings);
        EXPECT_EQ(display->m_presentation, c.rect) << c.width << " x " << c.height;
        EXPECT_TRUE(display->m_scaled);
    }
}

TEST_F(DisplayModes, WithoutWideScreenThePictureIsNotScaled)
{
    struct Case {
        bool wideScreen, available, flag;
        bool scaled;
    };
    // Scaling needs the wish and the availability together, or wideScreenSwitch alone. In the
    // other cases the rect stays the logical one, although the screen is 1920 x 1080.
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
        {true, true, false, true},    {false, false, true, true},
    };
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    for (const Case& c : cases) {
        settings.wideScreen = c.wideScreen;
        settings.wideScreenAvailable = c.available;
        settings.wideScreenSwitch = c.flag;
        display->m_scaled = false;
        display->ComputePresentationRect(settings);
        EXPECT_EQ(display->m_scaled, c.scaled);
        const QGRect boxed{240, 0, 1680, 1080};
        EXPECT_EQ(display->m_presentation, c.scaled ? boxed : kLogicalScreenRect);
    }
}

TEST_F(DisplayModes, CornerIconSitsAtTheScreensTopRightInLogicalPixels)
{
    struct Case {
        int width, height;
        QGPoint corner;
    };
    // The screen corner is taken back through the presentation rect. At 1920 x 1080 the scale is
    // 1440 / 1024 = 1.40625, so x is (1920 - 240) / 1.40625 = 1194.67, rounded to 1195. At 768 x
    // 1024 the scale is 0.75 and y is (0 - 224) / 0.75 = -298.67, rounded to -299.
    const Case cases[] = {
        {1920, 1080, {1195, 0}},
        {768, 1024, {1024, -299}}, // letter-boxed: above the picture
        {1280, 1024, {1024, 0}},
    };
    settings.wideScreen = true;
    settings.wideScreenAvailable = true;
    for (const Case& c : cases) {
        settings.screenWidth = c.width;
        settings.screenHeight = c.height;
        display->ComputePresentationRect(settings);
        EXPECT_EQ(display->GetCornerIconPosition(settings.screenWidth), c.corner) << c.width << " x " << c.height;
    }
}

TEST_F(DisplayModes, BestDepthOfOneSize)
{
    // Both dimensions must match exactly: the 32-bit 1280 x 768 mode does not count for 1024 x
    // 768, whose best is 24 whatever the list order. A size not in the list gives 0.
    device->modes = {{1024, 768, 16, 60}, {1024, 768, 8, 60},  {1024, 768, 24, 60},
                     {800, 600, 32, 60},  {1024, 768, 15, 60}, {1280, 768, 32, 60}};
    EXPECT_EQ(display->FindBestDepth(1024, 768), 24);
    EXPECT_EQ(display->FindBestDepth(800, 600), 32);
    EXPECT_EQ(display->FindBestDepth(640, 480), 0);
}

TEST_F(DisplayModes, ScaledModeChoice)
{
    struct Case {
        const char* name;
        int desktopWidth, desktopHeight;
        bool only4x3;
        std::vector<VideoMode> modes;
        int width, height, depth;
        // Expected wideScreenAvailable, an output of the search: it turns true when a mode outside
        // the 4:3 band is met, even if that mode is not chosen.
        bool wideSeen;
    };
    const Case cases[] = {
        {"largest 4:3, wide seen", 1920, 1080, true,
         {{1280, 1024, 32, 60}, {1600, 1200, 32, 60}, {1920, 1080, 32, 60}}, 1600, 1200, 32, true},
        {"wide allowed", 1920, 1080, false, {{1280, 1024, 32, 60}, {1920, 1080, 32, 60}}, 1920, 1080, 32, true},
        {"band edges 0.7 and 0.8 count as 4:3", 1920, 1080, true,
         {{1000, 700, 32, 60}, {1100, 880, 32, 60}}, 1100, 880, 32, false},
        {"just outside the band", 1920, 1080, true, {{1000, 699, 32, 60}, {1000, 801, 32, 60}}, 0, 0, 0, true},
        {"portrait skipped on a landscape desktop", 1920, 1080, true,
         {{1024, 768, 16, 60}, {1080, 1920, 32, 60}}, 1024, 768, 16, true},
        {"portrait taken on a portrait desktop", 768, 1024, true, {{1024, 768, 16, 60}, {1080, 1920, 32, 60}}, 1080,
         1920, 32, true},
        {"other depths ignored", 1920, 1080, true, {{1600, 1200, 8, 60}, {1280, 960, 32, 60}}, 1280, 960, 32, false},
        // The depth belongs to the size chosen: 1600 x 1200 exists in 16 bits only.
        {"depth of the new size", 1920, 1080, true, {{1280, 1024, 32, 60}, {1600, 1200, 16, 60}}, 1600, 1200, 16,
         false},
        {"greater depth of the same size", 1920, 1080, true,
         {{1600, 1200, 16, 60}, {1600, 1200, 32, 60}, {1600, 1200, 24, 60}}, 1600, 1200, 32, false},
        {"nothing", 1920, 1080, true, {}, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Set again for each case, since the last call replaced the desktop size with the chosen
        // mode, or with 0 x 0 when nothing fitted.
        settings.screenWidth = c.desktopWidth;
        settings.screenHeight = c.desktopHeight;
        device->modes = c.modes;
        const int depth = display->ChooseScaledMode(c.only4x3, settings);
        EXPECT_EQ(depth, c.depth) << c.name;
        EXPECT_EQ(settings.screenWidth, c.width) << c.name;
        EXPECT_EQ(settings.screenHeight, c.height) << c.name;
        EXPECT_EQ(settings.wideScreenAvailable, c.wideSeen) << c.name;
    }
}

TEST_F(DisplayModes, OnlyWideModesGiveTheLargestPillarBoxedAndNoModeAtAllFailsKeepingTheDesktopSize)
{
    // A 16:9 monitor or a virtual X server: no 4:3 mode, and no wide-screen choice.
    device->has3D = false;
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    // Neither mode is 4:3 (both 0.5625), so the largest wide one is opened and the picture is
    // boxed in it, although the wide-screen settings were not switched on here.
    device->modes = {{1920, 1080, 32, 60}, {1280, 720, 32, 60}};
    EXPECT_EQ(Open(true), 0);
    EXPECT_TRUE(display->HasDevice());
    EXPECT_TRUE(display->m_scaled);
    EXPECT_EQ(display->m_screenRect, (QGRect{0, 0, 1920, 1080}));
    EXPECT_EQ(display->m_presentation, (QGRect{240, 0, 1680, 1080}));

    // The display is still open from the first half; the failed open must leave it without a
    // device but with the desktop size intact.
    device->modes = {};
    EXPECT_EQ(Open(true), kDisplayNoDesktopSize);
    EXPECT_FALSE(display->HasDevice());
    EXPECT_EQ(display->Settings().screenWidth, 1920) << "the retries and the next switch still know the desktop";
    EXPECT_EQ(display->Settings().screenHeight, 1080);
}

TEST_F(DisplayModes, WithoutA1024x768ModeTheSoftwarePathStretchesIntoTheLargest4x3Mode)
{
    device->has3D = false;
    settings.screenWidth = 1920;
    settings.screenHeight = 1200;
    // 1920 x 1200 is larger but its ratio is 0.625. 1280 x 1024 sits at 0.8, just inside the band,
    // so it wins over 800 x 600 and is filled without bars.
    device->modes = {{1280, 1024, 32, 60}, {1920, 1200, 32, 60}, {800, 600, 32, 60}};
    OpenOk(true);
    EXPECT_TRUE(display->m_scaled);
    EXPECT_TRUE(display->m_scaledModeChosen);
    EXPECT_EQ(device->opens.back().width, 1280);
    EXPECT_EQ(device->opens.back().height, 1024);
    EXPECT_EQ(display->m_presentation, (QGRect{0, 0, 1280, 1024}));
    ASSERT_TRUE(display->BeginScene(true, false));
    display->EndScene(true);
    display->Present();
    EXPECT_FALSE(device->lastPresentHadSource);
    EXPECT_EQ(device->lastPresentDestination, (qg::platform::VideoRect{0, 0, 1280, 1024}));
}

TEST_F(DisplayModes, OrdinaryFullScreenUses1024x768AtTheBestDepth)
{
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    device->modes = {{1920, 1080, 32, 60}, {1024, 768, 16, 60}, {1024, 768, 32, 60}};
    OpenOk(true);
    EXPECT_FALSE(display->m_scaled);
    EXPECT_EQ(device->opens.back().width, 1024);
    EXPECT_EQ(device->opens.back().depth, 32);
    EXPECT_EQ(display->m_screenRect, kLogicalScreenRect);
    // Keeping the desktop depth skips the mode list.
    settings.desktopDepth = 24;
    // No mode in the list has 24 bits, so this depth can only come from desktopDepth.
    ASSERT_EQ(Open(true, true), 0);
    EXPECT_EQ(device->opens.back().depth, 24);
}

TEST_F(DisplayModes, WideScreenWith3DUsesTheDesktopModeAndScaledTransforms)
{
    settings.screenWidth = 1920;
    settings.screenHeight = 1080;
    settings.wideScreen = true;
    settings.wideScreenAvailable = true;
    device->modes = {{1920, 1080, 32, 60}, {1024, 768, 32, 60}};
    OpenOk(true);
    EXPECT_TRUE(display->m_scaled);
    EXPECT_EQ(device->opens.back().width, 1920);
    EXPECT_EQ(display->m_screenRect, (QGRect{0, 0, 1920, 1080}));
    EXPECT_EQ(device->viewport, (qg::platform::VideoRect{0, 0, 1920, 1080}));

    // Maps screen pixels to clip space with y turned over: x = 0 gives -1 and x = 1920 gives 1,
    // while y = 0 gives 1 at the top. Row 3 holds the translation.
    const auto& projection = device->transforms[2].m;
    EXPECT_FLOAT_EQ(projection[0][0], 2.0f / 1920);
    EXPECT_FLOAT_EQ(projection[1][1], -2.0f / 1080);
    EXPECT_FLOAT_EQ(projection[3][0], -1);
    EXPECT_FLOAT_EQ(projection[3][1], 1);
    // The view carries the boxing: logical x = 1024 becomes 1024 * 1.40625 + 240 = 1680.
    // m_logicalToScreen, checked below, must agree with it.
    const auto& view = device->transforms[1].m;
    EXPECT_FLOAT_EQ(view[0][0], 1.40625f);
    EXPECT_FLOAT_EQ(view[1][1], 1.40625f);
    EXPECT_FLOAT_EQ(view[3][0], 240);
    EXPECT_FLOAT_EQ(view[3][1], 0);
    EXPECT_EQ(device->transforms[0].m[0][0], 1); // world: identity

    const CQGVector2 topLeft = display->m_logicalToScreen.TransformPoint(0, 0);
    const CQGVector2 bottomRight = display->m_logicalToScreen.TransformPoint(1024, 768);
    EXPECT_FLOAT_EQ(topLeft.x, 240);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    EXPECT_FLOAT_EQ(bottomRight.x, 1680);
    EXPECT_FLOAT_EQ(bottomRight.y, 1080);
}

} // namespace
