#include "game/screens/shared/CClickOverlayLayer.h"

#include <memory>

#include "GameScreenFixture.h"

namespace {

// A menu the way the in-game menu is built: the overlay first, then a layer with a button.
class MenuLikeScreen : public CQGScreen {
public:
    void Create() override
    {
        AddLayer(std::make_unique<CClickOverlayLayer>());
        menu = AddLayer(std::make_unique<CQGLayer>("Data\\ConfirmDlg2.xml"));
    }
    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return true;
    }
    CQGLayer* menu = nullptr;
    std::vector<int> commands;
};

class ClickOverlay : public GameScreenFixture {};

} // namespace

TEST_F(ClickOverlay, AButtonTakesItsClickAndAnyOtherClickClosesTheScreen)
{
    auto* screen = new MenuLikeScreen;
    PushDialog(screen);
    ASSERT_NE(screen->menu->GetContent(), nullptr);
    CQGLayer* yes = screen->menu->FindChild(BTN_YES);
    ASSERT_NE(yes, nullptr);
    const QGPoint p = Centre(yes);
    Click(p.x, p.y);
    EXPECT_EQ(screen->commands, std::vector<int>{BTN_YES});
    Frames(500);
    ASSERT_EQ(engine->GetScreenCount(), 2) << "a button click does not close the screen";

    // The overlay's hit area is the whole screen, so a click in a corner reaches it.
    auto* overlay = screen->GetLayers()[0].get();
    EXPECT_EQ(overlay->GetOwnDrawnRect(), (QGRect{0, 0, 1024, 768}));
    Click(5, 760);
    Frames(500);
    EXPECT_EQ(engine->GetScreenCount(), 1);
    EXPECT_TRUE(host->IsActive());
}
