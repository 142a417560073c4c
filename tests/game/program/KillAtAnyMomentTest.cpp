// The real program killed at random moments of play (SIGKILL, as a power cut or the
// out-of-memory killer would): after every kill each file of the save folder still passes the
// checks the next start makes (the profile, the player list, the high scores, the scene saves:
// at most the last step is lost), and the next start clears what writes cut short left
// behind. Bounded: a fixed number of rounds from fixed seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/game/program/Monkey.h"
#include "tests/game/program/RealProgram.h"
#include "tests/game/program/SavedFolderCheck.h"

namespace {

using namespace real_program;

constexpr int kRounds = 6;

unsigned long WindowWhenUp(XTestDisplay& x, pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (const unsigned long window = x.WindowOfProcess(pid); window != 0 && x.Ping(window, 100))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

std::string Names(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

} // namespace

TEST(KillAtAnyMoment, EverySaveSurvivesAKillAndTheNextStartClearsItsDebris)
{
#ifndef QG_XVFB_SERVER
    GTEST_SKIP() << "needs Xvfb";
#else
    OwnXServer server(QG_XVFB_SERVER);
    ASSERT_FALSE(server.Name().empty());
    XTestDisplay x(server.Name().c_str());
    ASSERT_TRUE(x.CanPing() && x.CanClickAndRead() && x.CanPressKeys());
    const fs::path root = fs::temp_directory_path() / ("qg_kill_" + std::to_string(getpid()));
    MakeHome(root);
    const fs::path saves = SavesOf(root);
    ASSERT_TRUE(PutPlayerInPlace(saves, "Tess"));

    int debrisSeen = 0, filesSeen = 0;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            ProgramRun run(root, {.display = server.Name(), .keepFolders = true, .softwareDrawing = true});
            ASSERT_NE(WindowWhenUp(x, run.Pid(), 120), 0u) << "the program never came up";
            Monkey monkey(x, 7000u + static_cast<uint32_t>(round));
            // Past the splash, into the story, then random play until the kill.
            std::this_thread::sleep_for(std::chrono::seconds(5));
            x.Click(512, 296);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            x.Click(920, 722);
            const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(qg::platform::RandomRange(500, 12000));
            while (std::chrono::steady_clock::now() < killAt)
                monkey.Act();
            run.Kill();
        }
        const SavedFolderReport report = CheckSavedFolder(saves);
        EXPECT_TRUE(report.bad.empty()) << Names(report.bad);
        EXPECT_TRUE(fs::exists(saves / "list.usr"));
        debrisSeen += static_cast<int>(report.debris.size());
        filesSeen = report.files;
    }

    // The next start clears the debris and ends cleanly with every save readable.
    {
        ProgramRun run(root, {.display = server.Name(), .keepFolders = true, .softwareDrawing = true});
        ASSERT_NE(WindowWhenUp(x, run.Pid(), 120), 0u);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        run.Signal(SIGTERM);
        int status = 0;
        ASSERT_TRUE(run.Ended(60, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const SavedFolderReport report = CheckSavedFolder(saves);
    EXPECT_TRUE(report.bad.empty()) << Names(report.bad);
    EXPECT_TRUE(report.debris.empty()) << Names(report.debris);
    EXPECT_TRUE(fs::exists(saves / "0.usr"));
    std::printf("%d kills: %d saved files at the end, %d temporaries of died writes seen after kills\n", kRounds,
                filesSeen, debrisSeen);
    fs::remove_all(root);
#endif
}
