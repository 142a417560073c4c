// On a real X display of 1024 x 768 (run by ctest under Xvfb): the 3D device in a window shows
// every frame whole and in its place, also the frames that change only small parts of the one
// before (which are sent to the window alone where the window can take them).
#include "platform/VideoDevice.h"
#include "platform/VideoPresentation.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/engine/runtime/XTestDisplay.h"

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

} // namespace

TEST(XvfbVideoDevice, FramesThatChangeSmallPartsShowTheWholePictureInPlace)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    // SDL unloads the GL library when the window goes; kept loaded, the leak checker can name
    // what the GL driver keeps for the life of the process.
    for (const char* library : {"libGL.so.1", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    XTestDisplay screen;
    ASSERT_TRUE(screen.Ready() && screen.CanClickAndRead());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, 1024, 768, SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr);
    {
        std::unique_ptr<VideoDevice> device = CreateSdlVideoDevice();
        if (!device->Has3D()) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            GTEST_SKIP() << "no 3D device on this X server";
        }
        VideoOpenParams params;
        params.nativeWindow = window;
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
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
