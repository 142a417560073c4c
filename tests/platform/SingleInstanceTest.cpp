/*
 * Checks that one copy of the program holds the instance lock and that a second copy can ask it to
 * raise its window. The second copy is this same test program, forked and executed again with two
 * environment variables that an initialiser reads before main. It reports what it saw through its
 * exit code. Meanwhile the parent has to keep calling ServeRaiseRequests, because it plays the
 * running first copy.
 */
#include "platform/Folders.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace qg::platform;

namespace {

const char kTitle[] = "Mossbrook Manor";
const char kClass[] = "MossbrookManor";

intptr_t Proc(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefWindowProc(w, m, wp, lp); }

// What the second copy saw, as its exit code.
enum Seen { kRaised = 10, kNoAnswer = 11, kNotLocked = 12, kLockFailed = 13 };

// The test program started again as another copy: QG_COPY_DIR names the runtime folder and
// QG_COPY_MODE says what it does. It ends before any test runs.
const bool g_isOtherCopy = [] {
    // An ordinary test run lacks these variables and carries on to main.
    const char* dir = std::getenv("QG_COPY_DIR");
    const char* mode = std::getenv("QG_COPY_MODE");
    if (dir == nullptr || mode == nullptr)
        return false;
    InstanceLock lock = AcquireInstanceLock(kTitle, dir);
    // SIGKILL cannot be caught, so the lock and socket files stay behind as after a real crash.
    if (std::string(mode) == "crash")
        raise(SIGKILL);
    // The order matters: only a copy that finds the lock held by another goes on to ask for the
    // raise.
    int code = lock == InstanceLock::Acquired  ? kNotLocked
               : lock == InstanceLock::Failed ? kLockFailed
               : RaiseRunningCopy(kClass, kTitle) ? kRaised
                                                  : kNoAnswer;
    // Ends the process at once, without reaching main or running static destructors.
    _exit(code);
}();

pid_t StartCopy(const std::string& folder, const char* mode)
{
    pid_t pid = fork();
    // The variables are set only in the child, so the parent never takes itself for the other
    // copy. Exit code 127 means that the program could not be started, and it matches none of the
    // Seen values.
    if (pid == 0) {
        setenv("QG_COPY_DIR", folder.c_str(), 1);
        setenv("QG_COPY_MODE", mode, 1);
        std::string exe = ExecutablePath();
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Runs a second copy while this one answers its raise requests.
int RunSecondCopy(const std::string& folder)
{
    pid_t pid = StartCopy(folder, "second");
    int status = 0;
    // WNOHANG returns 0 while the copy still runs. A blocking wait would leave its request
    // unanswered.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        ServeRaiseRequests();
        usleep(1000);
    }
    // A copy ended by a signal gives -1, which is no Seen value either.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Init(Backend::Headless));
        ASSERT_TRUE(RegisterWindowClass(kClass, CS_DBLCLKS, Proc, 0));
    }
    void TearDown() override
    {
        // The lock is process-wide, so it is released here for the next test.
        ReleaseInstanceLock();
        Shutdown();
    }
    TempFolder tmp;
};

} // namespace

TEST_F(SingleInstanceTest, SecondCopySeesTheFirstAndGetsItsWindowRaised)
{
    ASSERT_EQ(AcquireInstanceLock(kTitle, tmp.Path()), InstanceLock::Acquired);
    EXPECT_EQ(AcquireInstanceLock(kTitle, tmp.Path()), InstanceLock::Acquired) << "held already";

    // No window yet: the second copy is told so and shows its message.
    EXPECT_EQ(RunSecondCopy(tmp.Path()), kNoAnswer);

    WindowDesc desc;
    desc.className = kClass;
    desc.title = kTitle;
    desc.style = WS_CAPTION | WS_VISIBLE;
    desc.width = 1030;
    desc.height = 797;
    WindowId w = CreateWindow(desc);
    ASSERT_NE(w, kNoWindow);
    // Minimised first, so that the restored state below can only come from the raise request.
    ShowWindow(w, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(w));
    EXPECT_EQ(RunSecondCopy(tmp.Path()), kRaised);
    EXPECT_FALSE(IsIconic(w)) << "a minimised first copy is restored";
}

TEST_F(SingleInstanceTest, ACrashedCopyLeavesNoLockBehind)
{
    pid_t pid = StartCopy(tmp.Path(), "crash");
    int status = 0;
    // A blocking wait is enough, since this copy dies before it asks for anything.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The space in the title becomes an underscore in the file names.
    ASSERT_TRUE(std::filesystem::exists(tmp / "Mossbrook_Manor.lock"));
    ASSERT_TRUE(std::filesystem::exists(tmp / "Mossbrook_Manor.sock"));

    // The lock file left on disk must not by itself count as a held lock.
    ASSERT_EQ(AcquireInstanceLock(kTitle, tmp.Path()), InstanceLock::Acquired);
    // The stale socket was replaced by ours: a second copy reaches us.
    EXPECT_EQ(RunSecondCopy(tmp.Path()), kNoAnswer);
}

TEST_F(SingleInstanceTest, ANameFromTheTitleStaysInsideTheFolder)
{
    ASSERT_EQ(AcquireInstanceLock("../../escape/me", tmp.Path()), InstanceLock::Acquired);
    // The slashes become underscores and one more is put in front, so the name no longer holds a
    // path.
    EXPECT_TRUE(std::filesystem::exists(tmp / "_.._.._escape_me.lock"));
    // Without this the next call would find the lock held already instead of trying the missing
    // folder.
    ReleaseInstanceLock();
    EXPECT_EQ(AcquireInstanceLock(kTitle, tmp / "missing"), InstanceLock::Failed);
}
