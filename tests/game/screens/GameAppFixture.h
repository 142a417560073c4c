#pragma once
// The whole game on the platform's headless backend: the real program folder, the game's
// process-wide objects and application, run through the program's own loop on the headless
// clock and driven by injected input, with its save and settings folders below a folder of its
// own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ResourceNameRegistry.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/display/CQGDisplay.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "engine/runtime/CQGWnd.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/GameFiles.h"
#include "game/content/ObjectState.h"
#include "game/screens/app/CBaseApp.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/story/CCutSceneTextLayer.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/menus/CGameMenuScreen.h"
#include "game/screens/menus/CHighScoreDlg.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/menus/CMenuLayer.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/menus/CMenuUserButton.h"
#include "tests/game/screens/HeadlessGameLoop.h"
#include "platform/Events.h"
#include "platform/Folders.h"
#include "platform/Headless.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/StringTable.h"
#include "platform/Window.h"

namespace fs = std::filesystem;
namespace headless = qg::platform::headless;

inline const qg::platform::StringTableEntry kGameAppStrings[] = {
    {64, "Mossbrook Manor"},
    {65, "MossbrookManor"},
    {103, "There was a problem loading the game.\n\nPlease re-install the game and try again."},
};

class GameAppFixture : public ::testing::Test {
protected:
    void SetUp() override { UseFolders(fs::temp_directory_path() / ("qg_e2e_" + std::to_string(::getpid())), true); }
    // The save, settings and runtime folders below where (emptied first when fresh), then the
    // platform booted over them.
    void UseFolders(const fs::path& where, bool fresh)
    {
        root = where;
        if (fresh)
            fs::remove_all(root);
        for (const char* sub : {"data", "config", "runtime"})
            fs::create_directories(root / sub);
        fs::permissions(root / "runtime", fs::perms::owner_all);
        SaveEnv("XDG_DATA_HOME", root / "data");
        SaveEnv("XDG_CONFIG_HOME", root / "config");
        SaveEnv("XDG_RUNTIME_DIR", root / "runtime");
        BootPlatform();
    }
    // The platform and the game's services as a fresh start of the program finds them.
    void BootPlatform()
    {
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
        qg::platform::SetExecutablePathForTest(QG_PROGRAM_DIR "/mossbrook");
        qg::platform::SetStringTable(kGameAppStrings, std::size(kGameAppStrings));
        g_appNames = CQGAppNames{};
        g_settings = CQGSettingsValues{};
        g_registryDefaultsForced = false;
        SetCommandLine(CQGString("mossbrook"));
        InstallGameServices();
        CQGConditionCompiler::Install();
    }
    void TearDown() override
    {
        // A test that failed half-way leaves the program running.
        if (game && g_app && g_engineRunning)
            g_app->Shutdown();
        game.reset();
        StopPlatform();
        for (auto& [name, value] : saved) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        if (!keepFolders)
            fs::remove_all(root);
    }
    void StopPlatform()
    {
        qg::platform::ReleaseInstanceLock();
        qg::platform::Shutdown();
        qg::platform::SetExecutablePathForTest("");
        g_appNames = CQGAppNames{};
    }
    void SaveEnv(const std::string& name, const fs::path& value)
    {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? old : "");
        setenv(name.c_str(), value.c_str(), 1);
    }

    // The program's loop for ms of the headless clock, a frame at a time; false once the program
    // has quit.
    bool Pump(int ms)
    {
        for (int t = 0; t < ms; t += frameMs)
            if (!headless_game::LoopTurn(frameMs))
                return false;
        return true;
    }
    void MovePointer(int x, int y) { headless_game::MovePointer(x, y); }
    // Pressed at one point, moved to another in steps of a frame or two, released there.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
        MovePointer(fromX, fromY);
        Pump(50);
        headless::InjectMouseButton(window, 1, true, fromX, fromY);
        Pump(50);
        for (int i = 1; i <= 10; ++i) {
            MovePointer(fromX + (toX - fromX) * i / 10, fromY + (toY - fromY) * i / 10);
            Pump(20);
        }
        headless::InjectMouseButton(window, 1, false, toX, toY);
        Pump(100);
    }
    void Click(int x, int y)
    {
        headless_game::Click(x, y, [this](int ms) { Pump(ms); });
    }
    // A click on what shows at a logical point: while a hint zoom holds the view, the whole
    // picture (dialogs over the scene too) is drawn through it.
    void ClickShown(int x, int y)
    {
        const QGPoint shown = ShownPoint(x, y);
        Click(shown.x, shown.y);
    }
    // Where the window shows a logical point of the picture.
    QGPoint ShownPoint(int x, int y) const
    {
        CQGEngine& engine = g_app->m_engine;
        if (!engine.GetDisplay()->IsViewTransformOn())
            return QGPoint{x, y};
        const CQGVector2 shown = engine.GetViewMatrix().TransformPoint(static_cast<float>(x), static_cast<float>(y));
        return QGPoint{static_cast<int>(shown.x + 0.5f), static_cast<int>(shown.y + 0.5f)};
    }
    template <class Screen>
    Screen* Top()
    {
        return dynamic_cast<Screen*>(g_app->m_engine.GetTopScreen());
    }
    // The program started as its entry point starts it, on to its main menu after the splash.
    void StartGame()
    {
        MakeGame();
        RunGame();
    }
    // The process-wide objects and the folders, before the program starts (a test may put
    // players in place then).
    void MakeGame()
    {
        CQGProcessHooks hooks;
        AddGameProcessObjects(hooks);
        game = std::make_unique<CQGProcessObjects>(std::move(hooks));
        g_app->BuildNamesAndFolders();
        ASSERT_TRUE(RegisterWindowClasses());
    }
    // The program started with the players already in its list (numbered from 0 in order), the
    // one numbered current playing.
    void StartWithPlayers(std::initializer_list<const char*> names, int current = 0)
    {
        MakeGame();
        CUserListData& players = *GetUserList();
        for (const char* name : names)
            players.AddUser(CQGString(name));
        players.SetCurrentUser(current);
        ASSERT_TRUE(players.Save());
        RunGame();
    }
    void RunGame()
    {
        ASSERT_TRUE(g_app->Init());
        ASSERT_TRUE(Pump(12000));
    }
    // The close box, the program's exit with its saves, and its process-wide objects gone.
    void CloseGame()
    {
        QuitGame();
        game.reset();
    }
    // The close box and the program's exit with its saves; the process-wide objects stay.
    void QuitGame()
    {
        headless::InjectCloseBox(g_app->m_gameWnd->m_hwnd);
        EXPECT_FALSE(Pump(5000));
        g_app->Shutdown();
    }
    // The same program started again over the same folders.
    void RestartGame()
    {
        CloseGame();
        StopPlatform();
        BootPlatform();
        StartGame();
    }
    // The folder of the game's saves, as the system names it.
    static fs::path SaveFolder() { return qg::platform::ToNativePath(GetSaveFolder().c_str()); }
    // The close box and the program's exit with its saves; the process-wide objects stay, so
    // that the files can be read back as the game reads them.
    void Quit()
    {
        headless::InjectCloseBox(g_app->m_gameWnd->m_hwnd);
        EXPECT_FALSE(Pump(5000));
        g_app->Shutdown();
    }
    // After Quit: the same program started again over the same folders, left in its splash
    // (Menu waits for the main menu).
    void StartAgain()
    {
        game.reset();
        StopPlatform();
        BootPlatform();
        MakeGame();
        ASSERT_TRUE(g_app->Init());
    }
    // The top screen once it is a Screen, within ms of the program's loop; null if it never is.
    template <class Screen>
    Screen* WaitFor(int ms = 3000)
    {
        for (int t = 0; t < ms; t += 50) {
            if (auto* screen = Top<Screen>())
                return screen;
            Pump(50);
        }
        return Top<Screen>();
    }
    // A click on the middle of a widget of the layer, as it was drawn last (through a hint
    // zoom that holds the view).
    void Press(CQGLayer* layer, int32_t id)
    {
        ASSERT_NE(layer, nullptr);
        CQGLayer* widget = layer->FindChild(id);
        ASSERT_NE(widget, nullptr) << id;
        const QGRect r = widget->GetDrawnRect();
        ClickShown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Pump(500);
    }
    // The scene screen once it shows, the automatic-hint question (asked once) answered No and
    // the hall's opening zoom ended.
    CGameAdventureScreen* Scene()
    {
        auto* scene = WaitFor<CGameAdventureScreen>(4000);
        Pump(1500);
        if (auto* question = Top<CConfirmDlg>()) {
            Press(question->m_layer, BTN_NO);
            Pump(500);
        }
        // The hall may open zoomed on its letter; a click ends the zoom.
        if (scene && scene->m_hintZoomLayer->IsZooming()) {
            Click(100, 100);
            Pump(1000);
        }
        EXPECT_NE(scene, nullptr);
        EXPECT_EQ(Top<CGameAdventureScreen>(), scene);
        return scene;
    }
    // The main menu once it is up (after the splash, when the program has just started) and its
    // fade is over.
    CMenuScreen* Menu()
    {
        auto* menu = WaitFor<CMenuScreen>(15000);
        EXPECT_NE(menu, nullptr);
        Pump(500);
        return menu;
    }
    static std::string Greeting(CMenuScreen* menu) { return menu->m_frontLayer->m_playerButton->m_text.c_str(); }
    // Play in the main menu with a current player: the story's opening, when it comes, skipped,
    // and the scene it leads to (as Scene finds it).
    CGameAdventureScreen* Play(CMenuScreen* menu)
    {
        Press(menu->m_frontLayer, BTN_MAIN_STORY);
        for (int t = 0; t < 4000 && !Top<CGameAdventureScreen>(); t += 50) {
            if (auto* opening = Top<CCutSceneAdventureScreen>()) {
                Pump(1000);
                Press(opening->m_textLayer, BTN_SKIP);
                break;
            }
            Pump(50);
        }
        return Scene();
    }
    // The in-game menu, from the scene's button bar.
    CGameMenuScreen* OpenGameMenu(CGameAdventureScreen* scene)
    {
        Press(scene->m_buttonLayer, BTN_MENU_PAUSE);
        auto* gameMenu = WaitFor<CGameMenuScreen>();
        EXPECT_NE(gameMenu, nullptr);
        return gameMenu;
    }
    // From a scene through the in-game menu to the high-score table.
    CHighScoreDlg* OpenHighScores(CGameAdventureScreen* scene)
    {
        CGameMenuScreen* gameMenu = OpenGameMenu(scene);
        if (!gameMenu)
            return nullptr;
        Press(gameMenu->m_menuLayer, BTN_HIGHSCORES);
        auto* table = WaitFor<CHighScoreDlg>();
        EXPECT_NE(table, nullptr);
        return table;
    }
    // From a scene through the in-game menu back to the main menu.
    CMenuScreen* LeaveToMenu(CGameAdventureScreen* scene)
    {
        CGameMenuScreen* gameMenu = OpenGameMenu(scene);
        if (!gameMenu)
            return nullptr;
        Press(gameMenu->m_menuLayer, BTN_MAINMENU);
        auto* sure = WaitFor<CConfirmDlg>();
        EXPECT_NE(sure, nullptr);
        if (!sure)
            return nullptr;
        Press(sure->m_layer, BTN_YES);
        return Menu();
    }
    void Type(const char* text)
    {
        headless::InjectText(g_app->m_gameWnd->m_hwnd, text);
        Pump(100);
    }
    void Key(int vk)
    {
        const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
        headless::InjectKey(window, vk, true);
        headless::InjectKey(window, vk, false);
        Pump(100);
    }

    std::unique_ptr<CQGProcessObjects> game;

    fs::path root;
    bool keepFolders = false; // the folders outlive the test (a later test goes on from them)
    int frameMs = 10;         // of the headless clock per turn of the program's loop
    std::vector<std::pair<std::string, std::string>> saved;
};

