#pragma once
// The story's paper things drawn as they look in the hand, with the writing they carry: a
// letter's lines, a telegram's strips, a note, the backs of postcards, a brochure's leaflet, a
// ticket, and framed paintings and photographs of clip art.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/CanvasText.h"

namespace qg::tools {

enum class PaperKind {
    Letter,        // handwriting on laid paper, the last line the signature
    Telegram,      // a printed form with pasted strips of capitals
    Note,          // a torn notebook leaf: writing, or strokes and a sketch when there is none
    Postcard,      // the message side, held on the page by four corners
    PlainPostcard, // the same without the corners (while it flies onto the page)
    Brochure,      // a leaflet with a window for its photograph and room for its text
    Ticket,        // a numbered stub with a perforated edge
    Painting,      // the drawing in a gilt frame
    Photo,         // the drawing over a sky and a field, with a white border
};

struct PaperPicture {
    PaperKind kind = PaperKind::Note;
    int width = 0;
    int height = 0;
    Colour paper{240, 228, 200, 255};
    Colour ink{58, 40, 28, 255};
    // Lines of writing separated by "\n" (the two characters); empty for none.
    std::string text;
    // The SVG file a painting or a photograph shows (empty: a landscape of its own).
    std::string drawing;
    uint32_t seed = 0;
    // Stuck on a page: a strip of tape over each corner.
    bool taped = false;
};

// The picture at its size; false with error set when its drawing cannot be rendered. The faces
// must be loaded for the writing to show.
bool DrawPaper(const PaperPicture& picture, Canvas& out, std::string* error);

// Text split at its written "\n" and each part wrapped into lines no wider than maxWidth.
std::vector<std::string> WrapText(const std::string& text, FontFace face, int pixelHeight, int maxWidth);

} // namespace qg::tools
