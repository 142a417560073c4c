/*
 * Checks the list of players behind list.usr: which number a new player gets, what queries answer
 * for a number not held, the exact bytes saved, and how loading copes with a missing, short or
 * damaged file. The fixture writes profiles as <number>.usr files into its save folder, because a
 * list that fails its check is rebuilt from them. Tests of saving and loading mostly read into a
 * second list object, so that what they compare comes from the disk and not from memory.
 */
#include "game/content/CUserListData.h"

#include "engine/base/CQGStream.h"

#include "game/content/CUserData.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "tests/game/content/SaveFolderFixture.h"

namespace {

class UserListTest : public SaveFolderFixture {
protected:
    void SetUp() override
    {
        SaveFolderFixture::SetUp();
        folder.Write(kInitialStatesPath, Document(R"(<StateTable><Object ID="BMB_DOOR" State="VISIBLE"/></StateTable>)"));
    }

    // Goes through CUserData, so the file passes the check that a rebuild makes. The ASSERT ends
    // this helper alone when a save fails; the calling test goes on.
    void SaveProfile(int32_t number, const char* name, int32_t value, bool completed = false)
    {
        CUserData profile;
        profile.Reset(number);
        profile.SetName(name);
        profile.SetListValue(value);
        if (completed)
            profile.SetState(ID_STORY_COMPLETED, STATE_TRUE);
        ASSERT_TRUE(profile.Save());
    }
    // Keeps the list's own order, so a comparison also shows where an entry was placed.
    static std::vector<int32_t> Numbers(const CUserListData& list)
    {
        std::vector<int32_t> numbers;
        for (const CUserListEntry& e : list.GetEntries())
            numbers.push_back(e.number);
        return numbers;
    }

    CUserListData list;
};

TEST_F(UserListTest, NewPlayersTakeTheLowestFreeNumber)
{
    for (const char* name : {"A", "B", "C", "D"})
        list.AddUser(name);
    // Numbers 0 to 3 are taken, so removing 2 opens a gap. The next player gets 2 but is appended
    // behind 3; the one after finds no gap and gets 4.
    list.RemoveUser(2);
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(list.AddUser("E"), 2);
    EXPECT_EQ(list.AddUser("F"), 4);
    EXPECT_EQ(Numbers(list), (std::vector<int32_t>{0, 1, 3, 2, 4}));
    EXPECT_EQ(list.GetUserValue(4), 0);
    EXPECT_EQ(list.GetCurrentUser(), -1) << "adding changes no current player";
}

TEST_F(UserListTest, QueriesOnAMissingNumberAnswerTheDefaults)
{
    list.AddUser("\xC9lise"); // Élise
    list.AddUser("Robin");
    list.SetCurrentUser(1);
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    // Names compare whole and without regard to case, also beyond ASCII: the bytes C9 and E9 are
    // the capital and small form of the same accented letter.
    EXPECT_TRUE(list.HasUserName("ROBIN"));
    EXPECT_TRUE(list.HasUserName("\xE9LISE"));
    EXPECT_FALSE(list.HasUserName("Rob"));
    EXPECT_EQ(list.GetUserName(7), "Player 1");
    EXPECT_EQ(list.GetUserValue(7), 0);

    list.RemoveUser(1);
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.GetCurrentUser(), -1);
    list.AddUser("Robin again"); // number 1 once more, but the current number was reset
    EXPECT_EQ(list.GetCurrentUser(), -1);
}

TEST_F(UserListTest, TheFileIsLaidOutAsSpecifiedAndReadsBack)
{
    list.AddUser("Tess");
    list.SetGameCompleted(true);
    ASSERT_TRUE(list.Save());
    ByteWriter w;
    // The 0xFFFF reads back as current number -1. The 1 after it is the entry count, and the entry
    // begins with its number 0. The 1 behind the name is the completed flag set above. The
    // checksum closes the file.
    w.U16(0x4C49).U8(1).U16(0xFFFF).U16(1).U16(0).U16(0).Text("Tess").U8(1).U8(0);
    w.Crc32();
    EXPECT_EQ(ReadSaved("list.usr"), w.bytes);

    CUserListData read;
    read.Load();
    EXPECT_EQ(read.GetCurrentUser(), -1);
    EXPECT_EQ(read.GetUserName(0), "Tess");
    EXPECT_TRUE(read.GetGameCompleted());
    EXPECT_EQ(SavedFiles(), std::set<std::string>{"list.usr"}) << "a good list is not rebuilt";
}

// A count beyond the data: the entries held are read, then the zeros past the end read as one
// entry of number 0, which every later one would repeat; and the list fails its check.
TEST_F(UserListTest, ACountBeyondTheDataReadsTheEntriesHeldAndOneOfZeros)
{
    auto entry = [](int number, const char* name) { return ByteWriter().U16(number).U16(0).Text(name).bytes; };
    struct Case {
        const char* what;
        std::string entries;
        std::vector<int32_t> numbers;
    };
    // The cut entry starts with its number 5, high byte first, so the number survives although the
    // name ends early. Its length is passed because the text begins with a zero byte, and the
    // literal is split so that B is not taken as a hex digit.
    const Case cases[] = {
        {"no entries", "", {0}},
        {"two whole entries", entry(4, "A") + entry(5, "B"), {4, 5, 0}},
        {"a number 0 held already", entry(0, "A") + entry(5, "B"), {0, 5}},
        {"an entry cut in its name", entry(4, "A") + std::string("\x00\x05\x00\x00" "B", 5), {4, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = ByteWriter().U16(0x4C49).U8(1).U16(0xFFFF).U16(0x7FFF).bytes + c.entries;
        CQGStream stream;
        stream.OpenReadMemory(bytes.data(), bytes.size());
        CUserListData read;
        read.Serialize(stream);
        EXPECT_EQ(Numbers(read), c.numbers);
        EXPECT_FALSE(stream.IsChecksumValid());
    }
}

TEST_F(UserListTest, ADamagedListIsRebuiltFromTheProfilesThatPassTheirChecks)
{
    SaveProfile(2, "Robin", 3);
    SaveProfile(0, "Tess", 1, true);
    SaveProfile(5, "Broken", 0);
    // The same length as before, so the content alone gives the damage away.
    WriteSaved("5.usr", std::string(ReadSaved("5.usr").size(), 'x'));
    // Names that are not "<number>.usr" of that number are never taken for a profile.
    std::filesystem::copy_file(Saved("0.usr"), Saved("00.usr"));
    std::filesystem::copy_file(Saved("0.usr"), Saved("+0.usr"));
    std::filesystem::copy_file(Saved("0.usr"), Saved("0a.usr"));
    std::filesystem::copy_file(Saved("0.usr"), Saved("0.usr.bak"));

    list.AddUser("Stale");
    list.SetCurrentUser(0);
    ASSERT_TRUE(list.Save());
    std::string bytes = ReadSaved("list.usr");
    // One flipped bit in the checksum leaves the entry "Stale" itself intact, yet the rebuild must
    // replace it with the profile's "Tess".
    bytes.back() ^= 1;
    WriteSaved("list.usr", bytes);

    CUserListData rebuilt;
    rebuilt.Load();
    // In order of number, although profile 2 was saved first.
    EXPECT_EQ(Numbers(rebuilt), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(rebuilt.GetUserName(0), "Tess");
    EXPECT_EQ(rebuilt.GetUserValue(2), 3);
    EXPECT_EQ(rebuilt.GetCurrentUser(), 0);
    EXPECT_TRUE(rebuilt.GetGameCompleted()) << "a profile with a completed story keeps the flag";
    EXPECT_TRUE(SavedFiles().count("5.usr")) << "a refused profile stays on disk";
}

TEST_F(UserListTest, ARebuildKeepsTheGameCompletedFlagItHeld)
{
    SaveProfile(1, "Robin", 0);
    // The flag is set in memory and not saved, and profile 1 has no completed story, so it can
    // survive only in the list object.
    list.SetGameCompleted(true);
    list.Load(); // no list.usr
    EXPECT_EQ(Numbers(list), std::vector<int32_t>{1});
    EXPECT_TRUE(list.GetGameCompleted());

    // No list and no profiles: empty, nobody current.
    std::filesystem::remove(Saved("1.usr"));
    // A new object, since the other list still holds its flag.
    CUserListData empty;
    empty.Load();
    EXPECT_TRUE(empty.GetEntries().empty());
    EXPECT_EQ(empty.GetCurrentUser(), -1);
    EXPECT_FALSE(empty.GetGameCompleted());
}

TEST_F(UserListTest, AListThatCannotBeWrittenSaysSo)
{
    g_appNames.sharedFolder = folder.Path("Missing\\").c_str();
    // Capturing starts before the save and lasts until GetCapturedStderr, which must be called to
    // end it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.Save());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("list.usr"), std::string::npos);
}

} // namespace
