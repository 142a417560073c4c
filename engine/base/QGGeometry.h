#pragma once
// Plain points and rectangles in logical-screen pixels, laid out as the engine has always
// used them: integer {x, y} and {left, top, right, bottom} with right and bottom exclusive.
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
