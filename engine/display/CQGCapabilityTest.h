#pragma once
// The 3D capability test: before the display uses the video device's 3D device it checks the
// video memory, the driver, the texture formats, and renders three small test pictures whose
// pixels it reads back. The result is cached in the "3DSettings" values of the display
// settings, keyed by the program's version text, the desktop depth and the desktop resolution,
// so the full test runs only after an update or a change of display settings.
//
// Failures go to 3DInitError: "DXError: 0x%X %s" (a device result and a text) or a bare text.
// They are recorded on every run that fails, so a failure is never cached as a pass. Warnings
// are appended to 3DInitWarning on the first run of the process only, and switch the
// HardwareAcceleration setting off.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/CQGString.h"

class CQGDisplay;
struct CQGDisplaySettings;
namespace qg::platform {
class VideoDevice;
}

// The device result recorded when a device call fails without giving one of its own.
inline constexpr uint32_t kDeviceCallFailed = 0x80004005u;

// What the driver-age check needs of the machine; tests replace it.
struct CQGCapabilityEnvironment {
    // The local calendar date of the file's last write; false when there is no file or date.
    std::function<bool(const std::string& path, int& year, int& month, int& day)> fileDate;
    // Where a bare driver file name is looked for.
    std::string systemDirectory;
};
CQGCapabilityEnvironment& CapabilityEnvironment();
void ResetCapabilityEnvironment();

// What the runtime knows that the test keys its cache by and records.
struct CQGCapabilityFacts {
    CQGString programVersion;    // "v.1.0.0.0"
    bool hasDirectXVersion = false;
    std::string directXVersion; // the machine's graphics library version, when it has one
};

// The whole test on the display's device, its self-test drawn in the window (null: off screen),
// reading and recording the 3D values of the settings; true when the 3D path may be used.
bool Run3DCapabilityTest(CQGDisplay& display, qg::platform::VideoDevice& device, void* nativeWindow,
                         CQGDisplaySettings& settings, const CQGCapabilityFacts& facts);

// How often the test ran in this process, and its reset for tests.
int Get3DTestRunCount();
void Reset3DTestRunCount();

// Replaces the whole test (for devices that record calls instead of drawing); null restores it.
using CapabilityTestOverride = std::function<bool(qg::platform::VideoDevice& device)>;
void Set3DCapabilityTestOverride(CapabilityTestOverride test);
const CapabilityTestOverride& Get3DCapabilityTestOverride();

// Megabytes of video memory: the primary surface of the desktop added to the driver's total.
int VideoMemoryMegabytes(int width, int height, int bitsPerPixel, int64_t totalBytes);

// True when the driver is new enough: its file dated 2002 or later, or else a description that
// names "nvidia", "radeon" or, as a word of its own, "ati". The file's date ("2001-7-4") goes to
// dateOut when it could be read.
bool CheckDriverAge(const std::string& driverFile, const std::string& description, CQGString* dateOut = nullptr);

// The read-back check of a 64 x 64 area of 0xAARRGGBB pixels, pitch in pixels. A pixel fails
// when the summed squared distance of its red, green and blue to the expected is 768 or more.
// The normal check compares every pixel with expected (0xRRGGBB) and reports whether all equal
// the first exactly; the shift check compares the top-left 62 x 62 pixels, even columns with
// black and odd columns with white.
struct CQGRenderCheck {
    bool passed = false;
    bool uniform = true;
};
CQGRenderCheck VerifyRender(const uint32_t* pixels, int pitchPixels, uint32_t expected, bool shiftTest);
