/*
 * Paints a room's backdrop into one canvas, pixel by pixel or shape by shape, from the colours and
 * proportions in the style. PaintShell writes the whole canvas opaque, so it has to run before
 * windows and furniture, and a wallpaper tile counts only if it was set before that. Window both
 * draws and records a light; LightAt sums those records and Vignette reads them for the final
 * shading. Pieces cover what was painted before them, which makes the order of calls the order of
 * depth.
 */
#include "tools/art/RoomPainter.h"

#include <algorithm>
#include <cmath>

#include "tools/art/Texture.h"

namespace qg::tools {

RoomPainter::RoomPainter(int width, int height, RoomStyle style, uint32_t seed)
    : m_w(width), m_h(height), m_style(style), m_seed(seed), m_canvas(width, height)
{
}

float RoomPainter::Noise(float x, float y) const
{
    // The qualified name reaches the free function. Plain Noise would find this member, which
    // takes two arguments, and not compile.
    return qg::tools::Noise(x, y, m_seed);
}

Colour RoomPainter::WoodAt(float u, float v, Colour base) const
{
    return qg::tools::WoodAt(u, v, base, m_seed);
}

float RoomPainter::LightAt(float x, float y) const
{
    // Starts at the unlit level and adds up to 0.3 per window, so one window gives 0.82 + 0.3 =
    // 1.12 at the middle of its lower edge. Two windows meeting there would give 1.42, which the
    // clamp brings down to 1.15.
    float k = 0.82f;
    for (const Light& l : m_windows) {
        const float cx = l.x + l.w / 2;
        // A broad pool in front of the window, stronger near it.
        const float dx = (x - cx) / (l.w * 2.2f), dy = (y - (l.y + l.h)) / (m_h * 0.8f);
        k += 0.3f * std::exp(-(dx * dx + dy * dy) * 1.6f);
    }
    return std::clamp(k, 0.6f, 1.15f);
}

void RoomPainter::PaintShell()
{
    const RoomStyle& s = m_style;
    // The bands are shares of the height. At 768 high with the default style the cornice ends at
    // 38.4, the wainscot starts at 445.4 and the floor at 599.0. The branches below test y in that
    // order, so a band's divisions by its own height run only when it has some.
    const float horizon = m_h * s.horizon, wainTop = horizon - m_h * s.wainscot, cornice = m_h * 0.05f;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            Colour c;
            if (y < cornice) {
                c = WoodAt(x * 1.0f, y * 0.2f, Scale(s.wood, 0.7f));
                if (y > cornice - 4)
                    c = Scale(s.wood, 1.15f);
            } else if (y < wainTop) {
                if (s.stoneWall) {
                    // Courses of stone blocks, each its own shade.
                    const int row = int((y - cornice) / 38), col = int((x + (row % 2) * 40) / 80);
                    const float fy = std::fmod(y - cornice, 38.0f), fx = std::fmod(x + (row % 2) * 40.0f, 80.0f);
                    const float shade = 0.8f + 0.25f * Hash(col, row, m_seed) + 0.1f * (Noise(x * 0.1f, y * 0.1f) - 0.5f);
                    c = Scale(Mix(s.wallDark, s.wallLight, 0.5f), shade);
                    if (fy < 2.5f || fx < 2.5f)
                        c = Scale(s.wallDark, 0.6f);
                } else if (m_hasTile) {
                    const Colour t = m_tile.At(x % m_tile.Width(), y % m_tile.Height());
                    // Brightness from weighted red, green and blue, times the alpha, so a clear
                    // pixel of the tile counts as black and shows wallDark while opaque white
                    // shows wallLight. The tile repeats from the canvas's corner, not from the
                    // cornice.
                    const float l = (0.299f * t.r + 0.587f * t.g + 0.114f * t.b) / 255.0f * (t.a / 255.0f);
                    c = Mix(s.wallDark, s.wallLight, l);
                } else {
                    c = (x / 24) % 2 ? s.wallLight : s.wallDark;
                }
                if (s.pinstripes && !s.stoneWall) {
                    const float f = std::fmod(float(x), 128.0f);
                    if (f < 2.0f || (f > 6.0f && f < 7.0f))
                        c = Mix(c, {200, 168, 96, 255}, f < 2.0f ? 0.55f : 0.35f);
                }
                // Darker toward the ceiling, a little noise for the paper's grain.
                const float k = 0.78f + 0.22f * (y - cornice) / (wainTop - cornice) + 0.05f * (Noise(x * 0.5f, y * 0.5f) - 0.5f);
                c = Scale(c, k);
            } else if (y < horizon) {
                // Wainscot: rails top and bottom, panels between with bevelled edges.
                const float py = y - wainTop, ph = horizon - wainTop;
                c = WoodAt(x * 1.0f, y * 0.15f, s.wood);
                if (py < 10)
                    c = Scale(WoodAt(x * 1.0f, py * 0.2f, s.wood), py < 3 ? 1.3f : 1.05f);
                else if (py > ph - 8)
                    c = Scale(c, 0.7f);
                else {
                    const float panel = 170, fx = std::fmod(float(x), panel);
                    const float inset = 14;
                    // Of every 170 pixels the panel's face takes those between 14 and 156. It is
                    // tested before the bevels, so a bevel line colours just the pixels that the
                    // face leaves over.
                    const bool inside = fx > inset && fx < panel - inset && py > 10 + inset && py < ph - 8 - inset;
                    if (inside)
                        c = WoodAt(fx * 0.3f, x * 0.01f + py * 1.0f, Scale(s.wood, 1.08f));
                    else if (std::fabs(fx - inset) < 2 || std::fabs(py - 10 - inset) < 2)
                        c = Scale(s.wood, 0.6f);
                    else if (std::fabs(fx - (panel - inset)) < 2 || std::fabs(py - (ph - 8 - inset)) < 2)
                        c = Scale(s.wood, 1.3f);
                }
            } else {
                // The floor in perspective: planks converging on a point above the middle.
                const float vy = horizon - m_h * 0.9f, depth = (y - vy) / (m_h - vy);
                const float u = (x - m_w / 2.0f) / depth, v = 200.0f / depth;
                if (s.planks) {
                    const float plank = 64;
                    // Left of the middle u is negative, and floor keeps those planks whole: u =
                    // -10 gives plank -1 and inPlank 54. A plain cast would give plank 0 on both
                    // sides of the middle.
                    const int index = int(std::floor(u / plank));
                    const float inPlank = u - index * plank;
                    // Each plank starts its 300-unit lengths at its own offset, so the end joints
                    // don't form one line across the room.
                    const float offset = Hash(index, 7, m_seed) * 300;
                    const float along = std::fmod(v * 3 + offset, 300.0f);
                    c = WoodAt(v * 6.0f + index * 50, u * 0.25f, Scale(s.floor, 0.85f + 0.3f * Hash(index, 3, m_seed)));
                    // A width in u shrinks by depth on the screen, so 2.5 / depth keeps the seam
                    // about 2.5 pixels wide from wall to front edge.
                    if (inPlank < 2.5f / depth || along < 4)
                        c = Scale(s.floor, 0.45f);
                } else {
                    const float tile = 90;
                    const int i = int(std::floor(u / tile)), j = int(std::floor(v * 3 / tile));
                    const float fu = u - i * tile, fv = v * 3 - j * tile;
                    c = Scale(s.floor, 0.82f + 0.25f * Hash(i, j, m_seed) + 0.1f * (Noise(u * 0.08f, v * 0.3f) - 0.5f));
                    if (fu < 3 / depth || fv < 3)
                        c = Scale(s.floor, 0.5f);
                }
                c = Scale(c, 0.7f + 0.3f * depth);
            }
            m_canvas.Set(x, y, WithAlpha(c, 255));
        }
    // The wainscot's shadow on the floor.
    for (int y = int(horizon); y < std::min(m_h, int(horizon) + 14); ++y)
        for (int x = 0; x < m_w; ++x)
            m_canvas.Blend(x, y, {0, 0, 0, 255}, 0.45f * (1 - (y - horizon) / 14));
}

void RoomPainter::Window(float left, float top, float width, float height)
{
    // Recorded for LightAt, which works from the lower edge's middle and the width. Nothing
    // brightens here; the light shows once Vignette runs or a caller asks LightAt.
    m_windows.push_back({left, top, width, height});
    const Colour frame = Scale(m_style.wood, 0.9f);
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left - 10, top - 10, left + width + 10, top + height + 14, 3), Flat(Scale(frame, 0.7f)));
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left - 6, top - 6, left + width + 6, top + height + 6, 2), Flat(frame));
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left, top, left + width, top + height, 0),
                  Vertical(Mix({150, 180, 210, 255}, m_style.light, 0.3f), Mix({230, 220, 190, 255}, m_style.light, 0.4f), top + height));
    // Mullions and the sill.
    for (int i = 1; i < 3; ++i) {
        const float mx = left + width * i / 3;
        m_canvas.Fill(0, 0, m_w, m_h, RoundRect(mx - 3, top, mx + 3, top + height, 0), Flat(frame));
    }
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left, top + height / 2 - 3, left + width, top + height / 2 + 3, 0), Flat(frame));
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left - 16, top + height + 6, left + width + 16, top + height + 16, 2),
                  Vertical(Scale(frame, 1.3f), Scale(frame, 0.7f), top + height + 16));
}

void RoomPainter::WoodBox(float left, float top, float right, float bottom, Colour base, float grainScale)
{
    // Clipped to the canvas because the loop writes pixels directly, so a box may lie partly or
    // wholly outside. Rounding outward keeps a fractional edge covered: 10.6 to 20.2 paints
    // columns 10 to 20.
    const int x0 = std::max(0, int(left)), x1 = std::min(m_w, int(std::ceil(right)));
    const int y0 = std::max(0, int(top)), y1 = std::min(m_h, int(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Adding left to the grain's second coordinate gives boxes at different places
            // different grain, such as the two legs of a bench.
            Colour c = WoodAt(x * grainScale, y * 0.2f + left, base);
            if (y - top < 2)
                c = Scale(c, 1.3f);
            else if (bottom - y < 2 || right - x < 1.5f || x - left < 1.5f)
                c = Scale(c, 0.6f);
            m_canvas.Set(x, y, WithAlpha(c, 255));
        }
}

void RoomPainter::ContactShadow(float cx, float y, float width)
{
    // The shadow spreads a tenth wider than the given width and is at least 3 pixels tall to
    // either side of y. Its strength falls from 0.5 in the middle to 0 at the rim. The pieces call
    // this first, so their wood covers the part behind them.
    const float rx = width * 0.55f, ry = std::max(3.0f, width * 0.08f);
    // Only the part on the canvas: a small canvas under a wide room's furniture has little of it.
    for (int py = std::max(int(y - ry), 0); py <= std::min(int(y + ry), m_h - 1); ++py)
        for (int px = std::max(int(cx - rx), 0); px <= std::min(int(cx + rx), m_w - 1); ++px) {
            const float dx = (px - cx) / rx, dy = (py - y) / ry, d = dx * dx + dy * dy;
            if (d < 1)
                m_canvas.Blend(px, py, {10, 6, 2, 255}, 0.5f * (1 - d));
        }
}

void RoomPainter::Shelf(float left, float y, float width)
{
    ContactShadow(left + width / 2, y + 22, width * 0.9f);
    const Colour wood = m_style.wood;
    for (float bx : {left + width * 0.12f, left + width * 0.88f}) {
        std::vector<Pt> bracket = {{bx - 8, y + 12}, {bx + 8, y + 12}, {bx + 8, y + 50}};
        m_canvas.Fill(0, 0, m_w, m_h, Polygon(bracket), Flat(Scale(wood, 0.75f)));
    }
    // Painted after the brackets, the board hides their top two pixels and leaves no gap at the
    // joint.
    WoodBox(left, y, left + width, y + 14, Scale(wood, 1.1f), 1.0f);
    for (int k = 0; k < 6; ++k)
        for (int x = int(left); x < int(left + width); ++x)
            m_canvas.Blend(x, int(y + 14 + k), {0, 0, 0, 255}, 0.35f * (1 - k / 6.0f));
}

void RoomPainter::Bench(float left, float y, float width, float floorY)
{
    const Colour wood = Scale(m_style.wood, 0.95f);
    ContactShadow(left + width / 2, floorY, width * 1.05f);
    // The legs' outer sides fall on the ends of the apron below, left + 10 and left + width - 10.
    // Change these numbers together.
    for (float lx : {left + 10, left + width - 26})
        WoodBox(lx, y + 20, lx + 16, floorY, Scale(wood, 0.75f), 0.2f);
    WoodBox(left + 10, y + 20, left + width - 10, y + 46, Scale(wood, 0.8f), 1.0f);
    WoodBox(left, y, left + width, y + 20, Scale(wood, 1.1f), 1.0f);
}

void RoomPainter::Table(float left, float y, float width, float floorY)
{
    const Colour wood = Scale(m_style.wood, 1.05f);
    ContactShadow(left + width / 2, floorY, width);
    for (float lx : {left + 8, left + width - 20})
        WoodBox(lx, y + 14, lx + 12, floorY, Scale(wood, 0.7f), 0.2f);
    WoodBox(left + 8, y + 14, left + width - 8, y + 40, Scale(wood, 0.85f), 1.0f);
    m_canvas.Fill(0, 0, m_w, m_h, Circle(left + width / 2, y + 27, 3), Flat({200, 160, 80, 255}));
    WoodBox(left - 4, y, left + width + 4, y + 14, Scale(wood, 1.15f), 1.0f);
}

void RoomPainter::HookRail(float left, float y, float width, int hooks)
{
    WoodBox(left, y, left + width, y + 18, m_style.wood, 1.0f);
    for (int i = 0; i < hooks; ++i) {
        // Hooks sit in the middle of equal shares: three on a rail 300 wide hang at 50, 150 and
        // 250. With no hooks the loop is skipped and just the rail is drawn.
        const float hx = left + width * (i + 0.5f) / hooks;
        m_canvas.Fill(0, 0, m_w, m_h, RoundRect(hx - 3, y + 6, hx + 3, y + 30, 2), Flat({170, 130, 60, 255}));
        m_canvas.Fill(0, 0, m_w, m_h, Ring(hx + 5, y + 30, 7, 4), Flat({150, 112, 50, 255}));
    }
}

void RoomPainter::Cabinet(float left, float top, float width, float height)
{
    ContactShadow(left + width / 2, top + height, width * 1.05f);
    WoodBox(left, top, left + width, top + height, Scale(m_style.wood, 0.9f), 0.3f);
    const float inset = 10;
    for (int d = 0; d < 2; ++d) {
        // Both doors get the same width with one inset between them. A cabinet 210 wide has doors
        // from 10 to 100 and from 110 to 200, with the knobs beside the gap.
        const float l = left + inset + d * (width - inset) / 2, r = left + (d + 1) * (width - inset) / 2;
        WoodBox(l, top + inset, r, top + height - inset, Scale(m_style.wood, 1.05f), 0.3f);
        m_canvas.Fill(0, 0, m_w, m_h, Circle(d ? l + 8 : r - 8, top + height / 2, 3.5f), Flat({200, 160, 80, 255}));
    }
    WoodBox(left - 6, top - 8, left + width + 6, top, Scale(m_style.wood, 1.2f), 1.0f);
}

void RoomPainter::Crate(float left, float top, float width, float height)
{
    ContactShadow(left + width / 2, top + height, width);
    WoodBox(left, top, left + width, top + height, Scale(m_style.wood, 1.15f), 0.25f);
    for (float f : {0.0f, 0.5f, 1.0f}) {
        const float y = top + f * (height - 12);
        WoodBox(left, y, left + width, y + 12, Scale(m_style.wood, 0.95f), 1.0f);
    }
    // The brace climbs from the lower left to the upper right, nine pixels thick in each column. A
    // crate more than nine times as tall as wide would step further than that per column and show
    // gaps.
    for (int x = int(left + 3); x < int(left + width - 3); ++x) {
        const float t = (x - left) / width;
        const int y = int(top + height - t * height);
        for (int k = -4; k <= 4; ++k)
            m_canvas.Blend(x, y + k, WithAlpha(Scale(m_style.wood, 0.85f), 255), 1);
    }
}

void RoomPainter::Frame(float left, float top, float width, float height)
{
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left + 6, top + 8, left + width + 8, top + height + 10, 3), Flat({0, 0, 0, 90}));
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left, top, left + width, top + height, 2),
                  Radial(left, top, std::max(width, height) * 1.2f, {240, 206, 110, 255}, {120, 84, 24, 255}));
    m_canvas.Fill(0, 0, m_w, m_h, RoundRect(left + 10, top + 10, left + width - 10, top + height - 10, 0),
                  Vertical({120, 140, 150, 255}, {90, 80, 50, 255}, top + height - 10));
}

void RoomPainter::Vignette()
{
    const float cx = m_w / 2.0f, cy = m_h / 2.0f;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            // Half the squared distance, so d is 1 in the corners and 0.5 at the middle of an
            // edge. Squaring it again leaves the centre alone: the edge factor is 0.55 in a corner
            // and about 0.89 at mid-edge, before the window light. A second call would darken the
            // picture again.
            const float d = std::min(1.0f, (dx * dx + dy * dy) / 2.0f);
            const float k = (1 - 0.45f * d * d) * LightAt(float(x), float(y));
            const Colour c = m_canvas.At(x, y);
            const Colour lit = Mix(c, {c.r * m_style.light.r / 255, c.g * m_style.light.g / 255, c.b * m_style.light.b / 255, 255}, 0.5f);
            m_canvas.Set(x, y, WithAlpha(Scale(lit, k), 255));
        }
}

} // namespace qg::tools
