/*
 * Keeps one running copy per title with an flock on a file, and carries raise requests from a
 * second copy to the first over a unix socket beside it. AcquireInstanceLock decides the role: the
 * winner opens the listening socket, while the loser remembers the socket's path, which
 * RaiseRunningCopy needs. The first copy must keep calling ServeRaiseRequests, since requests are
 * accepted, read and answered only there. Both roles share one static state without locking of its
 * own, and ReleaseInstanceLock resets it.
 */
#include "platform/SingleInstance.h"

#include "platform/Folders.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace qg::platform {
namespace {

constexpr size_t kMaxRequest = 1024;
// Serves both sides: the second copy's send and receive timeouts, and the age at which the first
// copy drops an unfinished request.
constexpr int kAnswerWaitMs = 2000;

// An accepted connection whose request may still be arriving in pieces across several calls.
struct Pending {
    int fd;
    std::string request;
    std::chrono::steady_clock::time_point since;
};

struct State {
    int lockFd = -1;
    int listenFd = -1;
    std::string socketPath;  // ours, when we hold the lock
    std::string otherSocket; // the first copy's, when we do not
    std::vector<Pending> pending;
};

State& S()
{
    static State state;
    return state;
}

// Turns a title into a single file name: "My Game: 2" gives "My_Game__2", an empty title "_", and
// ".." becomes "_..". Titles that differ only in replaced characters share one lock.
std::string SafeName(std::string_view title)
{
    std::string out;
    for (char c : title) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.';
        out += ok ? c : '_';
    }
    if (out.empty() || out[0] == '.')
        out.insert(out.begin(), '_');
    return out;
}

// The path must be shorter than sun_path, so that the zero fill leaves a terminating NUL after it.
bool FillAddress(sockaddr_un& addr, const std::string& path)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

int Listen(const std::string& path)
{
    sockaddr_un addr;
    if (!FillAddress(addr, path))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // We hold the lock, so a socket file left here is a crashed copy's.
    unlink(path.c_str());
    // The mask makes bind create the socket file for this user only. It applies to the whole
    // process, so it is put back at once.
    mode_t old = umask(077);
    int bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (bound != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// "class\ttitle\n" -> raise that window; answers '1' when there was one.
void Answer(Pending& p)
{
    std::string_view req(p.request);
    // The caller passes only requests ending in a newline, so there is a byte to remove.
    req.remove_suffix(1);
    size_t tab = req.find('\t');
    bool raised = false;
    if (tab != std::string_view::npos) {
        WindowId w = FindWindow(req.substr(0, tab), req.substr(tab + 1));
        if (w != kNoWindow) {
            ShowWindow(w, IsIconic(w) ? SW_RESTORE : SW_SHOW);
            SetForegroundWindow(w);
            raised = true;
        }
    }
    char reply = raised ? '1' : '0';
    (void)!send(p.fd, &reply, 1, MSG_NOSIGNAL);
}

} // namespace

InstanceLock AcquireInstanceLock(std::string_view title, std::string_view runtimeFolder)
{
    if (backend::Current() != nullptr)
        if (std::optional<InstanceLock> faked = backend::Current()->InstanceLockAnswer())
            return *faked;
    State& s = S();
    if (s.lockFd >= 0)
        return InstanceLock::Acquired;
    std::string folder = runtimeFolder.empty() ? RuntimeFolder() : std::string(runtimeFolder);
    if (folder.empty())
        return InstanceLock::Failed;
    if (folder.back() != '/')
        folder += '/';
    std::string base = folder + SafeName(title);
    // The flock marks a running copy, not the file's existence, so a leftover file does no harm.
    // O_CLOEXEC stops an executed child program from inheriting the descriptor and holding the
    // lock after we exit.
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return InstanceLock::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may change it.
        bool busy = errno == EWOULDBLOCK;
        close(fd);
        if (!busy)
            return InstanceLock::Failed;
        s.otherSocket = base + ".sock";
        return InstanceLock::AlreadyRunning;
    }
    s.lockFd = fd;
    s.socketPath = base + ".sock";
    s.listenFd = Listen(s.socketPath); // without it a second copy just shows its message
    return InstanceLock::Acquired;
}

bool RaiseRunningCopy(std::string_view className, std::string_view title)
{
    if (backend::Current() != nullptr && backend::Current()->InstanceLockAnswer())
        return backend::Current()->RaiseAnswer(className, title);
    const std::string& path = S().otherSocket;
    sockaddr_un addr;
    if (path.empty() || !FillAddress(addr, path))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    timeval tv{kAnswerWaitMs / 1000, (kAnswerWaitMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    bool ok = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::string request = std::string(className) + '\t' + std::string(title) + '\n';
        // A longer request is not sent, because the first copy would drop it unanswered.
        if (request.size() <= kMaxRequest &&
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char reply = 0;
            ok = recv(fd, &reply, 1, 0) == 1 && reply == '1';
        }
    }
    close(fd);
    return ok;
}

int ServeRaiseRequests()
{
    State& s = S();
    if (s.listenFd < 0)
        return 0;
    // Takes every waiting connection; the listening socket is non-blocking, so accept4 fails once
    // none is left.
    for (;;) {
        int fd = accept4(s.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            break;
        s.pending.push_back({fd, {}, std::chrono::steady_clock::now()});
    }
    int answered = 0;
    auto now = std::chrono::steady_clock::now();
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        char buffer[256];
        bool done = false;
        for (;;) {
            ssize_t n = recv(it->fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                it->request.append(buffer, static_cast<size_t>(n));
                if (it->request.size() > kMaxRequest) {
                    done = true;
                    break;
                }
                continue;
            }
            // End of stream or a real error finishes the connection; EAGAIN only means no more
            // data yet, so it stays for the next call.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                done = true;
            break;
        }
        size_t nl = it->request.find('\n');
        // The first newline must be the last byte: "Main\tGame\n" has 10 bytes with the newline at
        // 9. This runs even after end of stream, so a complete request is still handled.
        if (nl != std::string::npos && nl + 1 == it->request.size() && it->request.size() <= kMaxRequest) {
            Answer(*it);
            ++answered;
            done = true;
        }
        if (!done && now - it->since > std::chrono::milliseconds(kAnswerWaitMs))
            done = true;
        if (done) {
            close(it->fd);
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    return answered;
}

// The socket file is removed while the lock is still held; afterwards a new copy could already
// have bound its own socket at that path.
void ReleaseInstanceLock()
{
    State& s = S();
    for (Pending& p : s.pending)
        close(p.fd);
    s.pending.clear();
    if (s.listenFd >= 0) {
        close(s.listenFd);
        unlink(s.socketPath.c_str());
    }
    if (s.lockFd >= 0)
        close(s.lockFd);
    s = State{};
}

} // namespace qg::platform
