// The game's start and its memory, each run in a process of its own QG_BENCH_REPETITIONS times
// (5 by default; the benchmark options ./bench.sh passes are not used) and judged on the medians:
// the program's own start-up on the headless backend (the release build, its program folder and
// archives) up to its first frame; then, past the splash chain's fixed times (2500 ms a splash,
// which the headless clock lets pass at once), the work from the splash's end to the main menu
// drawn; then Play with a player, the story's opening, and 60 s of play in the first scene, after
// which the resident memory is read from /proc/self/status; then a scene change: an exit of the
// hall clicked (or, while none of them opens, the switch to the library that an exit asks for),
// and the frames from the click to the next scene fully shown (the fades' fixed times, which the
// headless clock lets pass at once, stated apart).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "FigureReport.h"
#include "GameBench.h"

#include "engine/runtime/CSplashScreen.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/shared/CHintZoomLayer.h"

namespace {

struct Figures {
    double startMs = 0;     // main to Init done
    double firstFrameMs = 0; // Init done to the first frame drawn
    double menuMs = 0;       // the splash's end to the menu drawn: wall time of the frames between
    int menuFadeMs = 0;      // the game clock over the same frames (the fades' fixed times)
    double menuFrameMs = 0;  // the longest of those frames (the one that builds the menu)
    double sceneRssMiB = 0, sceneHwmMiB = 0;
    double changeMs = 0;      // the click on an exit to the next scene shown: wall time of the frames
    double changeFrameMs = 0; // the longest of those frames (the one that builds the scene)
    int changeFadeMs = 0;     // the game clock over the same frames
    const char* failure = ""; // the step that did not come through
    bool changeByProgram = false; // no exit switched: the switch was asked for as an exit asks
};

// A point of each open exit of the scene that no object covers.
std::vector<QGPoint> ExitPoints(CGameAdventureScreen& screen)
{
    std::vector<QGPoint> points;
    CGameAdventureLayer* layer = screen.m_sceneLayer;
    if (!layer || !layer->GetScene())
        return points;
    for (const auto& exit : layer->GetScene()->GetNavigations()) {
        if (!exit->m_enabled)
            continue;
        const QGRect& r = exit->m_rect;
        bool found = false;
        for (int py = r.top + 2; py < r.bottom && py < 640 && !found; py += 6)
            for (int px = r.left + 2; px < r.right && !found; px += 6)
                if (px >= 0 && px < 1024 && py >= 0 && layer->GetScene()->FindNavigationAt(px, py) == exit.get() &&
                    !layer->FindObjectAt(px, py)) {
                    points.push_back(QGPoint{px, py});
                    found = true;
                }
    }
    return points;
}

// A click where the window shows a point of the picture (through a zoom that holds the view).
void ClickShown(bench::HeadlessGame& game, int x, int y)
{
    const CQGEngine& engine = g_app->m_engine;
    if (engine.GetDisplay()->IsViewTransformOn()) {
        const CQGVector2 shown = engine.GetViewMatrix().TransformPoint(float(x), float(y));
        x = int(shown.x + 0.5f);
        y = int(shown.y + 0.5f);
    }
    game.Click(x, y);
}

bool Measure(Figures& f, std::chrono::steady_clock::time_point mainStart)
{
    using Clock = std::chrono::steady_clock;
    bench::HeadlessGame game(false);
    if (!game.Start())
        return (f.failure = "the start", false);
    f.startMs = bench::Milliseconds(Clock::now() - mainStart);
    Clock::time_point t = Clock::now();
    if (!game.Step())
        return (f.failure = "the first frame", false);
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
            return (f.failure = "the splash chain", false);
        frames.push_back({gameTime, bench::Milliseconds(Clock::now() - frame)});
    }
    if (!dynamic_cast<CMenuScreen*>(engine.GetTopScreen()) || lastSplashStart < 0)
        return (f.failure = "the menu", false);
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
        return (f.failure = "the first scene", false);
    game.Run(2000);
    // As a player answers: No to the question, then a click that ends the hall's opening zoom
    // (a closed question or a zoom left up would keep the exits from taking clicks).
    if (auto* question = dynamic_cast<CConfirmDlg*>(engine.GetTopScreen()))
        if (CQGLayer* no = question->m_layer ? question->m_layer->FindChild(BTN_NO) : nullptr) {
            const QGRect r = no->GetDrawnRect();
            ClickShown(game, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            game.Run(1000);
        }
    if (scene->m_hintZoomLayer && scene->m_hintZoomLayer->IsZooming()) {
        game.Click(100, 100);
        game.Run(1500);
    }
    if (engine.GetTopScreen() != scene || (scene->m_hintZoomLayer && scene->m_hintZoomLayer->HoldsTheView()))
        return (f.failure = "the scene free of its question and zoom", false);
    for (int second = 0; second < 60; ++second) {
        game.MovePointer(100 + (second * 137) % 800, 100 + (second * 71) % 500);
        if (!game.Run(1000))
            return (f.failure = "a minute in the scene", false);
    }
    f.sceneRssMiB = bench::ProcessMemoryMiB("VmRSS");
    f.sceneHwmMiB = bench::ProcessMemoryMiB("VmHWM");

    if (engine.GetTopScreen() != scene)
        return (f.failure = "the scene on top after a minute", false);
    // Each open exit in turn until one switches to another screen (a locked one only speaks).
    for (const QGPoint& p : ExitPoints(*scene)) {
        f.changeMs = f.changeFrameMs = 0;
        int changeStart = 0;
        const auto timedRun = [&](int ms) {
            const int end = engine.GetGameTime() + ms;
            while (engine.GetGameTime() < end) {
                const Clock::time_point frame = Clock::now();
                game.Step();
                const double wall = bench::Milliseconds(Clock::now() - frame);
                f.changeMs += wall;
                f.changeFrameMs = std::max(f.changeFrameMs, wall);
            }
        };
        // The pointer rests on the exit first, as a player's does before the click.
        game.MovePointer(p.x, p.y);
        game.Run(500);
        changeStart = engine.GetGameTime();
        headless_game::Click(p.x, p.y, timedRun);
        bool switched = false;
        while (engine.GetGameTime() - changeStart < 5000) {
            switched = switched || engine.Inspect().switchState != 0;
            if (switched && engine.Inspect().switchState == 0 && engine.GetScreenCount() > 0 &&
                engine.GetScreen(0) != scene)
                break;
            timedRun(1);
        }
        if (!switched || engine.GetScreenCount() == 0 || engine.GetScreen(0) == scene) {
            for (int i = 0; i < 4 && engine.GetTopScreen() != scene; ++i) {
                engine.CloseTopScreen();
                game.Run(600);
            }
            continue;
        }
        timedRun(1); // the first frame drawn without the fade
        f.changeFadeMs = engine.GetGameTime() - changeStart;
        return true;
    }
    // The hall's exits open later in the story: the switch to the library as the exit would
    // make it, measured the same way.
    f.changeMs = f.changeFrameMs = 0;
    f.changeByProgram = true;
    const int changeStart = engine.GetGameTime();
    GetUserData()->EnterScene("OSB");
    engine.SwitchScreen(std::make_unique<CGameAdventureScreen>("OSB"));
    bool switched = false;
    while (engine.GetGameTime() - changeStart < 5000) {
        const Clock::time_point frame = Clock::now();
        game.Step();
        const double wall = bench::Milliseconds(Clock::now() - frame);
        f.changeMs += wall;
        f.changeFrameMs = std::max(f.changeFrameMs, wall);
        switched = switched || engine.Inspect().switchState != 0;
        if (switched && engine.Inspect().switchState == 0)
            break;
    }
    if (engine.GetScreenCount() == 0 || engine.GetScreen(0) == scene)
        return (f.failure = "a switch to the next scene", false);
    f.changeFadeMs = engine.GetGameTime() - changeStart;
    return true;
}

// One measured run in a child process of its own, since the game's objects live once a process;
// its figures come back through a pipe.
bool MeasureInChild(Figures& f)
{
    int fds[2];
    if (pipe(fds) != 0)
        return (f.failure = "a pipe to the run", false);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return (f.failure = "a process for the run", false);
    }
    if (child == 0) {
        close(fds[0]);
        Figures mine;
        const bool ok = Measure(mine, std::chrono::steady_clock::now());
        const char result = ok ? 1 : 0;
        const bool written = write(fds[1], &result, 1) == 1 && write(fds[1], &mine, sizeof mine) == sizeof mine;
        // _exit: the parent's buffered output is not written twice, nor its game torn down here.
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    char result = 0;
    Figures theirs;
    const bool read = ::read(fds[0], &result, 1) == 1 && ::read(fds[0], &theirs, sizeof theirs) == sizeof theirs;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return (f.failure = "the run (it ended before its figures)", false);
    f = theirs;
    return result != 0;
}

} // namespace

int main()
{
    const int repetitions =
        std::max(1, std::atoi(std::getenv("QG_BENCH_REPETITIONS") ? std::getenv("QG_BENCH_REPETITIONS") : "5"));
    bench::Report report;
    std::vector<double> start, firstFrame, menu, menuFrame, rss, hwm, change, changeFrame;
    int menuFades = 0, changeFades = 0;
    bool byProgram = false;
    for (int i = 0; i < repetitions; ++i) {
        Figures f;
        if (!MeasureInChild(f)) {
            char line[256];
            std::snprintf(line, sizeof line, "%-44s FAILED at %s\n", "game_startup", f.failure);
            report.Line(line);
            report.Fail();
            continue;
        }
        start.push_back(f.startMs);
        firstFrame.push_back(f.firstFrameMs);
        menu.push_back(f.menuMs);
        menuFrame.push_back(f.menuFrameMs);
        rss.push_back(f.sceneRssMiB);
        hwm.push_back(f.sceneHwmMiB);
        change.push_back(f.changeMs);
        changeFrame.push_back(f.changeFrameMs);
        menuFades = f.menuFadeMs;
        changeFades = f.changeFadeMs;
        byProgram = f.changeByProgram;
    }
    char beside[96];
    report.Figure("game_startup/to_init_done", "ms", start, 0);
    report.Figure("game_startup/first_frame", "ms", firstFrame, 0);
    std::snprintf(beside, sizeof beside, "  (+ %d ms of fades)", menuFades);
    report.Figure("game_startup/splash_end_to_menu_drawn", "ms", menu, 500, beside);
    report.Figure("game_startup/longest_frame_to_menu", "ms", menuFrame, 0);
    std::snprintf(beside, sizeof beside, "  (peak %.1f MiB)", bench::Of(hwm).median);
    report.Figure("game_memory/after_60s_in_BMB", "MiB", rss, 150, beside);
    std::snprintf(beside, sizeof beside, "  (+ %d ms of fades)", changeFades);
    report.Figure(byProgram ? "scene_change/BMB_to_OSB_switch_to_shown" : "scene_change/BMB_exit_to_next_shown", "ms",
                  change, 150, beside);
    report.Figure("scene_change/build_frame", "ms", changeFrame, 60);
    return report.Failed() ? 1 : 0;
}
