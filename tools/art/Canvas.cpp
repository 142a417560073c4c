/*
 * Turns shapes and paints into pixels held as four bytes each (r, g, b, a), row after row from the
 * top. The factory functions return closures, and nothing is drawn until Fill samples a shape,
 * asks the paint for a colour at the pixel's centre and passes both to Blend. PaintArea and Draw
 * end in Blend as well, so the compositing sum stands in one place, while Set and Clip write the
 * bytes directly. A new canvas is wholly transparent.
 */
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace qg::tools {

Colour Mix(Colour p, Colour q, float t)
{
    // t is not clamped here, so a value outside 0..1 runs past the end colours; the gradient
    // paints clamp it first. Halves round away from zero: 0 and 255 at 0.5 give 128.
    auto m = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {m(p.r, q.r), m(p.g, q.g), m(p.b, q.b), m(p.a, q.a)};
}

Colour Lighter(Colour c, float t) { return Mix(c, {255, 255, 255, c.a}, t); }
Colour Darker(Colour c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
Colour WithAlpha(Colour c, int alpha) { return {c.r, c.g, c.b, alpha}; }

bool ParseColour(const std::string& text, Colour& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        int byte = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            const int d = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0)
                return false;
            byte = byte * 16 + d;
        }
        v[(i - 1) / 2] = byte;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Canvas::Canvas(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_rgba(size_t(m_width) * size_t(m_height) * 4, 0)
{
}

Colour Canvas::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0, 0, 0, 0};
    const uint8_t* p = &m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::Blend(int x, int y, Colour c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
        return;
    uint8_t* p = &m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    float sa = c.a / 255.0f * std::min(coverage, 1.0f);
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    // Transparent over transparent gives 0, which channel would divide by.
    if (oa <= 0)
        return;
    // Stored colours are not multiplied by alpha, so each is weighted by its alpha and the sum
    // divided by the new alpha. 200 at half coverage over an opaque 100 gives 150. Unlike Set,
    // this does not clamp, so c's channels must lie in 0..255.
    auto channel = [&](int s, int d) {
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void Canvas::Set(int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* p = &m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    p[0] = clamp(c.r);
    p[1] = clamp(c.g);
    p[2] = clamp(c.b);
    p[3] = clamp(c.a);
}

void Canvas::Fill(int left, int top, int width, int height, const Shape& inside, const qg::tools::Paint& paint)
{
    // Only the pixels the shape's box reaches, and only those on the canvas.
    const int x0 = std::max({0, -left, static_cast<int>(std::max(inside.left, -1e6f)) - 1});
    // In area coordinates -top is the canvas's first row. The spare pixels on both sides make up
    // for the truncation to int, and the loops stop before x1 and y1. A right edge at 22.5 gives
    // 24, so column 23 is the last one tested.
    const int y0 = std::max({0, -top, static_cast<int>(std::max(inside.top, -1e6f)) - 1});
    const int x1 = std::min({width, m_width - left, static_cast<int>(std::min(inside.right, 1e6f)) + 2});
    const int y1 = std::min({height, m_height - top, static_cast<int>(std::min(inside.bottom, 1e6f)) + 2});
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four samples per pixel smooth the edges.
            int hits = 0;
            // The samples lie at 0.25 and 0.75 on both axes, bit 0 of s choosing the column and
            // bit 1 the row; three hits make a coverage of 0.75.
            for (int s = 0; s < 4; ++s)
                hits += inside(x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1));
            if (hits)
                Blend(left + x, top + y, paint(x + 0.5f, y + 0.5f), hits / 4.0f);
        }
}

void Canvas::PaintArea(int left, int top, int width, int height, const qg::tools::Paint& paint)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Blend(left + x, top + y, paint(x + 0.5f, y + 0.5f));
}

void Canvas::Draw(const Canvas& other, int left, int top, float alpha)
{
    for (int y = 0; y < other.Height(); ++y)
        for (int x = 0; x < other.Width(); ++x) {
            const Colour c = other.At(x, y);
            if (c.a > 0)
                Blend(left + x, top + y, c, alpha);
        }
}

void Canvas::Clip(const Shape& inside)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            int hits = 0;
            for (int s = 0; s < 4; ++s)
                hits += inside(x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1));
            uint8_t& a = m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4 + 3];
            // Only alpha is scaled, in whole numbers that round down: 255 with three hits becomes
            // 191.
            a = static_cast<uint8_t>(a * hits / 4);
        }
}

Shape RoundRect(float l, float t, float r, float b, float radius)
{
    return Shape(
        [=](float x, float y) {
            if (x < l || x >= r || y < t || y >= b)
                return false;
            // The nearest point of the rectangle shrunk by radius: along the straight sides it is
            // never further than radius, so only the corners are cut. radius may be at most half
            // the shorter side, or the clamp's bounds cross.
            float cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        },
        l, t, r, b);
}

Shape Circle(float cx, float cy, float radius)
{
    return Shape([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; },
                 cx - radius, cy - radius, cx + radius, cy + radius);
}

Shape Ellipse(float cx, float cy, float rx, float ry)
{
    return Shape(
        [=](float x, float y) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1;
        },
        cx - rx, cy - ry, cx + rx, cy + ry);
}

Shape Ring(float cx, float cy, float outer, float inner)
{
    return Shape(
        [=](float x, float y) {
            float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d <= outer * outer && d >= inner * inner;
        },
        cx - outer, cy - outer, cx + outer, cy + outer);
}

Shape Polygon(std::vector<Pt> p)
{
    // The box starts inside out, so a polygon with no points keeps an empty one and Fill visits no
    // pixel.
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (const Pt& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        r = std::max(r, q.x);
        b = std::max(b, q.y);
    }
    return Shape(
        [p](float x, float y) {
            bool in = false;
            // Even-odd rule: counts the edges crossed by a ray going right from the point. The
            // first test leaves out level edges, whose height would be a zero divisor.
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                    in = !in;
            return in;
        },
        l, t, r, b);
}

Shape Segment(Pt a, Pt b, float width)
{
    const float half = width / 2;
    return Shape(
        [=](float x, float y) {
            float vx = b.x - a.x, vy = b.y - a.y;
            // Projects the point on the line and keeps t within the segment, which rounds the
            // ends. a and b must differ, as the squared length is the divisor.
            float t = std::clamp(((x - a.x) * vx + (y - a.y) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            float dx = a.x + t * vx - x, dy = a.y + t * vy - y;
            return dx * dx + dy * dy <= width * width / 4;
        },
        std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half);
}

Shape Union(Shape a, Shape b)
{
    const float l = std::min(a.left, b.left), t = std::min(a.top, b.top);
    const float r = std::max(a.right, b.right), bottom = std::max(a.bottom, b.bottom);
    return Shape([a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); }, l, t, r, bottom);
}

Shape Minus(Shape a, Shape b)
{
    // Taking b away adds no points, so a's box still holds the result.
    const float l = a.left, t = a.top, r = a.right, bottom = a.bottom;
    return Shape([a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); }, l, t, r, bottom);
}

Shape Star(float cx, float cy, float outer, float inner, int points, float turn)
{
    std::vector<Pt> p;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate outer and inner, half a point's angle apart. As y grows downward,
        // -pi/2 puts the first at the top; with 4 points and no turn the second lies 45 degrees
        // clockwise of it.
        const double angle = turn + M_PI * i / points - M_PI / 2;
        const float r = i % 2 ? inner : outer;
        p.push_back({cx + r * static_cast<float>(std::cos(angle)), cy + r * static_cast<float>(std::sin(angle))});
    }
    return Polygon(std::move(p));
}

Paint Flat(Colour c)
{
    return [c](float, float) { return c; };
}

Paint Vertical(Colour top, Colour bottom, float height)
{
    // Only y counts. The clamp holds the end colours outside 0..height, and height must not be 0.
    return [=](float, float y) { return Mix(top, bottom, std::clamp(y / height, 0.0f, 1.0f)); };
}

Paint Horizontal(Colour left, Colour right, float width)
{
    return [=](float x, float) { return Mix(left, right, std::clamp(x / width, 0.0f, 1.0f)); };
}

Paint Radial(float cx, float cy, float radius, Colour centre, Colour edge)
{
    return [=](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        return Mix(centre, edge, std::clamp(d / radius, 0.0f, 1.0f));
    };
}

uint32_t SeedOf(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

} // namespace qg::tools
