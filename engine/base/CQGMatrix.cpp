/*
 * Composes 2D transforms and applies them to points and rectangles. Scale, Rotate, Skew and the
 * general path of Translate build a small matrix and hand it to PreMultiply, which puts it on the
 * left through Multiply, so the order of calls decides the result. TransformPoint applies the
 * finished matrix, and the corner and bounding-box methods go through it, except that a rectangle
 * under a plain translation is moved in saturating integers.
 */
#include "engine/base/CQGMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// float -> int32 that stays defined for values out of range (and NaN, which gives 0).
int32_t SaturateToInt(double v)
{
    // NaN alone differs from itself. It must be caught first, since both range tests below are
    // false for it and the cast would be undefined.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t AddSaturated(int32_t a, int32_t b)
{
    // Summed in 64 bits, where two int32 values cannot overflow: 2147483647 + 1 is clamped back to
    // 2147483647.
    int64_t s = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

void PreMultiply(CQGMatrix& m, const CQGMatrix& t)
{
    CQGMatrix::Multiply(m, t, m);
}

} // namespace

CQGMatrix::CQGMatrix() : m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

CQGMatrix::CQGMatrix(const CQGMatrix* other) : CQGMatrix()
{
    if (other)
        *this = *other;
}

CQGMatrix::CQGMatrix(float a, float b, float tx, float c, float d, float ty)
    : m{{a, b, tx}, {c, d, ty}, {0, 0, 1}}
{
}

void CQGMatrix::Multiply(CQGMatrix& result, const CQGMatrix& left, const CQGMatrix& right)
{
    // The product is collected here and copied at the end because PreMultiply passes one matrix as
    // both result and right operand; writing straight into result would spoil elements still to be
    // read.
    float out[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            long double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += static_cast<long double>(left.m[i][k]) * right.m[k][j];
            out[i][j] = static_cast<float>(sum);
        }
    }
    std::copy(&out[0][0], &out[0][0] + 9, &result.m[0][0]);
}

void CQGMatrix::Translate(float tx, float ty)
{
    // Every draw moves a matrix, so the common case skips the extended-precision product: with
    // finite elements and the third row 0, 0, 1 each sum holds one addition, rounded to float
    // alike in double, and sums that start from +0 never give -0.
    const bool finite = std::isfinite(tx) && std::isfinite(ty) &&
                        std::all_of(&m[0][0], &m[0][0] + 6, [](float v) { return std::isfinite(v); });
    if (finite && m[2][0] == 0 && m[2][1] == 0 && m[2][2] == 1) {
        auto sum = [](float a, float b) {
            const double s = double(a) + double(b);
            return s == 0 ? 0.0f : float(s);
        };
        for (int i = 0; i < 2; ++i) {
            // Adding +0 turns a -0 element into +0 and leaves other finite values alone, as the
            // full product would.
            m[i][0] += 0.0f;
            m[i][1] += 0.0f;
        }
        m[0][2] = sum(m[0][2], tx);
        m[1][2] = sum(m[1][2], ty);
        m[2][0] = m[2][1] = 0;
        return;
    }
    PreMultiply(*this, CQGMatrix(1, 0, tx, 0, 1, ty));
}

void CQGMatrix::Rotate(float radians)
{
    float cs = static_cast<float>(std::cos(static_cast<double>(radians)));
    float sn = static_cast<float>(std::sin(static_cast<double>(radians)));
    PreMultiply(*this, CQGMatrix(cs, sn, 0, -sn, cs, 0));
}

void CQGMatrix::Scale(float sx, float sy)
{
    PreMultiply(*this, CQGMatrix(sx, 0, 0, 0, sy, 0));
}

void CQGMatrix::Skew(float ax, float ay)
{
    float kx = static_cast<float>(std::tan(static_cast<double>(ax)));
    float ky = static_cast<float>(std::tan(static_cast<double>(ay)));
    PreMultiply(*this, CQGMatrix(1, kx, 0, ky, 1, 0));
}

bool CQGMatrix::IsTranslationOnly() const
{
    return m[0][0] == 1 && m[1][1] == 1 && m[0][1] == 0 && m[1][0] == 0 &&
           m[2][0] == 0 && m[2][1] == 0 && m[2][2] == 1;
}

bool CQGMatrix::NeedsFiltering() const
{
    if (!IsTranslationOnly())
        return true;
    // An offset of 3 equals its truncation and needs no filtering; 3.5 does not and needs it.
    return std::trunc(m[0][2]) != m[0][2] || std::trunc(m[1][2]) != m[1][2];
}

bool CQGMatrix::IsDegenerate() const
{
    // The offset counts too: Scale(0, 1) on the identity gives a zero top row, but a following
    // Translate(5, 0) makes it 0, 0, 5 and the answer false.
    return (m[0][0] == 0 && m[0][1] == 0 && m[0][2] == 0) ||
           (m[1][0] == 0 && m[1][1] == 0 && m[1][2] == 0);
}

CQGVector2 CQGMatrix::TransformPoint(float x, float y) const
{
    // The third row is not read, so there is no perspective divide.
    return CQGVector2(m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2]);
}

void CQGMatrix::TransformRect(const QGRect& rect, QGRect& bounds, float& minX, float& minY) const
{
    if (IsTranslationOnly()) {
        // Truncation goes toward zero: tx = -2.5 moves the rectangle by -2, so left = 10 becomes
        // 8.
        int32_t dx = SaturateToInt(m[0][2]);
        int32_t dy = SaturateToInt(m[1][2]);
        bounds = {AddSaturated(rect.left, dx), AddSaturated(rect.top, dy),
                  AddSaturated(rect.right, dx), AddSaturated(rect.bottom, dy)};
        minX = m[0][2];
        minY = m[1][2];
        return;
    }
    const float xs[4] = {float(rect.left), float(rect.right), float(rect.right), float(rect.left)};
    const float ys[4] = {float(rect.top), float(rect.top), float(rect.bottom), float(rect.bottom)};
    // With a = -1 and no offset, x from 10 to 20 lands on -20 to -10: left becomes -20 while right
    // stays at its starting 0.
    bounds = {65535, 65535, 0, 0};
    minX = 99999.0f;
    minY = 99999.0f;
    for (int i = 0; i < 4; ++i) {
        CQGVector2 p = TransformPoint(xs[i], ys[i]);
        bounds.left = std::min(bounds.left, SaturateToInt(std::floor(p.x)));
        bounds.right = std::max(bounds.right, SaturateToInt(std::ceil(p.x)));
        bounds.top = std::min(bounds.top, SaturateToInt(std::floor(p.y)));
        bounds.bottom = std::max(bounds.bottom, SaturateToInt(std::ceil(p.y)));
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
}

void CQGMatrix::TransformCorners(const QGRectF& rect, CQGVector2 corners[4]) const
{
    corners[0] = TransformPoint(rect.left, rect.top);
    corners[1] = TransformPoint(rect.right, rect.top);
    corners[2] = TransformPoint(rect.right, rect.bottom);
    corners[3] = TransformPoint(rect.left, rect.bottom);
}
