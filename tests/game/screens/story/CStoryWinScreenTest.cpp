#include "game/screens/story/CStoryWinScreen.h"

#include "GameDataFixture.h"
#include "game/screens/menus/CMenuScreen.h"

namespace {

class StoryWin : public GameDataFixture {
protected:
    // The finished scene's switch: the overlay above everything, then the credits.
    CStoryWinScreen* Finish()
    {
        engine->SetOverlayScreen(std::make_unique<CStoryWinScreen>(true));
        auto* credits = new CStoryWinScreen(false);
        engine->SwitchScreen(std::unique_ptr<CQGScreen>(credits));
        return credits;
    }
};

} // namespace

TEST_F(StoryWin, TheOverlayCoversTheSwitchAndLeavesOnceTheCreditsShow)
{
    AddPlayer("Tess");
    CStoryWinScreen* credits = Finish();
    auto* overlay = dynamic_cast<CStoryWinScreen*>(engine->GetOverlayScreen());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->m_overlay);
    ASSERT_EQ(WaitForTop<CStoryWinScreen>(2000), credits);
    Frames(1000);
    EXPECT_EQ(engine->GetOverlayScreen(), nullptr);
    EXPECT_NE(dynamic_cast<CStoryWinLayer*>(credits->m_layer), nullptr);
    // The credits run on to their end and then give way to the main menu.
    EXPECT_NE(WaitForTop<CMenuScreen>(12000), nullptr);
}

TEST_F(StoryWin, AClickDuringTheCreditsGoesStraightToTheMainMenu)
{
    AddPlayer("Tess");
    CStoryWinScreen* credits = Finish();
    ASSERT_EQ(WaitForTop<CStoryWinScreen>(2000), credits);
    Frames(600);
    Click(500, 400);
    Click(500, 400); // a second click switches no more
    EXPECT_NE(WaitForTop<CMenuScreen>(1500), nullptr);
}
