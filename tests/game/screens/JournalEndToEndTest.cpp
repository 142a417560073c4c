// The journal played end to end on the headless backend, through the program's own loop and
// injected input: the letter and a postcard collected in the entrance hall fly into the journal
// (the journal button lights up), the journal opens on the hall's page, a page is turned, and the
// journal closes again, leaving the game state as it was but for the page to open on next time.
#include "GameAppFixture.h"

#include <map>

#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/story/CCutSceneTextLayer.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CJournalButton.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/map_journal/CJournalLayer.h"
#include "game/screens/map_journal/CJournalScreen.h"

namespace {

class JournalEndToEnd : public GameAppFixture {
protected:
    // Whatever the closed entry opened over the scene (the goals after the letter) is closed.
    void BackTo(CGameAdventureScreen* scene)
    {
        for (int i = 0; i < 3 && g_app->m_engine.GetTopScreen() != scene; ++i) {
            g_app->m_engine.GetTopScreen()->OnCommand(BTN_CLOSE);
            Pump(800);
        }
        ASSERT_EQ(g_app->m_engine.GetTopScreen(), scene);
    }
    // An entry collected by a click on its object: it arrives, waits, and a click sends it into
    // the journal.
    void Collect(CGameAdventureScreen* scene, int x, int y)
    {
        CJournalElementLayer* element = scene->m_journalElementLayer;
        Click(x, y);
        ASSERT_NE(element->GetState(), CJournalElementLayer::STATE_IDLE);
        Pump(1200);
        ASSERT_EQ(element->GetState(), CJournalElementLayer::STATE_WAITING);
        Click(300, 600);
        EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_CLOSING);
        EXPECT_TRUE(scene->m_buttonLayer->m_journalButton->IsHighlighted());
        Pump(1000);
        EXPECT_EQ(element->GetState(), CJournalElementLayer::STATE_IDLE);
        EXPECT_FALSE(element->IsShown());
    }
};

} // namespace

TEST_F(JournalEndToEnd, CollectedEntriesFlyIntoTheJournalWhichShowsThemAndChangesNothingByLooking)
{
    MakeGame();
    CUserListData& players = *GetUserList();
    players.SetCurrentUser(players.AddUser(CQGString("Tess")));
    ASSERT_TRUE(players.Save());
    RunGame();

    // Play: the opening, skipped, then the hall.
    Click(512, 296);
    auto* opening = WaitFor<CCutSceneAdventureScreen>();
    ASSERT_NE(opening, nullptr);
    Pump(1000);
    Press(opening->m_textLayer, BTN_SKIP);
    CGameAdventureScreen* scene = Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_STREQ(scene->GetSceneCode().c_str(), "BMB");
    CUserData& user = *GetUserData();

    // The letter on the hall table, then the postcard on the mantel.
    Collect(scene, 490, 510);
    EXPECT_EQ(user.GetState(GetResourceId("BMB_LETTER_READ")), STATE_TRUE);
    BackTo(scene);
    Collect(scene, 665, 447);
    // Nothing covers the scene after a postcard: the button's light has gone out by now.
    EXPECT_FALSE(scene->m_buttonLayer->m_journalButton->IsHighlighted());
    EXPECT_EQ(user.GetState(GetResourceId("BMB_POSTCARD_TAKEN")), STATE_TRUE);
    EXPECT_EQ(user.GetState(ID_LAST_JOURNAL_SCENE), GetSceneIndex("BMB") + 1);
    const std::map<int32_t, int32_t> before = user.GetStates();

    // The journal opens on the hall's page; the letter unlocked two more hubs.
    Press(scene->m_buttonLayer, BTN_JOURNAL);
    auto* journal = Top<CJournalScreen>();
    ASSERT_NE(journal, nullptr);
    CJournalLayer* pages = journal->m_journalLayer;
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->m_pages, (std::vector<int32_t>{0, 1, 9}));
    EXPECT_EQ(pages->GetCurrentPage(), 0);
    Press(pages, BTN_RIGHTARROW);
    EXPECT_EQ(pages->GetCurrentPage(), 1);
    EXPECT_EQ(user.GetState(ID_LAST_JOURNAL_SCENE), GetSceneIndex("OSA") + 1);
    Press(pages, BTN_CLOSE);
    Pump(500);
    EXPECT_EQ(g_app->m_engine.GetTopScreen(), scene);
    EXPECT_TRUE(scene->IsActive());

    std::map<int32_t, int32_t> after = user.GetStates();
    after[ID_LAST_JOURNAL_SCENE] = before.at(ID_LAST_JOURNAL_SCENE);
    EXPECT_EQ(after, before);
    EXPECT_EQ(user.GetCurrentScene(), "BMB");

    // The next opening shows the page turned to.
    Press(scene->m_buttonLayer, BTN_JOURNAL);
    journal = Top<CJournalScreen>();
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->m_journalLayer->GetCurrentPage(), 1);
    Press(journal->m_journalLayer, BTN_CLOSE);
    CloseGame();
}
