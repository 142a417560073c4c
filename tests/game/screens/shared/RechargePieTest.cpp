/*
 * Checks the polygon that BuildPiePolygon returns for a picture size and an angle t. The outline
 * starts at the top centre, runs clockwise over the corners it passes, reaches an edge point and
 * closes at the picture's centre. The covered sector spans 2 pi - t, so it shrinks as t grows.
 */
#include "game/screens/shared/RechargePie.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    float x, y;
};

std::vector<Point> Points(int w, int h, double t)
{
    std::vector<Point> out;
    for (const CQGVector2& p : BuildPiePolygon(w, h, t))
        out.push_back({p.x, p.y});
    return out;
}

void ExpectPoints(const std::vector<Point>& got, const std::vector<Point>& want, double t)
{
    // The assertion leaves this helper when the sizes differ, so the loop cannot index past the
    // end of got.
    ASSERT_EQ(got.size(), want.size()) << "t = " << t;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "t = " << t << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "t = " << t << " point " << i;
    }
}

} // namespace

// A square picture gives the corners and edge points of each of the five ranges.
TEST(RechargePie, SquarePictureInEachRange)
{
    const int w = 100, h = 100;
    const float cx = 50, cy = 50;
    struct Case {
        double t;
        std::vector<Point> corners; // between the top centre and the edge point
        Point edge;
    };
    // At t = 1.9 pi the sector is 0.1 pi wide and ends on the top edge before any corner, at x =
    // 50 + 50 * tan(0.1 pi), about 66.2. At t = 0.3 it has passed all four corners.
    const Case cases[] = {
        {1.9 * kPi, {}, {float(cx + cy * std::tan(2 * kPi - 1.9 * kPi)), 0}},
        {1.5 * kPi + 0.3, {{100, 0}}, {100, float(cy + cx * std::tan(1.5 * kPi - (1.5 * kPi + 0.3)))}},
        {kPi + 0.2, {{100, 0}, {100, 100}}, {float(cx - cy * std::tan(kPi - (kPi + 0.2))), 100}},
        {0.5 * kPi - 0.4, {{100, 0}, {100, 100}, {0, 100}}, {0, float(cy - cx * std::tan(0.5 * kPi - (0.5 * kPi - 0.4)))}},
        {0.3, {{100, 0}, {100, 100}, {0, 100}, {0, 0}}, {float(cx - cx * std::tan(0.3)), 0}},
    };
    for (const Case& c : cases) {
        std::vector<Point> want{{cx, 0}};
        want.insert(want.end(), c.corners.begin(), c.corners.end());
        want.push_back(c.edge);
        want.push_back({cx, cy});
        ExpectPoints(Points(w, h, c.t), want, c.t);
    }
}

// On a picture that is not square every edge point stays on the border, the sector's end on the
// ray from the centre at its angle.
TEST(RechargePie, WidePictureEdgePointLiesOnTheBorderAlongTheRay)
{
    const int w = 160, h = 60;
    for (double t = 0.05; t < 2 * kPi; t += 0.37) {
        const std::vector<Point> p = Points(w, h, t);
        ASSERT_GE(p.size(), 3u);
        const Point e = p[p.size() - 2];
        const bool onBorder = std::fabs(e.x) < 1e-3 || std::fabs(e.x - w) < 1e-3 || std::fabs(e.y) < 1e-3 ||
                              std::fabs(e.y - h) < 1e-3;
        EXPECT_TRUE(onBorder) << "t = " << t;
        const double a = 2 * kPi - t;
        // With y pointing down, the ray's direction is (sin a, -cos a). This is the cross product
        // of that direction with the edge point's offset from the centre, so it is zero when the
        // point lies on the ray's line.
        const double along = (e.x - w / 2.0) * -std::cos(a) - (e.y - h / 2.0) * std::sin(a);
        EXPECT_NEAR(along, 0.0, 1e-2) << "t = " << t;
    }
}

TEST(RechargePie, NothingGoneCoversTheWholePicture)
{
    ExpectPoints(Points(80, 40, 0.0), {{40, 0}, {80, 0}, {80, 40}, {0, 40}, {0, 0}, {40, 0}, {40, 20}}, 0.0);
}
