// The game's start and its memory, run once (the benchmark options ./bench.sh passes are not
// used): the program's own start-up on the headless backend (the release build, its program
// folder and archives) up to its first frame; then, past the splash chain's fixed times (2500 ms
// a splash, which the headless clock lets pass at once), the work from the splash's end to the
// main menu drawn; then Play with a player, the story's opening, and 60 s of play in the first
// scene, after which the resident memory is read from /proc/self/status.
#include "BenchSupport.h"
#include <algorithm>
#include "GameBench.h"

#include "engine/runtime/CSplashScreen.h"
#include "game/screens/CGameAdventureScreen.h"
#include "game/screens/CMenuScreen.h"

namespace {

struct Figures {
    double startMs = 0;     // main to Init done
    double firstFrameMs = 0; // Init done to the first frame drawn
    double menuMs = 0;       // the splash's end to the menu drawn: wall time of the frames between
    int menuFadeMs = 0;      // the game clock over the same frames (the fades' fixed times)
    double menuFrameMs = 0;  // the longest of those frames (the one that builds the menu)
    double sceneRssMiB = 0, sceneHwmMiB = 0;
};

bool Measure(Figures& f, std::chrono::steady_clock::time_point mainStart)
{
    using Clock = std::chrono::steady_clock;
    bench::HeadlessGame game(false);
    if (!game.Start())
        return false;
    f.startMs = bench::Milliseconds(Clock::now() - mainStart);
    Clock::time_point t = Clock::now();
    if (!game.Step())
        return false;
    f.firstFrameMs = bench::Milliseconds(Clock::now() - t);

    // The splash chain runs on the game clock: each splash shows for its fixed time, the last
    // one's end starts the switch to the menu. The frames from there until the menu is drawn are
    // work (and the switch's fades, whose fixed times the game clock tells).
    CQGEngine& engine = g_app->m_engine;
    struct Frame {
        int gameTime;
        double wallMs;
    };
    std::vector<Frame> frames;
    const CQGScreen* top = nullptr;
    int lastSplashStart = -1;
    while (!dynamic_cast<CMenuScreen*>(engine.GetTopScreen()) && engine.GetGameTime() < 60000) {
        if (engine.GetTopScreen() != top) {
            top = engine.GetTopScreen();
            if (dynamic_cast<const CSplashScreen*>(top))
                lastSplashStart = engine.GetGameTime();
        }
        const int gameTime = engine.GetGameTime();
        const Clock::time_point frame = Clock::now();
        if (!game.Step())
            return false;
        frames.push_back({gameTime, bench::Milliseconds(Clock::now() - frame)});
    }
    if (!dynamic_cast<CMenuScreen*>(engine.GetTopScreen()) || lastSplashStart < 0)
        return false;
    const int splashEnd = lastSplashStart + kSplashDuration;
    for (const Frame& frame : frames)
        if (frame.gameTime >= splashEnd) {
            f.menuMs += frame.wallMs;
            f.menuFrameMs = std::max(f.menuFrameMs, frame.wallMs);
        }
    f.menuFadeMs = engine.GetGameTime() - splashEnd;

    // Play: the opening runs to its end, then the hall; the automatic-hint question is answered
    // by closing it; then a minute of the player looking around.
    game.Run(2000);
    game.Click(512, 296);
    auto* scene = game.RunUntil<CGameAdventureScreen>(20000);
    if (!scene)
        return false;
    game.Run(2000);
    for (int i = 0; i < 4 && engine.GetTopScreen() != scene; ++i) {
        engine.CloseTopScreen();
        game.Run(600);
    }
    for (int second = 0; second < 60; ++second) {
        game.MovePointer(100 + (second * 137) % 800, 100 + (second * 71) % 500);
        if (!game.Run(1000))
            return false;
    }
    f.sceneRssMiB = bench::ProcessMemoryMiB("VmRSS");
    f.sceneHwmMiB = bench::ProcessMemoryMiB("VmHWM");
    return true;
}

void Emit(const char* line, std::FILE* summary)
{
    std::fputs(line, stdout);
    if (summary)
        std::fputs(line, summary);
}

} // namespace

int main()
{
    const auto mainStart = std::chrono::steady_clock::now();
    Figures f;
    const bool ok = Measure(f, mainStart);
    std::FILE* summary = nullptr;
    if (const char* path = std::getenv("QG_BENCH_SUMMARY"))
        summary = std::fopen(path, "a");
    char line[256];
    if (!ok) {
        Emit("game_startup                                 FAILED (the game did not reach its menu and scene)\n", summary);
    } else {
        std::snprintf(line, sizeof line, "%-44s %-13s %6.1f ms\n", "game_startup/to_init_done", "software", f.startMs);
        Emit(line, summary);
        std::snprintf(line, sizeof line, "%-44s %-13s %6.1f ms\n", "game_startup/first_frame", "software", f.firstFrameMs);
        Emit(line, summary);
        std::snprintf(line, sizeof line, "%-44s %-13s %6.1f ms  goal <= 1000 ms %s (+ %d ms of fades)\n",
                      "game_startup/splash_end_to_menu_drawn", "software", f.menuMs, f.menuMs <= 1000 ? "met" : "NOT MET",
                      f.menuFadeMs);
        Emit(line, summary);
        std::snprintf(line, sizeof line, "%-44s %-13s %6.1f ms\n", "game_startup/longest_frame_to_menu", "software",
                      f.menuFrameMs);
        Emit(line, summary);
        std::snprintf(line, sizeof line, "%-44s %-13s %6.1f MiB goal <= 150 MiB %s (peak %.1f MiB)\n",
                      "game_memory/after_60s_in_BMB", "VmRSS", f.sceneRssMiB, f.sceneRssMiB <= 150 ? "met" : "NOT MET",
                      f.sceneHwmMiB);
        Emit(line, summary);
    }
    if (summary)
        std::fclose(summary);
    return ok ? 0 : 1;
}
