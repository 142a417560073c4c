#pragma once
// The drawing surface the picture tools share: straight-alpha RGBA pixels, source-over blending,
// shapes given as inside-tests sampled four times per pixel (smooth edges), and paints that give
// the colour at a point. Everything is plain float arithmetic in a fixed order, so a picture
// comes out byte for byte the same on every build.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/Dice.h"

namespace qg::tools {

struct Colour {
    int r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

Colour Mix(Colour p, Colour q, float t);
Colour Lighter(Colour c, float t);
Colour Darker(Colour c, float t);
Colour WithAlpha(Colour c, int alpha);
// "#rrggbb" or "#rrggbbaa"; false (out unchanged) for anything else.
bool ParseColour(const std::string& text, Colour& out);

struct Pt {
    float x, y;
};

// Inside-test of a shape in the coordinates of the area being filled, with the box outside of
// which it holds no point (unbounded for a plain test), so that fills skip the rest.
struct Shape {
    Shape() = default;
    template <class F, class = decltype(bool(std::declval<const F&>()(0.0f, 0.0f)))>
    Shape(F f) : inside(std::move(f))
    {
    }
    Shape(std::function<bool(float, float)> f, float l, float t, float r, float b)
        : inside(std::move(f)), left(l), top(t), right(r), bottom(b)
    {
    }
    bool operator()(float x, float y) const { return inside(x, y); }

    std::function<bool(float, float)> inside;
    float left = -1e9f, top = -1e9f, right = 1e9f, bottom = 1e9f;
};
// Colour at a point of the area being filled.
using Paint = std::function<Colour(float, float)>;

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Rgba() const { return m_rgba; }
    Colour At(int x, int y) const;

    // Source-over blend of c at coverage 0..1; points outside are ignored.
    void Blend(int x, int y, Colour c, float coverage = 1);
    // Replaces the pixel (no blending).
    void Set(int x, int y, Colour c);
    // Every pixel of the width x height area at (left, top) that the shape covers, with the
    // paint's colour there; both see area coordinates.
    void Fill(int left, int top, int width, int height, const Shape& inside, const Paint& paint);
    // The whole area painted pixel by pixel, no edge sampling (backgrounds, gradients).
    void PaintArea(int left, int top, int width, int height, const qg::tools::Paint& paint);
    // Another canvas blended on at (left, top).
    void Draw(const Canvas& other, int left, int top, float alpha = 1);
    // Alpha of every pixel multiplied by the shape's coverage (cuts the picture to a shape).
    void Clip(const Shape& inside);

private:
    int m_width, m_height;
    std::vector<uint8_t> m_rgba;
};

// --- Shapes in area coordinates.
Shape RoundRect(float left, float top, float right, float bottom, float radius);
Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Ring(float cx, float cy, float outer, float inner);
Shape Polygon(std::vector<Pt> points);
Shape Segment(Pt a, Pt b, float width);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
// A regular star of n points.
Shape Star(float cx, float cy, float outer, float inner, int points, float turn = 0);

// --- Paints.
Paint Flat(Colour c);
// Top to bottom from one colour to another over height pixels.
Paint Vertical(Colour top, Colour bottom, float height);
Paint Horizontal(Colour left, Colour right, float width);
// From the centre colour at (cx, cy) to the edge colour at radius and beyond.
Paint Radial(float cx, float cy, float radius, Colour centre, Colour edge);

// A seed from a text (FNV-1a), to vary pictures by their names.
uint32_t SeedOf(const std::string& text);

} // namespace qg::tools
