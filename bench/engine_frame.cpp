// One frame (the update and the draw) at 1024 x 768, on the software path and on the accelerated
// headless device: the engine test screen (every element kind of the layer format), and a busy
// scene the fixture writes as a layer file of its own: a full-screen background, 80 sprites of
// 96 x 96 with soft edges (a third turned, a third scaled), 4 particle engines, 12 lines of
// TrueType text and a full-screen translucent overlay.
#include "BenchSupport.h"
#include "platform/File.h"
#include "PngWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ProgramFolder.h"
#include "engine/base/CQGTextFile.h"
#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGWnd.h"
#include "platform/Platform.h"
#include "platform/VideoDevice.h"
#include "platform/VideoPresentation.h"
#include "platform/Resources.h"

namespace {

// A screen holding the one layer read from its file. When the file gives no content, Create
// returns without a layer and reports nothing itself; the count of presents in RunFrames is the
// later check.
class TestScreen : public CQGScreen {
public:
    explicit TestScreen(const char* layerFile) : layerFile_(layerFile) {}
    void Create() override
    {
        auto* layer = new CQGLayer(layerFile_);
        // The layer is still a raw pointer at this point, so the early return has to delete it;
        // AddLayer takes it over below.
        if (!layer->GetContent()) {
            delete layer;
            return;
        }
        AddLayer(std::unique_ptr<CQGLayer>(layer), 0, 0); // builds the file's runtime objects
    }

private:
    // Only the pointer is kept, so the name must outlive the screen. The callers here pass string
    // literals.
    const char* layerFile_;
};

// --- The busy scene, written into the program folder's Data\BusyScene ---------------------------

constexpr const char* kBusySceneFile = "Data\\BusyScene.xml";

// Calls paint once per pixel, row by row from the top, and unpacks each colour into the bytes R,
// G, B, A without row padding: 0xFF102030 becomes 10 20 30 FF. Shifting keeps that order whatever
// the machine's byte order.
std::vector<uint8_t> Rgba(int w, int h, uint32_t (*paint)(int x, int y, int w, int h))
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = paint(x, y, w, h);
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = uint8_t(c >> 24);
        }
    return rgba;
}

// 0xAARRGGBB pictures: a painted background, a round sprite with a soft rim, a glint, a veil.
uint32_t Background(int x, int y, int, int)
{
    // Each channel's middle and swing keep it inside a byte, as the packing below needs: red runs
    // from 30 to 210, green from 30 to 190, blue from 30 to 150.
    const uint32_t r = uint32_t(120 + 90 * std::sin(x / 97.0 + y / 201.0));
    const uint32_t g = uint32_t(110 + 80 * std::cos(y / 83.0 - x / 300.0));
    const uint32_t b = uint32_t(90 + 60 * std::sin((x + y) / 150.0));
    return 0xFF000000u | r << 16 | g << 8 | b;
}

uint32_t SpritePixel(int x, int y, int w, int h)
{
    // Measured from the pixel's centre, so the picture is symmetric. After doubling, r is 1 at the
    // middle of an edge and more in the corners, which therefore stay transparent.
    const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    const double r = std::hypot(dx, dy) * 2;
    // Opaque up to 0.8 of the radius, then a linear fall to 0 at the rim: r = 0.9 gives about
    // half, 127.
    const uint32_t a = r < 0.8 ? 255 : r > 1 ? 0 : uint32_t((1 - r) / 0.2 * 255);
    // The brightest point lies up and to the left of the centre. The clamp holds the shade between
    // 51 and 255, so it cannot spill into the neighbouring channel.
    const uint32_t shade = uint32_t(std::clamp(1.1 - std::hypot(dx + 0.2, dy + 0.2) * 1.5, 0.2, 1.0) * 255);
    return a << 24 | shade << 16 | (shade * 3 / 4) << 8 | uint32_t((x * 7 + y * 3) & 0x3F);
}

uint32_t Glint(int x, int y, int w, int h)
{
    const double r = std::hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2;
    // Alpha falls evenly from the centre to the rim, with no opaque core: r = 0.5 gives 127.
    const uint32_t a = r >= 1 ? 0 : uint32_t((1 - r) * 255);
    return a << 24 | 0xFFF0D0u;
}

uint32_t Veil(int x, int y, int, int)
{
    // Diagonal bands with alpha from 70 to 109, so no pixel is either fully opaque or fully clear.
    return uint32_t(70 + (x + y) % 40) << 24 | 0x203050u;
}

// Writes the four pictures first and the layer file that names them last; false as soon as one
// write fails.
bool WriteBusyScene()
{
    const std::string folder = QG_PROGRAM_DIR "/Data/BusyScene/";
    // A folder that already exists is fine, but this overload throws on a real error instead of
    // making the function return false.
    std::filesystem::create_directories(folder);
    auto png = [&](const char* name, int w, int h, uint32_t (*paint)(int, int, int, int)) {
        // The temporary from Rgba lives until the end of this statement, so its data stays valid
        // while the encoder reads it.
        const std::vector<uint8_t> file = EncodePngRgbaCompressed(Rgba(w, h, paint).data(), w, h);
        return !file.empty() && qg::platform::WriteNativeFileAtomic(folder + name, file);
    };
    if (!png("Background.png", 1024, 768, Background) || !png("Sprite.png", 96, 96, SpritePixel) ||
        !png("Glint.png", 16, 16, Glint) || !png("Veil.png", 1024, 768, Veil))
        return false;
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                      "<Layer x=\"0\" y=\"0\" Path=\"Data\\BusyScene\" PaintFirst=\"true\">\n"
                      "  <FontFile ID=\"FONTFILE_BUSY\" Src=\"\\Data\\EngineTest\\Face.ttf\"/>\n"
                      "  <Font ID=\"FONT_BUSY\" Face=\"DejaVu Sans\" PointSize=\"16\" Color=\"250,240,220\"/>\n"
                      "  <Image Src=\"Background.png\" ID=\"IMG_BUSY_BACKGROUND\" x=\"0\" y=\"0\"/>\n";
    char line[512];
    for (int i = 0; i < 80; ++i) {
        // Ten columns and eight rows: sprite 79 lands at 902, 646 and, unscaled, ends at 998, 742,
        // inside the picture. Rows are 88 apart for a height of 96, so unscaled neighbours overlap
        // by 8.
        const int x = 20 + (i % 10) * 98, y = 30 + (i / 10) * 88;
        const char* extra = "";
        char transform[96];
        // The remainder picks plain, turned or scaled: 27, 27 and 26 sprites. Sprite 1 is turned
        // by 47. The transform buffer is declared outside the branches because extra still points
        // into it when the line is formatted.
        if (i % 3 == 1) {
            std::snprintf(transform, sizeof transform, " Rotate=\"%d\"", 10 + (i * 37) % 340);
            extra = transform;
        } else if (i % 3 == 2) {
            // Sprite 5 gets 1.10 by 0.60; the different divisors make most sprites stretch
            // unevenly.
            std::snprintf(transform, sizeof transform, " xScale=\"%.2f\" yScale=\"%.2f\"", 0.6 + (i % 7) * 0.1,
                          0.6 + (i % 5) * 0.12);
            extra = transform;
        }
        std::snprintf(line, sizeof line, "  <Image Src=\"Sprite.png\" ID=\"IMG_BUSY_SPRITE_%d\" x=\"%d\" y=\"%d\"%s/>\n", i,
                      x, y, extra);
        xml += line;
    }
    for (int i = 0; i < 12; ++i) {
        std::snprintf(line, sizeof line,
                      "  <Text FontID=\"FONT_BUSY\" x=\"40\" y=\"%d\" Display=\"Line %d of the busy scene: the quick brown "
                      "fox jumps over the lazy dog\"/>\n",
                      60 + i * 52, i + 1);
        xml += line;
    }
    // Spread across the width at x = 150, 390, 630 and 870, alternating between y = 650 and 350.
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof line,
                      "  <ParticleEngine ID=\"PE_BUSY_%d\" x=\"%d\" y=\"%d\" Running=\"true\">\n"
                      "    <ParticleEmitter Src=\"Glint.png\" EmitRate=\"40\" MaxParticles=\"60\" ParticleLifeMS=\"900~1500\">\n"
                      "      <EmitNormal xStart=\"-20~20\" yStart=\"0\" xVelocity=\"-40~40\" yVelocity=\"-80~-30\"/>\n"
                      "      <VisualStatic Alpha=\"180~255\" Scale=\"0.5~1.5\" RotationDeg=\"0~90\"/>\n"
                      "      <AlphaSequence Index=\"1\" Alpha=\"0\"/>\n"
                      "    </ParticleEmitter>\n"
                      "  </ParticleEngine>\n",
                      i, 150 + i * 240, 650 - (i % 2) * 300);
        xml += line;
    }
    xml += "  <Image Src=\"Veil.png\" ID=\"IMG_BUSY_VEIL\" x=\"0\" y=\"0\"/>\n</Layer>\n";
    return qg::platform::WriteNativeFileAtomic(QG_PROGRAM_DIR "/Data/BusyScene.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
}


// What one run owns. Members are destroyed in reverse order, the windows before the engine, and
// presentation must not be used once the display is gone.
struct Running {
    qg::platform::VideoPresentation* presentation = nullptr; // the device's, which the display owns
    std::unique_ptr<CQGEngine> engine;
    std::unique_ptr<CQGHiddenWnd> hidden;
    std::unique_ptr<CQGGameWnd> game;
};

// Brings up the process once, then a new engine, windows and device for each call. On false, r may
// be partly filled; its destructor releases what was made.
bool StartEngine(Running& r, bool accelerated, const char* layerFile)
{
    // A function-local static, so the platform and window classes are set up once however often
    // benchmarks run. A failure is remembered too, and every later call returns false.
    static const bool platformUp = [] {
        qg::platform::InstallEmbeddedResources();
        SetBuiltInResourceLookup(&LookupBuiltInResource);
        InstallLayerContentFactory();
        SetProgramFolder(QG_PROGRAM_DIR "/");
        SetWindowClassNames("EngineFrameBench");
        return qg::platform::Init(qg::platform::Backend::Headless) && RegisterWindowClasses();
    }();
    if (!platformUp)
        return false;
    // The self-test measures the device, not the frame; a headless device with 3D passes.
    Set3DCapabilityTestOverride([](qg::platform::VideoDevice& d) { return d.Has3D(); });
    // The settings are shared by the whole process, so each run sets its own path again before the
    // display mode is chosen.
    g_settings.hardwareAcceleration = accelerated;
    r.engine = std::make_unique<CQGEngine>();
    r.hidden = std::make_unique<CQGHiddenWnd>();
    r.game = std::make_unique<CQGGameWnd>();
    if (!r.hidden->Create() || !r.engine->Init(r.hidden.get(), r.game.get(), false, -1))
        return false;
    // The in-memory device draws real pixels on both paths; the headless default has no 3D.
    std::shared_ptr<qg::platform::VideoDevice> device =
        qg::platform::CreateHeadlessVideoDevice(qg::platform::HeadlessVideoConfig{});
    // May be null, which RunFrames checks before using it.
    r.presentation = qg::platform::PresentationOf(device.get());
    r.engine->GetDisplay()->SetVideoDevice(device);
    if (r.engine->SetDisplayMode(false, false, false) < 0)
        return false;
    r.engine->PushScreen(std::make_unique<TestScreen>(layerFile), false, false, false);
    return true;
}

// As the frame loop's tick runs it: the draw shows what changed (a whole show is for a repaint
// of the window).
void Frame(CQGEngine& engine)
{
    // The step is always 20 ms, however long the frame really took.
    engine.Update(engine.GetGameTime() + 20, 20);
    engine.Draw(false);
}

// Starts an engine, confirms the path, warms up, times the frames, then checks that they were real
// ones. Once the start has succeeded, each way out deletes the screens before r is destroyed.
void RunFrames(benchmark::State& state, const char* layerFile)
{
    const bool accelerated = state.range(0) != 0;
    Running r;
    if (!StartEngine(r, accelerated, layerFile)) {
        state.SkipWithError("the engine did not start on the headless backend");
        return;
    }
    // Without this check a display that opened on the other path would be timed under the wrong
    // name.
    if (r.engine->GetDisplay()->m_direct3DActive != accelerated) {
        state.SkipWithError("the display did not open on the asked path");
        r.engine->DeleteAllScreens(false);
        return;
    }
    // Fifty steps of 20 ms make one second of updates, kept outside the timed loop.
    for (int i = 0; i < 50; ++i)
        Frame(*r.engine); // effects started, particles alive, first movie frames decoded
    if (!r.presentation) {
        state.SkipWithError("the device keeps no count of its presents");
        r.engine->DeleteAllScreens(false);
        return;
    }
    // The counters already include the warm-up, so only the difference across the loop counts.
    const qg::platform::VideoPresentStats before = r.presentation->PresentStats();
    for (auto _ : state)
        Frame(*r.engine);
    const qg::platform::VideoPresentStats after = r.presentation->PresentStats();
    // A frame that found nothing to draw presents nothing and would time less than a frame.
    const int64_t presents = (after.shown - before.shown) + (after.unchanged - before.unchanged);
    // One present per iteration, neither fewer nor more: 1000 iterations pass with 990 shown and
    // 10 unchanged.
    if (presents != int64_t(state.iterations()))
        state.SkipWithError("some frames drew nothing");
    state.SetLabel(accelerated ? "accelerated headless device" : "software");
    r.engine->DeleteAllScreens(false);
}

void BM_EngineTestScreenFrame(benchmark::State& state) { RunFrames(state, "Data\\EngineTest.xml"); }

void BM_BusySceneFrame(benchmark::State& state)
{
    // The library may call this function several times per benchmark; the files are written on the
    // first call only, and its result is kept.
    static const bool written = WriteBusyScene();
    if (!written) {
        state.SkipWithError("the busy scene's files could not be written");
        return;
    }
    RunFrames(state, kBusySceneFile);
}

} // namespace

// The argument is appended to the name, giving engine_test_screen/0 and /1. The reporter in main
// looks results up by exactly these names.
BENCHMARK(BM_EngineTestScreenFrame)->Name("engine_test_screen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusySceneFrame)->Name("busy_scene")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // No pairs here, only times. The software busy scene must stay within 3 ms of CPU time; a
    // limit of 0 prints the figure without judging it. A name that matches no run is skipped
    // silently, so renaming a benchmark means changing it here too.
    bench::SummaryReporter reporter({}, {{"busy_scene/0", "software", 3.0, true},
                                         {"busy_scene/1", "accelerated", 0},
                                         {"engine_test_screen/0", "software", 0},
                                         {"engine_test_screen/1", "accelerated", 0}});
    return bench::RunAll(argc, argv, reporter);
}
