/*
 * Fills a list box with the story's high scores. Create looks up the list and the two text
 * formats, lets the score data fill in its default rows, and only then calls FillStoryList, which
 * needs all of these. A missing layer ends Create early, and a missing list box or score data
 * leaves the table without rows.
 */
#include "game/screens/menus/CHighScoreDlg.h"

#include <memory>
#include <vector>

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerConstantValue.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGListBoxLayer.h"
#include "game/content/CHighScoreData.h"
#include "game/content/ContentTextFormat.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CloseDialog.h"
#include "game/screens/shared/LayerGroupItem.h"

namespace {

constexpr int kAlignLeft = 1;

} // namespace

void CHighScoreDlg::Create()
{
    const char* file = "Data\\HighScoresDlg.xml";
    m_layer = AddDialogLayer(*this, std::make_unique<CQGLayer>(file), file, "the table closes",
                             [this] { CloseDialog(GetHost()); });
    if (!m_layer)
        return;
    const CQGLayerContent* content = m_layer->GetContent();
    m_listBox = dynamic_cast<CQGListBoxLayer*>(m_layer->FindChild(LISTBOX_USER));
    if (m_listBox) {
        // Two tab stops for the two tab characters in each row: the time starts at the first and
        // the percentage at the second.
        const int positions[2] = {254, 339};
        const int alignments[2] = {kAlignLeft, kAlignLeft};
        m_listBox->SetTabStops(positions, alignments);
        m_listBox->SetEnabled(false); // it only shows
    }
    m_timeFormat = content->GetConstantString(STR_TIME_FORMAT, true);
    m_percentFormat = content->GetConstantString(STR_PERCENTAGE_FORMAT, true);
    ShowGroupItem(content, HS_STORY, true);
    if (CHighScoreData* scores = GetHighScores()) {
        // If the layer file has no such string array, the list of names is passed on empty.
        std::vector<CQGString> names;
        if (auto* array = content->GetConstantCollectionAs<CQGLayerConstantStringArray>(true, STRING_DEFAULT_USERS))
            names.assign(array->values.begin(), array->values.end());
        scores->FillDefaultStoryScores(names);
    }
    FillStoryList();
    if (GetHost())
        SetDimImage(GetHost()->GetDisplay()->GetImage(IMG_HS_SCREEN_FADE));
}

void CHighScoreDlg::FillStoryList()
{
    const CHighScoreData* scores = GetHighScores();
    if (!m_listBox || !scores)
        return;
    // Clearing first lets the list be filled again without doubling its rows.
    m_listBox->Clear();
    for (const CStoryScoreRow& row : scores->GetStoryRows()) {
        // Rows holding this marker have no result, so they are skipped before their minutes could
        // be formatted as a time.
        if (row.minutes == kEmptyMinutes)
            continue;
        CQGString text = row.name;
        text.AppendChar('\t');
        // The time is split into hours and minutes: 125 minutes gives the format 2 and 5.
        text.Append(FormatContentText(m_timeFormat.c_str(), {row.minutes / 60, row.minutes % 60}).c_str());
        text.AppendChar('\t');
        text.Append(FormatContentText(m_percentFormat.c_str(), {row.percent}).c_str());
        m_listBox->AddItem(text.c_str(), 0, 0);
    }
}

bool CHighScoreDlg::OnCommand(int commandId)
{
    if (commandId != BTN_CLOSE)
        return false;
    // m_closed goes along so that repeated close commands share one record of the closing.
    CloseDialogOnce(GetHost(), m_closed);
    return true;
}
