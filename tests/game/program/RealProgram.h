#pragma once
// The real program, started as a player starts it over folders of its own, and an X server of
// a test's own to show it on.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/runtime/OwnXServer.h"

namespace real_program {

namespace fs = std::filesystem;

// The data, settings and runtime folders below root, made afresh.
inline void MakeHome(const fs::path& root)
{
    fs::remove_all(root);
    for (const char* sub : {"data", "config", "runtime"})
        fs::create_directories(root / sub);
    fs::permissions(root / "runtime", fs::perms::owner_all);
}

// Where the program keeps its saves below root.
inline fs::path SavesOf(const fs::path& root) { return root / "data" / "TolvoGrib" / "Mossbrook Manor"; }

// Every member has its default here, so a caller names only the ones it sets.
struct ProgramOptions {
    std::string display{};         // empty: the DISPLAY of the test
    std::string videoDriver = "x11";
    std::string programFolder = QG_PROGRAM_DIR;
    fs::path errorOutput{};        // standard error goes here when set
    bool keepFolders = false;      // else root goes when the run ends
    fs::path soundFile{};          // the sound as raw 16-bit stereo frames in real time, else none
    std::vector<std::string> switches{}; // the command line after the program's name
    // SDL's software drawing, for a test that checks how the program ends: the GL rasteriser is
    // unloaded before exit, and the leak checker then cannot tell what it keeps from a leak of
    // the program's own.
    bool softwareDrawing = false;
};

// The program started over the folders below root; asked to end (SIGTERM, then SIGKILL after
// 30 s) when the run ends, however the test ends.
class ProgramRun {
public:
    explicit ProgramRun(const fs::path& root, ProgramOptions options = {}) : m_root(root), m_options(std::move(options))
    {
        const std::string program = m_options.programFolder + "/mossbrook";
        m_child = fork();
        if (m_child == 0) {
            // A test that dies leaves no program behind.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!m_options.display.empty())
                setenv("DISPLAY", m_options.display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", m_options.videoDriver.c_str(), 1);
            if (m_options.softwareDrawing) {
                setenv("SDL_RENDER_DRIVER", "software", 1);
                setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
            }
            setenv("SDL_AUDIODRIVER", m_options.soundFile.empty() ? "dummy" : "disk", 1);
            if (!m_options.soundFile.empty())
                setenv("SDL_DISKAUDIOFILE", m_options.soundFile.c_str(), 1);
            setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
            // The desktop libraries SDL loads keep some memory for the life of the process.
            setenv("LSAN_OPTIONS", "suppressions=" QG_SOURCE_DIR "/tests/lsan_system_libraries.supp", 1);
            if (!m_options.errorOutput.empty()) {
                const int fd = open(m_options.errorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd >= 0) {
                    dup2(fd, 2);
                    close(fd);
                }
            }
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& word : m_options.switches)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~ProgramRun()
    {
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            int status = 0;
            if (!Ended(30, status)) {
                kill(m_child, SIGKILL);
                waitpid(m_child, &status, 0);
            }
        }
        if (!m_options.keepFolders)
            fs::remove_all(m_root);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return m_child > 0; }
    pid_t Pid() const { return m_child; }
    void Signal(int signal) const
    {
        if (m_child > 0)
            kill(m_child, signal);
    }
    // Killed at once, as a power cut or the system's out-of-memory killer would.
    void Kill()
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
            m_child = -1;
        }
    }

    // Whether the program ended within the given seconds, and how.
    bool Ended(int seconds, int& status)
    {
        for (int i = 0; m_child > 0; ++i) {
            if (waitpid(m_child, &status, WNOHANG) == m_child) {
                m_child = -1;
                return true;
            }
            if (i >= seconds * 10)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

private:
    fs::path m_root;
    ProgramOptions m_options;
    pid_t m_child = -1;
};

using ::OwnXServer;

} // namespace real_program
