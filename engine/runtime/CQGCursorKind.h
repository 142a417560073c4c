#pragma once
// The pointer kinds layers and the game choose, with their pictures: a system pointer made
// from the program's resources, and the 32 x 32 picture the display draws at the pointer
// with its hotspot when the engine draws the pointer itself.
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

struct CQGCursorPicture {
    int systemResourceId; // the 32-bit BMP of the system pointer; 0 for none or a system one
    int pngId;            // the engine-drawn picture; -1 for none
    int hotX, hotY;
};

// The picture of a kind; any value outside 0..19 is the arrow.
const CQGCursorPicture& GetCursorPicture(int kind);
// Which of the 18 loaded pointers a kind uses: -1 for none (kind 0) and the wait pointer.
int CursorHandleIndex(int kind);
