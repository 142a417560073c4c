// The application on the platform layer's headless backend with the runtime's real services:
// folders, settings file, single-copy lock, windows and message pump all go through the platform.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameWnd.h"
#include "platform/Folders.h"
#include "platform/Headless.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/StringTable.h"

namespace {

// Runs the whole application on the headless backend and checks what it leaves behind: message
// boxes, exit code, window, shared folder and settings file. The fixture builds a temporary
// directory tree, points the XDG variables into it and then initialises the platform, so folders
// and files land in the tree. Teardown goes the other way: lock, platform, environment, tree. The
// first test drives the application object step by step into its message loop. The second goes in
// through QGWinMain with a data file that makes the start fail.
const qg::platform::StringTableEntry kStrings[] = {
    {64, "Mossbrook Headless"},
    {65, "MossbrookHeadlessWindow"},
    {103, "There was a problem loading the game.\n\nPlease re-install the game and try again."},
};

class EmptyScreen : public CQGScreen {
public:
    void Create() override {}
};

// The least a game has to supply: an empty first screen and hooks that do nothing. SaveGameState
// counts its calls, so a test can tell one save from none or two.
class HeadlessApp : public CQGGameApp {
public:
    std::unique_ptr<CQGScreen> CreateFirstScreen() override { return std::make_unique<EmptyScreen>(); }
    void OnSplashFinished() override {}
    void InitGame() override {}
    void SaveGameState() override { ++saves; }
    int saves = 0;
};

class OnHeadlessPlatform : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs side by side apart, and the removal clears a tree left by an
        // earlier process with the same id.
        root = std::filesystem::temp_directory_path() / ("qg_headless_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        for (const char* sub : {"program/Data", "data", "config", "runtime"})
            std::filesystem::create_directories(root / sub);
        // Replaces the mode with 0700, which the XDG rules ask of a runtime directory.
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // start-up reads it.
        std::ofstream(root / "program" / "Data" / "Distributor.txt") << "HEADLESS\n";
        SaveEnv("XDG_DATA_HOME", root / "data");
        SaveEnv("XDG_CONFIG_HOME", root / "config");
        SaveEnv("XDG_RUNTIME_DIR", root / "runtime");
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
        qg::platform::SetExecutablePathForTest((root / "program" / "mossbrook").string());
        qg::platform::SetStringTable(kStrings, std::size(kStrings));
        g_appNames = CQGAppNames{};
        g_settings = CQGSettingsValues{};
        g_registryDefaultsForced = false;
        SetCommandLine(CQGString("mossbrook"));
    }

    void TearDown() override
    {
        qg::platform::ReleaseInstanceLock();
        qg::platform::Shutdown();
        qg::platform::SetExecutablePathForTest("");
        g_appNames = CQGAppNames{};
        // SaveEnv records a missing variable as an empty string, so an empty value here means
        // unset. XDG treats empty and unset alike.
        for (auto& [name, value] : saved) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::filesystem::remove_all(root);
    }

    void SaveEnv(const std::string& name, const std::filesystem::path& value)
    {
        const char* old = std::getenv(name.c_str());
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        saved.emplace_back(name, old ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(OnHeadlessPlatform, StartsShowsTheWindowAndQuitsFromTheCloseBox)
{
    HeadlessApp app;
    app.BuildNamesAndFolders();
    ASSERT_TRUE(RegisterWindowClasses());
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(qg::platform::headless::MessageBoxes().empty());
    EXPECT_EQ(g_appNames.distributorId, "HEADLESS");

    // The desktop of the headless backend is exactly 1024 x 768, so no window fits: full screen.
    EXPECT_TRUE(g_settings.fullScreen);
    QGWindowHandle game = app.m_gameWnd->m_hwnd;
    ASSERT_NE(game, kNoWindow);
    // Queued before Run, because nothing else in this test asks the message loop to end. The
    // handle was copied beforehand so that it can still be queried once the window is gone.
    qg::platform::headless::InjectCloseBox(game);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.saves, 1);
    EXPECT_FALSE(qg::platform::IsWindow(game));

    // The shared folder was made below the user's data folder, for this user only.
    const std::filesystem::path shared = root / "data" / "TolvoGrib" / "Mossbrook Headless";
    EXPECT_EQ(std::string(qg::platform::ToNativePath(g_appNames.sharedFolder.c_str())), shared.string() + "/");
    struct stat info {};
    ASSERT_EQ(stat(shared.c_str(), &info), 0);
    // The mask keeps the group and other bits: 0700 gives 0, while 0750 would give 050 and fail.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;

    // The settings went to the user's settings file.
    std::ifstream file(root / "config" / "TolvoGrib" / "Mossbrook Headless" / "settings.ini");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[Software\\TolvoGrib\\Mossbrook Headless]"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("FullScreen=dword:00000001"), std::string::npos) << text.str();
}

TEST_F(OnHeadlessPlatform, EmptyDistributorLineFailsTheStartWith103AndANonZeroExitCode)
{
    // Opening the file again truncates what SetUp wrote. The id now stands on the second line, so
    // a reader that skipped blank lines would start normally and fail this test.
    std::ofstream(root / "program" / "Data" / "Distributor.txt") << "\r\nHEADLESS\r\n";
    HeadlessApp app;
    EXPECT_EQ(QGWinMain(CQGString("mossbrook"), 5), kFailedStartExitCode);
    const auto& boxes = qg::platform::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Mossbrook Headless");
    EXPECT_EQ(boxes[0].text, "There was a problem loading the game.\n\nPlease re-install the game and try again.");
}

} // namespace
