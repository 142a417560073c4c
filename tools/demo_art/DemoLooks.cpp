#include "tools/demo_art/DemoLooks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/art/CanvasText.h"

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
    x.Label(FontFace::SansBold, x.h / 2, static_cast<int>(std::min(x.h / 3, 18.0f)), kCream, {0, 0, 0, 150}, x.w - 8);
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

// A piece of square cells, its shape given by the label: rows from the top separated by "/",
// X a cell and anything else an empty place. The cells fill the height; 7 pixels stay free left
// and right of them. Transparent around the cells, so that only the cells are hit.
void CellsLook(Context& x)
{
    std::vector<std::string> rows;
    for (size_t start = 0;;) {
        const size_t slash = x.e.label.find('/', start);
        rows.push_back(x.e.label.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    size_t columns = 1;
    for (const std::string& row : rows)
        columns = std::max(columns, row.size());
    const float margin = 7, cw = (x.w - 2 * margin) / static_cast<float>(columns), ch = x.h / static_cast<float>(rows.size());
    const Colour body = x.Param(0, x.Chosen());
    for (size_t m = 0; m < rows.size(); ++m) {
        for (size_t k = 0; k < rows[m].size(); ++k) {
            if (rows[m][k] != 'X')
                continue;
            const float left = margin + cw * static_cast<float>(k), top = ch * static_cast<float>(m);
            x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(left, top, left + cw, top + ch, 3), Flat(Darker(body, 0.5f)));
            x.c.Fill(0, 0, x.c.Width(), x.c.Height(), RoundRect(left + 2, top + 2, left + cw - 2, top + ch - 2, 2),
                     Vertical(Lighter(body, 0.3f), Darker(body, 0.2f), ch));
        }
    }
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

void Card(Context& x)
{
    const Colour paper = x.Param(0, {238, 224, 190, 255}), ink = x.Param(1, kInk);
    x.c.PaintArea(0, 0, x.c.Width(), x.c.Height(), Radial(x.w / 2, x.h / 3, x.w, paper, Darker(paper, 0.15f)));
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Minus(RoundRect(0, 0, x.w, x.h, 0), RoundRect(1, 1, x.w - 1, x.h - 1, 0)), Flat(Darker(paper, 0.45f)));
    const float m = std::min(x.w, x.h) * 0.06f;
    x.c.Fill(0, 0, x.c.Width(), x.c.Height(), Minus(RoundRect(m, m, x.w - m, x.h - m, 2), RoundRect(m + 1.5f, m + 1.5f, x.w - m - 1.5f, x.h - m - 1.5f, 2)),
             Flat(WithAlpha(ink, 150)));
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

} // namespace

Canvas DrawArtEntry(const ArtEntry& e)
{
    Canvas canvas(e.width, e.height);
    Context x{e, canvas, Dice(SeedOf(e.id + "|" + e.path)), float(e.width), float(e.height)};
    const std::string& look = e.look;
    if (look == "room")
        Room(x);
    else if (look == "outdoor")
        Outdoor(x);
    else if (look == "zoom")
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
    else if (look == "card")
        Card(x);
    else if (look == "frame")
        FrameLook(x);
    else if (look == "icon")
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
