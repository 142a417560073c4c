/*
 * Builds the polygon of the unfilled sector from the remaining angle, then uses it as an alpha
 * mask to cut an image down to that sector.
 */
#include "game/screens/shared/RechargePie.h"

#include <cmath>

#include "engine/base/QGGeometry.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// For a 64 x 64 picture and t = pi, a is pi, so the ray points straight down and meets the border
// at (32, 64). The corners at pi/4 and 3 pi/4 lie before it, giving (32, 0), (64, 0), (64, 64),
// (32, 64) and (32, 32): the right half.
std::vector<CQGVector2> BuildPiePolygon(int w, int h, double t)
{
    const double hw = w / 2.0;
    const double hh = h / 2.0;
    // The sector's clockwise angle from 12 o'clock, and the direction of its end on the screen.
    const double a = 2 * kPi - t;
    const double dx = std::sin(a);
    const double dy = -std::cos(a);
    double r = INFINITY;
    // A nearly vertical ray never meets the side borders, so that division is skipped; the same
    // holds below for a nearly horizontal one. One component is always large enough to make r
    // finite.
    if (std::fabs(dx) > 1e-12)
        r = std::min(r, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-12)
        r = std::min(r, hh / std::fabs(dy));
    const CQGVector2 edge(static_cast<float>(hw + r * dx), static_cast<float>(hh + r * dy));

    // The corners in clockwise order from the top right, with their angles from 12 o'clock.
    const double corner = std::atan2(hw, hh);
    const struct {
        double angle;
        float x, y;
    } corners[4] = {{corner, float(w), 0.0f},
                    {kPi - corner, float(w), float(h)},
                    {kPi + corner, 0.0f, float(h)},
                    {2 * kPi - corner, 0.0f, 0.0f}};

    std::vector<CQGVector2> points;
    points.emplace_back(static_cast<float>(hw), 0.0f);
    for (const auto& c : corners)
        if (c.angle < a)
            points.emplace_back(c.x, c.y);
    points.push_back(edge);
    points.emplace_back(static_cast<float>(hw), static_cast<float>(hh));
    return points;
}

void DrawPieInto(CQGLayer& layer, CQGImage& mask, CQGImage& picture, int imageId, const QGRect* source, double t)
{
    mask.Clear(0);
    const std::vector<CQGVector2> points = BuildPiePolygon(mask.width, mask.height, t);
    mask.ClearAlphaInPolygon(points.data(), static_cast<int>(points.size()), true);
    picture.Clear(0);
    layer.DrawImageByIdIntoImage(imageId, &picture, 0, 0, source, 255);
    ApplyAlphaMaskImage(&mask, &picture);
}
