// The demo story's event table, initial states and goals as the game reads them: from the packed
// Resources.vqr of the program folder.
#include "engine/base/ProgramFolder.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGoals.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/ResourceIds.h"
#include "tests/game/content/GameContentFixture.h"

#include <set>

namespace {

// The game's set-up over the program folder the build lays out, reading from its archive.
class DemoContentTest : public GameContentFixture {
protected:
    void SetUp() override
    {
        GameContentFixture::SetUp();
        manager.reset();
        SetProgramFolder(QG_PROGRAM_DIR);
        manager = std::make_unique<CQGResourceManager>(nullptr, nullptr);
        manager->OpenFirstArchive((std::string(QG_PROGRAM_DIR) + "/Resources.vqr").c_str());
        InstallConditionNames();
    }
};

TEST_F(DemoContentTest, TheStoryLoadsFromTheArchiveWithoutAMessage)
{
    testing::internal::CaptureStderr();
    const CXMLEventTable* events = GetGameContent<CXMLEventTable>(kEventTablePath);
    const CXMLStateTable* states = GetGameContent<CXMLStateTable>(kInitialStatesPath);
    const CXMLGoals* goals = GetGameContent<CXMLGoals>(kGoalsPath);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(events, nullptr);
    ASSERT_NE(states, nullptr);
    ASSERT_NE(goals, nullptr);
    EXPECT_NE(events->FindEntries(EVENT_CLICK, Id("BMB_LETTER")), nullptr);
    EXPECT_NE(events->FindEntries(EVENT_CUSTOM, Id("BPJ_STARPATHPUZZLE_COMPLETED")), nullptr);
    EXPECT_NE(events->FindFunction(Id("BPI_FN_RESET")), nullptr);
    EXPECT_EQ(states->GetStates().at(STATE_TABLE_LOADED), STATE_TRUE);
    EXPECT_EQ(states->GetStates().at(Id("TSB_HANDLE1a")), ACTIVE_ROTATE);
    EXPECT_EQ(states->GetPositions().at(Id("TSB_HANDLE1a")).first, CQGConditionContext::AngleWord(45.0f));
    EXPECT_EQ(goals->GetGoals().size(), 7u);
}

TEST_F(DemoContentTest, TheFirstStepsOfTheStoryPlay)
{
    CUserData profile;
    profile.Reset(1);
    EXPECT_EQ(profile.GetState(Id("BMB_LETTER")), ACTIVE);
    profile.EnterScene("BMB");
    EXPECT_TRUE(profile.FireEvent(EVENT_ENTER_SCREEN, Id("BMB"), -1, false));
    EXPECT_EQ(profile.GetState(Id("BMB_INTRO")), STATE_TRUE);
    EXPECT_TRUE(profile.FireEvent(EVENT_CLICK, Id("BMB_LETTER"), -1, false));
    EXPECT_EQ(profile.GetState(Id("BMB_LETTER_READ")), STATE_TRUE);
    CQGString goal;
    ASSERT_TRUE(profile.GetNextGoal(goal));
    EXPECT_EQ(goal, "Bring back the power");

    // The hint dry run finds the coat's pocket behind the coat, and the key for the fuse box.
    const CXMLEventTable* events = GetGameContent<CXMLEventTable>(kEventTablePath);
    std::set<int32_t> revealed;
    EXPECT_TRUE(events->Simulate(Id("BMB_COAT"), -1, profile.GetConditionContext(), &revealed));
    EXPECT_EQ(revealed, std::set<int32_t>{Id("BMB_COATPOCKET")});
    int32_t item = -1;
    EXPECT_FALSE(events->CanInteract(profile, Id("BMB_FUSEBOX"), {Id("INV_FUSE")}, item));
    EXPECT_TRUE(events->CanInteract(profile, Id("BMB_FUSEBOX"), {Id("INV_FUSE"), Id("INV_BRASSKEY")}, item));
    EXPECT_EQ(item, Id("INV_BRASSKEY"));
}

} // namespace
