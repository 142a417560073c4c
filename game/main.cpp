// The executable. Until the game's own application class exists it runs a small application
// of the engine whose first screen is empty.
#include <cstdio>
#include <iterator>

#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "platform/Platform.h"
#include "platform/StringTable.h"
#include "platform/Window.h"

namespace {

// The texts the start-up and its error boxes use, until the generated string table is linked in.
const qg::platform::StringTableEntry kStrings[] = {
    {64, "Mossbrook"},
    {65, "MossbrookWindow"},
    {67, "There was a problem loading all the music files.\n\nPlease re-install the game and try again."},
    {68, "Portrait Mode is unsupported.\n\nPlease rotate your display back to Landscape Mode."},
    {70, "A Microsoft DirectX error occurred: %X\n\nPlease try restarting the game."},
    {71, "Unable to create the main game window."},
    {72, "Unable to initialize the game.\nPlease close any games you already have running and try again."},
    {103, "There was a problem loading the game.\n\nPlease re-install the game and try again."},
};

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
    qg::platform::SetStringTable(kStrings, std::size(kStrings));
    if (!qg::platform::Init(qg::platform::Backend::Sdl)) {
        std::fprintf(stderr, "mossbrook: no display could be opened\n");
        return 1;
    }
    int code = QGWinMain(BuildCommandLine(argc, argv), qg::platform::SW_SHOWNORMAL);
    qg::platform::Shutdown();
    return code;
}
