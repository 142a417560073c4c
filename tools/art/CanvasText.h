#pragma once
// Text labels on a canvas in the DejaVu faces, rasterised by the platform's font engine (the
// same FreeType faces the game draws its texts with).
#include <string>

#include "tools/art/Canvas.h"

namespace qg::tools {

enum class FontFace { Sans, SansBold, Serif, SerifBold, Mono };

// Where Debian's fonts-dejavu-core puts the faces; the tools take --fonts for another folder.
inline constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// Registers the five DejaVu files of a folder (DejaVuSans.ttf, DejaVuSans-Bold.ttf,
// DejaVuSansMono.ttf, DejaVuSerif.ttf, DejaVuSerif-Bold.ttf); false, naming the first missing
// file in missing, when one cannot be read.
bool LoadDejaVuFaces(const std::string& folder, std::string* missing = nullptr);

struct TextStyle {
    FontFace face = FontFace::Sans;
    int pixelHeight = 16;
    Colour colour{255, 255, 255, 255};
    Colour shadow{0, 0, 0, 0}; // drawn first, offset by shadowOffset, when its alpha is above 0
    int shadowOffset = 1;
};

// Width of the text's pen advances in pixels (0 before the faces are loaded).
int MeasureText(const std::string& utf8, FontFace face, int pixelHeight);
// The largest size up to the style's whose text fits maxWidth (at least 6).
int FitTextHeight(const std::string& utf8, FontFace face, int pixelHeight, int maxWidth);
// Draws the text with its baseline at y and its pen starting at x.
void DrawText(Canvas& canvas, const std::string& utf8, const TextStyle& style, float x, float baseline);
// Centred on (cx, cy), shrunk to fit maxWidth when maxWidth is above 0.
void DrawTextCentred(Canvas& canvas, const std::string& utf8, TextStyle style, float cx, float cy, int maxWidth = 0);

} // namespace qg::tools
