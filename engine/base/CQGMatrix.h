#pragma once
// The 3 x 3 affine transform that places every image, glyph, particle and layer on screen:
//   | a  b  tx |     x' = a x + b y + tx
//   | c  d  ty |     y' = c x + d y + ty
//   | 0  0  1  |
// Every transform operation multiplies its own matrix on the LEFT, so the last call acts last on
// a point: Scale, then Rotate, then Translate scales first and moves last. Angles are radians.
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"

class CQGMatrix {
public:
    // The identity.
    CQGMatrix();
    CQGMatrix(const CQGMatrix&) = default;
    // A copy of *other, or the identity when other is null.
    explicit CQGMatrix(const CQGMatrix* other);
    CQGMatrix& operator=(const CQGMatrix&) = default;
    CQGMatrix(float a, float b, float tx, float c, float d, float ty);

    // result := left x right. Each element is summed in extended precision, then rounded to
    // float. result may be one of the operands.
    static void Multiply(CQGMatrix& result, const CQGMatrix& left, const CQGMatrix& right);

    void Translate(float tx, float ty);
    // {cos r, sin r; -sin r, cos r}: (1, 0) turned by pi/2 goes to (0, -1).
    void Rotate(float radians);
    void Scale(float sx, float sy);
    // {1, tan ax; tan ay, 1}.
    void Skew(float ax, float ay);

    // a = d = 1, b = c = 0 and the third row exactly 0, 0, 1; tx and ty may be anything.
    bool IsTranslationOnly() const;
    // False only for a translation by whole numbers, which can be drawn without filtering.
    bool NeedsFiltering() const;
    // True when either output coordinate is always 0.
    bool IsDegenerate() const;

    // Bounding box of the transformed rectangle, snapped outward to whole pixels, and the
    // smallest transformed x and y as floats. A translation moves the rectangle by the
    // truncated offsets. Otherwise the box starts at left = top = 65535, right = bottom = 0,
    // so its right and bottom never lie left of or above the origin.
    void TransformRect(const QGRect& rect, QGRect& bounds, float& minX, float& minY) const;
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    void TransformCorners(const QGRectF& rect, CQGVector2 corners[4]) const;
    CQGVector2 TransformPoint(float x, float y) const;

    float a() const { return m[0][0]; }
    float b() const { return m[0][1]; }
    float tx() const { return m[0][2]; }
    float c() const { return m[1][0]; }
    float d() const { return m[1][1]; }
    float ty() const { return m[1][2]; }

    friend bool operator==(const CQGMatrix&, const CQGMatrix&) = default;

    // Row-major: m[row][column].
    float m[3][3];
};
