// The real program (the release build's program folder) exec'd as a player starts it, on SDL's
// offscreen driver and on an X server of its own (Xvfb) when one is installed: the program's own
// timing log tells the first present after exec and the main menu fully drawn (its fade-in
// included); on the X server the program is then played into the first scene (Play, the opening
// skipped) and left at rest there: its CPU time over 20 s and its resident memory after 60 s in
// the scene are read from /proc, on the OpenGL path and with -no3d. Each figure is the median of
// QG_BENCH_REPETITIONS runs (5 by default), printed with the spread of the runs; a goal missed
// makes the program fail.
// QG_BENCH_PROGRAM_DIR names another program folder to run in place of this build's.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FigureReport.h"
#include "tests/engine/runtime/XTestDisplay.h"
#include "tests/game/program/RealProgram.h"
#include "tests/game/program/SavedFolderCheck.h"

namespace {

namespace fs = std::filesystem;
using bench::Of;
using bench::Report;
using real_program::ProgramOptions;
using real_program::ProgramRun;

// A switch fade's fixed time: 255 steps of 3 ms each way.
constexpr double kFadeMs = 765;
// How long the program is left at rest in the scene, and how long it settles before.
constexpr int kRestSeconds = 20;
constexpr int kSettleSeconds = 5;
// Resident memory is read once the program has been this long in the scene.
constexpr int kMemorySeconds = 60;
// A third of the CPU share the OpenGL path took at rest before the work on it (76 % of a core).
constexpr double kOpenGlRestGoal = 76.0 / 3;

double MonotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Moment {
    std::string name;
    double wallMs = 0, cpuMs = 0;
    std::string detail;
};

std::vector<Moment> ReadLog(const fs::path& path)
{
    std::vector<Moment> moments;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Moment m;
        if (words >> m.name >> m.wallMs >> m.cpuMs) {
            words >> m.detail;
            moments.push_back(m);
        }
    }
    return moments;
}

// The first moment of that name whose detail names the screen type (any when empty).
const Moment* Find(const std::vector<Moment>& log, const char* name, const char* screen = "")
{
    for (const Moment& m : log)
        if (m.name == name && m.detail.find(screen) != std::string::npos)
            return &m;
    return nullptr;
}

// Waits until the log has that moment, for at most seconds; the log as it then reads.
std::vector<Moment> WaitFor(const fs::path& log, const char* name, const char* screen, int seconds)
{
    const double end = MonotonicMs() + seconds * 1e3;
    for (;;) {
        std::vector<Moment> moments = ReadLog(log);
        if (Find(moments, name, screen) || MonotonicMs() > end)
            return moments;
        Sleep(20);
    }
}

// A fresh home below the temporary folder with a player in place, so that Play goes straight
// into the story.
fs::path FreshHome(const std::string& name)
{
    const fs::path root = fs::temp_directory_path() / ("qg_bench_real_" + name + "_" + std::to_string(getpid()));
    real_program::MakeHome(root);
    real_program::PutPlayerInPlace(real_program::SavesOf(root), "Tess");
    return root;
}

struct StartFigures {
    bool ok = false;
    double firstPresentMs = 0, firstPresentCpuMs = 0; // after exec
    double menuMs = 0, menuCpuMs = 0;                 // the menu's switch, its two fades' fixed times apart
};

// One start: exec to the main menu fully drawn.
StartFigures MeasureStart(const fs::path& root, ProgramOptions options)
{
    StartFigures f;
    const fs::path log = root / "timing.log";
    setenv("QG_TIMING_LOG", log.c_str(), 1);
    const double exec = MonotonicMs();
    ProgramRun run(root, std::move(options));
    const std::vector<Moment> moments = WaitFor(log, "switch_shown", "CMenuScreen", 60);
    unsetenv("QG_TIMING_LOG");
    const Moment* first = Find(moments, "first_present");
    const Moment* begin = Find(moments, "switch_begin", "CMenuScreen");
    const Moment* shown = Find(moments, "switch_shown", "CMenuScreen");
    if (!run.Started() || !first || !begin || !shown)
        return f;
    f.ok = true;
    f.firstPresentMs = first->wallMs - exec;
    f.firstPresentCpuMs = first->cpuMs;
    f.menuMs = shown->wallMs - begin->wallMs - 2 * kFadeMs;
    f.menuCpuMs = shown->cpuMs - begin->cpuMs;
    return f;
}

// CPU time (user and system) of a process in seconds, from /proc.
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int i = 3; i <= 13 && fields >> field; ++i) {
    }
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ProcessMemoryMiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + key.size()) / 1024.0;
    return 0;
}

// From the menu into the first scene: Play, then the opening's Skip until the scene is shown.
bool PlayIntoTheScene(XTestDisplay& x, const fs::path& log)
{
    x.Click(512, 296);
    const double end = MonotonicMs() + 60e3;
    while (MonotonicMs() < end) {
        if (Find(ReadLog(log), "switch_shown", "CGameAdventureScreen"))
            return true;
        const std::vector<Moment> moments = ReadLog(log);
        // Once the opening is shown, its Skip.
        if (Find(moments, "switch_shown", "CCutScene"))
            x.Click(920, 722);
        Sleep(700);
    }
    return false;
}

struct RestFigures {
    bool ok = false;
    double cpuPercent = 0, rssMiB = 0, hwmMiB = 0;
};

// The program played into the scene, then left at rest there with the pointer on a clear spot.
RestFigures MeasureRest(const fs::path& root, XTestDisplay& x, ProgramOptions options)
{
    RestFigures f;
    const fs::path log = root / "timing.log";
    setenv("QG_TIMING_LOG", log.c_str(), 1);
    ProgramRun run(root, std::move(options));
    unsetenv("QG_TIMING_LOG");
    if (!Find(WaitFor(log, "switch_shown", "CMenuScreen", 60), "switch_shown", "CMenuScreen"))
        return f;
    if (!PlayIntoTheScene(x, log))
        return f;
    const double inScene = MonotonicMs();
    x.MoveTo(600, 330);
    Sleep(kSettleSeconds * 1000);
    const double cpu0 = ProcessCpuSeconds(run.Pid()), wall0 = MonotonicMs();
    Sleep(kRestSeconds * 1000);
    const double cpu1 = ProcessCpuSeconds(run.Pid()), wall1 = MonotonicMs();
    Sleep(std::max(0, kMemorySeconds * 1000 - static_cast<int>(MonotonicMs() - inScene)));
    f.rssMiB = ProcessMemoryMiB(run.Pid(), "VmRSS");
    f.hwmMiB = ProcessMemoryMiB(run.Pid(), "VmHWM");
    f.cpuPercent = 100.0 * (cpu1 - cpu0) / ((wall1 - wall0) / 1e3);
    f.ok = cpu0 >= 0 && cpu1 >= 0 && f.rssMiB > 0;
    return f;
}

std::string CpuBeside(const std::vector<double>& cpu)
{
    if (cpu.empty())
        return "";
    char text[64];
    std::snprintf(text, sizeof text, "  (CPU %.1f ms)", Of(cpu).median);
    return text;
}

void Starts(Report& report, const char* where, int repetitions, ProgramOptions options, double firstPresentGoal)
{
    std::vector<double> first, firstCpu, menu, menuCpu;
    for (int i = 0; i < repetitions; ++i) {
        const fs::path root = FreshHome(std::string("start_") + where);
        const StartFigures f = MeasureStart(root, options);
        if (!f.ok)
            continue;
        first.push_back(f.firstPresentMs);
        firstCpu.push_back(f.firstPresentCpuMs);
        menu.push_back(f.menuMs);
        menuCpu.push_back(f.menuCpuMs);
    }
    if (static_cast<int>(first.size()) < repetitions)
        report.Fail();
    report.Figure((std::string("program_start/") + where + "/first_present").c_str(), "ms", first, firstPresentGoal,
                  CpuBeside(firstCpu));
    report.Figure((std::string("program_start/") + where + "/menu_past_fixed_times").c_str(), "ms", menu, 500,
                  CpuBeside(menuCpu));
}

} // namespace

int main()
{
    // Another build's program folder (one kept from before a change, to compare with).
    const char* programFolder = std::getenv("QG_BENCH_PROGRAM_DIR");
    const int repetitions = std::max(1, std::atoi(std::getenv("QG_BENCH_REPETITIONS") ? std::getenv("QG_BENCH_REPETITIONS") : "5"));
    Report report;

    ProgramOptions offscreen;
    if (programFolder)
        offscreen.programFolder = programFolder;
    offscreen.videoDriver = "offscreen";
    Starts(report, "offscreen", repetitions, offscreen, 300);

    const char* xvfb = access("/usr/bin/Xvfb", X_OK) == 0 ? "/usr/bin/Xvfb" : nullptr;
    if (!xvfb) {
        std::puts("program_start/xvfb and program_rest: no Xvfb installed, left out");
        return report.Failed() ? 1 : 0;
    }
    real_program::OwnXServer server(xvfb);
    if (server.Name().empty()) {
        std::puts("program_start/xvfb: the X server did not start");
        return 1;
    }
    ProgramOptions onX;
    if (programFolder)
        onX.programFolder = programFolder;
    onX.display = server.Name();
    Starts(report, "xvfb", repetitions, onX, 500);

    XTestDisplay x(server.Name().c_str());
    if (!x.CanClickAndRead()) {
        std::puts("program_rest: cannot send clicks to the X server");
        return 1;
    }
    // The first play asks about automatic hints; a profile that has been played once does not:
    // each measured run starts from a copy of the folders one play left.
    const fs::path played = FreshHome("played");
    {
        ProgramOptions first = onX;
        first.keepFolders = true;
        setenv("QG_TIMING_LOG", (played / "timing.log").c_str(), 1);
        ProgramRun run(played, first);
        unsetenv("QG_TIMING_LOG");
        WaitFor(played / "timing.log", "switch_shown", "CMenuScreen", 60);
        if (!PlayIntoTheScene(x, played / "timing.log")) {
            std::puts("program_rest: the first play did not reach the scene");
            return 1;
        }
        Sleep(3000);
    }
    for (const bool hardware : {true, false}) {
        std::vector<double> cpu, rss, hwm;
        for (int i = 0; i < repetitions; ++i) {
            const fs::path root = fs::temp_directory_path() / ("qg_bench_real_rest_" + std::to_string(getpid()));
            fs::remove_all(root);
            fs::copy(played, root, fs::copy_options::recursive);
            fs::remove(root / "timing.log");
            ProgramOptions options = onX;
            if (!hardware)
                options.switches = {"-no3d"};
            const RestFigures f = MeasureRest(root, x, options);
            if (!f.ok)
                continue;
            cpu.push_back(f.cpuPercent);
            rss.push_back(f.rssMiB);
            hwm.push_back(f.hwmMiB);
        }
        if (static_cast<int>(cpu.size()) < repetitions)
            report.Fail();
        const char* path = hardware ? "opengl" : "no3d";
        char beside[64] = "";
        if (!hwm.empty())
            std::snprintf(beside, sizeof beside, "  (peak %.1f MiB)", Of(hwm).median);
        report.Figure((std::string("program_rest/") + path + "/cpu_of_one_core").c_str(), "%", cpu,
                      hardware ? kOpenGlRestGoal : 15);
        report.Figure((std::string("program_rest/") + path + "/resident").c_str(), "MiB", rss, hardware ? 150 : 120,
                      beside);
    }
    fs::remove_all(played);
    return report.Failed() ? 1 : 0;
}
