// On a real X display of 1024 x 768 (run by ctest under Xvfb): with the 3D path and the
// engine-drawn pointer, the picture goes where the pointer is after absolute moves (warps, as
// tools and remote desktops make them) as well as after relative ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/display/CQGCapabilityTest.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGEngine.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/StringTable.h"
#include "XTestDisplay.h"
#include "XvfbProgramFolder.h"

namespace {

const qg::platform::StringTableEntry kStrings[] = {{64, "Mossbrook P"}, {65, "MossbrookPWindow"}};

class EmptyScreen : public CQGScreen {
public:
    void Create() override {}
};

class PointerApp : public CQGGameApp {
public:
    std::unique_ptr<CQGScreen> CreateFirstScreen() override { return std::make_unique<EmptyScreen>(); }
    void OnSplashFinished() override {}
    void InitGame() override {}
    void SaveGameState() override {}
};

} // namespace

TEST(XvfbEngineDrawnPointer, ThePictureFollowsAbsoluteAndRelativeMoves)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    XTestDisplay mover;
    ASSERT_TRUE(mover.Ready());
    const std::filesystem::path root = MakeXvfbProgramFolder("qg_xpointer_");

    ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Sdl));
    qg::platform::SetExecutablePathForTest((root / "program" / "mossbrook").string());
    qg::platform::SetStringTable(kStrings, std::size(kStrings));
    g_appNames = CQGAppNames{};
    g_settings = CQGSettingsValues{};
    g_registryDefaultsForced = false;
    SetCommandLine(CQGString("mossbrook"));
    // Mesa's software rasteriser draws, but slowly enough that the self-test is not the point.
    Set3DCapabilityTestOverride([](qg::platform::VideoDevice& device) { return device.Has3D(); });
    {
        PointerApp app;
        app.BuildNamesAndFolders();
        ASSERT_TRUE(RegisterWindowClasses());
        ASSERT_TRUE(app.Init());
        CQGEngine* engine = g_engine;
        ASSERT_TRUE(engine);
        CQGDisplay* display = engine->GetDisplay();
        ASSERT_TRUE(display->m_fullScreen);
        if (!display->m_direct3DActive)
            GTEST_SKIP() << "no 3D device on this X server";
        ASSERT_TRUE(engine->IsEngineDrawnCursor());
        engine->SetCursor(CURSOR_ARROW);

        // The arrow's hot spot is (5, 1).
        auto placed = [&] {
            engine->UpdateEngineCursor();
            return QGPoint{display->m_cursorRect.left + 5, display->m_cursorRect.top + 1};
        };
        const QGPoint warps[] = {{100, 100}, {400, 300}, {700, 500}, {50, 550}, {1000, 20}};
        for (const QGPoint& p : warps) {
            mover.WarpTo(p.x, p.y);
            EXPECT_EQ(placed(), p) << "after a warp to " << p.x << "," << p.y;
        }
        if (mover.CanMoveRelative()) {
            mover.WarpTo(200, 200);
            mover.MoveBy(30, 40);
            EXPECT_EQ(placed(), (QGPoint{230, 240}));
        }
        ASSERT_TRUE(app.RequestQuit());
        app.Shutdown();
    }
    Set3DCapabilityTestOverride(nullptr);
    qg::platform::Shutdown();
    qg::platform::SetExecutablePathForTest("");
    std::filesystem::remove_all(root);
}
