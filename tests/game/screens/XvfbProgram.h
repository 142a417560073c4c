#pragma once
// The real program on an X server for the tests that play it: started as a player starts it over
// folders of the test's own, and an X server of the test's own.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace xvfb_program {

namespace fs = std::filesystem;

// The real program started over the folders below root, as a player starts it; stopped, and
// the folders removed, when the test ends, however it ends.
class ProgramRun {
public:
    // On the display DISPLAY names, or the one named, with the command-line switches given; its
    // sound written to soundFile (raw 16-bit stereo frames, in real time) when one is named, else
    // to nowhere.
    explicit ProgramRun(const fs::path& root, const std::string& display = {},
                        const std::vector<std::string>& switches = {}, const std::string& soundFile = {})
        : m_root(root)
    {
        const std::string program = std::string(QG_PROGRAM_DIR) + "/mossbrook";
        m_child = fork();
        if (m_child == 0) {
            if (!display.empty())
                setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", soundFile.empty() ? "dummy" : "disk", 1);
            if (!soundFile.empty())
                setenv("SDL_DISKAUDIOFILE", soundFile.c_str(), 1);
            setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& s : switches)
                argv.push_back(const_cast<char*>(s.c_str()));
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
            for (int i = 0; i < 300 && waitpid(m_child, &status, WNOHANG) != m_child; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (waitpid(m_child, &status, WNOHANG) == 0) {
                kill(m_child, SIGKILL);
                waitpid(m_child, &status, 0);
            }
        }
        fs::remove_all(m_root);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return m_child > 0; }
    pid_t Pid() const { return m_child; }

    // Whether the program ended within the given seconds, and how.
    bool Ended(int seconds, int& status)
    {
        for (int i = 0; i < seconds * 10; ++i) {
            if (waitpid(m_child, &status, WNOHANG) == m_child) {
                m_child = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

private:
    fs::path m_root;
    pid_t m_child = -1;
};

// An X server of the test's own (1024 x 768 unless told), on a display number it picks itself;
// killed when the test ends, or before by Kill.
class OwnXServer {
public:
    explicit OwnXServer(const char* binary, const char* screen = "1024x768x24")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(binary, binary, "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it takes connections.
        char digits[16] = {};
        size_t length = 0;
        while (length + 1 < sizeof digits && read(fds[0], digits + length, 1) == 1 && digits[length] != '\n')
            ++length;
        close(fds[0]);
        digits[length] = 0;
        if (length > 0)
            m_name = std::string(":") + digits;
    }
    ~OwnXServer() { Kill(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& Name() const { return m_name; }
    void Kill()
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
            m_child = -1;
        }
    }

private:
    pid_t m_child = -1;
    std::string m_name;
};

} // namespace xvfb_program
