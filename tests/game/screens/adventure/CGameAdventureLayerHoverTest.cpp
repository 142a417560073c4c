// The scene layer's hover, captions and zoom views.
#include "AdventureSceneFixture.h"

#include "engine/layers/CQGCursorKind.h"
#include "game/content/EventAction.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CAdventureZoomAniEffect.h"
#include "game/screens/shared/CHintTextAniEffect.h"

namespace {

class AdventureHover : public AdventureSceneFixture {
protected:
    // A backdrop, an opener and a zoom view whose backdrop has the size given (300 x 300 is
    // the round frame, 266 x 500 a rectangular one), with an object inside.
    void OpenZoomScene(int width, int height)
    {
        Picture("IMG_TST_BACK", 1024, 768);
        Picture("IMG_TST_COAT", 100, 200);
        Picture("IMG_TST_POCKET", width, height);
        Picture("IMG_TST_KEY", 40, 20);
        Set("TST_BACK", VISIBLE);
        Set("TST_COAT", ACTIVE_ZOOM);
        Set("TST_POCKET", VISIBLE);
        Set("TST_KEY", ACTIVE);
        Set("TST_POCKETVIEW", INVISIBLE);
        Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
             "<Object ID=\"TST_COAT\" x=\"100\" y=\"200\" ImageID=\"IMG_TST_COAT\"/>"
             "<Popup ID=\"TST_POCKETVIEW\" x=\"362\" y=\"134\">"
             "<Object ID=\"TST_POCKET\" x=\"362\" y=\"134\" ImageID=\"IMG_TST_POCKET\"/>"
             "<Object ID=\"TST_KEY\" x=\"480\" y=\"250\" ImageID=\"IMG_TST_KEY\"/></Popup>"
             "<Navigate Direction=\"RIGHT\" Destination=\"OSA\" Type=\"ADVENTURE\" Left=\"900\" Top=\"0\" Right=\"1024\""
             " Bottom=\"640\"/>");
        layer->answer = [this](int32_t type, int32_t target) {
            if (type == EVENT_CLICK && target == Id("TST_COAT")) {
                Set("TST_POCKETVIEW", VISIBLE);
                return true;
            }
            return false;
        };
    }
    void OpenView()
    {
        Press(150, 300);
        Release(150, 300);
        Frames(400);
        ASSERT_EQ(layer->GetOpenPopupId(), Id("TST_POCKETVIEW"));
    }
    void RunAction(int32_t type)
    {
        EventAction action;
        action.type = type;
        profile->BroadcastEventAction(action);
    }
};

} // namespace

TEST_F(AdventureHover, TheCursorFollowsTheObjectAndTheExitUnderThePointer)
{
    OpenZoomScene(300, 300);
    Move(150, 300);
    EXPECT_EQ(layer->GetCursorKind(), CURSOR_MAGNIFIER);
    EXPECT_EQ(layer->GetHoveredObject(), scene->FindObject(Id("TST_COAT")));
    ASSERT_EQ(RaisedOf(EVENT_ROLLOVER).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_ROLLOVER)[0].target, Id("TST_COAT"));
    // Straight onto the exit: the object's hover ends, the exit's cursor and caption show.
    Move(950, 300);
    EXPECT_EQ(layer->GetCursorKind(), CURSOR_RIGHT);
    EXPECT_EQ(layer->GetHoveredObject(), nullptr);
    // The destination's name from the story's names (Global\Maps.xml).
    EXPECT_STREQ(layer->GetCaptionBubble()->GetText().c_str(), "Conservatory");
    EXPECT_EQ(RaisedOf(EVENT_ROLLOVER).back().target, -1);
    // The bottom corners are the inventory bar's: no exit there.
    Move(950, 700);
    EXPECT_EQ(layer->GetHoveredExit(), nullptr);
    EXPECT_EQ(layer->GetCursorKind(), CURSOR_ARROW);
}

TEST_F(AdventureHover, AnExitCaptionNearTheRightEdgeStaysInsideTheScreen)
{
    OpenZoomScene(300, 300);
    Move(1015, 300);
    Frame(20);
    const int w = layer->GetCaptionBubble()->GetBubbleWidth();
    ASSERT_GT(w, 40);
    EXPECT_EQ(layer->GetCaptionBubble()->GetOffsetX(), 1004 - w / 2);
    EXPECT_EQ(layer->GetCaptionBubble()->GetOffsetY(), 300 + 30);
    // Away from the edge it sits at its offset from the pointer.
    Move(920, 300);
    EXPECT_EQ(layer->GetCaptionBubble()->GetOffsetX(), std::min(920 - 16, 1004 - w / 2));
}

TEST_F(AdventureHover, LeavingTheLayerForgetsThePointer)
{
    OpenZoomScene(300, 300);
    Move(150, 300);
    layer->SetHover(false, 0);
    EXPECT_EQ(layer->GetHoveredObject(), nullptr);
    layer->SetHover(true, 0);
    // The same point again is a new position.
    const size_t before = RaisedOf(EVENT_ROLLOVER).size();
    layer->OnMouseMove(0, 150, 300);
    EXPECT_EQ(RaisedOf(EVENT_ROLLOVER).size(), before + 1);
}

TEST_F(AdventureHover, ARoundFrameClosesOnItsTransparentCornerARectangularOneOnlyOutside)
{
    OpenZoomScene(300, 300);
    OpenView();
    EXPECT_FALSE(layer->IsZoomFrameWide());
    EXPECT_TRUE(layer->GetZoomOpenEffect()->IsVisibleNow());
    const QGRect f = layer->GetZoomFrame();
    // Inside the picture: the press is a click on the view.
    Press(f.left + 150, f.top + 150);
    Release(f.left + 150, f.top + 150);
    EXPECT_EQ(layer->GetOpenPopupId(), Id("TST_POCKETVIEW"));
    // Inside the rectangle, on the round frame's transparent corner: it closes.
    Press(f.left + 3, f.top + 3);
    Release(f.left + 3, f.top + 3);
    EXPECT_EQ(layer->GetOpenPopupId(), -1);
    ASSERT_EQ(RaisedOf(EVENT_CLOSE_ZOOM).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_CLOSE_ZOOM)[0].target, Id("TST_POCKETVIEW"));
    EXPECT_EQ(profile->GetState(Id("TST_POCKETVIEW")), INVISIBLE);
    // The picture fades out and nothing of the view stays on the screen.
    Frames(400);
    EXPECT_FALSE(layer->GetZoomOpenEffect()->IsVisibleNow());
    EXPECT_FALSE(dynamic_cast<CQGAnimationEffect*>(layer->FindFrameProcessor(ANI_CLOSE_ZOOM))->IsVisibleNow());
}

TEST_F(AdventureHover, ARectangularFrameClosesOnlyOutside)
{
    OpenZoomScene(266, 500);
    OpenView();
    EXPECT_TRUE(layer->IsZoomFrameWide());
    const QGRect f = layer->GetZoomFrame();
    Press(f.left + 3, f.top + 3);
    Release(f.left + 3, f.top + 3);
    EXPECT_EQ(layer->GetOpenPopupId(), Id("TST_POCKETVIEW"));
    Press(f.right + 10, f.top + 10);
    Release(f.right + 10, f.top + 10);
    EXPECT_EQ(layer->GetOpenPopupId(), -1);
}

TEST_F(AdventureHover, ALockedViewIgnoresPressesOutsideAndItsCloseButtonUntilClosedByAction)
{
    OpenZoomScene(300, 300);
    OpenView();
    RunAction(ACTION_LOCK_POPUP);
    EXPECT_TRUE(layer->IsZoomLocked());
    Press(900, 100);
    Release(900, 100);
    EXPECT_EQ(layer->GetOpenPopupId(), Id("TST_POCKETVIEW"));
    EXPECT_TRUE(layer->OnCommand(BTN_CLOSE_ZOOM));
    EXPECT_EQ(layer->GetOpenPopupId(), Id("TST_POCKETVIEW"));
    EXPECT_TRUE(RaisedOf(EVENT_CLOSE_ZOOM).empty());
    RunAction(ACTION_CLOSE_POPUP);
    EXPECT_EQ(layer->GetOpenPopupId(), -1);
    EXPECT_FALSE(layer->IsZoomLocked());
    EXPECT_EQ(RaisedOf(EVENT_CLOSE_ZOOM).size(), 1u);
}

TEST_F(AdventureHover, AViewWhosePictureCannotBeMadeDoesNotOpen)
{
    // No frame fits a backdrop of this size, so there is no zoom picture.
    OpenZoomScene(123, 45);
    Press(150, 300);
    Release(150, 300);
    Frames(400);
    EXPECT_EQ(layer->GetOpenPopupId(), -1);
    EXPECT_EQ(profile->GetState(Id("TST_POCKETVIEW")), INVISIBLE);
    // The scene goes on: the exit can be hovered again.
    Move(950, 300);
    EXPECT_EQ(layer->GetCursorKind(), CURSOR_RIGHT);
}
