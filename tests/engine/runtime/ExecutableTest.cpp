// Starts the real program and ends it from outside: asked to close the way a desktop session
// does (SIGTERM) it exits cleanly; sent a fatal signal it writes its crash report and ends by
// that signal, every time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A home of its own for the program's settings, saves and lock, removed at the end.
class ProgramHome {
public:
    explicit ProgramHome(const std::string& name)
        : root(fs::temp_directory_path() / ("qg_exe_" + name + "_" + std::to_string(getpid())))
    {
        fs::remove_all(root);
        for (const char* sub : {"data", "config", "runtime"})
            fs::create_directories(root / sub);
        fs::permissions(root / "runtime", fs::perms::owner_all);
    }
    ~ProgramHome() { fs::remove_all(root); }

    // Starts the program with the video driver and arguments given.
    pid_t Start(const char* videoDriver, const std::vector<std::string>& args) const
    {
        // A crashed run leaves its single-copy lock file behind; the next run's is the sign.
        for (const auto& entry : fs::directory_iterator(root / "runtime"))
            fs::remove(entry.path());
        const std::string program = std::string(QG_PROGRAM_DIR) + "/mossbrook";
        const pid_t child = fork();
        if (child == 0) {
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        return child;
    }

    // Waits until the program's start-up has begun (its crash reporter is in place by then and
    // its single-copy lock file appears); false when it ended first or took longer than 30 s.
    bool WaitUntilStarted(pid_t child) const
    {
        const fs::path lock = root / "runtime" / "Mossbrook_Manor.lock";
        int status = 0;
        for (int i = 0; i < 600 && !fs::exists(lock); ++i) {
            if (waitpid(child, &status, WNOHANG) != 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return fs::exists(lock);
    }

    fs::path root;
};

// The wait status, or -1 when the program did not end within 30 s (it is then killed).
int WaitForEnd(pid_t child)
{
    int status = 0;
    for (int i = 0; i < 300; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Runs the program to its end with the arguments given and no display of any kind named; its
// exit status and what it printed on each stream.
struct Finished {
    int status = -1;
    std::string out, err;
};

Finished RunWithoutDisplay(const ProgramHome& home, const std::vector<std::string>& args)
{
    const std::string program = std::string(QG_PROGRAM_DIR) + "/mossbrook";
    const fs::path out = home.root / "stdout.txt", err = home.root / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            unsetenv(name);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (home.root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.root / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home.root / "runtime").c_str(), 1);
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Finished f;
    f.status = WaitForEnd(child);
    f.out = ReadFile(out);
    f.err = ReadFile(err);
    return f;
}

TEST(Executable, AnswersHelpAndVersionWithoutADisplayAndStartsNothing)
{
    ProgramHome home("info");
    const Finished version = RunWithoutDisplay(home, {"--version"});
    ASSERT_TRUE(WIFEXITED(version.status));
    EXPECT_EQ(WEXITSTATUS(version.status), 0);
    EXPECT_EQ(version.out, "Mossbrook Manor v." QG_PROJECT_VERSION "\n");

    // Asked among the game's own switches, it still only answers.
    const Finished help = RunWithoutDisplay(home, {"-no3d", "--help"});
    ASSERT_TRUE(WIFEXITED(help.status));
    EXPECT_EQ(WEXITSTATUS(help.status), 0);
    for (const char* wanted : {"Usage: mossbrook", "-no3d", "-ScreenWidth N -ScreenHeight N", "-Widescreen", "--version"})
        EXPECT_NE(help.out.find(wanted), std::string::npos) << wanted << " missing from\n" << help.out;
    EXPECT_EQ(help.err, "");
    // Neither run started the game: no settings written, no lock taken.
    EXPECT_TRUE(fs::is_empty(home.root / "config"));
    EXPECT_TRUE(fs::is_empty(home.root / "runtime"));
}

TEST(Executable, WithoutAnyDisplaySaysSoAndFails)
{
    ProgramHome home("nodisplay");
    const Finished run = RunWithoutDisplay(home, {});
    ASSERT_TRUE(WIFEXITED(run.status)) << "the program did not end by itself";
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(home.root / "config"));
}

TEST(Executable, RunsAndExitsCleanlyWhenAskedToClose)
{
    ASSERT_TRUE(fs::exists(std::string(QG_PROGRAM_DIR) + "/mossbrook"));
    ProgramHome home("close");
    const pid_t child = home.Start("offscreen", {"-ScreenWidth", "1024", "-ScreenHeight", "768"});
    ASSERT_GE(child, 0);
    ASSERT_TRUE(home.WaitUntilStarted(child)) << "the program ended while starting";
    // It runs a second before it is asked to close.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended before it was asked to";
    ASSERT_EQ(kill(child, SIGTERM), 0);

    // A hang is a failure, not a wait without end.
    status = WaitForEnd(child);
    ASSERT_NE(status, -1) << "the program did not close after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The settings were written at exit into the user's config folder.
    bool settingsWritten = false;
    for (const auto& entry : fs::recursive_directory_iterator(home.root / "config"))
        settingsWritten |= entry.path().filename() == "settings.ini";
    EXPECT_TRUE(settingsWritten);
}

// On a real X display (run by ctest under Xvfb), where drawing goes through the X connection:
// a SIGSEGV at any moment of the run, presenting a frame among them, ends the program by that
// signal with its report appended, and never leaves it hanging.
TEST(XvfbExecutable, EveryCrashEndsTheProgramWithItsReport)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    ProgramHome home("crash");
    const fs::path report = home.root / "data" / "TolvoGrib" / "Mossbrook Manor" / "Error.txt";
    const std::string rule = std::string(53, '=') + "\r\n";
    constexpr int kRuns = 20;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t child = home.Start("x11", {"-NoCrashDialog"});
        ASSERT_GE(child, 0);
        ASSERT_TRUE(home.WaitUntilStarted(child)) << "the program ended while starting";
        // Spread over start-up, the splash pictures and their fades: 0 to 1.9 s in.
        std::this_thread::sleep_for(std::chrono::milliseconds(run * 97 % 1900));
        ASSERT_EQ(kill(child, SIGSEGV), 0);
        const int status = WaitForEnd(child);
        ASSERT_NE(status, -1) << "the program hung after the crash";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
        const std::string text = ReadFile(report);
        EXPECT_EQ(Count(text, rule), size_t(run + 1)) << text.substr(0, 400);
        EXPECT_TRUE(text.ends_with("\r\n"));
    }
    EXPECT_EQ(Count(ReadFile(report), "Call stack:\r\n"), size_t(kRuns));
}

} // namespace
