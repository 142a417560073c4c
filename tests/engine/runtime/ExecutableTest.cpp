// Starts the real program under SDL's offscreen video and dummy audio drivers, lets it run,
// asks it to close the way a desktop session does (SIGTERM), and expects a clean exit.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

TEST(Executable, RunsAndExitsCleanlyWhenAskedToClose)
{
    const std::string program = std::string(QG_PROGRAM_DIR) + "/mossbrook";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("qg_exe_" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "data");
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        execl(program.c_str(), program.c_str(), "-ScreenWidth", "1024", "-ScreenHeight", "768", static_cast<char*>(nullptr));
        _exit(127);
    }

    // The settings folder appears once the program has started its platform layer and reads its
    // settings; from then on it runs a second before it is asked to close.
    const std::filesystem::path settingsFolder = home / "config" / "TolvoGrib";
    int status = 0;
    for (int i = 0; i < 300 && !std::filesystem::exists(settingsFolder); ++i) {
        ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended while starting";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended before it was asked to";
    ASSERT_EQ(kill(child, SIGTERM), 0);

    // A hang is a failure, not a wait without end.
    pid_t done = 0;
    for (int i = 0; i < 300 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the program did not close after SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The settings were written at exit into the user's config folder.
    bool settingsWritten = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home / "config"))
        settingsWritten |= entry.path().filename() == "settings.ini";
    EXPECT_TRUE(settingsWritten);
    std::filesystem::remove_all(home);
}

} // namespace
