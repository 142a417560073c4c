// The real program (the sanitizer build, as ctest builds it) played at random for a bounded
// time from fixed seeds: no sanitizer report and no other unclean end, no hang (its loop answers
// within 5 s, every second), no screen the input cannot get out of (what is shown changes
// within two minutes), and memory flat. A quit the random play reaches ends the program
// cleanly; it is started again and play goes on. QG_MONKEY_SECONDS sets the time (120 s by
// default, for CI); ./monkey.sh runs it longer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "tests/game/program/Monkey.h"
#include "tests/game/program/RealProgram.h"
#include "tests/game/program/SavedFolderCheck.h"

namespace {

using namespace real_program;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultSeconds = 120;
constexpr auto kHang = std::chrono::seconds(5);
constexpr auto kStuck = std::chrono::seconds(120);

int Seconds()
{
    const char* value = std::getenv("QG_MONKEY_SECONDS");
    const int seconds = value ? std::atoi(value) : 0;
    return seconds > 0 ? seconds : kDefaultSeconds;
}

// Resident memory of a process in MiB, 0 when it cannot be read.
long ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    return 0;
}

// A coarse print of the screen, 16 x 12 points: what is shown, not where the pointer is.
std::vector<uint32_t> ScreenPrint(XTestDisplay& x)
{
    std::vector<uint32_t> print;
    for (int y = 32; y < 768; y += 64)
        for (int x0 = 32; x0 < 1024; x0 += 64)
            print.push_back(x.Pixel(x0, y));
    return print;
}

bool Differs(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t changed = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        changed += a[i] != b[i];
    return changed * 10 > a.size();
}

std::string TextOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Monkey, RandomPlayEndsInNoFaultNoHangAndNoTrap)
{
#ifndef QG_XVFB_SERVER
    GTEST_SKIP() << "needs Xvfb";
#else
    const int seconds = Seconds();
    const char* seedText = std::getenv("QG_MONKEY_SEED");
    const uint32_t seed = seedText ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10)) : 4711u;
    OwnXServer server(QG_XVFB_SERVER);
    ASSERT_FALSE(server.Name().empty());
    XTestDisplay x(server.Name().c_str());
    ASSERT_TRUE(x.CanPing() && x.CanClickAndRead() && x.CanPressKeys());
    const fs::path root = fs::temp_directory_path() / ("qg_monkey_" + std::to_string(getpid()));
    MakeHome(root);
    ASSERT_TRUE(PutPlayerInPlace(SavesOf(root), "Tess"));
    const fs::path said = root / "stderr.txt";

    Monkey monkey(x, seed);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    int starts = 0, screens = 0;
    long firstMiB = 0, settledMiB = 0, lastMiB = 0, peakMiB = 0;
    auto longestAnswer = Clock::duration::zero();
    while (Clock::now() < end && !testing::Test::HasFailure()) {
        ProgramRun run(root, {.display = server.Name(), .errorOutput = said, .keepFolders = true,
            .softwareDrawing = true});
        ++starts;
        unsigned long window = 0;
        for (int i = 0; i < 1200 && window == 0; ++i) {
            window = x.WindowOfProcess(run.Pid());
            if (window == 0 || !x.Ping(window, 100)) {
                window = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        ASSERT_NE(window, 0u) << "start " << starts << " never came up\n" << TextOf(said);
        std::vector<uint32_t> shown = ScreenPrint(x);
        auto shownSince = Clock::now(), lastPing = Clock::now(), lastSample = Clock::now();
        const auto runStart = Clock::now();
        int status = 0;
        bool ended = false;
        while (Clock::now() < end) {
            monkey.Act();
            if (run.Ended(0, status)) {
                ended = true;
                break;
            }
            if (Clock::now() - lastPing >= std::chrono::seconds(1)) {
                const auto asked = Clock::now();
                if (!x.Ping(window, static_cast<int>(std::chrono::milliseconds(kHang).count()))) {
                    if (run.Ended(1, status)) {
                        ended = true;
                        break;
                    }
                    x.SaveScreen((root.string() + "/../qg_monkey_hang.ppm").c_str(), 1024, 768);
                    FAIL() << "no answer from the program's loop within 5 s after " << monkey.Counts().Text();
                }
                longestAnswer = std::max(longestAnswer, Clock::now() - asked);
                lastPing = Clock::now();
                const std::vector<uint32_t> now = ScreenPrint(x);
                if (Differs(now, shown)) {
                    shown = now;
                    shownSince = Clock::now();
                    ++screens;
                } else if (Clock::now() - shownSince > kStuck) {
                    x.SaveScreen((root.string() + "/../qg_monkey_stuck.ppm").c_str(), 1024, 768);
                    FAIL() << "the same screen for two minutes of input after " << monkey.Counts().Text();
                }
            }
            if (Clock::now() - lastSample >= std::chrono::seconds(10)) {
                lastSample = Clock::now();
                lastMiB = ResidentMiB(run.Pid());
                peakMiB = std::max(peakMiB, lastMiB);
                if (firstMiB == 0)
                    firstMiB = lastMiB;
                // Memory of the first run once the sanitizer's quarantine and the caches have
                // filled: a third of the way in.
                if (starts == 1 && settledMiB == 0 && Clock::now() - runStart >= std::chrono::seconds(seconds) / 3)
                    settledMiB = lastMiB;
            }
        }
        if (ended) {
            // Random play can reach Quit: a clean end is fine, any other is a fault.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "status " << status << " after " << monkey.Counts().Text() << "\n" << TextOf(said);
            continue;
        }
        run.Signal(SIGTERM);
        ASSERT_TRUE(run.Ended(60, status)) << "no end a minute after SIGTERM";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << "\n" << TextOf(said);
    }
    const std::string text = TextOf(said);
    EXPECT_EQ(text.find("ERROR: AddressSanitizer"), std::string::npos) << text;
    EXPECT_EQ(text.find("runtime error:"), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR: LeakSanitizer"), std::string::npos) << text;
    if (settledMiB > 0) {
        EXPECT_LE(lastMiB, settledMiB + settledMiB / 4 + 64) << "memory grew from " << settledMiB << " MiB";
    }
    const SavedFolderReport saves = CheckSavedFolder(SavesOf(root));
    EXPECT_TRUE(saves.bad.empty() && saves.debris.empty());
    std::printf("monkey: %d s from seed %u, %s, %d starts, %d screen changes, longest loop answer %lld ms, "
                "memory %ld MiB at first, %ld settled, %ld peak, %ld last\n",
                seconds, seed, monkey.Counts().Text().c_str(), starts, screens,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longestAnswer).count()),
                firstMiB, settledMiB, peakMiB, lastMiB);
    fs::remove_all(root);
#endif
}
