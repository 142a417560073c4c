// The game's start-up and save hooks over a save folder of their own: which profile becomes
// current, which files an exit writes, and the application services beside them.
#include "game/screens/app/CBaseApp.h"

#include "engine/runtime/CQGSettingsStore.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CSaveFolder.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/GameFiles.h"
#include "game/content/StateImport.h"
#include "tests/engine/runtime/RuntimeFixture.h"
#include "tests/game/content/SaveFolderFixture.h"

namespace {

// Gives each test a save folder of its own, a small table of initial states, and the user list,
// high scores and user data that the code under test reaches through global getters.
class BaseAppTest : public SaveFolderFixture {
protected:
    void SetUp() override
    {
        SaveFolderFixture::SetUp();
        // The table has to be in place before InitGameData runs; the first test expects BMB_DOOR
        // to be VISIBLE from it.
        folder.Write(kInitialStatesPath, Document(R"(<StateTable><Object ID="BMB_DOOR" State="VISIBLE"/></StateTable>)"));
        CreateUserList();
        CreateHighScores();
        CreateUserData();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, and before the folder fixture goes.
        DestroyUserData();
        DestroyHighScores();
        DestroyUserList();
        SaveFolderFixture::TearDown();
    }
    void SaveProfile(int32_t number, const char* name)
    {
        // A local profile writes the file, so the current one stays untouched until InitGameData
        // loads it.
        CUserData profile;
        profile.Reset(number);
        profile.SetName(name);
        ASSERT_TRUE(profile.Save());
    }
};

// Without a current player the profile number is -1, and an exit must not leave a profile or a
// list file behind.
TEST_F(BaseAppTest, TheFirstRunHasNoPlayerAndAnExitWritesOnlyTheHighScores)
{
    InitGameData();
    EXPECT_TRUE(GetUserList()->GetEntries().empty());
    EXPECT_EQ(GetUserList()->GetCurrentUser(), -1);
    EXPECT_EQ(GetUserData()->GetProfileNumber(), -1);
    EXPECT_EQ(GetUserData()->GetName(), "");
    EXPECT_EQ(GetUserData()->GetState(Id("BMB_DOOR")), VISIBLE);
    EXPECT_EQ(GetHighScores()->GetStoryRows()[0].minutes, kEmptyMinutes);

    EXPECT_TRUE(SaveProgress());
    EXPECT_EQ(SavedFiles(), std::set<std::string>{"highscores.dat"});
}

TEST_F(BaseAppTest, TheCurrentPlayerOfTheListIsLoadedAndSavedAtExit)
{
    SaveProfile(0, "Tess");
    SaveProfile(1, "Robin");
    CUserListData list;
    list.AddUser("Tess");
    list.AddUser("Robin");
    // The number is the place in the list counted from 0, so 1 is Robin, and it matches the
    // profile file saved under 1.
    list.SetCurrentUser(1);
    ASSERT_TRUE(list.Save());

    InitGameData();
    CUserData& profile = *GetUserData();
    EXPECT_EQ(profile.GetProfileNumber(), 1);
    EXPECT_EQ(profile.GetName(), "Robin");
    EXPECT_FALSE(profile.GetFileRejected());

    profile.SetHintCoins(7);
    EXPECT_TRUE(SaveProgress());
    // A second object reads the file back, which shows what was written and not what is still in
    // memory.
    CUserData read;
    read.Load(1, "", 0);
    EXPECT_EQ(read.GetHintCoins(), 7);

    // A current number that lost its entry since writes no profile.
    GetUserList()->RemoveUser(1);
    // The profile in memory still has number 1, but the list no longer does. The save succeeds
    // without writing it, so the file keeps 7 and not 2.
    profile.SetHintCoins(2);
    EXPECT_TRUE(SaveProgress());
    read.Load(1, "", 0);
    EXPECT_EQ(read.GetHintCoins(), 7);
}

TEST_F(BaseAppTest, MarkingTheGameCompletedWritesTheList)
{
    InitGameData();
    GetUserList()->AddUser("Tess");
    EXPECT_TRUE(MarkGameCompleted());
    CUserListData read;
    read.Load();
    EXPECT_TRUE(read.GetGameCompleted());
    EXPECT_EQ(read.GetUserName(0), "Tess");
}

TEST_F(BaseAppTest, AFailedWriteIsReportedNotTakenForSuccess)
{
    InitGameData();
    // The folder does not exist, so neither the high scores nor the list can be written.
    g_appNames.sharedFolder = folder.Path("Missing\\").c_str();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveProgress());
    EXPECT_FALSE(MarkGameCompleted());
    // The message has to name the file that failed.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("highscores.dat"), std::string::npos);
}

// The start clears what writes cut short by a kill left in the save folder, and only that; a
// save folder that cannot be used is to be told to the player.
TEST_F(BaseAppTest, TheStartRemovesTheTemporariesOfDiedWritesAndNothingElse)
{
    // The notice lasts for a session, so one left by an earlier test has to be cleared first.
    GameSaveFolder().ResetSession();
    SaveProfile(0, "Tess");
    // The first four are a save file's name followed by a dot and six letters or digits, and have
    // to go. The fifth has a suffix of another form, and the sixth does not start with a save
    // file's name, so both stay.
    for (const char* name : {"0.usr.Ab12Cd", "list.usr.x9Y8z7", "highscores.dat.QQQQQQ", "0_A5.sav.a1a1a1",
                             "list.usr.bak", "readme.txt.abcdef"})
        WriteSaved(name, "left over");
    InitGameData();
    EXPECT_EQ(SavedFiles(), (std::set<std::string>{"0.usr", "list.usr.bak", "readme.txt.abcdef"}));
    EXPECT_FALSE(GameSaveFolder().TakeRefusalNotice());

    g_appNames.sharedFolder = folder.Path("Missing\\").c_str();
    InitGameData();
    // Taking the notice tells that the folder was refused; with the usable folder above there was
    // none to take.
    EXPECT_TRUE(GameSaveFolder().TakeRefusalNotice());
    GameSaveFolder().ResetSession();
}

TEST_F(BaseAppTest, ThePartnerAddressComesFromTheMachineSettingsOnly)
{
    MemoryStore store;
    // The store replaces the machine's real settings, so the result does not depend on where the
    // test runs.
    SetSettingsStore(&store);
    g_appNames.makerFolderName = "Maker";
    g_appNames.productFolderName = "Product";
    EXPECT_EQ(GetPartnerUrl(), "");
    // The same key and value name under the current user must be passed over.
    store.strings[{QGSettingsRoot::CurrentUser, "Software\\Maker\\Product", "PartnerURL"}] = "https://user.example";
    EXPECT_EQ(GetPartnerUrl(), "") << "a user setting is not the machine's";
    store.strings[{QGSettingsRoot::LocalMachine, "Software\\Maker\\Product", "PartnerURL"}] = "https://partner.example";
    EXPECT_EQ(GetPartnerUrl(), "https://partner.example");
    // The store is a local object, so it is detached before it goes out of scope.
    SetSettingsStore(nullptr);
}

TEST_F(BaseAppTest, MatchingFilesAreDeletedFromTheFolderOnly)
{
    // The pattern has to match from the start of the name: 12_A1.sav contains 2_A1.sav but begins
    // with another character, so it stays.
    for (const char* name : {"2_A1.sav", "2_A36.sav", "12_A1.sav", "2.usr"})
        WriteSaved(name, "x");
    // The same name outside the save folder shows that the deletion keeps to the folder it was
    // given.
    folder.Write("2_A1.sav", "x");
    DeleteMatchingFiles("2_*.sav", GetSaveFolder().c_str());
    EXPECT_EQ(SavedFiles(), (std::set<std::string>{"12_A1.sav", "2.usr"}));
    EXPECT_TRUE(std::filesystem::exists(folder.Host("2_A1.sav")));
    DeleteMatchingFiles("*", folder.Path("Missing\\").c_str()); // nothing to do, no failure

    EXPECT_EQ(GetIdName(Id("BTN_OK")), "BTN_OK");
    EXPECT_EQ(GetIdName(-1), "");
}

} // namespace
