#pragma once
// The engine's 2-D point of two floats. Saved as the two floats' bit patterns, big-endian.
#include "engine/base/CQGSerializable.h"

class CQGVector2 : public CQGSerializable {
public:
    CQGVector2() = default;
    CQGVector2(float x_, float y_) : x(x_), y(y_) {}
    CQGVector2(const CQGVector2&) = default;
    CQGVector2& operator=(const CQGVector2&) = default;

    void Serialize(CQGStream& stream) override;

    friend bool operator==(const CQGVector2& a, const CQGVector2& b) { return a.x == b.x && a.y == b.y; }

    float x = 0;
    float y = 0;
};
