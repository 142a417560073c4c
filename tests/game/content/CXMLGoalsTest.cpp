/*
 * Checks how a goals document becomes a list of goals and when each goal counts as available. Load
 * parses a snippet into a fresh CXMLGoals, and Available evaluates one goal against the fixture's
 * state and position maps. Those maps start empty for each test, so a test first sees its
 * conditions with no state set and then writes states to watch the same loaded goals change.
 */
#include "game/content/CXMLGoals.h"

#include "tests/game/content/GameContentFixture.h"

namespace {

class GoalsTest : public GameContentFixture {
protected:
    std::unique_ptr<CXMLGoals> Load(const std::string& xml)
    {
        auto goals = std::make_unique<CXMLGoals>();
        // A true result does not mean that goals were found: a document with another root also has
        // to pass here and then gives an empty list.
        EXPECT_TRUE(goals->Load(Root(xml)));
        return goals;
    }
    bool Available(const CGoalData& goal)
    {
        // The context is built anew from the maps at each call, so a state written after loading
        // counts in the next check without loading again.
        return goal.IsAvailable(CQGConditionContext(states, globals, positions));
    }

    std::map<int32_t, int32_t> states, globals;
    std::map<int32_t, CQGConditionPosition> positions;
};

TEST_F(GoalsTest, AGoalIsAvailableWhenItHoldsAndAQuestionHasAnAnswer)
{
    auto goals = Load(R"(<Goals>
        <Goal Display="no questions"/>
        <Goal Display="no answers"><Question Display="Q"/><Question Display="Q2"/></Goal>
        <Goal Display="answers fail"><Question Display="Q"><Answer Display="A" Condition="X == TRUE"/></Question></Goal>
        <Goal Display="one plain answer"><Question Display="Q"><Answer Display="A" Condition="X == TRUE"/>
                                                               <Answer Display="B"/></Question></Goal>
        <Goal Display="goal fails" Condition="X == TRUE"><Question Display="Q"><Answer Display="A"/></Question></Goal>
        <Goal Display="question fails"><Question Display="Q" Condition="X == TRUE"><Answer Display="A"/></Question>
                                       <Question Display="Q2"><Answer Display="A2" Condition="X != TRUE"/></Question></Goal>
    </Goals>)");
    const auto& list = goals->GetGoals();
    ASSERT_EQ(list.size(), 6u);
    // X has no state yet. Goal 3 passes through its unconditional answer B, and goal 5 through its
    // second question, where X != TRUE holds for an unset X. Goal 2 has only an answer that fails,
    // so its question has nothing to offer.
    const bool expected[] = {false, false, false, true, false, true};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(Available(*list[i]), expected[i]) << list[i]->text.c_str();
    // Goal 2 was blocked by its answer's condition and goal 4 by its own; one state releases both.
    states[Id("X")] = STATE_TRUE;
    EXPECT_TRUE(Available(*list[2]));
    EXPECT_TRUE(Available(*list[4]));
    EXPECT_EQ(list[1]->GetQuestionCount(), 2);
    EXPECT_EQ(list[3]->questions[0]->GetAnswerCount(), 2);
}

TEST_F(GoalsTest, AConditionThatDoesNotCompileNeverHoldsAndIsReportedOnce)
{
    testing::internal::CaptureStderr();
    auto goals = Load(R"(<Goals>
        <Goal Display="broken goal" Condition="X = = TRUE"><Question Display="Q"><Answer Display="A"/></Question></Goal>
        <Goal Display="broken question"><Question Display="Q" Condition="(X"><Answer Display="A"/></Question></Goal>
        <Goal Display="broken answer"><Question Display="Q"><Answer Display="A" Condition="X ==="/></Question></Goal>
    </Goals>)");
    // The capture ends before the first goal is evaluated, so the report holds only what loading
    // wrote. A broken condition therefore has to be reported at load time.
    const std::string report = testing::internal::GetCapturedStderr();
    const auto& list = goals->GetGoals();
    ASSERT_EQ(list.size(), 3u);
    // Both values are tried because a broken condition must fail whatever X is, not merely while X
    // is false.
    for (int32_t x : {0, static_cast<int32_t>(STATE_TRUE)}) {
        states[Id("X")] = x;
        for (const auto& goal : list)
            EXPECT_FALSE(Available(*goal)) << goal->text.c_str() << " with X " << x;
    }
    for (const char* text : {"X = = TRUE", "(X", "X ==="}) {
        const size_t at = report.find(text);
        EXPECT_NE(at, std::string::npos) << text;
        // The second search starts one character past the first hit, so a repeated message would
        // be found. None of the three texts contains another, so each search counts its own
        // condition only.
        EXPECT_EQ(report.find(text, at + 1), std::string::npos) << report;
    }
}

TEST_F(GoalsTest, OnlyFalseStopsTheAnnouncement)
{
    auto goals = Load(R"(<goals><Goal Display="a" DisplayWhenActivated="FALSE"/><Goal Display="b"/>
                         <Goal Display="c" DisplayWhenActivated="no"/><Goal Display="d" DisplayWhenActivated="true"/>
                         <Other/></goals>)");
    const auto& list = goals->GetGoals();
    // The root is written in lower case and is still accepted, while the Other element adds
    // nothing.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[0]->displayWhenActivated);
    EXPECT_TRUE(list[1]->displayWhenActivated);
    // "no" is not read as FALSE, so the flag keeps the value it has when the attribute is absent.
    EXPECT_TRUE(list[2]->displayWhenActivated);
    EXPECT_TRUE(list[3]->displayWhenActivated);
}

TEST_F(GoalsTest, TextsComeFromDisplayAndAnotherRootLoadsNothing)
{
    auto goals = Load(R"(<Goals><Goal Display="Find the key"><Question Display="Where?"><Answer Display="Under the mat."/>
                         </Question></Goal></Goals>)");
    EXPECT_EQ(goals->GetGoals()[0]->text, "Find the key");
    EXPECT_EQ(goals->GetGoals()[0]->questions[0]->answers[0]->text, "Under the mat.");
    EXPECT_TRUE(Load(R"(<Objectives><Goal Display="x"><Question><Answer/></Question></Goal></Objectives>)")
                    ->GetGoals()
                    .empty());
}

} // namespace
