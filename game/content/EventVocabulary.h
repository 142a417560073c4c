#pragma once
// The triggers of event-table entries and the kinds of their Action commands, with the names
// that content files write. Names compare exactly; an unknown name reads as the first value.
#include <cstdint>

enum EventType : int32_t {
    EVENT_CLICK = 0,
    EVENT_DROP = 1,
    EVENT_POSITION = 2,
    EVENT_ROLLOVER = 3,
    EVENT_ENTER_SCREEN = 4,
    EVENT_EXIT_SCREEN = 5,
    EVENT_NAV_ACTIVE = 6,
    EVENT_NAV_INACTIVE = 7,
    EVENT_CLOSE_ZOOM = 8,
    EVENT_ANIMATION_END = 9,
    EVENT_MOVIE_END = 10,
    EVENT_TIMER_END = 11,
    EVENT_SUBTITLE_END = 12,
    EVENT_SKIP = 13,
    EVENT_HINT_ZOOM_ENDED = 14,
    EVENT_JOURNALITEM_CLOSED = 15,
    EVENT_CUSTOM = 16,
};
constexpr int32_t kEventTypeCount = 17;

// The event file's alias for one CLICK entry and one DROP entry built from the same element.
constexpr const char* kClickDropType = "CLICK/DROP";

enum ActionType : int32_t {
    ACTION_SHOW_TEXT = 0,
    ACTION_SHOW_SKIP_BUTTON = 1,
    ACTION_HIDE_SKIP_BUTTON = 2,
    ACTION_LOCK_POPUP = 3,
    ACTION_CLOSE_POPUP = 4,
    ACTION_ADD_INVENTORY = 5,
    ACTION_REMOVE_INVENTORY = 6,
    ACTION_ADDHOLD_INVENTORY = 7,
    ACTION_HOLD_OBJECT = 8,
    ACTION_START_ANIMATION = 9,
    ACTION_STOP_ANIMATION = 10,
    ACTION_CLEAR_ANIMATION = 11,
    ACTION_END_ANIMATION = 12,
    ACTION_START_MOVIE = 13,
    ACTION_START_TIMER = 14,
    ACTION_CLEAR_TIMER = 15,
    ACTION_END_TIMER = 16,
    ACTION_PLAY_SOUND = 17,
    ACTION_PLAY_VOICEOVER = 18,
    ACTION_STOP_VOICEOVER = 19,
    ACTION_START_SUBTITLE = 20,
    ACTION_GO_TO_SCENE = 21,
    ACTION_SHOW_HINT_ZOOM = 22,
    ACTION_ACQUIRE_POSTCARD = 23,
    ACTION_ACQUIRE_BROCHURE = 24,
    ACTION_ACQUIRE_PAINTING = 25,
    ACTION_ACQUIRE_CLUE = 26,
    ACTION_ACQUIRE_OPENING_LETTER = 27,
    ACTION_OPEN_GOALS_SCREEN = 28,
    ACTION_OPEN_MAP_SCREEN = 29,
    ACTION_QUICK_JUMP = 30,
    ACTION_GAME_OVER = 31,
    // 32 is not used.
    ACTION_CUSTOM = 33,
};

// Unknown text (null included) gives EVENT_CLICK; "CLICK/DROP" is not an EventType name.
EventType ParseEventType(const char* text);
const char* GetEventTypeName(int32_t value); // "" outside 0 .. 16
bool IsEventTypeName(const char* text);

// Unknown text (null included) gives ACTION_SHOW_TEXT.
ActionType ParseActionType(const char* text);
const char* GetActionTypeName(int32_t value); // "" for 32 and outside 0 .. 33
bool IsActionTypeName(const char* text);

// The inventory kinds, which change their item's state when the command runs.
inline bool IsInventoryAction(int32_t type)
{
    return type == ACTION_ADD_INVENTORY || type == ACTION_REMOVE_INVENTORY || type == ACTION_ADDHOLD_INVENTORY;
}
