/*
 * Translates event and action names to their enum values and back, using two constant tables that
 * are searched from the start. Text lookups share one finder per table, and the parsers and the
 * name tests differ only in how they treat a miss. Because a parser turns a miss into the first
 * enum value, a caller that must tell a bad name from a real CLICK or SHOW_TEXT has to ask the
 * matching name test.
 */
#include "game/content/EventVocabulary.h"

#include <cstring>

namespace {

// The position is the EventType value, so this order must follow the enum: entry 11 is "TIMER_END"
// because EVENT_TIMER_END is 11.
constexpr const char* kEventNames[kEventTypeCount] = {
    "CLICK",     "DROP",          "POSITION",  "ROLLOVER",     "ENTER_SCREEN", "EXIT_SCREEN",
    "NAV_ACTIVE", "NAV_INACTIVE", "CLOSE_ZOOM", "ANIMATION_END", "MOVIE_END",    "TIMER_END",
    "SUBTITLE_END", "SKIP",       "HINT_ZOOM_ENDED", "JOURNALITEM_CLOSED", "CUSTOM",
};

struct ActionName {
    ActionType type;
    const char* name;
};

// Each row carries its own value, since the action numbers skip 32 and a plain array indexed by
// value would need a hole there.
constexpr ActionName kActionNames[] = {
    {ACTION_SHOW_TEXT, "SHOW_TEXT"},
    {ACTION_SHOW_SKIP_BUTTON, "SHOW_SKIP_BUTTON"},
    {ACTION_HIDE_SKIP_BUTTON, "HIDE_SKIP_BUTTON"},
    {ACTION_LOCK_POPUP, "LOCK_POPUP"},
    {ACTION_CLOSE_POPUP, "CLOSE_POPUP"},
    {ACTION_ADD_INVENTORY, "ADD_INVENTORY"},
    {ACTION_REMOVE_INVENTORY, "REMOVE_INVENTORY"},
    {ACTION_ADDHOLD_INVENTORY, "ADDHOLD_INVENTORY"},
    {ACTION_HOLD_OBJECT, "HOLD_OBJECT"},
    {ACTION_START_ANIMATION, "START_ANIMATION"},
    {ACTION_STOP_ANIMATION, "STOP_ANIMATION"},
    {ACTION_CLEAR_ANIMATION, "CLEAR_ANIMATION"},
    {ACTION_END_ANIMATION, "END_ANIMATION"},
    {ACTION_START_MOVIE, "START_MOVIE"},
    {ACTION_START_TIMER, "START_TIMER"},
    {ACTION_CLEAR_TIMER, "CLEAR_TIMER"},
    {ACTION_END_TIMER, "END_TIMER"},
    {ACTION_PLAY_SOUND, "PLAY_SOUND"},
    {ACTION_PLAY_VOICEOVER, "PLAY_VOICEOVER"},
    {ACTION_STOP_VOICEOVER, "STOP_VOICEOVER"},
    {ACTION_START_SUBTITLE, "START_SUBTITLE"},
    {ACTION_GO_TO_SCENE, "GO_TO_SCENE"},
    {ACTION_SHOW_HINT_ZOOM, "SHOW_HINT_ZOOM"},
    {ACTION_ACQUIRE_POSTCARD, "ACQUIRE_POSTCARD"},
    {ACTION_ACQUIRE_BROCHURE, "ACQUIRE_BROCHURE"},
    {ACTION_ACQUIRE_PAINTING, "ACQUIRE_PAINTING"},
    {ACTION_ACQUIRE_CLUE, "ACQUIRE_CLUE"},
    {ACTION_ACQUIRE_OPENING_LETTER, "ACQUIRE_OPENING_LETTER"},
    {ACTION_OPEN_GOALS_SCREEN, "OPEN_GOALS_SCREEN"},
    {ACTION_OPEN_MAP_SCREEN, "OPEN_MAP_SCREEN"},
    {ACTION_QUICK_JUMP, "QUICK_JUMP"},
    {ACTION_GAME_OVER, "GAME_OVER"},
    {ACTION_CUSTOM, "CUSTOM"},
};

int FindEventName(const char* text)
{
    if (text == nullptr)
        return -1;
    for (int i = 0; i < kEventTypeCount; ++i)
        if (std::strcmp(text, kEventNames[i]) == 0)
            return i;
    return -1;
}

const ActionName* FindActionName(const char* text)
{
    if (text == nullptr)
        return nullptr;
    for (const ActionName& entry : kActionNames)
        if (std::strcmp(text, entry.name) == 0)
            return &entry;
    return nullptr;
}

} // namespace

EventType ParseEventType(const char* text)
{
    const int value = FindEventName(text);
    return value < 0 ? EVENT_CLICK : static_cast<EventType>(value);
}

const char* GetEventTypeName(int32_t value)
{
    // The unsigned comparison covers both ends at once: -1 becomes 4294967295 and fails just as 17
    // does.
    if (static_cast<uint32_t>(value) >= static_cast<uint32_t>(kEventTypeCount))
        return "";
    return kEventNames[value];
}

bool IsEventTypeName(const char* text) { return FindEventName(text) >= 0; }

ActionType ParseActionType(const char* text)
{
    const ActionName* entry = FindActionName(text);
    return entry ? entry->type : ACTION_SHOW_TEXT;
}

const char* GetActionTypeName(int32_t value)
{
    // Searching by value rather than indexing lets 32, negatives and values past 33 all run off
    // the end to the empty name.
    for (const ActionName& entry : kActionNames)
        if (entry.type == value)
            return entry.name;
    return "";
}

bool IsActionTypeName(const char* text) { return FindActionName(text) != nullptr; }
