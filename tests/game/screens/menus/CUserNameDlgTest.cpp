/*
 * Tests the dialog that takes a new player's name. Trailing blanks are dropped, and the name is
 * refused if nothing is left or if a listed player has it in upper or lower case; otherwise it
 * joins the user list and the host gets a report. The first player is a special case: it becomes
 * current at once and the dialog offers no way to cancel, while later players leave the current
 * one alone.
 */
#include "game/screens/menus/CUserNameDlg.h"

#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/LayerGroupItem.h"

namespace {

class NewPlayerDialog : public GameDataFixture {
protected:
    CUserNameDlg* Open()
    {
        auto* dialog = new CUserNameDlg;
        PushDialog(dialog);
        return dialog;
    }
    static bool Shown(CUserNameDlg* dialog, int32_t group) { return IsGroupItemShown(dialog->m_layer->GetContent(), group); }
};

struct NameCase {
    const char* typed;
    const char* taken; // null: refused
    int32_t message;   // the group shown when refused
};

} // namespace

TEST_F(NewPlayerDialog, NamesAreTakenWithoutTrailingBlanksAndRefusedWhenEmptyOrTaken)
{
    AddPlayer("Tess");
    // Trailing blanks go before the comparison, so "Tess  " collides with "Tess". Leading blanks
    // are kept, which makes "  Bo" a name of its own.
    const NameCase cases[] = {
        {"", nullptr, GRP_NEWPLAYER_TEXT},
        {"    ", nullptr, GRP_NEWPLAYER_TEXT},
        {"tESS", nullptr, GRP_NEWPLAYER_DUPLICATE},
        {"Tess  ", nullptr, GRP_NEWPLAYER_DUPLICATE},
        {"Ada  ", "Ada", 0},
        {"  Bo", "  Bo", 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // The host lives through all the rows, so reports of an earlier row would spoil the checks
        // below.
        host->reports.clear();
        // Accepted names stay on the list for the rows after them, so the size is taken afresh: 1
        // up to and including Ada's row, 2 for the last.
        const size_t before = GetUserList()->GetEntries().size();
        CUserNameDlg* dialog = Open();
        Type(c.typed);
        engine->OnChar(13, 1, 0); // Enter submits as OK does
        Frames(500);
        if (!c.taken) {
            EXPECT_EQ(engine->GetTopScreen(), dialog) << "the dialog stays";
            EXPECT_TRUE(Shown(dialog, c.message));
            EXPECT_FALSE(Shown(dialog, c.message == GRP_NEWPLAYER_TEXT ? GRP_NEWPLAYER_DUPLICATE : GRP_NEWPLAYER_TEXT));
            EXPECT_EQ(GetUserList()->GetEntries().size(), before);
            if (c.message == GRP_NEWPLAYER_TEXT) {
                EXPECT_EQ(std::string(dialog->m_nameEntry->GetText().c_str()), "") << "blanks are cleared";
            } else {
                // The refused text is left as typed: for "Tess  " the selection runs from 0 to 6,
                // blanks included, so the next key replaces it all.
                EXPECT_EQ(dialog->m_nameEntry->GetSelectionStart(), 0) << "the taken name is selected whole";
                EXPECT_EQ(dialog->m_nameEntry->GetSelectionEnd(), static_cast<int>(std::string(c.typed).size()));
            }
            // Typing hides the message again.
            Type("x");
            EXPECT_FALSE(Shown(dialog, c.message));
            Press(dialog->m_layer, BTN_CANCEL);
            EXPECT_TRUE(host->reports.empty()) << "Cancel reports nothing";
        } else {
            EXPECT_EQ(GetUserList()->GetEntries().size(), before + 1);
            EXPECT_EQ(std::string(GetUserList()->GetEntries().back().name.c_str()), c.taken);
            EXPECT_EQ(host->reports, (std::vector<Report>{{NEW_PLAYER_NAME, 0, 0, 0}}));
        }
        EXPECT_EQ(engine->GetScreenCount(), 1);
    }
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 0) << "players made beside others do not become current";
    EXPECT_TRUE(SaveExists("list.usr"));
}

TEST_F(NewPlayerDialog, TheFirstPlayerBecomesCurrentAtOnceAndCannotBeCancelled)
{
    CUserNameDlg* dialog = Open();
    CQGLayer* ok = dialog->m_layer->FindChild(BTN_OK);
    CQGLayer* cancel = dialog->m_layer->FindChild(BTN_CANCEL);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->IsVisible());
    // OK stands at 90 and Cancel at 310, so OK moves by 110 and ends at 200.
    EXPECT_EQ(ok->GetX(), 90 + (310 - 90) / 2) << "OK moves halfway to Cancel";
    // Hiding Cancel is not enough: the close command must go unhandled too while there is no
    // player.
    EXPECT_FALSE(dialog->OnCommand(BTN_CLOSE));

    Type("Tess");
    Press(dialog->m_layer, BTN_OK);
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 0);
    EXPECT_EQ(GetUserData()->GetProfileNumber(), 0);
    EXPECT_EQ(std::string(GetUserData()->GetName().c_str()), "Tess");
    EXPECT_EQ(host->reports, (std::vector<Report>{{NEW_PLAYER_NAME, 0, 0, 0}}));

    // With a player on the list Cancel is back in its place.
    CUserNameDlg* second = Open();
    EXPECT_TRUE(second->m_layer->FindChild(BTN_CANCEL)->IsVisible());
}

TEST_F(NewPlayerDialog, ANewPlayerTakesTheLowestFreeNumber)
{
    AddPlayer("Ada");
    AddPlayer("Bo");
    AddPlayer("Cy");
    // Leaves the numbers 0 and 2, so 1 is the lowest free one.
    GetUserList()->RemoveUser(1);
    CUserNameDlg* dialog = Open();
    Type("Dee");
    Press(dialog->m_layer, BTN_OK);
    std::vector<int32_t> numbers;
    for (const CUserListEntry& entry : GetUserList()->GetEntries())
        numbers.push_back(entry.number);
    // The entries stand in order of creation and not of number: Dee comes last although her number
    // is 1.
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 2, 1}));
    // This is Cy's number and not a position in the list, where place 2 now belongs to Dee.
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 2);
}
