// Draws the game's fixed interface pictures: the inventory bar, arrows, coin and skip buttons
// with their rings, zoom frames, bubbles, the hint ring, icons, popup borders, the found line,
// the journal and map pages, dialog panels and the menu pictures. One row of the table below
// is one picture; frames of a strip lie side by side with 2-pixel gutters unless the row says
// cells (packed without gutters).
//
//   make_ui_art [--fonts DIR] OUTDIR      (OUTDIR is the Resources staging folder)
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/Dice.h"
#include "tools/art/Canvas.h"
#include "tools/art/CanvasText.h"
#include "tools/art/PictureFile.h"
#include "tools/art/WidgetLook.h"

namespace {

using namespace qg::tools;

const Colour kBrass{198, 156, 74, 255};
const Colour kWood{92, 58, 34, 255};
const Colour kDarkWood{50, 31, 19, 255};
const Colour kParchment{238, 224, 190, 255};
// Dialog panels are dark, so that their beige texts read.
const Colour kDialogPaper{70, 46, 30, 255};
const Colour kInk{62, 42, 28, 255};
const Colour kNavy{28, 38, 68, 255};
const Colour kGreen{52, 92, 66, 255};
const Colour kCream{252, 244, 224, 255};

// Draws frame `frame` of a picture into the frame's area at (left, 0), w x h.
using FrameDraw = std::function<void(Canvas& c, int left, int frame, int w, int h)>;

enum class Layout { Single, Strip, Cells };

struct UiPicture {
    const char* id;   // the image id Global\Images.xml gives it, or "" for a picture used by path
    const char* path; // below the staging folder's Data folder
    int width, height; // of one frame
    int frames;
    Layout layout;
    FrameDraw draw;
    PictureType type = PictureType::Png;
};

Look LookOf(int frame) { return kButtonLooks[frame % 4]; }

// A shape moved by (dx, dy): shapes are written in frame coordinates, a pressed face sinks.
Shape Moved(Shape s, float dx, float dy)
{
    const float l = s.left + dx, t = s.top + dy, r = s.right + dx, b = s.bottom + dy;
    return Shape([s = std::move(s), dx, dy](float x, float y) { return s(x - dx, y - dy); }, l, t, r, b);
}

// --- Buttons and their pictograms.

FrameDraw Button(Colour base, float radius)
{
    return [=](Canvas& c, int left, int frame, int w, int h) {
        const Look look = LookOf(frame);
        Bevel(c, left, w, h, Face(base, look), look, radius);
    };
}

// A bevelled button with a pictogram in ink over it.
FrameDraw IconButton(Colour base, float radius, std::function<Shape(int w, int h)> icon, Colour ink = kCream)
{
    return [=](Canvas& c, int left, int frame, int w, int h) {
        const Look look = LookOf(frame);
        Bevel(c, left, w, h, Face(base, look), look, radius);
        const float d = look == Look::Pressed ? 1.0f : 0.0f;
        const Colour i = look == Look::Disabled ? Colour{150, 150, 150, 180} : ink;
        c.Fill(left, 0, w, h, Moved(icon(w, h), d, d), Flat(i));
    };
}

// A round brass button with a pictogram.
FrameDraw RoundButton(Colour base, std::function<Shape(int w, int h)> icon, Colour ink = kDarkWood)
{
    return [=](Canvas& c, int left, int frame, int w, int h) {
        const Look look = LookOf(frame);
        const Colour face = Face(base, look);
        const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f - 1;
        c.Fill(left, 0, w, h, Circle(cx, cy, r + 0.5f), Flat(Darker(face, 0.5f)));
        const Colour top = look == Look::Pressed ? Darker(face, 0.15f) : Lighter(face, 0.35f);
        const Colour bottom = look == Look::Pressed ? Lighter(face, 0.1f) : Darker(face, 0.2f);
        c.Fill(left, 0, w, h, Circle(cx, cy, r - 1.5f), Vertical(top, bottom, float(h)));
        const float d = look == Look::Pressed ? 1.0f : 0.0f;
        const Colour i = look == Look::Disabled ? Colour{120, 120, 120, 170} : ink;
        c.Fill(left, 0, w, h, Moved(icon(w, h), d, d), Flat(i));
    };
}

Shape ArrowIcon(int w, int h, bool right)
{
    const float cx = w / 2.0f, cy = h / 2.0f, s = std::min(w, h) * 0.22f;
    return right ? Polygon({{cx - s * 0.7f, cy - s}, {cx + s, cy}, {cx - s * 0.7f, cy + s}})
                 : Polygon({{cx + s * 0.7f, cy - s}, {cx - s, cy}, {cx + s * 0.7f, cy + s}});
}

Shape UpDownArrowIcon(int w, int h, bool down)
{
    const float cx = w / 2.0f, cy = h / 2.0f, s = std::min(w, h) * 0.22f;
    return down ? Polygon({{cx - s, cy - s * 0.7f}, {cx + s, cy - s * 0.7f}, {cx, cy + s}})
                : Polygon({{cx - s, cy + s * 0.7f}, {cx + s, cy + s * 0.7f}, {cx, cy - s}});
}

// A plus (or, closed, a minus) for a list row that opens and closes.
Shape PlusMinusIcon(int w, int h, bool plus)
{
    const float cx = w / 2.0f, cy = h / 2.0f, s = std::min(w, h) * 0.26f, t = std::min(w, h) * 0.14f;
    const Shape bar = Segment({cx - s, cy}, {cx + s, cy}, t);
    return plus ? Union(bar, Segment({cx, cy - s}, {cx, cy + s}, t)) : bar;
}

Shape CrossIcon(int w, int h)
{
    const float s = std::min(w, h) * 0.22f, cx = w / 2.0f, cy = h / 2.0f, t = std::min(w, h) * 0.12f;
    return Union(Segment({cx - s, cy - s}, {cx + s, cy + s}, t), Segment({cx + s, cy - s}, {cx - s, cy + s}, t));
}

Shape BookIcon(int w, int h)
{
    const float cx = w / 2.0f, cy = h / 2.0f, s = h * 0.28f;
    return Minus(Union(RoundRect(cx - s * 1.5f, cy - s, cx - 1, cy + s, 2), RoundRect(cx + 1, cy - s, cx + s * 1.5f, cy + s, 2)),
                 Segment({cx - s * 1.2f, cy - s * 0.4f}, {cx - s * 0.3f, cy - s * 0.4f}, 1.5f));
}

Shape MenuIcon(int w, int h)
{
    const float cx = w / 2.0f, cy = h / 2.0f, s = h * 0.26f;
    Shape bars = RoundRect(cx - s * 1.3f, cy - s, cx + s * 1.3f, cy - s + 4, 2);
    bars = Union(bars, RoundRect(cx - s * 1.3f, cy - 2, cx + s * 1.3f, cy + 2, 2));
    return Union(bars, RoundRect(cx - s * 1.3f, cy + s - 4, cx + s * 1.3f, cy + s, 2));
}

Shape MapIcon(int w, int h)
{
    const float cx = w / 2.0f, cy = h / 2.0f, s = h * 0.3f;
    return Minus(Polygon({{cx - s * 1.5f, cy - s * 0.8f}, {cx - s * 0.5f, cy - s}, {cx + s * 0.5f, cy - s * 0.8f},
                          {cx + s * 1.5f, cy - s}, {cx + s * 1.5f, cy + s * 0.8f}, {cx + s * 0.5f, cy + s},
                          {cx - s * 0.5f, cy + s * 0.8f}, {cx - s * 1.5f, cy + s}}),
                 Union(Segment({cx - s * 0.5f, cy - s}, {cx - s * 0.5f, cy + s * 0.8f}, 1.5f),
                       Segment({cx + s * 0.5f, cy - s * 0.8f}, {cx + s * 0.5f, cy + s}, 1.5f)));
}

Shape QuestionIcon(int w, int h)
{
    const float cx = w / 2.0f, cy = h / 2.0f, s = std::min(w, h) * 0.22f;
    Shape hook = Minus(Ring(cx, cy - s * 0.55f, s * 0.9f, s * 0.9f - s * 0.42f),
                       Polygon({{cx - s * 2, cy - s * 0.3f}, {cx, cy - s * 0.3f}, {cx - s * 2, cy + s * 2}}));
    hook = Union(hook, Segment({cx + s * 0.15f, cy + s * 0.2f}, {cx, cy + s * 0.6f}, s * 0.42f));
    return Union(hook, Circle(cx, cy + s * 1.15f, s * 0.26f));
}

Shape SkipIcon(int w, int h)
{
    const float cx = w / 2.0f - 1, cy = h / 2.0f - 1, s = std::min(w, h) * 0.055f;
    Shape a = Polygon({{cx - s * 2.2f, cy - s * 1.4f}, {cx - s * 0.2f, cy}, {cx - s * 2.2f, cy + s * 1.4f}});
    Shape b = Polygon({{cx - s * 0.2f, cy - s * 1.4f}, {cx + s * 1.8f, cy}, {cx - s * 0.2f, cy + s * 1.4f}});
    return Union(Union(a, b), RoundRect(cx + s * 1.8f, cy - s * 1.4f, cx + s * 2.5f, cy + s * 1.4f, 0.5f));
}

// The skip button: a round face centred where the timer rings sit (49, 49).
FrameDraw SkipButton()
{
    return [](Canvas& c, int left, int frame, int w, int h) {
        const Look look = LookOf(frame);
        const Colour face = Face(kGreen, look);
        c.Fill(left, 0, w, h, Circle(49, 49, 25), Flat(Darker(face, 0.5f)));
        c.Fill(left, 0, w, h, Circle(49, 49, 23.5f), Radial(44, 42, 30, Lighter(face, 0.4f), Darker(face, 0.2f)));
        const float d = look == Look::Pressed ? 1.0f : 0.0f;
        c.Fill(left, 0, w, h, Moved(SkipIcon(w, h), d, d), Flat(look == Look::Disabled ? Colour{140, 140, 140, 200} : kCream));
    };
}

// The hint button's coin: the label (the coin count) is drawn by the button over it.
FrameDraw CoinButton()
{
    return [](Canvas& c, int left, int frame, int w, int h) {
        const Look look = LookOf(frame);
        const Colour gold = Face(Colour{222, 178, 60, 255}, look);
        const float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f - 3;
        if (look == Look::Hover)
            c.Fill(left, 0, w, h, Circle(cx, cy, r + 3), Radial(cx, cy, r + 3, Colour{255, 240, 170, 200}, Colour{255, 240, 170, 0}));
        c.Fill(left, 0, w, h, Circle(cx, cy, r), Flat(Darker(gold, 0.45f)));
        c.Fill(left, 0, w, h, Circle(cx, cy, r - 2), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, Lighter(gold, 0.5f), gold));
        c.Fill(left, 0, w, h, Ring(cx, cy, r - 6, r - 8), Flat(Darker(gold, 0.25f)));
    };
}

// Open or closed padlock: unchecked, unchecked hover, checked, checked hover.
FrameDraw LockCheckBox()
{
    return [](Canvas& c, int left, int frame, int w, int h) {
        const bool locked = frame >= 2;
        const Colour metal = frame % 2 ? Lighter(kBrass, 0.25f) : kBrass;
        const float cx = w / 2.0f;
        const float lift = locked ? 0 : 4;
        c.Fill(left, 0, w, h, Minus(RoundRect(cx - 7, 3 - lift, cx + 7, h * 0.6f - lift, 6), RoundRect(cx - 4, 6 - lift, cx + 4, h * 0.6f, 3)),
               Flat(Darker(metal, 0.3f)));
        c.Fill(left, 0, w, h, RoundRect(cx - 10, h * 0.45f, cx + 10, h - 2.0f, 3), Vertical(Lighter(metal, 0.3f), Darker(metal, 0.2f), float(h)));
        c.Fill(left, 0, w, h, Circle(cx, h * 0.68f, 2.2f), Flat(kDarkWood));
    };
}

// A square box with a tick: unchecked, unchecked hover, checked, checked hover.
FrameDraw TickCheckBox()
{
    return [](Canvas& c, int left, int frame, int w, int h) {
        const Colour rim = frame % 2 ? Lighter(kBrass, 0.3f) : kBrass;
        c.Fill(left, 0, w, h, RoundRect(3, 3, w - 3.0f, h - 3.0f, 4), Flat(Darker(rim, 0.35f)));
        c.Fill(left, 0, w, h, RoundRect(5, 5, w - 5.0f, h - 5.0f, 3), Flat(kCream));
        if (frame >= 2)
            c.Fill(left, 0, w, h, Union(Segment({w * 0.28f, h * 0.52f}, {w * 0.44f, h * 0.7f}, 2.6f),
                                        Segment({w * 0.44f, h * 0.7f}, {w * 0.74f, h * 0.3f}, 2.6f)),
                   Flat(kGreen));
    };
}

// A slider's knob: normal and pressed.
FrameDraw SliderKnob()
{
    return [](Canvas& c, int left, int frame, int w, int h) {
        const Colour face = frame ? Darker(kBrass, 0.15f) : kBrass;
        c.Fill(left, 0, w, h, RoundRect(1, 1, w - 1.0f, h - 1.0f, 5), Flat(Darker(face, 0.45f)));
        c.Fill(left, 0, w, h, RoundRect(3, 3, w - 3.0f, h - 3.0f, 4), Vertical(Lighter(face, 0.35f), Darker(face, 0.2f), float(h)));
    };
}

// The groove a slider's knob runs along.
FrameDraw SliderTrack()
{
    return [](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, RoundRect(0, 0, float(w), float(h), h / 2.0f), Flat(kDarkWood));
        c.Fill(left, 0, w, h, RoundRect(2, 2, w - 2.0f, h - 2.0f, h / 2.0f - 2), Flat(Darker(kWood, 0.2f)));
    };
}

// --- Bars, bubbles, rings and frames.

FrameDraw InventoryBar()
{
    return [](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, RoundRect(0, 2, float(w), float(h), 18), Flat(kDarkWood));
        c.Fill(left, 0, w, h, RoundRect(2, 4, w - 2.0f, h - 2.0f, 16), Vertical(Lighter(kWood, 0.25f), Darker(kWood, 0.25f), float(h)));
        c.Fill(left, 0, w, h, RoundRect(6, 6, w - 6.0f, 8, 1), Flat(WithAlpha(kBrass, 180)));
        // Ten cells of 64 at a pitch of 65 from x 57 (x 187 on screen), top 10.
        for (int k = 0; k < 10; ++k) {
            const float x = 57.0f + 65 * k;
            c.Fill(left, 0, w, h, RoundRect(x - 1, 9, x + 65, 75, 8), Flat(WithAlpha(kBrass, 200)));
            c.Fill(left, 0, w, h, RoundRect(x + 1, 11, x + 63, 73, 7), Vertical(Darker(kWood, 0.55f), Darker(kWood, 0.35f), 74));
        }
        for (float x : {24.0f, w - 24.0f})
            c.Fill(left, 0, w, h, Circle(x, 42, 7), Radial(x - 2, 40, 9, Lighter(kBrass, 0.5f), Darker(kBrass, 0.2f)));
    };
}

// A bubble whose ends (20 pixels each side) are the rounded caps, so the part between them can
// be stretched: it is the same in every column.
FrameDraw Bubble(Colour fill, Colour rim)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, RoundRect(0, 0, float(w), float(h), 18), Flat(rim));
        c.Fill(left, 0, w, h, RoundRect(2, 2, w - 2.0f, h - 2.0f, 16), Vertical(Lighter(fill, 0.12f), Darker(fill, 0.1f), float(h)));
    };
}

FrameDraw GlowRing(Colour colour, float outer, float inner)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        const float cx = w / 2.0f, cy = h / 2.0f, mid = (outer + inner) / 2, half = (outer - inner) / 2 + 6;
        // A soft halo both sides of a bright band.
        c.PaintArea(left, 0, w, h, [=](float x, float y) {
            const float d = std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - mid);
            const float t = std::clamp(1 - d / half, 0.0f, 1.0f);
            return WithAlpha(colour, static_cast<int>(std::lround(150 * t * t)));
        });
        c.Fill(left, 0, w, h, Ring(cx, cy, outer, inner), Flat(colour));
        c.Fill(left, 0, w, h, Ring(cx, cy, mid + 1, mid - 1), Flat(Lighter(colour, 0.6f)));
    };
}

FrameDraw TimerBackground()
{
    return [](Canvas& c, int left, int, int w, int h) {
        const float cx = w / 2.0f, cy = h / 2.0f;
        c.Fill(left, 0, w, h, Circle(cx, cy, 38.5f), Flat(Colour{20, 16, 12, 200}));
        c.Fill(left, 0, w, h, Ring(cx, cy, 36, 30), Flat(Colour{70, 60, 44, 230}));
    };
}

// The charge ring the skip button's pie cuts; centred in its 64 x 62 picture.
FrameDraw TimerProgress()
{
    return [](Canvas& c, int left, int, int w, int h) {
        const float cx = w / 2.0f, cy = h / 2.0f;
        c.Fill(left, 0, w, h, Ring(cx, cy, 31, 25), Radial(cx, cy - 20, 50, Colour{255, 236, 150, 255}, Colour{210, 140, 40, 255}));
    };
}

// Six bonus coins, one per kind, each cell its own colour and star.
FrameDraw BonusCoin()
{
    return [](Canvas& c, int left, int frame, int w, int h) {
        const Colour metals[] = {{222, 178, 60, 255}, {200, 204, 212, 255}, {196, 120, 70, 255},
                                 {90, 170, 120, 255}, {196, 70, 80, 255},   {80, 120, 200, 255}};
        const Colour m = metals[frame % 6];
        const float cx = w / 2.0f, cy = h / 2.0f, r = w / 2.0f - w / 22.0f;
        c.Fill(left, 0, w, h, Circle(cx, cy, r), Flat(Darker(m, 0.45f)));
        c.Fill(left, 0, w, h, Circle(cx, cy, r * 0.92f), Radial(cx - r * 0.35f, cy - r * 0.35f, r * 1.5f, Lighter(m, 0.55f), m));
        c.Fill(left, 0, w, h, Star(cx, cy, r * 0.55f, r * 0.24f, 5 + frame % 3), Flat(Darker(m, 0.3f)));
    };
}

// Zoom frames are opaque inside: the view's backdrop is drawn over them from (4, 4).
FrameDraw ZoomFrame(bool circle)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        if (circle) {
            const float r = w / 2.0f;
            c.Fill(left, 0, w, h, Circle(r, r, r), Flat(kDarkWood));
            c.Fill(left, 0, w, h, Circle(r, r, r - 1.5f), Radial(r, r, r, Lighter(kBrass, 0.3f), Darker(kBrass, 0.2f)));
            c.Fill(left, 0, w, h, Circle(r, r, r - 6), Flat(Colour{34, 28, 24, 255}));
            return;
        }
        c.Fill(left, 0, w, h, RoundRect(0, 0, float(w), float(h), 6), Flat(kDarkWood));
        c.Fill(left, 0, w, h, RoundRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 5), Vertical(Lighter(kBrass, 0.3f), Darker(kBrass, 0.2f), float(h)));
        c.Fill(left, 0, w, h, RoundRect(6, 6, w - 6.0f, h - 6.0f, 2), Flat(Colour{34, 28, 24, 255}));
    };
}

FrameDraw FlatRect(Colour fill, Colour line)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, RoundRect(0, 0, float(w), float(h), 0), Flat(fill));
        if (w > h)
            c.Fill(left, 0, w, h, RoundRect(0, h / 2.0f - 0.5f, float(w), h / 2.0f + 0.5f, 0), Flat(line));
        else
            c.Fill(left, 0, w, h, RoundRect(w / 2.0f - 0.5f, 0, w / 2.0f + 0.5f, float(h), 0), Flat(line));
    };
}

// An inked stroke: the found-list line, a little uneven.
FrameDraw FoundLine()
{
    return [](Canvas& c, int left, int, int w, int h) {
        const float mid = h / 2.0f;
        c.Fill(left, 0, w, h, [=](float x, float y) {
            const float centre = mid + 1.2f * std::sin(x / 17.0f) - 0.01f * (x - w / 2.0f);
            const float half = 1.6f + 0.5f * std::sin(x / 7.0f);
            return x >= 1 && x <= w - 1 && std::fabs(y - centre) <= half;
        }, Flat(Colour{150, 30, 24, 235}));
    };
}

FrameDraw FlatFill(Colour colour)
{
    return [=](Canvas& c, int left, int, int w, int h) { c.PaintArea(left, 0, w, h, Flat(colour)); };
}

// A parchment panel in a wooden frame, with a drop shadow.
FrameDraw Panel(Colour paper)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, RoundRect(6, 8, float(w), float(h), 16), Flat(Colour{0, 0, 0, 90}));
        c.Fill(left, 0, w, h, RoundRect(0, 0, w - 6.0f, h - 8.0f, 16), Vertical(Lighter(kWood, 0.15f), Darker(kWood, 0.3f), float(h)));
        c.Fill(left, 0, w, h, RoundRect(10, 10, w - 16.0f, h - 18.0f, 8), Flat(kBrass));
        c.Fill(left, 0, w, h, RoundRect(12, 12, w - 18.0f, h - 20.0f, 7), Radial(w / 2.0f, h / 3.0f, float(w), paper, Darker(paper, 0.12f)));
    };
}

// A strip along a screen edge (the hidden-object panel, the button bar).
FrameDraw EdgeStrip(Colour wood, bool rimOnTop)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        c.PaintArea(left, 0, w, h, Vertical(Lighter(wood, 0.2f), Darker(wood, 0.3f), float(h)));
        const float y = rimOnTop ? 0 : h - 3.0f;
        c.Fill(left, 0, w, h, RoundRect(0, y, float(w), y + 3, 0), Flat(kBrass));
    };
}

// --- Icons and particles.

FrameDraw MarkerIcon(Colour disc, std::function<Shape(int, int)> mark, bool outline)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        const float r = w / 2.0f - 1;
        if (outline) {
            c.Fill(left, 0, w, h, Ring(w / 2.0f, h / 2.0f, r, r - 2.5f), Flat(disc));
            c.Fill(left, 0, w, h, mark(w, h), Flat(disc));
            return;
        }
        c.Fill(left, 0, w, h, Circle(w / 2.0f, h / 2.0f, r), Flat(Darker(disc, 0.45f)));
        c.Fill(left, 0, w, h, Circle(w / 2.0f, h / 2.0f, r - 1.5f), Radial(w * 0.4f, h * 0.35f, r * 1.6f, Lighter(disc, 0.5f), disc));
        c.Fill(left, 0, w, h, mark(w, h), Flat(kCream));
    };
}

Shape ExclamationIcon(int w, int h)
{
    const float cx = w / 2.0f;
    return Union(RoundRect(cx - 2, h * 0.2f, cx + 2, h * 0.6f, 1.5f), Circle(cx, h * 0.76f, 2.2f));
}

FrameDraw PinIcon()
{
    return [](Canvas& c, int left, int, int w, int h) {
        const float cx = w / 2.0f;
        c.Fill(left, 0, w, h, Union(Circle(cx, h * 0.36f, w * 0.3f), Polygon({{cx - w * 0.26f, h * 0.46f}, {cx + w * 0.26f, h * 0.46f}, {cx, h - 1.0f}})),
               Flat(Colour{190, 40, 36, 255}));
        c.Fill(left, 0, w, h, Circle(cx, h * 0.36f, w * 0.12f), Flat(kCream));
    };
}

// Player icons for the list box: a head and shoulders in four colours.
FrameDraw PlayerIcon()
{
    return [](Canvas& c, int left, int frame, int w, int h) {
        const Colour colours[] = {{70, 120, 190, 255}, {190, 80, 80, 255}, {80, 150, 90, 255}, {200, 150, 60, 255}};
        const Colour col = colours[frame % 4];
        c.Fill(left, 0, w, h, Circle(w / 2.0f, h / 2.0f, w / 2.0f - 1), Flat(Lighter(col, 0.6f)));
        c.Fill(left, 0, w, h, Union(Circle(w / 2.0f, h * 0.38f, w * 0.18f), Ellipse(w / 2.0f, h * 0.92f, w * 0.34f, h * 0.3f)),
               Flat(col));
    };
}

FrameDraw SoftDot(Colour colour)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        const float r = w / 2.0f;
        c.PaintArea(left, 0, w, h, [=](float x, float y) {
            const float d = std::sqrt((x - r) * (x - r) + (y - r) * (y - r)) / r;
            const float t = std::clamp(1 - d, 0.0f, 1.0f);
            return WithAlpha(colour, static_cast<int>(std::lround(255 * t * t)));
        });
    };
}

FrameDraw Sparkle(Colour colour, int points)
{
    return [=](Canvas& c, int left, int frame, int w, int h) {
        SoftDot(WithAlpha(colour, 150))(c, left, frame, w, h);
        c.Fill(left, 0, w, h, Star(w / 2.0f, h / 2.0f, w / 2.0f - 1, w / 12.0f, points, 0.2f * frame), Flat(colour));
    };
}

// --- Journal, map and menu.

// A book open flat across the screen, paper tinted by `paper`: a leather cover with its
// stitching, the edges of the leaves under each page, the shadow of the spine, faint rules and
// the ribbon marker.
FrameDraw JournalPage(Colour paper)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        const Colour leather{86, 44, 30, 255};
        Dice dice(SeedOf("journal") + static_cast<uint32_t>(paper.r));
        c.PaintArea(left, 0, w, h, [&](float x, float y) {
            const float grain = std::sin(x * 0.9f + std::sin(y * 0.13f) * 3) * std::sin(y * 0.7f + x * 0.05f);
            const float dx = x / w - 0.5f, dy = y / h - 0.5f;
            return Darker(Lighter(leather, 0.06f * grain), std::min(0.6f, (dx * dx + dy * dy) * 1.4f));
        });
        const Shape stitch = Minus(RoundRect(22, 22, w - 22.0f, h - 22.0f, 16), RoundRect(24, 24, w - 24.0f, h - 24.0f, 14));
        c.Fill(left, 0, w, h, Shape([=](float x, float y) { return stitch(x, y) && std::fmod(x + y, 14.0f) < 8; }), Flat(Colour{196, 150, 96, 200}));
        const float cx = w / 2.0f;
        for (int side = 0; side < 2; ++side) {
            const float l = side == 0 ? 44.0f : cx + 2, r = side == 0 ? cx - 2 : w - 44.0f;
            // The leaves under the page, a few pixels each.
            for (int leaf = 5; leaf > 0; --leaf) {
                const float o = leaf * 2.0f;
                c.Fill(left, 0, w, h, RoundRect(side == 0 ? l - o : l, 40 + o * 0.5f, side == 0 ? r : r + o, h - 34.0f + o * 0.5f, 8),
                       Flat(Darker(paper, 0.08f + 0.05f * leaf)));
            }
            c.Fill(left, 0, w, h, RoundRect(l, 40, r, h - 34.0f, 8), [=](float x, float) {
                // Light falls off towards the spine.
                const float toSpine = side == 0 ? (x - l) / (r - l) : (r - x) / (r - l);
                const float fall = toSpine > 0.88f ? (toSpine - 0.88f) / 0.12f : 0.0f;
                return Darker(Mix(Darker(paper, 0.06f), Lighter(paper, 0.04f), toSpine), fall * 0.35f);
            });
            for (float y = 120; y < h - 70; y += 30)
                c.Fill(left, 0, w, h, RoundRect(l + 34, y, r - 34, y + 1, 0), Flat(WithAlpha(Darker(paper, 0.35f), 28)));
            // Corner flourishes, printed.
            for (const Pt& k : {Pt{l + 22, 62}, Pt{r - 22, 62}, Pt{l + 22, h - 58.0f}, Pt{r - 22, h - 58.0f}})
                c.Fill(left, 0, w, h, Star(k.x, k.y, 7, 2, 4), Flat(WithAlpha(Darker(paper, 0.45f), 110)));
        }
        for (int i = 0; i < 40; ++i) {
            const float x = 80 + dice.Unit() * (w - 160), y = 80 + dice.Unit() * (h - 160);
            c.Fill(left, 0, w, h, Circle(x, y, 2 + dice.Unit() * 6), Flat(WithAlpha(Darker(paper, 0.15f), 30)));
        }
        // A cup's ring on the right-hand page.
        c.Fill(left, 0, w, h, Ring(w * 0.83f, h * 0.8f, 38, 34), Flat(WithAlpha(Darker(paper, 0.3f), 40)));
        c.Fill(left, 0, w, h, RoundRect(cx - 3, 40, cx + 3, h - 34.0f, 2), Flat(Darker(paper, 0.45f)));
        // The ribbon marker over the spine, its end cut in a fork.
        c.Fill(left, 0, w, h, Polygon({{cx + 4, 30}, {cx + 18, 30}, {cx + 22, h - 90.0f}, {cx + 15, h - 104.0f}, {cx + 8, h - 88.0f}}),
               Horizontal(Colour{150, 30, 40, 255}, Colour{100, 16, 24, 255}, cx + 22));
    };
}

// A postage stamp with a serrated edge and a symbol of the manor.
FrameDraw Stamp(Colour ink, int symbol)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        Shape edge = RoundRect(2, 2, w - 2.0f, h - 2.0f, 0);
        for (int x = 4; x < w - 2; x += 6) {
            edge = Minus(edge, Circle(float(x), 2, 2.2f));
            edge = Minus(edge, Circle(float(x), h - 2.0f, 2.2f));
        }
        for (int y = 4; y < h - 2; y += 6) {
            edge = Minus(edge, Circle(2, float(y), 2.2f));
            edge = Minus(edge, Circle(w - 2.0f, float(y), 2.2f));
        }
        c.Fill(left, 0, w, h, edge, Flat(kCream));
        c.Fill(left, 0, w, h, RoundRect(7, 7, w - 7.0f, h - 7.0f, 1), Flat(Lighter(ink, 0.55f)));
        const float cx = w / 2.0f, cy = h / 2.0f - 4;
        Shape mark = symbol == 0   ? Polygon({{cx - 14, cy + 10}, {cx - 14, cy - 2}, {cx, cy - 14}, {cx + 14, cy - 2}, {cx + 14, cy + 10}})
                     : symbol == 1 ? Ring(cx, cy, 13, 9)
                                   : Star(cx, cy, 14, 6, 5);
        c.Fill(left, 0, w, h, mark, Flat(ink));
        c.Fill(left, 0, w, h, RoundRect(10, h - 16.0f, w - 10.0f, h - 12.0f, 1), Flat(ink));
    };
}

FrameDraw Tape()
{
    return [](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, Polygon({{2, 3}, {w - 1.0f, 0}, {w - 3.0f, h - 3.0f}, {0, h - 1.0f}}), Flat(Colour{240, 232, 200, 150}));
    };
}

// The estate map: parchment, the lake and the drive, a compass rose and the title.
FrameDraw MapPage()
{
    return [](Canvas& c, int left, int, int w, int h) {
        c.PaintArea(left, 0, w, h, Radial(w / 2.0f, h / 2.0f, w * 0.7f, kParchment, Darker(kParchment, 0.25f)));
        c.Fill(left, 0, w, h, Ellipse(760, 520, 190, 110), Flat(Colour{120, 160, 170, 255}));
        c.Fill(left, 0, w, h, Ellipse(760, 520, 180, 100), Flat(Colour{146, 186, 196, 255}));
        c.Fill(left, 0, w, h, Segment({120, 700}, {480, 380}, 14), Flat(Colour{200, 180, 140, 255}));
        // The hubs' pictures fill the top rows and the close button the bottom right corner.
        c.Fill(left, 0, w, h, Star(950, 600, 56, 12, 4), Flat(kInk));
        c.Fill(left, 0, w, h, Ring(950, 600, 40, 37), Flat(kInk));
        DrawTextCentred(c, "Mossbrook Estate", {FontFace::SerifBold, 40, kInk}, left + 680.0f, 712, 420);
    };
}

// A hub's plan on the map: blue paper with a grid; the layer file's texts and markers go on it.
FrameDraw Blueprint()
{
    return [](Canvas& c, int left, int, int w, int h) {
        const Colour paper{34, 70, 124, 235};
        const Colour line{120, 160, 210, 120};
        c.Fill(left, 0, w, h, RoundRect(0, 0, float(w), float(h), 10), Flat(paper));
        for (int x = 20; x < w; x += 40)
            c.Fill(left, 0, w, h, RoundRect(float(x), 6, x + 1.0f, h - 6.0f, 0), Flat(line));
        for (int y = 20; y < h; y += 40)
            c.Fill(left, 0, w, h, RoundRect(6, float(y), w - 6.0f, y + 1.0f, 0), Flat(line));
    };
}

FrameDraw Title(const char* text, Colour colour)
{
    return [=](Canvas& c, int left, int, int w, int h) {
        DrawTextCentred(c, text, {FontFace::SerifBold, h * 7 / 10, colour, {0, 0, 0, 170}, 3}, left + w / 2.0f, h / 2.0f, w - 8);
    };
}

// The case of the menu's clock; its window shows the pendulum swinging behind the dial.
FrameDraw ClockCase()
{
    return [](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, Polygon({{w / 2.0f, 0}, {float(w), 40}, {float(w), float(h)}, {0, float(h)}, {0, 40}}),
               Vertical(Lighter(kWood, 0.2f), Darker(kWood, 0.3f), float(h)));
        const float cx = w / 2.0f, cy = 92;
        c.Fill(left, 0, w, h, Circle(cx, cy, 56), Flat(kBrass));
        c.Fill(left, 0, w, h, Circle(cx, cy, 51), Flat(kCream));
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i * M_PI / 6);
            c.Fill(left, 0, w, h, Segment({cx + 42 * std::sin(a), cy - 42 * std::cos(a)}, {cx + 48 * std::sin(a), cy - 48 * std::cos(a)}, 2.5f),
                   Flat(kInk));
        }
        c.Fill(left, 0, w, h, Segment({cx, cy}, {cx + 22, cy - 18}, 3), Flat(kInk));
        c.Fill(left, 0, w, h, Segment({cx, cy}, {cx - 6, cy - 36}, 2), Flat(kInk));
        // The window the pendulum swings in (transparent).
        c.Clip(Minus(RoundRect(0, 0, float(w), float(h), 0), RoundRect(cx - 40, 170, cx + 40, h - 24.0f, 30)));
        c.Fill(left, 0, w, h, Ring(cx, 92, 58, 56), Flat(kDarkWood));
    };
}

// Rod and bob, hung from the top centre (the animation file turns it about (w / 2, 6)).
FrameDraw PendulumBob()
{
    return [](Canvas& c, int left, int, int w, int h) {
        const float cx = w / 2.0f;
        c.Fill(left, 0, w, h, RoundRect(cx - 2, 2, cx + 2, h - 30.0f, 1.5f), Flat(Darker(kBrass, 0.2f)));
        c.Fill(left, 0, w, h, Circle(cx, 6, 4), Flat(kDarkWood));
        c.Fill(left, 0, w, h, Circle(cx, h - 20.0f, 18), Radial(cx - 6, h - 26.0f, 26, Lighter(kBrass, 0.6f), Darker(kBrass, 0.2f)));
    };
}

// --- Help pages' pictures (400 x 300): small scenes that show what the text says.

// A room seen square on: a papered wall, wainscot, boards, a vignette.
void HelpRoom(Canvas& c, int left, int w, int h, float floorY)
{
    c.PaintArea(left, 0, w, h, [=](float x, float y) {
        if (y < floorY) {
            const float stripe = std::fmod(x, 24.0f) < 12 ? 0.0f : 0.06f;
            return Darker(Mix(Colour{132, 70, 60, 255}, Colour{86, 44, 40, 255}, y / floorY), stripe);
        }
        // Boards running towards the back, their joints converging on the middle.
        const float u = (x - w / 2.0f) * 80 / (y - floorY + 80) + 1000;
        const float board = std::fmod(u, 30.0f) < 1.2f ? 0.35f : 0.0f;
        return Darker(Mix(Colour{120, 78, 44, 255}, Colour{72, 44, 26, 255}, (y - floorY) / (h - floorY)), board);
    });
    c.Fill(left, 0, w, h, RoundRect(0, floorY - 46, float(w), floorY, 0), Vertical(Lighter(kWood, 0.1f), Darker(kWood, 0.3f), floorY));
    c.Fill(left, 0, w, h, RoundRect(0, floorY - 48, float(w), floorY - 44, 0), Flat(Darker(kWood, 0.5f)));
    c.PaintArea(left, 0, w, h, [=](float x, float y) {
        const float dx = x / w - 0.5f, dy = y / h - 0.5f;
        return Colour{0, 0, 0, int(std::min(1.0f, (dx * dx + dy * dy) * 1.6f) * 150)};
    });
}

// The pointing hand of the game's pointer, drawn at scale s with its fingertip at (x, y).
Shape HandPointer(float x, float y, float s)
{
    auto X = [=](float px) { return x + (px - 8.5f) * s; };
    auto Y = [=](float py) { return y + (py - 1.5f) * s; };
    const Shape finger = RoundRect(X(6.5f), Y(1.5f), X(10.5f), Y(16), 2 * s);
    const Shape palm = RoundRect(X(6), Y(12), X(22), Y(27), 4 * s);
    const Shape knuckles = Union(RoundRect(X(10.5f), Y(10), X(14.5f), Y(16), 2 * s),
                                 Union(RoundRect(X(14.5f), Y(11), X(18.5f), Y(17), 2 * s), RoundRect(X(18.5f), Y(12), X(22.5f), Y(18), 2 * s)));
    const Shape thumb = Segment({X(7), Y(21)}, {X(2.5f), Y(15)}, 3.6f * s);
    return Union(Union(finger, palm), Union(knuckles, thumb));
}

// The pointer in cream with a dark edge of two pixels round it, as the game draws it.
void DrawPointer(Canvas& c, int left, int w, int h, const Shape& shape)
{
    Shape edge = shape;
    for (const Pt d : {Pt{2, 0}, Pt{-2, 0}, Pt{0, 2}, Pt{0, -2}, Pt{1.5f, 1.5f}, Pt{-1.5f, 1.5f}, Pt{1.5f, -1.5f}, Pt{-1.5f, -1.5f}})
        edge = Union(edge, Moved(shape, d.x, d.y));
    c.Fill(left, 0, w, h, edge, Flat(Colour{20, 16, 12, 255}));
    c.Fill(left, 0, w, h, shape, Flat(kCream));
}

FrameDraw HelpHowToPlay()
{
    return [](Canvas& c, int left, int, int w, int h) {
        HelpRoom(c, left, w, h, 190);
        // A chest on the boards, its keyhole the target.
        c.Fill(left, 0, w, h, Ellipse(290, 236, 70, 10), Flat(Colour{0, 0, 0, 90}));
        c.Fill(left, 0, w, h, RoundRect(226, 168, 354, 236, 6), Vertical(Colour{150, 96, 52, 255}, Colour{88, 54, 28, 255}, 236));
        c.Fill(left, 0, w, h, RoundRect(222, 160, 358, 184, 8), Vertical(Colour{170, 112, 62, 255}, Colour{110, 68, 36, 255}, 184));
        for (float x : {244.0f, 336.0f})
            c.Fill(left, 0, w, h, RoundRect(x - 4, 160, x + 4, 236, 1), Flat(Darker(kBrass, 0.3f)));
        c.Fill(left, 0, w, h, RoundRect(280, 190, 300, 214, 3), Flat(kBrass));
        c.Fill(left, 0, w, h, Union(Circle(290, 199, 3.2f), RoundRect(288.5f, 199, 291.5f, 208, 0)), Flat(kDarkWood));
        // The item bar, a key in its first cell, and the path of the drag.
        c.Fill(left, 0, w, h, RoundRect(20, 248, 380, 296, 12), Flat(kDarkWood));
        c.Fill(left, 0, w, h, RoundRect(22, 250, 378, 294, 11), Vertical(Lighter(kWood, 0.25f), Darker(kWood, 0.25f), 296));
        for (int k = 0; k < 5; ++k) {
            const float x = 40.0f + 68 * k;
            c.Fill(left, 0, w, h, RoundRect(x, 254, x + 48, 290, 6), Vertical(Darker(kWood, 0.55f), Darker(kWood, 0.35f), 290));
        }
        const Colour key{226, 184, 84, 255};
        auto Key = [&](float x, float y, float s, int alpha) {
            const Colour k = WithAlpha(key, alpha);
            c.Fill(left, 0, w, h, Ring(x, y, 7 * s, 3.5f * s), Flat(k));
            c.Fill(left, 0, w, h, RoundRect(x + 6 * s, y - 1.6f * s, x + 26 * s, y + 1.6f * s, 1), Flat(k));
            c.Fill(left, 0, w, h, RoundRect(x + 19 * s, y, x + 23 * s, y + 6 * s, 0.5f), Flat(k));
            c.Fill(left, 0, w, h, RoundRect(x + 24 * s, y, x + 26 * s, y + 5 * s, 0.5f), Flat(k));
        };
        Key(56, 272, 0.85f, 90);
        for (int i = 0; i < 9; ++i) {
            const float t = i / 9.0f, x = 70 + t * 170, y = 262 - std::sin(t * float(M_PI)) * 90 - t * 40;
            c.Fill(left, 0, w, h, Circle(x, y, 2.4f), Flat(WithAlpha(kCream, 200)));
        }
        Key(252, 196, 1.1f, 255);
        DrawPointer(c, left, w, h, HandPointer(262, 204, 1.6f));
        // Something to look at on the wall: a framed picture.
        c.Fill(left, 0, w, h, RoundRect(60, 40, 160, 120, 2), Flat(kBrass));
        c.Fill(left, 0, w, h, RoundRect(68, 48, 152, 112, 0), Vertical(Colour{140, 180, 210, 255}, Colour{110, 150, 90, 255}, 112));
        c.Fill(left, 0, w, h, Minus(Ellipse(110, 112, 44, 18), RoundRect(0, 112, float(w), float(h), 0)), Flat(Colour{86, 120, 64, 255}));
    };
}

FrameDraw HelpHintCoin()
{
    return [](Canvas& c, int left, int, int w, int h) {
        HelpRoom(c, left, w, h, 210);
        // A drawer cabinet: the spot the spark shows.
        c.Fill(left, 0, w, h, RoundRect(250, 120, 370, 240, 4), Vertical(Colour{140, 90, 50, 255}, Colour{80, 50, 28, 255}, 240));
        for (int i = 0; i < 3; ++i) {
            const float y = 130.0f + 36 * i;
            c.Fill(left, 0, w, h, RoundRect(258, y, 362, y + 30, 3), Vertical(Colour{160, 108, 62, 255}, Colour{104, 66, 36, 255}, y + 30));
            c.Fill(left, 0, w, h, Circle(310, y + 15, 3.5f), Flat(kBrass));
        }
        c.Fill(left, 0, w, h, Circle(310, 181, 34), Radial(310, 181, 34, Colour{255, 240, 170, 170}, Colour{255, 240, 170, 0}));
        c.Fill(left, 0, w, h, Star(310, 181, 14, 3, 4, 0.4f), Flat(Colour{255, 250, 220, 255}));
        // The coin and the trail of its spark.
        for (int i = 0; i < 14; ++i) {
            const float t = i / 14.0f, x = 110 + t * 190, y = 120 - std::sin(t * float(M_PI)) * 70 + t * 55;
            c.Fill(left, 0, w, h, Circle(x, y, 1.5f + 3 * t), Flat(Colour{255, 236, 150, int(80 + 150 * t)}));
        }
        const float cx = 92, cy = 122, r = 54;
        const Colour gold{222, 178, 60, 255};
        c.Fill(left, 0, w, h, Circle(cx, cy, r + 10), Radial(cx, cy, r + 10, Colour{255, 240, 170, 160}, Colour{255, 240, 170, 0}));
        c.Fill(left, 0, w, h, Circle(cx, cy, r), Flat(Darker(gold, 0.45f)));
        c.Fill(left, 0, w, h, Circle(cx, cy, r - 3), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, Lighter(gold, 0.5f), gold));
        c.Fill(left, 0, w, h, Ring(cx, cy, r - 9, r - 12), Flat(Darker(gold, 0.25f)));
        c.Fill(left, 0, w, h, Moved(QuestionIcon(int(r), int(r)), cx - r / 2, cy - r / 2), Flat(Darker(gold, 0.5f)));
    };
}

FrameDraw HelpCursor()
{
    return [](Canvas& c, int left, int, int w, int h) {
        c.Fill(left, 0, w, h, RoundRect(0, 0, float(w), float(h), 10), Radial(w / 2.0f, h / 2.0f, float(w), kParchment, Darker(kParchment, 0.3f)));
        for (int i = 1; i < 3; ++i)
            c.Fill(left, 0, w, h, RoundRect(i * w / 3.0f - 1, 20, i * w / 3.0f + 1, h - 20.0f, 0), Flat(WithAlpha(kInk, 60)));
        const Colour outline{20, 16, 12, 255};
        // To take: the hand over a brass key.
        const float k1 = w / 6.0f;
        c.Fill(left, 0, w, h, Ring(k1 - 22, 200, 14, 7), Flat(kBrass));
        c.Fill(left, 0, w, h, Union(RoundRect(k1 - 10, 196, k1 + 34, 204, 2), RoundRect(k1 + 20, 200, k1 + 30, 214, 1)), Flat(kBrass));
        DrawPointer(c, left, w, h, HandPointer(k1, 160, 2.6f));
        // To look closer: a magnifier over a letter.
        const float k2 = w / 2.0f;
        c.Fill(left, 0, w, h, RoundRect(k2 - 40, 170, k2 + 40, 230, 2), Flat(Colour{250, 244, 226, 255}));
        for (int i = 0; i < 4; ++i)
            c.Fill(left, 0, w, h, RoundRect(k2 - 32, 182.0f + i * 11, k2 + 30 - 10 * (i % 2), 184.0f + i * 11, 1), Flat(WithAlpha(kInk, 140)));
        c.Fill(left, 0, w, h, Segment({k2 + 18, 140}, {k2 + 44, 166}, 11), Flat(outline));
        c.Fill(left, 0, w, h, Segment({k2 + 19, 141}, {k2 + 42, 164}, 7), Flat(kWood));
        c.Fill(left, 0, w, h, Ring(k2, 122, 30, 21), Flat(outline));
        c.Fill(left, 0, w, h, Ring(k2, 122, 28, 23), Flat(kBrass));
        c.Fill(left, 0, w, h, Circle(k2, 122, 22), Flat(Colour{200, 226, 240, 150}));
        // To walk on: the arrow before a doorway.
        const float k3 = w * 5 / 6.0f;
        c.Fill(left, 0, w, h, RoundRect(k3 - 36, 110, k3 + 36, 240, 30), Flat(kDarkWood));
        c.Fill(left, 0, w, h, RoundRect(k3 - 28, 118, k3 + 28, 240, 24), Vertical(Colour{240, 220, 160, 255}, Colour{160, 130, 80, 255}, 240));
        const std::vector<Pt> arrow{{k3, 100}, {k3 + 26, 134}, {k3 + 10, 134}, {k3 + 10, 170}, {k3 - 10, 170}, {k3 - 10, 134}, {k3 - 26, 134}};
        DrawPointer(c, left, w, h, Polygon(arrow));
    };
}

// The ending's backdrop: the manor on its hill across the lake at dusk, lights in its windows.
// The sky stays dark, for the credits written over it.
FrameDraw ManorAtDusk()
{
    return [](Canvas& c, int left, int, int w, int h) {
        const float shore = h * 0.74f;
        c.PaintArea(left, 0, w, h, [=](float, float y) {
            if (y < shore)
                return Mix(Colour{10, 14, 34, 255}, Colour{74, 52, 76, 255}, std::pow(y / shore, 2.2f));
            return Mix(Colour{40, 34, 58, 255}, Colour{8, 10, 22, 255}, (y - shore) / (h - shore));
        });
        Dice dice(SeedOf("dusk"));
        for (int i = 0; i < 90; ++i) {
            const float x = dice.Unit() * w, y = dice.Unit() * shore * 0.75f;
            c.Fill(left, 0, w, h, Circle(x, y, 0.6f + dice.Unit() * 1.1f), Flat(Colour{255, 250, 230, int(90 + dice.Unit() * 150)}));
        }
        c.Fill(left, 0, w, h, Circle(820, 130, 60), Radial(820, 130, 60, Colour{255, 240, 200, 60}, Colour{255, 240, 200, 0}));
        c.Fill(left, 0, w, h, Minus(Circle(820, 130, 30), Circle(834, 122, 27)), Flat(Colour{250, 240, 210, 255}));
        // Hills and the manor: a main block, two wings, a clock tower, chimneys.
        const Colour dark{16, 14, 26, 255};
        c.Fill(left, 0, w, h, Ellipse(w * 0.3f, shore + 40, w * 0.55f, 120), Flat(Colour{24, 22, 38, 255}));
        c.Fill(left, 0, w, h, Ellipse(w * 0.85f, shore + 30, w * 0.4f, 80), Flat(Colour{28, 24, 42, 255}));
        const float base = shore - 40;
        Shape manor = RoundRect(300, base - 110, 620, base + 50, 0);
        manor = Union(manor, Polygon({{290, base - 110}, {460, base - 180}, {630, base - 110}}));
        manor = Union(manor, RoundRect(200, base - 60, 300, base + 50, 0));
        manor = Union(manor, Polygon({{192, base - 60}, {250, base - 100}, {308, base - 60}}));
        manor = Union(manor, RoundRect(620, base - 70, 720, base + 50, 0));
        manor = Union(manor, Polygon({{612, base - 70}, {670, base - 108}, {728, base - 70}}));
        manor = Union(manor, RoundRect(435, base - 250, 485, base - 150, 0));
        manor = Union(manor, Polygon({{428, base - 250}, {460, base - 296}, {492, base - 250}}));
        for (float x : {340.0f, 580.0f})
            manor = Union(manor, RoundRect(x, base - 170, x + 16, base - 120, 0));
        c.Fill(left, 0, w, h, manor, Flat(dark));
        // The tower's clock face, and the windows: a few lit.
        c.Fill(left, 0, w, h, Circle(460, base - 205, 16), Flat(Colour{60, 56, 70, 255}));
        c.Fill(left, 0, w, h, Ring(460, base - 205, 16, 14), Flat(Colour{120, 100, 70, 255}));
        const Colour lit{255, 208, 120, 255}, unlit{38, 36, 54, 255};
        int k = 0;
        for (float y : {base - 90, base - 30})
            for (float x = 215; x < 710; x += 36) {
                if (x > 290 && x < 310)
                    continue;
                const bool on = (k++ * 7) % 5 < 2;
                c.Fill(left, 0, w, h, RoundRect(x, y, x + 14, y + 24, 2), Flat(on ? lit : unlit));
                if (on)
                    c.Fill(left, 0, w, h, Circle(x + 7, y + 12, 22), Radial(x + 7, y + 12, 22, Colour{255, 200, 110, 50}, Colour{255, 200, 110, 0}));
            }
        // The lake's reflections: broken strokes under the lit windows and the moon.
        for (int i = 0; i < 70; ++i) {
            const float y = shore + 8 + dice.Unit() * (h - shore - 16), x = 200 + dice.Unit() * 520;
            const float len = 10 + dice.Unit() * 40;
            c.Fill(left, 0, w, h, RoundRect(x, y, x + len, y + 1.5f, 0.7f), Flat(Colour{255, 200, 120, int(30 + dice.Unit() * 60)}));
        }
        for (int i = 0; i < 30; ++i) {
            const float y = shore + 8 + dice.Unit() * (h - shore - 16), x = 790 + dice.Unit() * 60;
            c.Fill(left, 0, w, h, RoundRect(x, y, x + 6 + dice.Unit() * 20, y + 1.5f, 0.7f), Flat(Colour{240, 236, 220, int(40 + dice.Unit() * 70)}));
        }
        // Reeds at the near shore.
        for (int i = 0; i < 60; ++i) {
            const float x = dice.Unit() * w, top = h - 20 - dice.Unit() * 70;
            c.Fill(left, 0, w, h, Segment({x, float(h)}, {x + (dice.Unit() - 0.5f) * 16, top}, 2.2f), Flat(Colour{6, 8, 12, 255}));
        }
    };
}

const std::vector<UiPicture>& Table()
{
    static const std::vector<UiPicture> table = {
        // Inventory bar (its cells at x 187 + 65 k on screen, the bar at x 130), arrows, lock.
        {"", "UI/InventoryBar.png", 764, 100, 1, Layout::Single, InventoryBar()},
        {"", "UI/ArrowLeft.png", 56, 56, 4, Layout::Strip, RoundButton(kBrass, [](int w, int h) { return ArrowIcon(w, h, false); })},
        {"", "UI/ArrowRight.png", 56, 56, 4, Layout::Strip, RoundButton(kBrass, [](int w, int h) { return ArrowIcon(w, h, true); })},
        {"", "UI/LockCheckBox.png", 32, 32, 4, Layout::Strip, LockCheckBox()},
        // The options' check boxes and volume sliders (the knob runs along the track).
        {"", "UI/CheckBox.png", 32, 32, 4, Layout::Strip, TickCheckBox()},
        {"", "UI/SliderKnob.png", 24, 32, 2, Layout::Strip, SliderKnob()},
        {"", "UI/SliderTrack.png", 284, 12, 1, Layout::Single, SliderTrack()},
        // Top buttons: hint coin (the count is its label), skip and its rings, the four menus.
        {"", "UI/HintCoin.png", 90, 90, 4, Layout::Strip, CoinButton()},
        {"", "UI/SkipButton.png", 100, 100, 4, Layout::Strip, SkipButton()},
        {"IMG_TIMER_BACKGROUND", "UI/TimerBackground.png", 78, 80, 1, Layout::Single, TimerBackground()},
        {"IMG_TIMER_PROGRESSBAR", "UI/TimerProgressBar.png", 64, 62, 1, Layout::Single, TimerProgress()},
        {"", "UI/SkipInstructions.png", 32, 32, 4, Layout::Strip, RoundButton(kBrass, QuestionIcon)},
        {"", "UI/JournalButton.png", 88, 44, 4, Layout::Strip, IconButton(kWood, 8, BookIcon)},
        {"", "UI/MenuButton.png", 88, 44, 4, Layout::Strip, IconButton(kWood, 8, MenuIcon)},
        {"", "UI/MapButton.png", 88, 44, 4, Layout::Strip, IconButton(kWood, 8, MapIcon)},
        {"", "UI/GuideButton.png", 88, 44, 4, Layout::Strip, IconButton(kWood, 8, QuestionIcon)},
        {"", "UI/ButtonBar.png", 1024, 52, 1, Layout::Single, EdgeStrip(kDarkWood, false)},
        // Buttons with a text label of their own, and the close buttons.
        {"", "UI/Button120.png", 120, 36, 4, Layout::Strip, Button(kWood, 8)},
        {"", "UI/Button160.png", 160, 44, 4, Layout::Strip, Button(kWood, 10)},
        {"", "UI/Button220.png", 220, 52, 4, Layout::Strip, Button(kGreen, 12)},
        {"", "UI/CloseButton.png", 40, 40, 4, Layout::Strip, RoundButton(kBrass, CrossIcon)},
        // The wide zoom frame's corner boss under its close button: no cross of its own, so the
        // view shows one close button.
        {"IMG_ZOOM_CLOSE_CORNER", "UI/ZoomCloseCorner.png", 48, 48, 1, Layout::Single,
         [](Canvas& c, int left, int frame, int w, int h) {
             RoundButton(kBrass, [](int bw, int bh) { return Ring(bw / 2.0f, bh / 2.0f, bw * 0.22f, bw * 0.14f); })(c, left, frame, w, h);
         }},
        // Captions and the hint zoom.
        {"IMG_NAVTEXT_POPUP", "UI/NavTextPopup.png", 142, 40, 1, Layout::Single, Bubble(kNavy, kBrass)},
        {"IMG_INFOTEXT_POPUP", "UI/InfoTextPopup.png", 142, 40, 1, Layout::Single, Bubble(kNavy, kBrass)},
        {"IMG_HINT_ZOOM_RING", "UI/HintZoomRing.png", 160, 160, 1, Layout::Single, GlowRing({255, 226, 130, 255}, 74, 68)},
        // Bonus coins: the cell of kind k at (k x size, 0), no gutters.
        {"BONUS_COINS_SMALL", "UI/BonusCoinsSmall.png", 45, 45, 6, Layout::Cells, BonusCoin()},
        {"BONUS_COINS_LARGE", "UI/BonusCoinsLarge.png", 135, 135, 6, Layout::Cells, BonusCoin()},
        // Zoom frames and the popup scene's borders.
        {"IMG_ZOOM_CIRCLE", "UI/ZoomCircle.png", 300, 300, 1, Layout::Single, ZoomFrame(true)},
        {"IMG_ZOOM_VERT_RECT", "UI/ZoomVertRect.png", 266, 500, 1, Layout::Single, ZoomFrame(false)},
        {"IMG_ZOOM_HORIZ_640_RECT", "UI/ZoomHoriz640Rect.png", 640, 480, 1, Layout::Single, ZoomFrame(false)},
        {"IMG_ZOOM_HORIZ_500_RECT", "UI/ZoomHoriz500Rect.png", 500, 480, 1, Layout::Single, ZoomFrame(false)},
        {"IMG_POPUP_SCENE_BORDER_TOP", "UI/PopupBorderTop.png", 310, 5, 1, Layout::Single, FlatRect(kBrass, kDarkWood)},
        {"IMG_POPUP_SCENE_BORDER_LEFT", "UI/PopupBorderLeft.png", 5, 225, 1, Layout::Single, FlatRect(kBrass, kDarkWood)},
        {"IMG_POPUP_SCENE_BORDER_BOTTOM", "UI/PopupBorderBottom.png", 310, 5, 1, Layout::Single, FlatRect(kBrass, kDarkWood)},
        {"IMG_POPUP_SCENE_BORDER_RIGHT", "UI/PopupBorderRight.png", 5, 235, 1, Layout::Single, FlatRect(kBrass, kDarkWood)},
        // The hidden-object panel (y 680 to 768) and its strike line.
        {"", "UI/HogPanel.png", 1024, 88, 1, Layout::Single, EdgeStrip(kWood, true)},
        {"IMG_FOUND_LINE", "UI/FoundLine.png", 240, 8, 1, Layout::Single, FoundLine()},
        // Dialogs: panels and the dimming pictures drawn over the screen below.
        {"", "UI/DialogSmall.png", 480, 280, 1, Layout::Single, Panel(kDialogPaper)},
        {"", "UI/DialogMedium.png", 560, 420, 1, Layout::Single, Panel(kDialogPaper)},
        {"", "UI/DialogLarge.png", 720, 560, 1, Layout::Single, Panel(kDialogPaper)},
        {"IMG_SP_SCREEN_FADE", "UI/ScreenFadeSelectPlayer.png", 1024, 768, 1, Layout::Single, FlatFill({14, 12, 24, 255})},
        {"IMG_NP_SCREEN_FADE", "UI/ScreenFadeNewPlayer.png", 1024, 768, 1, Layout::Single, FlatFill({14, 12, 24, 255})},
        {"IMG_HS_SCREEN_FADE", "UI/ScreenFadeHighScores.png", 1024, 768, 1, Layout::Single, FlatFill({14, 12, 24, 255})},
        {"IMG_OPT_SCREEN_FADE", "UI/ScreenFadeOptions.png", 1024, 768, 1, Layout::Single, FlatFill({14, 12, 24, 255})},
        // Map markers and the player icons of the list box.
        {"IMG_ICON_ACTIVE", "UI/IconActive.png", 32, 32, 1, Layout::Single, MarkerIcon({214, 160, 40, 255}, ExclamationIcon, false)},
        {"IMG_ICON_QUESTION", "UI/IconQuestion.png", 32, 32, 1, Layout::Single, MarkerIcon({60, 100, 180, 255}, QuestionIcon, false)},
        {"IMG_ICON_ACTIVE_BLUEPRINT", "UI/IconActiveBlueprint.png", 32, 32, 1, Layout::Single, MarkerIcon(kCream, ExclamationIcon, true)},
        {"IMG_ICON_QUESTION_BLUEPRINT", "UI/IconQuestionBlueprint.png", 32, 32, 1, Layout::Single, MarkerIcon(kCream, QuestionIcon, true)},
        {"IMG_ICON_YOU_ARE_HERE", "UI/IconYouAreHere.png", 32, 32, 1, Layout::Single, PinIcon()},
        {"", "UI/PlayerIcons.png", 32, 32, 4, Layout::Strip, PlayerIcon()},
        // Particle and glint pictures.
        {"", "UI/Sparkle.png", 32, 32, 1, Layout::Single, Sparkle({255, 244, 200, 255}, 4)},
        {"", "UI/Glow.png", 32, 32, 1, Layout::Single, SoftDot({255, 250, 230, 255})},
        {"", "UI/Dust.png", 16, 16, 1, Layout::Single, SoftDot({240, 220, 160, 255})},
        {"", "UI/Smoke.png", 48, 48, 1, Layout::Single, SoftDot({220, 220, 226, 160})},
        {"", "UI/Glint.png", 64, 64, 4, Layout::Strip, Sparkle({255, 255, 240, 255}, 4)},
        // Journal pages (cycled 1-3), stamps and tape.
        {"", "Journal/Page1.jpg", 1024, 768, 1, Layout::Single, JournalPage(kParchment), PictureType::Jpeg},
        {"", "Journal/Page2.jpg", 1024, 768, 1, Layout::Single, JournalPage({232, 226, 206, 255}), PictureType::Jpeg},
        {"", "Journal/Page3.jpg", 1024, 768, 1, Layout::Single, JournalPage({240, 218, 196, 255}), PictureType::Jpeg},
        {"", "Journal/Stamp1.png", 60, 70, 1, Layout::Single, Stamp({150, 50, 46, 255}, 0)},
        {"", "Journal/Stamp2.png", 60, 70, 1, Layout::Single, Stamp({46, 90, 150, 255}, 1)},
        {"", "Journal/Stamp3.png", 60, 70, 1, Layout::Single, Stamp({50, 120, 70, 255}, 2)},
        {"", "Journal/Tape.png", 70, 22, 1, Layout::Single, Tape()},
        // The travel map's page and the plan of a selected hub.
        {"", "Map/MapBackground.jpg", 1024, 768, 1, Layout::Single, MapPage(), PictureType::Jpeg},
        {"", "Map/Blueprint.png", 640, 360, 1, Layout::Single, Blueprint()},
        // The goals screen: its panel, the scroll bar's arrows and a question's open and close marks.
        {"", "UI/GoalsPanel.png", 720, 640, 1, Layout::Single, Panel(kDialogPaper)},
        {"", "UI/ScrollUp.png", 24, 24, 4, Layout::Strip, RoundButton(kBrass, [](int w, int h) { return UpDownArrowIcon(w, h, false); })},
        {"", "UI/ScrollDown.png", 24, 24, 4, Layout::Strip, RoundButton(kBrass, [](int w, int h) { return UpDownArrowIcon(w, h, true); })},
        {"IMG_EXPAND_ICON", "UI/ExpandIcon.png", 14, 14, 1, Layout::Single, MarkerIcon(kBrass, [](int w, int h) { return PlusMinusIcon(w, h, true); }, false)},
        {"IMG_COLLAPSE_ICON", "UI/CollapseIcon.png", 14, 14, 1, Layout::Single, MarkerIcon(kBrass, [](int w, int h) { return PlusMinusIcon(w, h, false); }, false)},
        // Main menu: the title, the clock whose pendulum the animation file swings.
        {"", "Menu/Title.png", 520, 110, 1, Layout::Single, Title("Mossbrook Manor", {236, 206, 130, 255})},
        {"", "Menu/ClockCase.png", 180, 330, 1, Layout::Single, ClockCase()},
        {"", "Menu/PendulumBob.png", 40, 200, 1, Layout::Single, PendulumBob()},
        // The ending's backdrop, behind the credits that scroll up over the sky.
        {"", "Menu/Credits.jpg", 1024, 768, 1, Layout::Single, ManorAtDusk(), PictureType::Jpeg},
        // The help pages' pictures.
        {"", "Help/HowToPlay.jpg", 400, 300, 1, Layout::Single, HelpHowToPlay(), PictureType::Jpeg},
        {"", "Help/HintCoin.jpg", 400, 300, 1, Layout::Single, HelpHintCoin(), PictureType::JpegWithAlpha},
        {"", "Help/Cursor.tga", 400, 300, 1, Layout::Single, HelpCursor(), PictureType::Tga},
        // The plate behind the main menu's greeting while the pointer is over it.
        {"", "Menu/MenuPlayerPlate.png", 300, 70, 1, Layout::Single, Bubble({48, 36, 58, 190}, kBrass)},
    };
    return table;
}

bool Draw(const UiPicture& p, const std::string& root)
{
    const int gutter = p.layout == Layout::Strip ? kStripGutter : 0;
    Canvas canvas(p.frames * p.width + (p.frames - 1) * gutter, p.height);
    for (int i = 0; i < p.frames; ++i)
        p.draw(canvas, i * (p.width + gutter), i, p.width, p.height);
    std::string error;
    if (!SavePicture(canvas, root + "/Data/" + p.path, p.type, &error)) {
        std::fprintf(stderr, "make_ui_art: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fonts = kDejaVuFolder;
    int arg = 1;
    if (argc == 4 && std::strcmp(argv[1], "--fonts") == 0) {
        fonts = argv[2];
        arg = 3;
    }
    if (argc != arg + 1) {
        std::fprintf(stderr, "usage: make_ui_art [--fonts DIR] OUTDIR\n");
        return 2;
    }
    std::string missing;
    if (!LoadDejaVuFaces(fonts, &missing)) {
        std::fprintf(stderr, "make_ui_art: cannot read the font %s\n", missing.c_str());
        return 1;
    }
    for (const UiPicture& p : Table())
        if (!Draw(p, argv[arg]))
            return 1;
    return 0;
}
