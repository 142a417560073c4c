/*
 * Paints the puzzles' pictures from a short text request, by arithmetic on coordinates rather than
 * from image files. PaintPuzzleArt splits the request into words and looks the first up in a
 * table: "backdrop" runs a full-screen scene and then lights it, other kinds run a piece painter
 * that reads its further words and colours. Both build on the same surface functions (wood, stone,
 * metal, cloth) and fill helpers. The stained window's pieces also share one pane map, worked out
 * on first use and kept, so panes, masks, glass and lead fit each other to the pixel.
 */
#include "tools/art/PuzzlePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "game/puzzles/CAddonColoringPuzzle.h"
#include "tools/art/Texture.h"

namespace qg::tools {
namespace {

constexpr float kPi = 3.14159265f;

// Splits a 0xRRGGBB number into its parts, with the alpha given apart: 0x8c8274 becomes 140, 130,
// 116.
Colour Hex(uint32_t rgb, int a = 255) { return {int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255, a}; }

// --- Surfaces: a colour at a point.
Colour Wood(float x, float y, Colour base, uint32_t seed, float plank = 0)
{
    // With plank above 0 the board is cut into rows of that height, and each row slides its grain
    // sideways by its own amount so that streaks do not run on from one plank to the next. With 0
    // it is one unbroken board.
    float row = 0;
    if (plank > 0) {
        row = std::floor(y / plank);
        x += Hash(static_cast<int>(row), 7, seed) * 400;
    }
    const float warp = Fbm(x * 0.004f, y * 0.02f, seed) * 30;
    // The noise is stretched far along x and little along y, so the streaks run left to right. A
    // caller that wants upright grain swaps the two coordinates.
    const float ring = 0.5f + 0.5f * std::sin((y + warp) * 0.35f + Fbm(x * 0.01f, y * 0.05f, seed + 9) * 6);
    const float grain = Fbm(x * 0.002f, y * 0.15f, seed + 3);
    Colour c = Mix(Scale(base, 0.78f), Scale(base, 1.12f), 0.55f * grain + 0.3f * ring);
    if (plank > 0) {
        // Distance below the plank's upper edge. At a plank height of 128, y = 256 is row 2 with
        // distance 0, which falls in the dark seam; y = 300 is 44 pixels in and shows wood.
        const float in = y - row * plank;
        if (in < 2.5f || in > plank - 1.5f)
            c = Scale(c, 0.45f);
        c = Scale(c, 0.9f + 0.2f * Hash(static_cast<int>(row), 3, seed));
    }
    return c;
}

Colour Stone(float x, float y, Colour base, uint32_t seed, float block = 0)
{
    const float n = Fbm(x * 0.02f, y * 0.02f, seed), fine = Noise(x * 0.4f, y * 0.4f, seed + 5);
    Colour c = Scale(base, 0.82f + 0.3f * n + 0.08f * fine);
    if (block > 0) {
        // Courses are 0.55 of a block high and odd ones shift by half a block, which gives a
        // bricklayer's bond. For a block of 150 the courses are 82.5 high and the odd ones move by
        // 75.
        const float h = block * 0.55f, row = std::floor(y / h);
        const float shift = std::fmod(row, 2.0f) * block * 0.5f;
        const float bx = std::fmod(x + shift, block), by = y - row * h;
        // The first 3 pixels from the left and top of a block are the dark joint and the next 2 a
        // bright edge, so blocks look raised and lit from the top left.
        if (bx < 3 || by < 3)
            c = Scale(c, 0.55f);
        else if (bx < 5 || by < 5)
            c = Scale(c, 1.12f);
        // Hashed by column and course, so a whole block gets one shade and its neighbours differ.
        c = Scale(c, 0.92f + 0.16f * Hash(static_cast<int>(std::floor((x + shift) / block)), static_cast<int>(row), seed));
    }
    return c;
}

Colour Metal(float x, float y, Colour base, uint32_t seed)
{
    // The first noise changes fast down the picture and slowly across it, which reads as
    // horizontal brushing; the second adds broad, soft patches.
    const float brush = Noise(x * 0.01f, y * 0.8f, seed) * 0.5f + Fbm(x * 0.005f, y * 0.005f, seed + 1) * 0.5f;
    return Scale(base, 0.85f + 0.3f * brush);
}

Colour Cloth(float x, float y, Colour base, uint32_t seed)
{
    // The product of the two sines makes a small checked weave, which stays between 0.25 and 0.75.
    const float weave = 0.5f + 0.25f * std::sin(x * 1.7f) * std::sin(y * 1.7f);
    return Scale(base, 0.85f + 0.15f * weave + 0.2f * Fbm(x * 0.01f, y * 0.01f, seed));
}

// The room's light from the top left and a darker edge, over the whole picture.
void Light(Canvas& c, float strength = 1)
{
    const float w = c.Width(), h = c.Height();
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // Distance is measured from a point 42% across and 38% down, in units of 62% of the
            // width and 66% of the height, so the light falls off in an ellipse. On a 1024 by 768
            // picture that point is about (430, 292).
            const float dx = (x - w * 0.42f) / (w * 0.62f), dy = (y - h * 0.38f) / (h * 0.66f);
            const float d = std::sqrt(dx * dx + dy * dy);
            // Brightness is a steady 1.12 out to a distance of 0.35 and then falls. The bottom
            // right corner lies at about 1.33, which at full strength gives 1.12 - 0.55 * 0.98, or
            // roughly 0.58.
            const float f = 1.12f - 0.55f * std::clamp(d - 0.35f, 0.0f, 1.0f) * strength;
            Colour p = c.At(x, y);
            c.Set(x, y, Scale(p, f));
        }
}

// Lays a see-through black copy of the shape, moved by (dx, dy). It must be drawn before the
// object that casts it, or it would darken the object too.
void Shadow(Canvas& c, const Shape& s, float dx, float dy, int alpha = 90)
{
    // Sampling at (x - dx, y - dy) moves the shape by (dx, dy), and the bounds have to move by the
    // same amount to keep enclosing it.
    Shape moved([s, dx, dy](float x, float y) { return s(x - dx, y - dy); }, s.left + dx, s.top + dy, s.right + dx,
                s.bottom + dy);
    c.Fill(0, 0, c.Width(), c.Height(), moved, Flat({0, 0, 0, alpha}));
}

Shape Rect(float l, float t, float r, float b) { return RoundRect(l, t, r, b, 0); }

// A bevelled panel: light upper left edge, dark lower right, the surface inside.
void Bevel(Canvas& c, float l, float t, float r, float b, float edge, const Paint& inside, bool sunk = false)
{
    // Half-clear white and black, laid over the surface so that its texture still shows through
    // the edges. Swapping them for a sunk panel is enough to turn the relief inside out.
    const Colour light{255, 255, 255, 70}, dark{0, 0, 0, 110};
    c.Fill(0, 0, c.Width(), c.Height(), Rect(l, t, r, b), inside);
    // The four edges are trapezoids mitred at the corners: each one's inner side is edge pixels in
    // from both ends, so neighbours meet along a diagonal and do not overlap.
    c.Fill(0, 0, c.Width(), c.Height(), Polygon({{l, t}, {r, t}, {r - edge, t + edge}, {l + edge, t + edge}}), Flat(sunk ? dark : light));
    c.Fill(0, 0, c.Width(), c.Height(), Polygon({{l, t}, {l + edge, t + edge}, {l + edge, b - edge}, {l, b}}), Flat(sunk ? dark : light));
    c.Fill(0, 0, c.Width(), c.Height(), Polygon({{l, b}, {l + edge, b - edge}, {r - edge, b - edge}, {r, b}}), Flat(sunk ? light : dark));
    c.Fill(0, 0, c.Width(), c.Height(), Polygon({{r, t}, {r, b}, {r - edge, b - edge}, {r - edge, t + edge}}), Flat(sunk ? light : dark));
}

void Screw(Canvas& c, float x, float y, float r)
{
    c.Fill(0, 0, c.Width(), c.Height(), Circle(x + 1, y + 1.5f, r), Flat({0, 0, 0, 90}));
    c.Fill(0, 0, c.Width(), c.Height(), Circle(x, y, r), Radial(x - r * 0.3f, y - r * 0.3f, r * 1.3f, Hex(0xd8d4c8), Hex(0x5a5650)));
    c.Fill(0, 0, c.Width(), c.Height(), Segment({x - r * 0.7f, y - r * 0.2f}, {x + r * 0.7f, y + r * 0.2f}, r * 0.25f), Flat(Hex(0x302c28)));
}

// Wood and Stone take a fifth parameter with a default, and a default is not part of a function
// pointer's type. These four-parameter forms are what Surface can accept.
Colour WoodPlain(float x, float y, Colour base, uint32_t seed) { return Wood(x, y, base, seed); }
Colour StonePlain(float x, float y, Colour base, uint32_t seed) { return Stone(x, y, base, seed); }

Paint Surface(Colour (*surface)(float, float, Colour, uint32_t), Colour base, uint32_t seed)
{
    // The colour and the seed are captured by value, so the paint stays valid after the caller's
    // arguments are gone.
    return [surface, base, seed](float x, float y) { return surface(x, y, base, seed); };
}

// --- The backdrops. Each frames the board where its puzzle draws it.
void FuseBox(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Stone(x, y, Hex(0x8c8274), 11); });
    Shadow(c, Rect(30, 30, 994, 738), 10, 12, 120);
    Bevel(c, 30, 30, 994, 738, 18, Surface(Metal, Hex(0x6e7478), 12));
    Bevel(c, 62, 170, 790, 640, 6, Surface(Metal, Hex(0x3c4246), 13), true);
    for (float x : {48.0f, 976.0f})
        for (float y : {48.0f, 720.0f})
            Screw(c, x, y, 7);
    // The conduit the current comes in by, and the one it leaves by for the lamp.
    c.Fill(0, 0, 1024, 768, Rect(0, 540, 70, 574), Vertical(Hex(0x9a9a90), Hex(0x50504a), 34));
    c.Fill(0, 0, 1024, 768, Rect(0, 536, 70, 540), Flat(Hex(0x3a3a36)));
    c.Fill(0, 0, 1024, 768, Rect(790, 212, 830, 246), Vertical(Hex(0x9a9a90), Hex(0x50504a), 34));
    // Warning stripes along the panel's foot.
    for (int i = 0; i < 24; ++i) {
        // The stripes run from x = 80 to 80 + 23 * 38 = 954, and the last ends at 972, just inside
        // the panel's bevel, whose inner edge is at 994 - 18 = 976.
        const float x = 80 + i * 38;
        c.Fill(0, 0, 1024, 768, Polygon({{x, 690}, {x + 18, 690}, {x + 8, 712}, {x - 10, 712}}), Flat(Hex(0xd0a020, 200)));
    }
}

void Mosaic(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Stone(x, y, Hex(0x9a8e78), 21, 150); });
    // With no offset this is an even dark outline, 6 pixels wider than the border drawn over it on
    // each side.
    Shadow(c, Rect(262, 134, 762, 634), 0, 0, 140);
    // The inlaid border and the dark ground the scarabs lie on.
    c.Fill(0, 0, 1024, 768, Rect(268, 140, 756, 628), [](float x, float y) {
        // Cuts the border into tiles of 10 pixels. Hashing the tile's own numbers gives one shade
        // to the whole tile, and the parity of their sum alternates the two colours.
        const int tx = static_cast<int>(x / 10), ty = static_cast<int>(y / 10);
        const float n = Hash(tx, ty, 22);
        return (tx + ty) % 2 ? Scale(Hex(0x2f6f78), 0.8f + 0.4f * n) : Scale(Hex(0xc8a860), 0.8f + 0.4f * n);
    });
    // The ground reaches 8 pixels beyond the four by four cells of 80: the cells span 352 to 672
    // across and 224 to 544 down. Change the cells' origin or size and this rectangle must follow.
    c.Fill(0, 0, 1024, 768, Rect(344, 216, 680, 552), Flat(Hex(0x2a2018)));
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v) {
            const float l = 352 + 80 * u, t = 224 + 80 * v;
            // Each tile stops 2 pixels short of its cell on every side, so 4 pixels of dark ground
            // show between neighbours. The seed takes in u and v, which gives each of the sixteen
            // tiles its own grain.
            c.Fill(0, 0, 1024, 768, Rect(l + 2, t + 2, l + 78, t + 78), [u, v](float x, float y) {
                return Stone(x, y, (u + v) % 2 ? Hex(0xb8a888) : Hex(0xa89878), 23 + u * 4 + v);
            });
        }
}

// Declared ahead because its body needs Piece and the latch painter, which come further down,
// while the window's wall already uses it here.
void LatchOn(Canvas& c, int left, int top);

void WindowWall(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Stone(x, y, Hex(0x9c9282), 31, 120); });
    // The arch of the window around the glass.
    const Shape arch = Union(Rect(218, 130, 842, 522), Ellipse(530, 130, 312, 90));
    Shadow(c, arch, 8, 10, 130);
    c.Fill(0, 0, 1024, 768, arch, [](float x, float y) { return Stone(x, y, Hex(0xc4b8a0), 32); });
    c.Fill(0, 0, 1024, 768, Union(Rect(240, 80, 820, 500), Ellipse(530, 95, 290, 60)), Vertical(Hex(0x40506a), Hex(0x202838), 420));
    // The sill, and the shelf the paint cans stand on.
    c.Fill(0, 0, 1024, 768, Rect(200, 520, 860, 548), Vertical(Hex(0xd8ccb4), Hex(0x8a806c), 28));
    c.Fill(0, 0, 1024, 768, Rect(30, 600, 290, 622), [](float x, float y) { return Wood(x, y, Hex(0x7a5434), 33); });
    c.Fill(0, 0, 1024, 768, Rect(30, 622, 290, 628), Flat({0, 0, 0, 120}));
    // The latch's plate beside the window.
    Bevel(c, 868, 300, 952, 440, 5, Surface(Metal, Hex(0x8a7a50), 34));
    // The screws sit at y = 312 and 428 with radius 5, clear of the latch picture, which covers
    // 320 to 420.
    Screw(c, 910, 312, 5);
    Screw(c, 910, 428, 5);
    LatchOn(c, 880, 320);
}

void Planter(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) {
        // Floor tiles of 64 pixels in two alternating colours. The first 2 pixels of each tile,
        // from the left and from the top, are halved in brightness to draw the seams.
        const int tx = static_cast<int>(std::floor(x / 64)), ty = static_cast<int>(std::floor(y / 64));
        const bool seam = std::fmod(x, 64.0f) < 2 || std::fmod(y, 64.0f) < 2;
        Colour t = (tx + ty) % 2 ? Hex(0xb0603c) : Hex(0xd8c8a8);
        t = Scale(t, 0.85f + 0.25f * Fbm(x * 0.03f, y * 0.03f, 41));
        return seam ? Scale(t, 0.5f) : t;
    });
    Shadow(c, Circle(526, 361, 250), 12, 16, 140);
    // The planter's stone rim round the bed the marbles lie in.
    c.Fill(0, 0, 1024, 768, Circle(526, 361, 250), [](float x, float y) { return Stone(x, y, Hex(0xb4aa98), 42); });
    c.Fill(0, 0, 1024, 768, Ring(526, 361, 250, 240), Flat({255, 255, 255, 50}));
    c.Fill(0, 0, 1024, 768, Circle(526, 361, 222), Flat(Hex(0x3a2c20)));
    // Leaves over the rim's edge.
    Dice dice(43);
    for (int i = 0; i < 40; ++i) {
        const float a = dice.Unit() * 2 * kPi, r = 236 + dice.Unit() * 30;
        const float x = 526 + r * std::cos(a), y = 361 + r * std::sin(a);
        const Shape leaf = Ellipse(x, y, 18 + dice.Unit() * 10, 8);
        c.Fill(0, 0, 1024, 768, leaf, Flat(Mix(Hex(0x3a7030), Hex(0x80a848), dice.Unit())));
    }
}

void TabletWall(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Stone(x, y, Hex(0x8a8070), 51, 180); });
    Shadow(c, Rect(107, 97, 597, 623), 10, 12, 150);
    Bevel(c, 107, 97, 597, 623, 12, Surface(StonePlain, Hex(0x6a6050), 52), true);
    // The reading stand for the clue scroll.
    Shadow(c, Rect(715, 105, 995, 495), 8, 10, 120);
    c.Fill(0, 0, 1024, 768, Rect(715, 105, 995, 495), [](float x, float y) { return Wood(x, y, Hex(0x6a4428), 53); });
}

void Desk(Canvas& c, Colour wood, uint32_t seed)
{
    // Boards 128 pixels high, so six of them fill the 768 pixels of height exactly.
    c.PaintArea(0, 0, 1024, 768, [wood, seed](float x, float y) { return Wood(x, y, wood, seed, 128); });
}

void NewsDesk(Canvas& c)
{
    Desk(c, Hex(0x8a5a34), 61);
    // A reading lamp's pool of light and a pen beside the paper.
    c.Fill(0, 0, 1024, 768, Circle(520, 330, 360), Radial(520, 330, 360, {255, 240, 200, 60}, {255, 240, 200, 0}));
    Shadow(c, Segment({720, 600}, {900, 480}, 12), 4, 6, 100);
    c.Fill(0, 0, 1024, 768, Segment({720, 600}, {900, 480}, 12), Horizontal(Hex(0x202838), Hex(0x4a5878), 200));
    c.Fill(0, 0, 1024, 768, Segment({900, 480}, {915, 470}, 6), Flat(Hex(0xd8b040)));
}

void TrayDesk(Canvas& c)
{
    Desk(c, Hex(0x6a4a30), 71);
    // The tray's raised rim round the cells the blocks fill.
    Shadow(c, Rect(275, 230, 765, 520), 8, 10, 150);
    // The bevel is 16 pixels wide, which puts its inner edge at 291, 246, 749 and 504, exactly the
    // dark rectangle filled next. The two lines must change together.
    Bevel(c, 275, 230, 765, 520, 16, Surface(WoodPlain, Hex(0xa07048), 72));
    c.Fill(0, 0, 1024, 768, Rect(291, 246, 749, 504), Flat(Hex(0x2a1c12)));
}

void SealDesk(Canvas& c)
{
    Desk(c, Hex(0x5a3a24), 81);
    // The green leather blotter under the board, and the stamp tray on the right.
    Shadow(c, Rect(300, 132, 724, 556), 6, 8, 120);
    c.Fill(0, 0, 1024, 768, RoundRect(300, 132, 724, 556, 8), Surface(Cloth, Hex(0x2e5a3a), 82));
    c.Fill(0, 0, 1024, 768, Rect(340, 172, 684, 516), Flat(Hex(0x3a2414)));
    Shadow(c, Rect(740, 80, 836, 600), 6, 8, 120);
    Bevel(c, 740, 80, 836, 600, 8, Surface(WoodPlain, Hex(0x8a6040), 83), true);
}

void Prow(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Wood(x, y, Hex(0x7a5a3a), 91, 96); });
    // A brass ring round the carving.
    c.Fill(0, 0, 1024, 768, Circle(512, 384, 226), Flat({0, 0, 0, 90}));
    // The brass lies between radii 206 and 222, over a dark disc of 226 that leaves a thin shadow
    // outside it. The screws stand at 214, the middle of the band, one for each 45 degrees.
    c.Fill(0, 0, 1024, 768, Ring(512, 384, 222, 206), Radial(430, 300, 320, Hex(0xe0c070), Hex(0x6a5020)));
    c.Fill(0, 0, 1024, 768, Circle(512, 384, 206), Flat(Hex(0x3a2818)));
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        Screw(c, 512 + 214 * std::cos(a), 384 + 214 * std::sin(a), 5);
    }
    // The hinge's iron strap down the planks.
    c.Fill(0, 0, 1024, 768, Rect(126, 80, 154, 700), Vertical(Hex(0x504840), Hex(0x2a2420), 620));
}

void FerryBox(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Wood(x, y, Hex(0x5a3a22), 101, 110); });
    // The open box: its walls in perspective round a velvet floor with the coins' hollows.
    Shadow(c, Rect(190, 90, 920, 620), 10, 12, 150);
    c.Fill(0, 0, 1024, 768, Rect(190, 90, 920, 620), [](float x, float y) { return Wood(x, y, Hex(0x9a6a3a), 102); });
    c.Fill(0, 0, 1024, 768, Polygon({{230, 220}, {880, 220}, {860, 580}, {250, 580}}), Surface(Cloth, Hex(0x6a1c28), 103));
    c.Fill(0, 0, 1024, 768, Polygon({{230, 220}, {880, 220}, {870, 236}, {240, 236}}), Flat({0, 0, 0, 110}));
    for (int n = 1; n <= 7; ++n) {
        // Centres are 90 pixels apart from x = 320 on, and the radius of 44 leaves 2 pixels of
        // velvet between neighbouring hollows. The shading is centred 8 pixels right and down of
        // the middle, which makes them look sunk.
        const float cx = 230 + 90 * n;
        c.Fill(0, 0, 1024, 768, Circle(cx, 400, 44), Radial(cx + 8, 408, 44, Hex(0x3a0c14), Hex(0x5a1820)));
    }
    // Brass corners.
    for (float x : {190.0f, 890.0f})
        for (float y : {90.0f, 590.0f})
            c.Fill(0, 0, 1024, 768, Rect(x, y, x + 30, y + 30), Radial(x + 8, y + 8, 40, Hex(0xe8c870), Hex(0x806020)));
}

void Safe(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) {
        // The sine blends two browns into soft upright stripes that repeat about every 79 pixels
        // (2 pi / 0.08).
        return Stone(x, y, Mix(Hex(0x6a5848), Hex(0x54463a), 0.5f + 0.5f * std::sin(x * 0.08f)), 110);
    });
    Shadow(c, Rect(250, 40, 780, 730), 10, 12, 160);
    Bevel(c, 250, 40, 780, 730, 20, Surface(Metal, Hex(0x4a5058), 111));
    Bevel(c, 290, 70, 740, 700, 8, Surface(Metal, Hex(0x3a4048), 112), true);
    // Hinges on the left, the bolt's housing on the right.
    for (float y : {120.0f, 600.0f})
        c.Fill(0, 0, 1024, 768, RoundRect(232, y, 262, y + 70, 6), Vertical(Hex(0x8a9098), Hex(0x30343a), 70));
    c.Fill(0, 0, 1024, 768, RoundRect(760, 320, 800, 450, 8), Vertical(Hex(0x8a9098), Hex(0x30343a), 130));
}

void Ceiling(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Stone(x, y, Hex(0xd8d0bc), 121); });
    // Beams across the ceiling and the moulding round the chart.
    for (float y : {0.0f, 690.0f})
        c.Fill(0, 0, 1024, 768, Rect(0, y, 1024, y + 78), [](float x, float yy) { return Wood(x, yy, Hex(0x5a3a22), 122); });
    for (float x : {0.0f, 950.0f})
        c.Fill(0, 0, 1024, 768, Rect(x, 0, x + 74, 768), [](float xx, float y) { return Wood(y, xx, Hex(0x5a3a22), 123); });
    Shadow(c, Rect(182, 54, 842, 674), 8, 10, 130);
    Bevel(c, 182, 54, 842, 674, 22, Surface(WoodPlain, Hex(0xb08850), 124));
}

void SymbolWall(Canvas& c)
{
    c.PaintArea(0, 0, 1024, 768, [](float x, float y) { return Stone(x, y, Hex(0x7e7868), 131, 160); });
    Shadow(c, Rect(257, 71, 761, 575), 10, 12, 150);
    Bevel(c, 257, 71, 761, 575, 16, Surface(StonePlain, Hex(0xb0a48a), 132));
    // The lever's slot, and the niche's stone lintel low on the left.
    Bevel(c, 870, 280, 910, 480, 6, Flat(Hex(0x1c1814)), true);
    c.Fill(0, 0, 1024, 768, Rect(40, 540, 200, 556), [](float x, float y) { return Stone(x, y, Hex(0xc8bca0), 133); });
}

// Pairs the second word of a backdrop request with its painter. The painters use fixed coordinates
// and expect a canvas of 1024 by 768.
struct Backdrop {
    const char* kind;
    void (*draw)(Canvas&);
};
// The list of kinds, the request check and the drawing all read this table, so a new backdrop
// needs just one row here.
const Backdrop kBackdrops[] = {
    {"fusebox", FuseBox}, {"mosaic", Mosaic}, {"window", WindowWall}, {"planter", Planter},
    {"tablet", TabletWall}, {"newsdesk", NewsDesk}, {"traydesk", TrayDesk}, {"sealdesk", SealDesk},
    {"prow", Prow}, {"ferrybox", FerryBox}, {"safe", Safe}, {"ceiling", Ceiling}, {"symbolwall", SymbolWall},
};

// --- Pieces.
struct Piece {
    Canvas& c;
    float w, h;
    const std::vector<Colour>& colours;
    std::vector<std::string> words;

    // A request may give fewer colours than a piece can use; each one left out falls back to the
    // painter's own.
    Colour Tint(size_t n, Colour fallback) const { return n < colours.size() ? colours[n] : fallback; }
    void Fill(const Shape& s, const Paint& p) const { c.Fill(0, 0, c.Width(), c.Height(), s, p); }
};

// A coin's face: heads a crowned head in profile, tails a ferry boat, both embossed.
void CoinFace(Canvas& c, float cx, float cy, float r, float squeeze, Colour metal, bool heads)
{
    // Squeezes x towards the coin's axis and leaves y alone, as a disc looks when it turns about
    // its upright axis. At a squeeze of 0.25 a point 20 pixels right of the axis lands 5 pixels
    // right of it.
    auto at = [&](float x, float y) { return Pt{cx + (x - cx) * squeeze, y}; };
    // The same squeeze for ellipses, centre and width alike. The half pixel minimum keeps a nearly
    // edge-on shape from shrinking to nothing.
    auto E = [&](float x, float y, float rx, float ry) { return Ellipse(cx + (x - cx) * squeeze, y, std::max(rx * squeeze, 0.5f), ry); };
    const Colour light = Lighter(metal, 0.45f), dark = Darker(metal, 0.45f);
    c.Fill(0, 0, c.Width(), c.Height(), E(cx + 2, cy + 3, r, r), Flat({0, 0, 0, 80}));
    c.Fill(0, 0, c.Width(), c.Height(), E(cx, cy, r, r), Radial(cx - r * 0.4f * squeeze, cy - r * 0.4f, r * 1.6f, light, dark));
    c.Fill(0, 0, c.Width(), c.Height(), Minus(E(cx, cy, r * 0.86f, r * 0.86f), E(cx, cy, r * 0.8f, r * 0.8f)), Flat(Darker(metal, 0.3f)));
    // Seen this close to its edge the coin shows no relief; the two middle frames of the spin, at
    // 0.25, stop here.
    if (squeeze < 0.3f)
        return;
    const Colour relief = Darker(metal, 0.25f), raised = Lighter(metal, 0.25f);
    if (heads) {
        // Head facing left: skull, nose, neck, and a crown of three points.
        c.Fill(0, 0, c.Width(), c.Height(), E(cx + r * 0.05f, cy - r * 0.05f, r * 0.32f, r * 0.36f), Flat(relief));
        c.Fill(0, 0, c.Width(), c.Height(), Polygon({at(cx - r * 0.3f, cy - r * 0.05f), at(cx - r * 0.44f, cy + r * 0.08f), at(cx - r * 0.26f, cy + r * 0.12f)}), Flat(relief));
        c.Fill(0, 0, c.Width(), c.Height(), Polygon({at(cx - r * 0.1f, cy + r * 0.25f), at(cx + r * 0.25f, cy + r * 0.2f), at(cx + r * 0.3f, cy + r * 0.6f), at(cx - r * 0.2f, cy + r * 0.6f)}), Flat(relief));
        c.Fill(0, 0, c.Width(), c.Height(), Polygon({at(cx - r * 0.28f, cy - r * 0.32f), at(cx - r * 0.2f, cy - r * 0.62f), at(cx - r * 0.05f, cy - r * 0.42f), at(cx + r * 0.08f, cy - r * 0.66f), at(cx + r * 0.18f, cy - r * 0.42f), at(cx + r * 0.34f, cy - r * 0.6f), at(cx + r * 0.34f, cy - r * 0.3f)}), Flat(raised));
        c.Fill(0, 0, c.Width(), c.Height(), E(cx - r * 0.12f, cy - r * 0.1f, r * 0.05f, r * 0.05f), Flat(dark));
    } else {
        // A ferry: hull, cabin and the water under it.
        c.Fill(0, 0, c.Width(), c.Height(), Polygon({at(cx - r * 0.55f, cy + r * 0.05f), at(cx + r * 0.55f, cy + r * 0.05f), at(cx + r * 0.4f, cy + r * 0.3f), at(cx - r * 0.4f, cy + r * 0.3f)}), Flat(relief));
        c.Fill(0, 0, c.Width(), c.Height(), Polygon({at(cx - r * 0.25f, cy + r * 0.05f), at(cx - r * 0.25f, cy - r * 0.25f), at(cx + r * 0.2f, cy - r * 0.25f), at(cx + r * 0.2f, cy + r * 0.05f)}), Flat(raised));
        c.Fill(0, 0, c.Width(), c.Height(), Polygon({at(cx - r * 0.05f, cy - r * 0.25f), at(cx + r * 0.02f, cy - r * 0.25f), at(cx + r * 0.02f, cy - r * 0.55f), at(cx - r * 0.05f, cy - r * 0.55f)}), Flat(relief));
        for (int i = 0; i < 3; ++i) {
            const float y = cy + r * (0.42f + 0.1f * i);
            c.Fill(0, 0, c.Width(), c.Height(), Polygon({at(cx - r * 0.5f, y), at(cx + r * 0.5f, y), at(cx + r * 0.5f, y + r * 0.04f), at(cx - r * 0.5f, y + r * 0.04f)}), Flat(relief));
        }
    }
}

void Coin(Piece& p)
{
    // Anything but a second word "tails" gives heads, a missing word included.
    const bool heads = p.words.size() < 2 || p.words[1] != "tails";
    CoinFace(p.c, p.w / 2, p.h / 2, std::min(p.w, p.h) / 2 - 4, 1, p.Tint(0, Hex(0xd8b040)), heads);
}

// The coin turning over: four frames side by side, from the face it leaves to its edge and back
// showing the other face.
void CoinSpin(Piece& p)
{
    // The second word names the face the coin lands on. The spin starts from the other one.
    const bool toHeads = p.words.size() < 2 || p.words[1] != "tails";
    const float fw = p.w / 4;
    const float squeeze[4] = {0.7f, 0.25f, 0.25f, 0.7f};
    for (int f = 0; f < 4; ++f) {
        Canvas frame(static_cast<int>(fw), static_cast<int>(p.h));
        // The first two frames show the face being left and the last two the face arriving. For
        // "coinspin tails" that is heads, heads, tails, tails. The change falls between the two
        // narrowest frames, where no relief is drawn, so just the metal's colour switches.
        const bool heads = f < 2 ? !toHeads : toHeads;
        const Colour metal = heads ? Hex(0xd8b040) : Hex(0x9aa4b0);
        // The hollow's velvet hides the coin lying still beneath while it turns; the coin lifts.
        const float r = std::min(fw, p.h) / 2;
        frame.Fill(0, 0, frame.Width(), frame.Height(), Circle(fw / 2, p.h / 2, r - 1),
                   Radial(fw / 2 + 4, p.h / 2 + 4, r, Hex(0x3a0c14), Hex(0x5a1820)));
        // The coin is raised 3 pixels in the outer frames and 6 in the middle two, which makes it
        // hop as it turns.
        CoinFace(frame, fw / 2, p.h / 2 - (f == 1 || f == 2 ? 6 : 3), std::min(fw, p.h) / 2 - 4, squeeze[f], metal, heads);
        // Each frame is painted on a canvas of its own, so nothing spills into its neighbours, and
        // is then set at f times the frame's width: a picture 400 wide gets frames at 0, 100, 200
        // and 300.
        p.c.Draw(frame, static_cast<int>(f * fw), 0);
    }
}

void Marbles(Piece& p)
{
    static const Colour kGlass[] = {Hex(0x3070c0), Hex(0xc04030), Hex(0x30a050), Hex(0xe0b030), Hex(0x8040a0), Hex(0x20a0a0)};
    for (size_t i = 1; i < p.words.size(); ++i) {
        float x = 0, y = 0, r = 0;
        // Each word after the kind is "x,y,r" in the picture's pixels. One that does not give
        // three numbers is skipped, but it still uses up its turn in the colours, which repeat
        // after six.
        if (std::sscanf(p.words[i].c_str(), "%f,%f,%f", &x, &y, &r) != 3)
            continue;
        const Colour glass = kGlass[i % 6];
        p.Fill(Ellipse(x + r * 0.25f, y + r * 0.35f, r, r * 0.9f), Flat({0, 0, 0, 110}));
        p.Fill(Circle(x, y, r), Radial(x - r * 0.35f, y - r * 0.35f, r * 1.4f, Lighter(glass, 0.55f), Darker(glass, 0.55f)));
        // The swirl inside the glass.
        p.Fill(Minus(Ellipse(x + r * 0.1f, y + r * 0.1f, r * 0.55f, r * 0.3f), Ellipse(x + r * 0.2f, y, r * 0.45f, r * 0.22f)),
               Flat(WithAlpha(Lighter(glass, 0.7f), 170)));
        p.Fill(Circle(x - r * 0.38f, y - r * 0.4f, r * 0.2f), Flat({255, 255, 255, 200}));
    }
}

void PlanterBed(Piece& p)
{
    const float cx = p.w / 2, cy = p.h / 2, r = std::min(p.w, p.h) / 2;
    p.Fill(Circle(cx, cy, r), [cx, cy, r](float x, float y) {
        // The distance from the centre as a share of the radius. Its square darkens the soil
        // slowly at first and faster outwards, down to 0.65 of its brightness at the rim.
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
        const Colour soil = Scale(Hex(0x5a4430), 0.8f + 0.4f * Fbm(x * 0.08f, y * 0.08f, 141) + 0.15f * Noise(x * 0.6f, y * 0.6f, 142));
        return Scale(soil, 1.0f - 0.35f * d * d);
    });
    p.Fill(Ring(cx, cy, r, r - 6), Flat({0, 0, 0, 90}));
}

void Knob(Piece& p)
{
    const float cx = p.w / 2, cy = p.h / 2, r = std::min(p.w, p.h) / 2 - 2;
    p.Fill(Circle(cx + 1.5f, cy + 2, r), Flat({0, 0, 0, 100}));
    p.Fill(Circle(cx, cy, r), Radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.6f, Hex(0xf8e098), Hex(0x7a5418)));
    p.Fill(Ring(cx, cy, r * 0.62f, r * 0.5f), Flat(Hex(0x8a6020, 160)));
    p.Fill(Circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.18f), Flat({255, 255, 255, 180}));
}

// The eight arrows of the scarab boards, as the angle the beetle's head points to (0 up, clockwise).
bool ArrowAngle(const std::string& arrow, float& degrees)
{
    static const char* const kArrows[8] = {"↑", "↗", "→", "↘", "↓", "↙", "←", "↖"};
    for (int i = 0; i < 8; ++i)
        if (arrow == kArrows[i]) {
            degrees = 45.0f * i;
            return true;
        }
    return false;
}

void Beetle(Piece& p, float cx, float cy, float size, float degrees, Colour shell)
{
    const float a = degrees * kPi / 180;
    const float s = std::sin(a), co = std::cos(a);
    // Points given with the head up are turned about the centre.
    auto T = [&](float x, float y) { return Pt{cx + x * co - y * s, cy + x * s + y * co}; };
    // Turns a shape by turning the sampled point back the other way and asking the upright shape
    // there. The shape's own bounds lie round the origin and are not turned, so they are not
    // passed on.
    auto turned = [&](Shape shape) {
        return Shape([shape, cx, cy, s, co](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            return shape(dx * co + dy * s, -dx * s + dy * co);
        });
    };
    // The figures below are for a beetle of size 80, and k scales them all: at size 40 the body's
    // half width of 17 becomes 8.5.
    const float k = size / 80;
    // Legs.
    for (int side : {-1, 1})
        for (int i = 0; i < 3; ++i) {
            // Three pairs of legs at -6, 6 and 18. The foot's offset of (i - 1) * 12 points the
            // front pair forwards, the middle pair sideways and the rear pair back.
            const float y = (-6 + 12 * i) * k;
            const Pt from = T(side * 10 * k, y), knee = T(side * 26 * k, y - 4 * k), foot = T(side * 30 * k, y + (i - 1) * 12 * k);
            p.Fill(Segment(from, knee, 3 * k), Flat(Hex(0x1a1410)));
            p.Fill(Segment(knee, foot, 2.5f * k), Flat(Hex(0x1a1410)));
        }
    p.Fill(turned(Ellipse(2 * k, 4 * k, 18 * k, 24 * k)), Flat({0, 0, 0, 90}));
    // Wing cases, head shield and head.
    p.Fill(turned(Ellipse(0, 6 * k, 17 * k, 22 * k)), Radial(T(-6 * k, 0).x, T(-6 * k, 0).y, 30 * k, Lighter(shell, 0.5f), Darker(shell, 0.5f)));
    p.Fill(Segment(T(0, -14 * k), T(0, 27 * k), 1.5f * k), Flat(Darker(shell, 0.6f)));
    p.Fill(turned(Ellipse(0, -17 * k, 13 * k, 8 * k)), Flat(Darker(shell, 0.25f)));
    p.Fill(turned(Ellipse(0, -26 * k, 7 * k, 5 * k)), Flat(Darker(shell, 0.45f)));
    p.Fill(Segment(T(-4 * k, -29 * k), T(-8 * k, -36 * k), 2 * k), Flat(Hex(0x1a1410)));
    p.Fill(Segment(T(4 * k, -29 * k), T(8 * k, -36 * k), 2 * k), Flat(Hex(0x1a1410)));
}

void Scarab(Piece& p, bool turntable)
{
    float degrees = 0;
    // Without an arrow that ArrowAngle knows, no beetle is drawn: a turntable shows as a bare disc
    // and a plain scarab leaves the canvas as it was.
    const bool known = p.words.size() > 1 && ArrowAngle(p.words[1], degrees);
    const float cx = p.w / 2, cy = p.h / 2, r = std::min(p.w, p.h) / 2;
    if (turntable) {
        // A bronze disc with a groove, so a loose scarab reads as one that turns.
        p.Fill(Circle(cx, cy, r - 2), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.5f, Hex(0xc89850), Hex(0x5a3a18)));
        p.Fill(Ring(cx, cy, r - 6, r - 9), Flat(Hex(0x3a2410, 200)));
        for (int i = 0; i < 8; ++i) {
            const float a = i * kPi / 4;
            // Sine for x and minus cosine for y put the first stud at the top and go round
            // clockwise, the same way the beetle's angle is counted.
            p.Fill(Circle(cx + (r - 4) * std::sin(a), cy - (r - 4) * std::cos(a), 1.6f), Flat(Hex(0xf0d080)));
        }
    }
    if (known)
        Beetle(p, cx, cy, r * 2 * (turntable ? 0.78f : 0.9f), degrees, turntable ? Hex(0x2a8a78) : Hex(0x3a6a90));
}

void Fuse(Piece& p)
{
    const float cx = p.w / 2;
    p.Fill(RoundRect(cx - p.w * 0.28f, p.h * 0.18f, cx + p.w * 0.28f, p.h * 0.82f, 4), Horizontal(Hex(0xf0ece0), Hex(0xa8a090), p.w));
    // The metal caps cover 0.04 to 0.22 and 0.78 to 0.96 of the height, the glass 0.18 to 0.82.
    // Drawn afterwards, the caps hide the glass's ends where they overlap.
    for (float y : {0.04f, 0.78f})
        p.Fill(RoundRect(cx - p.w * 0.34f, p.h * y, cx + p.w * 0.34f, p.h * (y + 0.18f), 3), Horizontal(Hex(0xe8d8a0), Hex(0x8a7030), p.w));
    p.Fill(Rect(cx - 1.5f, p.h * 0.25f, cx + 1.5f, p.h * 0.75f), Flat(Hex(0x6a6050, 160)));
}

void FuseHolder(Piece& p)
{
    p.Fill(RoundRect(0, 0, p.w, p.h, 8), Vertical(Hex(0x2a2a2a), Hex(0x141414), p.h));
    p.Fill(Minus(RoundRect(0, 0, p.w, p.h, 8), RoundRect(3, 3, p.w - 3, p.h - 3, 6)), Flat(Hex(0x5a5a5a)));
    for (int n = 0; n < 4; ++n) {
        // The slots have a fixed pitch of 45 pixels and do not scale with the width. The last one
        // ends at 10 + 45 * 3 + 36 = 181, so a narrower picture would cut it off.
        const float l = 10 + 45 * n;
        p.Fill(RoundRect(l + 4, 8, l + 36, p.h - 8, 4), Flat(Hex(0x080808)));
        for (float y : {12.0f, p.h - 20})
            p.Fill(Rect(l + 8, y, l + 32, y + 8), Vertical(Hex(0xd8c890), Hex(0x806a30), 8));
    }
}

void Switch(Piece& p)
{
    Bevel(p.c, 0, 0, p.w, p.h, 5, Surface(Metal, Hex(0x707478), 151));
    p.Fill(RoundRect(p.w * 0.3f, p.h * 0.15f, p.w * 0.7f, p.h * 0.85f, 6), Flat(Hex(0x1a1a1a)));
    // The lever down: the power is off.
    p.Fill(Segment({p.w / 2, p.h / 2}, {p.w / 2, p.h * 0.78f}, 10), Vertical(Hex(0xd03020), Hex(0x801810), p.h));
    p.Fill(Circle(p.w / 2, p.h * 0.8f, 9), Radial(p.w / 2 - 3, p.h * 0.8f - 3, 12, Hex(0xf06050), Hex(0x801810)));
}

// Where the current enters: a plug socket with a bolt of lightning on its plate.
void Power(Piece& p)
{
    Bevel(p.c, 0, 0, p.w, p.h, 4, Surface(Metal, Hex(0x9a9a90), 161));
    // The bolt is laid out for a picture 52 pixels high and scales with the height alone; the lamp
    // does the same. At a height of 104, k is 2 and the bolt reaches 40 pixels above and below the
    // centre.
    const float cx = p.w / 2, cy = p.h / 2, k = p.h / 52;
    p.Fill(Polygon({{cx + 4 * k, cy - 20 * k}, {cx - 12 * k, cy + 3 * k}, {cx - 1 * k, cy + 3 * k}, {cx - 6 * k, cy + 20 * k},
                    {cx + 12 * k, cy - 4 * k}, {cx + 1 * k, cy - 4 * k}}),
           Flat(Hex(0xf0c020)));
}

// Where the current must reach: a bulb in its socket, dark until the board lights it.
void Lamp(Piece& p)
{
    const float cx = p.w / 2, k = p.h / 52;
    p.Fill(Circle(cx, 20 * k, 15 * k), Radial(cx - 5 * k, 14 * k, 22 * k, Hex(0xf8f4e0), Hex(0xa0a090)));
    p.Fill(Rect(cx - 8 * k, 33 * k, cx + 8 * k, 46 * k), Vertical(Hex(0xc8c0a0), Hex(0x6a6450), 13 * k));
    for (int i = 0; i < 3; ++i)
        p.Fill(Rect(cx - 8 * k, (36 + 3.5f * i) * k, cx + 8 * k, (37 + 3.5f * i) * k), Flat(Hex(0x4a4438)));
    p.Fill(Segment({cx - 5 * k, 22 * k}, {cx, 14 * k}, 1.2f * k), Flat(Hex(0x6a5a40)));
    p.Fill(Segment({cx, 14 * k}, {cx + 5 * k, 22 * k}, 1.2f * k), Flat(Hex(0x6a5a40)));
}

void Seal(Piece& p)
{
    const float cx = p.w / 2, cy = p.h / 2, r = std::min(p.w, p.h) / 2 - 2;
    // A wax seal: a blot with a wavy edge and a stamped star.
    const Shape blot([cx, cy, r](float x, float y) {
        const float a = std::atan2(y - cy, x - cx), d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        // The edge wavers between 0.78 and 1.02 of r. The angle is multiplied by whole numbers, 7
        // and 3, so that the two ends of the outline meet where atan2 jumps from pi to -pi.
        return d < r * (0.9f + 0.08f * std::sin(a * 7) + 0.04f * std::sin(a * 3 + 1));
    });
    const Colour wax = p.Tint(0, Hex(0xa82028));
    p.Fill(blot, Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.5f, Lighter(wax, 0.35f), Darker(wax, 0.45f)));
    p.Fill(Ring(cx, cy, r * 0.62f, r * 0.54f), Flat(Darker(wax, 0.35f)));
    p.Fill(Star(cx, cy, r * 0.42f, r * 0.18f, 5), Flat(Darker(wax, 0.3f)));
}

// A carved wooden ring of the prow with its notch at twelve o'clock, clear inside.
void CarvedRing(Piece& p)
{
    const float cx = p.w / 2, cy = p.h / 2, outer = std::min(p.w, p.h) / 2 - 1;
    // The band is 48 pixels wide, or half the outer radius if that is less, so a small ring keeps
    // its hole: an outer radius of 200 gives an inner one of 152, and 60 gives 30.
    const float inner = outer - std::min(48.0f, outer * 0.5f);
    const Colour wood = p.Tint(0, Hex(0xa87848));
    // Seeded by the radius, so rings of different sizes, one inside another, do not share a grain.
    const uint32_t seed = static_cast<uint32_t>(outer);
    p.Fill(Ring(cx, cy, outer, inner), [cx, cy, wood, seed](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        const float a = std::atan2(y - cy, x - cx);
        // The angle stands in for the wood's length and the distance from the centre for its
        // height, which bends the grain round the ring.
        return Wood(a * 200, d * 3, wood, seed);
    });
    p.Fill(Minus(Circle(cx, cy, outer), Circle(cx, cy, outer - 3)), Flat({255, 240, 200, 90}));
    p.Fill(Minus(Circle(cx, cy, inner + 3), Circle(cx, cy, inner)), Flat({0, 0, 0, 120}));
    // Carved marks round the ring, and the notch that must meet the others at the top.
    for (int i = 0; i < 24; ++i) {
        const float a = i * kPi / 12, m = (outer + inner) / 2;
        p.Fill(Circle(cx + m * std::sin(a), cy - m * std::cos(a), 2.2f), Flat(Darker(wood, 0.5f)));
    }
    const float mid = (outer + inner) / 2;
    // The dark triangle goes first and a smaller gold one over it, leaving a dark outline. Both
    // cover the carved mark drawn at the top by the loop above.
    p.Fill(Polygon({{cx - 10, cy - outer}, {cx + 10, cy - outer}, {cx, cy - mid + 4}}), Flat(Hex(0x1a1008)));
    p.Fill(Polygon({{cx - 5, cy - outer + 2}, {cx + 5, cy - outer + 2}, {cx, cy - mid}}), Flat(Hex(0xe8c060)));
}

void Hinge(Piece& p)
{
    const float cx = p.w / 2;
    p.Fill(RoundRect(4, p.h * 0.1f, p.w - 4, p.h * 0.9f, 6), Vertical(Hex(0x7a5a40), Hex(0x3a281c), p.h));
    p.Fill(RoundRect(cx - 10, 2, cx + 10, p.h - 2, 8), Horizontal(Hex(0x4a4038), Hex(0x8a7a68), p.w));
    for (float y : {0.25f, 0.5f, 0.75f})
        p.Fill(Rect(cx - 10, p.h * y - 1, cx + 10, p.h * y + 1), Flat(Hex(0x201810)));
    // Rust.
    for (int i = 0; i < 12; ++i)
        p.Fill(Circle(cx - 8 + Hash(i, 1, 171) * 16, 6 + Hash(i, 2, 171) * (p.h - 12), 2 + Hash(i, 3, 171) * 3),
               Flat(Hex(0xa0501c, 170)));
}

void Lid(Piece& p)
{
    p.Fill(RoundRect(0, 0, p.w, p.h, 10), [](float x, float y) { return Wood(x, y, Hex(0x8a5a30), 181); });
    p.Fill(Minus(RoundRect(0, 0, p.w, p.h, 10), RoundRect(6, 6, p.w - 6, p.h - 6, 6)), Flat(Hex(0xc8a050, 200)));
    const float cx = p.w / 2, cy = p.h / 2;
    p.Fill(RoundRect(cx - 26, cy - 22, cx + 26, cy + 22, 6), Radial(cx - 10, cy - 10, 40, Hex(0xf0d080), Hex(0x806020)));
    p.Fill(Circle(cx, cy - 5, 6), Flat(Hex(0x1a1008)));
    p.Fill(Polygon({{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx + 5, cy + 12}, {cx - 5, cy + 12}}), Flat(Hex(0x1a1008)));
}

void Lever(Piece& p)
{
    const float cx = p.w / 2;
    p.Fill(Segment({cx, p.h * 0.85f}, {cx, p.h * 0.2f}, 12), Horizontal(Hex(0x5a5a5a), Hex(0xb0b0b0), p.w));
    p.Fill(Circle(cx, p.h * 0.16f, std::min(p.w * 0.4f, 22.0f)), Radial(cx - 6, p.h * 0.16f - 6, 26, Hex(0xe86050), Hex(0x701810)));
    // Drawn last, so the collar covers the foot of the shaft.
    p.Fill(RoundRect(cx - 18, p.h * 0.82f, cx + 18, p.h - 2, 6), Vertical(Hex(0x7a7a7a), Hex(0x2a2a2a), p.h * 0.18f));
}

void Niche(Piece& p)
{
    p.Fill(Union(Rect(4, p.h * 0.35f, p.w - 4, p.h - 2), Ellipse(p.w / 2, p.h * 0.35f, p.w / 2 - 4, p.h * 0.3f)),
           Vertical(Hex(0x0c0a08), Hex(0x3a3028), p.h));
}

void Tablet(Piece& p)
{
    p.Fill(RoundRect(0, 0, p.w, p.h, 10), [](float x, float y) { return Stone(x, y, Hex(0xa09478), 191); });
    p.Fill(Minus(RoundRect(0, 0, p.w, p.h, 10), RoundRect(8, 8, p.w - 8, p.h - 8, 6)), Flat({0, 0, 0, 60}));
}

// --- The stained window.
using CP = CAddonColoringPuzzle;

// Panes are numbered from 1 and the neighbour table from 0, hence a - 1. A row holds up to eight
// pane numbers and a negative entry ends it early. It looks in a's row alone, so a pair counts
// both ways round only if both rows list it.
bool Adjacent(int a, int b)
{
    for (int k = 0; k < 8 && CP::kNeighbours[a - 1][k] >= 0; ++k)
        if (CP::kNeighbours[a - 1][k] == b)
            return true;
    return false;
}

// The finished window: map gives the pane number of each pixel, row by row, with 0 for stone;
// boxes gives each pane's bounds by its number, and entry 0 stays empty.
struct WindowLayout {
    std::vector<int> map;
    std::vector<PaneBox> boxes;
};

float SegmentDistance(Pt p, Pt a, Pt b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    // How far along the line from a to b the nearest point lies, held to the segment's ends. For a
    // = (0, 0) and b = (10, 0), the point (13, 4) is clamped to b and is 5 away. A segment of no
    // length gives 0 and so the distance to a, which the panes' centre entries rely on.
    float t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool Cross(Pt a, Pt b, Pt c, Pt d)
{
    auto side = [](Pt p, Pt q, Pt r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    // Each value tells which side of one line an end of the other lies on. The segments cross when
    // both pairs of ends lie on opposite sides; a value of exactly 0 is grouped with the negative
    // ones.
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Spring layout: neighbours pull, every pair pushes, a weak pull keeps the panes off the edge.
std::vector<Pt> SpringLayout(uint32_t seed, float W, float H, float margin)
{
    const int n = kWindowPanes;
    std::vector<Pt> p(n + 1);
    Dice dice(seed);
    for (int i = 1; i <= n; ++i) {
        const float x = dice.Unit();
        p[i] = {margin + x * (W - 2 * margin), margin + dice.Unit() * (H - 2 * margin)};
    }
    // The length at which a pair of neighbours rests: the push k * k / d and the pull d * d / k
    // are equal when d is k. It grows with the square root of the area there is for each pane.
    const float k = 0.55f * std::sqrt((W - 2 * margin) * (H - 2 * margin) / n);
    float temperature = 50;
    for (int step = 0; step < 800; ++step) {
        // The forces of a step are summed from the old positions before any pane moves, so the
        // result does not depend on the order of the panes.
        std::vector<Pt> force(n + 1, {0, 0});
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (i == j)
                    continue;
                const float dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
                // The half pixel minimum keeps the divisions below finite when two centres fall on
                // the same spot.
                const float d = std::max(std::sqrt(dx * dx + dy * dy), 0.5f);
                float f = k * k / d;
                if (Adjacent(i, j))
                    f -= d * d / k;
                force[i].x += dx / d * f;
                force[i].y += dy / d * f;
            }
            force[i].x += (W / 2 - p[i].x) * 0.05f;
            force[i].y += (H / 2 - p[i].y) * 0.07f;
        }
        for (int i = 1; i <= n; ++i) {
            const float len = std::max(std::sqrt(force[i].x * force[i].x + force[i].y * force[i].y), 0.001f);
            // The temperature caps how far a pane may move in one step. It starts at 50 and
            // shrinks by 0.7% a step to a floor of 0.5, reached after about 656 of the 800 steps,
            // so the panes first rearrange and then settle.
            const float move = std::min(len, temperature);
            p[i].x = std::clamp(p[i].x + force[i].x / len * move, margin, W - margin);
            p[i].y = std::clamp(p[i].y + force[i].y / len * move, margin, H - margin);
        }
        temperature = std::max(0.5f, temperature * 0.993f);
    }
    return p;
}

std::vector<std::pair<int, int>> WindowEdges()
{
    std::vector<std::pair<int, int>> edges;
    for (int i = 1; i <= kWindowPanes; ++i)
        for (int k = 0; k < 8 && CP::kNeighbours[i - 1][k] >= 0; ++k)
            if (CP::kNeighbours[i - 1][k] > i)
                edges.push_back({i, CP::kNeighbours[i - 1][k]});
    return edges;
}

// How far a drawing is from one whose panes can meet their neighbours only: each crossing of
// two neighbour lines counts most, then a pane's centre near a line it is not on, then two
// centres close together.
float Badness(const std::vector<Pt>& p, const std::vector<std::pair<int, int>>& edges)
{
    float bad = 0;
    for (size_t a = 0; a < edges.size(); ++a) {
        const auto [i, j] = edges[a];
        for (size_t b = a + 1; b < edges.size(); ++b) {
            const auto [u, v] = edges[b];
            // Lines that share a pane meet at its centre by nature, so they are not tested against
            // each other.
            if (i != u && i != v && j != u && j != v && Cross(p[i], p[j], p[u], p[v]))
                bad += 1000;
        }
        for (int v = 1; v <= kWindowPanes; ++v)
            if (v != i && v != j)
                bad += std::max(0.0f, 30 - SegmentDistance(p[v], p[i], p[j]));
    }
    for (int i = 1; i <= kWindowPanes; ++i)
        for (int j = i + 1; j <= kWindowPanes; ++j) {
            const float dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
            bad += std::max(0.0f, 55 - std::sqrt(dx * dx + dy * dy));
        }
    return bad;
}

WindowLayout MakeWindowLayout()
{
    WindowLayout L;
    const int n = kWindowPanes;
    const float W = kWindowWidth, H = kWindowHeight, margin = 30;
    // The spring layout of the seed that starts best, then single panes moved while that makes
    // the drawing better.
    const std::vector<std::pair<int, int>> edges = WindowEdges();
    // Pane numbers index this directly; entry 0 is a filler that no loop reads.
    std::vector<Pt> p;
    float fewest = 1e30f;
    // A spring layout can settle with lines still crossed, depending on where it starts, so 120
    // starts are tried and the least bad one kept. The seeds are fixed, and so is the outcome.
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        std::vector<Pt> tried = SpringLayout(seed, W, H, margin);
        if (const float bad = Badness(tried, edges); bad < fewest) {
            fewest = bad;
            p = tried;
        }
    }
    Dice dice(77);
    // A score of 0 means no crossings and enough room everywhere, so there is nothing left to
    // improve and the search ends early.
    for (int trial = 0; trial < 100000 && fewest > 0; ++trial) {
        const int i = 1 + dice.Below(n);
        // Now and then a pane jumps anywhere, to undo a crossing small steps cannot.
        const float reachOfMove = dice.Below(5) == 0 ? W : 8 + 60 * (1 - trial / 30000.0f);
        const float dx = (dice.Unit() * 2 - 1) * reachOfMove;
        const float dy = (dice.Unit() * 2 - 1) * reachOfMove;
        const Pt was = p[i];
        p[i] = {std::clamp(was.x + dx, margin, W - margin), std::clamp(was.y + dy, margin, H - margin)};
        // A move stays only if it makes the score strictly lower; otherwise the pane goes back.
        // The score therefore never rises during this search.
        if (const float bad = Badness(p, edges); bad < fewest)
            fewest = bad;
        else
            p[i] = was;
    }
    // Each pane owns its centre and the near half of the line to each neighbour, so neighbours
    // meet halfway; where two panes that are not neighbours come near, stone parts them.
    struct Half {
        int pane;
        Pt a, b;
    };
    std::vector<Half> halves;
    for (int i = 1; i <= n; ++i) {
        // A segment of no length that stands for the centre, so a pane with no neighbours would
        // still own the ground around it.
        halves.push_back({i, p[i], p[i]});
        for (int k2 = 0; k2 < 8 && CP::kNeighbours[i - 1][k2] >= 0; ++k2) {
            const int j = CP::kNeighbours[i - 1][k2];
            halves.push_back({i, p[i], {(p[i].x + p[j].x) / 2, (p[i].y + p[j].y) / 2}});
        }
    }
    const float reach = 70;
    const int gap = 4;
    // The pane that owns each pixel before any gaps are cut, or 0 for a pixel more than 70 away
    // from all of them.
    std::vector<int> nearest(kWindowWidth * kWindowHeight, 0);
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kWindowWidth; ++x) {
            std::vector<float> best(n + 1, 1e9f);
            // Measured from the middle of the pixel.
            const Pt q{x + 0.5f, y + 0.5f};
            for (const Half& h : halves)
                best[h.pane] = std::min(best[h.pane], SegmentDistance(q, h.a, h.b));
            int a = 1;
            for (int i = 2; i <= n; ++i)
                if (best[i] < best[a])
                    a = i;
            if (best[a] <= reach)
                nearest[y * kWindowWidth + x] = a;
        }
    // Stone between panes that are no neighbours, wherever they would meet.
    L.map = nearest;
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kWindowWidth; ++x) {
            const int a = nearest[y * kWindowWidth + x];
            if (!a)
                continue;
            // Clears a pixel when a pane that is no neighbour has one within 4 pixels. Both panes
            // are trimmed by the same test, so the stone between them is up to about 8 pixels
            // wide.
            for (int dy = -gap; dy <= gap; ++dy)
                for (int dx = -gap; dx <= gap; ++dx) {
                    const int u = x + dx, v = y + dy;
                    if (u < 0 || v < 0 || u >= kWindowWidth || v >= kWindowHeight || dx * dx + dy * dy > gap * gap)
                        continue;
                    // Reads the untouched nearest and writes to the copy in the layout. Working on
                    // one map would let pixels already cleared hide a pane from those tested
                    // later.
                    const int b = nearest[v * kWindowWidth + u];
                    if (b && b != a && !Adjacent(a, b))
                        L.map[y * kWindowWidth + x] = 0;
                }
        }
    // A pane is one piece: the part joined to its centre.
    std::vector<int> kept(L.map.size(), 0);
    for (int i = 1; i <= n; ++i) {
        const int cx = std::clamp(static_cast<int>(p[i].x), 0, kWindowWidth - 1), cy = std::clamp(static_cast<int>(p[i].y), 0, kWindowHeight - 1);
        // If the pixel at the centre was lost to stone or to another pane, there is nowhere to
        // start the fill: the pane gets no pixels and its box stays all zeros.
        if (L.map[cy * kWindowWidth + cx] != i)
            continue;
        std::vector<int> stack{cy * kWindowWidth + cx};
        kept[stack[0]] = i;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % kWindowWidth, y = at / kWindowWidth;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& q : next) {
                if (q[0] < 0 || q[1] < 0 || q[0] >= kWindowWidth || q[1] >= kWindowHeight)
                    continue;
                const int to = q[1] * kWindowWidth + q[0];
                // A pixel is marked as it goes on the stack, not as it comes off, so it is pushed
                // once at most. Diagonal steps do not count as joined.
                if (L.map[to] == i && kept[to] == 0) {
                    kept[to] = i;
                    stack.push_back(to);
                }
            }
        }
    }
    L.map = kept;
    L.boxes.assign(n + 1, {0, 0, 0, 0});
    // The bounds start inside out, with the low sides at the far edge and the high sides at -1. A
    // right side still at -1 afterwards marks a pane without pixels.
    std::vector<int> l(n + 1, kWindowWidth), t(n + 1, kWindowHeight), r(n + 1, -1), bt(n + 1, -1);
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kWindowWidth; ++x)
            if (const int o = L.map[y * kWindowWidth + x]) {
                l[o] = std::min(l[o], x);
                t[o] = std::min(t[o], y);
                r[o] = std::max(r[o], x);
                bt[o] = std::max(bt[o], y);
            }
    for (int i = 1; i <= n; ++i)
        if (r[i] >= 0)
            L.boxes[i] = {l[i], t[i], r[i] - l[i] + 1, bt[i] - t[i] + 1};
    return L;
}

const WindowLayout& Window()
{
    // Made on the first call and kept for the rest of the run, since the search behind it is long.
    // Pieces that do not touch the window never pay for it.
    static const WindowLayout layout = MakeWindowLayout();
    return layout;
}

// Points outside the window read as stone, so callers may look past the edge without a check of
// their own.
int PaneAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= kWindowWidth || y >= kWindowHeight)
        return 0;
    return Window().map[y * kWindowWidth + x];
}

void Pane(Piece& p, bool mask)
{
    // Text that is not a number turns into 0, which is below the first pane, so such a request
    // leaves the canvas as it was.
    const int pane = p.words.size() > 1 ? std::atoi(p.words[1].c_str()) : 0;
    if (pane < 1 || pane > kWindowPanes)
        return;
    const PaneBox box = WindowPaneBox(pane);
    const Colour glass = p.Tint(0, Hex(0xc03028));
    for (int y = 0; y < p.c.Height(); ++y)
        for (int x = 0; x < p.c.Width(); ++x) {
            // The picture's corner stands at the corner of the pane's box, so it should be made at
            // the size WindowPaneBox gives. Pixels of the box that belong to other panes or to
            // stone are left alone.
            const int gx = box.left + x, gy = box.top + y;
            if (PaneAt(gx, gy) != pane)
                continue;
            if (mask) {
                p.c.Set(x, y, {255, 255, 255, 255});
                continue;
            }
            // Streaks in the glass and light through it from the top left.
            const float streak = Fbm(gx * 0.01f, gy * 0.06f + gx * 0.02f, 201);
            const float lit = 1.25f - 0.5f * (gx + gy) / float(kWindowWidth + kWindowHeight);
            p.c.Set(x, y, WithAlpha(Scale(glass, lit * (0.8f + 0.4f * streak)), 235));
        }
}

// The empty window: pale clear glass in every pane, grey stone between them.
void Glass(Piece& p)
{
    const Colour clear = p.Tint(0, Hex(0xc8d8e0));
    for (int y = 0; y < p.c.Height(); ++y)
        for (int x = 0; x < p.c.Width(); ++x) {
            const int o = PaneAt(x, y);
            if (o) {
                const float streak = Fbm(x * 0.01f, y * 0.06f + x * 0.02f, 202);
                p.c.Set(x, y, Scale(clear, 0.75f + 0.3f * streak - 0.15f * y / kWindowHeight));
            } else {
                p.c.Set(x, y, Stone(x, y, Hex(0xa49a88), 203));
            }
        }
}

// The lead round every pane.
void Lead(Piece& p)
{
    const Colour lead = p.Tint(1, Hex(0x403830));
    for (int y = 0; y < p.c.Height(); ++y)
        for (int x = 0; x < p.c.Width(); ++x) {
            const int o = PaneAt(x, y);
            if (!o)
                continue;
            bool border = false;
            for (int dy = -2; dy <= 2 && !border; ++dy)
                for (int dx = -2; dx <= 2 && !border; ++dx)
                    if (dx * dx + dy * dy <= 5 && PaneAt(x + dx, y + dy) != o)
                        border = true;
            if (border)
                p.c.Set(x, y, lead);
        }
}

// The star chart's frame: carved wood round a dark recess, the chart's place. The border stays
// within the figure's margin, so the chart laid in it shows whole.
constexpr float kChartBorder = 14;

void ChartFrameBorder(Piece& p)
{
    p.Fill(Minus(Rect(0, 0, p.w, p.h), Rect(kChartBorder, kChartBorder, p.w - kChartBorder, p.h - kChartBorder)),
           [](float x, float y) { return Wood(x + y, y - x, Hex(0x8a6030), 211); });
    p.Fill(Minus(Rect(3, 3, p.w - 3, p.h - 3), Rect(6, 6, p.w - 6, p.h - 6)), Flat(Hex(0xe0b860, 200)));
    p.Fill(Minus(Rect(kChartBorder - 3, kChartBorder - 3, p.w - kChartBorder + 3, p.h - kChartBorder + 3),
                 Rect(kChartBorder, kChartBorder, p.w - kChartBorder, p.h - kChartBorder)),
           Flat({0, 0, 0, 140}));
}

void ChartFrame(Piece& p)
{
    p.Fill(Rect(kChartBorder, kChartBorder, p.w - kChartBorder, p.h - kChartBorder), Vertical(Hex(0x2a2620), Hex(0x141210), p.h));
    ChartFrameBorder(p);
}

// The chart in its frame: navy paper, the figure's lines and stars in gold ("x1,y1-x2,y2" and
// "x,y,r" words, in the picture's pixels).
void StarChart(Piece& p)
{
    const Colour paper = p.Tint(0, Hex(0x1c2440)), ink = p.Tint(1, Hex(0xf0e0a0));
    p.Fill(Rect(kChartBorder, kChartBorder, p.w - kChartBorder, p.h - kChartBorder), [paper](float x, float y) {
        Colour c = Scale(paper, 0.85f + 0.3f * Fbm(x * 0.01f, y * 0.01f, 221));
        // A fixed hash of the pixel lights very few of them, as faint background stars.
        if (Hash(static_cast<int>(x), static_cast<int>(y), 222) > 0.9985f)
            c = Hex(0xc8c8d8);
        return c;
    });
    // Lines are drawn in a first pass and stars in a second, so the stars lie on top whatever the
    // order of the words.
    for (size_t i = 1; i < p.words.size(); ++i) {
        float x1, y1, x2, y2;
        if (std::sscanf(p.words[i].c_str(), "%f,%f-%f,%f", &x1, &y1, &x2, &y2) == 4)
            p.Fill(Segment({x1, y1}, {x2, y2}, 1.5f), Flat(WithAlpha(ink, 110)));
    }
    for (size_t i = 1; i < p.words.size(); ++i) {
        float x, y, r;
        // A dash marks a word as a line, so a star with a negative coordinate would be left out.
        if (p.words[i].find('-') == std::string::npos && std::sscanf(p.words[i].c_str(), "%f,%f,%f", &x, &y, &r) == 3) {
            p.Fill(Circle(x, y, r * 1.8f), Radial(x, y, r * 1.8f, WithAlpha(ink, 120), WithAlpha(ink, 0)));
            p.Fill(Star(x, y, r, r * 0.45f, 4), Flat(ink));
        }
    }
    // The border comes last to cover a star's glow that reaches past the edge of the chart.
    ChartFrameBorder(p);
}

// A dust sheet over the board: pale linen in folds.
void DustSheet(Piece& p)
{
    p.Fill(RoundRect(0, 0, p.w, p.h, 6), [w = p.w](float x, float y) {
        // The inner sine sways the folds' phase down the sheet, so they hang in waves rather than
        // straight stripes.
        const float fold = 0.5f + 0.5f * std::sin(x * 0.045f + std::sin(y * 0.02f) * 2.2f);
        return Scale(Cloth(x, y, Hex(0xe4dcc8), 231), 0.82f + 0.22f * fold - 0.1f * x / w);
    });
    p.Fill(Minus(RoundRect(0, 0, p.w, p.h, 6), RoundRect(5, 5, p.w - 5, p.h - 5, 4)), Flat({0, 0, 0, 40}));
}

void DigitalClock(Piece& p)
{
    p.Fill(RoundRect(2, p.h * 0.2f, p.w - 2, p.h * 0.85f, 8), Vertical(Hex(0x4a4a50), Hex(0x1c1c20), p.h));
    p.Fill(RoundRect(10, p.h * 0.3f, p.w - 10, p.h * 0.72f, 4), Flat(Hex(0x102010)));
    // Four seven-part digits, 12:08 in green light.
    const float dw = (p.w - 30) / 4, top = p.h * 0.34f, bottom = p.h * 0.68f;
    const Colour lit = Hex(0x60f080);
    const int digits[4] = {1, 2, 0, 8};
    static const int kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    for (int d = 0; d < 4; ++d) {
        // The last two digits move 4 pixels right to make room for the colon. At a width of 150 a
        // digit takes 30, so they start at 14, 44, 78 and 108.
        const float l = 14 + d * dw + (d >= 2 ? 4 : 0), r = l + dw - 5, mid = (top + bottom) / 2;
        // The strokes in the order of the mask's bits: top, upper right, lower right, bottom,
        // lower left, upper left, middle. Bit s of a digit's mask lights stroke s, so the two
        // tables must keep the same order.
        const Pt a[7][2] = {{{l, top}, {r, top}}, {{r, top}, {r, mid}}, {{r, mid}, {r, bottom}}, {{l, bottom}, {r, bottom}},
                            {{l, mid}, {l, bottom}}, {{l, top}, {l, mid}}, {{l, mid}, {r, mid}}};
        for (int s = 0; s < 7; ++s)
            if (kSegments[digits[d]] & (1 << s))
                p.Fill(Segment(a[s][0], a[s][1], 2), Flat(lit));
    }
    p.Fill(Circle(p.w / 2 - 1, p.h * 0.45f, 1.6f), Flat(lit));
    p.Fill(Circle(p.w / 2 - 1, p.h * 0.58f, 1.6f), Flat(lit));
}

void SmallKey(Piece& p)
{
    const float cy = p.h / 2, r = p.h * 0.3f;
    // One gradient over the full height for all parts, so bow, shaft and teeth shade as a single
    // piece of metal.
    const Paint brass = Vertical(Hex(0xf0d080), Hex(0x8a6020), p.h);
    p.Fill(Minus(Circle(r + 3, cy, r), Circle(r + 3, cy, r * 0.45f)), brass);
    p.Fill(Rect(2 * r, cy - 3, p.w - 4, cy + 3), brass);
    p.Fill(Rect(p.w - 16, cy + 3, p.w - 11, cy + 11), brass);
    p.Fill(Rect(p.w - 9, cy + 3, p.w - 4, cy + 9), brass);
}

// The opened hiding place in the floor: a dark hollow under a lifted tile.
void Compartment(Piece& p)
{
    p.Fill(RoundRect(6, p.h * 0.3f, p.w - 6, p.h - 4, 4), Flat({0, 0, 0, 90}));
    p.Fill(RoundRect(10, p.h * 0.34f, p.w - 10, p.h - 8, 4), Vertical(Hex(0x080604), Hex(0x3a2a1c), p.h));
    p.Fill(Polygon({{8, p.h * 0.32f}, {p.w - 8, p.h * 0.32f}, {p.w - 20, 2}, {20, 2}}),
           [](float x, float y) { return Stone(x, y, Hex(0xb8a888), 241); });
}

void PocketWatch(Piece& p)
{
    const float cx = p.w / 2, cy = p.h * 0.56f, r = std::min(p.w, p.h) * 0.38f;
    p.Fill(Ring(cx, cy - r - 5, 7, 4), Flat(Hex(0xc8a040)));
    p.Fill(Circle(cx, cy, r), Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.5f, Hex(0xf8e098), Hex(0x7a5418)));
    p.Fill(Circle(cx, cy, r * 0.82f), Flat(Hex(0xf8f4e8)));
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6;
        p.Fill(Circle(cx + r * 0.7f * std::sin(a), cy - r * 0.7f * std::cos(a), 1.3f), Flat(Hex(0x302820)));
    }
    p.Fill(Segment({cx, cy}, {cx, cy - r * 0.6f}, 1.6f), Flat(Hex(0x302820)));
    p.Fill(Segment({cx, cy}, {cx + r * 0.4f, cy + r * 0.1f}, 2), Flat(Hex(0x302820)));
}

// A marble's mark: a green tick once it lies alone, a red cross while it shares its part.
void Tick(Piece& p)
{
    p.Fill(Segment({p.w * 0.15f, p.h * 0.55f}, {p.w * 0.42f, p.h * 0.82f}, p.w * 0.16f), Flat(Hex(0x30a040)));
    p.Fill(Segment({p.w * 0.42f, p.h * 0.82f}, {p.w * 0.88f, p.h * 0.18f}, p.w * 0.16f), Flat(Hex(0x30a040)));
}

void CrossMark(Piece& p)
{
    const float m = std::min(p.w, p.h) * 0.2f, cx = p.w / 2, cy = p.h / 2, d = std::min(p.w, p.h) * 0.36f;
    p.Fill(Segment({cx - d, cy - d}, {cx + d, cy + d}, m), Flat(Hex(0xc03020)));
    p.Fill(Segment({cx + d, cy - d}, {cx - d, cy + d}, m), Flat(Hex(0xc03020)));
}

// The bronze plaque beside the mosaic: rows of engraved glyphs, no words.
void Inscription(Piece& p)
{
    p.Fill(RoundRect(0, 0, p.w, p.h, 6), Radial(p.w * 0.3f, 0, p.w, Hex(0xd8b070), Hex(0x6a4a20)));
    p.Fill(Minus(RoundRect(0, 0, p.w, p.h, 6), RoundRect(4, 4, p.w - 4, p.h - 4, 4)), Flat(Hex(0x4a3010, 160)));
    for (int i = 0; i < 14; ++i) {
        const float x = 20 + i * (p.w - 40) / 13, y = p.h / 2;
        // The hash picks one of three shapes for each place, with a fixed seed, so the row of
        // fourteen reads the same on each drawing.
        const int kind = static_cast<int>(Hash(i, 0, 251) * 3);
        const Colour engraved = Hex(0x3a2408);
        if (kind == 0)
            p.Fill(Ellipse(x, y, 5, 8), Flat(engraved));
        else if (kind == 1)
            p.Fill(Segment({x, y - 9}, {x, y + 9}, 2.5f), Flat(engraved));
        else
            p.Fill(Polygon({{x - 6, y + 8}, {x + 6, y + 8}, {x, y - 8}}), Flat(engraved));
    }
}

// The window's latch: a brass bar in its keeper, the knob to lift it by.
void Latch(Piece& p)
{
    const float cx = p.w / 2;
    p.Fill(RoundRect(cx - 9, 4, cx + 9, p.h - 4, 5), Horizontal(Hex(0x8a6a30), Hex(0xe8c870), p.w));
    p.Fill(RoundRect(cx - 16, p.h * 0.42f, cx + 16, p.h * 0.58f, 3), Vertical(Hex(0xd8b860), Hex(0x6a4a18), p.h * 0.16f));
    p.Fill(Circle(cx, p.h * 0.2f, 8), Radial(cx - 3, p.h * 0.2f - 3, 10, Hex(0xf8e0a0), Hex(0x7a5418)));
}

void LatchOn(Canvas& c, int left, int top)
{
    // Paints the latch through the same function as the "latch" piece, so a piece drawn at 60 by
    // 100 and laid at this spot matches the one on the wall.
    Canvas latch(60, 100);
    const std::vector<Colour> none;
    Piece piece{latch, 60, 100, none, {}};
    Latch(piece);
    c.Draw(latch, left, top);
}

std::vector<std::string> Words(const std::string& request)
{
    std::vector<std::string> words;
    // Splits at white space, and runs of spaces give no empty words.
    std::istringstream in(request);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Pairs the first word of a request with its painter.
struct PieceKind {
    const char* kind;
    void (*draw)(Piece&);
};
// The lambdas set the flag of painters that serve two kinds; they capture nothing, which is what
// lets them become plain function pointers.
const PieceKind kPieces[] = {
    {"coin", Coin},
    {"coinspin", CoinSpin},
    {"marbles", Marbles},
    {"planter", PlanterBed},
    {"knob", Knob},
    {"scarab", [](Piece& p) { Scarab(p, false); }},
    {"turntable", [](Piece& p) { Scarab(p, true); }},
    {"pane", [](Piece& p) { Pane(p, false); }},
    {"panemask", [](Piece& p) { Pane(p, true); }},
    {"glass", Glass},
    {"lead", Lead},
    {"fuse", Fuse},
    {"fuseholder", FuseHolder},
    {"switch", Switch},
    {"power", Power},
    {"lamp", Lamp},
    {"seal", Seal},
    {"carvedring", CarvedRing},
    {"hinge", Hinge},
    {"lid", Lid},
    {"lever", Lever},
    {"niche", Niche},
    {"tablet", Tablet},
    {"chartframe", ChartFrame},
    {"starchart", StarChart},
    {"cloth", DustSheet},
    {"digitalclock", DigitalClock},
    {"smallkey", SmallKey},
    {"compartment", Compartment},
    {"pocketwatch", PocketWatch},
    {"tick", Tick},
    {"cross", CrossMark},
    {"inscription", Inscription},
    {"latch", Latch},
};

} // namespace

// The names in the table's order, gathered on the first call and kept, so the reference stays
// valid.
const std::vector<std::string>& BackdropKinds()
{
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> out;
        for (const Backdrop& b : kBackdrops)
            out.push_back(b.kind);
        return out;
    }();
    return kinds;
}

bool IsPuzzleArt(const std::string& request)
{
    const std::vector<std::string> words = Words(request);
    if (words.empty())
        return false;
    // A backdrop needs exactly one further word, a known one. A piece is judged by its first word
    // alone; the painter itself deals with odd values in the rest.
    if (words[0] == "backdrop")
        return words.size() == 2 &&
               std::find(BackdropKinds().begin(), BackdropKinds().end(), words[1]) != BackdropKinds().end();
    for (const PieceKind& k : kPieces)
        if (words[0] == k.kind)
            return true;
    return false;
}

Canvas PaintPuzzleArt(const std::string& request, int width, int height, const std::vector<Colour>& colours)
{
    // An unknown request returns this canvas as it was made. IsPuzzleArt is the way to tell that
    // apart from a drawn picture.
    Canvas canvas(width, height);
    const std::vector<std::string> words = Words(request);
    if (words.empty())
        return canvas;
    if (words[0] == "backdrop" && words.size() == 2) {
        for (const Backdrop& b : kBackdrops)
            if (words[1] == b.kind) {
                // Drawn at the screen's size, then fitted to the picture's.
                Canvas full(1024, 768);
                b.draw(full);
                // The light goes over the finished scene, so it falls evenly on wall, furniture
                // and shadows. Pieces do not get it and carry their own shading.
                Light(full);
                if (width == 1024 && height == 768)
                    return full;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        canvas.Set(x, y, full.At(x * 1024 / width, y * 768 / height));
            }
        return canvas;
    }
    for (const PieceKind& k : kPieces)
        if (words[0] == k.kind) {
            // The piece draws straight into the canvas that is returned, at the requested size;
            // there is no scaling afterwards.
            Piece piece{canvas, float(width), float(height), colours, words};
            k.draw(piece);
        }
    return canvas;
}

// Row by row, kWindowWidth numbers to a row, 0 for stone. The reference is to the kept layout and
// lasts for the rest of the run.
const std::vector<int>& WindowPaneMap() { return Window().map; }

// Checks the number before asking for the layout, so a pane out of range costs nothing and gets an
// empty box.
PaneBox WindowPaneBox(int pane)
{
    if (pane < 1 || pane > kWindowPanes)
        return {0, 0, 0, 0};
    return Window().boxes[pane];
}

} // namespace qg::tools
