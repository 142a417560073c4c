/*
 * Follows a popup of the hidden-object scene from closed through opening and open to closing, and
 * checks what clicks, hints and the mouse do in each state. The opener is an object of the scene
 * that holds the popup's contents, while the popup layer shows them at its own position and keeps
 * the state. Set-up must find both before a test starts. Tests then click the opener and run 300
 * ms of frames before they rely on the popup being open.
 */
#include "game/screens/hidden_object/CPopupSceneLayer.h"

#include "HogScreenFixture.h"
#include "engine/animation/CQGParticleEngine.h"

namespace {

class PopupScene : public HogScreenFixture {
protected:
    void SetUp() override
    {
        HogScreenFixture::SetUp();
        screen = Enter("OSC");
        opener = Scene()->GetPopupOpener(0);
        // A fatal failure in set-up keeps the test body from running, so the tests may use both
        // pointers unchecked.
        ASSERT_NE(opener, nullptr);
        popup = screen->m_sceneLayer->FindPopupLayer(opener);
        ASSERT_NE(popup, nullptr);
    }
    // A point of the open popup (screen coordinates) that takes the object.
    QGPoint PointInPopup(CSceneObject* object) const
    {
        // Object rectangles and the hit test use the popup's own coordinates, and only the result
        // is moved to the screen: with the popup at (300, 200), a hit at (40, 30) becomes (340,
        // 230). Testing points one by one also passes over parts covered by another object.
        const QGRect& r = object->m_rect;
        for (int y = r.top; y < r.bottom; y += 3)
            for (int x = r.left; x < r.right; x += 3)
                if (Scene()->HitTest(*popup, opener->m_popup, x, y) == object)
                    return QGPoint{popup->GetX() + x, popup->GetY() + y};
        ADD_FAILURE() << "no point of the object takes a click";
        return QGPoint{0, 0};
    }

    CGameAdventureHOGScreen* screen = nullptr;
    CSceneObject* opener = nullptr;
    CPopupSceneLayer* popup = nullptr;
};

} // namespace

TEST_F(PopupScene, OpensFromItsOpenerAndAClickOutsideClosesItWithoutAMiss)
{
    EXPECT_EQ(popup->m_state, POPUP_CLOSED);
    EXPECT_FALSE(popup->IsShown());
    ClickObject(opener);
    EXPECT_EQ(popup->m_state, POPUP_OPENING);
    EXPECT_TRUE(popup->m_imageRendered);
    Frames(300);
    EXPECT_EQ(popup->m_state, POPUP_OPEN);

    const int misses = profile->GetHogMisclicks();
    Click(popup->GetX() + 5, popup->GetY() + 5); // inside, on the picture between objects
    EXPECT_EQ(profile->GetHogMisclicks(), misses + 1);
    Click(40, 40); // outside: the popup closes and the click is no miss
    EXPECT_EQ(popup->m_state, POPUP_CLOSING);
    EXPECT_EQ(profile->GetHogMisclicks(), misses + 1);
    // Opening while it closes does nothing.
    popup->Open(100, 100);
    // The second call must not turn the movement round, or the popup would not be closed 300 ms
    // later.
    EXPECT_EQ(popup->m_state, POPUP_CLOSING);
    Frames(300);
    EXPECT_EQ(popup->m_state, POPUP_CLOSED);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(PopupScene, ItsLastFindLeavesItOpenForThreeSecondsAndTheOpenerIsNoLongerHit)
{
    ClickObject(opener);
    Frames(300);
    ASSERT_EQ(popup->m_state, POPUP_OPEN);
    // Each click should take one object; the guard ends the loop after five clicks should one of
    // them take nothing.
    for (int guard = 0; guard < 5 && opener->m_popup->HasObjectsLeft(); ++guard) {
        const QGPoint p = PointInPopup(Scene()->GetRemainingObject(opener->m_popup, 0));
        Click(p.x, p.y);
    }
    EXPECT_FALSE(opener->m_popup->HasObjectsLeft());
    Frames(2800);
    EXPECT_EQ(popup->m_state, POPUP_CLOSING);
    Frames(500);
    EXPECT_EQ(popup->m_state, POPUP_CLOSED);
    const QGRect& r = opener->m_rect;
    // With nothing left inside, the opener takes no more clicks, and its centre counts as empty
    // scene.
    EXPECT_EQ(Scene()->HitTest(*screen->m_sceneLayer, nullptr, (r.left + r.right) / 2, (r.top + r.bottom) / 2),
              nullptr);
}

TEST_F(PopupScene, AHintWhileItIsOpenPointsIntoItAndOtherwiseAtItsOpener)
{
    CSceneObject* inside = Scene()->GetRemainingObject(opener->m_popup, 0);
    ASSERT_NE(inside, nullptr);
    QGPoint centre, topLeft;
    screen->m_sceneLayer->GetHintPosition(*inside, centre, topLeft);
    // While the popup is closed its contents cannot be seen, so the hint marks the opener instead.
    EXPECT_EQ(topLeft, (QGPoint{opener->m_rect.left, opener->m_rect.top}));

    ClickObject(opener);
    Frames(300);
    screen->m_sceneLayer->GetHintPosition(*inside, centre, topLeft);
    // Once open, the same object is marked where it appears, at the popup's position plus its own
    // offset.
    EXPECT_EQ(topLeft, (QGPoint{popup->GetX() + inside->m_rect.left, popup->GetY() + inside->m_rect.top}));
    // The hint then chooses among the popup's objects only.
    for (int i = 0; i < 10; ++i) {
        // One pick could fall inside the popup by luck, so the hint is asked for ten times, each
        // with one coin in hand. The pulse carries the id of the chosen object as its image.
        profile->SetHintCoins(1);
        screen->OnCommand(BTN_HINT);
        const CQGAnimationEffect* pulse = screen->m_animLayer->m_pulseEffects[0];
        bool inPopup = false;
        for (CSceneObject* object : opener->m_popup->m_objects)
            inPopup = inPopup || object->m_id == pulse->GetImageId();
        EXPECT_TRUE(inPopup);
    }
}

TEST_F(PopupScene, HoveringTheOpenerLightsItsHaloUntilThePopupIsOpen)
{
    const QGPoint p = PointOf(opener);
    engine->OnMouseMove(0, p.x, p.y);
    // The move is followed by one frame, so the halo, cursor and particle are read after an
    // update.
    Frame(20);
    EXPECT_TRUE(opener->m_haloOn);
    EXPECT_EQ(screen->m_sceneLayer->GetCursorKind(), CURSOR_MAGNIFIER);
    EXPECT_TRUE(screen->m_animLayer->m_rolloverParticle->IsRunning());
    engine->OnMouseMove(0, 40, 40);
    Frame(20);
    EXPECT_FALSE(opener->m_haloOn);
    EXPECT_EQ(screen->m_sceneLayer->GetCursorKind(), CURSOR_ARROW);

    ClickObject(opener);
    Frames(300);
    ASSERT_EQ(popup->m_state, POPUP_OPEN);
    // Opening switches the halo off, and hovering the opener again below must not bring it back.
    EXPECT_FALSE(opener->m_haloOn);
    // Over the opener again (the popup lies elsewhere): no halo while it is open.
    engine->OnMouseMove(0, p.x + 1, p.y);
    Frame(20);
    EXPECT_FALSE(opener->m_haloOn);
    EXPECT_EQ(screen->m_sceneLayer->GetCursorKind(), CURSOR_ARROW);
}
