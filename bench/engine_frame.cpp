// One frame of the engine test screen (every element kind of the layer format) at 1024 x 768:
// the update and the draw, on the software path and on the accelerated headless device.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
#include "engine/runtime/CQGSystemServices.h"
#include "engine/runtime/CQGWnd.h"
#include "platform/Platform.h"
#include "platform/VideoDevice.h"
#include "platform/Resources.h"

namespace {

class TestScreen : public CQGScreen {
public:
    void Create() override
    {
        auto* layer = new CQGLayer("Data\\EngineTest.xml");
        if (!layer->m_content) {
            delete layer;
            return;
        }
        AddLayer(layer, 0, 0); // builds the file's runtime objects
    }
};

struct Running {
    std::unique_ptr<CQGEngine> engine;
    std::unique_ptr<CQGHiddenWnd> hidden;
    std::unique_ptr<CQGGameWnd> game;
};

bool StartEngine(Running& r, bool accelerated)
{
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
    g_settings.hardwareAcceleration = accelerated;
    r.engine = std::make_unique<CQGEngine>();
    r.hidden = std::make_unique<CQGHiddenWnd>();
    r.game = std::make_unique<CQGGameWnd>();
    if (!r.hidden->Create() || !r.engine->Init(r.hidden.get(), r.game.get(), false, -1))
        return false;
    // The in-memory device draws real pixels on both paths; the headless default has no 3D.
    std::shared_ptr<qg::platform::VideoDevice> device =
        qg::platform::CreateHeadlessVideoDevice(qg::platform::HeadlessVideoConfig{});
    r.engine->m_display->SetVideoDevice(device);
    if (r.engine->SetDisplayMode(false, false, false) < 0)
        return false;
    r.engine->PushScreen(new TestScreen, false, false, false);
    return true;
}

void Frame(CQGEngine& engine)
{
    engine.m_gameTime += 20;
    engine.Update(engine.m_gameTime, 20);
    engine.Draw(true);
}

void BM_EngineTestScreenFrame(benchmark::State& state)
{
    const bool accelerated = state.range(0) != 0;
    Running r;
    if (!StartEngine(r, accelerated)) {
        state.SkipWithError("the engine did not start on the headless backend");
        return;
    }
    if (r.engine->m_display->m_direct3DActive != accelerated) {
        state.SkipWithError("the display did not open on the asked path");
        r.engine->DeleteAllScreens(false);
        return;
    }
    for (int i = 0; i < 50; ++i)
        Frame(*r.engine); // effects started, particles alive, first movie frames decoded
    for (auto _ : state)
        Frame(*r.engine);
    state.SetLabel(accelerated ? "accelerated headless device" : "software");
    r.engine->DeleteAllScreens(false);
}

} // namespace

BENCHMARK(BM_EngineTestScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
