// The executable. Until the game's own application class exists it runs a small application
// of the engine whose first screen is empty.
#include <csignal>

#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"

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
    return QGWinMain(BuildCommandLine(argc, argv), 1);
}
