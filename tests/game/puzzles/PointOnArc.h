#pragma once
// The point of a circle about (cx, cy) at an angle in degrees clockwise from twelve o'clock: where
// the pointer goes while it turns an object about its pivot.
#include <cmath>

#include "engine/base/QGGeometry.h"

inline QGPoint PointOnArc(int cx, int cy, float radius, float degrees)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    return QGPoint{cx + static_cast<int>(std::lround(radius * std::sin(radians))),
                   cy - static_cast<int>(std::lround(radius * std::cos(radians)))};
}
