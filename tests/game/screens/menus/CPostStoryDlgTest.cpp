/*
 * Tests the dialog that follows a finished story. Its layer file depends on how full the journal
 * is; Yes returns to the current scene with the story still marked as done, and No starts the
 * story again. The fixture prepares a player who has entered two scenes and completed the story,
 * and the tests press an answer and wait for the screen that follows.
 */
#include "game/screens/menus/CPostStoryDlg.h"

#include <string>

#include "GameDataFixture.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/shared/LayerTextItem.h"
#include "game/content/CXMLJournalData.h"

namespace {

class PostStory : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        tess = AddPlayer("Tess");
        GetUserData()->EnterScene("BMB");
        // The scene entered last is the current one, so Yes must lead to PAB and not to BMB.
        GetUserData()->EnterScene("PAB");
        GetUserData()->SetState(ID_STORY_COMPLETED, STATE_TRUE);
    }
    CPostStoryDlg* Open()
    {
        auto* dialog = new CPostStoryDlg;
        // The engine owns the dialog from here on; the returned pointer is good only while the
        // dialog stays on the screen stack.
        engine->PushScreen(std::unique_ptr<CQGScreen>(dialog), true, true, false);
        Frames(200);
        return dialog;
    }
    int32_t tess = -1;
};

} // namespace

TEST(PostStoryFiles, AFullJournalHasItsOwnQuestion)
{
    // 99 is the nearest value below the limit and must still get the incomplete file.
    for (auto [percent, file] : {std::pair{100, "Data\\PostStoryJournalComplete.xml"},
                                 std::pair{99, "Data\\PostStoryJournalIncomplete.xml"},
                                 std::pair{0, "Data\\PostStoryJournalIncomplete.xml"}})
        EXPECT_EQ(std::string(CPostStoryDlg::LayerFileFor(percent)), file) << percent;
}

TEST_F(PostStory, KeepPlayingGoesBackToTheCurrentSceneWithTheStoryStillDone)
{
    CPostStoryDlg* dialog = Open();
    const std::string title = FindTextItem(dialog->m_layer->GetContent(), TEXT_TITLE)->text.c_str();
    EXPECT_EQ(title, "Your journal is " + std::to_string(GetJournalPercent(*GetUserData())) + "% complete");
    EXPECT_FALSE(dialog->OnCommand(BTN_OK));
    Press(dialog->m_layer, BTN_YES);
    auto* scene = WaitForTop<CGameAdventureScreen>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(std::string(scene->GetSceneCode().c_str()), "PAB");
    EXPECT_EQ(GetUserData()->GetState(ID_STORY_COMPLETED), STATE_TRUE);
    EXPECT_NE(GetUserData()->GetSessionStart(), 0u) << "the play clock runs";
}

TEST_F(PostStory, PlayAgainLeavesOnlyTheFirstOwnedResultBehindAndStartsTheOpening)
{
    CHighScoreData& scores = *GetHighScores();
    // Both results belong to the same player. Playing again detaches the first one, 100 minutes in
    // row 0, and row 1 must keep its owner.
    scores.InsertStoryEntry(tess, "Tess", 100, 50);
    scores.InsertStoryEntry(tess, "Tess", 200, 60);
    CPostStoryDlg* dialog = Open();
    Press(dialog->m_layer, BTN_NO);
    EXPECT_EQ(scores.GetStoryRows()[0].owner, kDetachedOwner);
    EXPECT_EQ(scores.GetStoryRows()[0].minutes, 100) << "the old result stays";
    EXPECT_EQ(scores.GetStoryRows()[1].owner, tess);
    EXPECT_NE(GetUserData()->GetState(ID_STORY_COMPLETED), STATE_TRUE);
    EXPECT_NE(WaitForTop<CCutSceneAdventureScreen>(), nullptr);
}
