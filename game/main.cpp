// The executable: the game's process-wide objects and application, then the engine's entry point.
#include <cstdio>

#include "engine/base/CQGCrashReporter.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGProcessObjects.h"
#include "game/screens/CBaseApp.h"
#include "game/puzzles/AddonFactory.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/Window.h"

int main(int argc, char** argv)
{
    // A crash starts the program again to show its dialog, and only that.
    if (argc == 2 && IsCrashDialogSwitch(argv[1]))
        return RunCrashDialog();

    CQGProcessHooks hooks;
    AddGameProcessObjects(hooks);
    CQGProcessObjects processObjects(std::move(hooks));
    if (CrashDialogWanted(argc, argv))
        SetCrashDialogProgram(qg::platform::CrashHandlerProgramPath());

    qg::platform::InstallEmbeddedResources();
    InstallGameServices();
    InstallPuzzleAddons();
    // Conditions in content compile with the grammar tables of "Data\condition.cgt".
    CQGConditionCompiler::Install();
    if (!qg::platform::Init(qg::platform::Backend::Sdl)) {
        std::fprintf(stderr, "mossbrook: no display could be opened\n");
        return 1;
    }
    int code = QGWinMain(BuildCommandLine(argc, argv), qg::platform::SW_SHOWNORMAL);
    qg::platform::Shutdown();
    return code;
}
