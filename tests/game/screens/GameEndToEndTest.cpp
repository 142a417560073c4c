// The game played end to end on the platform's headless backend, through its input: the real
// program folder, the splash, the main menu's Play with a player who already exists, the first
// scene, a click that changes an object's state, and the saved profile after quitting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ResourceNameRegistry.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "engine/runtime/CQGSystemServices.h"
#include "engine/runtime/CQGWnd.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/ObjectState.h"
#include "game/screens/CBaseApp.h"
#include "game/screens/CGameAdventureScreen.h"
#include "platform/Headless.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/StringTable.h"

namespace {

namespace fs = std::filesystem;
namespace headless = qg::platform::headless;

const qg::platform::StringTableEntry kStrings[] = {
    {64, "Mossbrook Manor"},
    {65, "MossbrookManor"},
    {103, "There was a problem loading the game.\n\nPlease re-install the game and try again."},
};

class GameEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("qg_e2e_" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* sub : {"data", "config", "runtime"})
            fs::create_directories(root / sub);
        fs::permissions(root / "runtime", fs::perms::owner_all);
        SaveEnv("XDG_DATA_HOME", root / "data");
        SaveEnv("XDG_CONFIG_HOME", root / "config");
        SaveEnv("XDG_RUNTIME_DIR", root / "runtime");
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
        ResetSystemServices();
        SystemServices().executablePath = [] {
            return CQGString(qg::platform::ToEnginePath(QG_PROGRAM_DIR "/mossbrook").c_str());
        };
        qg::platform::SetStringTable(kStrings, std::size(kStrings));
        g_appNames = CQGAppNames{};
        g_settings = CQGSettingsValues{};
        g_registryDefaultsForced = false;
        SetCommandLine(CQGString("mossbrook"));
        InstallGameServices();
        CQGConditionCompiler::Install();
    }
    void TearDown() override
    {
        qg::platform::ReleaseInstanceLock();
        qg::platform::Shutdown();
        ResetSystemServices();
        g_appNames = CQGAppNames{};
        for (auto& [name, value] : saved) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        fs::remove_all(root);
    }
    void SaveEnv(const std::string& name, const fs::path& value)
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }

    // The program's loop for ms of the headless clock; false once the program has quit.
    bool Pump(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            headless::AdvanceTime(10);
            QGMessageRecord msg;
            while (SystemServices().peekMessage(msg)) {
                if (msg.message == WM_QUIT)
                    return false;
                CQGWnd::WindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
            }
            if (g_engineRunning) {
                ProcessDeferredMessages();
                g_app->m_engine.Tick();
            }
        }
        return true;
    }
    void Click(int x, int y)
    {
        const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
        headless::InjectMouseMove(window, x, y);
        Pump(50);
        headless::InjectMouseButton(window, 1, true, x, y);
        Pump(50);
        headless::InjectMouseButton(window, 1, false, x, y);
        Pump(100);
    }
    template <class Screen>
    Screen* Top()
    {
        return dynamic_cast<Screen*>(g_app->m_engine.GetTopScreen());
    }

    fs::path root;
    std::vector<std::pair<std::string, std::string>> saved;
};

} // namespace

TEST_F(GameEndToEnd, PlayEntersTheFirstSceneAndAClickedObjectStaysChangedInTheSavedProfile)
{
    CQGProcessHooks hooks;
    AddGameProcessObjects(hooks);
    CQGProcessObjects objects(std::move(hooks));
    CQGGameApp& app = *g_app;
    app.BuildNamesAndFolders();
    ASSERT_TRUE(RegisterWindowClasses());

    // A player exists already and is the current one.
    CUserListData& players = *GetUserList();
    const int32_t tess = players.AddUser(CQGString("Tess"));
    players.SetCurrentUser(tess);
    ASSERT_TRUE(players.Save());

    ASSERT_TRUE(app.Init());
    // The splash sequence, then the main menu.
    ASSERT_TRUE(Pump(12000));
    ASSERT_EQ(Top<CGameAdventureScreen>(), nullptr);

    // Play: no new player is asked for, the story starts in its first scene.
    Click(512, 296);
    ASSERT_TRUE(Pump(4000));
    auto* scene = Top<CGameAdventureScreen>();
    if (!scene) {
        // The automatic-hint question came up over the scene: No.
        Click(612, 462);
        ASSERT_TRUE(Pump(1500));
        scene = Top<CGameAdventureScreen>();
    }
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->GetSceneCode().c_str(), "BMB");
    EXPECT_EQ(players.GetEntries().size(), 1u);
    if (auto* question = g_app->m_engine.GetTopScreen(); question != scene) {
        Click(612, 462);
        ASSERT_TRUE(Pump(1500));
    }

    // The letter on the hall table: its event hides it and marks it read.
    const int32_t letter = GetResourceId("BMB_LETTER");
    ASSERT_EQ(GetUserData()->GetState(letter), ACTIVE);
    Click(490, 510);
    ASSERT_TRUE(Pump(1000));
    EXPECT_EQ(GetUserData()->GetState(letter), INVISIBLE);

    // Quitting from the close box saves; the profile read back from its file has the change.
    headless::InjectCloseBox(app.m_gameWnd->m_hwnd);
    EXPECT_FALSE(Pump(5000));
    app.Shutdown();
    CUserData reread;
    ASSERT_TRUE(reread.Validate(tess));
    EXPECT_EQ(reread.GetState(letter), INVISIBLE);
    EXPECT_EQ(reread.GetState(GetResourceId("BMB_LETTER_READ")), STATE_TRUE);
}
