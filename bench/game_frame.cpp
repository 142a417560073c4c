// Frames (the update and the draw, as the program's loop runs it) of the demo story's scenes at
// 1024 x 768, on the software path and on the accelerated headless device: the entrance hall
// (the location with the most objects shown, its lamps' sprite running), the library with the
// kettle's steam (a particle effect of the scene) and the storeroom, the largest hidden-object
// scene. The adventure scenes have ten items in the inventory bar, the button bar, and automatic
// hints on, so the glints come and go over the active objects as a player sees them. A busy frame
// draws the whole picture, as one does whenever anything moves; a frame at rest draws what the
// scene itself asks for. The hidden-object scene is measured at rest once its first-visit hint
// rings are closed, and with the first ring up apart.
#include "BenchSupport.h"
#include "GameBench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/ResourceNameRegistry.h"
#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/menus/CMenuScreen.h"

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

enum class Frames { Busy, Rest, Ring };

// The first-visit hint zooms of a hidden-object screen closed as they come, for ms of the game.
void CloseHintZooms(bench::HeadlessGame& game, CGameAdventureHOGScreen& screen, int ms)
{
    for (int waited = 0; waited < ms; waited += 500) {
        if (screen.m_hintZoomLayer && screen.m_hintZoomLayer->HoldsTheView())
            screen.m_hintZoomLayer->StopZoom();
        game.Run(500);
    }
}

void RunFrames(benchmark::State& state, const char* code, bool hog, Frames frames)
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
    CGameAdventureHOGScreen* hogScreen = nullptr;
    if (hog) {
        user.EnterScene("BPG");
        g_app->m_engine.SwitchScreen(std::make_unique<CGameAdventureHOGScreen>(code));
        screen = hogScreen = game.RunUntil<CGameAdventureHOGScreen>(5000);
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
    if (hogScreen && frames == Frames::Ring) {
        // The first ring comes up a moment after the scene opens and stays until it is clicked.
        for (int waited = 0; waited < 20000 && !(hogScreen->m_hintZoomLayer && hogScreen->m_hintZoomLayer->IsZooming());
             waited += 100)
            game.Run(100);
        if (!hogScreen->m_hintZoomLayer || !hogScreen->m_hintZoomLayer->IsZooming()) {
            state.SkipWithError("the first-visit ring did not come up");
            return;
        }
        game.Run(2000);
    } else {
        // The first glints show 6 to 15 s after the scene opens.
        if (hogScreen)
            CloseHintZooms(game, *hogScreen, 16000);
        else
            game.Run(16000);
        SettleOn(game, screen);
    }
    for (auto _ : state) {
        if (frames == Frames::Busy)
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
    struct Case {
        std::string name;
        const char* code;
        bool hog;
        Frames frames;
    };
    const std::vector<Case> cases = {
        {"adventure_scene_BMB/busy", "BMB", false, Frames::Busy}, {"adventure_scene_BMB/rest", "BMB", false, Frames::Rest},
        {"adventure_scene_OSB/busy", "OSB", false, Frames::Busy}, {"adventure_scene_OSB/rest", "OSB", false, Frames::Rest},
        {"hog_scene_BPE/busy", "BPE", true, Frames::Busy},        {"hog_scene_BPE/rest", "BPE", true, Frames::Rest},
        {"hog_scene_BPE/first_ring", "BPE", true, Frames::Ring},
    };
    std::vector<bench::TimeGoal> goals;
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State& s) { RunFrames(s, c.code, c.hog, c.frames); })
            ->Arg(0)
            ->Arg(1)
            ->Iterations(kFrames)
            ->Unit(benchmark::kMicrosecond);
        // Software: a busy frame within 3 ms, the hidden-object scene at rest within 1 ms.
        const double software = c.frames == Frames::Busy ? 3.0 : c.hog && c.frames == Frames::Rest ? 1.0 : 0;
        goals.push_back({c.name + "/0/iterations:600", "software", software, true});
        goals.push_back({c.name + "/1/iterations:600", "accelerated", 0});
    }
    bench::SummaryReporter reporter({}, goals);
    return bench::RunAll(argc, argv, reporter);
}
