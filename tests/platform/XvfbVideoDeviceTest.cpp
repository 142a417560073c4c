// On a real X display of 1024 x 768 (run by ctest under Xvfb): the 3D device in a window shows
// every frame whole and in its place, also the frames that change only small parts of the one
// before (which are sent to the window alone where the window can take them); a game window made
// for the 3D device takes it as it is. The software device shows its changed parts in place and
// the whole picture where SDL made the window's pixels again.
#include "platform/Platform.h"
#include "platform/VideoDevice.h"
#include "platform/VideoPresentation.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "tests/engine/runtime/XTestDisplay.h"
#include "tests/platform/SdlXWindow.h"

using namespace qg::platform;

namespace {

constexpr uint32_t kBackground = 0xFF204080u;

struct Square {
    VideoRect rect;
    uint32_t argb;
};

// One frame: the background, then the squares.
void DrawFrame(VideoDevice& device, const std::vector<Square>& squares)
{
    ASSERT_TRUE(device.BeginScene());
    ASSERT_TRUE(device.Clear(kBackground, nullptr));
    for (const Square& s : squares)
        ASSERT_TRUE(device.Clear(s.argb, &s.rect));
    device.EndScene();
    ASSERT_TRUE(device.Present(nullptr, {0, 0, 1024, 768}));
}

// The window's pixel once the X server has it (another connection draws it).
uint32_t ShownPixel(XTestDisplay& screen, int x, int y, uint32_t expected)
{
    uint32_t pixel = 0;
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        pixel = screen.Pixel(x, y);
        if (pixel == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pixel;
}

intptr_t Proc(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefWindowProc(w, m, wp, lp); }

// A borderless 1024 x 768 SDL window on the X display, for a device to present into.
class XvfbPresentWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("QG_XVFB"))
            GTEST_SKIP() << "runs under Xvfb only";
        screen_ = std::make_unique<XTestDisplay>();
        ASSERT_TRUE(screen_->Ready() && screen_->CanClickAndRead());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        videoUp_ = true;
        window_ = SDL_CreateWindow("present", 0, 0, 1024, 768, SDL_WINDOW_BORDERLESS);
        ASSERT_NE(window_, nullptr);
    }
    // The test's device is gone by now: the window goes after it.
    void TearDown() override
    {
        if (window_)
            SDL_DestroyWindow(window_);
        if (videoUp_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::unique_ptr<XTestDisplay> screen_;
    SDL_Window* window_ = nullptr;
    bool videoUp_ = false;
};

} // namespace

// Making the X window again (SDL does when a window not made for 3D gets a 3D device) costs a
// bare X server a tenth of a second and more, at every start.
TEST(XvfbVideoDevice, AWindowMadeFor3DKeepsItsXWindowWhenTheDeviceOpensAndStillShowsSoftware)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    XTestDisplay screen;
    ASSERT_TRUE(screen.Ready() && screen.CanClickAndRead());
    ASSERT_TRUE(Init(Backend::Sdl));
    ASSERT_TRUE(RegisterWindowClass("MossbrookManor", CS_DBLCLKS, Proc, 0));
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "in a window");
        WindowDesc d;
        d.className = "MossbrookManor";
        d.title = "Manor";
        d.style = fullScreen ? uint32_t(WS_POPUP | WS_VISIBLE) : uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
        d.flags = fullScreen ? uint32_t(kWindowFor3D | kWindowFullScreen) : uint32_t(kWindowFor3D);
        d.width = 1024;
        d.height = 768;
        const WindowId window = CreateWindow(d);
        ASSERT_NE(window, kNoWindow);
        auto* sdlWindow = static_cast<SDL_Window*>(GetNativeWindow(window));
        const unsigned long before = XWindowOf(sdlWindow);
        ASSERT_NE(before, 0u);
        {
            std::unique_ptr<VideoDevice> device = CreateSdlVideoDevice();
            if (!device->Has3D()) {
                DestroyWindow(window);
                Shutdown();
                GTEST_SKIP() << "no 3D device on this X server";
            }
            VideoOpenParams params;
            params.nativeWindow = sdlWindow;
            params.device3D = true;
            params.fullScreen = fullScreen;
            params.width = 1024;
            params.height = 768;
            params.depth = 32;
            ASSERT_TRUE(device->Open(params));
            EXPECT_EQ(XWindowOf(sdlWindow), before) << "the device made the window again";
            device->Close();
            // Hardware drawing turned off (or its test failed): the software device shows its
            // picture in the same window.
            params.device3D = false;
            ASSERT_TRUE(device->Open(params));
            const Square square{{150, 60, 350, 220}, 0xFFFF8000u};
            uint8_t* bits = nullptr;
            int pitch = 0;
            ASSERT_TRUE(device->Lock(bits, pitch));
            ASSERT_EQ(device->ScreenFormat().bitCount, 32);
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x) {
                    const bool in = x >= square.rect.left && x < square.rect.right && y >= square.rect.top &&
                                    y < square.rect.bottom;
                    const uint32_t argb = in ? square.argb : kBackground;
                    std::memcpy(bits + size_t(y) * size_t(pitch) + size_t(x) * 4, &argb, 4);
                }
            device->Unlock();
            ASSERT_TRUE(device->Present(nullptr, {0, 0, 1024, 768}));
            EXPECT_EQ(ShownPixel(screen, 250, 150, square.argb & 0xFFFFFF), square.argb & 0xFFFFFF);
            EXPECT_EQ(ShownPixel(screen, 600, 500, kBackground & 0xFFFFFF), kBackground & 0xFFFFFF);
            device->Close();
        }
        DestroyWindow(window);
    }
    Shutdown();
}

TEST_F(XvfbPresentWindow, FramesThatChangeSmallPartsShowTheWholePictureInPlace)
{
    XTestDisplay& screen = *screen_;
    {
        std::unique_ptr<VideoDevice> device = CreateSdlVideoDevice();
        if (!device->Has3D())
            GTEST_SKIP() << "no 3D device on this X server";
        VideoOpenParams params;
        params.nativeWindow = window_;
        params.device3D = true;
        ASSERT_TRUE(device->Open(params));
        VideoPresentation* presentation = PresentationOf(device.get());
        ASSERT_NE(presentation, nullptr);
        // Near the top and the bottom, so that a part shown upside down lands elsewhere.
        const Square red{{100, 60, 140, 100}, 0xFFFF0000u}, green{{600, 640, 650, 700}, 0xFF00FF00u},
            white{{10, 10, 30, 40}, 0xFFFFFFFFu}, blue{{600, 640, 650, 700}, 0xFF0000FFu};
        const std::vector<std::vector<Square>> frames = {
            {red}, {green}, {green, white}, {blue, white}, {white}, {},
        };
        std::vector<Square> before;
        for (size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            DrawFrame(*device, frames[f]);
            for (const Square& s : frames[f])
                EXPECT_EQ(ShownPixel(screen, s.rect.left + 2, s.rect.bottom - 2, s.argb & 0xFFFFFF), s.argb & 0xFFFFFF);
            // What the frame before had and this one has not is background again.
            for (const Square& s : before) {
                bool kept = false;
                for (const Square& now : frames[f])
                    kept = kept || now.rect == s.rect;
                if (!kept) {
                    EXPECT_EQ(ShownPixel(screen, s.rect.left + 2, s.rect.top + 2, kBackground & 0xFFFFFF),
                              kBackground & 0xFFFFFF);
                }
            }
            EXPECT_EQ(ShownPixel(screen, 512, 384, kBackground & 0xFFFFFF), kBackground & 0xFFFFFF);
            if (f > 0) {
                EXPECT_LT(presentation->PresentStats().lastRedrawnPixels, 1024 * 768 / 20)
                    << "a small change drew the whole picture again";
            }
            before = frames[f];
        }
        device->Close();
    }
}

// The software device writes a few changed pixels into the window's own pixels. A size change,
// even one undone before the next present, leaves SDL's new window pixels without the picture:
// the next present shows it whole. A window the picture is scaled into is shown the old way, and
// back at the picture's size the window's pixels are compared again.
TEST_F(XvfbPresentWindow, TheSoftwarePathShowsChangedPixelsInPlaceAndTheWholePictureAfterASizeChange)
{
    XTestDisplay& screen = *screen_;
    {
        std::unique_ptr<VideoDevice> device = CreateSdlVideoDevice();
        VideoOpenParams params;
        params.nativeWindow = window_;
        ASSERT_TRUE(device->Open(params));
        VideoPresentation* presentation = PresentationOf(device.get());
        ASSERT_NE(presentation, nullptr);
        ASSERT_EQ(device->ScreenFormat().bitCount, 32);
        auto paint = [&](const VideoRect& r, uint32_t argb) {
            uint8_t* bits = nullptr;
            int pitch = 0;
            ASSERT_TRUE(device->Lock(bits, pitch));
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    std::memcpy(bits + size_t(y) * size_t(pitch) + size_t(x) * 4, &argb, 4);
            device->Unlock();
        };
        const VideoRect picture{0, 0, 1024, 768};
        paint(picture, kBackground);
        ASSERT_TRUE(device->Present(nullptr, picture));
        ASSERT_TRUE(device->Present(nullptr, picture));
        enum class Redrawn { Square, Whole, Either };
        struct Step {
            const char* name;
            std::vector<std::pair<int, int>> windowSizes; // set before the step's present
            Square square;
            Redrawn redrawn;
        };
        const Step steps[] = {
            {"a few pixels", {}, {{100, 100, 120, 120}, 0xFFFF0000u}, Redrawn::Square},
            {"one pixel", {}, {{130, 100, 131, 101}, 0xFF00FF00u}, Redrawn::Square},
            {"smaller and back between presents", {{900, 700}, {1024, 768}}, {{200, 100, 220, 120}, 0xFF0000FFu},
             Redrawn::Whole},
            {"after that", {}, {{300, 100, 320, 120}, 0xFFFFFF00u}, Redrawn::Square},
            {"a larger window, the picture scaled", {{1100, 800}}, {{400, 100, 420, 120}, 0xFF00FFFFu},
             Redrawn::Whole},
            {"scaled again", {}, {{500, 100, 520, 120}, 0xFFFF00FFu}, Redrawn::Either},
            {"unscaled again", {{1024, 768}}, {{600, 100, 620, 120}, 0xFFFFFFFFu}, Redrawn::Whole},
            {"a few pixels at the end", {}, {{700, 100, 720, 120}, 0xFF808080u}, Redrawn::Square},
        };
        std::vector<Square> painted;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            for (const auto& [w, h] : step.windowSizes)
                SDL_SetWindowSize(window_, w, h);
            SDL_PumpEvents();
            paint(step.square.rect, step.square.argb);
            painted.push_back(step.square);
            ASSERT_TRUE(device->Present(nullptr, picture));
            const VideoPresentStats stats = presentation->PresentStats();
            if (step.redrawn == Redrawn::Whole) {
                EXPECT_EQ(stats.lastRedrawnPixels, 1024 * 768);
            } else if (step.redrawn == Redrawn::Square) {
                EXPECT_EQ(stats.lastRedrawn, step.square.rect);
            }
            int width = 0, height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            auto onScreen = [&](int x, int y, int& sx, int& sy) {
                sx = x * width / 1024;
                sy = y * height / 768;
            };
            int x = 0, y = 0;
            for (const Square& s : painted) {
                if (width != 1024 && s.rect.Width() < 4)
                    continue; // too small to find in a scaled picture
                onScreen((s.rect.left + s.rect.right) / 2, (s.rect.top + s.rect.bottom) / 2, x, y);
                EXPECT_EQ(ShownPixel(screen, x, y, s.argb & 0xFFFFFF), s.argb & 0xFFFFFF) << x << ", " << y;
            }
            // Where a smaller window lost the picture.
            onScreen(950, 700, x, y);
            EXPECT_EQ(ShownPixel(screen, x, y, kBackground & 0xFFFFFF), kBackground & 0xFFFFFF);
        }
        device->Close();
    }
}
