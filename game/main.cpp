// The executable. Until the game's own application class exists it runs a small application
// of the engine: the splash chain, then an empty screen in place of the main menu.
#include <cstdio>
#include <memory>

#include "engine/base/CQGCrashReporter.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/runtime/CSplashScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "engine/runtime/QGModules.h"
#include "game/content/CUserData.h"
#include "game/content/GameContent.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIdTable.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace {

// The game's loaders, installed by the start-up step right after the engine's modules.
void InstallGameLoaders()
{
    InstallResourceIdTable();
    InstallGameXmlContent();
}

class CEmptyScreen : public CQGScreen {
public:
    void Create() override {}
};

class CFirstApp : public CQGGameApp {
public:
    // The chain starts with distributor logo 2.
    std::unique_ptr<CQGScreen> CreateFirstScreen() override { return std::make_unique<CSplashScreen>(2); }
    void OnSplashFinished() override { m_engine.SwitchScreen(std::make_unique<CEmptyScreen>()); }
    // The start-up theme plays on from the splash chain into the menu.
    void InitGame() override
    {
        InstallConditionNames();
        const CQGString path = CQGString::ConcatText(GetProgramFolder(), "Data\\Music\\SplashTheme.ogg");
        m_engine.GetResourceManager()->LoadMusic("MUSIC_MAINMENU", path.c_str(), true);
    }
    void SaveGameState() override {}
};

} // namespace

int main(int argc, char** argv)
{
    // A crash starts the program again to show its dialog, and only that.
    if (argc == 2 && IsCrashDialogSwitch(argv[1]))
        return RunCrashDialog();

    CQGProcessHooks hooks;
    hooks.beforeApplication.push_back({"profile", CreateUserData, DestroyUserData});
    hooks.createApplication = [] { return new CFirstApp; };
    CQGProcessObjects processObjects(std::move(hooks));
    if (CrashDialogWanted(argc, argv))
        SetCrashDialogProgram(qg::platform::CrashHandlerProgramPath());

    qg::platform::InstallEmbeddedResources();
    if (!InstallModules(InstallGameLoaders))
        return 1;
    if (!qg::platform::Init(qg::platform::Backend::Sdl)) {
        std::fprintf(stderr, "mossbrook: no display could be opened\n");
        return 1;
    }
    int code = QGWinMain(BuildCommandLine(argc, argv), qg::platform::SW_SHOWNORMAL);
    qg::platform::Shutdown();
    return code;
}
