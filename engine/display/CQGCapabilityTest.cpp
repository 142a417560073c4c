/*
 * Decides whether the 3D device can be used for drawing and records the verdict, warnings and
 * measured facts in the display settings. Run3DCapabilityTest first looks for a stored verdict,
 * then goes from cheap checks (memory, driver age, adapter features) to a self-test that opens the
 * device, draws small scenes and compares the pixels read back. The failure helpers write an error
 * text and return false, so chains of conditions stop at the first failure. The run counter
 * decides whether warnings are kept, and a kept warning turns hardware drawing off even when the
 * self-test passes.
 */
#include "engine/display/CQGCapabilityTest.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGDisplaySettings.h"
#include "platform/VideoDevice.h"

using qg::platform::VideoDevice;
using qg::platform::VideoTexelFormat;
using qg::platform::VideoTexture;
using qg::platform::VideoVertex;

namespace {

// Goes up on each call of Run3DCapabilityTest, even one answered from the stored verdict.
int s_runCount = 0;

CapabilityTestOverride& Override()
{
    // A local static is built on first use, so the override can be set even while other files'
    // statics are still being initialised.
    static CapabilityTestOverride test;
    return test;
}

bool LocalFileDate(const std::string& path, int& year, int& month, int& day)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return false;
    // File times run on their own clock. Subtracting its now() and adding the system clock's
    // carries the time over: a file written an hour ago becomes system time minus an hour. The two
    // now() calls are a moment apart, which can change the date only right at midnight.
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return false;
    // tm counts years from 1900 and months from 0: 102 and 0 mean January 2002.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    return true;
}

CQGString Text(int id) { return CQGString(CQGStringResource{static_cast<unsigned>(id)}); }

bool FirstRun() { return s_runCount == 1; }

// Failures are recorded on every run: a later run that fails must not leave the key stored
// with an empty error, or the next start would take the failure for a pass.
bool CodedFailure(CQGDisplaySettings& s, uint32_t code, int textId)
{
    s.initError3D.Format("DXError: 0x%X %s", code, Text(textId).c_str());
    // Returning false lets a caller record the failure and leave in one return statement.
    return false;
}

bool BareFailure(CQGDisplaySettings& s, int textId)
{
    s.initError3D = Text(textId);
    return false;
}

void Warning(CQGDisplaySettings& s, int textId)
{
    // A run after the first drops its warnings, so they cannot turn hardware drawing off at the
    // end of that run.
    if (!FirstRun())
        return;
    CQGString& value = s.initWarning3D;
    if (!value.IsEmpty())
        value.Append(" ");
    value.Append(Text(textId).c_str());
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool ContainsWord(const std::string& text, const std::string& word)
{
    // Moves on one character after a rejected hit. Looking for "cat" in "concat cat", the hit at 3
    // follows a letter and is refused, and the one at 7 is accepted.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordChar(text[at - 1]);
        const size_t end = at + word.size();
        if (startsWord && (end == text.size() || !IsWordChar(text[end])))
            return true;
    }
    return false;
}

// The test's texture, the device's own state and the read-back buffer, released together.
class SelfTest {
public:
    SelfTest(CQGDisplay& display, VideoDevice& device, void* nativeWindow, CQGDisplaySettings& settings)
        : m_display(display), m_device(device), m_nativeWindow(nativeWindow), m_settings(settings)
    {
    }
    ~SelfTest()
    {
        // The texture has to go before the device that made it is closed.
        if (m_texture)
            m_device.DestroyTexture(m_texture);
        if (!m_keepOpen)
            m_device.Close();
    }
    // A device that passed stays open, so the display's open right after can take it over
    // instead of making a second 3D context.
    void KeepOpen() { m_keepOpen = true; }

    bool Prepare()
    {
        qg::platform::VideoOpenParams params;
        params.nativeWindow = m_nativeWindow;
        params.device3D = true;
        // A full-screen window taken out of full screen for the test and put back by the
        // display's open costs two round trips to the window manager (a tenth of a second
        // each on a bare X server) and shows the desktop in between.
        params.keepWindowMode = true;
        if (!m_device.Open(params))
            return CodedFailure(m_settings, kDeviceCallFailed, 86);
        const int kinds = m_display.DiscoverTextureFormats(m_device.TextureFormats());
        if ((kinds & kTextureKind4444) && !(kinds & (kTextureKind8888 | kTextureKind565)))
            Warning(m_settings, 77);
        // 565 spares the warning above but is not enough here: it has no alpha bits, and the
        // blending passes need them.
        if (!(kinds & (kTextureKind8888 | kTextureKind4444)))
            return BareFailure(m_settings, 78);
        m_format = (kinds & kTextureKind8888) ? VideoTexelFormat::Argb8888 : VideoTexelFormat::Argb4444;
        m_texture = m_device.CreateTexture(m_format, 64, 64);
        if (!m_texture)
            return CodedFailure(m_settings, kDeviceCallFailed, 88);
        return true;
    }

    // Three passes, each of which clears, draws, ends the scene and then reads back. A helper that
    // fails after BeginScene ends the scene itself, so Run calls EndScene only where the draws
    // worked.
    bool Run()
    {
        // 32-bit alpha blending: half-transparent red over opaque blue.
        if (!BeginPass(true) || !Fill(0xFF0000FFu, 0xFF0000FFu) || !DrawQuad(0, 0, 255) ||
            !Fill(0x80FF0000u, 0x80FF0000u) || !DrawQuad(0, 0, 255))
            return false;
        m_device.EndScene();
        // With alpha 0x80 the usual blend gives about 0x80007F, a squared distance of 1 from the
        // expected colour. In 4444 the alpha becomes 8 of 15, which gives about 0x880077 and a
        // distance of 145, still under the limit of 768 in VerifyRender.
        if (!Verify(0x7F007F, false))
            return BareFailure(m_settings, 79);
        // Constant alpha: opaque red drawn at half alpha over opaque blue.
        if (!BeginPass(true) || !Fill(0xFF0000FFu, 0xFF0000FFu) || !DrawQuad(0, 0, 255) ||
            !Fill(0xFFFF0000u, 0xFFFF0000u) || !DrawQuad(0, 0, 128))
            return false;
        m_device.EndScene();
        if (!Verify(0x7F007F, false))
            return BareFailure(m_settings, 80);
        // Shift and crop: black and white columns drawn two pixels up and left, unblended.
        if (!BeginPass(false) || !Fill(0xFF000000u, 0xFFFFFFFFu) || !DrawQuad(-2, -2, 255))
            return false;
        m_device.EndScene();
        // A shift test does not use the expected colour, so the 0 is only a filler.
        if (!Verify(0, true))
            return BareFailure(m_settings, 81);
        return true;
    }

private:
    bool BeginPass(bool blend)
    {
        if (!m_device.BeginScene())
            return CodedFailure(m_settings, kDeviceCallFailed, 91);
        m_device.SetAlphaBlend(true);
        m_device.SetFilter(qg::platform::VideoFilter::Point);
        if (!m_device.Clear(0xFF000000u, nullptr))
            return EndWith(CodedFailure(m_settings, kDeviceCallFailed, 96));
        if (!blend)
            m_device.SetAlphaBlend(false);
        return true;
    }

    bool EndWith(bool result)
    {
        // Closes the scene BeginPass left open. The argument was evaluated before the call, so the
        // error text is already recorded.
        m_device.EndScene();
        return result;
    }

    // Even columns in one colour, odd in the other (0xAARRGGBB).
    bool Fill(uint32_t even, uint32_t odd)
    {
        const bool wide = m_format == VideoTexelFormat::Argb8888;
        const int bytes = wide ? 4 : 2;
        std::vector<uint8_t> texels(size_t(64) * 64 * bytes);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const uint32_t c = (x & 1) ? odd : even;
                uint8_t* p = texels.data() + (size_t(y) * 64 + x) * bytes;
                if (wide) {
                    std::memcpy(p, &c, 4);
                } else {
                    // Keeps the top four bits of each channel: 0x80FF0000 becomes 0x8F00.
                    const uint16_t t = static_cast<uint16_t>(((c >> 28) & 0xF) << 12 | ((c >> 20) & 0xF) << 8 |
                                                             ((c >> 12) & 0xF) << 4 | ((c >> 4) & 0xF));
                    std::memcpy(p, &t, 2);
                }
            }
        }
        if (!m_device.UpdateTexture(m_texture, texels.data(), 64 * bytes))
            return EndWith(CodedFailure(m_settings, kDeviceCallFailed, 97));
        return true;
    }

    bool DrawQuad(int x, int y, int alpha)
    {
        if (!m_device.SetTexture(m_texture))
            return EndWith(CodedFailure(m_settings, kDeviceCallFailed, 98));
        // The edges lie half a unit out, so texel n spans x + n - 0.5 to x + n + 0.5 and is
        // centred on a whole coordinate. Without the half, texel edges would fall on whole
        // coordinates, where point sampling could pick either neighbour.
        const float l = float(x) - 0.5f, t = float(y) - 0.5f, r = float(x) + 63.5f, b = float(y) + 63.5f;
        // Only the alpha varies: 128 gives 0x80FFFFFF.
        const uint32_t diffuse = uint32_t(alpha) << 24 | 0xFFFFFFu;
        const VideoVertex quad[4] = {{l, t, 0, 1, diffuse, 0, 0, 0},
                                     {l, b, 0, 1, diffuse, 0, 0, 1},
                                     {r, t, 0, 1, diffuse, 0, 1, 0},
                                     {r, b, 0, 1, diffuse, 0, 1, 1}};
        const bool drawn = m_device.DrawPrimitive(qg::platform::VideoPrimitive::TriangleStrip,
                                                  qg::platform::kVertexTransformed, quad, 4);
        // Unbound before the result is tested, so a failed draw does not leave the texture set.
        m_device.SetTexture(nullptr);
        // The alpha tells the draws apart: text 100 belongs to the one at half alpha.
        if (!drawn)
            return EndWith(CodedFailure(m_settings, kDeviceCallFailed, alpha == 255 ? 99 : 100));
        return true;
    }

    bool Verify(uint32_t expected, bool shiftTest)
    {
        std::vector<uint32_t> pixels(size_t(64) * 64);
        // A failed read-back looks like a wrong picture to Run, which then records the text of
        // that pass.
        if (!m_device.ReadPixels({0, 0, 64, 64}, pixels.data(), 64 * 4))
            return false;
        const CQGRenderCheck check = VerifyRender(pixels.data(), 64, expected, shiftTest);
        // Close enough in colour but not the same everywhere: the pass succeeds with a warning.
        if (check.passed && !check.uniform)
            Warning(m_settings, 82);
        return check.passed;
    }

    CQGDisplay& m_display;
    VideoDevice& m_device;
    void* m_nativeWindow;
    CQGDisplaySettings& m_settings;
    VideoTexture* m_texture = nullptr;
    bool m_keepOpen = false;
    VideoTexelFormat m_format = VideoTexelFormat::Argb8888;
};

} // namespace

CQGCapabilityEnvironment& CapabilityEnvironment()
{
    static CQGCapabilityEnvironment environment{&LocalFileDate, "/usr/lib/"};
    return environment;
}

void ResetCapabilityEnvironment() { CapabilityEnvironment() = CQGCapabilityEnvironment{&LocalFileDate, "/usr/lib/"}; }

int Get3DTestRunCount() { return s_runCount; }

void Reset3DTestRunCount() { s_runCount = 0; }

void Set3DCapabilityTestOverride(CapabilityTestOverride test) { Override() = std::move(test); }

const CapabilityTestOverride& Get3DCapabilityTestOverride() { return Override(); }

int VideoMemoryMegabytes(int width, int height, int bitsPerPixel, int64_t totalBytes)
{
    // The leading 64-bit factor keeps the product from overflowing int. For 1920 x 1080 at 32 bits
    // the screen takes 8294400 bytes; with 256 MB reported on top, the shift rounds down to 263.
    const int64_t primary = int64_t(bitsPerPixel / 8) * height * width;
    return static_cast<int>((primary + totalBytes) >> 20);
}

bool CheckDriverAge(const std::string& driverFile, const std::string& description, CQGString* dateOut)
{
    const CQGCapabilityEnvironment& env = CapabilityEnvironment();
    std::string path = driverFile;
    // A bare file name is looked up in the system directory; a name with any slash is used as it
    // stands.
    if (path.find_first_of("/\\") == std::string::npos) {
        std::string folder = env.systemDirectory;
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        path = folder + path;
    }
    int year = 0, month = 0, day = 0;
    // The date is reported even when it is too old. A driver dated before 2002, or one whose date
    // cannot be read, can still pass by its description below.
    if (env.fileDate && env.fileDate(path, year, month, day)) {
        if (dateOut)
            dateOut->Format("%d-%d-%d", year, month, day);
        if (year >= 2002)
            return true;
    }
    std::string lower = description;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "ati" only as a word: inside "Corporation" or "compatible" it names no maker.
    return lower.find("nvidia") != std::string::npos || lower.find("radeon") != std::string::npos ||
           ContainsWord(lower, "ati");
}

CQGRenderCheck VerifyRender(const uint32_t* pixels, int pitchPixels, uint32_t expected, bool shiftTest)
{
    auto distance = [](uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int x = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
            d += x * x;
        }
        return d;
    };
    CQGRenderCheck result;
    // Drawn two pixels up and left, the 64-pixel quad ends after pixel 61; the last two rows and
    // columns show only the clear colour.
    const int size = shiftTest ? 62 : 64;
    const uint32_t first = pixels[0] & 0xFFFFFFu;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t p = pixels[size_t(y) * pitchPixels + x] & 0xFFFFFFu;
            // A shift of two keeps even columns black. A picture one column off would have white
            // where black is wanted, a distance of 195075.
            const uint32_t want = shiftTest ? ((x & 1) ? 0xFFFFFFu : 0u) : expected;
            // Being 15 levels off in all three channels gives 675 and passes; 16 gives 768 and
            // fails. A single channel may be off by 27 (729).
            if (distance(p, want) >= 768)
                return result;
            if (p != first)
                result.uniform = false;
        }
    }
    result.passed = true;
    // The columns differ by design, so an uneven picture is no ground for a warning here.
    if (shiftTest)
        result.uniform = true;
    return result;
}

bool Run3DCapabilityTest(CQGDisplay& display, VideoDevice& device, void* nativeWindow, CQGDisplaySettings& s,
                         const CQGCapabilityFacts& facts)
{
    ++s_runCount;
    const qg::platform::VideoMode desktop = device.DesktopMode();
    const qg::platform::VideoAdapterInfo adapter = device.AdapterInfo();

    // Unknown video memory (the platform cannot tell) skips the memory checks.
    const bool memoryKnown = adapter.videoMemoryBytes >= 0;
    const int memory = memoryKnown ? VideoMemoryMegabytes(desktop.width, desktop.height, desktop.bitsPerPixel,
                                                          adapter.videoMemoryBytes)
                                   : 0;

    // Height in the upper half, width in the lower: 1920 x 1080 gives 1080 * 65536 + 1920 =
    // 70780800.
    const int resolution = int(uint32_t(desktop.height) << 16 | (uint32_t(desktop.width) & 0xFFFF));
    if (s.lastTestVersion == facts.programVersion && s.lastTestBitCount == s.desktopDepth &&
        s.lastResolution == resolution)
        return s.initError3D.IsEmpty();

    // Recorded before the checks, so a run that fails also leaves its key beside the error text.
    s.lastTestVersion = facts.programVersion;
    s.lastTestBitCount = desktop.bitsPerPixel;
    s.lastResolution = resolution;
    s.initError3D = CQGString();
    s.initWarning3D = CQGString();
    s.freeVideoBlocks = memory;

    if (memoryKnown) {
        // Below the minimum the test fails; from there up to the good size it only warns, with the
        // same text.
        if (memory < s.minVideoMemory)
            return BareFailure(s, 76);
        if (memory < s.goodVideoMemory)
            Warning(s, 76);
        s.useDDTM = memory < s.textureManageVideoMemory;
    }

    if (facts.hasDirectXVersion)
        s.directXVersion = CQGString(facts.directXVersion.substr(0, 199).c_str());

    if (!adapter.driverFile.empty()) {
        s.driverFile = adapter.driverFile.c_str();
        s.driverDescription = adapter.driverDescription.c_str();
        if (!CheckDriverAge(adapter.driverFile, adapter.driverDescription, &s.driverDate))
            return CodedFailure(s, 0, 101);
    }

    if (!device.Has3D())
        return CodedFailure(s, kDeviceCallFailed, 84);
    if (!adapter.targetTextures)
        return CodedFailure(s, kDeviceCallFailed, 87);

    // With hardware drawing off nothing goes through the 3D device, so its self-test (which
    // makes a 3D context) waits: the device counts as capable, and the next open with hardware
    // drawing on runs the whole test, since no test is recorded as done.
    if (!s.hardwareAcceleration) {
        s.lastTestVersion = CQGString();
        --s_runCount; // that later test is the process's first: its warnings count
        return true;
    }

    bool passed;
    {
        // The block ends the SelfTest, which closes the device unless it is kept, before the
        // settings change below. A warning means hardware drawing is about to go off, so the
        // device is then not kept open.
        SelfTest test(display, device, nativeWindow, s);
        passed = test.Prepare() && test.Run();
        if (passed && s.initWarning3D.IsEmpty())
            test.KeepOpen();
    }
    // The result is returned unchanged: a run with warnings can count as passed and still leave
    // hardware drawing off.
    if (!s.initWarning3D.IsEmpty())
        s.hardwareAcceleration = false;
    return passed;
}
