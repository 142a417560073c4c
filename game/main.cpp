// The executable. Until the game's own application class exists it runs a small application
// of the engine whose first screen is empty.
#include <cstdio>

#include "engine/base/CQGCrashReporter.h"
#include "engine/condition/CQGConditionCompiler.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "game/content/ResourceIdTable.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace {

class CEmptyScreen : public CQGScreen {
public:
    void Create() override {}
};

class CFirstApp : public CQGGameApp {
public:
    CQGScreen* CreateFirstScreen() override { return new CEmptyScreen; }
    void OnSplashFinished() override {}
    void InitGame() override {}
    void SaveGameState() override {}
};

CFirstApp s_app;

} // namespace

int main(int argc, char** argv)
{
    InstallCrashReporter();
    qg::platform::InstallEmbeddedResources();
    InstallResourceIdTable();
    // Conditions in content compile with the grammar tables of "Data\condition.cgt".
    CQGConditionCompiler::Install();
    if (!qg::platform::Init(qg::platform::Backend::Sdl)) {
        std::fprintf(stderr, "mossbrook: no display could be opened\n");
        return 1;
    }
    int code = QGWinMain(BuildCommandLine(argc, argv), qg::platform::SW_SHOWNORMAL);
    qg::platform::Shutdown();
    UninstallCrashReporter();
    return code;
}
