// Starts the real program on an X display with SDL's X11 video (software drawing) and its dummy
// audio driver, checks that the sound output came up (SDL's playback thread runs in the
// program), asks the program to close and expects a clean exit. Uses the X server of DISPLAY, else starts its own
// Xvfb on a free display number; skipped when neither is there.
#include <gtest/gtest.h>

#include "tests/engine/runtime/OwnXServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

// A program found on PATH, or an empty path.
std::filesystem::path FindOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// True when a thread of the process carries a name beginning with the prefix.
bool HasThreadNamed(pid_t pid, const std::string& prefix)
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

TEST(XvfbProgram, StartsWithSoundOnAnXDisplayAndQuitsCleanly)
{
    const std::string program = std::string(QG_PROGRAM_DIR) + "/mossbrook";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    std::unique_ptr<OwnXServer> server;
    const char* existing = std::getenv("DISPLAY");
    std::string display = existing ? existing : "";
    if (display.empty()) {
        const std::filesystem::path xvfb = FindOnPath("Xvfb");
        if (!xvfb.empty())
            server = std::make_unique<OwnXServer>(xvfb.c_str(), "1280x1024x24");
        if (!server || server->Name().empty())
            GTEST_SKIP() << "no X server and no Xvfb to start";
        display = server->Name();
    }

    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("qg_xsound_" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    for (const char* sub : {"data", "config", "runtime"})
        std::filesystem::create_directories(home / sub);
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL's software drawing: the GL rasteriser it would load otherwise is unloaded before
        // exit, so the leak checker could not tell its allocations from the program's.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        // The X and session libraries SDL loads keep some allocations until exit.
        setenv("LSAN_OPTIONS", "suppressions=" QG_SOURCE_DIR "/tests/lsan_system_libraries.supp", 1);
        execl(program.c_str(), program.c_str(), "-no3d", static_cast<char*>(nullptr));
        _exit(127);
    }

    // SDL names its playback thread; it runs once the sound output is open.
    int status = 0;
    bool soundUp = false;
    for (int i = 0; i < 300 && !soundUp; ++i) {
        ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended while starting";
        soundUp = HasThreadNamed(child, "SDLAudioP");
        if (!soundUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(soundUp) << "no sound output thread in the program";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended before it was asked to";
    ASSERT_EQ(kill(child, SIGTERM), 0);

    pid_t done = 0;
    for (int i = 0; i < 300 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the program did not quit";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::filesystem::remove_all(home);
}

} // namespace
