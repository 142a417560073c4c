/*
 * Tests the dialog that chooses, creates and deletes players. The tests compare places that have
 * to agree: the rows of the list box, the user list with its current player, the profile in memory
 * and the files in the save folder. Creating or deleting a player changes the list at once, while
 * selecting a row changes nothing until OK loads that player. A deleted player's story result
 * stays in the score table without an owner.
 */
#include "game/screens/menus/CUserListDlg.h"

#include <fstream>
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "engine/layers/CQGListBoxLayer.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/app/CBaseApp.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/menus/CUserNameDlg.h"
#include "game/screens/shared/LayerGroupItem.h"
#include "game/screens/shared/LayerTextItem.h"

namespace {

class SelectPlayerDialog : public GameDataFixture {
protected:
    CUserListDlg* Open()
    {
        auto* dialog = new CUserListDlg;
        PushDialog(dialog);
        return dialog;
    }
    // Copies the texts in display order, so one comparison checks the names and their sequence.
    std::vector<std::string> Rows(CUserListDlg* dialog)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog->m_listBox->GetCount(); ++i)
            rows.push_back(dialog->m_listBox->GetItemText(i).c_str());
        return rows;
    }
    // Delete on the selected row, answered Yes.
    void DeleteSelected(CUserListDlg* dialog)
    {
        Press(dialog->m_layer, BTN_DELETE);
        auto* question = dynamic_cast<CConfirmDlg*>(engine->GetTopScreen());
        ASSERT_NE(question, nullptr);
        Press(question->m_layer, BTN_YES);
        // The question must be gone again, or the caller's next press would go to a dialog that is
        // still covered.
        EXPECT_EQ(engine->GetTopScreen(), dialog);
    }
    // The content is of no interest, since the tests look at whether the file exists. The
    // temporary stream closes the file at the end of the statement.
    void Touch(const char* name) { std::ofstream(saves / name) << "x"; }
};

} // namespace

TEST_F(SelectPlayerDialog, ChoosingARowLoadsThatPlayerAndTellsTheScreenBelow)
{
    AddPlayer("Ada");
    AddPlayer("Bo");
    // Makes Ada current, so that choosing row 1 below is a real change of player.
    GetUserList()->SetCurrentUser(0);
    CUserListDlg* dialog = Open();
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Ada", "Bo"}));
    EXPECT_EQ(dialog->m_listBox->GetSelection(), 0) << "the current player's row";
    EXPECT_FALSE(IsGroupItemShown(dialog->m_layer->GetContent(), GRP_NEWPLAYER_TEXT));

    dialog->m_listBox->SetSelection(1);
    Press(dialog->m_layer, BTN_OK);
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 1);
    EXPECT_EQ(GetUserData()->GetProfileNumber(), 1);
    EXPECT_EQ(std::string(GetUserData()->GetName().c_str()), "Bo");
    EXPECT_TRUE(SaveExists("list.usr"));
    EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_PLAYER_CHOSEN, 0, BTN_OK, 0}}));
    EXPECT_EQ(engine->GetScreenCount(), 1);

    // A double click on the list chooses as OK does; on anything else it is not handled.
    CUserListDlg* again = Open();
    EXPECT_FALSE(again->OnCommandDblClk(BTN_OK));
    EXPECT_TRUE(again->OnCommandDblClk(LISTBOX_USER));
    Frames(500);
    EXPECT_EQ(engine->GetScreenCount(), 1);
}

TEST_F(SelectPlayerDialog, APlayerMadeHereIsSelectedButNotCurrentUntilChosen)
{
    AddPlayer("Ada");
    CUserListDlg* dialog = Open();
    Press(dialog->m_layer, BTN_NEW);
    auto* names = dynamic_cast<CUserNameDlg*>(engine->GetTopScreen());
    ASSERT_NE(names, nullptr);
    // Typed characters go in through the engine, so the name dialog has to be on top by now.
    Type("Bo");
    Press(names->m_layer, BTN_OK);
    EXPECT_EQ(engine->GetTopScreen(), dialog);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Ada", "Bo"}));
    EXPECT_EQ(dialog->m_listBox->GetSelection(), 1) << "the new row";
    // Ada stays current although Bo's row is selected; the OK below is what turns the selection
    // into the current player.
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 0);
    Press(dialog->m_layer, BTN_OK);
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 1);
}

TEST_F(SelectPlayerDialog, DeletingTheCurrentPlayerLeavesNoCurrentPlayerAndKeepsItsScoresUnowned)
{
    AddPlayer("Ada");
    // As the second player Bo has number 1, which the save file names below rely on.
    const int32_t bo = AddPlayer("Bo");
    // Under the name Bo finished the story with; a second row of the number (from an older
    // file) is not the deleted player's result and keeps its owner.
    GetHighScores()->InsertStoryEntry(bo, "Bo the Bold", 200, 80);
    GetHighScores()->InsertStoryEntry(bo, "Bo again", 260, 60);
    // The files of number 1 must go with the player, whatever follows the number. 0_A3.sav has the
    // same ending but belongs to Ada and must survive.
    Touch("1.usr");
    Touch("1_A3.sav");
    Touch("1_B7.sav");
    Touch("0_A3.sav");

    CUserListDlg* dialog = Open();
    // Delete works on the selected row, so with Ada selected the rest of the test would check the
    // wrong player.
    ASSERT_EQ(dialog->m_listBox->GetSelection(), 1);
    Press(dialog->m_layer, BTN_DELETE);
    auto* question = dynamic_cast<CConfirmDlg*>(engine->GetTopScreen());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(std::string(FindTextItem(question->m_layer->GetContent(), TEXT_MESSAGE)->text.c_str()),
              "Delete Bo and everything this player has done?");
    Press(question->m_layer, BTN_NO);
    EXPECT_EQ(Rows(dialog).size(), 2u) << "No deletes nothing";

    DeleteSelected(dialog);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Ada"}));
    // -1 stands for no current player; Ada is the only one left but is not made current by the
    // deletion.
    EXPECT_EQ(GetUserList()->GetCurrentUser(), -1);
    EXPECT_FALSE(SaveExists("1.usr"));
    EXPECT_FALSE(SaveExists("1_A3.sav"));
    EXPECT_FALSE(SaveExists("1_B7.sav"));
    EXPECT_TRUE(SaveExists("0_A3.sav"));
    // Of this row only the owner changes. The name stays "Bo the Bold" and is not replaced by the
    // list's "Bo", and the 200 minutes and 80 percent are those inserted above.
    const CStoryScoreRow& row = GetHighScores()->GetStoryRows()[0];
    EXPECT_EQ(row.owner, kDetachedOwner);
    EXPECT_EQ(std::string(row.name.c_str()), "Bo the Bold");
    EXPECT_EQ(row.minutes, 200);
    EXPECT_EQ(row.percent, 80);
    const CStoryScoreRow& second = GetHighScores()->GetStoryRows()[1];
    EXPECT_EQ(second.owner, bo);
    EXPECT_EQ(std::string(second.name.c_str()), "Bo again");

    // The deleted profile, still in memory, is not written again until a player is chosen.
    EXPECT_TRUE(SaveProgress());
    EXPECT_FALSE(SaveExists("1.usr"));
    // OK loads Ada over Bo's profile. The switch must not write the old profile out first, or
    // 1.usr would come back.
    Press(dialog->m_layer, BTN_OK);
    EXPECT_EQ(GetUserData()->GetProfileNumber(), 0);
    EXPECT_FALSE(SaveExists("1.usr"));
}

TEST_F(SelectPlayerDialog, DeletingTheLastPlayerDisablesDeleteAndOkAsksForANewPlayer)
{
    AddPlayer("Ada");
    CUserListDlg* dialog = Open();
    EXPECT_TRUE(dialog->m_deleteButton->IsEnabled());
    DeleteSelected(dialog);
    EXPECT_EQ(dialog->m_listBox->GetCount(), 0);
    EXPECT_FALSE(dialog->m_deleteButton->IsEnabled());
    // Sent straight to the dialog, past the disabled button: the command counts as handled but
    // must cope with having no row to delete.
    EXPECT_TRUE(dialog->OnCommand(BTN_DELETE));
    Frames(100);
    EXPECT_EQ(engine->GetTopScreen(), dialog) << "no question without a row";
    // With an empty list there is nobody to load, so OK is handled by showing the request for a
    // new player instead of closing.
    EXPECT_TRUE(dialog->OnCommand(BTN_OK));
    Frames(500);
    EXPECT_EQ(engine->GetTopScreen(), dialog) << "the dialog stays";
    EXPECT_TRUE(IsGroupItemShown(dialog->m_layer->GetContent(), GRP_NEWPLAYER_TEXT));

    // A new player clears the request; OK then leaves with that player.
    Press(dialog->m_layer, BTN_NEW);
    Type("Bo");
    Press(dynamic_cast<CUserNameDlg*>(engine->GetTopScreen())->m_layer, BTN_OK);
    EXPECT_FALSE(IsGroupItemShown(dialog->m_layer->GetContent(), GRP_NEWPLAYER_TEXT));
    EXPECT_TRUE(dialog->m_deleteButton->IsEnabled());
    Press(dialog->m_layer, BTN_OK);
    EXPECT_EQ(engine->GetScreenCount(), 1);
    EXPECT_EQ(std::string(GetUserData()->GetName().c_str()), "Bo");
}
