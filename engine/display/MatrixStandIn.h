/*
 * Builds a 3 x 3 transform by stacking moves, scalings and rotations, then maps a rectangle
 * through it. Each builder changes the top two rows in place and acts after whatever is already
 * there, so the order of calls matters. Points are column vectors with the offset in the third
 * column, and the bottom row stays 0 0 1 unless a caller writes m directly.
 */
#pragma once
// Temporary: the few matrix, point and rectangle types the image code needs, until the
// engine's own CQGMatrix and CQGVector2 are merged in. Same names and meaning.

#include <cmath>
#include <cstdint>

struct RECT {
    int32_t left, top, right, bottom;
};

struct POINT {
    int32_t x, y;
};

struct CQGVector2 {
    float x = 0, y = 0;
};

class CQGMatrix {
public:
    CQGMatrix() = default;
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    void Translate(float tx, float ty)
    {
        m[0][2] += tx;
        m[1][2] += ty;
    }
    // The offset column is scaled as well: Translate(3, 0) then Scale(2, 2) moves by 6, the other
    // order by 3.
    void Scale(float sx, float sy)
    {
        for (int j = 0; j < 3; ++j) {
            m[0][j] *= sx;
            m[1][j] *= sy;
        }
    }
    // The angle is in radians; a quarter turn takes (1, 0) to (0, -1).
    void Rotate(float r)
    {
        const float c = std::cos(r), s = std::sin(r);
        for (int j = 0; j < 3; ++j) {
            // Both old values are read before either row is written, because each new value needs
            // both.
            const float a = m[0][j], b = m[1][j];
            m[0][j] = c * a + s * b;
            m[1][j] = -s * a + c * b;
        }
    }
    bool IsTranslationOnly() const
    {
        return m[0][0] == 1 && m[1][1] == 1 && m[0][1] == 0 && m[1][0] == 0 && m[2][0] == 0 &&
               m[2][1] == 0 && m[2][2] == 1;
    }
    // A move by whole pixels maps pixels exactly onto pixels, so an offset of 2 needs no filtering
    // but 2.5 does.
    bool NeedsFiltering() const
    {
        return !IsTranslationOnly() || m[0][2] != std::trunc(m[0][2]) ||
               m[1][2] != std::trunc(m[1][2]);
    }
    void TransformRect(const RECT& r, RECT& out, float& minX, float& minY) const
    {
        if (IsTranslationOnly()) {
            const int dx = int(m[0][2]), dy = int(m[1][2]);
            out = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
            minX = m[0][2];
            minY = m[1][2];
            return;
        }
        out = {65535, 65535, 0, 0};
        minX = minY = 99999.0f;
        const float xs[2] = {float(r.left), float(r.right)};
        const float ys[2] = {float(r.top), float(r.bottom)};
        for (float y : ys)
            for (float x : xs) {
                const float tx = m[0][0] * x + m[0][1] * y + m[0][2];
                const float ty = m[1][0] * x + m[1][1] * y + m[1][2];
                // Floor and ceil widen the box to whole pixels: corners from 2.3 to 5.1 give 2 to
                // 6, while minX keeps 2.3.
                out.left = std::fmin(out.left, std::floor(tx));
                out.right = std::fmax(out.right, std::ceil(tx));
                out.top = std::fmin(out.top, std::floor(ty));
                out.bottom = std::fmax(out.bottom, std::ceil(ty));
                minX = std::fmin(minX, tx);
                minY = std::fmin(minY, ty);
            }
    }
};
