#pragma once
// An X server of a test's own on a display number the server picks itself (-displayfd), so that
// tests started side by side never race for one.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// An X server of the test's own (1024 x 768 unless told), on a display number it picks itself;
// killed when the test ends, or before by Kill.
class OwnXServer {
public:
    explicit OwnXServer(const char* binary, const char* screen = "1024x768x24")
    {
        int fds[2];
        if (binary == nullptr || pipe(fds) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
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
