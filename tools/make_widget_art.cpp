// Draws the widget pictures of the demo content as PNG files. Strips lay their frames side by
// side with 2-pixel transparent gutters between them, the layout the widgets read.
//
//   make_widget_art OUTDIR
//
// ButtonStrip3.png       3 frames 120 x 32: normal, hover, pressed
// ButtonStrip4.png       4 frames 120 x 32: normal, hover, pressed, disabled
// ButtonGlow.png         150 x 60: the hover glow drawn over a hovered button
// CheckBox2.png          2 frames 20 x 20: unchecked, checked
// CheckBox4.png          4 frames: unchecked, unchecked hover, checked, checked hover
// CheckBox6.png          6 frames: unchecked, its hover, its disabled, checked, its hover, its disabled
// RadioButton.png        2 frames 20 x 20: unchecked, checked
// SliderKnob.png         2 frames 20 x 28: normal, hover
// SliderTrack.png        220 x 10: the groove the knob runs along
// ScrollArrowUp.png      4 frames 16 x 20 each: normal, hover, pressed, disabled
// ScrollArrowDown.png
// ListArrowUp.png        4 frames 16 x 16 each: normal, hover, pressed, disabled
// ListArrowDown.png
// ListIcons.png          8 icons 16 x 16 in 4 columns and 2 rows
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PngWriter.h"

namespace {

struct Colour {
    int r, g, b, a;
};

Colour Mix(Colour p, Colour q, float t)
{
    auto m = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {m(p.r, q.r), m(p.g, q.g), m(p.b, q.b), m(p.a, q.a)};
}

Colour Lighter(Colour c, float t) { return Mix(c, {255, 255, 255, c.a}, t); }
Colour Darker(Colour c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }

class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height), m_rgba(size_t(width) * height * 4, 0) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Source-over blend of c at coverage 0..1.
    void Blend(int x, int y, Colour c, float coverage = 1)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
            return;
        uint8_t* p = &m_rgba[(size_t(y) * m_width + x) * 4];
        float sa = c.a / 255.0f * std::min(coverage, 1.0f);
        float da = p[3] / 255.0f;
        float oa = sa + da * (1 - sa);
        if (oa <= 0)
            return;
        auto channel = [&](int s, int d) {
            return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
        };
        p[0] = channel(c.r, p[0]);
        p[1] = channel(c.g, p[1]);
        p[2] = channel(c.b, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }

    // Every pixel whose centre the shape covers, with the shape's colour at that point.
    void Fill(int left, int top, int width, int height, const std::function<bool(float, float)>& inside,
              const std::function<Colour(float, float)>& colour)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Four samples per pixel smooth the edges.
                int hits = 0;
                for (int s = 0; s < 4; ++s)
                    hits += inside(x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1));
                if (hits)
                    Blend(left + x, top + y, colour(x + 0.5f, y + 0.5f), hits / 4.0f);
            }
    }

    bool Save(const std::string& path) const
    {
        return WriteFileBytes(path, EncodePngRgba(m_rgba.data(), m_width, m_height));
    }

private:
    int m_width, m_height;
    std::vector<uint8_t> m_rgba;
};

// --- Shapes in frame coordinates.

std::function<bool(float, float)> RoundRect(float l, float t, float r, float b, float radius)
{
    return [=](float x, float y) {
        if (x < l || x >= r || y < t || y >= b)
            return false;
        float cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

std::function<bool(float, float)> Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

std::function<bool(float, float)> Ring(float cx, float cy, float outer, float inner)
{
    return [=](float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

struct Pt {
    float x, y;
};

std::function<bool(float, float)> Polygon(std::vector<Pt> p)
{
    return [p](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        return in;
    };
}

std::function<bool(float, float)> Segment(Pt a, Pt b, float width)
{
    return [=](float x, float y) {
        float vx = b.x - a.x, vy = b.y - a.y;
        float t = std::clamp(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        float dx = a.x + t * vx - x, dy = a.y + t * vy - y;
        return dx * dx + dy * dy <= width * width / 4;
    };
}

std::function<Colour(float, float)> Flat(Colour c)
{
    return [c](float, float) { return c; };
}

// Top to bottom from one colour to another over height pixels.
std::function<Colour(float, float)> Vertical(Colour top, Colour bottom, float height)
{
    return [=](float, float y) { return Mix(top, bottom, std::clamp(y / height, 0.0f, 1.0f)); };
}

// --- Strips.

enum class Look { Normal, Hover, Pressed, Disabled };

// A strip of frames, frame i drawn by draw(canvas, left, i).
Canvas Strip(int frames, int frameWidth, int frameHeight, const std::function<void(Canvas&, int, int)>& draw)
{
    Canvas canvas(frames * frameWidth + (frames - 1) * 2, frameHeight);
    for (int i = 0; i < frames; ++i)
        draw(canvas, i * (frameWidth + 2), i);
    return canvas;
}

Colour Face(Colour base, Look look)
{
    switch (look) {
    case Look::Hover:
        return Lighter(base, 0.25f);
    case Look::Pressed:
        return Darker(base, 0.2f);
    case Look::Disabled: {
        int grey = (base.r + base.g + base.b) / 3;
        return {grey, grey, grey, 150};
    }
    default:
        return base;
    }
}

void Bevel(Canvas& c, int left, int width, int height, Colour face, Look look, float radius)
{
    const float inset = look == Look::Pressed ? 1.0f : 0.0f;
    Colour border = Darker(face, 0.45f);
    c.Fill(left, 0, width, height, RoundRect(0, 0, float(width), float(height), radius), Flat(border));
    Colour top = look == Look::Pressed ? Darker(face, 0.1f) : Lighter(face, 0.35f);
    Colour bottom = look == Look::Pressed ? Lighter(face, 0.1f) : Darker(face, 0.15f);
    c.Fill(left, 0, width, height, RoundRect(1 + inset, 1 + inset, width - 1.0f, height - 1.0f, radius - 1),
           Vertical(top, bottom, float(height)));
}

Canvas ButtonStrip(int frames)
{
    const Colour base{64, 104, 160, 255};
    const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled};
    return Strip(frames, 120, 32, [&](Canvas& c, int left, int i) { Bevel(c, left, 120, 32, Face(base, looks[i]), looks[i], 8); });
}

Canvas ButtonGlow()
{
    Canvas c(150, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 150; ++x) {
            float dx = (x + 0.5f - 75) / 75, dy = (y + 0.5f - 30) / 30;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < 1)
                c.Blend(x, y, {255, 230, 140, static_cast<int>(std::lround(200 * (1 - d) * (1 - d)))});
        }
    return c;
}

void CheckMark(Canvas& c, int left, Colour ink)
{
    c.Fill(left, 0, 20, 20, Segment({5, 10}, {9, 14}, 2.6f), Flat(ink));
    c.Fill(left, 0, 20, 20, Segment({9, 14}, {15, 5}, 2.6f), Flat(ink));
}

void Box(Canvas& c, int left, bool checked, Look look)
{
    Colour face = Face({236, 236, 228, 255}, look == Look::Pressed ? Look::Normal : look);
    Bevel(c, left, 20, 20, face, Look::Normal, 3);
    if (checked)
        CheckMark(c, left, look == Look::Disabled ? Colour{120, 120, 120, 200} : Colour{30, 110, 40, 255});
}

Canvas CheckBoxStrip(int frames)
{
    struct Frame {
        bool checked;
        Look look;
    };
    std::vector<Frame> layout;
    if (frames == 2)
        layout = {{false, Look::Normal}, {true, Look::Normal}};
    else if (frames == 4)
        layout = {{false, Look::Normal}, {false, Look::Hover}, {true, Look::Normal}, {true, Look::Hover}};
    else
        layout = {{false, Look::Normal}, {false, Look::Hover}, {false, Look::Disabled},
                  {true, Look::Normal},  {true, Look::Hover},  {true, Look::Disabled}};
    return Strip(frames, 20, 20, [&](Canvas& c, int left, int i) { Box(c, left, layout[i].checked, layout[i].look); });
}

Canvas RadioStrip()
{
    return Strip(2, 20, 20, [](Canvas& c, int left, int i) {
        c.Fill(left, 0, 20, 20, Circle(10, 10, 9.5f), Flat({70, 70, 80, 255}));
        c.Fill(left, 0, 20, 20, Circle(10, 10, 8.2f), Vertical({250, 250, 245, 255}, {210, 210, 200, 255}, 20));
        if (i == 1)
            c.Fill(left, 0, 20, 20, Circle(10, 10, 4.5f), Flat({40, 80, 150, 255}));
    });
}

Canvas SliderKnob()
{
    return Strip(2, 20, 28, [](Canvas& c, int left, int i) {
        Colour face = Face({180, 150, 90, 255}, i ? Look::Hover : Look::Normal);
        Bevel(c, left, 20, 28, face, Look::Normal, 5);
        for (int k = 0; k < 3; ++k)
            c.Fill(left, 0, 20, 28, RoundRect(6, 9.0f + 4 * k, 14, 10.0f + 4 * k, 0.5f), Flat(Darker(face, 0.4f)));
    });
}

Canvas SliderTrack()
{
    Canvas c(220, 10);
    c.Fill(0, 0, 220, 10, RoundRect(0, 0, 220, 10, 5), Flat({60, 50, 40, 255}));
    c.Fill(0, 0, 220, 10, RoundRect(1, 2, 219, 9, 3.5f), Vertical({40, 34, 28, 255}, {110, 96, 80, 255}, 10));
    return c;
}

Canvas ArrowStrip(int frameWidth, int frameHeight, bool up)
{
    const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled};
    return Strip(4, frameWidth, frameHeight, [=](Canvas& c, int left, int i) {
        Colour face = Face({150, 160, 176, 255}, looks[i]);
        Bevel(c, left, frameWidth, frameHeight, face, looks[i], 3);
        const float w = float(frameWidth), h = float(frameHeight), cx = w / 2, cy = h / 2;
        const float d = looks[i] == Look::Pressed ? 1.0f : 0.0f;
        std::vector<Pt> tri = up ? std::vector<Pt>{{cx + d, cy - 4 + d}, {cx + 5 + d, cy + 3 + d}, {cx - 5 + d, cy + 3 + d}}
                                 : std::vector<Pt>{{cx + d, cy + 4 + d}, {cx - 5 + d, cy - 3 + d}, {cx + 5 + d, cy - 3 + d}};
        Colour ink = looks[i] == Look::Disabled ? Colour{110, 110, 110, 160} : Colour{30, 34, 44, 255};
        c.Fill(left, 0, frameWidth, frameHeight, Polygon(tri), Flat(ink));
    });
}

Canvas ListIcons()
{
    const int columns = 4, rows = 2, size = 16;
    Canvas c(columns * size + (columns - 1) * 2, rows * size + (rows - 1) * 2);
    using Shape = std::function<bool(float, float)>;
    const Shape shapes[] = {
        Circle(8, 8, 6.5f),
        RoundRect(2, 2, 14, 14, 2),
        Polygon({{8, 1.5f}, {14.5f, 14}, {1.5f, 14}}),
        Polygon({{8, 1}, {15, 8}, {8, 15}, {1, 8}}),
        Polygon({{8, 1}, {10, 6}, {15, 6.5f}, {11, 10}, {12.5f, 15}, {8, 12}, {3.5f, 15}, {5, 10}, {1, 6.5f}, {6, 6}}),
        [](float x, float y) { return Segment({3, 3}, {13, 13}, 3)(x, y) || Segment({13, 3}, {3, 13}, 3)(x, y); },
        Ring(8, 8, 6.5f, 3.5f),
        [](float x, float y) { return Circle(5.5f, 6, 3.5f)(x, y) || Circle(10.5f, 6, 3.5f)(x, y) ||
                                      Polygon({{2.2f, 7.5f}, {13.8f, 7.5f}, {8, 14.5f}})(x, y); },
    };
    const Colour colours[] = {{220, 70, 60, 255},  {60, 140, 220, 255}, {240, 190, 40, 255}, {90, 180, 90, 255},
                              {250, 210, 60, 255}, {180, 60, 60, 255},  {120, 90, 200, 255}, {230, 90, 140, 255}};
    for (int i = 0; i < columns * rows; ++i) {
        int left = (i % columns) * (size + 2), top = (i / columns) * (size + 2);
        c.Fill(left, top, size, size, shapes[i], Vertical(Lighter(colours[i], 0.3f), Darker(colours[i], 0.2f), 16));
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_widget_art OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    struct Picture {
        const char* name;
        Canvas canvas;
    } pictures[] = {
        {"ButtonStrip3.png", ButtonStrip(3)},
        {"ButtonStrip4.png", ButtonStrip(4)},
        {"ButtonGlow.png", ButtonGlow()},
        {"CheckBox2.png", CheckBoxStrip(2)},
        {"CheckBox4.png", CheckBoxStrip(4)},
        {"CheckBox6.png", CheckBoxStrip(6)},
        {"RadioButton.png", RadioStrip()},
        {"SliderKnob.png", SliderKnob()},
        {"SliderTrack.png", SliderTrack()},
        {"ScrollArrowUp.png", ArrowStrip(16, 20, true)},
        {"ScrollArrowDown.png", ArrowStrip(16, 20, false)},
        {"ListArrowUp.png", ArrowStrip(16, 16, true)},
        {"ListArrowDown.png", ArrowStrip(16, 16, false)},
        {"ListIcons.png", ListIcons()},
    };
    for (const Picture& p : pictures) {
        const std::string path = dir + "/" + p.name;
        if (!p.canvas.Save(path)) {
            std::fprintf(stderr, "make_widget_art: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
