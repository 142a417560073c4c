/*
 * Paints a room from a manifest entry in two passes. The first reads the label's words, setting
 * style switches at once and queueing everything that has a position; the second paints the queue
 * in label order over the finished shell, so later words cover earlier ones. The style must be
 * complete before the painter is built, which is why nothing is painted while reading. Every stage
 * works on the one painter's picture, and the caller's canvas is assigned only at the end, so a
 * failure leaves it as it was.
 */
#include "tools/demo_art/PaintedRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tools/art/RoomPainter.h"

namespace qg::tools {
namespace {

// Splits a comma list into floats: "10,abc,30" gives 10, 0, 30, and an empty text gives an empty
// list. Callers check the count themselves before indexing.
std::vector<float> Numbers(const std::string& text)
{
    std::vector<float> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        // A word that is no number reads as 0 (the manifest is outside bytes: never throw).
        const float v = std::strtof(part.c_str(), nullptr);
        // The clamp keeps later conversions to int and the size sums well inside the range of int;
        // an infinity or NaN becomes 0.
        out.push_back(std::isfinite(v) ? std::clamp(v, -8192.0f, 8192.0f) : 0.0f);
    }
    return out;
}

} // namespace

bool DrawPaintedRoom(const ArtEntry& entry, const DrawnLooks& looks, Canvas& out, std::string* error)
{
    RoomStyle style;
    const std::vector<std::string>& p = entry.params;
    Colour* colours[] = {&style.wallLight, &style.wallDark, &style.wood, &style.floor, &style.light};
    // Colours are matched by position. Missing ones keep the defaults of RoomStyle, and parameters
    // after the fifth are ignored.
    for (size_t i = 0; i < p.size() && i < 5; ++i)
        ParseColour(p[i], *colours[i]);
    struct Word {
        std::string kind;
        std::vector<float> v;
    };
    std::vector<Word> words;
    std::stringstream in(entry.label);
    std::string paper;
    for (std::string word; in >> word;) {
        // A search that may only match at position 0, which makes it a "starts with" test. If the
        // word is repeated, the last paper wins.
        if (word.rfind("paper=", 0) == 0) {
            paper = word.substr(6);
        } else if (word == "stone") {
            style.stoneWall = true;
        } else if (word == "stripes") {
            style.pinstripes = true;
        } else if (word == "flags") {
            style.planks = false;
        } else if (word[0] == '~') {
            words.push_back({"~", Numbers(word.substr(1))});
        } else {
            // The words without numbers have all been handled above, so a word without '@' here is
            // a mistake, such as a misspelt "stripes", and stops the drawing.
            const size_t at = word.find('@');
            if (at == std::string::npos) {
                if (error)
                    *error = "painted room: \"" + word + "\" is no KIND@x,y,...";
                return false;
            }
            words.push_back({word.substr(0, at), Numbers(word.substr(at + 1))});
        }
    }
    // The seed depends on the entry's id and path only, so editing the label does not change it.
    RoomPainter room(entry.width, entry.height, style, SeedOf(entry.id + entry.path));
    if (!paper.empty()) {
        Canvas tile(1, 1);
        // The tile is drawn with outline, pull and shade at zero and a white light, in place of
        // the treatment in its own row of the table.
        if (!looks.Draw(paper, 96, 96, [] {
                Treatment t;
                t.outlineWidth = 0;
                t.pull = 0;
                t.shade = 0;
                t.light = {255, 255, 255, 255};
                return t;
            }(), tile, error))
            return false;
        room.SetWallpaper(tile);
    }
    room.PaintShell();
    // Halfway between the dark wall and the wood; every decoy below is given this one colour as
    // its palette.
    const Colour palette = Mix(style.wallDark, style.wood, 0.5f);
    for (const Word& w : words) {
        const std::vector<float>& v = w.v;
        // Must be asked before v is indexed, since the label may give any count of numbers.
        // Surplus numbers are ignored, apart from a decoy's fifth.
        auto need = [&](size_t n) {
            if (v.size() >= n)
                return true;
            if (error)
                *error = "painted room: " + w.kind + " needs " + std::to_string(n) + " numbers";
            return false;
        };
        // The built-in kinds are tested before the looks table, so a look named "table" or "crate"
        // could never be placed as a decoy.
        if (w.kind == "~") {
            if (!need(3))
                return false;
            room.ContactShadow(v[0], v[1], v[2]);
        } else if (w.kind == "window") {
            if (!need(4))
                return false;
            room.Window(v[0], v[1], v[2], v[3]);
        } else if (w.kind == "shelf") {
            if (!need(3))
                return false;
            room.Shelf(v[0], v[1], v[2]);
        } else if (w.kind == "bench" || w.kind == "table") {
            if (!need(4))
                return false;
            (w.kind == "bench") ? room.Bench(v[0], v[1], v[2], v[3]) : room.Table(v[0], v[1], v[2], v[3]);
        } else if (w.kind == "rail") {
            if (!need(4))
                return false;
            room.HookRail(v[0], v[1], v[2], int(v[3]));
        } else if (w.kind == "cabinet" || w.kind == "crate" || w.kind == "frame") {
            if (!need(4))
                return false;
            if (w.kind == "cabinet")
                room.Cabinet(v[0], v[1], v[2], v[3]);
            else if (w.kind == "crate")
                room.Crate(v[0], v[1], v[2], v[3]);
            else
                room.Frame(v[0], v[1], v[2], v[3]);
        } else {
            // A decoy: a drawing of the table in the room's light where it stands.
            if (!need(4))
                return false;
            const LookRow* row = looks.Find(w.kind);
            if (row == nullptr) {
                if (error)
                    *error = "painted room: the decoy " + w.kind + " is not in the looks table";
                return false;
            }
            // A copy, so that the room's light and palette do not alter the row, which other
            // entries may use too.
            Treatment t = row->treatment;
            t.palette = palette;
            t.light = style.light;
            // Light is sampled at the middle of the box: a decoy at 100,50 of size 40 x 20 takes
            // the light at 120,60.
            t.brightness = room.LightAt(v[0] + v[2] / 2, v[1] + v[3] / 2);
            t.shadow = true;
            // Taken after the shadow is switched on, because the margin is worked out from the
            // treatment as it will be drawn.
            const int margin = TreatmentMargin(t);
            Canvas drawing(1, 1);
            // The canvas grows by the margin on both sides and is laid down that much further up
            // and left. With a margin of 6, a decoy 40 wide at x 100 is drawn 52 wide from x 94,
            // so its box still starts at 100.
            if (!looks.Draw(w.kind, int(v[2]) + 2 * margin, int(v[3]) + 2 * margin, t, drawing, error))
                return false;
            if (v.size() > 4 && v[4] != 0)
                drawing = Turned(drawing, v[4]);
            room.Picture().Draw(drawing, int(v[0]) - margin, int(v[1]) - margin);
        }
    }
    // Comes last so that it covers the furniture and the decoys as well as the shell.
    room.Vignette();
    out = room.Picture();
    return true;
}

} // namespace qg::tools
