/*
 * Ties the game's data to the engine's application and offers the start-up, save and quit services
 * around it. At start InitGame checks the required content, and only then does InitGameData read
 * the player list, the profile and the high scores; the splash end leads to the main menu. Saving
 * comes together in SaveProgress, which the application's own save hook and SaveAfterPlay both
 * use. The process objects have to exist before InitGameData runs, while the save functions cope
 * without them.
 */
#include "game/screens/app/CBaseApp.h"

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "engine/runtime/CQGWnd.h"
#include "engine/runtime/CSplashScreen.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CSaveFolder.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIdTable.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/app/RequiredContent.h"

#include <cstdio>
#include <string>
#include <vector>

std::unique_ptr<CQGScreen> CBaseApp::CreateFirstScreen() { return std::make_unique<CSplashScreen>(2); }

void CBaseApp::OnSplashFinished() { SwitchToMainMenu(); }

void CBaseApp::InitGame()
{
    // The check reads the event table, whose conditions compile with the game's names.
    InstallConditionNames();
    const std::vector<std::string> missing = MissingRequiredContent();
    if (!missing.empty()) {
        // Each path goes to the error stream, but the player sees a single message. The return
        // below keeps the player data from being read in a refused start.
        for (const std::string& path : missing)
            std::fprintf(stderr, "start-up: %s is missing or damaged\n", path.c_str());
        ShowErrorMessage(103);
        RefuseStart();
        return;
    }
    InitGameData();
    const CQGString path = CQGString::ConcatText(GetProgramFolder(), "Data\\Music\\SplashTheme.ogg");
    m_engine.GetResourceManager()->LoadMusic("MUSIC_MAINMENU", path.c_str(), true);
}

void CBaseApp::SaveGameState() { SaveProgress(); }

void InitGameData()
{
    InstallConditionNames();
    // What writes cut short by a crash or a kill left behind goes before anything is read; a
    // folder that cannot hold saves is told to the player like a refused save.
    CSaveFolder& saves = GameSaveFolder();
    saves.RemoveDebris();
    if (!saves.IsUsable())
        saves.NoteRefusal();
    // Used without a null check: both objects are registered to be built before the application.
    CUserListData& list = *GetUserList();
    CUserData& profile = *GetUserData();
    list.Load();
    // The list has to be loaded first, because it names the profile to read; -1 means there is no
    // current player.
    const int32_t current = list.GetCurrentUser();
    if (current == -1) {
        profile.Reset(-1);
        profile.ImportStateFile();
    } else {
        profile.Load(current, list.GetUserName(current), list.GetUserValue(current));
    }
    GetHighScores()->Load();
}

void SwitchToMainMenu()
{
    if (CQGHost* host = GetEngineHost())
        host->SwitchScreen(std::make_unique<CMenuScreen>());
}

bool QuitGame() { return g_app != nullptr && g_app->RequestQuit(); }

bool SaveProgress()
{
    // The process objects may be absent (a screen built without the game's start-up).
    bool saved = true;
    CUserListData* list = GetUserList();
    CUserData* profile = GetUserData();
    if (list != nullptr && profile != nullptr && list->GetCurrentUser() != -1)
        saved = profile->Save();
    CHighScoreData* scores = GetHighScores();
    // The scores are saved first in the condition so that a failed profile write does not skip
    // them; with the operands swapped it would.
    return (scores == nullptr || scores->Save()) && saved;
}

bool SaveAfterPlay()
{
    // The result is added before the save so that the same write includes it.
    if (CHighScoreData* scores = GetHighScores())
        scores->AddStoryResult();
    return SaveProgress();
}

bool MarkGameCompleted()
{
    CUserListData* list = GetUserList();
    // Without a list nothing can be marked, which is reported like a failed write.
    if (list == nullptr)
        return false;
    list->SetGameCompleted(true);
    return list->Save();
}

CQGString GetPartnerUrl() { return ReadRegistryString(QGSettingsRoot::LocalMachine, nullptr, "PartnerURL"); }

void AddGameProcessObjects(CQGProcessHooks& hooks)
{
    hooks.beforeApplication.push_back({"player list", CreateUserList, DestroyUserList});
    hooks.beforeApplication.push_back({"high scores", CreateHighScores, DestroyHighScores});
    hooks.beforeApplication.push_back({"profile", CreateUserData, DestroyUserData});
    hooks.createApplication = [] { return new CBaseApp; };
}

void InstallGameServices()
{
    InstallResourceIdTable();
    InstallGameXmlContent();
}
