/*
 * Checks the tables that turn event and action type names into numbers and back, including the
 * value that unrecognised text falls back to.
 */
#include "game/content/EventVocabulary.h"

#include <gtest/gtest.h>

TEST(EventVocabulary, EventTypesParseExactlyAndUnknownTextIsClick)
{
    EXPECT_EQ(ParseEventType("DROP"), EVENT_DROP);
    EXPECT_EQ(ParseEventType("CUSTOM"), EVENT_CUSTOM);
    EXPECT_EQ(ParseEventType("JOURNALITEM_CLOSED"), EVENT_JOURNALITEM_CLOSED);
    EXPECT_EQ(ParseEventType("drop"), EVENT_CLICK);
    EXPECT_EQ(ParseEventType(kClickDropType), EVENT_CLICK); // the loader's alias, not a type
    EXPECT_EQ(ParseEventType(nullptr), EVENT_CLICK);
    // A type without a name would come back as EVENT_CLICK, so the round trip catches a missing
    // name for every type but EVENT_CLICK itself.
    for (int32_t t = 0; t < kEventTypeCount; ++t)
        EXPECT_EQ(ParseEventType(GetEventTypeName(t)), t);
    EXPECT_STREQ(GetEventTypeName(17), "");
}

TEST(EventVocabulary, ActionTypesSkipValue32AndUnknownTextIsShowText)
{
    EXPECT_EQ(ParseActionType("CUSTOM"), ACTION_CUSTOM);
    EXPECT_EQ(ACTION_CUSTOM, 33);
    EXPECT_EQ(ParseActionType("GAME_OVER"), 31);
    EXPECT_EQ(ParseActionType("PLAY_SOUND"), 17);
    EXPECT_EQ(ParseActionType("play_sound"), ACTION_SHOW_TEXT);
    EXPECT_EQ(ParseActionType(""), ACTION_SHOW_TEXT);
    EXPECT_STREQ(GetActionTypeName(32), "");
    EXPECT_STREQ(GetActionTypeName(34), "");
    for (int32_t t = 0; t <= 33; ++t) {
        // The gap has no name to parse; its empty text would come back as ACTION_SHOW_TEXT and
        // fail the round trip.
        if (t == 32)
            continue;
        EXPECT_EQ(ParseActionType(GetActionTypeName(t)), t) << t;
    }
    EXPECT_TRUE(IsInventoryAction(ACTION_ADDHOLD_INVENTORY));
    EXPECT_FALSE(IsInventoryAction(ACTION_HOLD_OBJECT));
}
