#pragma once
// What a hint points at; the hint search of a scene returns PUZZLE to USE, the hint request adds
// the others.
#include <cstdint>

enum HintKind : int32_t {
    HINT_HOG = 0,
    HINT_PUZZLE = 1,
    HINT_ZOOM = 2,
    HINT_PICKUP = 3,
    HINT_USE = 4,
    HINT_INVENTORY = 5,
    HINT_NONE = 6,
};
