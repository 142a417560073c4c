/*
 * Loads the main menu's front layer into the host and checks its greeting button, corner logo and
 * links. Open adds the layer and activates it, after which the tests force a redraw and read back
 * what was drawn, through the button's drawn rectangle or a recorder on the display.
 */
#include "game/screens/menus/CMenuLayer.h"

#include "GameScreenFixture.h"
#include "engine/display/CQGDisplay.h"
#include "tests/engine/display/DrawRecorder.h"
#include "game/screens/menus/CMenuUserButton.h"

namespace {

class MenuLayer : public GameScreenFixture {
protected:
    CMenuLayer* Open()
    {
        // The host takes ownership through the unique_ptr; the returned raw pointer is for looking
        // only and must not be deleted.
        auto* layer = host->AddLayer(std::make_unique<CMenuLayer>("Data\\MainMenuFrontStory.xml"));
        EXPECT_NE(layer->GetContent(), nullptr);
        layer->Activate(engine->GetGameTime());
        return layer;
    }
};

} // namespace

TEST_F(MenuLayer, TheGreetingButtonFormatsTheNameAndShowsItsPlateOnlyWhenHovered)
{
    CMenuLayer* layer = Open();
    CMenuUserButton* button = layer->m_playerButton;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, layer->FindChild(BTN_MAIN_CHANGE_NAME));
    EXPECT_EQ(std::string(button->m_format.c_str()), "Welcome, %s!");
    EXPECT_NE(button->m_font, nullptr);
    EXPECT_EQ(button->m_pictureX, -150) << "half the plate's width";
    EXPECT_EQ(button->m_pictureY, -35);
    button->SetPlayerName("Tess");
    EXPECT_EQ(std::string(button->m_text.c_str()), "Welcome, Tess!");
    button->SetPlayerName("");
    EXPECT_EQ(std::string(button->m_text.c_str()), "Welcome, !");

    button->SetPlayerName("Tess");
    g_needsRedraw = true;
    Frame(20);
    const QGRect normal = button->GetDrawnRect();
    ASSERT_GT(normal.right, normal.left) << "the name is drawn";
    // The plate would start at 200 - 35 = 165; a top below that line shows that the name alone was
    // drawn.
    EXPECT_GT(normal.top, 200 - 35) << "no plate without the pointer";
    const QGPoint p = Centre(button);
    PointAt(p.x, p.y);
    // The pointer's position and the move event are given separately, and both come before the
    // frames that draw the hovered state.
    engine->OnMouseMove(0, p.x, p.y);
    Frames(100);
    const QGRect hovered = button->GetDrawnRect();
    // The plate's offsets are added to the button's point (512, 200): 512 - 150 = 362 and 200 - 35
    // = 165.
    EXPECT_EQ(hovered.left, 512 - 150);
    EXPECT_EQ(hovered.top, 200 - 35);
}

TEST_F(MenuLayer, TheCornerLogoIsDrawnOverEverythingAndMoreGamesShowsWithTheFourLinks)
{
    std::vector<QGPoint> logoDraws;
    // Created before the layer opens so that its first draws are caught; the vector is declared
    // earlier still and so outlives the callback that refers to it.
    DrawRecorder recorder(*engine->GetDisplay());
    recorder.onDraw = [&](const CQGDrawCall& call) {
        if (call.kind == CQGDrawCall::Kind::Image && call.image &&
            call.image == engine->GetDisplay()->GetImage(kMenuCornerLogoImageId))
            logoDraws.push_back(QGPoint{call.x, call.y});
    };
    CMenuLayer* layer = Open();
    ASSERT_NE(engine->GetDisplay()->GetImage(kMenuCornerLogoImageId), nullptr) << "the embedded picture 53";
    g_needsRedraw = true;
    Frame(20);
    ASSERT_FALSE(logoDraws.empty());
    EXPECT_EQ(logoDraws.back(), (QGPoint{920, 653}));

    CQGLayer* moreGames = layer->FindChild(BTN_MORE_GAMES);
    ASSERT_NE(moreGames, nullptr);
    EXPECT_TRUE(moreGames->IsVisible()) << "the demo has its four links";
    // The lookup is tested before IsVisible is called, so a missing button fails with its id
    // instead of dereferencing null.
    for (int id : {BTN_MAIN_STORY, BTN_OPTIONS, BTN_QUIT})
        EXPECT_TRUE(layer->FindChild(id) && layer->FindChild(id)->IsVisible()) << id;
}
