// The adventure scene model's runtime queries over synthetic pictures.
#include "game/content/CXMLAdventure.h"

#include "engine/animation/CQGAnimationCover.h"
#include "engine/display/CQGBitMask.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "tests/game/content/AdventureFixture.h"

#include <bit>

namespace {

// The tests share one order: load the scene, give the fake view its pictures, set states in the
// profile, then Refresh to bring those states into the scene's objects. A state set without a
// following Refresh does not show in the model's answers, and conditions of exits and animations
// also need UpdateConditions.
class AdventureQueryTest : public AdventureFixture {
protected:
    std::string HitName(int x, int y) { return Name(scene->HitTestObject(view, x, y)); }
    // The destinations of the exits that were announced, in order, as "ACTIVE OSA".
    std::vector<std::string> Announced()
    {
        std::vector<std::string> names;
        // The events in these tests carry a sound action whose item name spells out the
        // announcement, so the name of the received identifier tells which event ran.
        for (const EventAction& action : layer.received)
            names.push_back(GetResourceName(action.id).c_str());
        return names;
    }
    // The angle goes into the first word of the object's position, the same place that holds the
    // offset of a moved object. An object therefore has either an offset or an angle, and its
    // state decides how the words are read.
    void SetAngle(const char* name, float degrees)
    {
        profile.SetPosition(Id(name), {CQGConditionContext::AngleWord(degrees), 0});
    }

    // Destroyed before the profile of the base fixture, so a test that registers it must also
    // unregister it before it ends.
    RecordingLayer layer;
};

TEST_F(AdventureQueryTest, TheFirstObjectDefaultsToVisibleInTheProfileAndTheSecondStaysHidden)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="SECOND" x="10" y="10"/>)");
    view.AddPicture(Id("BACK"), 100, 100);
    view.AddPicture(Id("SECOND"), 20, 20);
    // Loading alone writes nothing to the profile; the default for the first object arrives with
    // the refresh.
    EXPECT_EQ(profile.GetState(Id("BACK")), UNDEFINED);
    Refresh();
    EXPECT_EQ(profile.GetState(Id("BACK")), VISIBLE);
    EXPECT_EQ(Object("BACK").m_state, VISIBLE);
    EXPECT_EQ(profile.GetState(Id("SECOND")), UNDEFINED);
    EXPECT_FALSE(Object("SECOND").IsVisible());
    scene->Draw(view);
    EXPECT_EQ(view.DrawnIds(), std::vector<int32_t>{Id("BACK")});
    // The point lies within both pictures. SECOND is hidden and BACK is visible but not active, so
    // neither is hit.
    EXPECT_EQ(HitName(15, 15), "none");
    // A first object that has a state keeps it.
    Set("BACK", INVISIBLE);
    Refresh();
    EXPECT_EQ(profile.GetState(Id("BACK")), INVISIBLE);
}

// Seven pictures are ready and four are drawn, in file order. MASK is left out although it is
// active, GONE because it is invisible, and PBACK because popup contents are not part of this pass
// even when the popup is visible. LAST is drawn in spite of the word hidden in its state.
TEST_F(AdventureQueryTest, DrawPlacesObjectsByTheirStateAndLeavesPopupsAndMasksOut)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="MOVED" x="10" y="20"/><Object ID="TURNED" x="30" y="40"/>
            <Object ID="MASK" x="0" y="0" Mask="true"/><Object ID="GONE" x="0" y="0"/>
            <Popup ID="P"><Object ID="PBACK" x="0" y="0"/></Popup><Object ID="LAST" x="5" y="6"/>)");
    for (const char* name : {"BACK", "MOVED", "TURNED", "MASK", "GONE", "PBACK", "LAST"})
        view.AddPicture(Id(name), 10, 10);
    Set("MOVED", ACTIVE_POSITION);
    profile.SetPosition(Id("MOVED"), {7, -3});
    Set("TURNED", VISIBLE_ROTATE);
    SetAngle("TURNED", 30);
    Set("MASK", ACTIVE);
    Set("GONE", INVISIBLE);
    Set("P", VISIBLE);
    Set("PBACK", VISIBLE);
    Set("LAST", ACTIVE_HIDDEN);
    Refresh();
    scene->Draw(view);
    ASSERT_EQ(view.DrawnIds(), (std::vector<int32_t>{Id("BACK"), Id("MOVED"), Id("TURNED"), Id("LAST")}));
    // The stored offset is added to the place in the file: 10 + 7 = 17 across and 20 - 3 = 17
    // down.
    EXPECT_EQ(view.drawn[1].matrix.tx(), 17);
    EXPECT_EQ(view.drawn[1].matrix.ty(), 17);
    EXPECT_EQ(view.drawn[2].matrix, Object("TURNED").m_drawMatrix);
    EXPECT_FALSE(view.drawn[2].matrix.IsTranslationOnly());
    EXPECT_EQ(view.drawn[3].matrix.tx(), 5);
}

// The later object of the file is drawn on top and wins; a transparent pixel lets the click
// through to the one below, unless an opaque pixel lies within 5 pixels.
TEST_F(AdventureQueryTest, HitTestsFindTheTopmostOpaqueObject)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="BOTTOM" x="100" y="100"/><Object ID="TOP" x="100" y="100"/>)");
    view.AddPicture(Id("BACK"), 1024, 768);
    view.AddPicture(Id("BOTTOM"), 40, 40);
    view.AddPicture(Id("TOP"), 40, 40);
    view.ClearPicture(Id("TOP"), {0, 0, 20, 40});
    Set("BACK", VISIBLE);
    Set("BOTTOM", ACTIVE);
    Set("TOP", ACTIVE_PUZZLE);
    Refresh();
    // TOP covers 100 to 139 and its left 20 columns are clear. At x 105 the nearest opaque column,
    // 120, is 15 pixels away, so BOTTOM is hit; at 116 it is 4 away and TOP wins. The tolerance
    // does not reach outside the picture: 99 and 140 miss. BACK lies under every point but is not
    // active.
    struct Case {
        int x, y;
        const char* expected;
    } cases[] = {
        {130, 110, "TOP"}, {105, 110, "BOTTOM"}, {116, 110, "TOP"}, {139, 139, "TOP"},
        {140, 110, "none"}, {99, 110, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName(c.x, c.y), c.expected) << c.x << "," << c.y;
    // Only active objects are hit.
    Set("TOP", VISIBLE);
    Set("BOTTOM", ACTIVE_INFO);
    Refresh();
    EXPECT_EQ(HitName(130, 110), "BOTTOM");
}

TEST_F(AdventureQueryTest, HitTestsFollowMovedAndTurnedObjects)
{
    // The pivot is relative to the object's place, so BAR turns about (200, 210), the middle of
    // its left edge.
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="BAR" x="200" y="200" xPivot="0" yPivot="10"/>
            <Object ID="MOVED" x="500" y="500"/><Object ID="FLAT" x="600" y="100"/>)");
    view.AddPicture(Id("BAR"), 60, 20);
    view.AddPicture(Id("MOVED"), 20, 20);
    view.AddPicture(Id("FLAT"), 20, 20);
    Set("BAR", ACTIVE_ROTATE);
    SetAngle("BAR", 90);
    Set("MOVED", ACTIVE_POSITION);
    profile.SetPosition(Id("MOVED"), {100, 0});
    Set("FLAT", ACTIVE_ROTATE);
    SetAngle("FLAT", 0);
    Refresh();
    // A quarter turn clockwise about (200, 210) makes the bar hang down from the pivot.
    EXPECT_EQ(HitName(200, 250), "BAR");
    // This point is on the bar as it lies unturned, so a hit here would mean that the angle was
    // ignored.
    EXPECT_EQ(HitName(240, 210), "none");
    const CAdventureObject& bar = Object("BAR");
    // The two matrices must undo each other. The draw matrix takes a picture pixel to the screen;
    // the hit matrix takes that screen point back to where the pixel lies on the unturned object,
    // which is the object's place (200, 200) plus the pixel. Opposite corners and the middle are
    // tried.
    for (const CQGVector2& p : {CQGVector2{0, 0}, CQGVector2{59, 19}, CQGVector2{30, 10}}) {
        const CQGVector2 screen = bar.m_drawMatrix.TransformPoint(p.x, p.y);
        const CQGVector2 back = bar.m_hitMatrix.TransformPoint(screen.x, screen.y);
        EXPECT_NEAR(back.x, 200 + p.x, 1e-3);
        EXPECT_NEAR(back.y, 200 + p.y, 1e-3);
    }
    // With the offset of 100 the object covers 600 to 619 across, and its place in the file no
    // longer answers.
    EXPECT_EQ(HitName(610, 510), "MOVED");
    EXPECT_EQ(HitName(510, 510), "none");
    // At angle 0 the hit matrix is not used at all.
    Object("FLAT").m_hitMatrix.Translate(500, 500);
    EXPECT_EQ(HitName(610, 110), "FLAT");
}

// With two open popups the later one of the file is the zoom view: only its objects are in view.
TEST_F(AdventureQueryTest, TheLastVisiblePopupIsOpen)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/>
            <Popup ID="P1"><Object ID="B1" x="100" y="100"/><Object ID="X1" x="150" y="150"/></Popup>
            <Popup ID="P2"><Object ID="B2" x="100" y="100"/><Object ID="X2" x="200" y="200"/></Popup>)");
    for (const char* name : {"B1", "B2"})
        view.AddPicture(Id(name), 300, 300);
    for (const char* name : {"X1", "X2"})
        view.AddPicture(Id(name), 20, 20);
    view.AddPicture(IMG_ZOOM_CIRCLE, 300, 300);
    for (const char* name : {"P1", "P2", "B1", "B2"})
        Set(name, VISIBLE);
    Set("X1", ACTIVE);
    Set("X2", ACTIVE);
    Refresh();
    ASSERT_NE(scene->GetOpenPopup(), nullptr);
    EXPECT_EQ(scene->GetOpenPopup()->m_id, Id("P2"));
    // The expected name is "none": X1 is active at this point but belongs to P1, which is not the
    // open popup, and the backdrop B2 is visible without being active.
    EXPECT_EQ(HitName(155, 155), "B2" == std::string("B2") ? "none" : "");
    EXPECT_EQ(HitName(205, 205), "X2");
    QGRect frame{};
    int32_t frameId = -1;
    bool wide = true;
    ASSERT_NE(scene->RenderPopup(view, frame, frameId, wide), nullptr);
    // Rendering follows the same choice as hit testing: nothing of P1 is drawn, although its
    // backdrop is visible too.
    EXPECT_EQ(view.DrawnIds(), (std::vector<int32_t>{Id("B2"), Id("X2")}));
    // Top-level objects are not in view while a popup is open.
    Set("BACK", ACTIVE);
    Refresh();
    EXPECT_EQ(HitName(50, 50), "none");
}

TEST_F(AdventureQueryTest, ThePopupBackdropChoosesTheZoomFrame)
{
    // The size of the popup's first object picks the frame. The wide flag is not a matter of
    // shape: the upright 266 x 500 backdrop sets it as well, and of these sizes only the circle
    // leaves it false.
    struct Case {
        int width, height;
        int32_t frameId;
        bool wide;
    } cases[] = {
        {300, 300, IMG_ZOOM_CIRCLE, false},
        {266, 500, IMG_ZOOM_VERT_RECT, true},
        {640, 480, IMG_ZOOM_HORIZ_640_RECT, true},
        {500, 480, IMG_ZOOM_HORIZ_500_RECT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The view outlives the loop pass, so pictures and recorded draws of the previous case
        // have to go first.
        view.Clear();
        Load(R"(<Object ID="BACK" x="0" y="0"/><Popup ID="P"><Object ID="PBACK" x="104" y="54"/>
                <Object ID="ITEM" x="120" y="70"/><Object ID="MOVED" x="130" y="80"/><Object ID="M" x="0" y="0" Mask="true"/></Popup>)");
        view.AddPicture(Id("PBACK"), c.width, c.height);
        for (const char* name : {"ITEM", "MOVED", "M"})
            view.AddPicture(Id(name), 10, 10);
        view.AddPicture(c.frameId, c.width, c.height);
        for (const char* name : {"P", "PBACK", "M"})
            Set(name, VISIBLE);
        Set("ITEM", ACTIVE);
        Set("MOVED", ACTIVE_POSITION);
        profile.SetPosition(Id("MOVED"), {5, 6});
        Refresh();
        QGRect frame{};
        int32_t frameId = -1;
        // Starts as the opposite of the expected value, so a flag that is not written fails the
        // test.
        bool wide = !c.wide;
        std::unique_ptr<CQGImage> image = scene->RenderPopup(view, frame, frameId, wide);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        // The frame starts 4 pixels above and to the left of the backdrop: 104 - 4 = 100 and 54 -
        // 4 = 50.
        EXPECT_EQ(frame, (QGRect{100, 50, 100 + c.width, 50 + c.height}));
        EXPECT_EQ(frameId, c.frameId);
        EXPECT_EQ(wide, c.wide);
        // Drawn into the image at their place relative to the frame; the mask is not drawn.
        ASSERT_EQ(view.DrawnIds(), (std::vector<int32_t>{Id("PBACK"), Id("ITEM"), Id("MOVED")}));
        // Places count from the frame's corner (100, 50). PBACK lands at 104 - 100 = 4, ITEM at 70
        // - 50 = 20 down, and MOVED, with its offset of 5 and 6, at 130 + 5 - 100 = 35 and 80 + 6
        // - 50 = 36.
        EXPECT_EQ(view.drawn[0].matrix.tx(), 4);
        EXPECT_EQ(view.drawn[1].matrix.ty(), 20);
        EXPECT_EQ(view.drawn[2].matrix.tx(), 35);
        EXPECT_EQ(view.drawn[2].matrix.ty(), 36);
        EXPECT_TRUE(view.drawn[0].intoImage);
    }
}

// A backdrop of any other size, or a frame picture the layer does not have, gives no image and
// leaves the caller's values alone.
TEST_F(AdventureQueryTest, NoZoomImageForAnOddBackdropOrAMissingFrame)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Popup ID="P"><Object ID="PBACK" x="104" y="54"/></Popup>)");
    Set("P", VISIBLE);
    Set("PBACK", VISIBLE);
    view.AddPicture(IMG_ZOOM_CIRCLE, 300, 300);
    const QGRect callers{1, 2, 3, 4};
    // Each pass has one reason to fail. At height 301 the frame picture is there but the size fits
    // no frame; at 300 the size fits and the picture is taken away.
    for (int height : {301, 300}) {
        SCOPED_TRACE(height);
        view.AddPicture(Id("PBACK"), 300, height);
        if (height == 300)
            view.pictures.erase(IMG_ZOOM_CIRCLE);
        Refresh();
        // Values that rendering would not produce, so a partial write before the failure shows up.
        QGRect frame = callers;
        int32_t frameId = 77;
        bool wide = true;
        EXPECT_EQ(scene->RenderPopup(view, frame, frameId, wide), nullptr);
        EXPECT_EQ(frame, callers);
        EXPECT_EQ(frameId, 77);
        EXPECT_TRUE(wide);
    }
    // Without an open popup there is nothing to render either.
    Set("P", INVISIBLE);
    Refresh();
    QGRect frame{};
    int32_t frameId = 0;
    bool wide = false;
    EXPECT_EQ(scene->RenderPopup(view, frame, frameId, wide), nullptr);
}

TEST_F(AdventureQueryTest, DropsLandOnTheTopmostTargetWhoseShapeMeetsTheHand)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="LOW" x="100" y="100"/><Object ID="HIGH" x="100" y="100"/>
            <Object ID="MOVED" x="100" y="100"/>)");
    for (const char* name : {"LOW", "HIGH", "MOVED"})
        view.AddPicture(Id(name), 20, 20);
    // Rows 0 to 9 of HIGH become transparent, which leaves its lower half as its shape.
    view.ClearPicture(Id("HIGH"), {0, 0, 20, 10});
    Set("LOW", ACTIVE_PUZZLE);
    Set("HIGH", ACTIVE);
    // MOVED comes last in the file and so lies on top at every point tried below, but an object in
    // this state is not a drop target.
    Set("MOVED", ACTIVE_POSITION);
    Refresh();
    // Fully opaque pixels, so the whole square counts as the hand. A row is 10 pixels of 4 bytes,
    // hence the 40.
    std::vector<uint32_t> pixels(10 * 10, 0xFF000000u);
    CQGBitMask hand;
    CQGBitMask::Build(10, 10, &hand, reinterpret_cast<const uint8_t*>(pixels.data()), 40, 100);
    // The hand's 10 x 10 square over the top half of the objects misses HIGH's transparent half.
    EXPECT_EQ(Name(scene->FindObjectUnderMask(hand, view, 100, 95)), "LOW");
    // The hand now covers rows 105 to 114, which meet HIGH's opaque rows from 110 on. Ten pixels
    // higher it ended at row 104, over the clear half, and the drop fell through to LOW.
    EXPECT_EQ(Name(scene->FindObjectUnderMask(hand, view, 100, 105)), "HIGH");
    EXPECT_EQ(Name(scene->FindObjectUnderMask(hand, view, 200, 200)), "none");
    EXPECT_EQ(Name(scene->FindObjectUnderMask(hand, view, 110, 110)), "HIGH");
    // Masks are made once per object (MOVED, being moved, gets none).
    EXPECT_EQ(view.masksMade, 2);
}

// Of two enabled hidden-object exits over the point only the later one of the file is found and
// announced as active; the earlier is announced inactive. Announcements follow changes only.
TEST_F(AdventureQueryTest, OnlyTheLastEnabledHiddenObjectExitIsLive)
{
    // BMF and OSC overlap from 100 to 200. GATE is not set yet, so the condition with != holds and
    // the one with == does not: OSC starts enabled and SJA disabled.
    Load(R"(<Object ID="BACK" x="0" y="0"/>
            <Navigate Destination="BMF" Left="0" Top="0" Right="200" Bottom="200"/>
            <Navigate Destination="OSC" Left="100" Top="100" Right="300" Bottom="300" Condition="GATE != TRUE"/>
            <Navigate Destination="OSA" Direction="RIGHT" Type="ADVENTURE"/>
            <Navigate Destination="SJA" Direction="PUZZLE" Type="ADVENTURE" Condition="GATE == TRUE"/>)",
         R"(<Event Type="NAV_ACTIVE" TargetID="OSA"><Transition ID="SEEN_OSA" Next="TRUE"/></Event>
            <Event Type="NAV_ACTIVE"><Action Type="PLAY_SOUND" ItemID="NOT_ANNOUNCED"/></Event>)"
         + [] {
               // Gives every exit one event for becoming active and one for becoming inactive,
               // each with a sound named after it. The event without a TargetID above must not
               // answer for any exit, so its sound may not turn up.
               std::string events;
               for (const char* code : {"BMF", "OSC", "OSA", "SJA"}) {
                   events += std::string(R"(<Event Type="NAV_ACTIVE" TargetID=")") + code +
                             R"("><Action Type="PLAY_SOUND" ItemID="ACTIVE_)" + code + R"("/></Event>)";
                   events += std::string(R"(<Event Type="NAV_INACTIVE" TargetID=")") + code +
                             R"("><Action Type="PLAY_SOUND" ItemID="INACTIVE_)" + code + R"("/></Event>)";
               }
               return events;
           }());
    profile.RegisterLayer(&layer);
    Refresh();
    scene->UpdateConditions(view, profile.GetConditionContext());
    EXPECT_EQ(Name(nullptr), "none");
    EXPECT_EQ(scene->FindNavigationAt(150, 150)->m_destination, "OSC");
    // Inside the rectangle of BMF alone. Its own condition does not stop it; the enabled OSC later
    // in the file does.
    EXPECT_EQ(scene->FindNavigationAt(50, 50), nullptr);
    // OSA has no rectangle in the file; its direction RIGHT is enough to give it an area at the
    // right side.
    EXPECT_EQ(scene->FindNavigationAt(950, 400)->m_destination, "OSA");
    EXPECT_EQ(scene->FindHogNavigation()->m_destination, "OSC");
    EXPECT_EQ(scene->FindPuzzleNavigation(), nullptr);
    EXPECT_TRUE(scene->FireNavigationEvents(profile, false));
    // The exits are walked from the last in the file to the first, and the first walk announces
    // each of them, the inactive ones included.
    EXPECT_EQ(Announced(), (std::vector<std::string>{"INACTIVE_SJA", "ACTIVE_OSA", "ACTIVE_OSC", "INACTIVE_BMF"}));
    layer.received.clear();
    // Nothing changed since the last walk, so there is nothing to announce and the result is
    // false.
    EXPECT_FALSE(scene->FireNavigationEvents(profile, false));
    EXPECT_TRUE(layer.received.empty());

    // The gate closes the later exit: the earlier one becomes the live one.
    Set("GATE", STATE_TRUE);
    scene->UpdateConditions(view, profile.GetConditionContext());
    EXPECT_EQ(scene->FindNavigationAt(150, 150)->m_destination, "BMF");
    // Both BMF and SJA cover this point now, and the later one of the file wins. SJA has no
    // rectangle either, and its area does not reach (150, 150).
    EXPECT_EQ(scene->FindNavigationAt(50, 50)->m_destination, "SJA");
    EXPECT_EQ(scene->FindPuzzleNavigation()->m_destination, "SJA");
    scene->FireNavigationEvents(profile, false);
    // OSA stayed active and is not announced again; the other three changed.
    EXPECT_EQ(Announced(), (std::vector<std::string>{"ACTIVE_SJA", "INACTIVE_OSC", "ACTIVE_BMF"}));
    profile.UnregisterLayer(&layer);
}

// An event that refreshes the scene and walks the exits again while they are being announced
// changes nothing about the outer walk: each exit is announced once and the walk ends.
TEST_F(AdventureQueryTest, AnnouncingExitsSurvivesARefreshFromItsOwnEvents)
{
    std::string events;
    // Each event both changes a state and plays a sound. The sound calls the layer, which is how
    // the handler below gets to run in the middle of the walk.
    for (const char* code : {"OSA", "PAB", "BPG"})
        events += std::string(R"(<Event Type="NAV_ACTIVE" TargetID=")") + code + R"("><Transition ID="SEEN_)" +
                  code + R"(" Next="TRUE"/><Action Type="PLAY_SOUND" ItemID=")" + code + R"("/></Event>)";
    Load(R"(<Object ID="BACK" x="0" y="0"/><Navigate Destination="OSA" Type="ADVENTURE"/>
            <Navigate Destination="PAB" Type="ADVENTURE"/><Navigate Destination="BPG" Type="ADVENTURE"/>)",
         events);
    int depth = 0;
    // Re-enters the model from inside an announcement with the calls that touch its exits and
    // objects. The nested walk may itself announce an exit and so come back here, and the depth
    // counts how far this goes.
    layer.onAction = [&](const EventAction&) {
        ++depth;
        scene->RefreshFromState(profile);
        scene->UpdateConditions(view, profile.GetConditionContext());
        scene->FireNavigationEvents(profile, false);
        bool chargeable = false;
        int32_t item = -1;
        HintKind kind = HINT_NONE;
        scene->FindHintTarget(profile, {}, chargeable, item, kind);
        --depth;
    };
    profile.RegisterLayer(&layer);
    Refresh();
    scene->UpdateConditions(view, profile.GetConditionContext());
    EXPECT_TRUE(scene->FireNavigationEvents(profile, false));
    // Last exit first, and each name once, even though every announcement started another walk.
    EXPECT_EQ(Announced(), (std::vector<std::string>{"BPG", "PAB", "OSA"}));
    // Back at zero, so each handler call that began has also finished.
    EXPECT_EQ(depth, 0);
    for (const char* name : {"SEEN_OSA", "SEEN_PAB", "SEEN_BPG"})
        EXPECT_EQ(profile.GetState(Id(name)), STATE_TRUE);
    profile.UnregisterLayer(&layer);
}

TEST_F(AdventureQueryTest, AnimationsRunTheLayersProcessorWhileTheirConditionHolds)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Animation ID="ANI_LAMP" Condition="LIGHT == TRUE"/>
            <Animation ID="ANI_MISSING"/><Animation Condition="BROKEN ("/>)");
    CQGAnimationCover lamp(5, 0, 0);
    lamp.SetId(Id("ANI_LAMP"));
    CQGAnimationCover unnamed(6, 0, 0);
    view.processors[Id("ANI_LAMP")] = &lamp;
    // Stored under -1, the identifier of an Animation without an ID, so a careless lookup would
    // find this processor and hide it.
    view.processors[-1] = &unnamed;
    Refresh();
    scene->UpdateConditions(view, profile.GetConditionContext());
    const auto& animations = scene->GetAnimations();
    EXPECT_FALSE(animations[0]->m_enabled);
    EXPECT_FALSE(lamp.IsVisible());
    // No condition means enabled, and having no processor in the layer does not change that.
    EXPECT_TRUE(animations[1]->m_enabled);
    // The condition text cannot be parsed, and such a condition counts as not fulfilled.
    EXPECT_FALSE(animations[2]->m_enabled);
    // An Animation without an ID leaves the layer's processors without one alone.
    EXPECT_TRUE(unnamed.IsVisible());
    Set("LIGHT", STATE_TRUE);
    scene->UpdateConditions(view, profile.GetConditionContext());
    EXPECT_TRUE(animations[0]->m_enabled);
    EXPECT_TRUE(lamp.IsVisible());
}

// The hint passes in their priority order: each row is found while the rows above it are done.
TEST_F(AdventureQueryTest, HintPassesFindTargetsInPriorityOrder)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/>
            <Object ID="TALK" x="0" y="0"/><Object ID="INFO" x="0" y="0"/><Object ID="CAM" x="0" y="0"/>
            <Object ID="PUZ" x="0" y="0"/><Object ID="OPENER" x="0" y="0"/><Object ID="BOX" x="0" y="0"/>
            <Object ID="PICK" x="0" y="0"/>
            <Popup ID="P"><Object ID="PBACK" x="0" y="0"/><Object ID="PITEM" x="0" y="0"/></Popup>
            <Popup ID="Q"><Object ID="QBACK" x="0" y="0"/></Popup>)",
         R"(<Event Type="CLICK" TargetID="OPENER"><Transition ID="P" Next="VISIBLE"/></Event>
            <Event Type="DROP" TargetID="BOX" Condition="HELD == KEY"><Transition ID="KEY" Next="UTILIZED"/>
                                                                       <Transition ID="BOX" Next="VISIBLE"/></Event>)");
    // All candidates are available at once, so the order in which they are found is the priority
    // and not a matter of timing.
    Set("TALK", ACTIVE_TALK);
    Set("INFO", ACTIVE_INFO);
    Set("CAM", ACTIVE_CAMERA);
    Set("PUZ", ACTIVE_ROTATE);
    Set("OPENER", ACTIVE_ZOOM);
    Set("BOX", ACTIVE_PUZZLE);
    Set("PICK", ACTIVE);
    Set("PBACK", VISIBLE);
    Set("PITEM", ACTIVE);
    // OTHER is of no use anywhere and comes first, so the search has to go past it to KEY and
    // report that one.
    const std::vector<int32_t> items{Id("OTHER"), Id("KEY")};
    // One row per hint pass: what must be found, and the change that uses the target up so that
    // the next row gets its turn. OPENER itself stays active throughout; it is done once PITEM is
    // gone, because opening P then leads to nothing. INFO keeps its state as well and is done by
    // being marked as seen.
    struct Step {
        const char* found;
        HintKind kind;
        bool chargeable;
        const char* item;
        std::function<void()> thenDone;
    } steps[] = {
        {"PICK", HINT_PICKUP, true, nullptr, [&] { Set("PICK", INVISIBLE); }},
        {"BOX", HINT_USE, true, "KEY", [&] { Set("BOX", VISIBLE); }},
        {"OPENER", HINT_ZOOM, false, nullptr, [&] { Set("PITEM", INVISIBLE); }},
        {"PUZ", HINT_PUZZLE, true, nullptr, [&] { Set("PUZ", VISIBLE_ROTATE); }},
        {"CAM", HINT_ZOOM, true, nullptr, [&] { Set("CAM", VISIBLE); }},
        {"INFO", HINT_ZOOM, true, nullptr, [&] { profile.SetInfoSeen(Id("INFO")); }},
        {"TALK", HINT_USE, false, nullptr, [&] { Set("TALK", VISIBLE); }},
        {"none", HINT_NONE, false, nullptr, [] {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.found);
        Refresh();
        // The outputs start with wrong values, so each search has to write them, also when it
        // finds nothing: the last row expects false and -1.
        bool chargeable = !step.chargeable;
        int32_t item = 99;
        HintKind kind = HINT_NONE;
        EXPECT_EQ(Name(scene->FindHintTarget(profile, items, chargeable, item, kind)), step.found);
        EXPECT_EQ(kind, step.kind);
        EXPECT_EQ(chargeable, step.chargeable);
        EXPECT_EQ(item, step.item ? Id(step.item) : -1);
        step.thenDone();
    }
    // BOX accepts a drop only while HELD is KEY, so the search has to test the items as if they
    // were held. Nothing of that may remain in the profile afterwards.
    EXPECT_EQ(profile.GetGlobal(Id("HELD")), -1);
}

// While a zoom view is open, openers are not offered, and what lies outside the view is not
// in view.
TEST_F(AdventureQueryTest, NoZoomHintWhileAZoomViewIsOpen)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="OPENER" x="0" y="0"/><Object ID="TALK" x="0" y="0"/>
            <Popup ID="P"><Object ID="PBACK" x="0" y="0"/><Object ID="PITEM" x="0" y="0"/></Popup>
            <Popup ID="Q"><Object ID="QBACK" x="0" y="0"/><Object ID="QTALK" x="0" y="0"/></Popup>)",
         R"(<Event Type="CLICK" TargetID="OPENER"><Transition ID="P" Next="VISIBLE"/></Event>)");
    Set("OPENER", ACTIVE_ZOOM);
    Set("TALK", ACTIVE_TALK);
    Set("PITEM", ACTIVE_POINT);
    Set("Q", VISIBLE);
    Set("QTALK", ACTIVE_TALK);
    Refresh();
    bool chargeable = true;
    int32_t item = 0;
    HintKind kind = HINT_NONE;
    // TALK is active too but lies outside the open view Q, and OPENER is not offered meanwhile, so
    // the object in the view is the one left.
    EXPECT_EQ(Name(scene->FindHintTarget(profile, {}, chargeable, item, kind)), "QTALK");
    Set("QTALK", VISIBLE);
    Refresh();
    // PITEM still waits behind OPENER, yet the open view keeps that hint back until Q is closed.
    EXPECT_EQ(Name(scene->FindHintTarget(profile, {}, chargeable, item, kind)), "none");
    Set("Q", INVISIBLE);
    Refresh();
    // Both OPENER and TALK qualify now, and openers come before talking.
    EXPECT_EQ(Name(scene->FindHintTarget(profile, {}, chargeable, item, kind)), "OPENER");
    std::set<int32_t> popups;
    scene->CollectZoomTargets(profile, popups);
    // P is in the set because a click on OPENER would show it; no event opens Q.
    EXPECT_EQ(popups, std::set<int32_t>{Id("P")});
}

TEST_F(AdventureQueryTest, GlintsSparkleOnUsableObjectsWhileAutoHintsAreOn)
{
    // One object should sparkle. KEY is active and in view; LAMP is merely visible, POINT is in a
    // state that gets no glint, READ has been seen already, and PKEY lies in a popup that is
    // closed.
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="KEY" x="10" y="20"/><Object ID="LAMP" x="0" y="0"/>
            <Object ID="POINT" x="0" y="0"/><Object ID="READ" x="0" y="0"/>
            <Popup ID="P"><Object ID="PBACK" x="0" y="0"/><Object ID="PKEY" x="0" y="0"/></Popup>)");
    view.AddPicture(Id("KEY"), 30, 40);
    Set("KEY", ACTIVE);
    Set("LAMP", VISIBLE);
    Set("POINT", ACTIVE_POINT);
    Set("READ", ACTIVE_INFO);
    profile.SetInfoSeen(Id("READ"));
    Set("PKEY", ACTIVE);
    profile.SetAutoHints(true);
    Refresh();
    scene->UpdateGlints(view, profile);
    ASSERT_EQ(view.glints.size(), 1u);
    EXPECT_EQ(Object("KEY").m_glint, view.glints[0].get());
    ASSERT_EQ(view.glintCalls.size(), 1u);
    EXPECT_EQ(view.glintCalls[0].what, "show");
    // The glint covers the object's picture: from (10, 20) to 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(view.glintCalls[0].rect, (QGRect{10, 20, 40, 60}));
    // Kept while eligible; hidden when the object is used up, when a zoom view opens, when auto
    // hints are off.
    view.glintCalls.clear();
    scene->UpdateGlints(view, profile);
    // A second update reuses the glint instead of making another.
    EXPECT_EQ(view.glints.size(), 1u);
    // Every pass first restores a state in which KEY would sparkle and then applies one change, so
    // each reason to hide is tested alone. No update runs between the two, so the later passes
    // expect the one hide call on a glint that is already hidden.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { Set("P", VISIBLE); }, [&] { profile.SetAutoHints(false); }, [&] { Set("KEY", INVISIBLE); }}) {
        Set("P", INVISIBLE);
        Set("KEY", ACTIVE);
        profile.SetAutoHints(true);
        change();
        Refresh();
        view.glintCalls.clear();
        scene->UpdateGlints(view, profile);
        ASSERT_EQ(view.glintCalls.size(), 1u);
        EXPECT_EQ(view.glintCalls[0].what, "hide");
    }
}

// The glints belong to the layer; when it goes, the model forgets them, whichever goes first.
TEST_F(AdventureQueryTest, AViewThatGoesTakesItsGlintsAlong)
{
    Load(R"(<Object ID="BACK" x="0" y="0"/><Object ID="KEY" x="10" y="20"/>)");
    Set("KEY", ACTIVE);
    profile.SetAutoHints(true);
    Refresh();
    {
        // Lives in this block alone, so the model meets the end of a view while it still holds a
        // pointer to one of its glints.
        FakeSceneView layerView;
        scene->UpdateGlints(layerView, profile);
        EXPECT_NE(Object("KEY").m_glint, nullptr);
    }
    EXPECT_EQ(Object("KEY").m_glint, nullptr);
    // A model going first leaves the view nothing to clear.
    auto other = std::make_unique<FakeSceneView>();
    scene->UpdateGlints(*other, profile);
    EXPECT_NE(Object("KEY").m_glint, nullptr);
    // A second view takes over: the first one's glints are forgotten.
    scene->UpdateGlints(view, profile);
    // The glint of the new view replaces the old pointer, although the old view is still alive.
    EXPECT_EQ(Object("KEY").m_glint, view.glints.back().get());
    // The end of the former view must not clear a pointer that by now belongs to another view.
    other.reset();
    EXPECT_NE(Object("KEY").m_glint, nullptr);
    // Here the model goes before the view it last used, the opposite order to the block above.
    scene.reset();
}

} // namespace
