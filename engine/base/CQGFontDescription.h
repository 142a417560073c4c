#pragma once
// What a layer file's "Font" element asks of a TrueType font; the resource manager passes it
// to the display unchanged.
#include <cstdint>

#include "engine/base/CQGString.h"

struct CQGFontDescription {
    CQGString faceName;
    int32_t pointSize = 0;
    int32_t baseOffset = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t colour = -1; // red | green << 8 | blue << 16; -1 when the file gave none
    int32_t dropShadow = 0;
};
