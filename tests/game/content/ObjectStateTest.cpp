/*
 * Checks the names and numbers of object states, the groups that the predicates sort them into,
 * and the constants offered to conditions.
 */
#include "game/content/ObjectState.h"

#include <gtest/gtest.h>

TEST(ObjectState, NamesParseExactlyAndUnknownTextIsUndefined)
{
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"UNDEFINED", UNDEFINED}, {"COUNTER_9", 9},          {"VISIBLE", VISIBLE},   {"ACTIVE_ROTATE", ACTIVE_ROTATE},
        {"TRUE", STATE_TRUE},     {"FALSE", STATE_FALSE},    {"visible", UNDEFINED}, {"Visible ", UNDEFINED},
        {"VISIBLE ", UNDEFINED},  {"", UNDEFINED},           {nullptr, UNDEFINED},   {"COUNTER_10", UNDEFINED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseObjectState(c.text), c.value) << (c.text ? c.text : "(null)");
    for (int32_t v = 0; v < kObjectStateCount; ++v)
        EXPECT_EQ(ParseObjectState(GetObjectStateName(v)), v);
}

TEST(ObjectState, NamesOutsideTheRangeAreEmpty)
{
    EXPECT_STREQ(GetObjectStateName(0), "UNDEFINED");
    EXPECT_STREQ(GetObjectStateName(27), "FALSE");
    EXPECT_STREQ(GetObjectStateName(28), "");
    EXPECT_STREQ(GetObjectStateName(-1), "");
}

TEST(ObjectState, ClassesOfStates)
{
    for (int32_t s = 0; s < kObjectStateCount; ++s) {
        EXPECT_EQ(IsVisibleState(s), s >= 10 && s <= 12) << s;
        EXPECT_EQ(IsActiveState(s), s >= 14 && s <= 23) << s;
        // Draggable cuts across the other two groups: 11 and 12 are visible states, 22 and 23 are
        // active ones. State 13 is in none of the three.
        EXPECT_EQ(IsDraggableState(s), s == 11 || s == 12 || s == 22 || s == 23) << s;
    }
    EXPECT_TRUE(IsGlintState(ACTIVE_INFO, false));
    // The second argument switches the glint off for a state that otherwise has one.
    EXPECT_FALSE(IsGlintState(ACTIVE_INFO, true));
    EXPECT_FALSE(IsGlintState(ACTIVE_POINT, false));
    EXPECT_FALSE(IsGlintState(ACTIVE_HIDDEN, false));
    EXPECT_TRUE(IsGlintState(ACTIVE_CAMERA, false));
    EXPECT_TRUE(IsGlintState(ACTIVE_ROTATE, false));
    EXPECT_FALSE(IsGlintState(VISIBLE, false));
}

TEST(ObjectState, ConditionConstantsAreTheStatesAndNothing)
{
    const auto constants = GetObjectStateConstants();
    // The 28 states, 0 to 27, plus NOTHING, whose -1 lies outside the range of named states.
    EXPECT_EQ(constants.size(), 29u);
    EXPECT_EQ(constants.at("TRUE"), 26);
    EXPECT_EQ(constants.at("NOTHING"), -1);
}
