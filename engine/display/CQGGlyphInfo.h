#pragma once
// Where one glyph sits and how far it moves the pen: what measuring and drawing read for each
// character. TrueType glyphs: cell = rows per page x page + row of the atlas, x = the cell's
// left edge, extra = the glyph's advance minus its width. Bitmap glyphs: cell = the sheet row,
// x = the glyph's left edge in it, extra = kerning with the following character.

#include <cstdint>

struct CQGGlyphInfo {
    int32_t cell = 0;
    int32_t x = 0;
    int32_t width = 0;
    int32_t extra = 0;
    friend bool operator==(const CQGGlyphInfo&, const CQGGlyphInfo&) = default;
};
