#pragma once
// The high scores of this computer, kept plain in "highscores.dat" of the save folder: ten
// story rows that rank the players who completed the story by the minutes of play they needed,
// with the share of the journal they filled. The file also carries the tables of a timed mode
// that this game never fills; they are read and written back unchanged so the file stays whole.
// One process-wide instance (GetHighScores); window thread only.
#include "engine/base/CQGSerializable.h"
#include "engine/base/CQGString.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CUserData;

constexpr int32_t kHighScoreMagic = 0x4853; // "HS"
constexpr int32_t kHighScoreVersion = 1;
constexpr const char* kHighScoreFileName = "highscores.dat";
// Owners of rows that belong to no profile: invented or empty rows, and a deleted player's.
constexpr int32_t kNoOwner = -2;
constexpr int32_t kDetachedOwner = -1;
// The minutes of an empty story row; greater than any real result.
constexpr int32_t kEmptyMinutes = 0xFFFFFF;

struct CTimedScoreRow {
    int32_t owner = kNoOwner;
    CQGString name;
    int32_t listValue = 0; // one byte in the file
    int32_t score = 0;
    int32_t value = 0;     // two bytes in the file
};

struct CStoryScoreRow {
    int32_t owner = kNoOwner; // two bytes in the file
    CQGString name;
    int32_t minutes = kEmptyMinutes;
    int32_t percent = 0;      // two bytes in the file
};

class CHighScoreData : public CQGSerializable {
public:
    static constexpr int kLevelCount = 51;
    static constexpr int kRowCount = 10;
    using LevelTable = std::array<std::pair<int32_t, int32_t>, kLevelCount>;

    CHighScoreData() { Reset(); }

    // Signature, version, the two level tables, the ten timed rows, the ten story rows and the
    // CRC-32 of it all; narrow fields are read back sign-extended.
    void Serialize(CQGStream& stream) override;
    // Reads "highscores.dat"; a missing file or one that fails its checks resets everything.
    void Load();
    // Writes "highscores.dat" (through a temporary file renamed over the old one). False, with
    // a message on standard error, when it could not be written; the old file is then left whole.
    bool Save();
    // Every field to its empty value.
    void Reset();

    // Records the profile's result once its story is completed: the minutes of play (a running
    // session counted up to now, the play clock) and the journal percentage. The profile's own
    // row (matched only for a profile number of 0 or more) takes the new result and moves to its
    // place; otherwise a new row is inserted.
    void AddStoryResult(const CUserData& profile, int32_t journalPercent, uint32_t now);
    // The same for the current profile, with the journal file's percentage and the play clock;
    // nothing without a profile or before its story is completed.
    void AddStoryResult();
    // Inserts before the first row of more minutes (the tenth row falls off); a result no
    // better than all ten is dropped. Equal minutes keep the older row first.
    void InsertStoryEntry(int32_t owner, const CQGString& name, int32_t minutes, int32_t percent);
    // Restores ascending minutes, keeping the order of equal rows.
    void SortStoryEntries();
    // A deleted player's first timed row stays but belongs to no profile any more: owner -1
    // with that name and list value. The story rows are DetachStoryRow's.
    void DetachPlayer(int32_t number, const CQGString& name, int32_t listValue);
    // The first story row owned by the number belongs to no profile any more (its name and
    // result stay); nothing for a number below 0.
    void DetachStoryRow(int32_t number);
    // An empty story table is filled with invented rows: 300 minutes and 90 % for the first
    // name, 30 minutes more and 5 % less for each further one, up to ten names.
    void FillDefaultStoryScores(const std::vector<CQGString>& names);

    const std::array<CStoryScoreRow, kRowCount>& GetStoryRows() const { return m_storyRows; }

private:
    int32_t m_magic = kHighScoreMagic;
    int32_t m_version = kHighScoreVersion;
    LevelTable m_levelsA{};
    LevelTable m_levelsB{};
    std::array<CTimedScoreRow, kRowCount> m_timedRows;
    std::array<CStoryScoreRow, kRowCount> m_storyRows;
};

// The process-wide high scores, made and destroyed with the other process-wide objects; null
// outside that span.
CHighScoreData* GetHighScores();
void CreateHighScores();
void DestroyHighScores();
