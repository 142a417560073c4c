#include "game/content/CAdventureObject.h"

#include "game/content/ObjectState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CAdventureObject> Object(int32_t state, CQGConditionPosition position)
{
    auto object = std::make_unique<CAdventureObject>();
    object->m_rect = {100, 200, 160, 240};
    object->m_state = state;
    object->m_position = position;
    return object;
}

} // namespace

TEST(CAdventureObject, PositionStatesDrawAndCoverAtTheStoredOffset)
{
    for (int32_t state : {VISIBLE_POSITION, ACTIVE_POSITION}) {
        const auto owned = Object(state, {5, -3});
        const CAdventureObject& object = *owned;
        CQGMatrix matrix;
        object.GetTransform(matrix);
        EXPECT_TRUE(matrix.IsTranslationOnly());
        EXPECT_EQ(matrix.tx(), 105);
        EXPECT_EQ(matrix.ty(), 197);
        QGRect rect;
        object.GetScreenRect(rect);
        EXPECT_EQ(rect, (QGRect{105, 197, 165, 237}));
    }
}

TEST(CAdventureObject, OtherStatesIgnoreTheStoredOffset)
{
    const auto owned = Object(ACTIVE, {5, -3});
    const CAdventureObject& object = *owned;
    CQGMatrix matrix;
    object.GetTransform(matrix);
    EXPECT_EQ(matrix.tx(), 100);
    EXPECT_EQ(matrix.ty(), 200);
    QGRect rect;
    object.GetScreenRect(rect);
    EXPECT_EQ(rect, object.m_rect);
}

TEST(CAdventureObject, RotationStatesTurnAboutThePivotClockwise)
{
    const auto owned = Object(ACTIVE_ROTATE, {CQGConditionContext::AngleWord(90.0f), 0});
    CAdventureObject& object = *owned;
    object.m_pivot = {30, 20};
    object.UpdateRotationMatrix(0);
    CQGMatrix matrix;
    object.GetTransform(matrix);
    EXPECT_EQ(matrix, object.m_drawMatrix);
    // The image's top left corner (0, 0) lies 30 left and 20 above the pivot (130, 220); a
    // quarter turn clockwise on the screen puts it 20 right and 30 above.
    const CQGVector2 corner = matrix.TransformPoint(0, 0);
    EXPECT_NEAR(corner.x, 150, 1e-3);
    EXPECT_NEAR(corner.y, 190, 1e-3);
    const CQGVector2 back = object.m_hitMatrix.TransformPoint(corner.x, corner.y);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    // The 60 x 40 image turned upright covers 40 x 60 about the same pivot.
    // (Snapped outward, so a rounding error of the turn may add a pixel.)
    QGRect rect;
    object.GetScreenRect(rect);
    EXPECT_NEAR(rect.left, 110, 1);
    EXPECT_NEAR(rect.top, 190, 1);
    EXPECT_NEAR(rect.right, 150, 1);
    EXPECT_NEAR(rect.bottom, 250, 1);
}
