#include "game/screens/adventure/CGameAdventureLayer.h"

#include <cstring>

#include "AdventureSceneFixture.h"
#include "engine/animation/CQGAnimationEffect.h"

namespace {

class AdventureLayer : public AdventureSceneFixture {
protected:
    // A backdrop, a movable box of 100 x 80 at (300, 200) and an exit to the left under it.
    RecordingSceneLayer* OpenBoxScene(int32_t boxState, int boxWidth = 100, int boxHeight = 80)
    {
        Picture("IMG_TST_BACK", 1024, 768);
        Picture("IMG_TST_BOX", boxWidth, boxHeight);
        Set("TST_BACK", VISIBLE);
        Set("TST_BOX", boxState);
        return Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
                    "<Object ID=\"TST_BOX\" x=\"300\" y=\"200\" ImageID=\"IMG_TST_BOX\" xPivot=\"50\" yPivot=\"40\"/>"
                    "<Navigate Direction=\"LEFT\" Destination=\"PAB\" Type=\"ADVENTURE\" Left=\"250\" Top=\"150\""
                    " Right=\"450\" Bottom=\"350\"/>");
    }
    CQGConditionPosition Stored(const char* name) const { return profile->GetPosition(GetResourceId(name)); }
    static float AngleOf(CQGConditionPosition p)
    {
        float angle = 0;
        std::memcpy(&angle, &p.first, sizeof angle);
        return angle;
    }
};

} // namespace

TEST_F(AdventureLayer, AClickCarriesTheObjectAndTheNextPressAnywhereDropsIt)
{
    OpenBoxScene(ACTIVE_POSITION);
    Press(350, 240);
    Frame(20);
    Release(350, 240); // within 300 ms: a click
    ASSERT_NE(layer->m_dragObject, nullptr);
    Move(400, 300);
    Frame(20);
    EXPECT_TRUE(RaisedOf(EVENT_POSITION).empty());
    // The next press drops it, even in a corner the inventory bar owns.
    Press(60, 700);
    Release(60, 700);
    EXPECT_EQ(layer->m_dragObject, nullptr);
    ASSERT_EQ(RaisedOf(EVENT_POSITION).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_POSITION)[0].target, Id("TST_BOX"));
    // The pointer was clamped to the play area on its way (the box's bottom at 718).
    const CQGConditionPosition p = Stored("TST_BOX");
    EXPECT_EQ(p.first, 60 - 350);
    EXPECT_EQ(p.second, (718 - 280) + 0);
}

TEST_F(AdventureLayer, ADraggedObjectStaysInThePlayAreaAndOneTooLargeStaysPut)
{
    struct Case {
        int width, height;
        QGPoint to;
        CQGConditionPosition expected;
    };
    const Case cases[] = {
        {100, 80, {0, 240}, {5 - 300, 0}},         // left side stops 5 pixels from the edge
        {100, 80, {1020, 0}, {1019 - 400, 5 - 200}}, // right and top
        {1100, 80, {0, 300}, {0, 60}},             // wider than the play area: no sideways move
        {100, 900, {0, 0}, {5 - 300, 0}},          // taller than it: no move up or down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        profile->SetPosition(Id("TST_BOX"), {0, 0});
        OpenBoxScene(ACTIVE_POSITION, c.width, c.height);
        Press(350, 240);
        Frames(400);
        Move(c.to.x, c.to.y);
        Frame(20);
        Release(c.to.x, c.to.y);
        EXPECT_EQ(Stored("TST_BOX"), c.expected);
        Leave();
        for (CQGLayer* other : std::vector<CQGLayer*>{bar, buttons, top, zoom})
            Remove(other);
    }
}

TEST_F(AdventureLayer, TurnedAnglesStayInTheCircleAndAFullTurnBackGivesTheSameAngle)
{
    OpenBoxScene(ACTIVE_ROTATE);
    // The pivot is at (350, 240); the press is east of it. A quarter turn up the screen
    // (counterclockwise) is 270 degrees, not -90.
    Press(390, 240);
    Frames(400);
    Move(350, 140);
    Frame(20);
    Release(350, 140);
    EXPECT_FLOAT_EQ(AngleOf(Stored("TST_BOX")), 270.0f);

    // A full turn counterclockwise, the angle in [0, 360) all the way, ends where it began.
    const QGPoint path[] = {{350, 140}, {250, 240}, {350, 340}, {449, 241}, {450, 240}, {350, 140}};
    Press(350, 210);
    Frames(400);
    for (const QGPoint& p : path) {
        Move(p.x, p.y);
        Frame(20);
        EXPECT_GE(layer->m_dragAngle, 0.0f);
        EXPECT_LT(layer->m_dragAngle, 360.0f);
    }
    Release(350, 140);
    const float angle = AngleOf(Stored("TST_BOX"));
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
    EXPECT_FLOAT_EQ(angle, 270.0f);
}

TEST_F(AdventureLayer, AnObjectOverAnExitIsClickedAndTheExitIsNotTaken)
{
    OpenBoxScene(ACTIVE);
    Press(350, 240);
    Release(350, 240);
    ASSERT_EQ(RaisedOf(EVENT_CLICK).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_CLICK)[0].target, Id("TST_BOX"));
    EXPECT_EQ(engine->GetTopScreen(), host);

    // Beside the box, on the exit alone, the exit is taken.
    Press(260, 160);
    EXPECT_EQ(RaisedOf(EVENT_CLICK).size(), 1u);
    Frames(2000);
    EXPECT_NE(engine->GetTopScreen(), host);
}

TEST_F(AdventureLayer, ADropThatOpensAZoomViewKeepsTheItemInTheHand)
{
    Picture("IMG_TST_BACK", 1024, 768);
    Picture("IMG_TST_CHEST", 120, 100);
    Picture("IMG_TST_INSIDE", 300, 300);
    Picture("IMG_TST_KEY", 40, 20);
    Set("TST_BACK", VISIBLE);
    Set("TST_CHEST", ACTIVE);
    Set("TST_INSIDE", VISIBLE);
    Set("TST_POPUP", INVISIBLE);
    Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
         "<Object ID=\"TST_CHEST\" x=\"500\" y=\"400\" ImageID=\"IMG_TST_CHEST\"/>"
         "<Popup ID=\"TST_POPUP\" x=\"362\" y=\"234\">"
         "<Object ID=\"TST_INSIDE\" x=\"362\" y=\"234\" ImageID=\"IMG_TST_INSIDE\"/></Popup>");
    layer->answer = [&](int32_t type, int32_t target) {
        if (type != EVENT_DROP || target != Id("TST_CHEST"))
            return false;
        Set("TST_POPUP", VISIBLE);
        return true;
    };
    layer->GiveItemToHand(Id("IMG_TST_KEY"));
    ASSERT_EQ(bar->GetHeldItem(), Id("IMG_TST_KEY"));
    EXPECT_FALSE(layer->DropHeldItem(550, 450, 0));
    EXPECT_EQ(layer->m_openPopupId, Id("TST_POPUP"));

    // Without a zoom view opening, the drop is over.
    layer->answer = nullptr;
    EXPECT_TRUE(layer->DropHeldItem(400, 300, 0));
}

TEST_F(AdventureLayer, AGoalIsAskedForOnlyOnceTheSceneIsUp)
{
    // The demo's first goal is available from the start; creating the scene must not use it up.
    profile->LoadInitialStates();
    OpenBoxScene(ACTIVE);
    EXPECT_FALSE(layer->m_goalPopup->IsRunning());
    layer->RefreshScene();
    EXPECT_TRUE(layer->m_goalPopup->IsRunning());
    EXPECT_STREQ(layer->m_goalPopup->m_text.c_str(), "Read Hester's letter");
}

TEST_F(AdventureLayer, AMissingScenePlaysAsAnEmptyScene)
{
    auto topLayer = std::make_unique<CGameTopLayer>();
    auto zoomLayer = std::make_unique<CHintZoomLayer>();
    auto buttonLayer = std::make_unique<CGameAdventureButtonLayer>("Data\\TestNoButtons.xml");
    layer = host->AddLayer(std::make_unique<RecordingSceneLayer>(topLayer.get(), buttonLayer.get(), zoomLayer.get()));
    host->AddLayer(std::move(buttonLayer));
    host->AddLayer(std::move(topLayer));
    host->AddLayer(std::move(zoomLayer));
    host->ActivateLayers(engine->GetGameTime());
    Frame(20);
    Press(500, 400);
    Release(500, 400);
    ASSERT_EQ(RaisedOf(EVENT_CLICK).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_CLICK)[0].target, -1);
}
