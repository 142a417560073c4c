// The real program asked to end from outside, as a desktop session, a terminal that closes or
// Ctrl+C in it does: SIGTERM, SIGHUP and SIGINT each end it cleanly with its saves written.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/runtime/XTestDisplay.h"
#include "tests/game/program/RealProgram.h"
#include "tests/game/program/SavedFolderCheck.h"

namespace {

using namespace real_program;

// The window of the program once its event loop answers, 0 when it never did within seconds.
unsigned long WindowWhenUp(XTestDisplay& x, pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (const unsigned long window = x.WindowOfProcess(pid); window != 0 && x.Ping(window, 100))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

} // namespace

TEST(QuitSignals, EachEndsTheProgramCleanlyWithItsSavesWritten)
{
#ifndef QG_XVFB_SERVER
    GTEST_SKIP() << "needs Xvfb";
#else
    const struct {
        int number;
        const char* name;
    } signals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& [number, name] : signals) {
        SCOPED_TRACE(name);
        OwnXServer server(QG_XVFB_SERVER);
        ASSERT_FALSE(server.Name().empty());
        const fs::path root = fs::temp_directory_path() / ("qg_signals_" + std::to_string(getpid()));
        MakeHome(root);
        ASSERT_TRUE(PutPlayerInPlace(SavesOf(root), "Tess"));
        ProgramRun run(root, {.display = server.Name(), .softwareDrawing = true});
        ASSERT_TRUE(run.Started());
        XTestDisplay x(server.Name().c_str());
        ASSERT_TRUE(x.CanPing());
        ASSERT_NE(WindowWhenUp(x, run.Pid(), 120), 0u) << "the program never came up";
        // On past the splash, so the game's data is read and its exit has something to save.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        run.Signal(number);
        int status = 0;
        ASSERT_TRUE(run.Ended(60, status)) << "still running a minute after " << name;
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::exists(root / "config" / "TolvoGrib" / "Mossbrook Manor" / "settings.ini"));
        EXPECT_TRUE(fs::exists(SavesOf(root) / "highscores.dat")) << "the exit's saves were not written";
        const SavedFolderReport saves = CheckSavedFolder(SavesOf(root));
        EXPECT_TRUE(saves.bad.empty() && saves.debris.empty());
    }
#endif
}
