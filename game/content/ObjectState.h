#pragma once
// The value every scene object, flag and counter has in the game-wide state table, its names
// (also the named constants of the condition language) and the classes of states that scene
// code tests. The table holds plain 32-bit integers: counters above 9 have no name.
#include "engine/base/CQGString.h"

#include <cstdint>
#include <map>

enum ObjectState : int32_t {
    UNDEFINED = 0,
    COUNTER_1 = 1,
    COUNTER_2 = 2,
    COUNTER_3 = 3,
    COUNTER_4 = 4,
    COUNTER_5 = 5,
    COUNTER_6 = 6,
    COUNTER_7 = 7,
    COUNTER_8 = 8,
    COUNTER_9 = 9,
    VISIBLE = 10,
    VISIBLE_POSITION = 11,
    VISIBLE_ROTATE = 12,
    INVISIBLE = 13,
    ACTIVE = 14,
    ACTIVE_INFO = 15,
    ACTIVE_ZOOM = 16,
    ACTIVE_PUZZLE = 17,
    ACTIVE_TALK = 18,
    ACTIVE_CAMERA = 19,
    ACTIVE_POINT = 20,
    ACTIVE_HIDDEN = 21,
    ACTIVE_POSITION = 22,
    ACTIVE_ROTATE = 23,
    INVENTORY = 24,
    UTILIZED = 25,
    STATE_TRUE = 26,
    STATE_FALSE = 27,
};

constexpr int32_t kObjectStateCount = 28;
// The condition constant for "no item" (the value of HELD when nothing is in hand).
constexpr int32_t kNothing = -1;

// Exact comparison with the 28 names ("TRUE" and "FALSE" for 26 and 27); any other text,
// null included, gives UNDEFINED.
ObjectState ParseObjectState(const char* text);
// The name of 0 .. 27; "" for any other value.
const char* GetObjectStateName(int32_t value);
// True when text is one of the 28 names exactly.
bool IsObjectStateName(const char* text);

// The 28 names with their values and "NOTHING" (-1): the condition language's named constants.
std::map<CQGString, int32_t> GetObjectStateConstants();
// Makes the state names the condition compiler's constants and HELD and SCENE its globals, so
// that content conditions compile as the game reads them.
void InstallConditionNames();

// Classes of states: visible 10 to 12, active 14 to 23; objects are drawn when visible or
// active; drags start on the position and rotation states.
inline bool IsVisibleState(int32_t s) { return s >= VISIBLE && s <= VISIBLE_ROTATE; }
inline bool IsActiveState(int32_t s) { return s >= ACTIVE && s <= ACTIVE_ROTATE; }
inline bool IsPositionState(int32_t s) { return s == VISIBLE_POSITION || s == ACTIVE_POSITION; }
inline bool IsRotationState(int32_t s) { return s == VISIBLE_ROTATE || s == ACTIVE_ROTATE; }
inline bool IsDraggableState(int32_t s) { return IsPositionState(s) || IsRotationState(s); }
// The states that glint: 14, 15 (until its text was read), 16 to 19, 22 and 23.
inline bool IsGlintState(int32_t s, bool infoSeen)
{
    if (s == ACTIVE_INFO)
        return !infoSeen;
    return s == ACTIVE || (s >= ACTIVE_ZOOM && s <= ACTIVE_CAMERA) || s == ACTIVE_POSITION || s == ACTIVE_ROTATE;
}
