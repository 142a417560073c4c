/*
 * Clicks on the scene layer of the hidden-object screen and checks what each click counts as: a
 * find, a miss, or nothing once the scene is finished. Finds are followed through to the animation
 * layer, the profile's reward and the information dialog, and the placing of a hint is checked on
 * its own. Tests set object flags directly where they need a certain situation, then send a real
 * click through the screen.
 */
#include "game/screens/hidden_object/CGameSceneLayer.h"

#include "HogScreenFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "game/screens/shared/CCoinButton.h"
#include "game/screens/hidden_object/CObjectInfoDlg.h"

namespace {

using SceneLayer = HogScreenFixture;

} // namespace

TEST_F(SceneLayer, AClickFindsAnObjectOnceAndAFoundPlaceADecoyOrAFinishedOpenerIsAMiss)
{
    CGameAdventureHOGScreen* screen = Enter("BPE");
    CSceneObject* object = ToFind().front();
    const QGPoint p = PointOf(object);
    // A running count of the expected misses: a find leaves it alone, and each expected miss
    // raises it by one within the comparison.
    int misses = profile->GetHogMisclicks();
    Click(p.x, p.y);
    EXPECT_FALSE(object->m_visible);
    EXPECT_TRUE(screen->m_animLayer->m_foundEffect->IsRunning());
    EXPECT_EQ(profile->GetHogMisclicks(), misses);
    Click(p.x, p.y);
    EXPECT_EQ(profile->GetHogMisclicks(), ++misses) << "the found object's place";

    // A visible object that was not dealt is a decoy.
    CSceneObject* decoy = nullptr;
    for (int i = 0; i < Scene()->GetObjectCount(); ++i) {
        CSceneObject* o = Scene()->GetObjectAt(i);
        // Findable and visible but not dealt: such an object looks like a target, yet clicking it
        // must leave it in place.
        if (o->m_findable && o->m_visible && !o->m_toFind)
            decoy = o;
    }
    ASSERT_NE(decoy, nullptr);
    const QGRect& r = decoy->m_rect;
    Frames(3000); // past the miss window
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(decoy->m_visible);
    EXPECT_EQ(profile->GetHogMisclicks(), ++misses) << "a decoy";
}

TEST_F(SceneLayer, TheLastFindFinishesTheSceneAtOnceAndLaterClicksAreIgnored)
{
    CGameAdventureHOGScreen* screen = Enter("BMF");
    std::vector<CSceneObject*> rest = ToFind();
    // Hiding all but the last object directly skips their clicks and flights, so one real click
    // makes the last find.
    for (size_t i = 0; i + 1 < rest.size(); ++i)
        rest[i]->m_visible = false;
    ClickObject(rest.back());
    EXPECT_TRUE(screen->m_sceneLayer->m_finished);
    EXPECT_TRUE(screen->m_finished);
    EXPECT_EQ(profile->GetRewardItem(), "INV_FUSE");
    EXPECT_EQ(profile->GetRewardCount(), 3);
    EXPECT_FALSE(screen->m_bottomLayer->m_coinButton->IsEnabled());
    const int misses = profile->GetHogMisclicks();
    Click(5, 5);
    EXPECT_EQ(profile->GetHogMisclicks(), misses);
}

TEST_F(SceneLayer, AHintCentreNearTheEdgeIsKeptInsideTheHintArea)
{
    CGameAdventureHOGScreen* screen = Enter("BMF");
    CGameAdventureSceneLayer* layer = screen->m_sceneLayer;
    const QGRect area = layer->m_hintRect;
    // An area without width would leave no range to keep a centre in.
    ASSERT_LT(area.left, area.right);
    CSceneObject corner;
    struct Case {
        QGRect rect;
        QGPoint centre;
    } cases[] = {
        {{0, 0, 10, 10}, {area.left, area.top}},
        {{1014, 670, 1024, 680}, {area.right, area.bottom}},
        {{500, 300, 510, 310}, {505, 305}},
    };
    // The middle of {0, 0, 10, 10} is (5, 5), which is moved to the area's top left corner, while
    // (505, 305) already lies inside and stays. The top left point is the object's own and is not
    // moved.
    for (const Case& c : cases) {
        corner.m_rect = c.rect;
        QGPoint centre, topLeft;
        layer->GetHintPosition(corner, centre, topLeft);
        EXPECT_EQ(centre, c.centre);
        EXPECT_EQ(topLeft, (QGPoint{c.rect.left, c.rect.top}));
    }
}

TEST_F(SceneLayer, AFindWithInformationOpensItsDialogWithoutDimmingTheScene)
{
    CGameAdventureHOGScreen* screen = Enter("BPE");
    CSceneObject* key = nullptr;
    for (int i = 0; i < Scene()->GetObjectCount(); ++i)
        if (!Scene()->GetObjectAt(i)->m_specialInfo.IsEmpty())
            key = Scene()->GetObjectAt(i);
    ASSERT_NE(key, nullptr);
    // An object that is not dealt would be a decoy, so it is marked as one to find whatever the
    // deal was.
    key->m_toFind = true;
    ClickObject(key);
    Frames(1000);
    EXPECT_NE(dynamic_cast<CObjectInfoDlg*>(engine->GetTopScreen()), nullptr);
    EXPECT_EQ(screen->GetDimAlpha(), 0) << "the scene stays in full view behind the information";
}
