// Draws the start-up and menu logos: the game's splash (a manor under a dusk sky, 1024 x 768,
// built into the executable as PNG 87), the corner logo of the main menu (90 x 90, PNG 53), the
// two distributor logos "SplashLogo2.PNG" and "SplashLogo1.PNG" and the menu's partner logo
// "MenuLogo.PNG" (200 x 120), the last three laid in the program folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "platform/File.h"

namespace {

// Channels run from 0 to 1 and stay in floating point while shapes are layered; they are rounded
// to bytes once, in Canvas::Png.
struct Rgb {
    double r, g, b;
};

// t = 0 gives a and t = 1 gives b. t is not limited here, so callers keep it within 0..1.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// An opaque picture stored row by row from the top. Shapes are painted over one another, so the
// order of the calls decides what covers what. All of them but VerticalGradient go through Blend.
class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h), px(size_t(w) * h, {0, 0, 0}) {}

    void Blend(int x, int y, Rgb c, double a)
    {
        // The clipping here lets shapes hang over the edges, as the halos and outer trees do,
        // without checks of their own.
        if (x < 0 || y < 0 || x >= width || y >= height || a <= 0)
            return;
        Rgb& p = px[size_t(y) * width + x];
        p = Mix(p, c, std::min(a, 1.0));
    }
    void VerticalGradient(const std::vector<std::pair<double, Rgb>>& stops)
    {
        for (int y = 0; y < height; ++y) {
            // t is 0 in the top row and 1 in the bottom one, so the canvas needs at least two
            // rows. The stops must be two or more, in rising order.
            const double t = double(y) / (height - 1);
            size_t i = 1;
            // Finds the first stop at or after t, or the last one. In the splash, t = 0.5 lies
            // between 0.45 and 0.68, about 0.22 of the way.
            while (i + 1 < stops.size() && stops[i].first < t)
                ++i;
            const double span = stops[i].first - stops[i - 1].first;
            const Rgb c = Mix(stops[i - 1].second, stops[i].second,
                              span > 0 ? std::clamp((t - stops[i - 1].first) / span, 0.0, 1.0) : 0);
            // Replaces the pixels instead of blending, so a gradient has to be drawn before
            // anything else.
            for (int x = 0; x < width; ++x)
                px[size_t(y) * width + x] = c;
        }
    }
    void Rect(int l, int t, int r, int b, Rgb c, double a = 1)
    {
        // The right and bottom bounds are excluded, so rectangles sharing an edge value meet
        // without overlapping.
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                Blend(x, y, c, a);
    }
    // A disc with a soft edge; glow > 0 adds a halo of that radius.
    void Disc(double cx, double cy, double radius, Rgb c, double a = 1, double glow = 0)
    {
        // The 2 spare pixels make up for the soft edge and for cutting the centre to whole
        // numbers.
        const int reach = int(radius + glow + 2);
        for (int y = int(cy) - reach; y <= int(cy) + reach; ++y) {
            for (int x = int(cx) - reach; x <= int(cx) + reach; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // Coverage falls over one pixel around the radius: for radius 44 it is 1 at
                // distance 43.5, 0.5 at 44 and 0 at 44.5.
                double cover = std::clamp(radius + 0.5 - d, 0.0, 1.0);
                if (glow > 0 && d > radius)
                    cover = std::max(cover, 0.35 * std::pow(std::max(0.0, 1 - (d - radius) / glow), 2));
                Blend(x, y, c, cover * a);
            }
        }
    }
    // A triangle roof: apex (ax, top), base from l to r at bottom.
    void Roof(int l, int r, int top, int bottom, Rgb c)
    {
        const double ax = (l + r) / 2.0;
        for (int y = top; y < bottom; ++y) {
            const double t = double(y - top) / (bottom - top);
            // The width grows from nothing at the apex. For the hall roof, row 341 has t = 41 / 82
            // = 0.5 and half = 116, so it spans 396 to 628.
            const double half = (r - l) / 2.0 * t;
            for (int x = int(ax - half); x < int(ax + half); ++x)
                Blend(x, y, c, 1);
        }
    }
    std::vector<uint8_t> Png() const
    {
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            // Clamping comes before rounding so that the cast cannot wrap; 0.5 becomes 128.
            rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(px[i].r, 0.0, 1.0) * 255));
            rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(px[i].g, 0.0, 1.0) * 255));
            rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(px[i].b, 0.0, 1.0) * 255));
            rgba[i * 4 + 3] = 255;
        }
        return EncodePngRgbaCompressed(rgba.data(), width, height);
    }

    int width, height;
    std::vector<Rgb> px;
};

// Capital letters, 5 x 7, one string of five '#'/'.' per row.
const char* Glyph(char c)
{
    switch (c) {
    case 'A': return ".###.#...##...#######...##...##...#";
    case 'B': return "####.#...##...#####.#...##...#####.";
    case 'C': return ".#####....#....#....#....#.....####";
    case 'D': return "####.#...##...##...##...##...#####.";
    case 'E': return "######....#....####.#....#....#####";
    case 'F': return "######....#....####.#....#....#....";
    case 'G': return ".#####....#....#..###...##...#.####";
    case 'H': return "#...##...##...#######...##...##...#";
    case 'I': return "#####..#....#....#....#....#..#####";
    case 'K': return "#...##..#.#.#..##...#.#..#..#.#...#";
    case 'L': return "#....#....#....#....#....#....#####";
    case 'M': return "#...###.###.#.##...##...##...##...#";
    case 'N': return "#...###..##.#.##..###...##...##...#";
    case 'O': return ".###.#...##...##...##...##...#.###.";
    case 'P': return "####.#...##...#####.#....#....#....";
    case 'R': return "####.#...##...#####.#.#..#..#.#...#";
    case 'S': return ".#####....#.....###.....#....#####.";
    case 'T': return "#####..#....#....#....#....#....#..";
    case 'U': return "#...##...##...##...##...##...#.###.";
    case 'W': return "#...##...##...##.#.##.#.###.###...#";
    case 'Y': return "#...##...#.#.#...#....#....#....#..";
    // Spaces and characters without a glyph (J, Q, V, X, Z, digits, small letters) draw nothing
    // but still take up a letter's width. All 35 cells must be there, as Text indexes them without
    // a length check.
    default: return "...................................";
    }
}

// Text centred on cx with its top at y, each font pixel a cell x cell square.
void Text(Canvas& c, const std::string& text, int cx, int y, int cell, Rgb colour, Rgb shadow)
{
    // Five cells of glyph and one of gap. The width below drops the last gap: 15 letters at cell 8
    // measure 15 * 48 - 8 = 712.
    const int advance = 6 * cell;
    const int width = int(text.size()) * advance - cell;
    // The shadow of the whole text is drawn before its face, so no shadow falls on a neighbouring
    // letter.
    for (int pass = 0; pass < 2; ++pass) {
        const int off = pass == 0 ? std::max(1, cell / 3) : 0;
        int x = cx - width / 2;
        for (char ch : text) {
            const char* g = Glyph(ch);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g[row * 5 + col] != '.')
                        c.Rect(x + col * cell + off, y + row * cell + off, x + (col + 1) * cell + off,
                               y + (row + 1) * cell + off, pass == 0 ? shadow : colour, pass == 0 ? 0.6 : 1);
            x += advance;
        }
    }
}

// Paints from back to front: sky, stars, moon, manor, trees, ground, title.
Canvas GameSplash()
{
    Canvas c(1024, 768);
    // The close stops at 0.68 and 0.72 make the horizon, between about rows 522 and 552.
    c.VerticalGradient({{0.0, {0.05, 0.06, 0.20}},
                        {0.45, {0.28, 0.16, 0.38}},
                        {0.68, {0.86, 0.47, 0.30}},
                        {0.72, {0.10, 0.12, 0.10}},
                        {1.0, {0.03, 0.05, 0.04}}});
    // Stars from a fixed little generator, so every build draws the same sky.
    uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, as this generator needs. The upper bits are
        // returned as 0..32767.
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 160; ++i) {
        const int x = int(next() % 1024), y = int(next() % 300);
        c.Disc(x, y, 0.6 + (next() % 10) / 12.0, {1, 1, 0.9}, 0.5 + (next() % 50) / 100.0);
    }
    c.Disc(820, 130, 44, {0.98, 0.95, 0.82}, 1, 60);
    // A disc in the colour of the sky at this height, moved right and up, cuts the moon to a
    // crescent. It must follow the moon.
    c.Disc(840, 116, 40, {0.13, 0.095, 0.26}, 1);

    // The manor: a main hall with two wings and towers, lit windows.
    const Rgb wall{0.08, 0.07, 0.10}, roof{0.05, 0.04, 0.07}, lit{1.0, 0.80, 0.42};
    c.Rect(300, 380, 724, 560, wall);
    // Each roof reaches two rows into its wall, so no sky shows between them.
    c.Roof(280, 744, 300, 382, roof);
    c.Rect(200, 430, 300, 560, wall);
    c.Roof(188, 312, 380, 432, roof);
    c.Rect(724, 430, 824, 560, wall);
    c.Roof(712, 836, 380, 432, roof);
    c.Rect(470, 250, 554, 382, wall);
    c.Roof(456, 568, 170, 252, roof);
    c.Rect(600, 330, 620, 372, wall); // chimney
    // Numbers the 14 windows row by row and leaves out 1, 4, 7, 10 and 13. Number 10 would have
    // stood behind the door.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 7; ++col)
            if ((row * 7 + col) % 3 != 1)
                c.Rect(330 + col * 56, 410 + row * 70, 352 + col * 56, 446 + row * 70, lit, 0.9);
    c.Rect(496, 286, 528, 330, lit, 0.9);
    c.Rect(230, 460, 250, 492, lit, 0.8);
    c.Rect(774, 460, 794, 492, lit, 0.8);
    c.Rect(492, 500, 532, 560, {0.45, 0.28, 0.12});
    // Trees either side.
    for (int i = 0; i < 9; ++i) {
        // Five trees stand on the left from x = 40 and four on the right from 820, with radii of
        // 44 to 69.
        const double x = i < 5 ? 40 + i * 38 : 820 + (i - 5) * 50;
        const double r = 44 + (i * 17) % 26;
        c.Disc(x, 560 - r * 0.7, r, {0.03, 0.06, 0.04});
    }
    // Drawn after the manor and trees to hide their feet: the walls and door end at 560, and the
    // crowns reach lower still.
    c.Rect(0, 552, 1024, 768, {0.03, 0.05, 0.04});

    Text(c, "MOSSBROOK MANOR", 512, 612, 8, {0.93, 0.85, 0.62}, {0, 0, 0});
    return c;
}

// Sizes follow the height, so one drawing serves all the logos; only the text also depends on the
// width.
Canvas Logo(int width, int height, Rgb ground, Rgb mark, const std::string& name)
{
    Canvas c(width, height);
    c.VerticalGradient({{0.0, ground}, {1.0, Mix(ground, {0, 0, 0}, 0.5)}});
    c.Disc(width / 2.0, height * 0.36, height * 0.22, mark, 1, height * 0.08);
    c.Disc(width / 2.0 + height * 0.08, height * 0.32, height * 0.12, Mix(ground, mark, 0.3));
    // The largest cell that keeps the name within 90% of the width. For 14 letters, 480 gives 432
    // / 84 = 5, below the 240 / 40 = 6 allowed by height. The name must not be empty, as its
    // length is a divisor.
    const int fit = int(width * 0.9) / (int(name.size()) * 6);
    Text(c, name, width / 2, int(height * 0.70), std::max(2, std::min(height / 40, fit)), {1, 1, 1}, {0, 0, 0});
    return c;
}

// An empty result from the encoder counts as a failure, just like a failed write.
bool Save(const std::string& path, const Canvas& c)
{
    std::vector<uint8_t> png = c.Png();
    if (png.empty() || !qg::platform::WriteNativeFileAtomic(path, png, qg::platform::FileAccess::Shared)) {
        std::fprintf(stderr, "make_splash_art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_splash_art RESOURCE_DIR PROGRAM_DIR\n");
        return 2;
    }
    const std::string resources = argv[1], program = argv[2];
    // The first failure ends the run; files already written stay.
    if (!Save(resources + "/splash87.png", GameSplash()))
        return 1;
    if (!Save(resources + "/png53.png", Logo(90, 90, {0.30, 0.18, 0.10}, {0.95, 0.80, 0.45}, "MM")))
        return 1;
    if (!Save(program + "/MenuLogo.PNG", Logo(200, 120, {0.10, 0.30, 0.22}, {0.80, 0.92, 0.55}, "FERNLEAF GAMES")))
        return 1;
    if (!Save(program + "/SplashLogo2.PNG", Logo(480, 240, {0.10, 0.30, 0.22}, {0.80, 0.92, 0.55}, "FERNLEAF GAMES")))
        return 1;
    if (!Save(program + "/SplashLogo1.PNG", Logo(400, 220, {0.12, 0.18, 0.36}, {0.55, 0.80, 0.98}, "BLUE HERON PLAY")))
        return 1;
    return 0;
}
