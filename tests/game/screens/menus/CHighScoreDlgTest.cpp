/*
 * Compares the rows in the high score dialog's list box with the process-wide score table. An
 * untouched table shows ten invented rows, while a table with a real result shows that result
 * alone. Scores must be in the table before the dialog is pushed.
 */
#include "game/screens/menus/CHighScoreDlg.h"

#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "engine/layers/CQGListBoxLayer.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/LayerGroupItem.h"

namespace {

class HighScoreDialog : public GameDataFixture {
protected:
    std::vector<std::string> Rows(CHighScoreDlg* dialog)
    {
        std::vector<std::string> rows;
        // Each row is a single string whose columns, name, time and percentage, are parted by
        // tabs.
        for (int i = 0; i < dialog->m_listBox->GetCount(); ++i)
            rows.push_back(dialog->m_listBox->GetItemText(i).c_str());
        return rows;
    }
};

} // namespace

TEST_F(HighScoreDialog, AnEmptyTableShowsTheTenInventedRowsInOrder)
{
    auto* dialog = new CHighScoreDlg;
    PushDialog(dialog);
    EXPECT_TRUE(IsGroupItemShown(dialog->m_layer->GetContent(), HS_STORY));
    EXPECT_FALSE(dialog->m_listBox->IsEnabled()) << "it only shows";
    const std::vector<std::string> rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), "Agatha\t5:00\t90%");
    EXPECT_EQ(rows[1], "Barnaby\t5:30\t85%");
    EXPECT_EQ(rows.back(), "Jasper\t9:30\t45%");
    EXPECT_EQ(GetHighScores()->GetStoryRows()[0].owner, kNoOwner) << "the invented rows stay in the table";
    Press(dialog->m_layer, BTN_CLOSE);
    EXPECT_EQ(engine->GetScreenCount(), 1);
    EXPECT_TRUE(host->reports.empty());
}

TEST_F(HighScoreDialog, ARealResultTakesItsPlaceAndEmptyRowsAreSkipped)
{
    // The time is given in minutes: 7 * 60 + 5 is 425, which the row shows as 7:05.
    GetHighScores()->InsertStoryEntry(0, "Tess", 7 * 60 + 5, 72);
    auto* dialog = new CHighScoreDlg;
    PushDialog(dialog);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Tess\t7:05\t72%"})) << "a filled table gets no invented rows";
}
