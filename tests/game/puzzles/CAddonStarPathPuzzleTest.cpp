#include "game/puzzles/CAddonStarPathPuzzle.h"

#include "game/content/EventAction.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

std::string Dot(int n, const char* part = "") { return "BPJ_DOT" + std::to_string(n) + part; }
std::string Line(int n, const char* part = "") { return "BPJ_LINE" + std::to_string(n) + part; }

// The demo's stroke over all 27 lines, dots from 1.
const int kStroke[28] = {14, 5, 1, 4, 2, 3, 5, 7, 9, 11, 13, 10, 12, 9, 14, 6, 8, 14, 15, 16, 19, 22, 15, 20, 17, 21, 18, 15};

TEST(StarPathFigure, EveryLineJoinsTwoDotsBothWays)
{
    std::set<int> lines;
    int odd = 0;
    for (int a = 0; a < CAddonStarPathPuzzle::kDots; ++a) {
        int degree = 0;
        for (const auto* step = CAddonStarPathPuzzle::kFigure[a]; step->dot != -1; ++step, ++degree) {
            lines.insert(step->line);
            EXPECT_EQ(CAddonStarPathPuzzle::LineBetween(step->dot, a), step->line) << a + 1 << "-" << step->dot + 1;
        }
        odd += degree % 2;
        if (degree % 2) {
            EXPECT_TRUE(a == 13 || a == 14) << a + 1;
        }
    }
    EXPECT_EQ(lines.size(), 27u);
    EXPECT_EQ(odd, 2);
    EXPECT_EQ(CAddonStarPathPuzzle::LineBetween(0, 2), -1);
    EXPECT_EQ(CAddonStarPathPuzzle::LineBetween(-1, 2), -1);
}

class StarPath : public testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 27; ++n) {
            host.AddObject(Line(n).c_str(), INVISIBLE);
            host.AddObject(Line(n, "_MASK").c_str(), INVISIBLE);
        }
        for (int n = 1; n <= 22; ++n) {
            host.AddObject(Dot(n).c_str(), INVISIBLE);
            host.AddObject(Dot(n, "_MASK").c_str(), INVISIBLE).m_rect = QGRect{10 * n, 100, 10 * n + 24, 124};
        }
        host.AddObject("BPJ_ROLLOVER").m_rect = QGRect{0, 0, 36, 36};
        host.AddObject("BPJ_HANDLE", ACTIVE);
        // The table answers a stuck player with the reset cue.
        host.m_answer = [this](const RaisedEvent& e) {
            if (e.target == GetResourceId("BPJ_RESET"))
                FinishReset();
            return false;
        };
        host.Attach(puzzle);
        FinishReset();
        host.m_events.clear();
    }
    void FinishReset()
    {
        EventAction action;
        action.type = ACTION_CUSTOM;
        action.id = GetResourceId("BPJ_FINISH_RESET");
        puzzle.OnCustomAction(action);
    }
    bool ClickDot(int n) { return puzzle.OnObjectClick(GetResourceId(Dot(n, "_MASK").c_str()), 0, 0); }
    bool ClickLine(int n) { return puzzle.OnObjectClick(GetResourceId(Line(n, "_MASK").c_str()), 0, 0); }
    int DotMask(int n) const { return host.State(Dot(n, "_MASK").c_str()); }
    int LineMask(int n) const { return host.State(Line(n, "_MASK").c_str()); }
    int Drawn() const
    {
        int drawn = 0;
        for (int n = 1; n <= 27; ++n)
            drawn += host.State(Line(n).c_str()) == VISIBLE ? 1 : 0;
        return drawn;
    }

    PuzzleTestHost host;
    CAddonStarPathPuzzle puzzle;
};

TEST_F(StarPath, TheFirstClickOnlyChoosesTheStart)
{
    for (int n = 1; n <= 22; ++n)
        EXPECT_EQ(DotMask(n), ACTIVE_POINT) << n;
    EXPECT_EQ(puzzle.CurrentDot(), -1);
    EXPECT_TRUE(ClickDot(1));
    EXPECT_EQ(Drawn(), 0);
    EXPECT_EQ(puzzle.CurrentDot(), 0);
    EXPECT_EQ(DotMask(1), COUNTER_1);
    // Dot 1's neighbours 4 and 5 over lines 1 and 2, and nothing else.
    for (int n = 2; n <= 22; ++n)
        EXPECT_EQ(DotMask(n), n == 4 || n == 5 ? ACTIVE_POINT : INVISIBLE) << n;
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(LineMask(n), n == 1 || n == 2 ? ACTIVE_POINT : INVISIBLE) << n;
    EXPECT_EQ(host.m_sounds.size(), 1u);
}

TEST_F(StarPath, AClickOnALineMovesAlongItAndADrawnLineIsNotOfferedAgain)
{
    ClickDot(1);
    EXPECT_TRUE(ClickLine(1)); // to dot 4
    EXPECT_EQ(host.State(Line(1).c_str()), VISIBLE);
    EXPECT_EQ(host.State(Dot(1).c_str()), VISIBLE);
    EXPECT_EQ(host.State(Dot(4).c_str()), VISIBLE);
    EXPECT_EQ(puzzle.CurrentDot(), 3);
    // From 4, only 2 over line 4 remains: line 1 back to 1 is drawn.
    EXPECT_EQ(DotMask(1), INVISIBLE);
    EXPECT_EQ(LineMask(1), INVISIBLE);
    EXPECT_EQ(DotMask(2), ACTIVE_POINT);
    EXPECT_EQ(LineMask(4), ACTIVE_POINT);
    // A line that does not leave the current dot does nothing, but is taken.
    EXPECT_TRUE(ClickLine(20));
    EXPECT_EQ(puzzle.CurrentDot(), 3);
    EXPECT_EQ(Drawn(), 1);
}

TEST_F(StarPath, AStuckPlayerGetsTheFigureReset)
{
    for (int n : {1, 4, 2, 3, 5, 1})
        ClickDot(n);
    // Back at 1 with both its lines drawn: the reset cue, which the table answers.
    EXPECT_EQ(host.CountEvents("BPJ_RESET"), 1);
    EXPECT_EQ(host.CountEvents("BPJ_ANI_HANDLEJIGGLE"), 1);
    EXPECT_EQ(Drawn(), 0);
    EXPECT_EQ(puzzle.CurrentDot(), -1);
    for (int n = 1; n <= 22; ++n)
        EXPECT_EQ(DotMask(n), ACTIVE_POINT) << n;
    EXPECT_EQ(host.CountEvents("BPJ_STARPATHPUZZLE_COMPLETED"), 0);
}

TEST_F(StarPath, TheWholeStrokeFromDotFourteenCompletesOnce)
{
    for (int i = 0; i < 28; ++i) {
        ClickDot(kStroke[i]);
        EXPECT_EQ(Drawn(), i) << i;
    }
    EXPECT_EQ(host.CountEvents("BPJ_STARPATHPUZZLE_COMPLETED"), 1);
    EXPECT_EQ(host.CountEvents("BPJ_RESET"), 0);
    EXPECT_TRUE(puzzle.AllLinesDrawn());
    EXPECT_GE(host.m_refreshes, 1);
    // The handle does nothing to a finished figure.
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("BPJ_HANDLE"), 0, 0));
    EXPECT_EQ(host.CountEvents("BPJ_ANI_HANDLEJIGGLE"), 0);
    EXPECT_TRUE(puzzle.AllLinesDrawn());
}

TEST_F(StarPath, TheHandleStartsOverLeavingTheLineMasks)
{
    ClickDot(14);
    ClickDot(5);
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("BPJ_HANDLE"), 0, 0));
    EXPECT_EQ(host.CountEvents("BPJ_ANI_HANDLEJIGGLE"), 1);
    EXPECT_EQ(Drawn(), 0);
    EXPECT_EQ(host.State(Dot(5).c_str()), INVISIBLE);
    EXPECT_EQ(puzzle.CurrentDot(), -1);
    EXPECT_EQ(LineMask(2), ACTIVE_POINT); // from 5 towards 1, as it was
    EXPECT_TRUE(ClickLine(2));             // without a current dot: nothing
    EXPECT_EQ(puzzle.CurrentDot(), -1);
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BPJ_FRAME"), 0, 0));
    EXPECT_FALSE(puzzle.OnObjectClick(-1, 0, 0));
}

TEST_F(StarPath, TheResetActionIsTakenWhateverItsType)
{
    ClickDot(14);
    ClickDot(5);
    EventAction action;
    action.type = ACTION_SHOW_TEXT;
    action.id = GetResourceId("BPJ_FINISH_RESET");
    puzzle.OnCustomAction(action);
    EXPECT_EQ(Drawn(), 0);
    action.id = GetResourceId("BPJ_OTHER_CUE");
    ClickDot(14);
    puzzle.OnCustomAction(action);
    EXPECT_EQ(puzzle.CurrentDot(), 13);
}

TEST_F(StarPath, SkipDrawsTheWholeFigure)
{
    ClickDot(3);
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(Drawn(), 27);
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(LineMask(n), INVISIBLE) << n;
    for (int n = 1; n <= 22; ++n) {
        EXPECT_EQ(host.State(Dot(n).c_str()), VISIBLE) << n;
        EXPECT_EQ(DotMask(n), INVISIBLE) << n;
    }
    EXPECT_EQ(host.CountEvents("BPJ_STARPATHPUZZLE_COMPLETED"), 1);
    EXPECT_EQ(puzzle.CurrentDot(), -1);
}

TEST(StarPathContent, MissingObjectsAreLeftAlone)
{
    PuzzleTestHost host;
    host.AddObject("BPJ_DOT14_MASK", ACTIVE_POINT);
    CAddonStarPathPuzzle puzzle;
    host.Attach(puzzle);
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("BPJ_DOT14_MASK"), 0, 0));
    EXPECT_EQ(puzzle.CurrentDot(), 13);
    puzzle.Draw();
    EXPECT_TRUE(puzzle.OnObjectClick(GetResourceId("BPJ_HANDLE"), 0, 0));
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("BPJ_STARPATHPUZZLE_COMPLETED"), 1);
}

} // namespace
