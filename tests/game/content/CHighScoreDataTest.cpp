#include "game/content/CHighScoreData.h"

#include "game/content/CUserData.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "tests/game/content/SaveFolderFixture.h"

namespace {

class HighScoreTest : public SaveFolderFixture {
protected:
    void SetUp() override
    {
        SaveFolderFixture::SetUp();
        for (const char* name : {"Ada", "Ben", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo"})
            names.push_back(name);
    }
    // A profile whose story is completed after the given seconds of play.
    void Completed(CUserData& profile, int32_t number, const char* name, int32_t seconds)
    {
        profile.Reset(number);
        profile.SetName(name);
        profile.SetState(ID_STORY_COMPLETED, STATE_TRUE);
        profile.AddPlaySeconds(seconds);
    }
    std::vector<int32_t> Minutes() const
    {
        std::vector<int32_t> minutes;
        for (const CStoryScoreRow& row : scores.GetStoryRows())
            minutes.push_back(row.minutes);
        return minutes;
    }

    std::vector<CQGString> names;
    CHighScoreData scores;
};

TEST_F(HighScoreTest, InventedRowsThenRealResultsInOrderOfMinutes)
{
    scores.FillDefaultStoryScores(names);
    EXPECT_EQ(Minutes(), (std::vector<int32_t>{300, 330, 360, 390, 420, 450, 480, 510, 540, 570}));
    EXPECT_EQ(scores.GetStoryRows()[0].percent, 90);
    EXPECT_EQ(scores.GetStoryRows()[9].percent, 45);
    EXPECT_EQ(scores.GetStoryRows()[9].name, "Jo");
    EXPECT_EQ(scores.GetStoryRows()[9].owner, kNoOwner);

    // 7 hours of play and a session of 5 minutes running: 425 minutes, after the 420-minute row.
    CUserData tess;
    Completed(tess, 0, "Tess", 7 * 3600);
    tess.SetSessionStart(1000);
    scores.AddStoryResult(tess, 72, 1000 + 5 * 60 * 1000 + 999);
    EXPECT_EQ(Minutes(), (std::vector<int32_t>{300, 330, 360, 390, 420, 425, 450, 480, 510, 540}));
    EXPECT_EQ(scores.GetStoryRows()[5].name, "Tess");
    EXPECT_EQ(scores.GetStoryRows()[5].percent, 72);

    // The same player again: the row is replaced and moves to its place; its name stays.
    tess.SetName("Renamed");
    tess.SetSessionStart(0);
    tess.AddPlaySeconds(-2 * 3600 + 5 * 60);
    scores.AddStoryResult(tess, 80, 0);
    EXPECT_EQ(Minutes(), (std::vector<int32_t>{300, 305, 330, 360, 390, 420, 450, 480, 510, 540}));
    EXPECT_EQ(scores.GetStoryRows()[1].name, "Tess");
    EXPECT_EQ(scores.GetStoryRows()[1].percent, 80);

    // Worse than all ten: not recorded. Equal minutes: the older row stays first.
    CUserData slow;
    Completed(slow, 1, "Slow", 600 * 60);
    scores.AddStoryResult(slow, 10, 0);
    EXPECT_EQ(Minutes().back(), 540);
    scores.InsertStoryEntry(kNoOwner, "Tie", 330, 1);
    EXPECT_EQ(scores.GetStoryRows()[2].name, "Ben");
    EXPECT_EQ(scores.GetStoryRows()[3].name, "Tie");

    // A table that is not empty is not filled again.
    scores.FillDefaultStoryScores(names);
    EXPECT_EQ(scores.GetStoryRows()[3].name, "Tie");
}

TEST_F(HighScoreTest, OnlyACompletedStoryCountsAndDetachedRowsBelongToNobody)
{
    CUserData robin;
    Completed(robin, 2, "Robin", 100 * 60);
    robin.SetState(ID_STORY_COMPLETED, STATE_FALSE);
    scores.AddStoryResult(robin, 50, 0);
    EXPECT_EQ(Minutes()[0], kEmptyMinutes);

    robin.SetState(ID_STORY_COMPLETED, STATE_TRUE);
    scores.AddStoryResult(robin, 50, 0);
    // The timed rows are detached under the list's name; the story row keeps its own.
    scores.DetachPlayer(2, "Robin (gone)", 4);
    EXPECT_EQ(scores.GetStoryRows()[0].owner, 2);
    scores.DetachStoryRow(2);
    EXPECT_EQ(scores.GetStoryRows()[0].owner, kDetachedOwner);
    EXPECT_EQ(scores.GetStoryRows()[0].name, "Robin");

    // A new player with the recycled number gets a row of its own.
    CUserData newcomer;
    Completed(newcomer, 2, "New", 90 * 60);
    scores.AddStoryResult(newcomer, 20, 0);
    EXPECT_EQ(Minutes()[0], 90);
    EXPECT_EQ(Minutes()[1], 100);
    EXPECT_EQ(scores.GetStoryRows()[1].name, "Robin");

    // So does a profile numbered -1: it never takes the detached row.
    CUserData nobody;
    Completed(nobody, -1, "", 95 * 60);
    scores.AddStoryResult(nobody, 0, 0);
    EXPECT_EQ(Minutes()[1], 95);
    EXPECT_EQ(Minutes()[2], 100);
}

TEST_F(HighScoreTest, TheFileKeepsTheTimedTablesBitForBit)
{
    // A file whose timed-mode tables hold values this game never writes.
    ByteWriter w;
    w.U16(0x4853).U8(1);
    for (uint32_t i = 0; i < 2 * 51; ++i)
        w.U32(0x80000000u + i).U32(0xFFFFFF00u - i);
    for (int i = 0; i < 10; ++i)
        w.U16(0xFFF0 + i).Text(i % 2 ? "Timed" : "").U8(0x80 + i).U32(0x7FFFFFFF - i).U16(0x8000 + i);
    w.U16(3).Text("Tess").U32(425).U16(72);
    for (int i = 1; i < 10; ++i)
        w.U16(0xFFFE).Text("").U32(kEmptyMinutes).U16(0);
    w.Crc32();
    WriteSaved("highscores.dat", w.bytes);

    scores.Load();
    EXPECT_EQ(scores.GetStoryRows()[0].owner, 3);
    EXPECT_EQ(scores.GetStoryRows()[0].minutes, 425);
    EXPECT_EQ(scores.GetStoryRows()[1].owner, kNoOwner);
    ASSERT_TRUE(scores.Save());
    EXPECT_EQ(ReadSaved("highscores.dat"), w.bytes);

    // A damaged file resets everything.
    std::string damaged = w.bytes;
    damaged[100] ^= 0x10;
    WriteSaved("highscores.dat", damaged);
    scores.Load();
    EXPECT_EQ(scores.GetStoryRows()[0].minutes, kEmptyMinutes);
    EXPECT_EQ(scores.GetStoryRows()[0].owner, kNoOwner);
}

TEST_F(HighScoreTest, AScoreFileThatCannotBeWrittenSaysSo)
{
    g_appNames.sharedFolder = folder.Path("Missing\\").c_str();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scores.Save());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("highscores.dat"), std::string::npos);
}

} // namespace
