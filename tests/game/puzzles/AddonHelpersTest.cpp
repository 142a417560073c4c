/*
 * Pins the small helpers that puzzles share: wrapping numbers into a range, shuffling from the
 * game's random sequence, writing object states and raising custom events. The last three tests
 * attach a bare addon to a PuzzleTestHost, which records states, events and refreshes for the
 * checks to read back.
 */
#include "game/puzzles/AddonHelpers.h"

#include "engine/base/QGFrameFlags.h"
#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

namespace {

TEST(AddonHelpers, PositiveModulo)
{
    // The % of C++ keeps the sign, so -1 % 10 is -1 and needs 10 added to reach 9; -10 leaves 0,
    // which must not become 10.
    EXPECT_EQ(PositiveModulo(-1, 10), 9);
    EXPECT_EQ(PositiveModulo(-10, 10), 0);
    EXPECT_EQ(PositiveModulo(23, 10), 3);
    EXPECT_FLOAT_EQ(PositiveModulo(-160.0f, 360.0f), 200.0f);
    EXPECT_FLOAT_EQ(PositiveModulo(720.0f, 360.0f), 0.0f);
    // The edge case of the float form: -1e-7f + 360.0f rounds to exactly 360.0f, which lies
    // outside the half-open range.
    EXPECT_GE(PositiveModulo(-1e-7f, 360.0f), 0.0f);
    EXPECT_LT(PositiveModulo(-1e-7f, 360.0f), 360.0f);
}

TEST(AddonHelpers, ShuffleDrawsOneValuePerPositionFromOne)
{
    SeedRandomNumbers(77);
    std::vector<int> expected{0, 1, 2, 3, 4};
    // Starting at 1 makes four draws for five items; the swap partner of position k comes from 0
    // to k.
    for (size_t k = 1; k < expected.size(); ++k)
        std::swap(expected[k], expected[static_cast<size_t>(RandomNumber()) % (k + 1)]);
    const int after = RandomNumber();

    SeedRandomNumbers(77);
    std::vector<int> items{0, 1, 2, 3, 4};
    ShuffleWithRandomNumbers(items);
    EXPECT_EQ(items, expected);
    // The next number agrees only if the helper left the sequence at the same place, so an extra
    // or missing draw shows up.
    EXPECT_EQ(RandomNumber(), after);
}

TEST(AddonHelpers, StateGoesToSceneAndTable)
{
    PuzzleTestHost host;
    CGameAdventureAddon addon;
    host.Attach(addon);
    CAdventureObject& part = host.AddObject("HLP_PART");
    SetObjectState(addon, &part, part.m_id, VISIBLE);
    EXPECT_EQ(part.m_state, VISIBLE);
    EXPECT_EQ(host.State("HLP_PART"), VISIBLE);
    // A part the scene lacks still gets its table entry.
    SetObjectState(addon, nullptr, GetResourceId("HLP_MISSING"), INVISIBLE);
    EXPECT_EQ(host.State("HLP_MISSING"), INVISIBLE);
}

TEST(AddonHelpers, CustomEventRefreshesOnChange)
{
    PuzzleTestHost host;
    CGameAdventureAddon addon;
    host.Attach(addon);
    host.m_held = GetResourceId("INV_HLP_ITEM");
    g_needsRedraw = false;
    EXPECT_FALSE(RaiseCustomEvent(addon, GetResourceId("HLP_CUE")));
    EXPECT_EQ(host.m_refreshes, 0);
    EXPECT_FALSE(g_needsRedraw);
    ASSERT_EQ(host.m_events.size(), 1u);
    EXPECT_EQ(host.m_events[0], (RaisedEvent{EVENT_CUSTOM, GetResourceId("HLP_CUE"), host.m_held}));

    // The third argument forces a refresh even though the event again reports no change.
    EXPECT_FALSE(RaiseCustomEvent(addon, GetResourceId("HLP_CUE"), true));
    EXPECT_EQ(host.m_refreshes, 1);

    host.m_answer = [](const RaisedEvent&) { return true; };
    EXPECT_TRUE(RaiseCustomEvent(addon, GetResourceId("HLP_CUE")));
    EXPECT_EQ(host.m_refreshes, 2);
    EXPECT_TRUE(g_needsRedraw);
}

TEST(AddonHelpers, NoLayerNoFrameProcessor)
{
    PuzzleTestHost host;
    CGameAdventureAddon addon;
    host.Attach(addon);
    EXPECT_EQ(FindHostFrameProcessor(addon, 5), nullptr);
}

} // namespace
