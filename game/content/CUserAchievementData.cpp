/*
 * Sets two starting flags and serialises the arrays interleaved by index, so the loop order is the
 * file layout: 12 x 2 + 51 x 5 = 279 bytes.
 */
#include "game/content/CUserAchievementData.h"

#include "engine/base/CQGStream.h"
#include "game/content/SaveFields.h"

CUserAchievementData::CUserAchievementData()
{
    c3[0] = true;
    c5[kLongCount - 1] = true;
}

void CUserAchievementData::Serialize(CQGStream& stream)
{
    for (int i = 0; i < kShortCount; ++i) {
        SerializeBool(stream, a[i]);
        SerializeBool(stream, b[i]);
    }
    for (int j = 0; j < kLongCount; ++j)
        for (auto* flags : {&c1, &c2, &c3, &c4, &c5})
            SerializeBool(stream, (*flags)[j]);
}
