/*
 * Exercises a profile in memory: its states and globals, the events and goals evaluated against
 * them, the ways a story starts over, the save paths and the play time clock. Tests write small
 * XML tables into the fixture's folder, and the profile finds them by path when a call needs them,
 * so a table has to be written before that call. Many results are kept as plain states under names
 * built from a scene's name, which is why tests check both the getter and the state behind it. The
 * last test does without the fixture, because it creates and destroys the process-wide profile
 * itself.
 */
#include "game/content/CUserData.h"

#include "engine/runtime/CQGAppNames.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGoals.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/ResourceIds.h"
#include "tests/game/content/GameContentFixture.h"

namespace {

// The helpers take only the rows of a table and add the root element, which decides what kind of
// content the file is loaded as.
class UserDataTest : public GameContentFixture {
protected:
    void WriteEvents(const std::string& body)
    {
        folder.Write(kEventTablePath, Document("<EventTable>" + body + "</EventTable>"));
    }
    void WriteInitialStates(const std::string& body)
    {
        folder.Write(kInitialStatesPath, Document("<StateTable>" + body + "</StateTable>"));
    }
    // The item in hand is an ordinary global, so -1, the value of an absent global, also means an
    // empty hand.
    int32_t Held() const { return profile.GetGlobal(Id("HELD")); }

    CUserData profile;
};

// An absent state reads as 0 but an absent global as -1, so the two cannot be tested for absence
// in the same way.
TEST_F(UserDataTest, AbsentEntriesReadAsTheirDefaults)
{
    EXPECT_EQ(profile.GetState(Id("NEVER_WRITTEN")), 0);
    EXPECT_EQ(profile.GetGlobal(Id("NEVER_WRITTEN")), -1);
    EXPECT_EQ(profile.GetPosition(Id("NEVER_WRITTEN")), (CQGConditionPosition{0, 0}));
    EXPECT_FALSE(profile.IsInfoSeen(Id("NEVER_WRITTEN")));
    profile.AddInventoryItem(Id("INV_FUSE"), 1);
    profile.AddInventoryItem(Id("INV_FUSE"), 2);
    EXPECT_EQ(profile.GetInventory().size(), 2u); // never merged
}

TEST_F(UserDataTest, FireEventShowsTheItemInHandToConditionsAndThenDropsIt)
{
    WriteEvents(R"(<Event Type="DROP" TargetID="LOCK" Condition="HELD == INV_KEY"><Transition ID="LOCK" Next="VISIBLE"/></Event>
                   <Event Type="CLICK" TargetID="BELL"><Action Type="PLAY_SOUND" ItemID="IDR_OGG_CHIMES"/></Event>)");
    RecordingLayer layer;
    int32_t heldDuringAction = 0;
    // The hand is read inside the callback because FireEvent has emptied it again by the time it
    // returns.
    layer.onAction = [&](const EventAction&) { heldDuringAction = Held(); };
    profile.RegisterLayer(&layer);
    // The rope fails the condition, so no transition runs and the result is false. The hand must
    // be emptied on this path too.
    EXPECT_FALSE(profile.FireEvent(EVENT_DROP, Id("LOCK"), Id("INV_ROPE"), false));
    EXPECT_EQ(Held(), -1);
    EXPECT_TRUE(profile.FireEvent(EVENT_DROP, Id("LOCK"), Id("INV_KEY"), false));
    EXPECT_EQ(profile.GetState(Id("LOCK")), VISIBLE);
    EXPECT_EQ(Held(), -1);
    // False does not mean that nothing happened: this event has an action but no transition, and
    // the action did run with the key in hand.
    EXPECT_FALSE(profile.FireEvent(EVENT_CLICK, Id("BELL"), Id("INV_KEY"), false));
    EXPECT_EQ(heldDuringAction, Id("INV_KEY"));
    EXPECT_EQ(Held(), -1);
    // The profile belongs to the fixture and outlives this local layer, so the layer has to be
    // taken off before it goes out of scope.
    profile.UnregisterLayer(&layer);
    EXPECT_FALSE(profile.IsLayerRegistered(&layer));
}

// The path holds a valid file with the wrong root. The manager still loads it, so the typed lookup
// has to compare the kind and give null, and FireEvent has to accept that null as no events.
TEST_F(UserDataTest, AContentOfAnotherKindIsNotTakenForTheEventTable)
{
    folder.Write(kEventTablePath, Document("<Goals><Goal Display=\"x\"/></Goals>"));
    EXPECT_FALSE(profile.FireEvent(EVENT_CLICK, Id("X"), -1, false));
    EXPECT_NE(manager->GetLayerContent(kEventTablePath), nullptr);
    EXPECT_EQ(GetGameContent<CXMLEventTable>(kEventTablePath), nullptr);
    EXPECT_NE(GetGameContent<CXMLGoals>(kEventTablePath), nullptr);
}

// Every entry here sets the scene's _VISITED state and the SCENE global. GetCurrentScene moves
// only for scenes a player can resume in, so after GTD the global says GTD while the profile still
// returns to OSA.
TEST_F(UserDataTest, EnterSceneMarksTheVisitAndRemembersOnlyResumableScenes)
{
    profile.EnterScene("OSA");
    EXPECT_EQ(profile.GetState(Id("OSA_VISITED")), STATE_TRUE);
    EXPECT_EQ(profile.GetGlobal(Id("SCENE")), Id("OSA"));
    EXPECT_EQ(profile.GetCurrentScene(), "OSA");
    profile.EnterScene("GTD"); // a puzzle close-up
    EXPECT_EQ(profile.GetState(Id("GTD_VISITED")), STATE_TRUE);
    EXPECT_EQ(profile.GetGlobal(Id("SCENE")), Id("GTD"));
    EXPECT_EQ(profile.GetCurrentScene(), "OSA");
    profile.EnterScene("BMF"); // a hidden-object scene
    EXPECT_EQ(profile.GetCurrentScene(), "OSA");
}

TEST_F(UserDataTest, HiddenObjectClearsCountAndLeaveTheirReward)
{
    profile.CompleteHog("BMF", Id("INV_FIRST"), 1);
    // The second clear raises the count to 2 and replaces the first reward; rewards do not pile
    // up.
    profile.CompleteHog("BMF", Id("INV_FUSE"), 3);
    EXPECT_EQ(profile.GetSolvedCount("BMF"), 2);
    EXPECT_EQ(profile.GetState(Id("BMF_SOLVED")), 2);
    EXPECT_EQ(profile.GetRewardItem(), "INV_FUSE");
    EXPECT_EQ(profile.GetRewardCount(), 3);
    profile.SetSkipCharge("WAF", 40);
    EXPECT_EQ(profile.GetSkipCharge("WAF"), 40);
    // Solved counts and skip charges are states, so they share the states' limits: in the profile
    // file each is one signed byte and stops at 127.
    EXPECT_EQ(profile.GetState(Id("WAF_SKIP")), 40);
}

// The first round gives First and Second: Silent is not for display and Later waits for its
// condition. Once DOOR is visible, Later is announced although it stands before Second, so
// progress cannot be kept as a mere position in the file. Each goal has to remember that it was
// announced.
TEST_F(UserDataTest, GoalsAreAnnouncedOnceEachInFileOrder)
{
    folder.Write(kGoalsPath, Document(R"(<Goals>
        <Goal Display="Silent" DisplayWhenActivated="false"><Question Display="Q"><Answer Display="A"/></Question></Goal>
        <Goal Display="First"><Question Display="Q"><Answer Display="A"/></Question></Goal>
        <Goal Display="Later" Condition="DOOR == VISIBLE"><Question Display="Q"><Answer Display="A"/></Question></Goal>
        <Goal Display="Second"><Question Display="Q"><Answer Display="A"/></Question></Goal></Goals>)"));
    CQGString text;
    EXPECT_TRUE(profile.GetNextGoal(text));
    EXPECT_EQ(text, "First");
    EXPECT_TRUE(profile.GetNextGoal(text));
    EXPECT_EQ(text, "Second");
    EXPECT_FALSE(profile.GetNextGoal(text));
    profile.SetState(Id("DOOR"), VISIBLE);
    EXPECT_TRUE(profile.GetNextGoal(text));
    EXPECT_EQ(text, "Later");
    EXPECT_FALSE(profile.GetNextGoal(text));
}

TEST_F(UserDataTest, InitialStatesAreCopiedAndMarkedByTheCode)
{
    // The file lacks the STATE_TABLE_LOADED row; the copy is marked all the same, so loading the
    // profile again does not start the story over.
    WriteInitialStates(R"(<Object ID="ID_AUTOHINTS" State="FALSE"/><Object ID="DOOR" State="ACTIVE_POSITION" x="4" y="5"/>)");
    profile.SetInfoSeen(Id("PLAQUE"));
    profile.AddInventoryItem(Id("INV_FUSE"), 1);
    profile.SetInventoryScroll(3);
    profile.SetGlobal(Id("HELD"), Id("INV_FUSE"));
    // PROGRESS has no row in the table. Its return to 0 shows that the copy replaces all the
    // states and does not merge into them.
    profile.SetState(Id("PROGRESS"), STATE_TRUE);
    profile.LoadInitialStates();
    EXPECT_EQ(profile.GetState(STATE_TABLE_LOADED), STATE_TRUE);
    EXPECT_EQ(profile.GetState(Id("DOOR")), ACTIVE_POSITION);
    EXPECT_EQ(profile.GetPosition(Id("DOOR")), (CQGConditionPosition{4, 5}));
    EXPECT_EQ(profile.GetState(Id("PROGRESS")), 0);
    EXPECT_FALSE(profile.IsInfoSeen(Id("PLAQUE")));
    EXPECT_TRUE(profile.GetInventory().empty());
    EXPECT_EQ(profile.GetInventoryScroll(), 0);
    // The globals are cleared along with the inventory; otherwise the hand would hold an item the
    // player no longer owns.
    EXPECT_EQ(Held(), -1);
    EXPECT_EQ(profile.GetGlobal(Id("SCENE")), -1);
}

TEST_F(UserDataTest, WithoutInitialStatesTheProfileIsNotMarked)
{
    testing::internal::CaptureStderr();
    profile.LoadInitialStates();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("InitialStates"), std::string::npos);
    // The missing marker matters: a profile saved in this condition takes the initial states the
    // next time it is loaded, instead of passing for a story already begun.
    EXPECT_NE(profile.GetState(STATE_TABLE_LOADED), STATE_TRUE);
}

// Every field is given a value other than its default first, so that a field Reset forgets would
// show. The name and list value are meant to survive, as they identify the player and not the
// story.
TEST_F(UserDataTest, ResetStartsAFreshProfileAndKeepsTheName)
{
    WriteInitialStates(R"(<Object ID="ID_AUTOHINTS" State="FALSE"/><Object ID="BMB_LETTER" State="ACTIVE"/>)");
    profile.SetName("Tess");
    profile.SetListValue(2);
    profile.SetHintCoins(7);
    profile.SetRelaxedMode(true);
    profile.SetTipFlags(0x41);
    profile.UsedHogObjects(3, 1).insert(5);
    profile.CompleteHog("BMF", Id("INV_FUSE"), 3);
    profile.SetRewardStart(10, 20);
    profile.SetSessionStart(5000);
    profile.AddPlaySeconds(60);
    profile.SetReachablePopups(36, {Id("BMB_COATPOCKET")});
    profile.Reset(4);
    EXPECT_EQ(profile.GetProfileNumber(), 4);
    EXPECT_EQ(profile.GetName(), "Tess");
    EXPECT_EQ(profile.GetListValue(), 2);
    // A fresh profile starts with one hint coin, not with none.
    EXPECT_EQ(profile.GetHintCoins(), 1);
    EXPECT_FALSE(profile.GetRelaxedMode());
    EXPECT_EQ(profile.GetTipFlags(), 0u);
    EXPECT_TRUE(profile.UsedHogObjects(3, 1).empty());
    EXPECT_EQ(profile.BonusCounts()[0], 3);
    EXPECT_EQ(profile.GetCurrentScene(), "BMB");
    EXPECT_TRUE(profile.GetAutoHints()); // on after the copy, whatever the file says
    EXPECT_EQ(profile.GetState(Id("BMB_LETTER")), ACTIVE);
    EXPECT_EQ(profile.GetRewardItem(), "");
    EXPECT_EQ(profile.GetRewardCount(), 0);
    EXPECT_EQ(profile.GetRewardX(), 512);
    EXPECT_EQ(profile.GetRewardY(), 384);
    EXPECT_EQ(profile.GetSessionStart(), 0u);
    EXPECT_EQ(profile.GetPlaySeconds(), 0);
    EXPECT_FALSE(profile.IsPopupReachable(Id("BMB_COATPOCKET"), 36));
}

// RestartStory is the milder of the two: relaxed mode and tip flags stay, while states, hint
// coins, current scene and reachable popups go back to the start. Unlike Reset, it lets the table
// decide on auto hints.
TEST_F(UserDataTest, RestartStoryKeepsOptionsAndTakesAutoHintsFromTheFile)
{
    WriteInitialStates(R"(<Object ID="ID_AUTOHINTS" State="FALSE"/>)");
    profile.Reset(1);
    profile.SetRelaxedMode(true);
    profile.SetHintCoins(5);
    profile.SetTipFlags(8);
    profile.EnterScene("PAB");
    profile.SetReachablePopups(60, {Id("PAB_COM")});
    EXPECT_TRUE(profile.IsPopupReachable(Id("PAB_COM"), 60));
    // Popups are remembered per number, so what is reachable at 60 says nothing about 61.
    EXPECT_FALSE(profile.IsPopupReachable(Id("PAB_COM"), 61));
    profile.RestartStory();
    EXPECT_TRUE(profile.GetRelaxedMode());
    EXPECT_EQ(profile.GetTipFlags(), 8u);
    EXPECT_EQ(profile.GetHintCoins(), 1);
    EXPECT_EQ(profile.GetCurrentScene(), "BMB");
    EXPECT_FALSE(profile.GetAutoHints());
    EXPECT_EQ(profile.GetState(Id("PAB_VISITED")), 0);
    EXPECT_FALSE(profile.IsPopupReachable(Id("PAB_COM"), 60));
}

TEST_F(UserDataTest, SavePathsAreInTheSaveFolder)
{
    profile.Reset(2);
    // Without a save folder there is no name at all, so nothing lands beside the program.
    g_appNames.sharedFolder = "";
    EXPECT_TRUE(profile.GetSaveFilePath(7).IsEmpty());
    EXPECT_TRUE(CUserData::GetProfilePath(3).IsEmpty());
    // The folder has to be set before GetSharedFolder is asked, since the expected paths below are
    // built from its answer.
    g_appNames.sharedFolder = folder.Path("Saves\\").c_str();
    const std::string folderPath = GetSharedFolder().c_str();
    EXPECT_EQ(std::string(profile.GetSaveFilePath(7).c_str()), folderPath + "2_A7.sav");
    EXPECT_EQ(std::string(CUserData::GetProfilePath(3).c_str()), folderPath + "3.usr");
    EXPECT_EQ(std::string(CUserData::GetProfilePattern().c_str()), folderPath + "*.usr");
    CQGString where;
    // The pattern comes back without its folder, which is handed out through the second argument;
    // a caller needs both to find the files.
    EXPECT_EQ(CUserData::GetSaveFilePattern(2, where), "2_*.sav");
    EXPECT_EQ(std::string(where.c_str()), folderPath);
    // The names are global to the process, so the folder is emptied again for whatever runs next.
    g_appNames.sharedFolder = "";
}

TEST_F(UserDataTest, PlayTimeFoldsWholeSecondsOfARunningSession)
{
    // A session start of 0 means that no session runs, so the 90000 ms are not taken as time
    // played.
    profile.FoldPlayTime(90000); // no session
    EXPECT_EQ(profile.GetPlaySeconds(), 0);
    profile.SetSessionStart(1000);
    // 62999 - 1000 = 61999 ms folds to 61 seconds. The start moves to 62999 and not to 62000, so
    // the remaining 999 ms are dropped.
    profile.FoldPlayTime(62999);
    EXPECT_EQ(profile.GetPlaySeconds(), 61);
    EXPECT_EQ(profile.GetSessionStart(), 62999u);
    profile.AddPlaySeconds(1800); // a skipped puzzle
    EXPECT_EQ(profile.GetPlaySeconds(), 1861);
}

TEST_F(UserDataTest, TotalPlayTimeCountsARunningSessionWithoutFoldingIt)
{
    profile.AddPlaySeconds(100);
    EXPECT_EQ(profile.GetTotalPlaySeconds(500000), 100u) << "no session runs";
    profile.SetSessionStart(1000);
    // 999 ms is not yet a whole second, so nothing is added; at 62999 the session adds 61 to the
    // stored 100.
    EXPECT_EQ(profile.GetTotalPlaySeconds(1999), 100u);
    EXPECT_EQ(profile.GetTotalPlaySeconds(62999), 161u);
    // The clock wraps after 49 days; the session still counts what passed.
    profile.SetSessionStart(0xFFFFF000u);
    // Unsigned subtraction carries over the wrap: 0x00001000 - 0xFFFFF000 is 0x2000, or 8192 ms,
    // which adds 8 seconds to 100. The stored seconds and the session start stay as they were.
    EXPECT_EQ(profile.GetTotalPlaySeconds(0x00001000u + 0u), 108u);
    EXPECT_EQ(profile.GetPlaySeconds(), 100);
    EXPECT_EQ(profile.GetSessionStart(), 0xFFFFF000u);
}

// A created profile has number -1 until it is reset or loaded. Destroying it must also clear the
// pointer, so that later callers find null and not a dead object.
TEST(UserDataInstance, TheProcessWideProfileLivesBetweenCreateAndDestroy)
{
    EXPECT_EQ(GetUserData(), nullptr);
    CreateUserData();
    ASSERT_NE(GetUserData(), nullptr);
    EXPECT_EQ(GetUserData()->GetProfileNumber(), -1);
    DestroyUserData();
    EXPECT_EQ(GetUserData(), nullptr);
}

} // namespace
