// The headless backend's fakes of the machine: what it records, and what it answers in place of
// the real machine until the test lets go.
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Folders.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include "TempFolder.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qg::platform;

namespace {

// Hands each message straight to the default handling, so the tests see what the backend does and
// records by itself.
intptr_t Proc(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefWindowProc(w, m, wp, lp); }

// Starts the headless backend and registers one window class for each test, then shuts the backend
// down, so windows and fakes do not carry over.
class HeadlessBackend : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Init(Backend::Headless));
        ASSERT_TRUE(RegisterWindowClass("Test", CS_DBLCLKS, &Proc, 0));
    }
    void TearDown() override { Shutdown(); }

    static WindowId Make(uint32_t style, uint32_t flags = 0)
    {
        WindowDesc desc;
        desc.className = "Test";
        // One byte for the accented letter, as in the Windows Western code page. The record has to
        // give the title back byte for byte, not converted to UTF-8.
        desc.title = "Caf\xE9";
        desc.style = style;
        desc.flags = flags;
        desc.x = 10;
        desc.y = 20;
        desc.width = 300;
        desc.height = 200;
        return CreateWindow(desc);
    }
};

TEST_F(HeadlessBackend, WindowsAreRecordedAsAskedAndMayBeRefused)
{
    const WindowId shown = Make(WS_CAPTION);
    const WindowId hidden = Make(0, kWindowHidden);
    ASSERT_NE(shown, kNoWindow);
    ASSERT_NE(hidden, kNoWindow);
    ShowWindow(shown, SW_SHOWNORMAL);
    ShowWindow(hidden, SW_SHOW); // a hidden window has nothing to show
    ShowWindow(shown, SW_MINIMIZE);

    // Stays in force until switched off, so it covers just the one attempt between the two calls.
    headless::SetWindowCreationFails(true);
    EXPECT_EQ(Make(WS_CAPTION), kNoWindow);
    headless::SetWindowCreationFails(false);

    const auto& made = headless::CreatedWindows();
    // Two windows were made and one was refused: the refused attempt is recorded too.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].title, "Caf\xE9");
    EXPECT_EQ(made[0].style, static_cast<uint32_t>(WS_CAPTION));
    EXPECT_EQ(made[0].x, 10);
    EXPECT_EQ(made[0].height, 200);
    EXPECT_EQ(made[1].flags, static_cast<uint32_t>(kWindowHidden));
    // Three calls were made, but the one for the hidden window leaves no entry.
    EXPECT_EQ(headless::ShowCommands(), (std::vector<int>{SW_SHOWNORMAL, SW_MINIMIZE}));
    headless::ClearCreatedWindows();
    EXPECT_TRUE(headless::CreatedWindows().empty());
}

TEST_F(HeadlessBackend, DefaultHandlingIsRecordedAndActsUnlessAnswered)
{
    const WindowId w = Make(WS_CAPTION);
    // From here the default handling returns 77 instead of acting, so WM_CLOSE does not destroy
    // the window.
    headless::SetDefaultWindowProcAnswer(77);
    EXPECT_EQ(SendMessage(w, WM_CLOSE, 0, 0), 77);
    EXPECT_TRUE(IsWindow(w)) << "an answered default does nothing";
    // An empty optional lets go of the fake. Setting 0 would not do, since 0 is itself an answer.
    headless::SetDefaultWindowProcAnswer(std::nullopt);
    EXPECT_EQ(SendMessage(w, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(w));

    std::vector<uint32_t> handled;
    // Answered messages are recorded as well, which is why WM_CLOSE appears twice. Creating the
    // window leaves no entry in this list.
    for (const Message& m : headless::DefaultHandled())
        handled.push_back(m.message);
    // The second close destroyed the window, whose WM_DESTROY went to the default too.
    EXPECT_EQ(handled, (std::vector<uint32_t>{WM_CLOSE, WM_CLOSE, WM_DESTROY}));
}

TEST_F(HeadlessBackend, SleepsTimersAndTheQueueAreRecorded)
{
    const WindowId w = Make(WS_CAPTION);
    headless::SetTime(100);
    Sleep(15);
    Sleep(0);
    // Sleeping moves the clock the test has set: 100 + 15 + 0 = 115. The sleep of 0 is recorded
    // all the same.
    EXPECT_EQ(TimeGetTime(), 115u);
    EXPECT_EQ(headless::Sleeps(), (std::vector<uint32_t>{15, 0}));

    SetTimer(w, 7, 40);
    KillTimer(w, 7);
    KillTimer(w, 8); // none ran: still a call
    const auto& calls = headless::TimerCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].set);
    EXPECT_EQ(calls[0].intervalMs, 40u);
    EXPECT_FALSE(calls[1].set);
    EXPECT_EQ(calls[2].id, 8u);

    PostMessage(w, WM_USER, 1, 2);
    PostQuitMessage(3);
    // Looking at the queue takes nothing out of it, so both messages are still there for the
    // checks that follow.
    ASSERT_EQ(headless::QueuedMessages().size(), 2u);
    EXPECT_EQ(headless::QueuedMessages()[0].message, static_cast<uint32_t>(WM_USER));
    // The quit request waits in the queue like a posted message and carries its exit code in
    // wParam.
    EXPECT_EQ(headless::QueuedMessages()[1].wParam, 3u);
    headless::ClearQueuedMessages();
    Message m;
    EXPECT_FALSE(PeekMessage(m));
}

TEST_F(HeadlessBackend, TheOneCopyLockIsFakedWithoutAFile)
{
    TempFolder tmp;
    // Points the real lock at the temporary folder, so a lock file made despite the fake would
    // show up in the check for an empty folder.
    EnvVar runtime("XDG_RUNTIME_DIR", tmp.Path().c_str());
    // The runtime folder is used only if it is private. Without this the real lock further down
    // could end up somewhere else.
    std::filesystem::permissions(tmp.Path(), std::filesystem::perms::owner_all);

    headless::SetInstanceLock(InstanceLock::AlreadyRunning);
    headless::SetRaiseAnswer(true);
    EXPECT_EQ(AcquireInstanceLock("Moss brook"), InstanceLock::AlreadyRunning);
    EXPECT_TRUE(RaiseRunningCopy("Class", "Moss brook"));
    ASSERT_EQ(headless::RaiseRequests().size(), 1u);
    EXPECT_EQ(headless::RaiseRequests()[0].className, "Class");
    EXPECT_EQ(headless::RaiseRequests()[0].title, "Moss brook");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "no lock file was made";

    // Let go: the real lock in the runtime folder.
    headless::SetInstanceLock(std::nullopt);
    EXPECT_EQ(AcquireInstanceLock("Moss brook"), InstanceLock::Acquired);
    // The space in the name becomes an underscore in the file name.
    EXPECT_TRUE(std::filesystem::exists(tmp / "Moss_brook.lock"));
    // The lock belongs to the process, so it is given back before the next test.
    ReleaseInstanceLock();
}

TEST_F(HeadlessBackend, ShellFoldersAndTheVersionAreWhatTheTestSets)
{
    TempFolder tmp;
    EnvVar data("XDG_DATA_HOME", (tmp / "data").c_str());
    EXPECT_EQ(SpecialFolder(CSIDL_LOCAL_APPDATA), tmp / "data/") << "the real lookup until set";
    headless::SetSpecialFolders({{CSIDL_COMMON_DOCUMENTS, "/srv/docs"}});
    // The folder was set without a trailing slash and comes back with one, as the real lookup
    // would give it.
    EXPECT_EQ(SpecialFolder(CSIDL_COMMON_DOCUMENTS), "/srv/docs/");
    EXPECT_EQ(SpecialFolder(CSIDL_LOCAL_APPDATA), "") << "only the ids set have a folder";

    uint16_t parts[4] = {};
    ASSERT_TRUE(GetFileVersion(parts));
    EXPECT_EQ(parts[0], 1);
    EXPECT_EQ(parts[3], 0);
    headless::SetFileVersion(std::array<uint16_t, 4>{2, 3, 4, 5});
    ASSERT_TRUE(GetFileVersion(parts));
    EXPECT_EQ(parts[1], 3);
    EXPECT_EQ(parts[3], 5);

    // A new start forgets every fake.
    ASSERT_TRUE(Init(Backend::Headless));
    EXPECT_EQ(SpecialFolder(CSIDL_LOCAL_APPDATA), tmp / "data/");
    ASSERT_TRUE(GetFileVersion(parts));
    EXPECT_EQ(parts[0], 1);
}

} // namespace
