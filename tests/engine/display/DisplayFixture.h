#pragma once
// A display opened on a recording video device over a token game window, with its settings held
// here as the runtime would hold them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplay.h"
#include "platform/headless/RecordingVideoDevice.h"

// Whether a draw touched anything.
inline bool Drawn(const QGRect& touched) { return touched.right > touched.left && touched.bottom > touched.top; }

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = CQGDisplaySettings{};
        settings.screenWidth = 1024;
        settings.screenHeight = 768;
        settings.customCursor = false;
        g_needsRedraw = false;
        // The recording device draws nothing, so its 3D device could never pass the self-test.
        Set3DCapabilityTestOverride([](qg::platform::VideoDevice& d) { return d.Has3D(); });
        device = std::make_shared<qg::platform::RecordingVideoDevice>();
        display = std::make_unique<CQGDisplay>();
        display->SetVideoDevice(device);
    }

    void TearDown() override
    {
        display.reset();
        Set3DCapabilityTestOverride(nullptr);
    }

    // Opens in the token window with the settings, and keeps what the open changed of them.
    // Another display than the fixture's may be given.
    int32_t Open(bool fullScreen, bool keepDesktopDepth = false, CQGDisplay* target = nullptr)
    {
        CQGDisplayRequest request;
        request.settings = settings;
        request.facts.programVersion = "v.1.0.0.0";
        request.fullScreen = fullScreen;
        request.keepDesktopDepth = keepDesktopDepth;
        request.window = kWindow;
        CQGDisplay& opened = target ? *target : *display;
        const int32_t result = opened.Open(request);
        settings = opened.Settings();
        return result;
    }

    // Opens and asserts success.
    void OpenOk(bool fullScreen) { ASSERT_EQ(Open(fullScreen), 0); }

    // A 32-bit image of one colour 0xAARRGGBB.
    static CQGImage* SolidImage(int width, int height, uint32_t argb)
    {
        auto* image = new CQGImage;
        image->width = width;
        image->height = height;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        const uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
        image->Clear(r | g << 8 | b << 16 | (argb & 0xFF000000u));
        return image;
    }

    // A window id with no window behind it: the recording device needs none.
    static constexpr qg::platform::WindowId kWindow = 101;
    CQGDisplaySettings settings;
    std::shared_ptr<qg::platform::RecordingVideoDevice> device;
    std::unique_ptr<CQGDisplay> display;
};
