/*
 * Opens the in-game menu over the host, which plays the part of the scene, and follows each button
 * to the screen it leads to. The dialogs take the menu's place instead of stacking on it, so
 * closing one makes the host active again. Tests therefore take the new dialog from
 * engine->GetTopScreen() after a press and stop using the menu pointer. Answers to the questions
 * land in host->reports.
 */
#include "game/screens/menus/CGameMenuScreen.h"

#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/menus/CHelpDlg.h"
#include "game/screens/menus/CHighScoreDlg.h"
#include "game/screens/menus/COptionsDlg.h"
#include "game/screens/shared/LayerTextItem.h"

namespace {

class GameMenu : public GameDataFixture {
protected:
    CGameMenuScreen* Open(int32_t type = CGameMenuScreen::kAdventureType)
    {
        // The host is handed over as the owner, which the options test later finds again in the
        // dialog.
        auto* menu = new CGameMenuScreen(type, host);
        PushDialog(menu);
        return menu;
    }
};

} // namespace

TEST_F(GameMenu, ContinueAndAClickBesideTheMenuBothReturnToTheScene)
{
    CGameMenuScreen* menu = Open();
    EXPECT_FALSE(host->IsActive());
    Press(menu->m_menuLayer, BTN_CONTINUE);
    EXPECT_TRUE(host->IsActive());
    EXPECT_EQ(engine->GetScreenCount(), 1);

    Open();
    // The point (20, 20) lies outside the menu's layer, so this click takes the second way out.
    Click(20, 20);
    Frames(500);
    EXPECT_TRUE(host->IsActive());
    EXPECT_EQ(engine->GetScreenCount(), 1);
    // Both ways out are silent: a report here would look to the scene like the answer to a
    // question.
    EXPECT_TRUE(host->reports.empty());
}

TEST_F(GameMenu, TheQuestionsTakeTheMenusPlaceAndTheirAnswersReachTheScene)
{
    struct Case {
        int32_t button;
        int32_t tag;
        const char* title;
        int32_t answer;
    };
    // The two rows differ in button, tag and answer, so a swapped tag or a fixed answer would fail
    // in at least one of them.
    for (const Case& c : {Case{BTN_QUIT, STRING_QUIT_CONFIRM_TITLE, "Quit the game?", BTN_NO},
                          Case{BTN_MAINMENU, STRING_EXIT_CONFIRM_TITLE, "Back to the main menu?", BTN_YES}}) {
        host->reports.clear();
        CGameMenuScreen* menu = Open();
        Press(menu->m_menuLayer, c.button);
        auto* question = dynamic_cast<CConfirmDlg*>(engine->GetTopScreen());
        ASSERT_NE(question, nullptr);
        // Two screens are the host and the question; a menu still waiting underneath would make it
        // three.
        EXPECT_EQ(engine->GetScreenCount(), 2) << "the menu is gone";
        EXPECT_EQ(question->GetTag(), c.tag);
        EXPECT_EQ(std::string(FindTextItem(question->m_layer->GetContent(), TEXT_TITLE)->text.c_str()), c.title);
        Press(question->m_layer, c.answer);
        EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_DIALOG_RESULT, 0, c.answer, c.tag}}));
        EXPECT_TRUE(host->IsActive()) << "the scene, not the menu, is active";
    }
}

TEST_F(GameMenu, HelpShowsThePagesOfTheGameType)
{
    // The type given to the menu decides how many pages the help dialog gets: three for adventure,
    // two for hidden object.
    for (auto [type, pages] : {std::pair{CGameMenuScreen::kAdventureType, 3}, std::pair{CGameMenuScreen::kHiddenObjectType, 2}}) {
        CGameMenuScreen* menu = Open(type);
        Press(menu->m_menuLayer, BTN_INSTRUCTIONS);
        auto* help = dynamic_cast<CHelpDlg*>(engine->GetTopScreen());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->GetPageCount(), pages);
        Press(help->m_background, BTN_CLOSE);
        EXPECT_TRUE(host->IsActive());
        EXPECT_EQ(engine->GetScreenCount(), 1);
    }
}

TEST_F(GameMenu, HighScoresRecordAFinishedStoryFirst)
{
    const int32_t tess = AddPlayer("Tess");
    CUserData& user = *GetUserData();
    user.SetState(ID_STORY_COMPLETED, STATE_TRUE);
    // 7 * 3600 + 5 * 60 is 25500 seconds, which the score row must hold as 425 minutes.
    user.AddPlaySeconds(7 * 3600 + 5 * 60);
    CGameMenuScreen* menu = Open();
    Press(menu->m_menuLayer, BTN_HIGHSCORES);
    auto* scores = dynamic_cast<CHighScoreDlg*>(engine->GetTopScreen());
    ASSERT_NE(scores, nullptr);
    bool found = false;
    // Looks for owner and minutes together in the whole table, so the test does not depend on the
    // rank the result gets.
    for (const CStoryScoreRow& row : GetHighScores()->GetStoryRows())
        found |= row.owner == tess && row.minutes == 425;
    EXPECT_TRUE(found);
    Press(scores->m_layer, BTN_CLOSE);
    EXPECT_TRUE(host->IsActive());
}

TEST_F(GameMenu, OptionsGetTheMenusOwner)
{
    CGameMenuScreen* menu = Open();
    Press(menu->m_menuLayer, BTN_OPTIONS);
    auto* options = dynamic_cast<COptionsDlg*>(engine->GetTopScreen());
    ASSERT_NE(options, nullptr);
    // The dialog must hold the scene as its owner, not the menu it replaced.
    EXPECT_EQ(options->m_owner, host);
}
