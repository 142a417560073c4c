/*
 * Draws finished pictures from shapes and textures: six room scenes, close-up backdrops, framed
 * place views and a menu backdrop. For a scene, PaintSceneBackdrop looks up a function by code and
 * hands it a Painter; that function sets the style, calls Room for the shell, lays pieces over it
 * from back to front and ends with Finish. The Painter's style and lights are shared state: pieces
 * read the style, windows add lights, and Clip and Finish use the lights gathered so far. The
 * other three entry points draw straight on the canvas without a Painter. Lookups that fail return
 * false before anything is painted.
 */
#include "tools/art/ScenePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "tools/art/SvgPicture.h"
#include "tools/art/Texture.h"
#include "tools/art/Treatment.h"

namespace qg::tools {
namespace {

// Used for the spokes of the mill wheel in PaintHubPicture.
constexpr float kPi = 3.14159265f;

// A pool of light in canvas pixels. It reaches radius to the sides but only 0.7 of that up and
// down, as LiftAt measures it.
struct Light {
    float x, y, radius, strength;
};

// WallAt picks its pattern by this value. A new pattern needs a case there, or the wall falls back
// to the plain mottled base colour.
enum class Wallpaper { Scales, Diamond, Stripes, Panels, Boards, Glass };
// Read by FloorAt. Without a case of its own a new floor would keep the uninitialised look of a
// default Colour, so add both together.
enum class Floor { Checker, Planks, Flags, Dock };

// The scenes fill this by position, so the order of the fields is part of its use: five colours,
// then paper, then floor. Heights are canvas pixels, with ceiling above dadoTop above floorTop.
// Glass reads dadoTop for its horizon even though the wainscot is a separate switch.
struct RoomStyle {
    Colour wall, wallDark, wood, floorA, floorB;
    Wallpaper paper = Wallpaper::Scales;
    Floor floor = Floor::Checker;
    float floorTop = 530, dadoTop = 400, ceiling = 40;
    bool wainscot = true;
};

// Works on one picture from shell to finish. It holds a reference to the caller's canvas and a
// pointer to the caller's list of missing drawings, so both must outlive it; the pointer may be
// null.
class Painter {
public:
    Painter(Canvas& canvas, const std::string& clipArtDir, std::string* missing)
        : c(canvas), m_dir(clipArtDir), m_missing(missing)
    {
    }

    Canvas& c;
    RoomStyle style;
    std::vector<Light> lights;

    float W() const { return static_cast<float>(c.Width()); }
    float H() const { return static_cast<float>(c.Height()); }

    // The area is the whole canvas, so shapes and paints given here work in canvas coordinates.
    // Paint functions that subtract a piece's own top or left rely on that.
    void Fill(const Shape& shape, const Paint& paint) { c.Fill(0, 0, c.Width(), c.Height(), shape, paint); }
    void Rect(float l, float t, float r, float b, Colour colour) { Fill(RoundRect(l, t, r, b, 0), Flat(colour)); }

    // --- The room shell: ceiling cornice, papered wall, wainscot, skirting and floor.
    void Room()
    {
        // Painted from back to front: wall, cornice over its top, wainscot over its lower part,
        // skirting over the wainscot's foot, then the floor. Scenes set the style before this call
        // and add their pieces after it.
        const RoomStyle& s = style;
        // The wall runs behind the cornice and the wainscot too, so switching the wainscot off
        // leaves wallpaper or boards down to the skirting.
        c.PaintArea(0, 0, c.Width(), static_cast<int>(s.floorTop), [&](float x, float y) { return WallAt(x, y); });
        // Cornice: a wooden band with a moulding under it.
        c.PaintArea(0, 0, c.Width(), static_cast<int>(s.ceiling), [&](float x, float y) {
            return Scale(WoodAt(x, y * 6, Darker(s.wood, 0.25f), 11), 0.8f + 0.2f * y / s.ceiling);
        });
        Rect(0, s.ceiling, W(), s.ceiling + 5, Lighter(s.wood, 0.15f));
        Rect(0, s.ceiling + 5, W(), s.ceiling + 9, Darker(s.wood, 0.45f));
        Fill(RoundRect(0, s.ceiling + 9, W(), s.ceiling + 30, 0), Vertical(WithAlpha({0, 0, 0, 255}, 70), {0, 0, 0, 0}, s.ceiling + 30));
        if (s.wainscot) {
            // PaintArea takes a width and a height and counts its coordinates from the area's own
            // corner, so dadoTop is added back to keep the grain in canvas coordinates. The floor
            // below does the same with floorTop, where FloorAt's perspective depends on it.
            c.PaintArea(0, static_cast<int>(s.dadoTop), c.Width(), static_cast<int>(s.floorTop - s.dadoTop),
                        [&](float x, float y) { return WoodAt(x, (y + s.dadoTop) * 3, s.wood, 21); });
            // Panels are 120 wide with 30 between them. On a canvas 1024 wide they start at 30,
            // 180 and so on up to 930, and the seventh is cut by the right edge.
            for (float x = 30; x < W(); x += 150) {
                const float t = s.dadoTop + 24, b = s.floorTop - 28;
                // Three nested layers make a sunk panel: the dark one shows through at the left
                // and top, the light one at the right and bottom, and the face covers the middle.
                // Reordering these fills would hide the edges.
                Fill(RoundRect(x, t, x + 120, b, 3), Flat(WithAlpha(Darker(s.wood, 0.5f), 120)));
                Fill(RoundRect(x + 3, t + 3, x + 120, b, 3), Flat(WithAlpha(Lighter(s.wood, 0.2f), 60)));
                Fill(RoundRect(x + 3, t + 3, x + 117, b - 3, 2), [&](float px, float py) { return WoodAt(px, py * 3, Darker(s.wood, 0.06f), 22); });
            }
            Rect(0, s.dadoTop - 4, W(), s.dadoTop + 4, Lighter(s.wood, 0.1f));
            Rect(0, s.dadoTop + 4, W(), s.dadoTop + 7, Darker(s.wood, 0.5f));
        }
        // Covers the lowest 16 pixels of the wall. The panels stop 28 above the floor, which
        // leaves 12 of plain wood between them and the skirting.
        Rect(0, s.floorTop - 16, W(), s.floorTop, Darker(s.wood, 0.35f));
        Rect(0, s.floorTop - 16, W(), s.floorTop - 13, Lighter(s.wood, 0.1f));
        c.PaintArea(0, static_cast<int>(s.floorTop), c.Width(), c.Height() - static_cast<int>(s.floorTop),
                    [&](float x, float y) { return FloorAt(x, y + s.floorTop); });
        // The floor darkens where it meets the wall.
        Fill(RoundRect(0, s.floorTop, W(), s.floorTop + 26, 0), Vertical({0, 0, 0, 90}, {0, 0, 0, 0}, s.floorTop + 26));
    }

    Colour WallAt(float x, float y) const
    {
        const RoomStyle& s = style;
        const float n = Fbm(x * 0.02f, y * 0.02f, 3);
        Colour base = Scale(s.wall, 0.92f + 0.12f * n);
        switch (s.paper) {
        case Wallpaper::Scales: {
            // Overlapping scallops on a staggered grid.
            const float cw = 26, ch = 14;
            // Odd rows shift by 13, half a scallop. For x = 20, y = 20 the row is 1, the centre is
            // (26, 14) and d = hypot(-6, 7.8) = 9.8; that lies inside the 13-pixel radius and more
            // than 1.4 from its edge, so the point gets a faint shade of 0.09.
            const float row = std::floor(y / ch);
            const float shift = std::fmod(row, 2.0f) * cw / 2;
            const float cx = std::floor((x + shift) / cw) * cw + cw / 2 - shift, cy = row * ch;
            const float d = std::hypot(x - cx, (y - cy) * 1.3f);
            const float edge = std::fabs(d - cw * 0.5f);
            if (edge < 1.4f)
                return Mix(base, s.wallDark, 0.55f);
            return d < cw * 0.5f ? Mix(base, s.wallDark, 0.12f * (d / (cw * 0.5f))) : base;
        }
        case Wallpaper::Diamond: {
            // The 4000 keeps both sums positive, since fmod of a negative number is negative and
            // would break the pattern where x - 0.6y drops below zero. The two slanted coordinates
            // then cross into diamonds, with a light spot where both are near 22.
            const float u = std::fmod(x + y * 0.6f + 4000, 44.0f), v = std::fmod(x - y * 0.6f + 4000, 44.0f);
            const float line = std::min(std::min(u, 44 - u), std::min(v, 44 - v));
            Colour out = line < 1.5f ? Mix(base, s.wallDark, 0.5f) : base;
            const float du = std::fabs(u - 22), dv = std::fabs(v - 22);
            if (du + dv < 5)
                out = Mix(out, Lighter(s.wall, 0.35f), 0.6f);
            return out;
        }
        case Wallpaper::Stripes: {
            // A 36-pixel repeat: 12 dark, then plain paper with a light line two pixels wide
            // around 24, the middle of the plain part.
            const float u = std::fmod(x, 36.0f);
            if (u < 12)
                return Mix(base, s.wallDark, 0.35f);
            return std::fabs(u - 24) < 1 ? Mix(base, Lighter(s.wall, 0.3f), 0.5f) : base;
        }
        case Wallpaper::Panels:
            return WoodAt(x, y * 2.5f, Mix(s.wall, s.wood, 0.5f), 31);
        case Wallpaper::Boards: {
            // Upright boards of uneven tone with dark gaps.
            const float bw = 64, u = std::fmod(x, bw);
            const int board = static_cast<int>(x / bw);
            // Tone and grain seed both follow the board's number, so neighbours differ while one
            // board stays the same from top to bottom. Swapping x and y in WoodAt below turns the
            // grain upright.
            const Colour tone = Scale(s.wall, 0.85f + 0.25f * Hash(board, 0, 41));
            if (u < 2.5f)
                return s.wallDark;
            return WoodAt(y, x * 2, tone, 40 + board);
        }
        case Wallpaper::Glass: {
            // Panes of a glasshouse: a garden and sky behind, thin white bars.
            const float u = std::fmod(x, 128.0f), v = std::fmod(y - s.ceiling, 120.0f);
            if (u < 5 || v < 5)
                return Mix({236, 236, 226, 255}, s.wallDark, 0.25f);
            const float horizon = s.dadoTop - 40;
            // The treeline wavers with x alone. With dadoTop 430 the horizon is 390, and the
            // garden begins around 300 plus up to 30 from the noise.
            if (y < horizon - 90 + 30 * Noise(x * 0.01f, 0, 5))
                return Mix({176, 208, 226, 255}, {226, 234, 228, 255}, y / horizon);
            const float leaf = Fbm(x * 0.03f, y * 0.03f, 9);
            return Mix({58, 102, 58, 255}, {120, 160, 80, 255}, leaf);
        }
        }
        return base;
    }

    Colour FloorAt(float x, float y) const
    {
        const RoomStyle& s = style;
        // The eye sits 250 pixels above the floor's back edge, so d is 250 there and grows toward
        // the viewer. u spreads from the middle column and v falls from 4 at the wall. The lower
        // bound of 1 guards the divisions for points at or above the eye.
        const float eye = s.floorTop - 250;
        const float d = std::max(y - eye, 1.0f);
        const float u = (x - W() / 2) / d, v = 1000.0f / d;
        // Goes from 0 at the wall to 1 at the bottom edge. Despite the name, it darkens the floor
        // nearest the viewer, through the mix at the end.
        const float fog = std::clamp((y - s.floorTop) / (H() - s.floorTop), 0.0f, 1.0f);
        Colour out;
        switch (s.floor) {
        case Floor::Checker: {
            // Tiles widen with d: 0.24 * 250 = 60 pixels at the wall and about 117 at the bottom
            // of a canvas 768 high with floorTop 530. Flooring keeps the tiles left of the middle
            // full width, and the parity test also holds for their negative numbers.
            const int i = static_cast<int>(std::floor(u / 0.24f)), j = static_cast<int>(std::floor(v / 0.55f));
            out = ((i + j) & 1) ? s.floorA : s.floorB;
            out = Scale(out, 0.94f + 0.08f * Noise(x * 0.05f, y * 0.05f, 13));
            break;
        }
        case Floor::Planks: {
            const float pu = u / 0.16f;
            const int plank = static_cast<int>(std::floor(pu));
            // Each plank slides by its own amount, so the end joints fall at different depths.
            // Joints are 3.1 apart while v covers about 2 in a picture 768 high, so a plank shows
            // at most one.
            const float along = v + Hash(plank, 0, 17) * 3;
            const float seam = pu - std::floor(pu);
            out = WoodAt(along * 80, pu * 20, Scale(s.floorA, 0.85f + 0.25f * Hash(plank, 1, 17)), 19);
            if (seam < 0.035f || std::fmod(along, 3.1f) < 0.04f)
                out = Darker(out, 0.5f);
            break;
        }
        case Floor::Flags: {
            const float pu = u / 0.3f, pv = v / 0.6f;
            const float row = std::floor(pv);
            // Every second row shifts by half a flag, and fu repeats the same shift. If the two
            // differed, joints would run through the middle of a colour.
            const float col = std::floor(pu + std::fmod(row, 2.0f) * 0.5f);
            const float fu = pu + std::fmod(row, 2.0f) * 0.5f - col, fv = pv - row;
            out = Scale(Mix(s.floorA, s.floorB, Hash(static_cast<int>(col), static_cast<int>(row), 23)),
                        0.9f + 0.15f * Fbm(x * 0.04f, y * 0.04f, 29));
            if (fu < 0.03f || fv < 0.05f)
                out = Darker(out, 0.45f);
            break;
        }
        case Floor::Dock: {
            // Boards across the view, water showing between the piers at the back.
            const float pv = v / 0.22f;
            const float seam = pv - std::floor(pv);
            out = WoodAt(x * 1.5f, pv * 30, Scale(s.floorA, 0.85f + 0.2f * Hash(static_cast<int>(pv), 3, 37)), 39);
            if (seam < 0.06f)
                out = Darker(out, 0.55f);
            break;
        }
        }
        return Mix(out, Darker(out, 0.3f), fog * 0.5f);
    }

    // --- Finishing: the windows' light, then a darker edge all round.
    void Finish()
    {
        // Rewrites the finished pixels in place, so this belongs at the end and once per picture;
        // a second pass would darken the edges and lift the light again. Lights must be in the
        // list by now.
        const float w = W(), h = H();
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const float lift = LiftAt(static_cast<float>(x), static_cast<float>(y));
                const float ex = (x - w / 2) / (w / 2), ey = (y - h / 2) / (h / 2);
                // The corner value 2 / 1.6 is capped at 1 and leaves 0.62 of the brightness. The
                // middle of an edge gives 0.625 to the power 1.5, about 0.49, and keeps 0.81.
                const float vignette = 1 - 0.38f * std::pow(std::min(1.0f, (ex * ex + ey * ey) / 1.6f), 1.5f);
                Colour p = c.At(x, y);
                p = Scale(p, vignette);
                // Light is mixed in after the edge is darkened, so a window near the side still
                // glows. The cap of 0.7 keeps the picture's own detail visible where several
                // lights overlap.
                if (lift > 0)
                    p = Mix(p, Mix(Lighter(p, 0.5f), {255, 236, 190, 255}, 0.3f), std::min(lift, 0.7f));
                c.Set(x, y, p);
            }
    }

    // How much the windows' light lifts a point (0 where none reaches).
    float LiftAt(float x, float y) const
    {
        // Strengths of overlapping lights add up, and each fades with the square of the remaining
        // distance. Halfway out, a light of strength 0.45 adds 0.45 * 0.25 = 0.11. The sum is not
        // limited here; the callers cap it.
        float lift = 0;
        for (const Light& l : lights) {
            const float d = std::hypot((x - l.x) / l.radius, (y - l.y) / (l.radius * 0.7f));
            if (d < 1)
                lift += l.strength * (1 - d) * (1 - d);
        }
        return lift;
    }

    // --- Pieces.
    void Shadow(float cx, float cy, float rx, float ry, int alpha = 110)
    {
        // The factor 1.6 darkens the middle beyond the alpha passed in: 110 becomes 176 there and
        // fades to 0 at the rim. Keep alpha below 160, or the middle would exceed 255.
        Fill(Ellipse(cx, cy, rx, ry), [=](float x, float y) {
            const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
            return Colour{0, 0, 0, static_cast<int>(alpha * std::clamp(1 - d, 0.0f, 1.0f) * 1.6f)};
        });
    }

    void Moulding(float l, float t, float r, float b, float width, Colour wood)
    {
        // Frames the left, top and right but ends at b, because a door stands on the floor and a
        // window gets its own sill. The last fill also darkens the whole opening, so callers paint
        // the door or view afterwards.
        Fill(RoundRect(l - width, t - width, r + width, b, 2), Flat(Darker(wood, 0.5f)));
        Fill(RoundRect(l - width + 2, t - width + 2, r + width - 2, b, 2), [=](float x, float y) { return WoodAt(y, x * 3, Lighter(wood, 0.08f), 51); });
        Fill(RoundRect(l - 2, t - 2, r + 2, b, 1), Flat(Darker(wood, 0.55f)));
    }

    // A panelled door; open shows a dim room beyond and the leaf swung in.
    void Door(float l, float t, float r, float b, Colour wood, bool open = false)
    {
        // The moulding comes first since it fills the opening. An open door then paints the dim
        // room, a strip of its floor and the leaf, and returns before the panels of a closed one.
        Moulding(l, t, r, b, 10, Darker(wood, 0.1f));
        if (open) {
            Fill(RoundRect(l, t, r, b, 0), Vertical({40, 30, 24, 255}, {70, 54, 40, 255}, b));
            Fill(Polygon({{l, b}, {r, b}, {r - 10, b - 30}, {l + 14, b - 30}}), Flat({96, 78, 58, 255}));
            // The leaf hangs from the left edge and covers 34 percent of the opening. Its free
            // edge starts 12 lower and ends 4 below the sill, which makes it seem to swing.
            const float leaf = l + (r - l) * 0.34f;
            Fill(Polygon({{l, t}, {leaf, t + 12}, {leaf, b + 4}, {l, b}}), [=](float x, float y) { return WoodAt(y, x * 2, Darker(wood, 0.15f), 53); });
            Fill(Circle(leaf - 8, (t + b) / 2 + 6, 3.5f), Flat({214, 178, 90, 255}));
            return;
        }
        Fill(RoundRect(l, t, r, b, 0), [=](float x, float y) { return WoodAt(y, x * 2, wood, 55); });
        // The numbers subtracted are the margins and gaps: three of 8 across, and 10 + 10 + 10 +
        // 10 down. A door 82 wide gets two panels of 29, since 8 + 29 + 8 + 29 + 8 = 82. Change
        // them together with the offsets in pl and pt.
        const float pw = (r - l - 24) / 2, ph = (b - t - 40) / 3;
        for (int col = 0; col < 2; ++col)
            for (int row = 0; row < 3; ++row) {
                const float pl = l + 8 + col * (pw + 8), pt = t + 10 + row * (ph + 10);
                Fill(RoundRect(pl, pt, pl + pw, pt + ph, 2), Flat(Darker(wood, 0.35f)));
                // The face is inset 3 at the left and top but 1 at the other sides, so the dark
                // fill beneath reads as a shadow along the upper edges.
                Fill(RoundRect(pl + 3, pt + 3, pl + pw - 1, pt + ph - 1, 2), [=](float x, float y) { return WoodAt(y, x * 2, Lighter(wood, 0.05f), 57); });
            }
        Fill(Circle(r - 12, (t + b) / 2 + 10, 5), Flat({120, 90, 40, 255}));
        Fill(Circle(r - 13, (t + b) / 2 + 9, 3.5f), Flat({226, 190, 100, 255}));
    }

    // An arched opening; with stairs, a flight rising away with its banister.
    void Arch(float l, float t, float r, float b, bool stairs)
    {
        // The curve's centre lies 0.8 * rx below t, the same as the ellipse's height, so the arch
        // peaks exactly at t. For 450 to 632 with t = 205, rx is 91 and the straight sides start
        // at 277.8.
        const float rx = (r - l) / 2, cx = (l + r) / 2, spring = t + rx * 0.8f;
        auto opening = [=](float grow) {
            return Union(RoundRect(l - grow, spring, r + grow, b, 0), Ellipse(cx, spring, rx + grow, rx * 0.8f + grow));
        };
        // The same outline drawn at three sizes, largest first, leaves a 9-pixel wooden band, a
        // 3-pixel dark line and the dim opening inside. The foot does not grow, so the arch stands
        // level on the floor.
        Fill(opening(12), [wood = Darker(style.wood, 0.05f)](float x, float y) { return WoodAt(y, x * 3, wood, 61); });
        Fill(opening(3), Flat(Darker(style.wood, 0.6f)));
        Fill(opening(0), Vertical({46, 34, 26, 255}, {84, 62, 44, 255}, b));
        if (!stairs)
            return;
        const int steps = 9;
        for (int i = 0; i < steps; ++i) {
            // Nine steps share 95 percent of the height below the curve. In the hall's arch that
            // is 247.2 / 9 * 0.95, about 26 pixels each. Later steps lie higher, move in further
            // at the left than at the right and get darker, which reads as distance.
            const float sb = b - i * (b - spring) / steps * 0.95f, st = sb - (b - spring) / steps * 0.95f;
            const float inset = i * 4.0f;
            Fill(RoundRect(l + inset, st, r - inset * 0.3f, sb, 0), Flat(Scale({150, 112, 76, 255}, 0.6f + 0.045f * (steps - i))));
            Fill(RoundRect(l + inset, st, r - inset * 0.3f, st + 4, 0), Flat(Scale({196, 150, 100, 255}, 0.6f + 0.045f * (steps - i))));
        }
        // Half clear, so the edges of the steps show through the red runner. It must follow the
        // steps for that.
        Fill(RoundRect(cx - 22, spring + 60, cx + 22, b, 0), Flat({140, 40, 40, 150}));
        Fill(Segment({l + 10, b - 6}, {r - 20, spring + 24}, 5), Flat(Darker(style.wood, 0.2f)));
        for (int i = 0; i < 8; ++i) {
            // Tops are computed from the handrail's own line, which runs from (l + 10, b - 6) to
            // (r - 20, spring + 24): its width is r - l - 30 and its rise b - spring - 30. Moving
            // the rail means changing this formula too.
            const float x = l + 16 + i * (r - l - 40) / 8, top = b - 6 - (x - l - 10) * (b - spring - 30) / (r - l - 30);
            Fill(Segment({x, top}, {x, top + 46}, 2.5f), Flat(Darker(style.wood, 0.3f)));
        }
    }

    // A window with a view (sky over a lake, or a garden) and a light it throws into the room.
    void Window(float l, float t, float r, float b, bool lake, bool curtains)
    {
        Moulding(l, t, r, b, 9, style.wood);
        Fill(RoundRect(l, t, r, b, 0), [=](float x, float y) {
            // The horizon sits at 58 percent of the opening. The noise for the lake is stretched
            // sideways, with x scaled by 0.2 and y by 0.8, so it looks like ripples.
            const float horizon = t + (b - t) * 0.58f;
            if (y < horizon)
                return Mix({150, 184, 214, 255}, {238, 226, 200, 255}, (y - t) / (horizon - t));
            if (lake)
                return Mix({86, 128, 150, 255}, {50, 82, 104, 255}, (y - horizon) / (b - horizon) + 0.08f * Noise(x * 0.2f, y * 0.8f, 71));
            return Mix({86, 132, 70, 255}, {54, 90, 48, 255}, Fbm(x * 0.05f, y * 0.05f, 73));
        });
        const float mx = (l + r) / 2, my = t + (b - t) * 0.45f;
        Fill(Union(RoundRect(mx - 3, t, mx + 3, b, 0), RoundRect(l, my - 3, r, my + 3, 0)), Flat(Darker(style.wood, 0.2f)));
        Fill(RoundRect(l - 14, b, r + 14, b + 10, 2), Flat(Lighter(style.wood, 0.1f)));
        Fill(RoundRect(l - 14, b + 10, r + 14, b + 14, 0), Flat(Darker(style.wood, 0.5f)));
        if (curtains) {
            for (int side = 0; side < 2; ++side) {
                // Each curtain is 44 wide and laps 10 pixels over the opening, which hides the
                // moulding's sides. The sine gives a fold about every 12.6 pixels, and measuring
                // from cl starts both curtains alike.
                const float cl = side ? r - 10 : l - 34, cr = side ? r + 34 : l + 10;
                Fill(RoundRect(cl, t - 20, cr, b + 40, 6), [=](float x, float) {
                    return Scale({150, 38, 42, 255}, 0.75f + 0.3f * std::sin((x - cl) * 0.5f));
                });
            }
            Fill(RoundRect(l - 44, t - 26, r + 44, t - 18, 3), Flat({204, 164, 70, 255}));
        }
        // One light under the sill and one on the floor, 60 to the right. Their reach follows the
        // width: a window 74 wide gives radii of about 163 and 148. style.floorTop must be final
        // before this call, and drawings clipped in earlier don't get this light in their
        // brightness.
        lights.push_back({mx, b + 40, (r - l) * 2.2f, 0.45f});
        lights.push_back({mx + 60, style.floorTop + 120, (r - l) * 2.0f, 0.35f});
    }

    // A gilt frame, the place of a painting, a chart or a safe.
    void GiltFrame(float l, float t, float r, float b, const Paint& inside)
    {
        // The rectangle passed in is the picture; the gilt lies 10 pixels outside it, so leave
        // that margin to neighbours. The inside paint receives canvas coordinates, as with Fill.
        Shadow((l + r) / 2 + 6, (t + b) / 2 + 8, (r - l) * 0.6f, (b - t) * 0.6f, 60);
        Fill(RoundRect(l - 10, t - 10, r + 10, b + 10, 2), Vertical({236, 196, 96, 255}, {150, 106, 36, 255}, b + 10));
        Fill(RoundRect(l - 4, t - 4, r + 4, b + 4, 1), Flat({110, 76, 28, 255}));
        Fill(RoundRect(l, t, r, b, 0), inside);
    }

    // A chest of drawers (rows x cols) standing on the floor.
    void Cabinet(float l, float t, float r, float b, int rows, int cols, Colour wood)
    {
        Shadow((l + r) / 2, b + 4, (r - l) * 0.6f, 14);
        Fill(RoundRect(l, t + 10, r, b - 8, 2), [=](float x, float y) { return WoodAt(x, y * 3, Darker(wood, 0.12f), 81); });
        Fill(RoundRect(l - 8, t, r + 8, t + 12, 3), [=](float x, float y) { return WoodAt(x, y * 3, Lighter(wood, 0.12f), 83); });
        Fill(RoundRect(l - 8, t + 10, r + 8, t + 13, 0), Flat(Darker(wood, 0.5f)));
        // Drawers share what the gaps leave. A chest 132 by 132 with three rows and one column
        // gets drawers 116 wide and (132 - 30 - 32) / 3 = 23.3 high. Both counts must be at least
        // 1, as they are divisors.
        const float gap = 8, dw = (r - l - gap * (cols + 1)) / cols, dh = (b - t - 30 - gap * (rows + 1)) / rows;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const float dl = l + gap + j * (dw + gap), dt = t + 14 + gap + i * (dh + gap);
                Fill(RoundRect(dl - 1, dt - 1, dl + dw + 1, dt + dh + 2, 2), Flat(Darker(wood, 0.55f)));
                // The grain seed changes with the row, and within a row the x coordinate varies it
                // from drawer to drawer.
                Fill(RoundRect(dl, dt, dl + dw, dt + dh, 2), [=](float x, float y) { return WoodAt(x, y * 3, wood, 85 + i); });
                Fill(RoundRect(dl, dt, dl + dw, dt + 2, 0), Flat(Lighter(wood, 0.25f)));
                Fill(Circle(dl + dw / 2, dt + dh / 2, 4), Flat({120, 90, 40, 255}));
                Fill(Circle(dl + dw / 2 - 1, dt + dh / 2 - 1, 2.6f), Flat({226, 190, 100, 255}));
            }
        // Feet come last and overlap the body's bottom by two pixels, since the body ends at b - 8
        // and they start at b - 10.
        Fill(RoundRect(l + 2, b - 10, l + 16, b, 2), Flat(Darker(wood, 0.45f)));
        Fill(RoundRect(r - 16, b - 10, r - 2, b, 2), Flat(Darker(wood, 0.45f)));
    }

    // A table top (an ellipse or a slab) on legs, top edge at top.
    void Table(float l, float top, float r, float b, bool round, Colour wood)
    {
        const float cx = (l + r) / 2;
        Shadow(cx, b, (r - l) * 0.55f, 12);
        if (round) {
            Fill(Polygon({{cx - 8, top + 14}, {cx + 8, top + 14}, {cx + 6, b - 16}, {cx - 6, b - 16}}), Flat(Darker(wood, 0.3f)));
            Fill(Polygon({{cx - 6, b - 18}, {cx - 36, b}, {cx - 28, b + 2}, {cx, b - 12}, {cx + 28, b + 2}, {cx + 36, b}, {cx + 6, b - 18}}),
                 Flat(Darker(wood, 0.35f)));
            // Two ellipses of the same size, four pixels apart, give the round top its thickness.
            // They are drawn over the pedestal and hide its upper end.
            Fill(Ellipse(cx, top + 14, (r - l) / 2, 11), Flat(Darker(wood, 0.45f)));
            Fill(Ellipse(cx, top + 10, (r - l) / 2, 11), [=](float x, float y) { return WoodAt(x, y * 4, Lighter(wood, 0.1f), 91); });
            return;
        }
        // The legs stand 6 pixels in from both sides: the left one starts at l + 6 and the right
        // one, 8 wide, at r - 14.
        for (float x : {l + 6, r - 14})
            Fill(RoundRect(x, top + 10, x + 8, b, 2), Flat(Darker(wood, 0.35f)));
        Fill(RoundRect(l, top, r, top + 14, 2), [=](float x, float y) { return WoodAt(x, y * 4, wood, 93); });
        Fill(RoundRect(l, top + 12, r, top + 14, 0), Flat(Darker(wood, 0.5f)));
    }

    // Shelves of books from the top to the floor.
    void Bookcase(float l, float t, float r, float b, uint32_t seed)
    {
        Shadow((l + r) / 2, b + 2, (r - l) * 0.55f, 10);
        Fill(RoundRect(l, t, r, b, 2), [wood = Darker(style.wood, 0.1f)](float x, float y) { return WoodAt(y, x * 3, wood, 101); });
        // Widths, heights, colours and gaps all come from this one sequence. Adding or removing a
        // draw below changes the books that follow, not just the current one.
        Dice dice(seed);
        const float shelf = 74;
        // A shelf is drawn only if its full 74 pixels fit above the base. From t = 60 to b = 570
        // that gives six, starting at 74 and ending with the one at 444.
        for (float st = t + 14; st + shelf <= b - 10; st += shelf) {
            Fill(RoundRect(l + 10, st, r - 10, st + shelf - 10, 0), Flat({34, 24, 18, 255}));
            for (float x = l + 12; x < r - 14;) {
                const float bw = 7 + dice.Unit() * 9, bh = shelf - 18 - dice.Unit() * 16;
                // Stops the row before a book would run into the side. The size has been drawn
                // from the dice by then, so the next shelf goes on from that point in the
                // sequence.
                if (x + bw > r - 12)
                    break;
                static const Colour spines[] = {{120, 40, 36, 255}, {46, 70, 110, 255}, {60, 96, 60, 255}, {150, 110, 50, 255}, {90, 50, 80, 255}, {130, 120, 100, 255}};
                // The number given to Below has to match the count of colours in the table above
                // it.
                const Colour spine = Scale(spines[dice.Below(6)], 0.8f + 0.3f * dice.Unit());
                const float bt = st + shelf - 10 - bh;
                Fill(RoundRect(x, bt, x + bw, st + shelf - 10, 1), Horizontal(Lighter(spine, 0.15f), Darker(spine, 0.3f), x + bw));
                Fill(RoundRect(x, bt + 8, x + bw, bt + 10, 0), Flat({214, 180, 90, 200}));
                // Books stand one pixel apart, and now and then a wider gap of 6 breaks the row.
                x += bw + (dice.Below(9) == 0 ? 6 : 1);
            }
            Fill(RoundRect(l + 4, st + shelf - 10, r - 4, st + shelf - 2, 0), Flat(Lighter(style.wood, 0.05f)));
        }
    }

    // Stone blocks: a tablet set in the wall, a planter, a plinth.
    void Stone(const Shape& shape, Colour stone, uint32_t seed)
    {
        Fill(shape, [=](float x, float y) {
            // Blocks are 44 by 26 and counted from the canvas's corner, not the shape's, so stone
            // pieces that touch share one pattern of joints. Odd rows shift by half a block.
            const float row = std::floor(y / 26), col = std::floor((x + std::fmod(row, 2.0f) * 22) / 44);
            const float fu = (x + std::fmod(row, 2.0f) * 22) / 44 - col, fv = y / 26 - row;
            Colour out = Scale(stone, 0.82f + 0.2f * Hash(static_cast<int>(col), static_cast<int>(row), seed) + 0.12f * Fbm(x * 0.08f, y * 0.08f, seed));
            // The limits are shares of the block: 0.04 * 44 and 0.07 * 26 both come to about 1.8
            // pixels, so upright and level joints look equally thick.
            return (fu < 0.04f || fv < 0.07f) ? Darker(out, 0.35f) : out;
        });
    }

    // A clip-art drawing rendered into (l, t, r, b) with the room's treatment: its colours
    // pulled toward the room, its saturation lowered, a contact shadow under it.
    void Clip(const std::string& file, float l, float t, float r, float b, bool shadow = true)
    {
        // At least one pixel each way, so a box thinner than a pixel still gives a canvas to
        // render into.
        Canvas piece(std::max(1, static_cast<int>(r - l)), std::max(1, static_cast<int>(b - t)));
        std::string error;
        // A drawing that can't be rendered is left out and its name added to the caller's list,
        // separated by a comma. The scene carries on, so callers learn of it from that list and
        // not from the result of PaintSceneBackdrop.
        if (!RenderSvg(m_dir + "/" + file, piece.Width(), piece.Height(), piece, &error)) {
            if (m_missing)
                *m_missing += (m_missing->empty() ? "" : ", ") + file;
            return;
        }
        Treatment treatment;
        treatment.palette = Mix(style.wall, style.wood, 0.5f);
        // Samples the light at the middle of the box: none gives 0.9, a lift of 0.1 gives 1.0, and
        // from 0.25 upward it stays at 1.15. Lights added later are not counted here, though
        // Finish still applies them.
        treatment.brightness = std::clamp(0.9f + LiftAt((l + r) / 2, (t + b) / 2), 0.8f, 1.15f);
        piece = ApplyTreatment(piece, treatment);
        // Finds the lowest row with any colour, so the shadow lies at the drawing's foot even if
        // the picture leaves clear space below it. A fully clear picture leaves 0, the top of the
        // box.
        int lowest = 0;
        for (int y = 0; y < piece.Height(); ++y)
            for (int x = 0; x < piece.Width(); ++x)
                if (piece.At(x, y).a > 0)
                    lowest = std::max(lowest, y);
        if (shadow)
            Shadow((l + r) / 2 + 4, t + lowest, (r - l) * 0.42f, 8, 120);
        // After the shadow, so the drawing covers the part of it that falls behind.
        c.Draw(piece, static_cast<int>(l), static_cast<int>(t));
    }

private:
    std::string m_dir;
    std::string* m_missing;
};

// Kept at namespace scope so that paint functions without a capture can use them, as many in the
// scenes below do.
const Colour kOak{128, 86, 52, 255};
const Colour kWalnut{96, 62, 40, 255};
const Colour kPine{170, 130, 84, 255};

// Beside every exit, close-up and puzzle spot of the scene's story a thing to click on.
void EntranceHall(Painter& p)
{
    // Replaces the whole style, so single fields are set after it. The order is wall, wallDark,
    // wood, floorA and floorB; paper and floor keep their defaults here, scales and checker.
    // Positions in the scenes are fixed pixels for a canvas of 1024 by 768.
    p.style = {{132, 52, 48, 255}, {92, 30, 30, 255}, kWalnut, {226, 218, 196, 255}, {40, 58, 52, 255}};
    p.style.floorTop = 525;
    p.Room();
    p.Door(10, 232, 92, 525, kOak);                           // left: the study
    p.Door(934, 232, 1014, 525, kOak);                        // right: the conservatory
    p.Door(242, 282, 328, 525, Darker(kOak, 0.1f), true);     // the cloakroom, ajar
    // The cloakroom's doormat, the spot that leads in.
    p.Fill(Polygon({{196, 530}, {316, 530}, {330, 640}, {180, 640}}), Flat({80, 60, 40, 255}));
    // Crossed sine waves in x and y give the mat its woven look, between 0.7 and 1.0 of the
    // colour.
    p.Fill(Polygon({{202, 536}, {310, 536}, {322, 632}, {188, 632}}), [](float x, float y) {
        return Scale({150, 118, 70, 255}, 0.85f + 0.15f * std::sin(x * 1.3f) * std::sin(y * 1.1f));
    });
    p.Window(350, 244, 424, 398, true, false);
    p.Arch(450, 205, 632, 525, true);                         // up: the gallery
    // The fuse box's plate.
    p.Fill(RoundRect(808, 238, 922, 382, 4), Flat({70, 66, 62, 255}));
    p.Fill(RoundRect(812, 242, 918, 378, 3), Vertical({150, 150, 146, 255}, {104, 104, 100, 255}, 378));
    p.Cabinet(602, 466, 734, 598, 3, 1, kOak);
    // Stands on the chest drawn just before it, whose top is at 466, so the box ends at 470 and
    // the floor shadow is switched off.
    p.Clip("openclipart/office/liberty_architetto_franc_01.svg", 690, 352, 746, 470, false);
    p.Table(428, 516, 560, 620, true, kOak);
    p.Clip("openclipart/plants/flowers/geranium_ganson.svg", 328, 506, 410, 606);
    // The coat's hook.
    p.Fill(Circle(170, 214, 7), Flat({190, 150, 70, 255}));
    p.Finish();
}

void ClockGallery(Painter& p)
{
    // The floor colour is given twice because planks read floorA alone. The gallery's ceiling of
    // 150 is far deeper than the default 40 and is repainted as coffers after Room.
    p.style = {{70, 96, 76, 255}, {44, 62, 50, 255}, kWalnut, {150, 104, 64, 255}, {150, 104, 64, 255}, Wallpaper::Diamond, Floor::Planks};
    p.style.floorTop = 600;
    p.style.dadoTop = 470;
    p.style.ceiling = 150;
    p.Room();
    // A coffered ceiling; its middle panel holds the star chart.
    p.c.PaintArea(0, 0, 1024, 150, [&](float x, float y) {
        // The sideways shift is (x - 512) / 2 at the top edge and nothing at 150, so the coffers
        // go from about 85 pixels wide at the top to 128 at the wall. The 4000 keeps the value
        // positive for fmod at the left.
        const float u = std::fmod(x + (x - 512) * (150 - y) / 300 + 4000, 128.0f), v = std::fmod(y, 50.0f);
        Colour base = WoodAt(x, y * 3, Darker(kWalnut, 0.15f), 111);
        return (u < 6 || v < 5) ? Darker(base, 0.4f) : Scale(base, 0.8f + 0.4f * y / 150);
    });
    p.GiltFrame(604, 72, 820, 138, [](float x, float y) {
        // The hash is taken per block of 3 by 3 pixels, so a star is a small square and not a
        // single dot. Raising 0.97 thins the stars out.
        const float s = Hash(static_cast<int>(x / 3), static_cast<int>(y / 3), 113);
        return s > 0.97f ? Colour{240, 230, 190, 255} : Mix({20, 30, 64, 255}, {34, 48, 90, 255}, Noise(x * 0.05f, y * 0.05f, 7));
    });
    // Tall clocks along the wall.
    for (float x : {100.0f, 250.0f}) {
        p.Shadow(x + 40, 600, 56, 10);
        p.Fill(RoundRect(x, 240, x + 80, 600, 4), [=](float px, float py) { return WoodAt(py, px * 3, kOak, 115); });
        p.Fill(RoundRect(x + 14, 340, x + 66, 560, 20), Flat({40, 28, 20, 255}));
        p.Fill(Segment({x + 40, 350}, {x + 40, 500}, 2), Flat({200, 170, 90, 255}));
        p.Fill(Circle(x + 40, 505, 12), Flat({214, 178, 90, 255}));
        p.Clip("openclipart/signs_and_symbols/clocks/clock_michael_breuer_01.svg", x + 6, 248, x + 74, 320, false);
    }
    // The symbol mosaic's niche (720-840, 380-520) in front of the right clock's foot.
    p.Stone(Union(RoundRect(712, 410, 848, 528, 0), Ellipse(780, 410, 68, 40)), {178, 170, 156, 255}, 117);
    p.Fill(Union(RoundRect(728, 418, 832, 516, 0), Ellipse(780, 418, 52, 30)), [](float x, float y) {
        const int i = static_cast<int>(x / 9), j = static_cast<int>(y / 9);
        static const Colour tiles[] = {{60, 90, 140, 255}, {170, 140, 60, 255}, {150, 60, 50, 255}, {220, 212, 190, 255}};
        const float fx = std::fmod(x, 9.0f), fy = std::fmod(y, 9.0f);
        // Multiplying by 3.99 instead of 4 keeps the index within the four colours even if the
        // hash reaches 1.
        return (fx < 1.2f || fy < 1.2f) ? Colour{60, 56, 50, 255} : tiles[static_cast<int>(Hash(i, j, 119) * 3.99f)];
    });
    // The wall safe (860-1000, 200-380).
    p.GiltFrame(866, 206, 994, 374, [](float x, float y) {
        // 168 is the height of the safe's door, 374 - 206, so the shade runs its full range from
        // top to bottom. Adjust it if the frame moves.
        return Scale(Mix({120, 124, 128, 255}, {80, 84, 90, 255}, (y - 206) / 168), 0.95f + 0.1f * Noise(x * 0.1f, y * 0.1f, 3));
    });
    p.Fill(Circle(930, 290, 26), Flat({60, 62, 66, 255}));
    p.Fill(Circle(930, 290, 21), Flat({190, 190, 186, 255}));
    p.Fill(Segment({930, 290}, {930, 272}, 3), Flat({40, 40, 40, 255}));
    // The drawer cabinet, its fronts where the puzzle lays its own.
    p.Shadow(530, 640, 180, 14);
    p.Fill(RoundRect(372, 292, 688, 648, 4), [](float x, float y) { return WoodAt(x, y * 3, Darker(kOak, 0.2f), 121); });
    for (int n = 0; n < 6; ++n) {
        // Two columns and three rows, filled from the left: n = 5 lands at (535, 530). Fronts are
        // 140 by 100 with steps of 145 and 110, and the puzzle's own drawers depend on these
        // places.
        const float l = 390 + 145.0f * (n % 2), t = 310 + 110.0f * (n / 2);
        p.Fill(RoundRect(l - 2, t - 2, l + 142, t + 102, 3), Flat(Darker(kOak, 0.6f)));
        p.Fill(RoundRect(l, t, l + 140, t + 100, 3), [=](float x, float y) { return WoodAt(x, y * 3, kOak, 123 + n); });
        p.Fill(RoundRect(l + 56, t + 44, l + 84, t + 54, 4), Flat({214, 178, 90, 255}));
    }
    // The storeroom's hatch in the floor.
    p.Fill(Polygon({{40, 626}, {190, 626}, {206, 744}, {20, 744}}), Flat({40, 28, 20, 255}));
    p.Fill(Polygon({{46, 632}, {184, 632}, {198, 738}, {28, 738}}), [](float x, float y) { return WoodAt(y, x * 2, kOak, 125); });
    for (float y : {660.0f, 700.0f})
        p.Fill(RoundRect(30, y, 200, y + 6, 0), Flat({60, 56, 54, 255}));
    p.Fill(Ring(112, 684, 14, 10), Flat({170, 160, 150, 255}));
    // The head of the stairs down, its rail at the front.
    p.Fill(RoundRect(380, 654, 644, 768, 0), Vertical({40, 30, 22, 255}, {20, 14, 10, 255}, 768));
    for (int i = 0; i < 4; ++i)
        p.Fill(RoundRect(380, 672 + 26.0f * i, 644, 676 + 26.0f * i, 0), Flat(Scale({150, 110, 70, 255}, 0.7f - 0.12f * i)));
    p.Fill(RoundRect(370, 640, 654, 654, 3), [](float x, float y) { return WoodAt(x, y * 4, kOak, 127); });
    for (float x = 384; x < 644; x += 52)
        p.Fill(RoundRect(x, 654, x + 8, 768, 3), Flat(Darker(kOak, 0.2f)));
    // The guide's side table.
    p.Table(846, 604, 954, 690, false, kOak);
    // No window is drawn here, so the light is added by hand. It comes after the clocks' drawings
    // and therefore shows through Finish alone.
    p.lights.push_back({512, 110, 300, 0.35f});
    p.Finish();
}

void Conservatory(Painter& p)
{
    p.style = {{200, 210, 200, 255}, {120, 130, 120, 255}, {186, 170, 150, 255}, {176, 98, 64, 255}, {206, 170, 130, 255}, Wallpaper::Glass, Floor::Flags};
    p.style.floorTop = 540;
    p.style.dadoTop = 430;
    p.Room();
    // Covers the wooden panels with stone and stops at 524, where the skirting begins, since
    // floorTop is 540.
    p.Stone(RoundRect(0, 430, 1024, 524, 0), {190, 150, 120, 255}, 131);
    p.Door(10, 236, 92, 540, {200, 196, 186, 255});
    p.Door(934, 236, 1014, 540, {200, 196, 186, 255});
    // The stained window (420-600, 60-300): leaded panes of colour, an arched head.
    p.Fill(Union(RoundRect(410, 120, 610, 312, 0), Ellipse(510, 120, 100, 70)), Flat({230, 228, 220, 255}));
    p.Fill(Union(RoundRect(420, 124, 600, 302, 0), Ellipse(510, 124, 90, 62)), [](float x, float y) {
        const float cell = 22, fx = std::fmod(x + y * 0.5f, cell), fy = std::fmod(y - x * 0.3f + 400, cell);
        static const Colour panes[] = {{190, 60, 60, 255}, {60, 110, 180, 255}, {220, 180, 60, 255}, {80, 150, 90, 255}, {230, 220, 190, 255}};
        if (fx < 1.8f || fy < 1.8f)
            return Colour{40, 36, 34, 255};
        // Uses the same slanted sums as fx and fy, so the colour changes exactly at the lead
        // lines. The 400 keeps the second sum positive across the window, and 4.99 keeps the index
        // within five colours.
        return panes[static_cast<int>(Hash(static_cast<int>((x + y * 0.5f) / cell), static_cast<int>((y - x * 0.3f + 400) / cell), 133) * 4.99f)];
    });
    p.lights.push_back({510, 360, 220, 0.3f});
    // The marble planter (80-260, 420-600): a stone trough with a fern in it.
    p.Clip("openclipart/plants/trees/fern_mo_01.svg", 96, 360, 244, 480, false);
    p.Shadow(170, 602, 110, 14);
    p.Stone(RoundRect(80, 468, 260, 600, 6), {214, 206, 196, 255}, 135);
    p.Fill(RoundRect(74, 462, 266, 478, 4), Flat({232, 226, 216, 255}));
    p.Fill(RoundRect(86, 470, 254, 476, 2), Flat({70, 50, 34, 255}));
    // The catalogue's wicker table.
    p.Table(756, 516, 874, 600, true, {190, 160, 110, 255});
    p.Clip("openclipart/plants/tulips_ganson.svg", 880, 440, 930, 530);
    p.Clip("openclipart/plants/flowers/geranium_ganson.svg", 650, 470, 720, 546);
    p.lights.push_back({512, 600, 420, 0.25f});
    p.Finish();
}

void Library(Painter& p)
{
    p.style = {{110, 72, 48, 255}, {70, 44, 30, 255}, kWalnut, {120, 80, 50, 255}, {120, 80, 50, 255}, Wallpaper::Panels, Floor::Planks};
    p.style.floorTop = 570;
    p.style.dadoTop = 470;
    p.Room();
    p.Door(10, 250, 94, 570, kOak);
    p.Bookcase(372, 60, 520, 570, 141);
    // Ends at 392, unlike the first bookcase, and so holds four shelves instead of six. Its own
    // seed gives it different books.
    p.Bookcase(560, 60, 820, 392, 143);
    // The window (the scene's own picture lies over it) and its window seat, the reading nook.
    p.Window(120, 80, 320, 340, false, true);
    p.Fill(RoundRect(112, 380, 328, 566, 4), [](float x, float y) { return WoodAt(x, y * 3, kOak, 145); });
    p.Fill(RoundRect(122, 380, 318, 430, 10), Vertical({150, 60, 60, 255}, {100, 36, 40, 255}, 430));
    for (float x : {140.0f, 270.0f})
        p.Fill(Ellipse(x, 372, 30, 22), Vertical({200, 170, 110, 255}, {150, 120, 70, 255}, 394));
    p.Clip("openclipart/education/books/stack_of_books_01.svg", 230, 330, 300, 386, false);
    // The reading stand for the newspaper (420-520, 300-380).
    p.Shadow(470, 612, 60, 10);
    p.Fill(RoundRect(462, 380, 478, 606, 3), Flat(Darker(kOak, 0.2f)));
    p.Fill(Polygon({{424, 604}, {516, 604}, {504, 614}, {436, 614}}), Flat(Darker(kOak, 0.3f)));
    p.Fill(Polygon({{414, 372}, {526, 372}, {516, 300}, {424, 300}}), [](float x, float y) { return WoodAt(x, y * 3, kOak, 147); });
    p.Fill(Polygon({{424, 366}, {516, 366}, {508, 306}, {432, 306}}), Flat({226, 222, 206, 255}));
    // Eight lines of print in two columns, from 316 to 358. They are plain bars, so nothing on the
    // page can be read.
    for (float y = 316; y < 360; y += 6)
        for (float x : {440.0f, 474.0f})
            p.Fill(RoundRect(x, y, x + 28, y + 2, 0), Flat({120, 116, 110, 255}));
    // The stone tablet (850-1000, 300-520), set in the wall over its plinth.
    p.Stone(RoundRect(850, 300, 1000, 520, 4), {170, 164, 150, 255}, 149);
    p.Fill(RoundRect(862, 312, 988, 508, 3), [](float x, float y) { return Scale({196, 190, 174, 255}, 0.88f + 0.14f * Fbm(x * 0.05f, y * 0.05f, 5)); });
    p.Stone(RoundRect(840, 520, 1010, 580, 2), {150, 144, 130, 255}, 151);
    p.Clip("openclipart/geography/globe_marcelo_staudt_.svg", 880, 222, 950, 292, false);
    p.Fill(RoundRect(870, 292, 960, 300, 2), Flat(Darker(kOak, 0.1f)));
    p.Finish();
}

void Study(Painter& p)
{
    p.style = {{70, 84, 110, 255}, {48, 58, 80, 255}, kOak, {140, 96, 60, 255}, {140, 96, 60, 255}, Wallpaper::Stripes, Floor::Planks};
    p.style.floorTop = 545;
    p.Room();
    p.Door(936, 236, 1014, 545, kWalnut);
    p.Bookcase(320, 110, 500, 545, 161);
    // The desk under the study engine.
    p.Shadow(660, 626, 150, 14);
    p.Fill(RoundRect(532, 480, 788, 500, 3), [](float x, float y) { return WoodAt(x, y * 4, kWalnut, 163); });
    for (float x : {542.0f, 720.0f})
        p.Fill(RoundRect(x, 500, x + 56, 624, 2), [](float px, float py) { return WoodAt(px, py * 3, Darker(kWalnut, 0.1f), 165); });
    // The block tray's low table (300-420, 520-640).
    p.Table(296, 540, 424, 650, false, kOak);
    p.Fill(RoundRect(308, 524, 412, 544, 2), Flat(Darker(kPine, 0.3f)));
    p.Fill(RoundRect(312, 526, 408, 540, 1), Flat(kPine));
    for (int i = 0; i < 5; ++i)
        p.Fill(RoundRect(316 + 18.0f * i, 528, 330 + 18.0f * i, 538, 1), Flat(Scale({170, 120, 70, 255}, 0.8f + 0.08f * i)));
    // The seal board (20-160, 420-600): a board of wax seals on a chest.
    p.Cabinet(24, 500, 158, 604, 2, 1, kWalnut);
    p.Fill(RoundRect(30, 424, 152, 498, 3), [](float x, float y) { return WoodAt(x, y * 3, kPine, 167); });
    // Three columns and two rows: i % 3 picks x from 52, 90 and 128, i / 3 picks y from 446 and
    // 476. The red drops by 10 from seal to seal, 150 down to 100.
    for (int i = 0; i < 6; ++i)
        p.Fill(Circle(52 + 38.0f * (i % 3), 446 + 30.0f * (i / 3), 10), Flat({150 - 10 * i, 30, 30, 255}));
    // The phonograph's stand.
    p.Cabinet(812, 538, 968, 640, 1, 2, kWalnut);
    p.Clip("openclipart/recreation/music/violin_colour_ganson.svg", 200, 360, 300, 400, false);
    p.Fill(RoundRect(196, 398, 306, 406, 2), Flat(Darker(kOak, 0.2f)));
    // Drawn last, so its light does not brighten the violin's drawing but still reaches the whole
    // room in Finish.
    p.Window(600, 120, 700, 300, true, true);
    p.Finish();
}

void Boathouse(Painter& p)
{
    p.style = {{120, 96, 70, 255}, {40, 30, 22, 255}, {90, 70, 52, 255}, {130, 104, 76, 255}, {130, 104, 76, 255}, Wallpaper::Boards, Floor::Dock};
    p.style.floorTop = 520;
    // With the wainscot off, the upright boards run from the cornice to the skirting.
    p.style.wainscot = false;
    p.style.ceiling = 56;
    p.Room();
    // The wide door to the lake, the water running in under the boat.
    p.Fill(RoundRect(150, 110, 640, 520, 0), [](float x, float y) {
        // Sky down to 330, then a far shore whose lower edge wavers within 20 pixels, then water.
        // The divisors 220 and 190 are the heights of the two parts, so their gradients end at 330
        // and 520.
        if (y < 330)
            return Mix({150, 180, 206, 255}, {236, 214, 180, 255}, (y - 110) / 220);
        if (y < 350 && Noise(x * 0.02f, 0, 1) * 20 + 330 > y)
            return Colour{60, 80, 70, 255};
        return Mix({80, 120, 140, 255}, {40, 70, 90, 255}, (y - 330) / 190 + 0.1f * Noise(x * 0.1f, y * 0.6f, 2));
    });
    // Both rectangles end at 520, so cutting one from the other leaves a frame 14 wide at the
    // sides and top and no bar along the water.
    p.Fill(Minus(RoundRect(136, 96, 654, 520, 0), RoundRect(150, 110, 640, 520, 0)), [](float x, float y) { return WoodAt(y, x * 3, {80, 60, 44, 255}, 171); });
    // The slip: water between the dock's boards, under the boat.
    p.Fill(Polygon({{150, 516}, {640, 516}, {652, 546}, {138, 546}}), [](float x, float y) {
        return Mix({60, 100, 118, 255}, {30, 58, 74, 255}, (y - 516) / 30 + 0.12f * Noise(x * 0.05f, y * 0.4f, 3));
    });
    p.Fill(RoundRect(130, 546, 660, 552, 0), Flat({70, 52, 36, 255}));
    // A post of the door frame carries the tide table's notice board.
    p.Fill(RoundRect(322, 96, 358, 524, 0), [](float x, float y) { return WoodAt(y, x * 3, {84, 64, 46, 255}, 181); });

    // This scene calls no Window, so the daylight through the door is added by hand.
    p.lights.push_back({400, 330, 360, 0.35f});
    // The boat in the slip; its prow (420-600, 360-520) rises at the right.
    p.Fill(Polygon({{170, 452}, {560, 452}, {604, 362}, {616, 370}, {590, 470}, {540, 528}, {220, 528}}), [](float x, float y) {
        return WoodAt(x, y * 4, Mix({150, 70, 50, 255}, {110, 80, 56, 255}, (y - 450) / 80), 173);
    });
    p.Fill(Polygon({{166, 446}, {562, 446}, {566, 458}, {170, 458}}), Flat({220, 206, 180, 255}));
    p.Fill(Ellipse(590, 400, 16, 30), Flat({196, 160, 90, 255}));
    p.Fill(Ellipse(590, 400, 8, 18), Flat({140, 100, 50, 255}));
    // The ferryman's box on the dock (260-380, 520-620).
    p.Shadow(322, 622, 70, 10);
    p.Fill(RoundRect(262, 548, 380, 620, 3), [](float x, float y) { return WoodAt(x, y * 3, kPine, 175); });
    p.Fill(RoundRect(256, 536, 386, 552, 3), [](float x, float y) { return WoodAt(x, y * 3, Lighter(kPine, 0.1f), 177); });
    p.Fill(RoundRect(312, 552, 330, 570, 2), Flat({90, 90, 90, 255}));
    // The tide table's notice board, the keypad's post and the locker.
    p.Fill(RoundRect(284, 184, 396, 316, 3), Flat({120, 90, 60, 255}));
    p.Fill(RoundRect(290, 190, 390, 310, 2), [](float x, float y) { return Scale({190, 160, 120, 255}, 0.85f + 0.2f * Noise(x * 0.2f, y * 0.2f, 9)); });
    p.Fill(RoundRect(630, 288, 730, 432, 4), Flat({70, 72, 74, 255}));
    p.Fill(RoundRect(756, 256, 904, 500, 4), Vertical({130, 140, 130, 255}, {90, 100, 92, 255}, 500));
    for (float y = 276; y < 330; y += 10)
        p.Fill(RoundRect(790, y, 870, y + 4, 2), Flat({60, 66, 62, 255}));
    // The boat shelves (860-1000, 520-660).
    p.Shadow(932, 666, 90, 10);
    p.Fill(RoundRect(852, 500, 1012, 666, 2), [](float x, float y) { return WoodAt(y, x * 3, kPine, 179); });
    // The step of 56 equals an opening's depth plus its board: the board drawn from y + 50 to y +
    // 56 ends where the next shelf begins.
    for (float y : {500.0f, 556.0f, 612.0f}) {
        p.Fill(RoundRect(862, y + 8, 1002, y + 50, 0), Flat({44, 34, 26, 255}));
        p.Fill(RoundRect(852, y + 50, 1012, y + 56, 0), Flat(Lighter(kPine, 0.1f)));
    }
    p.Clip("openclipart/buildings/furniture/wooden_barrel_petri_lumm_01.svg", 872, 564, 930, 608, false);
    p.Clip("openclipart/tools/hurricane_lamp_ganson.svg", 940, 514, 980, 556, false);
    // The bell rope's bracket.
    p.Fill(RoundRect(50, 64, 110, 78, 3), Flat({60, 50, 40, 255}));
    p.Clip("openclipart/tools/hurricane_lamp_ganson.svg", 700, 150, 740, 210, false);
    p.Finish();
}

} // namespace

bool PaintSceneBackdrop(const std::string& code, Canvas& out, const std::string& clipArtDir, std::string* missing)
{
    // A new scene needs its function above and a line here. The table is built once, on the first
    // call, and holds plain function pointers.
    static const std::map<std::string, void (*)(Painter&)> scenes = {
        {"BMB", EntranceHall}, {"BPG", ClockGallery}, {"OSA", Conservatory},
        {"OSB", Library},      {"PAB", Study},        {"SJA", Boathouse},
    };
    // Looked up before the Painter exists, so an unknown code leaves the canvas and the missing
    // list untouched. The list is appended to and not cleared, which lets a caller gather names
    // over several scenes.
    const auto found = scenes.find(code);
    if (found == scenes.end())
        return false;
    Painter painter(out, clipArtDir, missing);
    found->second(painter);
    return true;
}

bool PaintZoomBackdrop(const std::string& id, Canvas& out)
{
    // Four pixels stay free at the right and bottom. A canvas of exactly 300 by 300 is treated as
    // a round close-up, a circle of radius 148 around (148, 148), and its corners are left as they
    // were; other sizes get a rounded rectangle.
    const float w = static_cast<float>(out.Width() - 4), h = static_cast<float>(out.Height() - 4);
    const bool round = out.Width() == 300 && out.Height() == 300;
    const Shape area = round ? Circle(w / 2, h / 2, w / 2) : RoundRect(0, 0, w, h, 4);
    auto fill = [&](const Shape& shape, const Paint& paint) { out.Fill(0, 0, out.Width(), out.Height(), shape, paint); };
    if (id == "BMB_COATPOCKETBACK") {
        // Tweed of the coat, the pocket's mouth open across it.
        fill(area, [](float x, float y) {
            // Diagonal bands three pixels wide, alternately full and 0.9 bright, give the twill
            // its slant because x + y is constant along them.
            const float twill = std::fmod(x + y, 6.0f) < 3 ? 1.0f : 0.9f;
            return Scale({124, 100, 74, 255}, twill * (0.85f + 0.2f * Fbm(x * 0.08f, y * 0.08f, 211)));
        });
        fill(Ellipse(w / 2, h * 0.4f, w * 0.4f, h * 0.12f), Flat({36, 26, 20, 255}));
        fill(Minus(Ellipse(w / 2, h * 0.4f, w * 0.42f, h * 0.14f), Ellipse(w / 2, h * 0.4f, w * 0.4f, h * 0.12f)), Flat({90, 70, 50, 255}));
        // Dashes of 5 pixels every 10 make a row of stitches under the pocket.
        for (float x = w * 0.12f; x < w * 0.88f; x += 10)
            fill(Segment({x, h * 0.58f}, {x + 5, h * 0.58f}, 1.5f), Flat({200, 180, 140, 255}));
    } else if (id == "OSA_TILBACK") {
        // The conservatory's floor seen close, under the loose tiles.
        fill(area, [](float x, float y) {
            const float fu = std::fmod(x, 100.0f), fv = std::fmod(y, 84.0f);
            const Colour stone = Scale({176, 110, 76, 255}, 0.8f + 0.25f * Fbm(x * 0.03f, y * 0.03f, 213));
            return (fu < 4 || fv < 4) ? Darker(stone, 0.5f) : stone;
        });
    } else if (id == "OSB_COMBACK") {
        // The desk's drawer front and the brass plate of its lock.
        fill(area, [](float x, float y) { return WoodAt(x, y * 3, kWalnut, 215); });
        fill(RoundRect(110, 236, 318, 390, 8), Vertical({226, 190, 100, 255}, {150, 110, 40, 255}, 390));
        fill(RoundRect(122, 248, 306, 378, 5), Flat({70, 50, 24, 255}));
        for (float x : {80.0f, 350.0f})
            fill(Circle(x + 40, 313, 9), Flat({200, 170, 90, 255}));
    } else if (id == "PAB_COMBACK") {
        // The study engine's bezel of wood and brass round its glass.
        fill(area, [](float x, float y) { return WoodAt(x, y * 3, kWalnut, 217); });
        // The bezel is measured from the edges and so follows the canvas size, unlike the fixed
        // numbers of the lock plate above.
        fill(RoundRect(28, 20, w - 28, h - 22, 14), Flat({190, 150, 70, 255}));
        fill(RoundRect(36, 28, w - 36, h - 30, 10), Radial(w / 2, h / 2, w * 0.6f, {40, 70, 56, 255}, {10, 20, 16, 255}));
    } else if (id == "SJA_PADBACK") {
        // The lock's steel plate with its rivets.
        fill(area, [](float x, float y) { return Scale({130, 136, 140, 255}, 0.8f + 0.25f * Noise(x * 0.02f, y * 0.3f, 219)); });
        fill(Minus(RoundRect(12, 12, w - 12, h - 12, 6), RoundRect(16, 16, w - 16, h - 16, 4)), Flat({80, 84, 88, 255}));
        for (float y : {30.0f, h - 30})
            for (float x : {30.0f, w - 30})
                fill(Circle(x, y, 6), Radial(x - 2, y - 2, 6, {220, 220, 220, 255}, {90, 90, 96, 255}));
        fill(RoundRect(50, 280, w - 50, 360, 8), Flat({60, 62, 66, 255}));
    } else {
        return false;
    }
    return true;
}

bool PaintHubPicture(const std::string& hub, Canvas& out)
{
    // Seventeen codes share eleven kinds of picture. A new kind needs a case in the switch below,
    // and a place in the water test if it stands by water.
    enum Kind { Manor, Glasshouse, Cottage, Tower, Jetty, Bridge, Trees, Fence, Mill, Boat, Houses };
    static const std::map<std::string, Kind> kinds = {
        {"BM", Manor}, {"OS", Glasshouse}, {"PA", Cottage}, {"BP", Tower},  {"SJ", Jetty}, {"AB", Bridge},
        {"CG", Trees}, {"GT", Tower},      {"HP", Fence},   {"LM", Mill},   {"PC", Bridge}, {"SP", Fence},
        {"SY", Boat},  {"TB", Cottage},    {"TL", Cottage}, {"TS", Houses}, {"WA", Mill},
    };
    const auto found = kinds.find(hub);
    if (found == kinds.end())
        return false;
    const float w = static_cast<float>(out.Width()), h = static_cast<float>(out.Height());
    const float horizon = h * 0.62f;
    // The seed comes from the code, so two places of the same kind, such as the two bridges,
    // differ in their hills and the grain of their ground.
    const uint32_t seed = SeedOf(hub);
    auto fill = [&](const Shape& shape, const Paint& paint) { out.Fill(0, 0, out.Width(), out.Height(), shape, paint); };
    const bool water = found->second == Jetty || found->second == Bridge || found->second == Boat || found->second == Mill;
    out.PaintArea(0, 0, out.Width(), out.Height(), [=](float x, float y) {
        if (y < horizon)
            return Mix({150, 184, 210, 255}, {240, 226, 196, 255}, y / horizon);
        const float t = (y - horizon) / (h - horizon);
        // Water starts 45 percent of the way from the horizon to the bottom. In a picture 100 high
        // the horizon is at 62 and the water begins at about 79, with grass between.
        if (water && y > horizon + (h - horizon) * 0.45f)
            return Mix({90, 130, 150, 255}, {60, 96, 120, 255}, t + 0.1f * Noise(x * 0.1f, y * 0.5f, seed));
        return Mix({120, 150, 80, 255}, {80, 110, 56, 255}, t + 0.15f * Fbm(x * 0.05f, y * 0.05f, seed));
    });
    // A shape can be a plain test of a point. This one keeps a strip above the horizon whose upper
    // edge follows noise in x, which makes distant hills.
    fill(Shape([=](float x, float y) { return y < horizon && y > horizon - 14 - 12 * Noise(x * 0.03f, 0, seed); }), Flat({110, 136, 96, 255}));
    const Colour stone{206, 190, 160, 255}, roof{130, 60, 48, 255}, dark{60, 44, 34, 255};
    // Buildings stand 12 pixels below the horizon so they seem nearer than the hills. Their sizes
    // are pixels around cx, up to 74 to each side, and don't grow with the canvas.
    const float cx = w / 2, base = horizon + 12;
    switch (found->second) {
    case Manor:
        fill(RoundRect(cx - 60, base - 44, cx + 60, base, 0), Flat(stone));
        fill(Polygon({{cx - 66, base - 44}, {cx, base - 70}, {cx + 66, base - 44}}), Flat(roof));
        fill(RoundRect(cx + 30, base - 78, cx + 44, base - 50, 0), Flat(stone));
        for (int i = 0; i < 7; ++i)
            fill(RoundRect(cx - 52 + 15.0f * i, base - 36, cx - 44 + 15.0f * i, base - 24, 0), Flat(dark));
        fill(RoundRect(cx - 6, base - 18, cx + 6, base, 0), Flat(dark));
        break;
    case Glasshouse:
        fill(Union(RoundRect(cx - 56, base - 36, cx + 56, base, 0), Ellipse(cx, base - 36, 56, 26)), Flat({200, 226, 230, 255}));
        // The bars follow the dome: the middle one rises 36 + 24 = 60 and the outermost 36 + 8 =
        // 44. The lower bound of 0 keeps the root valid should the loop go beyond 4, as 25 / 18
        // already exceeds 1.
        for (int i = -4; i <= 4; ++i)
            fill(Segment({cx + 13.0f * i, base}, {cx + 13.0f * i, base - 36 - 24 * std::sqrt(std::max(0.0f, 1 - i * i / 18.0f))}, 1.5f), Flat({240, 240, 236, 255}));
        fill(Circle(cx - 20, base - 12, 10), Flat({70, 120, 60, 255}));
        break;
    case Cottage:
    case Houses: {
        const int count = found->second == Houses ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            // A single cottage stands a little left of the middle, which leaves room for the tower
            // drawn further down. Three houses stand 42 apart, the middle one six pixels taller.
            const float x = count == 1 ? cx - 10 : cx - 60 + 42.0f * i, hh = 28 + 6.0f * (i % 2);
            fill(RoundRect(x - 18, base - hh, x + 18, base, 0), Flat(Mix(stone, {230, 220, 200, 255}, 0.3f * i)));
            fill(Polygon({{x - 22, base - hh}, {x, base - hh - 20}, {x + 22, base - hh}}), Flat(roof));
            fill(RoundRect(x - 4, base - 12, x + 4, base, 0), Flat(dark));
        }
        if (count == 1) {
            fill(RoundRect(cx + 30, base - 44, cx + 42, base, 0), Flat(stone));
            fill(Polygon({{cx + 28, base - 44}, {cx + 36, base - 70}, {cx + 44, base - 44}}), Flat({90, 90, 100, 255}));
        }
        break;
    }
    case Tower:
        fill(RoundRect(cx - 16, base - 74, cx + 16, base, 0), Flat(stone));
        fill(Polygon({{cx - 20, base - 74}, {cx, base - 96}, {cx + 20, base - 74}}), Flat(roof));
        fill(Union(RoundRect(cx - 7, base - 64, cx + 7, base - 50, 0), Ellipse(cx, base - 64, 7, 6)), Flat(dark));
        fill(Circle(cx, base - 56, 4), Flat({214, 178, 90, 255}));
        break;
    case Jetty:
        fill(RoundRect(cx - 70, base + 8, cx + 30, base + 14, 0), Flat({120, 90, 60, 255}));
        for (int i = 0; i < 5; ++i)
            fill(RoundRect(cx - 66 + 22.0f * i, base + 14, cx - 62 + 22.0f * i, base + 30, 0), Flat({90, 66, 44, 255}));
        fill(RoundRect(cx + 10, base - 30, cx + 60, base + 8, 0), Flat({150, 110, 70, 255}));
        fill(Polygon({{cx + 4, base - 30}, {cx + 35, base - 50}, {cx + 66, base - 30}}), Flat(roof));
        break;
    case Bridge:
        // The arch is cut out of the stone instead of painted on it, so the water behind shows
        // through.
        fill(Minus(RoundRect(cx - 70, base - 10, cx + 70, base + 26, 0), Ellipse(cx, base + 26, 40, 28)), Flat(stone));
        fill(RoundRect(cx - 74, base - 16, cx + 74, base - 10, 0), Flat(Darker(stone, 0.2f)));
        break;
    case Trees:
        for (int i = 0; i < 5; ++i) {
            const float x = cx - 60 + 30.0f * i, r = 14 + 5.0f * (i % 3);
            fill(RoundRect(x - 2, base - 10, x + 2, base + 4, 0), Flat(dark));
            fill(Circle(x, base - 10 - r, r), Flat(Scale({70, 110, 56, 255}, 0.85f + 0.06f * i)));
        }
        break;
    case Fence:
        for (int i = 0; i < 9; ++i)
            fill(RoundRect(cx - 70 + 17.0f * i, base - 16, cx - 66 + 17.0f * i, base + 6, 0), Flat({150, 120, 80, 255}));
        for (float y : {base - 12, base - 2})
            fill(RoundRect(cx - 72, y, cx + 72, y + 3, 0), Flat({150, 120, 80, 255}));
        for (int i = 0; i < 3; ++i)
            fill(Ellipse(cx - 40 + 36.0f * i, base + 18, 10, 6), Flat({236, 232, 220, 255}));
        break;
    case Mill:
        fill(RoundRect(cx - 40, base - 40, cx + 10, base + 6, 0), Flat(stone));
        fill(Polygon({{cx - 44, base - 40}, {cx - 15, base - 60}, {cx + 14, base - 40}}), Flat(roof));
        fill(Ring(cx + 30, base, 24, 20), Flat({110, 80, 50, 255}));
        for (int i = 0; i < 8; ++i) {
            // Eight spokes, 45 degrees apart, end at the wheel's outer radius of 24.
            const float a = i * kPi / 4;
            fill(Segment({cx + 30, base}, {cx + 30 + 24 * std::cos(a), base + 24 * std::sin(a)}, 2.5f), Flat({110, 80, 50, 255}));
        }
        break;
    case Boat:
        fill(Polygon({{cx - 50, base + 10}, {cx + 50, base + 10}, {cx + 36, base + 26}, {cx - 40, base + 26}}), Flat({150, 70, 50, 255}));
        fill(Segment({cx, base + 10}, {cx, base - 54}, 2.5f), Flat(dark));
        fill(Polygon({{cx + 3, base - 52}, {cx + 40, base + 4}, {cx + 3, base + 4}}), Flat({240, 236, 220, 255}));
        break;
    }
    // A gilt frame round the view.
    fill(Minus(RoundRect(0, 0, w, h, 3), RoundRect(7, 7, w - 7, h - 7, 1)), Vertical({236, 196, 96, 255}, {150, 106, 36, 255}, h));
    fill(Minus(RoundRect(7, 7, w - 7, h - 7, 1), RoundRect(9, 9, w - 9, h - 9, 0)), Flat({110, 76, 28, 255}));
    return true;
}

void PaintMenuBackdrop(Canvas& out)
{
    const float w = static_cast<float>(out.Width()), h = static_cast<float>(out.Height());
    const float horizon = h * 0.62f;
    out.PaintArea(0, 0, out.Width(), out.Height(), [=](float x, float y) {
        if (y < horizon) {
            const float t = y / horizon;
            // Two gradients meet at t = 0.6 in the same violet, so there is no visible seam. At t
            // = 0.3 the sky is halfway between dark blue and that violet.
            Colour sky = t < 0.6f ? Mix({22, 30, 66, 255}, {96, 70, 110, 255}, t / 0.6f) : Mix({96, 70, 110, 255}, {226, 140, 90, 255}, (t - 0.6f) / 0.4f);
            // Stars are squares of 2 by 2 pixels in the upper half of the sky. They fade with 1 -
            // 2t, full at the top edge and gone where the test stops them.
            if (Hash(static_cast<int>(x / 2), static_cast<int>(y / 2), 201) > 0.996f && t < 0.5f)
                sky = Mix(sky, {255, 250, 230, 255}, 1 - t * 2);
            return sky;
        }
        const float t = (y - horizon) / (h - horizon);
        return Mix({90, 70, 90, 255}, {16, 24, 40, 255}, t * 0.8f + 0.1f * Noise(x * 0.05f, y * 0.5f, 203));
    });
    // The moon and its track on the water.
    out.Fill(0, 0, out.Width(), out.Height(), Circle(w * 0.18f, h * 0.16f, 34), Radial(w * 0.18f, h * 0.16f, 34, {255, 248, 226, 255}, {230, 220, 190, 255}));
    // Hills, then the manor with its lit windows, its reflection below.
    out.Fill(0, 0, out.Width(), out.Height(), Shape([=](float x, float y) {
                 // The noise reads x alone and changes slowly, so the hills roll gently. Stopping
                 // at the horizon keeps them out of the water.
                 return y > horizon - 60 - 40 * Noise(x * 0.004f, 0, 205) && y <= horizon;
             }),
             Flat({30, 36, 44, 255}));
    // Right of the menu's buttons, which stand in the middle.
    const float ml = w * 0.64f, mr = w * 0.95f, mb = horizon, mt = horizon - 150;
    std::vector<Pt> roof = {{ml - 10, mt + 40}, {(ml + mr) / 2, mt - 30}, {mr + 10, mt + 40}};
    // Walls, roof, chimney and tower are joined into one shape and filled once, which gives a
    // single flat silhouette.
    auto manor = Union(RoundRect(ml, mt + 40, mr, mb, 0), Polygon(roof));
    manor = Union(manor, RoundRect(ml + 30, mt - 10, ml + 60, mt + 40, 0));
    manor = Union(manor, RoundRect(mr - 70, mt - 50, mr - 20, mt + 40, 0));
    manor = Union(manor, Polygon({{mr - 76, mt - 50}, {mr - 45, mt - 90}, {mr - 14, mt - 50}}));
    out.Fill(0, 0, out.Width(), out.Height(), manor, Flat({18, 18, 28, 255}));
    // The windows and the trees below draw from the same sequence. Changing the number of windows
    // therefore also moves the trees.
    Dice dice(207);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 9; ++col) {
            const float x = ml + 16 + col * (mr - ml - 32) / 9.0f, y = mt + 56 + row * 30;
            // Two of three outcomes count as lit.
            const bool lit = dice.Below(3) != 0;
            out.Fill(0, 0, out.Width(), out.Height(), RoundRect(x, y, x + 12, y + 18, 1),
                     Flat(lit ? Colour{250, 200, 110, 255} : Colour{40, 40, 56, 255}));
            if (lit)
                out.Fill(0, 0, out.Width(), out.Height(), RoundRect(x, 2 * horizon - y - 18 + 6, x + 12, 2 * horizon - y + 6, 1),
                         Flat({250, 200, 110, 70}));
        }
    // Trees in the foreground at both sides.
    for (int i = 0; i < 14; ++i) {
        // The first ten trees fall in the left 34 percent of the width and the last four between
        // 52 and 62 percent, beside the manor.
        const float x = i < 10 ? dice.Unit() * w * 0.34f : w * (0.52f + 0.1f * dice.Unit()), r = 40 + dice.Unit() * 50;
        const float top = horizon - 40 - dice.Unit() * 120;
        // Standing on the shore, their reflection faint in the water.
        out.Fill(0, 0, out.Width(), out.Height(), Minus(Ellipse(x, top, r * 0.8f, r * 1.6f), RoundRect(0, horizon, w, h, 0)), Flat({12, 20, 22, 255}));
        out.Fill(0, 0, out.Width(), out.Height(), Minus(Ellipse(x, 2 * horizon - top, r * 0.8f, r * 1.6f), RoundRect(0, 0, w, horizon, 0)),
                 Flat({12, 20, 22, 90}));
    }
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            // Runs after the other painting because it scales the finished pixels. The corners
            // keep 0.6 of their brightness and the middle of an edge 0.8.
            const float ex = (x - w / 2) / (w / 2), ey = (y - h / 2) / (h / 2);
            out.Set(x, y, Scale(out.At(x, y), 1 - 0.4f * std::min(1.0f, (ex * ex + ey * ey) / 2)));
        }
}

} // namespace qg::tools
