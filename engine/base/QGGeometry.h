#pragma once
// Plain points and rectangles in logical-screen pixels, laid out as the engine has always
// used them: integer {x, y} and {left, top, right, bottom} with right and bottom exclusive.
#include <algorithm>
#include <cstdint>

struct QGPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const QGPoint&, const QGPoint&) = default;
};

struct QGRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const QGRect&, const QGRect&) = default;
};

// The one set of rectangle helpers; edges as above.

// True when the rectangle holds no pixel.
inline bool IsEmptyRect(const QGRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The part both hold; empty (IsEmptyRect) when they do not meet.
inline QGRect IntersectRect(const QGRect& a, const QGRect& b)
{
    return QGRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

// True when the point is one of the rectangle's pixels.
inline bool RectContains(const QGRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// True when the two share at least one pixel.
inline bool RectsOverlap(const QGRect& a, const QGRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline QGRect UnionRect(const QGRect& a, const QGRect& b)
{
    if (IsEmptyRect(b))
        return a;
    if (IsEmptyRect(a))
        return b;
    return QGRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

inline QGRect OffsetRect(const QGRect& r, const QGPoint& by)
{
    return QGRect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// An optional rectangle kept by value (a clip a processor was given); Get() is null when unset,
// the form drawing calls take.
class QGOptionalRect {
public:
    void Set(const QGRect* rect)
    {
        m_set = rect != nullptr;
        m_rect = rect ? *rect : QGRect{};
    }
    const QGRect* Get() const { return m_set ? &m_rect : nullptr; }

private:
    QGRect m_rect{};
    bool m_set = false;
};

// A rectangle with float edges, for geometry before it is snapped to pixels.
struct QGRectF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const QGRectF&, const QGRectF&) = default;
};
