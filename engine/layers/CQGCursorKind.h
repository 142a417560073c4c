#pragma once
// The pointer kinds layers and the game choose; the engine shows each with its own picture.
#include <cstdint>

enum CQGCursorKind : int32_t {
    CURSOR_NONE = 0,
    CURSOR_ARROW = 1,
    CURSOR_HAND = 2,
    CURSOR_TEXT = 3,
    CURSOR_GRAB = 4,
    CURSOR_WAIT = 5,
    CURSOR_MAGNIFIER = 6,
    CURSOR_INFO = 7,
    CURSOR_PUZZLE = 8,
    CURSOR_TALK = 9,
    CURSOR_REACH = 10,
    CURSOR_CAMERA = 11,
    CURSOR_UP = 12,
    CURSOR_LEFT = 13,
    CURSOR_DOWN = 14,
    CURSOR_RIGHT = 15,
    CURSOR_UP_LEFT = 16,
    CURSOR_DOWN_LEFT = 17,
    CURSOR_UP_RIGHT = 18,
    CURSOR_DOWN_RIGHT = 19,
};

inline constexpr int kCursorKindCount = 20;
