// The adventure scene file and its model: records, nesting, defaults.
#include "game/content/CXMLAdventure.h"

#include "game/content/ObjectState.h"
#include "tests/game/content/AdventureFixture.h"

namespace {

class AdventureFileTest : public AdventureFixture {};

// Loads one exit per row and compares its rectangle and direction. On the 1024x768 screen a side
// strip is 100 wide, UP is 100 high and DOWN starts at 648. Diagonals have no corner of their own:
// LEFT_UP takes the left strip, LEFT_DOWN the bottom one, and both right diagonals the right one.
// Case does not matter ("right_down", "Puzzle"), and an unknown or absent direction reads as UP.
TEST_F(AdventureFileTest, ExitsTakeTheStripOfTheirDirectionUnlessCoordinatesAreGiven)
{
    struct Case {
        const char* attributes;
        QGRect rect;
        NavigateDirection direction;
    } cases[] = {
        {R"(Direction="LEFT")", {0, 0, 100, 768}, NAVIGATE_LEFT},
        {R"(Direction="UP")", {0, 0, 1024, 100}, NAVIGATE_UP},
        {R"(Direction="RIGHT")", {924, 0, 1024, 768}, NAVIGATE_RIGHT},
        {R"(Direction="DOWN")", {0, 648, 1024, 768}, NAVIGATE_DOWN},
        {R"(Direction="LEFT_UP")", {0, 0, 100, 768}, NAVIGATE_LEFT_UP},
        {R"(Direction="LEFT_DOWN")", {0, 648, 1024, 768}, NAVIGATE_LEFT_DOWN},
        {R"(Direction="RIGHT_UP")", {924, 0, 1024, 768}, NAVIGATE_RIGHT_UP},
        {R"(Direction="right_down")", {924, 0, 1024, 768}, NAVIGATE_RIGHT_DOWN},
        {R"(Direction="ZOOM")", {0, 0, 100, 100}, NAVIGATE_ZOOM},
        {R"(Direction="Puzzle")", {0, 0, 100, 100}, NAVIGATE_PUZZLE},
        {R"(Direction="SIDEWAYS")", {0, 0, 1024, 100}, NAVIGATE_UP},
        {"", {0, 0, 1024, 100}, NAVIGATE_UP},
        // Each coordinate given replaces only its own.
        {R"(Direction="DOWN" Right="300")", {0, 648, 300, 768}, NAVIGATE_DOWN},
        {R"(Direction="ZOOM" Left="10" Top="20" Right="30" Bottom="40")", {10, 20, 30, 40}, NAVIGATE_ZOOM},
    };
    // Each row is loaded as a scene of its own, and the trace puts the row's attributes into a
    // failure message. The size is asserted, not just expected, because the next two lines index
    // the first exit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        CXMLAdventure& scene = Load(std::string("<Navigate ") + c.attributes + R"( Destination="OSA"/>)");
        ASSERT_EQ(scene.GetNavigations().size(), 1u);
        EXPECT_EQ(scene.GetNavigations()[0]->m_rect, c.rect);
        EXPECT_EQ(scene.GetNavigations()[0]->m_direction, c.direction);
    }
}

TEST_F(AdventureFileTest, ExitsKnowTheirKindDestinationAndCondition)
{
    // The less-than sign has to be written as an entity, since XML forbids it raw inside an
    // attribute; the condition parser sees BMF_SOLVED < 1. The type is matched without regard to
    // case, as "adventure" in the first exit shows.
    CXMLAdventure& scene = Load(R"(<Navigate Direction="LEFT" Destination="PAB" Type="adventure"/>
                                   <Navigate Destination="BMF" Type="HOG" Condition="BMF_SOLVED &lt; 1"/>
                                   <Navigate Destination="BMH" Type="ADVENTURE" Condition="NOT A CONDITION ("/>)");
    const auto& exits = scene.GetNavigations();
    ASSERT_EQ(exits.size(), 3u);
    EXPECT_TRUE(exits[0]->m_isAdventure);
    EXPECT_EQ(exits[0]->m_destination, "PAB");
    EXPECT_FALSE(exits[1]->m_isAdventure);
    // Reading the file neither enables an exit nor marks it as announced; both start in their
    // neutral value even when the exit has no condition.
    EXPECT_FALSE(exits[0]->m_enabled);
    EXPECT_EQ(exits[0]->m_lastAnnounced, NAV_ANNOUNCED_NOTHING);
    const CQGConditionContext context = profile.GetConditionContext();
    // The first exit has no Condition and so holds. The second compares a state that was never
    // written, which reads as 0: 0 < 1 holds, and after the write below 1 < 1 does not.
    EXPECT_TRUE(exits[0]->m_condition.Holds(context));
    EXPECT_TRUE(exits[1]->m_condition.Holds(context));
    profile.SetState(Id("BMF_SOLVED"), 1);
    // The context is asked for again after the write, so the check does not rely on the earlier
    // one seeing the new state.
    EXPECT_FALSE(exits[1]->m_condition.Holds(profile.GetConditionContext()));
    // A condition that does not compile keeps its exit shut.
    EXPECT_TRUE(exits[2]->m_condition.IsBroken());
    EXPECT_FALSE(exits[2]->m_condition.Holds(context));
}

TEST_F(AdventureFileTest, ObjectsReadTheirAttributes)
{
    // Five elements give three objects: the fourth has no ID and the fifth no coordinates, and
    // both are dropped without failing the load.
    CXMLAdventure& scene = Load(R"(<Object ID="A" x="10" y="20"/>
                                   <Object ID="B" ImageID="IMG_B" x="1" y="2" Mask="TRUE" xPivot="3.5" yPivot="-4"
                                           xGlow="7" yGlow="8"/>
                                   <Object ID="C" x="0" y="0" GlowID="GLOW_C" xGlow="7" yGlow="8" Mask="yes"/>
                                   <Object x="5" y="5"/>
                                   <Object ID="NOWHERE"/>)");
    ASSERT_EQ(scene.GetObjects().size(), 3u);
    const CAdventureObject& a = Object("A");
    EXPECT_EQ(a.m_imageId, Id("A")); // no ImageID: its own
    // Until picture sizes are known the rectangle is empty, with both corners at the object's
    // place.
    EXPECT_EQ(a.m_rect, (QGRect{10, 20, 10, 20}));
    EXPECT_EQ(a.m_state, UNDEFINED);
    EXPECT_FALSE(a.m_mask);
    const CAdventureObject& b = Object("B");
    EXPECT_EQ(b.m_imageId, Id("IMG_B"));
    EXPECT_TRUE(b.m_mask);
    EXPECT_EQ(b.m_pivot.x, 3.5f);
    EXPECT_EQ(b.m_pivot.y, -4.0f);
    // Without GlowID the glow point is not read.
    EXPECT_EQ(b.m_glowId, -1);
    // B does carry xGlow="7", but with no GlowID to go with it the value stays 0; C has the same
    // numbers and keeps them.
    EXPECT_EQ(b.m_glowX, 0);
    const CAdventureObject& c = Object("C");
    EXPECT_EQ(c.m_glowId, Id("GLOW_C"));
    EXPECT_EQ(c.m_glowX, 7);
    EXPECT_EQ(c.m_glowY, 8);
    // "yes" is not a truth value here, while "TRUE" on B is accepted, so case is ignored but other
    // words are not.
    EXPECT_FALSE(c.m_mask);
    // An object without a place is left out.
    EXPECT_EQ(scene.FindObject(Id("NOWHERE")), nullptr);
}

TEST_F(AdventureFileTest, AddonsAndAnimations)
{
    // A scene has a single add-on type, so a later Addon element replaces an earlier one:
    // WirePuzzle gives way to TileFlip. Unlike an object, an animation without an ID is kept, with
    // -1 as its id.
    CXMLAdventure& scene = Load(R"(<Addon Type="WirePuzzle"/><Animation ID="ANI_X" Condition="X == TRUE" Notify="true"/>
                                   <Animation Notify="yes"/><Addon Type="TileFlip"/>)");
    EXPECT_EQ(scene.GetAddonType(), "TileFlip");
    const auto& animations = scene.GetAnimations();
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0]->m_id, Id("ANI_X"));
    EXPECT_TRUE(animations[0]->m_notify);
    EXPECT_TRUE(animations[0]->m_condition.IsWritten());
    EXPECT_EQ(animations[1]->m_id, -1);
    EXPECT_FALSE(animations[1]->m_notify);
    EXPECT_FALSE(animations[1]->m_enabled);
}

TEST_F(AdventureFileTest, NestingGivesParentsAndAnElementWithoutIdPassesThemOn)
{
    // Group is no scene element and is simply passed through. The popup without an ID makes no
    // popup, so LOOSE gets whatever parent was in force outside it, which is none. The object
    // without an ID inside OUTER does not disturb the parent of INNER, which follows it.
    CXMLAdventure& scene = Load(R"(<Group>
                                     <Popup ID="P" x="5" y="6">
                                       <Object ID="BACK" x="0" y="0"/>
                                       <Object ID="OUTER" x="0" y="0">
                                         <Object x="1" y="1"/>
                                         <Object ID="INNER" x="0" y="0"/>
                                       </Object>
                                     </Popup>
                                     <Popup><Object ID="LOOSE" x="0" y="0"/></Popup>
                                   </Group>)");
    ASSERT_EQ(scene.GetPopups().size(), 1u);
    const CAdventurePopup* popup = scene.GetPopups()[0].get();
    EXPECT_EQ(popup->m_x, 5);
    EXPECT_EQ(popup->m_y, 6);
    EXPECT_EQ(Object("BACK").m_parentPopup, popup);
    // Popup and object parents are kept apart: being directly inside a popup gives no parent
    // object.
    EXPECT_EQ(Object("BACK").m_parentObject, nullptr);
    EXPECT_EQ(Object("INNER").m_parentPopup, popup);
    // Compared by address: the parent is the very object held by the scene, not a copy of it.
    EXPECT_EQ(Object("INNER").m_parentObject, &Object("OUTER"));
    EXPECT_EQ(Object("LOOSE").m_parentPopup, nullptr);
}

// Visibility follows the popup, the parent chain and masks: a mask is never visible, so what is
// nested in it is hidden, but it is still hit.
TEST_F(AdventureFileTest, VisibilityFollowsPopupParentsAndMasks)
{
    CXMLAdventure& scene = Load(R"(<Object ID="BACK" x="0" y="0"/>
                                   <Popup ID="P"><Object ID="PBACK" x="0" y="0"/>
                                     <Object ID="OUTER" x="10" y="10"><Object ID="INNER" x="20" y="20"/></Object>
                                   </Popup>
                                   <Object ID="MASK" x="100" y="100" Mask="true"><Object ID="UNDER" x="100" y="100"/></Object>)");
    // Pictures give the objects an area of 20x20; without them the rectangles would be empty and
    // the hit test at the end would have nothing to hit.
    for (const char* name : {"BACK", "PBACK", "OUTER", "INNER", "MASK", "UNDER"})
        view.AddPicture(Id(name), 20, 20);
    Set("PBACK", VISIBLE);
    Set("OUTER", VISIBLE);
    // INNER stays ACTIVE for the whole loop below, so the result there depends on the popup and on
    // OUTER alone.
    Set("INNER", ACTIVE);
    Set("MASK", ACTIVE);
    Set("UNDER", ACTIVE);
    struct Case {
        int32_t popup, outer;
        bool inner;
    } cases[] = {
        {INVISIBLE, VISIBLE, false},
        {VISIBLE, VISIBLE, true},
        {VISIBLE, ACTIVE_ZOOM, true},
        {VISIBLE, INVISIBLE, false},
        {VISIBLE, UNDEFINED, false},
    };
    // ACTIVE_ZOOM on the parent counts as shown, while UNDEFINED hides the child just as INVISIBLE
    // does. Refresh has to follow both writes, before visibility is asked for.
    for (const Case& c : cases) {
        Set("P", c.popup);
        Set("OUTER", c.outer);
        Refresh();
        EXPECT_EQ(Object("INNER").IsVisible(), c.inner) << c.popup << " " << c.outer;
    }
    EXPECT_FALSE(Object("MASK").IsVisible());
    EXPECT_FALSE(Object("UNDER").IsVisible());
    EXPECT_FALSE(Object("UNDER").IsParentVisible());
    Set("P", INVISIBLE);
    Refresh();
    // MASK and UNDER both cover 100 to 120 in each direction, so the point lies in both. UNDER is
    // hidden by its mask parent, which leaves the mask as the answer.
    EXPECT_EQ(Name(scene.HitTestObject(view, 105, 105)), "MASK");
}

TEST_F(AdventureFileTest, RectanglesTakeThePictureSizeAndUnknownPicturesAreEmpty)
{
    CXMLAdventure& scene = Load(R"(<Object ID="A" x="10" y="20"/><Object ID="B" ImageID="IMG_B" x="5" y="5"/>
                                   <Object ID="C" x="7" y="8"/>)");
    view.AddPicture(Id("A"), 30, 40);
    view.AddPicture(Id("IMG_B"), 3, 4);
    // The size is added to the place: A becomes 10+30 by 20+40. B is measured by its ImageID and
    // not by its own ID, 5+3 by 5+4. C has no picture and keeps an empty rectangle at its place.
    scene.ComputeObjectRects(view);
    EXPECT_EQ(Object("A").m_rect, (QGRect{10, 20, 40, 60}));
    EXPECT_EQ(Object("B").m_rect, (QGRect{5, 5, 8, 9}));
    EXPECT_EQ(Object("C").m_rect, (QGRect{7, 8, 7, 8}));
    EXPECT_EQ(scene.FindObject(Id("D")), nullptr);
}

TEST_F(AdventureFileTest, ThePathOfAScene)
{
    EXPECT_EQ(GetAdventureScenePath("BMB"), "Data\\Adventures\\BMB_Scene.xml");
}

TEST_F(AdventureFileTest, SetContainment)
{
    const std::set<int32_t> set{1, 2};
    struct Case {
        std::vector<int32_t> values;
        bool any;
    } cases[] = {{{}, false}, {{3}, false}, {{3, 2}, true}, {{1}, true}};
    // The two functions are exact opposites, also for an empty list, which contains none. One
    // match is enough: in {3, 2} only the 2 is in the set.
    for (const Case& c : cases) {
        EXPECT_EQ(SetContainsAny(c.values, set), c.any);
        EXPECT_EQ(SetContainsNone(c.values, set), !c.any);
    }
}

} // namespace
