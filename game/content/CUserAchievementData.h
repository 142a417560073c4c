#pragma once
// The achievement block a profile carries: seven arrays of flags, kept, read and written with
// the profile so the file stays whole; nothing in the game sets or reads them.
#include "engine/base/CQGSerializable.h"

#include <array>

class CUserAchievementData : public CQGSerializable {
public:
    static constexpr int kShortCount = 12;
    static constexpr int kLongCount = 51;

    // Every flag clear except c3[0] and c5[50].
    CUserAchievementData();

    // For i in 0..11: a[i], b[i]; then for j in 0..50: c1[j] .. c5[j]; one byte each (1 or 0,
    // read as set only when 1).
    void Serialize(CQGStream& stream) override;

    friend bool operator==(const CUserAchievementData& x, const CUserAchievementData& y)
    {
        return x.a == y.a && x.b == y.b && x.c1 == y.c1 && x.c2 == y.c2 && x.c3 == y.c3 && x.c4 == y.c4 && x.c5 == y.c5;
    }

    std::array<bool, kShortCount> a{}, b{};
    std::array<bool, kLongCount> c1{}, c2{}, c3{}, c4{}, c5{};
};
