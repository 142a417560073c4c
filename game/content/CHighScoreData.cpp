/*
 * Keeps the score tables in memory and moves them to and from disk through one Serialize routine
 * that serves both directions. Load accepts a file only after its signature, version and checksum
 * agree, and otherwise falls back to Reset. The story rows stay in ascending order of minutes:
 * InsertStoryEntry relies on that order to find a place, and SortStoryEntries restores it after a
 * row is changed where it stands. Rows are tied to profiles by number, with negative owners
 * reserved for rows that no profile may claim.
 */
#include "game/content/CHighScoreData.h"

#include "engine/base/CQGStream.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/PlayClock.h"
#include "game/content/CSaveFolder.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SaveFields.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<CHighScoreData> g_highScores;

CQGString ScoresPath() { return GameSaveFolder().GetHighScoresPath(); }

} // namespace

CHighScoreData* GetHighScores() { return g_highScores.get(); }
void CreateHighScores() { g_highScores = std::make_unique<CHighScoreData>(); }
void DestroyHighScores() { g_highScores.reset(); }

void CHighScoreData::Serialize(CQGStream& stream)
{
    // Only writing stamps the current values. Reading leaves whatever the file holds in both
    // members, so that Load can compare them afterwards.
    if (stream.IsWriting()) {
        m_magic = kHighScoreMagic;
        m_version = kHighScoreVersion;
    }
    stream.SerializeInt16(m_magic);
    SerializeInt8(stream, m_version);
    for (LevelTable* table : {&m_levelsA, &m_levelsB})
        for (auto& [first, second] : *table) {
            stream.SerializeInt32(first);
            stream.SerializeInt32(second);
        }
    for (CTimedScoreRow& row : m_timedRows) {
        stream.SerializeInt16(row.owner);
        stream.SerializeString(row.name);
        SerializeInt8(stream, row.listValue);
        stream.SerializeInt32(row.score);
        stream.SerializeInt16(row.value);
    }
    for (CStoryScoreRow& row : m_storyRows) {
        stream.SerializeInt16(row.owner);
        stream.SerializeString(row.name);
        stream.SerializeInt32(row.minutes);
        stream.SerializeInt16(row.percent);
    }
    // Must stay the last field, because the checksum covers what was serialised before it.
    stream.SerializeChecksum();
}

void CHighScoreData::Load()
{
    CQGStream stream;
    if (stream.OpenRead(ScoresPath().c_str())) {
        Serialize(stream);
        if (m_magic == kHighScoreMagic && m_version == kHighScoreVersion && stream.IsChecksumValid())
            return;
    }
    // Reached also after Serialize has overwritten the members from a bad file, so none of its
    // partial values survive.
    Reset();
}

bool CHighScoreData::Save() { return GameSaveFolder().Save(*this, ScoresPath(), "high scores"); }

void CHighScoreData::Reset()
{
    m_magic = kHighScoreMagic;
    m_version = kHighScoreVersion;
    m_levelsA.fill({0, kEmptyMinutes});
    m_levelsB.fill({0, kEmptyMinutes});
    m_timedRows.fill(CTimedScoreRow{});
    m_storyRows.fill(CStoryScoreRow{});
}

void CHighScoreData::AddStoryResult()
{
    const CUserData* profile = GetUserData();
    // Checked first so that an unfinished story does not load the journal file at every exit.
    if (profile == nullptr || profile->GetState(ID_STORY_COMPLETED) != STATE_TRUE)
        return;
    AddStoryResult(*profile, GetJournalPercent(*profile), GetPlayClock());
}

void CHighScoreData::AddStoryResult(const CUserData& profile, int32_t journalPercent, uint32_t now)
{
    if (profile.GetState(ID_STORY_COMPLETED) != STATE_TRUE)
        return;
    // Whole minutes, rounded down: 3659 seconds count as 60.
    const int32_t minutes = static_cast<int32_t>(profile.GetTotalPlaySeconds(now) / 60u);
    const int32_t number = profile.GetProfileNumber();
    // Rows of no profile (-2) and of deleted players (-1) never match a profile.
    if (number >= 0) {
        for (CStoryScoreRow& row : m_storyRows) {
            if (row.owner == number) {
                row.minutes = minutes;
                row.percent = journalPercent;
                SortStoryEntries();
                return;
            }
        }
    }
    InsertStoryEntry(number, profile.GetName(), minutes, journalPercent);
}

// Relies on ascending rows. With 300, 330 and 360 minutes stored, a new 330 goes before the 360,
// behind the older 330. Empty rows hold the largest value, so a real result always lands ahead of
// them.
void CHighScoreData::InsertStoryEntry(int32_t owner, const CQGString& name, int32_t minutes, int32_t percent)
{
    auto at = std::find_if(m_storyRows.begin(), m_storyRows.end(),
                           [&](const CStoryScoreRow& row) { return row.minutes > minutes; });
    if (at == m_storyRows.end())
        return;
    // Shifts the rows from the insertion point one place down, overwriting the last one, before
    // the freed place is filled.
    std::move_backward(at, m_storyRows.end() - 1, m_storyRows.end());
    *at = CStoryScoreRow{owner, name, minutes, percent};
}

void CHighScoreData::SortStoryEntries()
{
    // A gnome sort: swaps only neighbours out of order, so equal rows keep their order.
    for (int i = 1; i < kRowCount;) {
        if (m_storyRows[i - 1].minutes > m_storyRows[i].minutes) {
            std::swap(m_storyRows[i - 1], m_storyRows[i]);
            // After a swap the moved row is compared with its new upper neighbour; at the top
            // there is none, so the index stays at 1. For 100, 200, 150 the swap gives 100, 150,
            // 200 and the scan then runs to the end.
            if (i > 1)
                --i;
        } else {
            ++i;
        }
    }
}

void CHighScoreData::DetachPlayer(int32_t number, const CQGString& name, int32_t listValue)
{
    // Negative numbers are the marks of unowned rows, so without this test a call with -2 would
    // claim an empty row.
    if (number < 0)
        return;
    for (CTimedScoreRow& row : m_timedRows) {
        if (row.owner == number) {
            row.owner = kDetachedOwner;
            row.name = name;
            row.listValue = listValue;
            break;
        }
    }
}

void CHighScoreData::DetachStoryRow(int32_t number)
{
    if (number < 0)
        return;
    for (CStoryScoreRow& row : m_storyRows) {
        if (row.owner == number) {
            row.owner = kDetachedOwner;
            return;
        }
    }
}

void CHighScoreData::FillDefaultStoryScores(const std::vector<CQGString>& names)
{
    // The empty value sorts last, so an empty first row means that the whole table is empty. Three
    // names give 300, 330 and 360 minutes with 90, 85 and 80 percent.
    if (m_storyRows[0].minutes != kEmptyMinutes)
        return;
    const int count = std::min<int>(kRowCount, static_cast<int>(names.size()));
    for (int i = 0; i < count; ++i)
        InsertStoryEntry(kNoOwner, names[static_cast<size_t>(i)], 300 + 30 * i, 90 - 5 * i);
}
