#include "game/screens/menus/CGamePauseScreen.h"

#include "GameScreenFixture.h"
#include "engine/base/CQGMatrix.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGLayerItem.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/LayerGroupItem.h"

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
    EXPECT_FALSE(CGamePauseScreen::InverseOfPresentation(QGRect{0, 0, 1024, 768}, x, y, sx, sy))
        << "without scaling, drawn unchanged";
    // A 1280 x 800 wide screen: 1067 x 800 pillar-boxed from x 106.
    ASSERT_TRUE(CGamePauseScreen::InverseOfPresentation(QGRect{106, 0, 1173, 800}, x, y, sx, sy));
    EXPECT_EQ(x, -101);
    EXPECT_EQ(y, 0);
    EXPECT_NEAR(sx, 1024.0f / 1067.0f, 1e-6f);
    EXPECT_NEAR(sy, 768.0f / 800.0f, 1e-6f);

    // The hint zoom's view transform is no presentation: the message is drawn unchanged.
    const CQGMatrix zoomed(2.0f, 0, -300.0f, 0, 2.0f, -200.0f);
    engine->SetViewTransform(&zoomed);
    auto* underZoom = new CGamePauseScreen;
    PushDialog(underZoom);
    const CQGLayerItemGroup* plain = FindGroupItem(underZoom->m_pauseLayer->GetContent(), ID_PAUSED_DISPLAY);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->transform == CQGMatrix());
    // A cleared view transform leaves no matrix behind.
    engine->SetViewTransform(nullptr);
    EXPECT_TRUE(engine->GetViewMatrix() == CQGMatrix());
    Click(700, 700);
    Frames(500);

    // Under a scaled presentation the message group takes its inverse; the rest of the page not.
    CQGDisplay* display = engine->GetDisplay();
    display->m_scaled = true;
    display->m_presentation = QGRect{106, 0, 1173, 800};
    auto* scaled = new CGamePauseScreen;
    PushDialog(scaled);
    const CQGLayerItemGroup* group = FindGroupItem(scaled->m_pauseLayer->GetContent(), ID_PAUSED_DISPLAY);
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->transform.a(), 1024.0f / 1067.0f, 1e-6f);
    EXPECT_FLOAT_EQ(group->transform.tx(), -101.0f);
    display->m_scaled = false;
    display->m_presentation = QGRect{0, 0, 1024, 768};
}
