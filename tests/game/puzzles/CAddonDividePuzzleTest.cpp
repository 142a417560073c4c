/*
 * Checks the geometry that decides whether eight turned handle halves part all the marbles, then
 * the puzzle built on it. The static crossing, touching and snapping functions are tested with
 * plain numbers, while the fixture sets up eight rotating objects and turns them by hand. After a
 * rotation the next OnUpdate works out the ticks and raises completion once every marble is
 * ticked. Angles travel as float bits inside an integer position field, so the tests write and
 * read them with bit_cast.
 */
#include "game/puzzles/CAddonDividePuzzle.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

// The angle arrays follow this order: indices 0 to 3 are the a halves, 4 to 7 the b halves.
const char* const kParts[8] = {"TSB_HANDLE1a", "TSB_HANDLE2a", "TSB_HANDLE3a", "TSB_HANDLE4a",
                               "TSB_HANDLE1b", "TSB_HANDLE2b", "TSB_HANDLE3b", "TSB_HANDLE4b"};

TEST(DividePuzzleGeometry, SegmentCrossing)
{
    using V = CQGVector2;
    const struct {
        const char* what;
        V p1, p2, q1, q2;
        bool cross;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"apart", {0, 0}, {10, 10}, {20, 0}, {30, -10}, false},
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
        {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true},
        {"collinear apart", {0, 0}, {10, 0}, {20, 0}, {30, 0}, true},
        {"end on the other", {0, 0}, {10, 0}, {5, 0}, {5, 8}, true},
        {"ends meet", {0, 0}, {10, 0}, {10, 0}, {10, 8}, true},
        {"short of it", {0, 0}, {10, 0}, {5, 1}, {5, 8}, false},
    };
    // Touching counts as crossing: a segment starting on the other at (5, 0) is a hit, while one
    // starting at (5, 1) misses.
    for (const auto& c : cases)
        EXPECT_EQ(CAddonDividePuzzle::SegmentsCross(c.p1, c.p2, c.q1, c.q2), c.cross) << c.what;
}

TEST(DividePuzzleGeometry, TouchUsesTheClosestPointOfTheSegment)
{
    using V = CQGVector2;
    const struct {
        V centre;
        float radius;
        bool touched;
    } cases[] = {
        {{50, 10}, 10, true},  // above the middle, just reaching
        {{50, 10}, 9.9f, false},
        {{-6, 8}, 10, true},   // beyond the start: the end point counts
        {{-6, 8}, 9.9f, false},
        {{108, 0}, 8, true},   // on the line but past the end
        {{109, 0}, 8, false},
    };
    // (-6, 8) lies before the start, so the nearest point is (0, 0), at the root of 36 + 64, which
    // is 10. A radius of 10 touches and 9.9 does not.
    for (const auto& c : cases)
        EXPECT_EQ(CAddonDividePuzzle::Touches(c.centre, c.radius, {0, 0}, {100, 0}), c.touched)
            << c.centre.x << "," << c.centre.y << " r " << c.radius;
}

TEST(DividePuzzleGeometry, ReleasedAnglesSnapWithinFiveDegrees)
{
    const struct {
        float in, out;
    } cases[] = {{22.2f, 22.2f}, {17.3f, 22.2f}, {27.1f, 22.2f}, {27.3f, 27.3f}, {190.0f, 192.2f},
                 {323.7f, 318.8f}, {324.0f, 324.0f}, {0.0f, 0.0f},
                 // A turn back is the same place: the distance is taken around the circle.
                 {-338.0f, 22.2f}};
    // 17.3 and 27.1 are 4.9 away from 22.2 and snap; 27.3 is 5.1 away and stays. -338 is the same
    // direction as 22, just 0.2 off.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CAddonDividePuzzle::Snap(c.in), c.out) << c.in;
}

// The demo's planter: each half a 36 x 36 knob turned about the ring's centre.
class DividePuzzle : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kParts) {
            CAdventureObject& part = host.AddObject(name, ACTIVE_ROTATE);
            part.m_rect = QGRect{508, 134, 544, 170};
            // The pivot is centred across the knob but far below its 36 high image, so a turn
            // swings it along the ring instead of spinning it in place.
            part.m_pivot = CQGVector2(18, 227);
            host.m_imageSizes[part.m_imageId] = {36, 36};
        }
    }
    void Turn(int part, float degrees)
    {
        CAdventureObject* object = host.FindObject(GetResourceId(kParts[part]));
        // The bits of the float are stored, not its value; a numeric conversion would drop the
        // fraction and read back as a different angle. The matrix is then refreshed so that the
        // object follows.
        object->m_position.first = std::bit_cast<int32_t>(degrees);
        object->UpdateRotationMatrix(0);
    }
    void TurnAll(const float (&angles)[8])
    {
        for (int i = 0; i < 8; ++i)
            Turn(i, angles[i]);
    }

    PuzzleTestHost host;
    CAddonDividePuzzle puzzle;
};

TEST_F(DividePuzzle, TheSnapAnglesPartEveryMarbleAndComplete)
{
    TurnAll({22.2f, 79.7f, 94.5f, 172.1f, 192.2f, 249.1f, 297.3f, 318.8f});
    host.Attach(puzzle);
    EXPECT_TRUE(puzzle.OnUpdate());
    for (int i = 0; i < CAddonDividePuzzle::kMarbles; ++i) {
        EXPECT_TRUE(puzzle.IsTicked(i)) << i + 1;
        EXPECT_FALSE(puzzle.IsCrossed(i)) << i + 1;
    }
    EXPECT_EQ(host.CountEvents("TSB_DIVIDEPUZZLE_COMPLETED"), 1);
    // Tested after a turn only, not every frame.
    EXPECT_FALSE(puzzle.OnUpdate());
    EXPECT_EQ(host.CountEvents("TSB_DIVIDEPUZZLE_COMPLETED"), 1);
    // The handler corrects the angle through its reference argument, 20 being 2.2 from a snap
    // angle, and makes the next update test again. Completion is then raised a second time.
    float angle = 20.0f;
    puzzle.OnObjectRotated(GetResourceId("TSB_HANDLE1a"), angle);
    EXPECT_FLOAT_EQ(angle, 22.2f);
    EXPECT_TRUE(puzzle.OnUpdate());
    EXPECT_EQ(host.CountEvents("TSB_DIVIDEPUZZLE_COMPLETED"), 2);
}

TEST_F(DividePuzzle, TheStartingPlanterIsNotDivided)
{
    TurnAll({45, 100, 160, 200, 135, 225, 270, 340});
    host.Attach(puzzle);
    puzzle.OnUpdate();
    int ticked = 0;
    for (int i = 0; i < CAddonDividePuzzle::kMarbles; ++i)
        ticked += puzzle.IsTicked(i) ? 1 : 0;
    EXPECT_LT(ticked, CAddonDividePuzzle::kMarbles);
    EXPECT_EQ(host.CountEvents("TSB_DIVIDEPUZZLE_COMPLETED"), 0);
}

TEST_F(DividePuzzle, NothingIsWorkedOutWhileTheHandlesCannotTurn)
{
    TurnAll({22.2f, 79.7f, 94.5f, 172.1f, 192.2f, 249.1f, 297.3f, 318.8f});
    // One handle of the eight in this state stops the whole calculation, even with the angles all
    // right.
    host.FindObject(GetResourceId("TSB_HANDLE1a"))->m_state = VISIBLE_ROTATE;
    host.Attach(puzzle);
    EXPECT_FALSE(puzzle.OnUpdate());
    EXPECT_FALSE(puzzle.IsTicked(0));
    EXPECT_TRUE(host.m_events.empty());
}

TEST_F(DividePuzzle, SkipTurnsTheHandlesToTheirPlacesAndCompletes)
{
    TurnAll({45, 100, 160, 200, 135, 225, 270, 340});
    // The second half of the position has nothing to do with the angle, and its 77 must survive
    // Skip writing the first half.
    host.m_positions[GetResourceId("TSB_HANDLE2b")] = {0, 77};
    host.Attach(puzzle);
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("TSB_DIVIDEPUZZLE_COMPLETED"), 1);
    const float expected[8] = {22.2f, 79.7f, 94.5f, 172.1f, 192.2f, 249.1f, 297.3f, 318.8f};
    for (int i = 0; i < 8; ++i) {
        // Skip has to update both the stored position and the live object, or the two would
        // disagree.
        const CQGConditionPosition stored = host.GetPosition(GetResourceId(kParts[i]));
        EXPECT_FLOAT_EQ(std::bit_cast<float>(stored.first), expected[i]) << kParts[i];
        EXPECT_FLOAT_EQ(host.FindObject(GetResourceId(kParts[i]))->GetAngle(), expected[i]) << kParts[i];
    }
    EXPECT_EQ(host.GetPosition(GetResourceId("TSB_HANDLE2b")).second, 77);
    // No OnUpdate ran in this test, so Skip worked out the ticks itself.
    for (int i = 0; i < CAddonDividePuzzle::kMarbles; ++i)
        EXPECT_TRUE(puzzle.IsTicked(i)) << i + 1;
}

TEST_F(DividePuzzle, TheVariantSwapsTwoMarblesRadii)
{
    host.Attach(puzzle);
    EXPECT_FLOAT_EQ(puzzle.GetMarble(3).radius, 28.0f);
    EXPECT_FLOAT_EQ(puzzle.GetMarble(10).radius, 26.5f);
    // The state changes after Attach with no update in between, so the radii are chosen when they
    // are asked for.
    host.SetStateByName("TSB_MARBLE9a", VISIBLE);
    EXPECT_FLOAT_EQ(puzzle.GetMarble(3).radius, 26.5f);
    EXPECT_FLOAT_EQ(puzzle.GetMarble(10).radius, 28.0f);
}

TEST(DividePuzzleContent, MissingHandlesDivideNothing)
{
    PuzzleTestHost host;
    CAddonDividePuzzle puzzle;
    host.Attach(puzzle);
    EXPECT_FALSE(puzzle.OnUpdate());
    // Skip still completes with no handles to turn, while an update does nothing.
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("TSB_DIVIDEPUZZLE_COMPLETED"), 1);
}

} // namespace
