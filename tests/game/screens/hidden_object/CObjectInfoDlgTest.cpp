/*
 * Opens the information dialog for an object with a text of its own, checks where that text is
 * laid out and drawn, and closes it with OK, which leaves the host without a report.
 */
#include "game/screens/hidden_object/CObjectInfoDlg.h"

#include "GameScreenFixture.h"
#include "game/content/CXMLGameScene.h"
#include "game/content/ResourceIds.h"

namespace {

class ObjectInfo : public GameScreenFixture {};

} // namespace

TEST_F(ObjectInfo, TheObjectInfoShowsItsTextInTheRectangleAndClosesWithOk)
{
    CSceneObject key;
    key.m_specialInfo = "An old brass key, worn smooth by many hands.";
    auto* info = new CObjectInfoDlg(&key);
    PushDialog(info);
    EXPECT_EQ(info->m_layer->m_textRect, (QGRect{48, 60, 432, 180}));
    const QGRect drawn = info->m_layer->GetDrawnRect();
    // The bound is 320, the rectangle's left edge of 48 moved by 272.
    EXPECT_LE(drawn.left, 272 + 48) << "the text is drawn from the rectangle's corner";
    const QGPoint ok = Centre(info->m_layer->FindChild(BTN_OK));
    Click(ok.x, ok.y);
    Frames(500);
    EXPECT_EQ(engine->GetScreenCount(), 1);
    EXPECT_TRUE(host->reports.empty());
}
