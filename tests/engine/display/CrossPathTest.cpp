// One scene through the 3D path and through the software path, both on the in-memory SDL
// device: the pictures must agree.
#include "DisplayFixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each channel may differ by this much: the two paths round each blend differently, and
// blends drawn over blends add up.
constexpr int kTolerance = 4;

// Builds a 32-bit picture, bytes in blue, green, red, alpha order, with red rising from left to
// right and green from top to bottom. Both sides must be at least 2, since the steps divide by
// width - 1 and height - 1. The caller owns the result.
CQGImage* Gradient(int width, int height, bool alphaRamp)
{
    auto* image = new CQGImage;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = 32;
    image->AllocatePixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image->Row(y) + 4 * x;
            p[0] = 128;
            p[1] = uint8_t(y * 255 / (height - 1));
            p[2] = uint8_t(x * 255 / (width - 1));
            p[3] = alphaRamp ? uint8_t(x * 255 / (width - 1)) : 255;
        }
    return image;
}

class CrossPath : public DisplayFixture {
protected:
    // Opens a fresh display on a new headless device in place of the fixture's recording one,
    // since pixels must really be drawn. The fixture's override makes Has3D the whole capability
    // test, so threeD alone picks the path.
    std::vector<uint32_t> Render(bool threeD)
    {
        qg::platform::HeadlessVideoConfig config;
        config.has3D = threeD;
        display = std::make_unique<CQGDisplay>();
        display->SetVideoDevice(qg::platform::CreateHeadlessVideoDevice(config));
        EXPECT_EQ(Open(false), 0);
        EXPECT_EQ(display->m_direct3DActive, threeD);
        display->RegisterImage(1, std::unique_ptr<CQGImage>(Gradient(600, 100, false))); // two tiles wide
        display->RegisterImage(2, std::unique_ptr<CQGImage>(Gradient(128, 64, true)));
        display->RegisterImage(3, std::unique_ptr<CQGImage>(SolidImage(100, 40, 0xFFC08040)));

        EXPECT_TRUE(display->BeginScene(true, false));
        display->ClearScreen(0x203040, nullptr);
        EXPECT_TRUE(Drawn(display->DrawImage(display->GetImage(1), 50, 60, 255)));
        EXPECT_TRUE(Drawn(display->DrawImage(display->GetImage(2), 300, 200, 200)));
        // Laid over the draw before it, and the fill that follows covers part of both, so blends
        // pile up on blends.
        EXPECT_TRUE(Drawn(display->DrawImage(display->GetImage(2), 320, 230, 255)));
        display->FillRectAlpha(100, QGRect{400, 100, 600, 300}, 0x00FF80);
        const QGRect clip{0, 0, 760, 768};
        EXPECT_TRUE(Drawn(display->DrawImage(display->GetImage(3), 700, 500, 255, nullptr, nullptr, &clip)));
        display->FillRectAlpha(255, QGRect{0, 700, 100, 768}, 0);
        const QGRect band{900, 0, 1000, 768};
        display->ClearScreen(0xFFFFFF, &band);
        display->EndScene(true);
        display->Present();

        std::vector<uint32_t> pixels(1024 * 768);
        EXPECT_TRUE(display->Device()->ReadPixels({0, 0, 1024, 768}, pixels.data(), 1024 * 4));
        display.reset();
        return pixels;
    }
};

TEST_F(CrossPath, ThreeDAndSoftwarePathsDrawTheSamePicture)
{
    const std::vector<uint32_t> hardware = Render(true);
    const std::vector<uint32_t> software = Render(false);
    int worst = 0, differing = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < 1024 * 768; ++i) {
        int diff = 0;
        for (int shift = 0; shift < 24; shift += 8)
            diff = std::max(diff, std::abs(int(hardware[i] >> shift & 0xFF) - int(software[i] >> shift & 0xFF)));
        // The count goes up only past the tolerance, and its first increase notes the place.
        if (diff > kTolerance && differing++ == 0) {
            firstX = i % 1024;
            firstY = i / 1024;
        }
        worst = std::max(worst, diff);
    }
    // The message is built only when the check fails, so firstX and firstY hold a real place
    // whenever they index the pictures.
    EXPECT_EQ(differing, 0) << "worst " << worst << " first at " << firstX << ", " << firstY << ": "
                            << std::hex << hardware[size_t(firstY * 1024 + firstX)] << " against "
                            << software[size_t(firstY * 1024 + firstX)];
    // Spot checks that the scene was drawn at all.
    EXPECT_EQ(software[10 * 1024 + 10] & 0xFFFFFF, 0x403020u);
    EXPECT_EQ(software[100 * 1024 + 950] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(software[510 * 1024 + 759] & 0xFFFFFF, 0xC08040u);
    // The clip's right edge is exclusive: column 759 shows the image, column 760 the background.
    EXPECT_EQ(software[510 * 1024 + 760] & 0xFFFFFF, 0x403020u);
}

} // namespace
