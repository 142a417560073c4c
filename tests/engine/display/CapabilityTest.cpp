/*
 * Checks Run3DCapabilityTest and its helpers on an in-memory device whose desktop size, adapter
 * facts, texture formats and failures a test can set. A run takes the stored key and result from
 * settings, tests the device if hardware drawing is on and the key has changed, and writes errors,
 * warnings and switches back into settings, where the tests read them. The number of device opens
 * tells a tested run from a cached one. The count of runs lives outside the fixture and decides
 * whether warnings are recorded, so SetUp clears it, and some tests call SetUp again for another
 * first run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGDisplaySettings.h"
#include "platform/StringTable.h"
#include "platform/VideoDevice.h"

namespace {

using qg::platform::VideoDevice;

const qg::platform::StringTableEntry kCapabilityStrings[] = {
    {76, "Low video memory"},
    {77, "ARGB Texture format 8888 not supported"},
    {78, "ARGB Texture format 8888 and 4444 not supported"},
    {79, "32bit AlphaBlend not supported"},
    {80, "Constant AlphaBlend not supported"},
    {81, "Shift and crop not supported"},
    {82, "AlphaBlend not uniform"},
    {84, "Cannot access Direct3D interface"},
    {86, "Unable to create 3D surface"},
    {88, "Unable to create 3D texture"},
    {91, "Unable to begin scene"},
    {101, "3D Device unsupported"},
};

// The in-memory SDL device, with failures and pixel changes the test asks for.
class ProbeDevice final : public VideoDevice {
public:
    explicit ProbeDevice(const qg::platform::HeadlessVideoConfig& config)
        : inner(qg::platform::CreateHeadlessVideoDevice(config))
    {
    }

    // Answered from the probe's own field, not by inner, so a test can change the resolution in
    // the cache key while the device itself stays the same.
    qg::platform::VideoMode DesktopMode() override { return desktop; }
    std::vector<qg::platform::VideoMode> Modes() override { return inner->Modes(); }
    int RefreshRate() override { return inner->RefreshRate(); }
    bool Has3D() override { return inner->Has3D(); }
    qg::platform::VideoAdapterInfo AdapterInfo() override { return adapter; }
    bool Open(const qg::platform::VideoOpenParams& params) override
    {
        ++opens;
        return inner->Open(params);
    }
    void Close() override { inner->Close(); }
    bool IsOpen() const override { return inner->IsOpen(); }
    qg::platform::VideoPixelFormat ScreenFormat() override { return inner->ScreenFormat(); }
    bool Lock(uint8_t*& bits, int& pitch) override { return inner->Lock(bits, pitch); }
    void Unlock() override { inner->Unlock(); }
    bool Present(const qg::platform::VideoRect* s, const qg::platform::VideoRect& d) override
    {
        return inner->Present(s, d);
    }
    void SetWaitVerticalBlank(bool wait) override { inner->SetWaitVerticalBlank(wait); }
    qg::platform::VideoCaps Caps() override { return inner->Caps(); }
    std::vector<qg::platform::VideoPixelFormat> TextureFormats() override
    {
        return formats.empty() ? inner->TextureFormats() : formats;
    }
    qg::platform::VideoTexture* CreateTexture(qg::platform::VideoTexelFormat f, int w, int h) override
    {
        return inner->CreateTexture(f, w, h);
    }
    bool UpdateTexture(qg::platform::VideoTexture* t, const uint8_t* texels, int pitch) override
    {
        return inner->UpdateTexture(t, texels, pitch);
    }
    void DestroyTexture(qg::platform::VideoTexture* t) override { inner->DestroyTexture(t); }
    // With the failure switched on, inner is not asked at all, so no scene is left begun there.
    bool BeginScene() override { return !failBeginScene && inner->BeginScene(); }
    void EndScene() override { inner->EndScene(); }
    bool Clear(uint32_t argb, const qg::platform::VideoRect* rect) override { return inner->Clear(argb, rect); }
    void SetViewport(const qg::platform::VideoRect& v) override { inner->SetViewport(v); }
    qg::platform::VideoRect Viewport() const override { return inner->Viewport(); }
    qg::platform::VideoMatrix Transform(qg::platform::VideoTransform w) const override { return inner->Transform(w); }
    void SetTransform(qg::platform::VideoTransform w, const qg::platform::VideoMatrix& m) override
    {
        inner->SetTransform(w, m);
    }
    void SetAlphaBlend(bool on) override { inner->SetAlphaBlend(on); }
    void SetDestinationBlend(qg::platform::VideoDestinationBlend b) override { inner->SetDestinationBlend(b); }
    void SetFilter(qg::platform::VideoFilter f) override { inner->SetFilter(f); }
    bool SetTexture(qg::platform::VideoTexture* t) override { return inner->SetTexture(t); }
    bool DrawPrimitive(qg::platform::VideoPrimitive p, uint32_t format, const qg::platform::VideoVertex* v,
                       int count) override
    {
        return inner->DrawPrimitive(p, format, v, count);
    }
    bool CreateSaveSurface(int w, int h) override { return inner->CreateSaveSurface(w, h); }
    void DestroySaveSurface() override { inner->DestroySaveSurface(); }
    bool SaveRect(const qg::platform::VideoRect& s, int x) override { return inner->SaveRect(s, x); }
    bool RestoreRect(int x, const qg::platform::VideoRect& d) override { return inner->RestoreRect(x, d); }
    bool ReadPixels(const qg::platform::VideoRect& rect, uint32_t* argb, int pitch) override
    {
        if (!inner->ReadPixels(rect, argb, pitch))
            return false;
        // Pitch is in bytes and a pixel is four of them, so a pitch of 256 gives index 64 x 10 +
        // 10 = 650: column 10, row 10. The area read must reach that far. The add runs over the
        // whole word, so a channel passing 255 carries into the next.
        argb[pitch / 4 * 10 + 10] += nudgeOnePixel;
        return true;
    }

    std::unique_ptr<VideoDevice> inner;
    qg::platform::VideoMode desktop{1024, 768, 32, 60};
    qg::platform::VideoAdapterInfo adapter{"software", false, true, 4096, 4096, -1, "", "", ""};
    std::vector<qg::platform::VideoPixelFormat> formats;
    bool failBeginScene = false;
    uint32_t nudgeOnePixel = 0;
    int opens = 0;
};

class Capability : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Also called in mid-test for a fresh start. It replaces settings and device, but display
        // keeps its state, and so does all of facts except the version.
        qg::platform::SetStringTable(kCapabilityStrings, std::size(kCapabilityStrings));
        settings = CQGDisplaySettings{};
        facts.programVersion = "v.1.0.0.0";
        // Without this, warnings would be recorded only in whichever test ran first.
        Reset3DTestRunCount();
        ResetCapabilityEnvironment();
        device = std::make_unique<ProbeDevice>(qg::platform::HeadlessVideoConfig{});
    }
    void TearDown() override
    {
        // The driver age test installs a file date callback that holds references to its locals,
        // so it must not stay installed after that test.
        ResetCapabilityEnvironment();
        Reset3DTestRunCount();
    }

    bool Run() { return Run3DCapabilityTest(display, *device, nullptr, settings, facts); }
    // A new desktop size: the cached result no longer applies.
    void ChangeResolution(int width) { device->desktop.width = width; }
    void MemoryMegabytes(int64_t mb) { device->adapter.videoMemoryBytes = mb << 20; }

    CQGDisplaySettings settings;
    CQGCapabilityFacts facts;
    CQGDisplay display;
    std::unique_ptr<ProbeDevice> device;
};

TEST_F(Capability, PassingRunIsCachedUntilTheKeyChanges)
{
    EXPECT_TRUE(Run()) << settings.initError3D.c_str();
    EXPECT_EQ(device->opens, 1);
    EXPECT_STREQ(settings.lastTestVersion.c_str(), "v.1.0.0.0");
    EXPECT_EQ(settings.lastTestBitCount, 32);
    // Height in the upper 16 bits, width in the lower: 768 x 65536 + 1024 = 50332672.
    EXPECT_EQ(settings.lastResolution, 768 << 16 | 1024);
    EXPECT_TRUE(settings.initError3D.IsEmpty());
    EXPECT_TRUE(settings.initWarning3D.IsEmpty());
    EXPECT_TRUE(settings.hardwareAcceleration);
    EXPECT_TRUE(device->IsOpen()) << "a device that passed is left for the display's open to take over";

    EXPECT_TRUE(Run());
    EXPECT_EQ(device->opens, 1) << "the same version, depth and resolution test nothing";
    facts.programVersion = "v.1.0.0.1";
    EXPECT_TRUE(Run());
    EXPECT_EQ(device->opens, 2);
}

// With hardware drawing off the self-test, which makes a 3D context, is left for the open that
// turns it on: then it runs, and as the process's first test its warnings still count.
TEST_F(Capability, HardwareDrawingOffOpensNoDeviceUntilTurnedOn)
{
    settings.hardwareAcceleration = false;
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Run());
    EXPECT_EQ(device->opens, 0);
    // No key is stored while hardware drawing is off; a stored one would make the later run look
    // cached and skip the test.
    EXPECT_TRUE(settings.lastTestVersion.IsEmpty());

    device->formats = {{16, 0xF00, 0xF0, 0xF, 0xF000, 0, 0}}; // 4444 only: a warning
    settings.hardwareAcceleration = true;
    EXPECT_TRUE(Run());
    EXPECT_EQ(device->opens, 1);
    EXPECT_STREQ(settings.lastTestVersion.c_str(), "v.1.0.0.0");
    EXPECT_FALSE(settings.initWarning3D.IsEmpty());
    EXPECT_FALSE(settings.hardwareAcceleration) << "a warning turns hardware drawing off";
}

// Coded failures used to be recorded on the first run of a process only: a failing later run
// left the error empty under a stored key, and the next start took the cache for a pass.
TEST_F(Capability, FailuresAreRecordedOnEveryRunAndCachedAsFailures)
{
    struct Case {
        const char* name;
        int firstRunWidth; // a passing first run at this width, 0 for none
        const char* error;
    };
    const Case cases[] = {
        {"coded, first run", 0, "DXError: 0x80004005 Unable to begin scene"},
        {"coded, later run", 800, "DXError: 0x80004005 Unable to begin scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The passing run uses up the process's first run. Going back to 1024 changes the key, so
        // the failing run below is really tested and not answered from the pass at 800.
        if (c.firstRunWidth) {
            ChangeResolution(c.firstRunWidth);
            ASSERT_TRUE(Run());
            ChangeResolution(1024);
        }
        device->failBeginScene = true;
        EXPECT_FALSE(Run());
        EXPECT_STREQ(settings.initError3D.c_str(), c.error);
        EXPECT_FALSE(device->IsOpen()) << "a device that failed is closed";
        // The device could pass again from here on, so a second false can only come from the
        // stored result.
        device->failBeginScene = false;
        const int opens = device->opens;
        EXPECT_FALSE(Run()) << "the cached failure stays a failure";
        EXPECT_EQ(device->opens, opens);
    }

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // 1001 and then 1002: each width is new to the key, so both rounds test the device, and
        // neither is a first run after the cases above.
        ChangeResolution(1000 + run);
        MemoryMegabytes(2);
        EXPECT_FALSE(Run());
        EXPECT_STREQ(settings.initError3D.c_str(), "Low video memory") << "a bare failure on any run";
    }
}

TEST_F(Capability, WarningsOnTheFirstRunOnlyAndTheySwitchAccelerationOff)
{
    MemoryMegabytes(10);
    EXPECT_TRUE(Run()) << "a warning keeps the device usable";
    EXPECT_STREQ(settings.initWarning3D.c_str(), "Low video memory");
    EXPECT_FALSE(settings.hardwareAcceleration);
    EXPECT_TRUE(settings.useDDTM);

    // The warning turned hardware drawing off, and with it off no test would run. Memory is still
    // 10 MB at the new width, so the missing warning shows that only a first run records one.
    settings.hardwareAcceleration = true;
    ChangeResolution(800);
    EXPECT_TRUE(Run());
    EXPECT_TRUE(settings.initWarning3D.IsEmpty());
    EXPECT_TRUE(settings.hardwareAcceleration);

    // Only ARGB 4444 among the formats: a second warning, appended after a blank.
    SetUp();
    MemoryMegabytes(10);
    // The mask 0xF000 is the alpha: with it the format counts as ARGB 4444 and only warns. The 565
    // format further down has no alpha mask and fails the run.
    device->formats = {{16, 0xF00, 0xF0, 0xF, 0xF000, 0, 0}};
    EXPECT_TRUE(Run());
    EXPECT_STREQ(settings.initWarning3D.c_str(), "Low video memory ARGB Texture format 8888 not supported");

    SetUp();
    device->formats = {{16, 0xF800, 0x7E0, 0x1F, 0, 0, 0}};
    EXPECT_FALSE(Run());
    EXPECT_STREQ(settings.initError3D.c_str(), "ARGB Texture format 8888 and 4444 not supported");
}

TEST_F(Capability, VideoMemoryAddsThePrimarySurface)
{
    // The desktop surface is 1024 x 768 x 4 bytes = 3 MB at 32 bits, so 61 + 3 = 64. At 16 bits it
    // is 1.5 MB, and the 62.5 comes out as 62.
    EXPECT_EQ(VideoMemoryMegabytes(1024, 768, 32, int64_t(61) << 20), 64);
    EXPECT_EQ(VideoMemoryMegabytes(1024, 768, 16, int64_t(61) << 20), 62);
    MemoryMegabytes(61);
    EXPECT_TRUE(Run());
    EXPECT_EQ(settings.freeVideoBlocks, 64);
    EXPECT_TRUE(settings.useDDTM) << "64 MB is below the texture-management limit of 150";
    SetUp();
    MemoryMegabytes(200);
    EXPECT_TRUE(Run());
    EXPECT_FALSE(settings.useDDTM);

    // A device that cannot tell its memory skips the memory rules.
    SetUp();
    EXPECT_TRUE(Run());
    EXPECT_EQ(settings.freeVideoBlocks, 0);
    EXPECT_TRUE(settings.initWarning3D.IsEmpty());
}

TEST_F(Capability, DriverAgeByFileDateElseByMakerNamedAsAWord)
{
    std::string lookedUp;
    int year = 0;
    CapabilityEnvironment().systemDirectory = "/sys/dir";
    // Notes the path asked for and gives a date in year, or reports no date when year is 0.
    // Captured by reference, so setting year steers later calls.
    CapabilityEnvironment().fileDate = [&](const std::string& path, int& y, int& m, int& d) {
        lookedUp = path;
        if (year == 0)
            return false;
        y = year, m = 7, d = 4;
        return true;
    };
    struct Case {
        int year;
        const char* description;
        bool passes;
    };
    // A 2002 file passes whatever the maker. With a 2001 file or none, the description must name a
    // known maker as a whole word in any letter case: Corporation and compatible both contain the
    // letters ati and still fail, while the hyphen in ati-rage ends the word.
    const Case cases[] = {
        {2002, "Generic Adapter", true},
        {2001, "Radeon 9700 PRO", true},
        {2001, "RADEON", true},
        {2001, "Generic Display Corporation adapter", false},
        {2001, "VGA compatible adapter", false},
        {0, "ATI Technologies", true},
        {0, "ati-rage", true},
        {0, "NVIDIA GeForce", true},
        {0, "Generic", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        year = c.year;
        EXPECT_EQ(CheckDriverAge("display.drv", c.description), c.passes);
    }
    // A bare file name is looked up in the system directory; the absolute path below is taken as
    // it is.
    EXPECT_EQ(lookedUp, "/sys/dir/display.drv");
    CheckDriverAge("/opt/x/display.drv", "");
    EXPECT_EQ(lookedUp, "/opt/x/display.drv");

    // Through the whole test: the identity is recorded and an old driver fails with code 0.
    year = 2001;
    device->adapter.driverFile = "display.drv";
    device->adapter.driverDescription = "Generic Display Corporation adapter";
    EXPECT_FALSE(Run());
    EXPECT_STREQ(settings.initError3D.c_str(), "DXError: 0x0 3D Device unsupported");
    EXPECT_STREQ(settings.driverFile.c_str(), "display.drv");
    EXPECT_STREQ(settings.driverDescription.c_str(), "Generic Display Corporation adapter");
    EXPECT_STREQ(settings.driverDate.c_str(), "2001-7-4");
}

TEST(CapabilityRender, DistanceThresholdAndUniformity)
{
    std::vector<uint32_t> pixels(64 * 64, 0xFF7F007Fu);
    CQGRenderCheck check = VerifyRender(pixels.data(), 64, 0x7F007F, false);
    EXPECT_TRUE(check.passed);
    EXPECT_TRUE(check.uniform);

    // 27² + 6² + 1² = 766 passes; 16² x 3 = 768 fails.
    pixels[64 * 63 + 63] = 0xFF7F007Fu + 0x1B0601;
    // The changed pixel is the last one, column 63 of row 63, so the plain check must cover the
    // whole square. Passing and uniform are separate answers: one pixel off by 766 keeps the first
    // and loses the second.
    check = VerifyRender(pixels.data(), 64, 0x7F007F, false);
    EXPECT_TRUE(check.passed);
    EXPECT_FALSE(check.uniform);
    pixels[64 * 63 + 63] = 0xFF7F007Fu + 0x101010;
    EXPECT_FALSE(VerifyRender(pixels.data(), 64, 0x7F007F, false).passed);

    // The shift check reads 62 x 62 pixels of alternating columns; the rest may hold anything.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[y * 64 + x] = (x >= 62 || y >= 62) ? 0xFF123456u : (x & 1) ? 0xFFFFFFFFu : 0xFF000000u;
    EXPECT_TRUE(VerifyRender(pixels.data(), 64, 0, true).passed);
    // Column 3 is odd and should be white; one wrong pixel inside the 62 x 62 area is enough to
    // fail.
    pixels[5 * 64 + 3] = 0xFF000000u;
    EXPECT_FALSE(VerifyRender(pixels.data(), 64, 0, true).passed);
}

TEST_F(Capability, NonUniformBlendWarnsOnceAndStillPasses)
{
    // In an otherwise exact picture, green off by 3 and blue by 1 give 3² + 1² = 10, far below the
    // limit but enough to break uniformity. Every readback gets the nudge, and the warning text is
    // expected twice.
    device->nudgeOnePixel = 0x000301;
    EXPECT_TRUE(Run());
    EXPECT_STREQ(settings.initWarning3D.c_str(), "AlphaBlend not uniform AlphaBlend not uniform");
    EXPECT_FALSE(settings.hardwareAcceleration);

    // Far off: the blend pass fails with its bare text.
    SetUp();
    // 64 in each channel, 64² x 3 = 12288 where nothing carries, is far past the limit. This is an
    // error, not a warning, so Run returns false.
    device->nudgeOnePixel = 0x404040;
    EXPECT_FALSE(Run());
    EXPECT_STREQ(settings.initError3D.c_str(), "32bit AlphaBlend not supported");
}

TEST_F(Capability, DeviceWithout3DFailsWithItsCode)
{
    qg::platform::HeadlessVideoConfig config;
    config.has3D = false;
    // Has3D is answered by inner, so the config must be given when the probe is built, and SetUp's
    // device is replaced.
    device = std::make_unique<ProbeDevice>(config);
    EXPECT_FALSE(Run());
    EXPECT_STREQ(settings.initError3D.c_str(), "DXError: 0x80004005 Cannot access Direct3D interface");
    EXPECT_EQ(Get3DTestRunCount(), 1);
}

} // namespace
