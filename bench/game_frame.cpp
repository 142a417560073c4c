// One frame (the update and the draw, as the program's loop runs it) of the demo story's scenes
// at 1024 x 768, on the software path and on the accelerated headless device: the entrance hall
// (the location with the most objects shown, its lamps' sprite running), the library with the
// kettle's steam (a particle effect of the scene) and the storeroom, the largest hidden-object
// scene. The adventure scenes have ten items in the inventory bar, the button bar, and automatic
// hints on, so the glints come and go over the active objects as a player sees them.
#include "BenchSupport.h"
#include "GameBench.h"

#include <benchmark/benchmark.h>

#include "engine/base/ResourceNameRegistry.h"
#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "game/screens/CGameAdventureHOGScreen.h"
#include "game/screens/CGameAdventureScreen.h"
#include "game/screens/CMenuScreen.h"

namespace {

// Each run starts the whole game, so the count is fixed rather than searched for: ten seconds of
// frames, over which glints come and go.
constexpr int kFrames = 600;

int32_t Id(const char* name) { return GetResourceId(name); }

// The profile as a player has it by the time they stand in the scene: the opening done, the
// question about automatic hints asked, the hall's lamps lit, ten items in the bar.
void PrepareProfile(CUserData& user)
{
    for (const char* flag : {"BMB_VISITED", "BMB_INTRO", "AUTOHINT_DIALOG_SHOWN", "BMB_LETTER_READ",
                             "BMH_WIREPUZZLE_COMPLETED", "BMB_FUSEBOX_OPEN", "ID_MAP_HINT"})
        user.SetState(Id(flag), STATE_TRUE);
    user.SetAutoHints(true);
    for (const char* item : {"INV_FUSE", "INV_SUNDIAL", "INV_HOURGLASS", "INV_POCKETWATCH", "INV_KETTLE",
                             "INV_PORTRAIT", "INV_BOXKEY", "INV_REDPAINT", "INV_YELLOWPAINT", "INV_STARCHART"}) {
        user.SetState(Id(item), INVENTORY);
        user.AddInventoryItem(Id(item), 1);
    }
}

// Whatever opened over the scene (a tip, a notice) is closed, so the frame is the scene's.
template <class Screen>
bool SettleOn(bench::HeadlessGame& game, Screen* screen)
{
    for (int i = 0; i < 8 && g_app->m_engine.GetTopScreen() != screen; ++i) {
        g_app->m_engine.CloseTopScreen();
        game.Run(600);
    }
    return g_app->m_engine.GetTopScreen() == screen;
}

void RunFrames(benchmark::State& state, const char* code, bool hog)
{
    const bool accelerated = state.range(0) != 0;
    bench::HeadlessGame game(accelerated);
    if (!game.Start() || !game.RunUntil<CMenuScreen>(20000)) {
        state.SkipWithError("the game did not reach its main menu on the headless backend");
        return;
    }
    if (game.Accelerated() != accelerated) {
        state.SkipWithError("the display did not open on the asked path");
        return;
    }
    CUserData& user = *GetUserData();
    PrepareProfile(user);
    CQGScreen* screen = nullptr;
    if (hog) {
        user.EnterScene("BPG");
        g_app->m_engine.SwitchScreen(std::make_unique<CGameAdventureHOGScreen>(code));
        screen = game.RunUntil<CGameAdventureHOGScreen>(5000);
    } else {
        user.EnterScene(code);
        g_app->m_engine.SwitchScreen(std::make_unique<CGameAdventureScreen>(code));
        screen = game.RunUntil<CGameAdventureScreen>(5000);
    }
    if (screen == nullptr || !game.Run(3000) || !SettleOn(game, screen)) {
        state.SkipWithError("the scene did not come up");
        return;
    }
    // The library's window fogs when the kettle is held to it: the steam runs from then on.
    if (std::string(code) == "OSB" && !user.FireEvent(EVENT_DROP, Id("OSB_WINDOW"), Id("INV_KETTLE"), false)) {
        state.SkipWithError("the steam did not start");
        return;
    }
    // The first glints show 6 to 15 s after the scene opens.
    game.Run(16000);
    SettleOn(game, screen);
    // Every frame measured draws the whole picture, as one does whenever anything moves.
    for (auto _ : state) {
        g_needsRedraw = true;
        if (!game.Step()) {
            state.SkipWithError("the program quit");
            return;
        }
    }
    state.SetLabel(accelerated ? "accelerated headless device" : "software");
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* code : {"BMB", "OSB"})
        benchmark::RegisterBenchmark((std::string("adventure_scene_") + code).c_str(),
                                     [code](benchmark::State& s) { RunFrames(s, code, false); })
            ->Arg(0)
            ->Arg(1)
            ->Iterations(kFrames)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hog_scene_BPE", [](benchmark::State& s) { RunFrames(s, "BPE", true); })
        ->Arg(0)
        ->Arg(1)
        ->Iterations(kFrames)
        ->Unit(benchmark::kMicrosecond);
    bench::SummaryReporter reporter({}, {{"adventure_scene_BMB/0/iterations:600", "software", 4.0},
                                         {"adventure_scene_BMB/1/iterations:600", "accelerated", 0},
                                         {"adventure_scene_OSB/0/iterations:600", "software", 4.0},
                                         {"adventure_scene_OSB/1/iterations:600", "accelerated", 0},
                                         {"hog_scene_BPE/0/iterations:600", "software", 4.0},
                                         {"hog_scene_BPE/1/iterations:600", "accelerated", 0}});
    return bench::RunAll(argc, argv, reporter);
}
