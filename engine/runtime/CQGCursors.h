#pragma once
// The pictures of the pointer kinds: a system pointer made from the program's resources, and
// the 32 x 32 picture the display draws at the pointer with its hotspot when the engine draws
// the pointer itself.
#include "engine/layers/CQGCursorKind.h"

struct CQGCursorPicture {
    int systemResourceId; // the 32-bit BMP of the system pointer; 0 for none or a system one
    int pngId;            // the engine-drawn picture; -1 for none
    int hotX, hotY;
};

// The picture of a kind; any value outside 0..19 is the arrow.
const CQGCursorPicture& GetCursorPicture(int kind);
// Which of the 18 loaded pointers a kind uses: -1 for none (kind 0) and the wait pointer.
int CursorHandleIndex(int kind);
