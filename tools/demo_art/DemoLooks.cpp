#include "tools/demo_art/DemoLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/CanvasText.h"
#include "tools/art/PaperPicture.h"
#include "tools/art/PuzzlePainter.h"
#include "tools/art/ScenePainter.h"

namespace qg::tools {
namespace {

const Colour kCream{252, 244, 224, 255};
const Colour kInk{62, 42, 28, 255};

struct Context {
    const ArtEntry& e;
    Canvas& c;
    Dice dice;
    float w, h;

    // The look's n-th colour, else one chosen by the id.
    Colour Param(size_t n, Colour fallback) const
    {
        Colour out = fallback;
        if (n < e.params.size())
            ParseColour(e.params[n], out);
        return out;
    }
    Colour Chosen() const
    {
        static const Colour palette[] = {{178, 74, 60, 255},  {60, 110, 170, 255}, {200, 160, 60, 255},
                                         {80, 140, 90, 255},  {140, 90, 160, 255}, {190, 120, 70, 255},
                                         {70, 150, 150, 255}, {160, 70, 110, 255}, {110, 120, 60, 255},
                                         {90, 90, 140, 255},  {180, 140, 110, 255}, {60, 90, 70, 255}};
        return palette[SeedOf(e.id == "-" ? e.path : e.id) % 12];
    }
    void Label(FontFace face, float cy, int pixelHeight, Colour colour, Colour shadow = {0, 0, 0, 0}, float maxWidth = 0) const
    {
        if (e.label.empty())
            return;
        const int fit = static_cast<int>(maxWidth > 0 ? maxWidth : w - 8);
        DrawTextCentred(c, e.label, {face, std::max(pixelHeight, 6), colour, shadow, std::max(1, pixelHeight / 14)}, w / 2, cy,
                        std::max(fit, 8));
    }
};

void Room(Context& x)
{
    const Colour wall = x.Param(0, {120, 96, 74, 255}), floor = x.Param(1, Darker(wall, 0.45f));
    const float horizon = x.h * 0.62f;
    x.c.PaintArea(0, 0, x.c.Width(), x.c.Height(), [&](float, float y) {
        return y < horizon ? Mix(Lighter(wall, 0.15f), Darker(wall, 0.2f), y / horizon)
                           : Mix(Lighter(floor, 0.1f), Darker(floor, 0.35f), (y - horizon) / (x.h - horizon));
    });
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(0, horizon - 6, x.w, horizon, 0), Flat(Darker(wall, 0.5f)));
    const int windows = 1 + x.dice.Below(2);
    for (int i = 0; i < windows; ++i) {
        const float wx = x.w * (0.18f + 0.5f * i + 0.1f * x.dice.Unit()), ww = x.w * 0.14f, top = x.h * 0.12f;
        const float bottom = horizon * 0.7f;
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(wx - 6, top - 6, wx + ww + 6, bottom + 6, 4), Flat(Darker(wall, 0.55f)));
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(wx, top, wx + ww, bottom, 2),
                 Vertical({190, 214, 232, 255}, {236, 226, 196, 255}, bottom));
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Union(RoundRect(wx + ww / 2 - 2, top, wx + ww / 2 + 2, bottom, 0),
                                                        RoundRect(wx, (top + bottom) / 2 - 2, wx + ww, (top + bottom) / 2 + 2, 0)),
                 Flat(Darker(wall, 0.55f)));
    }
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ellipse(x.w * 0.5f, x.h * 0.84f, x.w * 0.26f, x.h * 0.07f), Flat(WithAlpha(x.Chosen(), 200)));
    const int pieces = 3 + x.dice.Below(3);
    for (int i = 0; i < pieces; ++i) {
        const float pw = x.w * (0.08f + 0.1f * x.dice.Unit()), ph = x.h * (0.12f + 0.22f * x.dice.Unit());
        const float px = x.w * (0.04f + 0.9f * x.dice.Unit()) - pw / 2, base = horizon + x.h * 0.06f * x.dice.Unit();
        const Colour wood = Darker(Mix(x.Chosen(), {92, 58, 34, 255}, 0.6f), 0.1f * i);
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(px, base - ph, px + pw, base, std::min(pw, ph) * 0.08f),
                 Vertical(Lighter(wood, 0.15f), Darker(wood, 0.3f), base));
    }
    x.Label(FontFace::SerifBold, x.h * 0.05f, static_cast<int>(x.h / 24), kCream, {0, 0, 0, 180}, x.w * 0.6f);
}

void Outdoor(Context& x)
{
    const Colour sky = x.Param(0, {110, 150, 200, 255}), ground = x.Param(1, {70, 110, 60, 255});
    const float horizon = x.h * 0.58f;
    x.c.PaintArea(0, 0, x.c.Width(), x.c.Height(), [&](float, float y) {
        return y < horizon ? Mix(Darker(sky, 0.2f), Lighter(sky, 0.45f), y / horizon)
                           : Mix(ground, Darker(ground, 0.4f), (y - horizon) / (x.h - horizon));
    });
    for (int i = 0; i < 3; ++i) {
        const float cx = x.w * (0.15f + 0.35f * i + 0.1f * x.dice.Unit());
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ellipse(cx, horizon + 10, x.w * 0.28f, x.h * (0.1f + 0.06f * x.dice.Unit())),
                 Flat(Mix(ground, sky, 0.25f + 0.1f * i)));
    }
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ellipse(x.w * 0.7f, x.h * 0.8f, x.w * 0.2f, x.h * 0.07f), Flat({120, 164, 190, 255}));
    const int trees = 4 + x.dice.Below(4);
    for (int i = 0; i < trees; ++i) {
        const float tx = x.w * x.dice.Unit(), r = x.h * (0.05f + 0.05f * x.dice.Unit()), base = horizon + x.h * 0.2f * x.dice.Unit();
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(tx - r * 0.15f, base - r * 1.6f, tx + r * 0.15f, base, 1), Flat({70, 50, 34, 255}));
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(tx, base - r * 1.8f, r), Flat(Darker(ground, 0.2f + 0.2f * x.dice.Unit())));
    }
    x.Label(FontFace::SerifBold, x.h * 0.06f, static_cast<int>(x.h / 20), kCream, {0, 0, 0, 180}, x.w * 0.7f);
}

// A zoom view's backdrop: its last 4 columns and rows fall outside the frame, so the art sits
// in the rest; a 300 x 300 one is round, as its frame is.
void Zoom(Context& x)
{
    const Colour base = x.Param(0, Mix(x.Chosen(), {60, 50, 40, 255}, 0.5f));
    const float w = x.w - 4, h = x.h - 4;
    const bool round = x.e.width == 300 && x.e.height == 300;
    const Shape area = round ? Circle(w / 2, h / 2, w / 2) : RoundRect(0, 0, w, h, 4);
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), area, Radial(w / 2, h / 2, std::max(w, h) * 0.7f, Lighter(base, 0.35f), Darker(base, 0.35f)));
    const Shape inner = round ? Ring(w / 2, h / 2, w / 2 - 10, w / 2 - 13) : Minus(RoundRect(10, 10, w - 10, h - 10, 3), RoundRect(13, 13, w - 13, h - 13, 2));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), inner, Flat(WithAlpha(Lighter(base, 0.5f), 160)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ellipse(w / 2, h * 0.62f, w * 0.28f, h * 0.12f), Flat(WithAlpha(Darker(base, 0.5f), 150)));
    x.Label(FontFace::Serif, h * 0.2f, static_cast<int>(std::min(w, h) / 12), kCream, {0, 0, 0, 160}, w * 0.7f);
}

void Object(Context& x, bool round)
{
    const Colour body = x.Param(0, x.Chosen());
    const float r = std::min(x.w, x.h) / 6;
    const Shape outer = round ? Ellipse(x.w / 2, x.h / 2, x.w / 2 - 1, x.h / 2 - 1) : RoundRect(1, 1, x.w - 1, x.h - 1, r);
    const Shape inner = round ? Ellipse(x.w / 2, x.h / 2, x.w / 2 - 3, x.h / 2 - 3) : RoundRect(3, 3, x.w - 3, x.h - 3, std::max(r - 2, 1.0f));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), outer, Flat(Darker(body, 0.5f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), inner, Vertical(Lighter(body, 0.3f), Darker(body, 0.2f), x.h));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ellipse(x.w * 0.36f, x.h * 0.28f, x.w * 0.2f, x.h * 0.1f), Flat({255, 255, 255, 70}));
    // A single symbol (an arrow, a letter) is what the piece shows, so it fills the piece.
    const bool symbol = !x.e.label.empty() && (x.e.label.size() == 1 || (x.e.label.size() <= 4 && static_cast<unsigned char>(x.e.label[0]) >= 0xC0));
    x.Label(FontFace::SansBold, x.h / 2, static_cast<int>(symbol ? x.h * 0.55f : std::min(x.h / 3, 18.0f)), kCream, {0, 0, 0, 150}, x.w - 8);
}

// A ring with a notch at twelve o'clock, so that a turn shows.
void RingLook(Context& x)
{
    const Colour body = x.Param(0, x.Chosen());
    const float cx = x.w / 2, cy = x.h / 2, outer = std::min(cx, cy) - 1, inner = outer * 0.72f;
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ring(cx, cy, outer, inner), Flat(Darker(body, 0.45f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ring(cx, cy, outer - 2, inner + 2), Radial(cx, cy - outer, outer * 2, Lighter(body, 0.35f), Darker(body, 0.15f)));
    const float notch = (outer - inner) * 0.35f;
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Polygon({{cx - notch, cy - outer + 2}, {cx + notch, cy - outer + 2}, {cx, cy - inner - 2}}),
             Flat(kCream));
    for (int i = 1; i < 12; ++i) {
        const float a = static_cast<float>(i * M_PI / 6), m = (outer + inner) / 2;
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(cx + m * std::sin(a), cy - m * std::cos(a), notch * 0.35f), Flat(Darker(body, 0.4f)));
    }
}

// A border of a few pixels, open inside: a highlight laid over what lies under it.
void OutlineLook(Context& x)
{
    const Colour colour = x.Param(0, x.Chosen());
    const float b = std::max(2.0f, std::min(x.w, x.h) * 0.06f);
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Minus(RoundRect(0, 0, x.w, x.h, b), RoundRect(b, b, x.w - b, x.h - b, b / 2)),
             Flat(colour));
}

// Splits a label at a separator: "X./XX" into its rows, "a b" into its words, a card's text at
// its written "\n" into lines.
std::vector<std::string> SplitLabel(const std::string& label, const std::string& separator)
{
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t at = label.find(separator, start);
        parts.push_back(label.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + separator.size();
    }
    return parts;
}

// One raised square cell: a dark rim and a lit face.
void RaisedCell(Context& x, float left, float top, float right, float bottom, Colour body)
{
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(left, top, right, bottom, 3), Flat(Darker(body, 0.5f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(left + 2, top + 2, right - 2, bottom - 2, 2),
             Vertical(Lighter(body, 0.3f), Darker(body, 0.2f), bottom - top));
}

// A piece of square cells, its shape given by the label: rows from the top separated by "/",
// X a cell and anything else an empty place. The cells fill the height; 7 pixels stay free left
// and right of them. Transparent around the cells, so that only the cells are hit.
void CellsLook(Context& x)
{
    const std::vector<std::string> rows = SplitLabel(x.e.label, "/");
    size_t columns = 1;
    for (const std::string& row : rows)
        columns = std::max(columns, row.size());
    const float margin = 7, cw = (x.w - 2 * margin) / static_cast<float>(columns), ch = x.h / static_cast<float>(rows.size());
    const Colour body = x.Param(0, x.Chosen());
    for (size_t m = 0; m < rows.size(); ++m)
        for (size_t k = 0; k < rows[m].size(); ++k)
            if (rows[m][k] == 'X') {
                const float left = margin + cw * static_cast<float>(k), top = ch * static_cast<float>(m);
                RaisedCell(x, left, top, left + cw, top + ch, body);
            }
}

// A board or a drawn pattern of cells filling the picture: rows from the top separated by "/",
// X a dark cell and "." a light one, each with a thin line around it; "-" or a blank is no cell
// (transparent) and any other character is written in its place, a heading of a row or column.
void PatternLook(Context& x)
{
    const std::vector<std::string> rows = SplitLabel(x.e.label, "/");
    size_t columns = 1;
    for (const std::string& row : rows)
        columns = std::max(columns, row.size());
    const float cw = x.w / static_cast<float>(columns), ch = x.h / static_cast<float>(rows.size());
    const Colour light = x.Param(0, {236, 226, 200, 255}), dark = x.Param(1, {40, 34, 30, 255});
    const Colour line = Darker(Mix(light, dark, 0.5f), 0.3f);
    for (size_t m = 0; m < rows.size(); ++m)
        for (size_t k = 0; k < rows[m].size(); ++k) {
            const char cell = rows[m][k];
            const float left = cw * static_cast<float>(k), top = ch * static_cast<float>(m);
            if (cell == '-' || cell == ' ')
                continue;
            if (cell != 'X' && cell != '.') {
                DrawTextCentred(x.c, std::string(1, cell), {FontFace::SansBold, static_cast<int>(std::min(cw, ch) * 0.8f), dark, {0, 0, 0, 0}, 1},
                                left + cw / 2, top + ch / 2, static_cast<int>(cw));
                continue;
            }
            x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(left, top, left + cw, top + ch, 0), Flat(line));
            x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(left + 1, top + 1, left + cw - 1, top + ch - 1, 0),
                     Flat(cell == 'X' ? dark : light));
        }
}

// A drawn figure: the label's words are dots "x,y,r", lines "x1,y1-x2,y2" and bowed lines
// "x1,y1~x2,y2" in the picture's pixels, in the ink colour over the ground colour (a ground with no alpha leaves the picture
// clear around the figure). Lines go under the dots.
void FigureLook(Context& x)
{
    const Colour ground = x.Param(0, {28, 36, 64, 255}), ink = x.Param(1, {240, 222, 160, 255});
    if (ground.a > 0) {
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(0, 0, x.w, x.h, 4), Flat(Darker(ground, 0.4f)));
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(3, 3, x.w - 3, x.h - 3, 3),
                 Radial(x.w / 2, x.h / 2, std::max(x.w, x.h) * 0.7f, Lighter(ground, 0.2f), ground));
    }
    std::vector<float> dots;
    for (const std::string& word : SplitLabel(x.e.label, " ")) {
        float a = 0, b = 0, c = 0, d = 0;
        char joint = 0;
        if (std::sscanf(word.c_str(), "%f,%f%c%f,%f", &a, &b, &joint, &c, &d) == 5 && (joint == '-' || joint == '~')) {
            // A bowed line ("~") bends to its left by a fifth of its length, so that lines along one
            // row pass beside the dots between their ends instead of through them.
            const float bow = joint == '~' ? 0.2f : 0.0f, mx = (a + c) / 2 - (d - b) * bow, my = (b + d) / 2 + (c - a) * bow;
            Pt from{a, b};
            for (int i = 1; i <= 12; ++i) {
                const float t = static_cast<float>(i) / 12, u = 1 - t;
                const Pt to{u * u * a + 2 * u * t * mx + t * t * c, u * u * b + 2 * u * t * my + t * t * d};
                x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Segment(from, to, 3), Flat(Darker(ink, 0.25f)));
                from = to;
            }
        } else if (std::sscanf(word.c_str(), "%f,%f,%f", &a, &b, &c) == 3)
            dots.insert(dots.end(), {a, b, c});
    }
    for (size_t i = 0; i + 2 < dots.size(); i += 3) {
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(dots[i], dots[i + 1], dots[i + 2]), Flat(Darker(ink, 0.45f)));
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(dots[i], dots[i + 1], std::max(dots[i + 2] - 2, 1.0f)),
                 Radial(dots[i] - dots[i + 2] * 0.3f, dots[i + 1] - dots[i + 2] * 0.3f, dots[i + 2] * 2, Lighter(ink, 0.5f), ink));
    }
}

// A soft halo that fades to clear at its edge: a light laid behind or over what it marks.
void GlowLook(Context& x)
{
    const Colour colour = x.Param(0, {255, 236, 150, 255});
    const float rx = x.w / 2, ry = x.h / 2;
    x.c.PaintArea(0, 0, x.c.Width(), x.c.Height(), [&](float px, float py) {
        const float dx = (px - rx) / rx, dy = (py - ry) / ry, d = std::sqrt(dx * dx + dy * dy);
        const float a = d >= 1 ? 0 : (d < 0.55f ? 1.0f : (1 - d) / 0.45f);
        return WithAlpha(colour, static_cast<uint8_t>(std::lround(a * 230)));
    });
}

// A board tile with a wire from its middle to each edge its label names (N, E, S, W).
void WireLook(Context& x)
{
    const Colour wire = x.Param(0, {230, 180, 70, 255});
    const Colour board{46, 40, 36, 255};
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(1, 1, x.w - 1, x.h - 1, 6), Flat(Darker(board, 0.4f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(3, 3, x.w - 3, x.h - 3, 5), Vertical(Lighter(board, 0.2f), board, x.h));
    const Pt middle{x.w / 2, x.h / 2};
    const float width = x.w * 0.16f;
    for (char side : x.e.label) {
        const Pt edge = side == 'N' ? Pt{x.w / 2, 0} : side == 'S' ? Pt{x.w / 2, x.h} : side == 'E' ? Pt{x.w, x.h / 2} : Pt{0, x.h / 2};
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Segment(middle, edge, width + 4), Flat(Darker(wire, 0.55f)));
        x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Segment(middle, edge, width), Flat(wire));
    }
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(middle.x, middle.y, width * 0.9f), Flat(Lighter(wire, 0.2f)));
}

// Paper with a border. A card without a label is left blank (something is drawn over it); a
// small card or a short label is written large across it (a number, a name); on a larger card
// the label is a title with lines of writing under it, real ones where the label goes on after
// "\n" (one line each), else strokes.
void Card(Context& x)
{
    const Colour paper = x.Param(0, {238, 224, 190, 255}), ink = x.Param(1, kInk);
    x.c.PaintArea(0, 0, x.c.Width(), x.c.Height(), Radial(x.w / 2, x.h / 3, x.w, paper, Darker(paper, 0.15f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Minus(RoundRect(0, 0, x.w, x.h, 0), RoundRect(1, 1, x.w - 1, x.h - 1, 0)), Flat(Darker(paper, 0.45f)));
    const float m = std::min(x.w, x.h) * 0.06f;
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Minus(RoundRect(m, m, x.w - m, x.h - m, 2), RoundRect(m + 1.5f, m + 1.5f, x.w - m - 1.5f, x.h - m - 1.5f, 2)),
             Flat(WithAlpha(ink, 150)));
    if (x.e.label.empty())
        return;
    const std::vector<std::string> lines = SplitLabel(x.e.label, "\\n");
    const std::string& title = lines.front();
    const int fit = static_cast<int>(x.w - m * 4);
    if (lines.size() == 1 && (x.h < 130 || title.size() <= 3)) {
        DrawTextCentred(x.c, title, {FontFace::SerifBold, static_cast<int>(std::min(x.h * 0.5f, 40.0f)), ink, {0, 0, 0, 0}, 1},
                        x.w / 2, x.h / 2, std::max(fit, 8));
        return;
    }
    if (lines.size() > 1) {
        const float top = m * 2, step = (x.h - m * 4) / static_cast<float>(lines.size() + 1);
        // One size for every line of the text, the largest at which the longest fits.
        int size = static_cast<int>(std::min(step * 0.62f, 22.0f));
        for (size_t i = 1; i < lines.size(); ++i)
            size = std::min(size, FitTextHeight(lines[i], FontFace::Serif, size, fit));
        DrawTextCentred(x.c, title, {FontFace::SerifBold, static_cast<int>(size * 1.2f), ink, {0, 0, 0, 0}, 1}, x.w / 2, top + step * 0.6f, fit);
        for (size_t i = 1; i < lines.size(); ++i)
            DrawTextCentred(x.c, lines[i], {FontFace::Serif, size, ink, {0, 0, 0, 0}, 1}, x.w / 2, top + step * (0.6f + i), fit);
        return;
    }
    // A few lines of "writing" under the title.
    for (int i = 0; i < 4; ++i) {
        const float y = x.h * (0.55f + 0.09f * i);
        if (y < x.h - m * 2)
            x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(m * 2, y, x.w - m * 2 - x.w * 0.1f * (i % 2), y + 1.5f, 0.5f),
                     Flat(WithAlpha(ink, 90)));
    }
    x.Label(FontFace::Serif, x.h * 0.35f, static_cast<int>(std::min(x.h / 7, 30.0f)), ink, {0, 0, 0, 0}, x.w - m * 4);
}

void FrameLook(Context& x)
{
    const Colour picture = x.Param(0, x.Chosen()), wood = x.Param(1, {120, 80, 40, 255});
    const float b = std::min(x.w, x.h) * 0.09f;
    x.c.PaintArea(0, 0, x.c.Width(), x.c.Height(), Vertical(Lighter(wood, 0.25f), Darker(wood, 0.3f), x.h));
    x.c.PaintArea(static_cast<int>(b), static_cast<int>(b), static_cast<int>(x.w - 2 * b), static_cast<int>(x.h - 2 * b),
                  Vertical(Lighter(picture, 0.4f), picture, x.h - 2 * b));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Ellipse(x.w / 2, x.h - b, x.w * 0.45f, x.h * 0.3f), Flat(Darker(picture, 0.35f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(x.w * 0.7f, x.h * 0.35f, std::min(x.w, x.h) * 0.1f), Flat({250, 230, 160, 255}));
    x.Label(FontFace::Serif, x.h - b / 2, static_cast<int>(std::max(b * 0.8f, 7.0f)), kCream, {0, 0, 0, 160}, x.w - 2 * b);
}

void Icon(Context& x)
{
    const Colour body = x.Param(0, x.Chosen());
    const float r = std::min(x.w, x.h) / 2 - 1;
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(x.w / 2, x.h / 2, r), Flat(Darker(body, 0.5f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Circle(x.w / 2, x.h / 2, r - 2), Radial(x.w * 0.38f, x.h * 0.32f, r * 1.6f, Lighter(body, 0.45f), body));
    x.Label(FontFace::SansBold, x.h / 2, static_cast<int>(x.h / 4), kCream, {0, 0, 0, 150}, x.w - 8);
}

// A paper thing with its writing. A painting's or photograph's label names its drawing below
// the art folder, then after "|" the words on its plate; other kinds write the label.
bool Paper(const ArtEntry& e, const std::string& artFolder, Canvas& out, std::string* error)
{
    static const std::pair<const char*, PaperKind> kinds[] = {
        {"paper-letter", PaperKind::Letter},     {"paper-telegram", PaperKind::Telegram},
        {"paper-note", PaperKind::Note},         {"paper-postcard", PaperKind::Postcard},
        {"paper-postcard-plain", PaperKind::PlainPostcard}, {"paper-brochure", PaperKind::Brochure},
        {"paper-ticket", PaperKind::Ticket},     {"paper-painting", PaperKind::Painting},
        {"paper-photo", PaperKind::Photo},       {"paper-telegram-taped", PaperKind::Telegram}};
    PaperPicture p;
    for (const auto& [name, kind] : kinds)
        if (e.look == name)
            p.kind = kind;
    p.taped = e.look == "paper-telegram-taped";
    p.width = e.width;
    p.height = e.height;
    if (!e.params.empty())
        ParseColour(e.params[0], p.paper);
    if (e.params.size() > 1)
        ParseColour(e.params[1], p.ink);
    p.seed = SeedOf(e.id + "|" + e.path);
    p.text = e.label;
    if (p.kind == PaperKind::Painting || p.kind == PaperKind::Photo) {
        const size_t bar = e.label.find('|');
        const std::string drawing = e.label.substr(0, bar);
        p.text = bar == std::string::npos ? "" : e.label.substr(bar + 1);
        if (!drawing.empty())
            p.drawing = artFolder.empty() ? drawing : artFolder + "/" + drawing;
    }
    return DrawPaper(p, out, error);
}

} // namespace

bool DrawArtEntry(const ArtEntry& e, const std::string& artFolder, Canvas& out, std::string* error)
{
    if (e.look.rfind("paper-", 0) == 0)
        return Paper(e, artFolder, out, error);
    out = DrawArtEntry(e);
    return true;
}

Canvas DrawArtEntry(const ArtEntry& e)
{
    Canvas canvas(e.width, e.height);
    Context x{e, canvas, Dice(SeedOf(e.id + "|" + e.path)), float(e.width), float(e.height)};
    const std::string& look = e.look;
    // An adventure scene's backdrop (id CODE_BACK) has its own painting where one exists.
    const size_t back = e.id.size() > 5 ? e.id.size() - 5 : 0;
    if (look == "room" && back > 0 && e.id.compare(back, 5, "_BACK") == 0 &&
        PaintSceneBackdrop(e.id.substr(0, back), canvas, QG_CLIPART_DIR))
        return canvas;
    // A place of the travel map (IMG_MAP_HUB_CODE) is a painted view; its title is the map's.
    if (look == "frame" && e.id.rfind("IMG_MAP_HUB_", 0) == 0 && PaintHubPicture(e.id.substr(12), canvas))
        return canvas;
    if (look == "room")
        Room(x);
    else if (look == "menu")
        PaintMenuBackdrop(canvas);
    else if (look == "outdoor")
        Outdoor(x);
    else if (look == "zoom" && !PaintZoomBackdrop(e.id, canvas))
        Zoom(x);
    else if (look == "object" || look == "round")
        Object(x, look == "round");
    else if (look == "ring")
        RingLook(x);
    else if (look == "outline")
        OutlineLook(x);
    else if (look == "cells")
        CellsLook(x);
    else if (look == "wire")
        WireLook(x);
    else if (look == "pattern")
        PatternLook(x);
    else if (look == "figure")
        FigureLook(x);
    else if (look == "glow")
        GlowLook(x);
    else if (look == "card")
        Card(x);
    else if (look == "frame")
        FrameLook(x);
    else if (look == "puzzle") {
        std::vector<Colour> colours;
        for (size_t n = 0; n < e.params.size(); ++n)
            colours.push_back(x.Param(n, {}));
        return PaintPuzzleArt(e.label, e.width, e.height, colours);
    } else if (look == "icon")
        Icon(x);
    else if (look == "mask")
        canvas.PaintArea(0, 0, e.width, e.height, Flat({255, 255, 255, 255}));
    else if (look == "flat" || look == "gradient") {
        const Colour top = x.Param(0, {128, 128, 128, 255});
        canvas.PaintArea(0, 0, e.width, e.height, look == "flat" ? Flat(top) : Vertical(top, x.Param(1, Darker(top, 0.5f)), x.h));
        x.Label(FontFace::Sans, x.h / 2, static_cast<int>(std::min(x.h / 3, 28.0f)), kCream, {0, 0, 0, 150});
    } else if (look == "text") {
        x.Label(FontFace::SerifBold, x.h / 2, static_cast<int>(x.h * 0.7f), x.Param(0, kCream), {0, 0, 0, 160});
    }
    return canvas;
}

} // namespace qg::tools
