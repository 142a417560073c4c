#pragma once
// A display opened on a recording video device over a token game window, with settings in
// memory and message boxes recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplay.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGSystemServices.h"
#include "platform/StringTable.h"
#include "platform/headless/RecordingVideoDevice.h"

inline const qg::platform::StringTableEntry kDisplayStrings[] = {
    {64, "Mossbrook Test"},
    {68, "Portrait Mode is unsupported."},
    {69, "Install the graphics libraries: "},
    {70, "Graphics error %X: "},
    {71, "Unable to create the main game window."},
};

// Whether a draw touched anything.
inline bool Drawn(const QGRect& touched) { return touched.right > touched.left && touched.bottom > touched.top; }

struct DisplayBox {
    std::string text;
    unsigned type;
};

class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSystemServices();
        qg::platform::SetStringTable(kDisplayStrings, std::size(kDisplayStrings));
        SystemServices().messageBox = [this](QGWindowHandle, const CQGString& text, const CQGString&, unsigned type) {
            boxes.push_back({text.c_str(), type});
            if (onBox)
                onBox();
            return 1;
        };
        // Windows are only tokens here.
        SystemServices().createWindow = [this](const QGWindowRequest&) { return ++lastWindow; };
        SystemServices().destroyWindow = [](QGWindowHandle) {};
        g_settings = CQGSettingsValues{};
        g_settings.screenWidth = 1024;
        g_settings.screenHeight = 768;
        g_settings.customCursor = false;
        g_appNames.title = "Mossbrook Test";
        g_needsRedraw = false;
        g_viewTransformOn = false;
        g_visibleLogicalArea = QGRect{0, 0, 1024, 768};
        // The recording device draws nothing, so its 3D device could never pass the self-test.
        Set3DCapabilityTestOverride([](qg::platform::VideoDevice& d) { return d.Has3D(); });
        device = std::make_shared<qg::platform::RecordingVideoDevice>();
        display = std::make_unique<CQGDisplay>();
        display->SetVideoDevice(device);
        display->SetGameWindow(&window, nullptr);
    }

    void TearDown() override
    {
        display.reset();
        window.Destroy();
        g_viewTransformOn = false;
        Set3DCapabilityTestOverride(nullptr);
        ResetSystemServices();
    }

    // Opens and asserts success.
    void OpenOk(bool fullScreen)
    {
        ASSERT_EQ(display->Open(fullScreen, false, true), 0);
    }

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

    QGWindowHandle lastWindow = 100;
    std::vector<DisplayBox> boxes;
    std::function<void()> onBox;
    CQGGameWnd window;
    std::shared_ptr<qg::platform::RecordingVideoDevice> device;
    std::unique_ptr<CQGDisplay> display;
};
