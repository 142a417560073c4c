/*
 * Drives yes/no dialogs pushed over the fixture's host screen and checks which layout and texts
 * they show and which answer comes back. A test sets up its dialog before PushDialog, then answers
 * by a click through Press or directly through OnCommand. The answer arrives in host->reports as
 * message, 0, button and tag. A screen count of 1 means that just the host is left.
 */
#include "game/screens/menus/CConfirmDlg.h"

#include "GameScreenFixture.h"
#include "engine/layers/CQGLayerItem.h"
#include "game/content/GameMessage.h"
#include "game/screens/shared/LayerTextItem.h"

namespace {

class ConfirmDialog : public GameScreenFixture {
protected:
    std::string Text(CConfirmDlg* dialog, int32_t id)
    {
        CQGLayerItemText* item = FindTextItem(dialog->m_layer->GetContent(), id);
        // A missing item yields "(none)", so a lookup that finds nothing fails the text comparison
        // instead of crashing on a null pointer.
        return item ? item->text.c_str() : "(none)";
    }
    void Press(CConfirmDlg* dialog, int32_t button)
    {
        CQGLayer* widget = dialog->m_layer->FindChild(button);
        // A failed assertion leaves Press but not the calling test, which runs on without a click.
        ASSERT_NE(widget, nullptr);
        const QGPoint p = Centre(widget);
        Click(p.x, p.y);
        // Gives the fade-out time to finish, so callers can check reports and the screen count at
        // once.
        Frames(500);
    }
};

} // namespace

TEST_F(ConfirmDialog, BothAnswersReachTheScreenBelowWithTheTag)
{
    for (int32_t button : {BTN_YES, BTN_NO}) {
        // Reports pile up on the host; without this the BTN_NO pass would compare against two
        // entries.
        host->reports.clear();
        auto* dialog = new CConfirmDlg(2);
        dialog->SetTag(STRING_QUIT_CONFIRM_TITLE);
        PushDialog(dialog);
        EXPECT_FALSE(host->IsActive());
        Press(dialog, button);
        EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_DIALOG_RESULT, 0, button, STRING_QUIT_CONFIRM_TITLE}}));
        EXPECT_TRUE(host->IsActive());
        EXPECT_EQ(engine->GetScreenCount(), 1) << "the dialog faded out and was deleted";
    }
}

TEST_F(ConfirmDialog, AFileBeatsTheNumberAndTheNumberNamesTheFileOtherwise)
{
    auto* byNumber = new CConfirmDlg(2);
    auto* byFile = new CConfirmDlg("Data\\ConfirmDlg3.xml");
    // Sets both sources at odds: the file says 3, the number says 2, and the file must win.
    byFile->m_number = 2;
    EXPECT_EQ(std::string(byNumber->GetLayerFile().c_str()), "Data\\ConfirmDlg2.xml");
    EXPECT_EQ(std::string(byFile->GetLayerFile().c_str()), "Data\\ConfirmDlg3.xml");
    PushDialog(byNumber);
    EXPECT_EQ(Text(byNumber, TEXT_TITLE), "Are you sure?");
    PushDialog(byFile);
    EXPECT_EQ(Text(byFile, TEXT_TITLE), "Delete player");
    EXPECT_EQ(byFile->GetTag(), 0);
}

TEST_F(ConfirmDialog, TitleAndMessageReplaceTheFilesTextsOnlyWhenGiven)
{
    auto* first = new CConfirmDlg(3);
    first->SetTitle("Delete Tess?");
    first->SetMessage("Her journal goes too.");
    PushDialog(first);
    EXPECT_EQ(Text(first, TEXT_TITLE), "Delete Tess?");
    EXPECT_EQ(Text(first, TEXT_MESSAGE), "Her journal goes too.");
    Press(first, BTN_NO);

    // The file is shared by every dialog made from it: one without a title shows the file's.
    auto* second = new CConfirmDlg(3);
    second->SetMessage("Sure?");
    PushDialog(second);
    EXPECT_EQ(Text(second, TEXT_TITLE), "Delete player");
    EXPECT_EQ(Text(second, TEXT_MESSAGE), "Sure?");
}

TEST_F(ConfirmDialog, OtherCommandsAreNotHandledAndOneDialogAnswersOnce)
{
    auto* dialog = new CConfirmDlg(2);
    PushDialog(dialog);
    EXPECT_FALSE(dialog->OnCommand(BTN_CLOSE));
    EXPECT_TRUE(dialog->OnCommand(BTN_YES));
    // The second answer still counts as handled, yet the single report below keeps BTN_YES.
    EXPECT_TRUE(dialog->OnCommand(BTN_NO));
    Frames(500);
    EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_DIALOG_RESULT, 0, BTN_YES, 0}}));
}

TEST_F(ConfirmDialog, AMissingFileAnswersNoOnceShown)
{
    // By the naming rule above, 99 leads to Data\ConfirmDlg99.xml; nobody presses a button, and
    // the host still receives BTN_NO.
    auto* dialog = new CConfirmDlg(99);
    PushDialog(dialog);
    Frames(500);
    EXPECT_EQ(host->reports, (std::vector<Report>{{MSG_DIALOG_RESULT, 0, BTN_NO, 0}}));
    EXPECT_EQ(engine->GetScreenCount(), 1);
}
