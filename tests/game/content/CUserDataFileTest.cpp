// The profile file: its body, the check value over the distributor id, and what a refused,
// missing or interrupted file does.
#include "game/content/CUserData.h"

#include <unistd.h>

#include "engine/base/QGFileCipherKey.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "tests/game/content/SaveFolderFixture.h"

namespace {

// The base fixture supplies a save folder and the stored names the profile reads. This class adds
// a small initial state table, so Reset and Load have a story start to copy, and one profile that
// tests fill, save and read back into a second object.
class ProfileFileTest : public SaveFolderFixture {
protected:
    void SetUp() override
    {
        SaveFolderFixture::SetUp();
        // BMB_DOOR and BMB_KEY tell a fresh story from a saved one: the table makes the door
        // VISIBLE and does not mention the key, while Fill gives the key a state. The base set-up
        // has to run before this write, because it prepares the folder.
        folder.Write(kInitialStatesPath, Document(R"(<StateTable>
            <Object ID="BMB_DOOR" State="VISIBLE"/>
            <Object ID="BMB_CLOCK" State="ACTIVE_ROTATE" Rotation="30"/>
        </StateTable>)"));
    }

    // A profile of number 3 with a value other than its default in every field it exposes.
    void Fill(CUserData& p)
    {
        // Reset has to come first, since it puts back the defaults that the setters below then
        // replace.
        p.Reset(3);
        p.SetName("Tess");
        p.SetListValue(5);
        p.SetIntroSeen(true);
        p.SetTimedLevel(12);
        p.SetTimedFlag(true);
        p.BonusCounts() = {1, 2, -3, 4};
        p.RoundCounters() = {5, 6, 7, 8};
        p.SetHintCoins(9);
        p.SetTimedCharges(4);
        p.SetTimedCounter(2);
        p.SetTimedOption(true);
        p.SetRelaxedMode(true);
        // The value stored is 0x1274. Bit 0x40 is added on purpose so that the read can show it
        // being dropped, leaving 0x1234.
        p.SetTipFlags(0x1234 | 0x40);
        p.UsedHogObjects(0, 0) = {1, 2};
        // Slot 31 at visit 3 is the last of the 128 sets (32 slots by 4 visits), so together with
        // the first one it checks both ends of the table.
        p.UsedHogObjects(31, 3) = {7};
        p.Achievements().a[11] = true;
        p.Achievements().c4[50] = true;
        p.SetState(Id("BMB_KEY"), INVENTORY);
        p.SetState(Id("OSA_COUNTER"), -5);
        p.SetPosition(Id("BMB_CRATE"), {-40, 70000});
        p.SetInfoSeen(Id("BMB_PORTRAIT"));
        p.AddInventoryItem(Id("INV_FUSE"), 2);
        p.AddInventoryItem(Id("INV_BRASSKEY"), 1);
        // A second INV_FUSE entry after another item makes the inventory comparison sensitive to
        // order and to merging of equal items.
        p.AddInventoryItem(Id("INV_FUSE"), 1);
        p.SetInventoryScroll(1);
        p.SetInventoryLocked(true);
        p.EnterScene("OSA");
        p.CompleteHog("BMF", Id("INV_FUSE"), 3);
        p.SetRewardStart(100, 600);
        p.AddHogMisclick();
        p.AddHogFind();
        p.AddHogFind();
        p.AddPlaySeconds(3600);
        p.SetReachablePopups(36, {Id("BMB_POPUP_DESK"), Id("BMB_POPUP_SAFE")});
        p.SetReachablePopups(56, {});
    }

    CUserData profile;
};

// Two checks back each other up here. The getters find a value that was lost or put in the wrong
// field, and the final byte comparison finds anything the getters do not show.
TEST_F(ProfileFileTest, EveryFieldSurvivesAWriteAndARead)
{
    Fill(profile);
    // A session that began at 1000 ms has run 61.9 s when the profile is written.
    profile.SetSessionStart(1000);
    SetNow(62900);
    // Save folds the running session into the play time first: 62900 - 1000 = 61900 ms gives 61
    // whole seconds, and 3600 + 61 = 3661. The session start then moves to the present, so the
    // same time is not counted twice.
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(profile.GetPlaySeconds(), 3661);
    EXPECT_EQ(profile.GetSessionStart(), 62900u);

    CUserData read;
    // The name and list value passed here are only for a profile that cannot be taken from its
    // file. The file is good, so "Tess" and 5 must win over them.
    read.Load(3, "someone else", 0);
    EXPECT_FALSE(read.GetFileRejected());
    EXPECT_EQ(read.GetProfileNumber(), 3);
    EXPECT_EQ(read.GetName(), "Tess");
    EXPECT_EQ(read.GetListValue(), 5);
    EXPECT_TRUE(read.GetIntroSeen());
    EXPECT_EQ(read.GetTimedLevel(), 12);
    EXPECT_TRUE(read.GetTimedFlag());
    EXPECT_EQ(read.BonusCounts(), (std::array<int32_t, 4>{1, 2, -3, 4}));
    EXPECT_EQ(read.RoundCounters(), (std::array<int32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(read.GetHintCoins(), 9);
    EXPECT_EQ(read.GetTimedCharges(), 4);
    EXPECT_EQ(read.GetTimedCounter(), 2);
    EXPECT_TRUE(read.GetTimedOption());
    EXPECT_TRUE(read.GetRelaxedMode());
    EXPECT_EQ(read.GetTipFlags(), 0x1234u) << "tip 0x40 is never kept";
    EXPECT_EQ(read.UsedHogObjects(0, 0), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(read.UsedHogObjects(31, 3), (std::set<int32_t>{7}));
    EXPECT_TRUE(read.UsedHogObjects(0, 3).empty());
    EXPECT_EQ(read.Achievements(), profile.Achievements());
    EXPECT_EQ(read.GetStates(), profile.GetStates());
    EXPECT_EQ(read.GetState(Id("OSA_COUNTER")), -5);
    EXPECT_EQ(read.GetPositions(), profile.GetPositions());
    EXPECT_EQ(read.GetPosition(Id("BMB_CRATE")), (CQGConditionPosition{-40, 70000}));
    EXPECT_TRUE(read.IsInfoSeen(Id("BMB_PORTRAIT")));
    EXPECT_EQ(read.GetInventory(), profile.GetInventory());
    EXPECT_EQ(read.GetInventoryScroll(), 1);
    EXPECT_TRUE(read.GetInventoryLocked());
    EXPECT_EQ(read.GetCurrentScene(), "OSA");
    EXPECT_EQ(read.GetRewardItem(), "INV_FUSE");
    EXPECT_EQ(read.GetRewardCount(), 3);
    EXPECT_EQ(read.GetRewardX(), 100);
    EXPECT_EQ(read.GetRewardY(), 600);
    EXPECT_EQ(read.GetHogMisclicks(), 1);
    EXPECT_EQ(read.GetHogFinds(), 2);
    EXPECT_EQ(read.GetPlaySeconds(), 3661);
    EXPECT_EQ(read.GetSessionStart(), 0u) << "a read profile has no session running";
    EXPECT_TRUE(read.IsPopupReachable(Id("BMB_POPUP_SAFE"), 36));
    EXPECT_FALSE(read.IsPopupReachable(Id("BMB_POPUP_SAFE"), 56));

    // Nothing is lost or added: the profile read writes the same body again.
    SetNow(62900);
    // With no session running on either side, the clock cannot add play time to one body and not
    // to the other.
    read.SetSessionStart(0);
    profile.SetSessionStart(0);
    EXPECT_EQ(Bytes(read), Bytes(profile));
}

// The body is built by hand, so a change of field order or width fails here even if reader and
// writer change together and the round trip above still passes.
TEST_F(ProfileFileTest, TheBodyIsLaidOutFieldByFieldAndReadsBackByteForByte)
{
    ByteWriter w;
    w.U16(0x5359).U8(1).U16(7).Text("Robin").U8(0xFE).U16(0xFFF0).U8(1).U32(0xDEADBEEF);
    w.U8(1).U8(2).U8(3).U8(0x80).U8(4).U8(5).U8(6).U8(7); // bonus counts, round counters
    w.U8(2).U8(3).U16(0x1234).U8(9).U8(1).U8(0).U16(0x0102).U32(0x11223344).U8(0).U8(1);
    // Each set is a 16-bit count followed by 32-bit entries. The slots of one visit lie together,
    // so the index is visit * 32 + slot, and 1 * 32 + 1 gives 33.
    for (int set = 0; set < 128; ++set) {
        if (set == 33) // slot 1, visit 1
            w.U16(2).U32(4).U32(0x7FFFFFFF);
        else
            w.U16(0);
    }
    w.U16(1).U32(0xFFFFFFFE); // the spare set
    for (int i = 0; i < 12 * 2 + 51 * 5; ++i)
        w.U8(i % 3 == 0 ? 1 : 0);
    // A state is its name and one signed byte, so 0xF6 reads back as -10.
    w.U16(2).Text("STATE_TABLE_LOADED").U8(26).Text("ZED_LEVER").U8(0xF6);
    w.U16(1).Text("ZED_LEVER").U32(0x41F00000).U32(0);
    w.U16(1).Text("ZED_NOTE").U8(1);
    w.U16(2).Text("INV_CORD").U8(1).Text("INV_CORD").U8(2);
    // The reward's start is a pair of signed 16-bit numbers: 0xFF9C reads back as -100.
    w.U8(3).U8(1).Text("OSA").Text("INV_CORD").U8(1).U16(0xFF9C).U16(700);
    w.U32(11).U32(12).U32(13);
    w.U16(2).U32(0).U32(4);
    w.U16(1).U16(40).U16(1).Text("ZED_POPUP");
    // The check value runs over the body and then over the four characters of the distributor id.
    // The id itself is not written, so a file made under another id shows only as a mismatch.
    w.U32(CQGStream::UpdateCrc(w.Crc(), "DEMO", 4));

    CUserData read;
    ASSERT_TRUE(ReadBytes(read, w.bytes));
    EXPECT_EQ(read.GetProfileNumber(), 7);
    EXPECT_EQ(read.GetName(), "Robin");
    EXPECT_EQ(read.GetListValue(), -2);
    EXPECT_EQ(read.GetTimedLevel(), -16);
    EXPECT_EQ(read.BonusCounts()[3], -128);
    EXPECT_EQ(read.GetState(Id("ZED_LEVER")), -10);
    EXPECT_EQ(read.UsedHogObjects(1, 1), (std::set<int32_t>{4, 0x7FFFFFFF}));
    EXPECT_EQ(read.GetInventory().size(), 2u);
    EXPECT_EQ(read.GetRewardX(), -100);
    EXPECT_EQ(read.GetPlaySeconds(), 13);
    EXPECT_TRUE(read.IsPopupReachable(Id("ZED_POPUP"), 40));
    EXPECT_EQ(Bytes(read), w.bytes);
}

// Cutting a value to its low byte would turn 300 into 44, -300 into -44, 200 into -56 and 128 into
// -128. The limits 127 and -128 keep the sign and stay as near as a byte allows.
TEST_F(ProfileFileTest, SignedByteValuesAreClampedNotWrapped)
{
    profile.Reset(1);
    profile.SetState(Id("OSA_COUNTER"), 300);
    profile.SetState(Id("OSA_DEBT"), -300);
    profile.SetHintCoins(200);
    profile.AddInventoryItem(Id("INV_FUSE"), 128);
    ASSERT_TRUE(profile.Save());
    CUserData read;
    read.Load(1, "", 0);
    EXPECT_EQ(read.GetState(Id("OSA_COUNTER")), 127);
    EXPECT_EQ(read.GetState(Id("OSA_DEBT")), -128);
    EXPECT_EQ(read.GetHintCoins(), 127);
    EXPECT_EQ(read.GetInventory()[0].count, 127);
}

// Load answers a failed check by starting the profile afresh under the number, name and list value
// it was given, and by raising the rejected flag.
TEST_F(ProfileFileTest, AnotherDistributorIdRefusesTheFileFlagsItAndDeletesItsSceneSaves)
{
    Fill(profile);
    ASSERT_TRUE(profile.Save());
    for (const char* save : {"3_A1.sav", "3_A36.sav", "30_A1.sav", "13_A1.sav"})
        WriteSaved(save, "x");

    g_appNames.distributorId = "OTHER";
    CUserData read;
    read.Load(3, "Tess from the list", 2);
    EXPECT_TRUE(read.GetFileRejected());
    EXPECT_EQ(read.GetProfileNumber(), 3);
    EXPECT_EQ(read.GetName(), "Tess from the list");
    EXPECT_EQ(read.GetListValue(), 2);
    EXPECT_EQ(read.GetCurrentScene(), "BMB");
    EXPECT_EQ(read.GetState(Id("BMB_DOOR")), VISIBLE) << "the story starts afresh";
    EXPECT_EQ(read.GetState(Id("BMB_KEY")), 0);
    // The refused profile file itself stays. Scene saves go by the whole number before the
    // underscore, so those of profiles 30 and 13 survive the clean-up for profile 3.
    EXPECT_EQ(SavedFiles(), (std::set<std::string>{"3.usr", "30_A1.sav", "13_A1.sav"}));

    // The same file is good again under its own id, and Validate deletes nothing.
    g_appNames.distributorId = "DEMO";
    WriteSaved("3_A2.sav", "x");
    CUserData check;
    EXPECT_TRUE(check.Validate(3));
    EXPECT_EQ(check.GetName(), "Tess");
    g_appNames.distributorId = "OTHER";
    // Validate only reports. After a failure it still carries the number asked for, but it leaves
    // the rejected flag down and the scene saves in place, unlike Load.
    EXPECT_FALSE(check.Validate(3));
    EXPECT_EQ(check.GetProfileNumber(), 3);
    EXPECT_FALSE(check.GetFileRejected());
    EXPECT_TRUE(SavedFiles().count("3_A2.sav"));
}

TEST_F(ProfileFileTest, AFileOfAnotherNumberIsRefused)
{
    Fill(profile);
    ASSERT_TRUE(profile.Save());
    // The copy's bytes and distributor id are unchanged, so its check value still holds. Only the
    // number inside the body, 3 against the 4 asked for, gives it away.
    std::filesystem::copy_file(Saved("3.usr"), Saved("4.usr"));
    CUserData read;
    read.Load(4, "Robin", 1);
    EXPECT_TRUE(read.GetFileRejected());
    EXPECT_EQ(read.GetProfileNumber(), 4);
    EXPECT_EQ(read.GetName(), "Robin");
}

TEST_F(ProfileFileTest, AFileThatIsNotWholeCipherBlocksIsANewProfileNotARefusedOne)
{
    Fill(profile);
    ASSERT_TRUE(profile.Save());
    // One extra byte makes the length no multiple of the cipher block. Load then starts a new
    // profile without raising the flag, yet still deletes the old scene saves, which belong to a
    // story that is gone.
    WriteSaved("3.usr", ReadSaved("3.usr") + "x");
    WriteSaved("3_A5.sav", "x");
    CUserData read;
    read.Load(3, "Tess", 0);
    EXPECT_FALSE(read.GetFileRejected());
    EXPECT_EQ(read.GetState(Id("BMB_KEY")), 0);
    EXPECT_FALSE(SavedFiles().count("3_A5.sav"));

    // A missing file is a new profile too.
    read.Load(8, "New", 0);
    EXPECT_FALSE(read.GetFileRejected());
    EXPECT_EQ(read.GetProfileNumber(), 8);
}

TEST_F(ProfileFileTest, AProfileWithoutTheInitialStatesTakesThemAfresh)
{
    profile.Reset(2);
    ASSERT_EQ(profile.GetState(STATE_TABLE_LOADED), STATE_TRUE);
    // Clearing the marker makes Load copy the initial states over the saved ones, so the hidden
    // door is visible again. The table has no row for auto hints, so their being on does not come
    // from it.
    profile.SetState(STATE_TABLE_LOADED, STATE_FALSE);
    profile.SetState(Id("BMB_DOOR"), INVISIBLE);
    profile.SetAutoHints(false);
    ASSERT_TRUE(profile.Save());
    CUserData read;
    read.Load(2, "", 0);
    EXPECT_FALSE(read.GetFileRejected());
    EXPECT_EQ(read.GetState(Id("BMB_DOOR")), VISIBLE);
    EXPECT_TRUE(read.GetAutoHints());
}

TEST_F(ProfileFileTest, ProfileMinusOneWritesNoFile)
{
    profile.Reset(-1);
    // True means only that nothing failed. Number -1 stands for no stored profile, so a caller
    // cannot conclude that a file exists.
    EXPECT_TRUE(profile.Save());
    EXPECT_TRUE(SavedFiles().empty());
}

TEST_F(ProfileFileTest, ASaveThatCannotBeWrittenSaysSoAndAnInterruptedOneLeavesTheOldFile)
{
    Fill(profile);
    ASSERT_TRUE(profile.Save());
    const std::string old = ReadSaved("3.usr");

    // The process dies half-way through a save, before the file is put in place.
    EXPECT_EXIT(
        {
            profile.SetName("Half-written");
            CQGStream stream;
            stream.SetCipher(QGBuiltInFileCipherKey());
            if (stream.OpenWrite(CUserData::GetProfilePath(3).c_str()))
                profile.Serialize(stream);
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The child ended through _exit, which runs no destructors, so its open stream was never
    // finished. Its change of name was also made in its own copy of the memory.
    EXPECT_EQ(ReadSaved("3.usr"), old);
    CUserData read;
    read.Load(3, "", 0);
    EXPECT_FALSE(read.GetFileRejected());
    EXPECT_EQ(read.GetName(), "Tess");

    // This folder is never created, so the save fails on opening its file. Save must both return
    // false and report it on stderr.
    g_appNames.sharedFolder = folder.Path("Missing\\").c_str();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(profile.Save());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot create"), std::string::npos);
}

} // namespace
