#pragma once
// The values of a layer file's TrueType "Font" element, handed unchanged from the content
// loader through the resource manager to the display's font registry.
#include "engine/base/CQGString.h"

#include <cstdint>

struct CQGFontDescription {
    CQGString face;          // family name
    int32_t pointSize = 0;
    int32_t baseOffset = 0;  // pixels the glyphs are moved down by
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t colour = 0;     // red | green << 8 | blue << 16
    int32_t dropShadow = 0;  // soft shadow distance in pixels, 0 for none
};
