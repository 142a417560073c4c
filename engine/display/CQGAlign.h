#pragma once
// Where the anchor point of a text line (or a pivot) sits.

enum CQGAlign {
    ALIGN_CENTER = 0,
    ALIGN_LEFT = 1,
    ALIGN_RIGHT = 2,
    ALIGN_TOP = 3,
    ALIGN_BOTTOM = 4,
    ALIGN_LEFT_TOP = 5,
    ALIGN_RIGHT_TOP = 6,
    ALIGN_LEFT_BOTTOM = 7,
    ALIGN_RIGHT_BOTTOM = 8,
};
