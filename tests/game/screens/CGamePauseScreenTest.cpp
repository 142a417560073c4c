/*
 * Checks that a click closes the pause screen, and that its message group cancels a scaling view
 * transform. The inverse is first tested alone through InverseOfView, then on a real dialog pushed
 * while the engine holds that transform.
 */
#include "game/screens/CGamePauseScreen.h"

#include "GameScreenFixture.h"
#include "engine/base/CQGMatrix.h"
#include "engine/layers/CQGLayerItem.h"
#include "game/content/ResourceIds.h"
#include "game/screens/LayerGroupItem.h"

namespace {

class PauseScreen : public GameScreenFixture {};

} // namespace

TEST_F(PauseScreen, ThePauseScreenClosesAtAClickAndUndoesAScaledPresentationForItsMessage)
{
    auto* pause = new CGamePauseScreen;
    PushDialog(pause);
    Click(700, 700);
    Frames(500);
    EXPECT_EQ(engine->GetScreenCount(), 1);

    int x = 0, y = 0;
    float sx = 0, sy = 0;
    EXPECT_FALSE(CGamePauseScreen::InverseOfView(CQGMatrix(), x, y, sx, sy)) << "without scaling, drawn unchanged";
    // A 1280 x 800 wide screen: scale 1.0417 about a 106.67-pixel offset.
    const CQGMatrix wide(1.0416667f, 0, 106.67f, 0, 1.0416667f, 0);
    ASSERT_TRUE(CGamePauseScreen::InverseOfView(wide, x, y, sx, sy));
    // The inverse scale is 1 / 1.0416667 = 0.96, and the offset is -106.67 * 0.96 = -102.4, kept
    // as the whole number -102.
    EXPECT_EQ(x, -102);
    EXPECT_EQ(y, 0);
    EXPECT_FLOAT_EQ(sx, 0.96f);
    EXPECT_FLOAT_EQ(sy, 0.96f);

    // Under that presentation the message group takes the inverse; the rest of the page does not.
    engine->SetViewTransform(&wide);
    auto* scaled = new CGamePauseScreen;
    PushDialog(scaled);
    const CQGLayerItemGroup* group = FindGroupItem(scaled->m_pauseLayer->m_content, ID_PAUSED_DISPLAY);
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->transform.a(), 0.96f);
    EXPECT_FLOAT_EQ(group->transform.tx(), -102.0f);
    // Cleared before the local matrix goes out of scope.
    engine->SetViewTransform(nullptr);
}
