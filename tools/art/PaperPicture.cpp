/*
 * Paints letters, telegrams, tickets, photographs and similar props by laying shapes, text and
 * rendered drawings over one another. DrawPaper creates the canvas, seeds one Dice and picks the
 * routine for the kind; what is drawn later covers what came before. The Dice goes by reference
 * through the steps, so adding, dropping or reordering a roll changes what is rolled after it.
 * Texts mark a line break with two characters, a backslash and an n, at which SplitAt cuts them
 * before words are measured. The DejaVu faces must be loaded beforehand, or the lettering stays
 * blank.
 */
#include "tools/art/PaperPicture.h"

#include <algorithm>
#include <cmath>

#include "tools/Dice.h"
#include "tools/art/SvgPicture.h"

namespace qg::tools {
namespace {

const Colour kGold{214, 172, 72, 255};
const Colour kWhite{252, 250, 244, 255};

// Returns at least one part: empty text gives one empty string, and neighbouring separators give
// empty parts between them. The separator must not be empty, as start would then never move on.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + separator.size();
    }
}

// The area is the canvas itself, so shapes and paints here use plain canvas pixels.
void Whole(Canvas& c, const Shape& shape, const Paint& paint)
{
    c.Fill(0, 0, c.Width(), c.Height(), shape, paint);
}

// Aged paper: a soft gradient from the middle, a few faint stains and fibres.
void PaperGround(Canvas& c, Colour paper, Dice& dice, const Shape& sheet)
{
    const float w = float(c.Width()), h = float(c.Height());
    Whole(c, sheet, Radial(w * 0.45f, h * 0.4f, std::max(w, h) * 0.8f, Lighter(paper, 0.12f), Darker(paper, 0.12f)));
    for (int i = 0; i < 10; ++i) {
        // Four rolls a stain, in this order: x, y, radius, then the flattening below. On a 300 x
        // 200 sheet the radius runs from 4 to 28.
        const float x = dice.Unit() * w, y = dice.Unit() * h, r = 4 + dice.Unit() * std::min(w, h) * 0.12f;
        // Drawn on a canvas of its own, because Clip works on a whole canvas and would otherwise
        // cut away what c already holds outside the sheet.
        Canvas stain(c.Width(), c.Height());
        Whole(stain, Ellipse(x, y, r, r * (0.6f + 0.5f * dice.Unit())), Flat(WithAlpha(Darker(paper, 0.2f), 28)));
        stain.Clip(sheet);
        c.Draw(stain, 0, 0);
    }
}

// Lines of one size, the largest (up to maxSize) at which the wrapped text fits the box.
int FitLines(const std::string& text, FontFace face, int maxSize, float width, float height, float spacing)
{
    int size = maxSize;
    // Wraps again at each size, since smaller letters may need fewer lines. Six lines of 17 at a
    // spacing of 1.45 need 147.9 pixels. The search ends at 7 without a test, so a long text can
    // still overrun the box.
    for (; size > 7; --size) {
        const auto lines = WrapText(text, face, size, int(width));
        if (float(lines.size()) * size * spacing <= height)
            break;
    }
    return size;
}

// Writing from the top of a box, left aligned; a line that starts with ">" is set right, as a
// signature is.
void WriteLines(Canvas& c, const std::string& text, FontFace face, int size, Colour ink, float left, float top, float width,
                float spacing)
{
    float baseline = top + size;
    for (const std::string& part : SplitAt(text, "\\n")) {
        // The mark holds for the whole part: if it wraps, every one of its lines is set right.
        const bool right = !part.empty() && part[0] == '>';
        const std::string body = right ? part.substr(1) : part;
        for (const std::string& line : WrapText(body, face, size, int(width))) {
            const float x = right ? left + width - float(MeasureText(line, face, size)) : left;
            DrawText(c, line, {face, size, ink}, x, baseline);
            baseline += size * spacing;
        }
    }
}

void Letter(Canvas& c, const PaperPicture& p, Dice& dice)
{
    const float w = float(c.Width()), h = float(c.Height());
    const Shape sheet = RoundRect(1, 1, w - 1, h - 1, 2);
    Whole(c, RoundRect(0, 0, w, h, 3), Flat(Darker(p.paper, 0.4f)));
    PaperGround(c, p.paper, dice, sheet);
    // Laid paper: faint chain lines, and a fold across the middle.
    for (float x = 18; x < w; x += 22)
        Whole(c, RoundRect(x, 2, x + 1, h - 2, 0), Flat(WithAlpha(Darker(p.paper, 0.2f), 26)));
    Whole(c, RoundRect(2, h / 2 - 1, w - 2, h / 2 + 1, 0), Flat(WithAlpha(Darker(p.paper, 0.3f), 50)));
    // At a width of 400 the margin is 32; below 150 it stays at 12.
    const float margin = std::max(12.0f, w * 0.08f);
    // FitLines and WriteLines must get the same face, width and spacing, or the chosen size no
    // longer fits.
    const int size = FitLines(p.text, FontFace::Serif, 17, w - 2 * margin, h - 2 * margin - 10, 1.45f);
    WriteLines(c, p.text, FontFace::Serif, size, p.ink, margin, margin, w - 2 * margin, 1.45f);
}

void Telegram(Canvas& c, const PaperPicture& p, Dice& dice)
{
    const float w = float(c.Width()), h = float(c.Height());
    Whole(c, RoundRect(0, 0, w, h, 2), Flat(Darker(p.paper, 0.45f)));
    PaperGround(c, p.paper, dice, RoundRect(1, 1, w - 1, h - 1, 1));
    const Colour print = Mix(p.ink, {40, 70, 120, 255}, 0.5f);
    // The printed form: a heading band, ruled boxes for the office's entries.
    Whole(c, RoundRect(8, 8, w - 8, 34, 1), Flat(WithAlpha(print, 40)));
    DrawTextCentred(c, "POSTS AND TELEGRAPHS", {FontFace::SerifBold, 13, print}, w / 2, 21, int(w - 24));
    for (int i = 0; i < 3; ++i) {
        const float x = 8 + (w - 16) * i / 3.0f;
        // A rectangle minus one a pixel smaller on each side leaves a one-pixel outline.
        Whole(c, Minus(RoundRect(x, 38, x + (w - 16) / 3 - 3, 52, 0), RoundRect(x + 1, 39, x + (w - 16) / 3 - 4, 51, 0)), Flat(WithAlpha(print, 120)));
    }
    DrawText(c, "No. 4117", {FontFace::Mono, 9, print}, 12, 49);
    DrawText(c, "MOSSBROOK", {FontFace::Mono, 9, print}, 12 + (w - 16) / 3, 49);
    DrawText(c, "9.40 AM", {FontFace::Mono, 9, print}, 12 + 2 * (w - 16) / 3, 49);
    // The message on pasted paper strips, one per line.
    const float top = 60, left = 14, width = w - 28;
    const int size = FitLines(p.text, FontFace::Mono, 14, width - 8, h - top - 10, 1.7f);
    float y = top;
    for (const std::string& part : SplitAt(p.text, "\\n"))
        for (const std::string& line : WrapText(part, FontFace::Mono, size, int(width - 8))) {
            const float strip = float(MeasureText(line, FontFace::Mono, size)) + 8;
            Whole(c, RoundRect(left, y, left + strip, y + size * 1.35f, 0), Flat({250, 246, 232, 255}));
            Whole(c, RoundRect(left, y + size * 1.35f - 1, left + strip, y + size * 1.35f, 0), Flat(WithAlpha(p.ink, 50)));
            DrawText(c, line, {FontFace::Mono, size, p.ink}, left + 4, y + size * 1.05f);
            // The step is larger than the strip: at size 14 a strip is 18.9 high and the next
            // starts 23.8 below, so 4.9 of paper shows between.
            y += size * 1.7f;
        }
}

// A tiny clock face, as a clockmaker doodles one in a margin.
void Doodle(Canvas& c, float cx, float cy, float r, Colour ink)
{
    Whole(c, Ring(cx, cy, r, r - 1.5f), Flat(ink));
    for (int i = 0; i < 12; ++i) {
        // Sine for x and minus cosine for y start at the top and go clockwise: i = 3 is the mark
        // on the right.
        const float a = float(i * M_PI / 6);
        Whole(c, Circle(cx + (r - 4) * std::sin(a), cy - (r - 4) * std::cos(a), 0.9f), Flat(ink));
    }
    Whole(c, Segment({cx, cy}, {cx + r * 0.45f, cy - r * 0.3f}, 1.6f), Flat(ink));
    Whole(c, Segment({cx, cy}, {cx - r * 0.1f, cy - r * 0.7f}, 1.2f), Flat(ink));
}

void Note(Canvas& c, const PaperPicture& p, Dice& dice)
{
    const float w = float(c.Width()), h = float(c.Height());
    // A leaf torn from a notebook: a ragged top edge, ruled lines, a red margin.
    std::vector<Pt> outline{{2, h - 2}, {2, 8}};
    // A tooth every 6 pixels, between 4 and 9 from the top. The number of rolls grows with the
    // width, so a wider leaf can also get other stains.
    for (float x = 2; x < w - 2; x += 6)
        outline.push_back({x, 4 + dice.Unit() * 5});
    outline.push_back({w - 2, 7});
    outline.push_back({w - 2, h - 2});
    const Shape leaf = Polygon(outline);
    // A separate canvas lets the shadow be shifted by 2; the leaf painted over it leaves a strip
    // showing at the right and bottom.
    Canvas shadow(c.Width(), c.Height());
    Whole(shadow, leaf, Flat({0, 0, 0, 70}));
    c.Draw(shadow, 2, 2);
    PaperGround(c, p.paper, dice, leaf);
    for (float y = 26; y < h - 6; y += 14)
        Whole(c, RoundRect(4, y, w - 4, y + 1, 0), Flat(WithAlpha({90, 120, 170, 255}, 70)));
    Whole(c, RoundRect(20, 10, 21.5f, h - 3, 0), Flat(WithAlpha({190, 70, 60, 255}, 110)));
    if (!p.text.empty()) {
        const int size = FitLines(p.text, FontFace::Serif, 13, w - 34, h - 22, 1.3f);
        WriteLines(c, p.text, FontFace::Serif, size, p.ink, 26, 12, w - 34, 1.3f);
        return;
    }
    // No words given: strokes of writing and a doodled clock.
    for (int i = 0; i < 5; ++i) {
        // Rows at 24, 38, 52 and on stand 2 pixels above the ruled lines at 26, 40, 54.
        const float y = 24 + 14 * i;
        if (y > h - 10)
            break;
        float x = 26;
        while (x < w * 0.6f) {
            const float word = 8 + dice.Unit() * 18;
            Whole(c, Segment({x, y}, {x + word, y - 1 + dice.Unit() * 2}, 1.4f), Flat(WithAlpha(p.ink, 180)));
            x += word + 5;
        }
    }
    Doodle(c, w * 0.8f, h * 0.55f, std::min(w, h) * 0.18f, WithAlpha(p.ink, 200));
}

void PhotoCorners(Canvas& c, Colour colour)
{
    const float w = float(c.Width()), h = float(c.Height()), s = 22;
    Whole(c, Polygon({{0, 0}, {s, 0}, {0, s}}), Flat(colour));
    Whole(c, Polygon({{w, 0}, {w, s}, {w - s, 0}}), Flat(colour));
    Whole(c, Polygon({{0, h}, {0, h - s}, {s, h}}), Flat(colour));
    Whole(c, Polygon({{w, h}, {w - s, h}, {w, h - s}}), Flat(colour));
}

// The message side of a postcard: the message goes left (the journal writes it there), the
// address right, the stamp in its box at the top right.
void Postcard(Canvas& c, const PaperPicture& p, Dice& dice, bool corners)
{
    const float w = float(c.Width()), h = float(c.Height());
    Whole(c, RoundRect(0, 0, w, h, 4), Flat(Darker(p.paper, 0.35f)));
    PaperGround(c, p.paper, dice, RoundRect(1, 1, w - 1, h - 1, 3));
    const Colour print = WithAlpha(p.ink, 170);
    DrawText(c, "CORRESPONDENCE", {FontFace::Serif, 10, print}, 22, 30);
    const float divide = w * 0.68f;
    Whole(c, RoundRect(divide, 40, divide + 1.2f, h - 16, 0), Flat(print));
    DrawText(c, "ADDRESS", {FontFace::Serif, 10, print}, divide + 10, 30);
    for (int i = 0; i < 4; ++i) {
        const float y = h * 0.52f + i * 22;
        Whole(c, RoundRect(divide + 10, y, w - 14, y + 1, 0), Flat(print));
    }
    // The stamp's box, and a postmark that runs over its edge.
    Whole(c, Minus(RoundRect(220, 12, 284, 86, 0), RoundRect(221, 13, 283, 85, 0)), Flat(WithAlpha(p.ink, 90)));
    // Stamp box and postmark have fixed pixel places whatever the card's size. The outer ring
    // spans x 192 to 232, so it laps 12 pixels over the box's left edge at 220.
    const Colour mark = WithAlpha({60, 50, 70, 255}, 120);
    Whole(c, Ring(212, 74, 20, 18.5f), Flat(mark));
    Whole(c, Ring(212, 74, 13, 12), Flat(mark));
    for (int i = 0; i < 4; ++i)
        Whole(c, RoundRect(228, 62.0f + i * 6, 262, 63.0f + i * 6, 0), Flat(mark));
    if (corners)
        PhotoCorners(c, {44, 32, 26, 235});
}

void Brochure(Canvas& c, const PaperPicture& p, Dice& dice)
{
    const float w = float(c.Width()), h = float(c.Height());
    Whole(c, RoundRect(0, 0, w, h, 3), Flat(Darker(p.paper, 0.35f)));
    PaperGround(c, p.paper, dice, RoundRect(1, 1, w - 1, h - 1, 2));
    // A printed double rule round the page, and the leaflet's fold.
    Whole(c, Minus(RoundRect(8, 8, w - 8, h - 8, 2), RoundRect(10, 10, w - 10, h - 10, 2)), Flat(WithAlpha(p.ink, 170)));
    Whole(c, Minus(RoundRect(13, 13, w - 13, h - 13, 2), RoundRect(14, 14, w - 14, h - 14, 2)), Flat(WithAlpha(p.ink, 120)));
    Whole(c, RoundRect(w / 2 - 0.5f, 2, w / 2 + 0.5f, h - 2, 0), Flat(WithAlpha(Darker(p.paper, 0.3f), 60)));
    // The window where the photograph is pasted (200 x 150 at (30, 28)), with a dark mount.
    Whole(c, RoundRect(26, 24, 234, 182, 1), Flat(Darker(p.paper, 0.55f)));
    // Reaches one pixel beyond the photograph's place on each side: 30 + 200 = 230 against 231,
    // and 28 + 150 = 178 against 179.
    Whole(c, RoundRect(29, 27, 231, 179, 0), Flat(Darker(p.paper, 0.3f)));
    // Small ornaments over and under the text.
    for (float x : {w / 2 - 40, w / 2, w / 2 + 40})
        Whole(c, Star(x, 189, 4, 1.6f, 4), Flat(p.ink));
    Whole(c, RoundRect(40, h - 22, w - 40, h - 21, 0), Flat(WithAlpha(p.ink, 150)));
    DrawTextCentred(c, "Mossbrook District Visitors' Office", {FontFace::Serif, 9, WithAlpha(p.ink, 200)}, w / 2, h - 15, int(w - 40));
}

void Ticket(Canvas& c, const PaperPicture& p, Dice& dice)
{
    const float w = float(c.Width()), h = float(c.Height());
    Shape stub = RoundRect(1, 1, w - 1, h - 1, 3);
    // Notched ends and a hole for its string.
    stub = Minus(stub, Circle(1, h / 2, h * 0.12f));
    // Both notches are cut from stub before it is used, so the paper, its stains and the rim all
    // keep out of them.
    stub = Minus(stub, Circle(w - 1, h / 2, h * 0.12f));
    PaperGround(c, p.paper, dice, stub);
    Whole(c, Minus(stub, RoundRect(3, 3, w - 3, h - 3, 2)), Flat(Darker(p.paper, 0.35f)));
    for (float y = 5; y < h - 4; y += 4)
        Whole(c, Circle(w * 0.72f, y, 0.9f), Flat(WithAlpha(p.ink, 160)));
    // The first line is the number and the second a small caption; later ones are not drawn.
    // SplitAt never returns an empty list, so empty text gives an empty number.
    const std::vector<std::string> lines = SplitAt(p.text, "\\n");
    const std::string number = lines.empty() ? "" : lines.front();
    // At w = 200 the number is fitted to 120 pixels round 72, so it ends at 132, short of the
    // perforation at 144.
    const int size = FitTextHeight(number, FontFace::Mono, int(h * 0.45f), int(w * 0.6f));
    DrawTextCentred(c, number, {FontFace::Mono, size, p.ink}, w * 0.36f, h * 0.5f);
    if (lines.size() > 1)
        DrawTextCentred(c, lines[1], {FontFace::Mono, std::max(6, int(h * 0.16f)), WithAlpha(p.ink, 200)}, w * 0.36f, h * 0.82f,
                        int(w * 0.62f));
    Whole(c, Circle(w * 0.86f, h / 2, h * 0.08f), Flat(Darker(p.paper, 0.5f)));
}

// Sky, a far hill and a near field: what a drawing stands in when it has no ground of its own.
void Landscape(Canvas& c, float left, float top, float w, float h, Dice& dice)
{
    // y stays below h in this paint, so both gradient fractions lie within 0..1 without a clamp.
    c.PaintArea(int(left), int(top), int(w), int(h), [&](float, float y) {
        return y < h * 0.6f ? Mix({118, 160, 206, 255}, {232, 226, 200, 255}, y / (h * 0.6f))
                            : Mix({112, 146, 84, 255}, {70, 100, 56, 255}, (y - h * 0.6f) / (h * 0.4f));
    });
    // hill runs from 0.5 to 0.6. The ellipse's top works out at hill - 0.1 of the height, 0.4 to
    // 0.5, always above the horizon at 0.6.
    const float hill = 0.5f + 0.1f * dice.Unit();
    c.Fill(int(left), int(top), int(w), int(h), Ellipse(w * 0.3f, h * 0.68f, w * 0.6f, h * (0.68f - hill + 0.1f)),
           Flat({128, 156, 120, 255}));
    c.Fill(int(left), int(top), int(w), int(h), Ellipse(w * 0.8f, h * 0.7f, w * 0.5f, h * 0.14f), Flat({100, 136, 80, 255}));
    c.Fill(int(left), int(top), int(w), int(h), Ellipse(w * 0.5f, h * 1.1f, w * 0.8f, h * 0.42f), Flat({84, 118, 62, 255}));
    for (int i = 0; i < 3; ++i) {
        const float cx = w * (0.15f + 0.3f * i + 0.1f * dice.Unit()), cy = h * (0.15f + 0.1f * dice.Unit());
        c.Fill(int(left), int(top), int(w), int(h), Union(Ellipse(cx, cy, w * 0.07f, h * 0.04f), Ellipse(cx + w * 0.05f, cy - h * 0.02f, w * 0.05f, h * 0.04f)),
               Flat({255, 255, 255, 150}));
    }
}

// The drawing over the landscape in the area, standing on the field.
bool Scene(Canvas& c, const PaperPicture& p, float left, float top, float w, float h, Dice& dice, std::string* error)
{
    Landscape(c, left, top, w, h, dice);
    if (p.drawing.empty())
        return true;
    Canvas art(1, 1);
    if (!RenderSvg(p.drawing, int(w * 0.86f), int(h * 0.86f), art, error))
        return false;
    // The drawing's 86 percent leaves 7 on each side; starting 10 from the top, it ends 4 above
    // the bottom.
    c.Draw(art, int(left + w * 0.07f), int(top + h * 0.1f));
    return true;
}

bool Painting(Canvas& c, const PaperPicture& p, Dice& dice, std::string* error)
{
    // The frame is a tenth of the shorter side, but at least 8: 30 for 400 x 300.
    const float w = float(c.Width()), h = float(c.Height()), b = std::max(8.0f, std::min(w, h) * 0.1f);
    if (!Scene(c, p, b, b, w - 2 * b, h - 2 * b, dice, error))
        return false;
    // Varnish: warm the picture a little.
    Canvas varnish(c.Width(), c.Height());
    Whole(varnish, RoundRect(b, b, w - b, h - b, 0), Radial(w / 2, h / 2, w * 0.6f, {255, 220, 150, 30}, {80, 50, 20, 70}));
    c.Draw(varnish, 0, 0);
    // A gilt frame: an outer moulding lit from the top left, a bead, an inner shadow.
    const Shape frame = Minus(RoundRect(0, 0, w, h, 2), RoundRect(b, b, w - b, h - b, 0));
    Whole(c, frame, [=](float x, float y) {
        const float t = (x / w + y / h) / 2;
        // The distance to the nearest outer edge, as a share of b, drives a half sine: 0 at both
        // edges of the rail and 1 along its middle.
        const float ridge = std::fabs(std::sin(std::min({x, y, w - x, h - y}) / b * float(M_PI)));
        // t is 0 at the top left and 1 at the bottom right, so the sum stays in 0..1; the middle
        // of the rail is brighter than its edges by 0.3 of the range.
        return Mix(Lighter(kGold, 0.35f), Darker(kGold, 0.45f), t * 0.7f + (1 - ridge) * 0.3f);
    });
    Whole(c, Minus(RoundRect(b * 0.45f, b * 0.45f, w - b * 0.45f, h - b * 0.45f, 1), RoundRect(b * 0.55f, b * 0.55f, w - b * 0.55f, h - b * 0.55f, 1)),
          Flat(Darker(kGold, 0.5f)));
    Whole(c, Minus(RoundRect(b - 2, b - 2, w - b + 2, h - b + 2, 0), RoundRect(b, b, w - b, h - b, 0)), Flat({60, 40, 14, 255}));
    Whole(c, Minus(RoundRect(0, 0, w, h, 2), RoundRect(1, 1, w - 1, h - 1, 2)), Flat({70, 46, 14, 255}));
    if (!p.text.empty()) {
        // A small brass plate on the lower rail, engraved.
        const int size = std::max(6, int(b * 0.55f));
        // The plate grows with the text, 5 pixels spare at each end. It covers 15 to 85 percent of
        // the rail, with the letters centred on h - b / 2, its middle.
        const float pw = float(MeasureText(p.text, FontFace::Serif, size)) + 10;
        Whole(c, RoundRect(w / 2 - pw / 2, h - b * 0.85f, w / 2 + pw / 2, h - b * 0.15f, 1), Vertical({250, 226, 150, 255}, {170, 130, 50, 255}, h));
        DrawTextCentred(c, p.text, {FontFace::Serif, size, {60, 40, 14, 255}}, w / 2, h - b / 2);
    }
    return true;
}

bool Photo(Canvas& c, const PaperPicture& p, Dice& dice, std::string* error)
{
    const float w = float(c.Width()), h = float(c.Height()), b = 6;
    Whole(c, RoundRect(0, 0, w, h, 1), Flat(kWhite));
    if (!Scene(c, p, b, b, w - 2 * b, h - 2 * b, dice, error))
        return false;
    // Old print: a sepia cast and a darker edge.
    Canvas tone(c.Width(), c.Height());
    Whole(tone, RoundRect(b, b, w - b, h - b, 0), Radial(w / 2, h / 2, w * 0.7f, {200, 160, 100, 30}, {60, 40, 20, 90}));
    c.Draw(tone, 0, 0);
    // The inner rectangle starts half a pixel in, so along the sides two of the four samples hit
    // and the line comes out at half strength.
    Whole(c, Minus(RoundRect(0, 0, w, h, 1), RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 1)), Flat({160, 150, 130, 255}));
    return true;
}

// Strips of yellowed tape across the corners.
void Tape(Canvas& c)
{
    const float w = float(c.Width()), h = float(c.Height());
    const Colour tape{240, 230, 190, 150};
    // One shape mirrored into the four corners through w - x and h - y. The alpha of 150 lets the
    // paper show through.
    Whole(c, Polygon({{0, 14}, {14, 0}, {34, 8}, {8, 34}}), Flat(tape));
    Whole(c, Polygon({{w, 14}, {w - 14, 0}, {w - 34, 8}, {w - 8, 34}}), Flat(tape));
    Whole(c, Polygon({{0, h - 14}, {14, h}, {34, h - 8}, {8, h - 34}}), Flat(tape));
    Whole(c, Polygon({{w, h - 14}, {w - 14, h}, {w - 34, h - 8}, {w - 8, h - 34}}), Flat(tape));
}

} // namespace

std::vector<std::string> WrapText(const std::string& text, FontFace face, int pixelHeight, int maxWidth)
{
    std::vector<std::string> lines;
    for (const std::string& part : SplitAt(text, "\\n")) {
        std::string line;
        for (const std::string& word : SplitAt(part, " ")) {
            if (word.empty())
                continue;
            const std::string longer = line.empty() ? word : line + " " + word;
            // A word too wide for a line by itself is never broken; it stands alone and sticks
            // out.
            if (!line.empty() && MeasureText(longer, face, pixelHeight) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // Pushed even when empty, so that a blank line keeps its height and the result has at
        // least one line.
        lines.push_back(line);
    }
    return lines;
}

bool DrawPaper(const PaperPicture& p, Canvas& out, std::string* error)
{
    out = Canvas(p.width, p.height);
    Dice dice(p.seed);
    if (p.taped) {
        // Draws the untaped picture by a call to itself, which seeds a new Dice the same way, so
        // the paper under the tape equals the untaped one. Clearing taped in the copy ends the
        // recursion after one level.
        PaperPicture untaped = p;
        untaped.taped = false;
        if (!DrawPaper(untaped, out, error))
            return false;
        Tape(out);
        return true;
    }
    switch (p.kind) {
    case PaperKind::Letter:
        Letter(out, p, dice);
        return true;
    case PaperKind::Telegram:
        Telegram(out, p, dice);
        return true;
    case PaperKind::Note:
        Note(out, p, dice);
        return true;
    case PaperKind::Postcard:
    case PaperKind::PlainPostcard:
        Postcard(out, p, dice, p.kind == PaperKind::Postcard);
        return true;
    case PaperKind::Brochure:
        Brochure(out, p, dice);
        return true;
    case PaperKind::Ticket:
        Ticket(out, p, dice);
        return true;
    case PaperKind::Painting:
        // Only these two kinds go through Scene, so apart from a taped sheet of them no other can
        // return false. A false leaves out partly painted.
        return Painting(out, p, dice, error);
    case PaperKind::Photo:
        return Photo(out, p, dice, error);
    }
    return true;
}

} // namespace qg::tools
