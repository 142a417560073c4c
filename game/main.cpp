// The executable: the game's process-wide objects and application, then the engine's entry point.
#include <cstdio>

#include "engine/base/CQGCrashReporter.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "engine/runtime/QGModules.h"
#include "game/screens/app/CBaseApp.h"
#include "game/puzzles/AddonFactory.h"
#include "platform/CommandLine.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/StringTable.h"
#include "platform/Window.h"

namespace {

// The game's loaders and puzzles, installed by the start-up step right after the engine's modules.
void InstallGameLoaders()
{
    InstallGameServices();
    InstallPuzzleAddons();
}

} // namespace

int main(int argc, char** argv)
{
    // A crash starts the program again to show its dialog, and only that.
    if (argc == 2 && IsCrashDialogSwitch(argv[1]))
        return RunCrashDialog();

    qg::platform::InstallEmbeddedResources();
    if (auto request = qg::platform::FindInfoRequest(argc, argv); request != qg::platform::InfoRequest::None) {
        char title[128] = {};
        qg::platform::LoadString(64, title, sizeof title);
        std::fputs(qg::platform::InfoText(request, title, "mossbrook").c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Without a display SDL would run on an invisible one; tests that want that ask for it.
    if (!qg::platform::DisplayNamed()) {
        std::fprintf(stderr, "mossbrook: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                             "start the game from a desktop session\n");
        return 1;
    }

    CQGProcessHooks hooks;
    AddGameProcessObjects(hooks);
    CQGProcessObjects processObjects(std::move(hooks));
    if (CrashDialogWanted(argc, argv))
        SetCrashDialogProgram(qg::platform::CrashHandlerProgramPath());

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
