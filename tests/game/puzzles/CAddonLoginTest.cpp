/*
 * Drives the login puzzle through PuzzleTestHost, which holds the object states, clock, texts and
 * profile name and records the events and sounds raised. Clicks on four wheels advance digits kept
 * as host states, and the right four digits raise the completion event. With the code set and the
 * computer open, OnUpdate turns the host's clock into typing steps, and NameLineAt turns a step
 * into the name shown. SetUp leaves Attach to the tests, so that each can set states first.
 */
#include "game/puzzles/CAddonLogin.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Wheel(int n) { return "PAB_COMDIGIT" + std::to_string(n) + "_MASK"; }

class Login : public testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 4; ++n)
            host.AddObject(Wheel(n).c_str(), ACTIVE_POINT);
        host.SetStateByName("PAB_PAINTINGEMPTY", INVISIBLE);
        host.m_texts[GetResourceId("PAB_STRING_DELETED_NAME")] = "Harold";
        host.m_profileName = "Robin";
    }
    bool Click(int wheel) { return puzzle.OnObjectClick(GetResourceId(Wheel(wheel).c_str()), 0, 0); }
    // One click adds one to a wheel, so the wheels end on these digits only if they start at 0.
    void Dial(const int (&digits)[4])
    {
        for (int n = 1; n <= 4; ++n)
            for (int i = 0; i < digits[n - 1]; ++i)
                Click(n);
    }

    PuzzleTestHost host;
    CAddonLogin puzzle;
};

TEST_F(Login, TheRightCodeCompletesAndAWrongOneDoesNot)
{
    host.Attach(puzzle);
    Dial({8, 0, 5, 2});
    EXPECT_EQ(host.CountEvents("PAB_LOGIN_PUZZLE_COMPLETED"), 0);
    host.m_clock = 4000;
    // The wheel turns, and the scene still raises its CLICK.
    EXPECT_FALSE(Click(4));
    // Dialling took 8 + 0 + 5 + 2 = 15 clicks; this sixteenth takes wheel 4 from 2 to 3 and makes
    // the code 8, 0, 5, 3.
    EXPECT_EQ(host.CountEvents("PAB_LOGIN_PUZZLE_COMPLETED"), 1);
    EXPECT_TRUE(puzzle.IsCodeSet());
    EXPECT_EQ(host.m_sounds.size(), 16u);
    // Turned away and back, it completes again.
    for (int i = 0; i < 10; ++i)
        Click(2);
    EXPECT_EQ(host.State("PAB_COMDIGIT2_VALUE"), 0);
    EXPECT_EQ(host.CountEvents("PAB_LOGIN_PUZZLE_COMPLETED"), 2);
}

TEST_F(Login, AWheelAtNineTurnsToZero)
{
    host.SetStateByName("PAB_COMDIGIT3_VALUE", 9);
    host.Attach(puzzle);
    Click(3);
    EXPECT_EQ(host.State("PAB_COMDIGIT3_VALUE"), 0);
}

TEST_F(Login, WithoutThePortraitAWheelAsksForTheCode)
{
    host.SetStateByName("PAB_PAINTINGEMPTY", ACTIVE_PUZZLE);
    host.Attach(puzzle);
    // True where a turning wheel gives false: the puzzle keeps this click, and the digit stays
    // put.
    EXPECT_TRUE(Click(1));
    EXPECT_EQ(host.State("PAB_COMDIGIT1_VALUE"), 0);
    EXPECT_EQ(host.CountEvents("PAB_NEED_CODE"), 1);
    EXPECT_TRUE(host.m_sounds.empty());
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("PAB_COMPUTER"), 0, 0));
}

TEST_F(Login, TheNameLineDeletesThenPausesThenTypes)
{
    // Six letters go and five come: step 5 leaves 6 - 5 = 1 letter, steps 6 to 9 show nothing,
    // step 10 shows the first new letter.
    const struct {
        int step;
        const char* shown;
    } cases[] = {{-1, "Harold"}, {0, "Harold"}, {1, "Harol"}, {5, "H"}, {6, ""},  {9, ""},
                 {10, "R"},      {14, "Robin"}, {30, "Robin"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CAddonLogin::NameLineAt(c.step, CQGString("Harold"), CQGString("Robin")).c_str(), c.shown)
            << c.step;
}

TEST_F(Login, TypingRunsOnTheClockOnceTheComputerIsOpenWithTheCode)
{
    host.SetStateByName("PAB_COMDIGIT1_VALUE", 8);
    host.SetStateByName("PAB_COMDIGIT3_VALUE", 5);
    host.SetStateByName("PAB_COMDIGIT4_VALUE", 3);
    host.Attach(puzzle); // a code already set counts as set at time 0
    host.m_clock = 5000;
    EXPECT_FALSE(puzzle.OnUpdate()); // the computer is closed
    EXPECT_EQ(puzzle.GetTypingStep(), -1);

    host.SetStateByName("PAB_COM", VISIBLE);
    host.m_clock = 1500;
    // At exactly 1500 ms no step is due; step 0 first shows at 1501.
    EXPECT_FALSE(puzzle.OnUpdate());
    // One step at a time, one each 200 ms from 1500 ms on: e = 6, d = 5.
    for (int step = 0; step <= 22; ++step) {
        host.m_clock = 1500 + 200 * step + 1;
        const size_t sounds = host.m_sounds.size();
        const int closes = host.CountEvents("PAB_CLOSE_COMPUTER_POPUP");
        const bool redraw = puzzle.OnUpdate();
        EXPECT_EQ(puzzle.GetTypingStep(), step);
        const bool keyed = step <= 5 || (step >= 10 && step <= 14);
        EXPECT_EQ(host.m_sounds.size(), sounds + (keyed ? 1 : 0)) << step;
        EXPECT_EQ(redraw, step <= 14) << step;
        // Step 21 raises the close event and step 22 raises it again.
        EXPECT_EQ(host.CountEvents("PAB_CLOSE_COMPUTER_POPUP"), closes + (step >= 21 ? 1 : 0)) << step;
        // Nothing more within the same step.
        EXPECT_FALSE(puzzle.OnUpdate());
    }
    EXPECT_EQ(host.m_sounds.back(), GetResourceId("OGG_COMPUTER_HACK"));
}

TEST_F(Login, AnEmptyProfileNameTypesTheStandIn)
{
    host.m_profileName.clear();
    host.Attach(puzzle);
    EXPECT_STREQ(puzzle.GetUserName().c_str(), "T. Grib");
}

} // namespace
