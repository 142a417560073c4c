/*
 * Checks the panel below the scene: how a list entry is worded, how it changes as objects are
 * found, and where a click leads back to the adventure. The wording comes from a static function
 * that walks a chain of objects sharing a name, so it is tested on hand-built chains without a
 * screen. The other tests enter a real scene, click, and read the panel's text and line effects or
 * the screen that ends up on top.
 */
#include "game/screens/hidden_object/CGameUIBottomLayer.h"

#include "HogScreenFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "game/screens/adventure/CGameAdventureScreen.h"

namespace {

using BottomPanel = HogScreenFixture;

// A name shared by three objects; which of them are still there and which lie in a popup.
struct Chain {
    // The links and popup pointers lead to members of this same Chain, so a copied one would still
    // point into its source. The test table builds each chain in place and reads it by reference.
    CSceneObject objects[3];
    CPopupScene popup{nullptr};
    Chain(bool visible0, bool visible1, bool visible2, bool popup0, bool popup2)
    {
        const bool visible[3] = {visible0, visible1, visible2};
        for (int i = 0; i < 3; ++i) {
            objects[i].m_displayName = "Cup";
            objects[i].m_visible = visible[i];
            if (i < 2)
                objects[i].m_nextInstance = &objects[i + 1];
        }
        if (popup0)
            objects[0].m_popup = &popup;
        if (popup2)
            objects[2].m_popup = &popup;
    }
};

} // namespace

// The number shown is that of the objects still visible, but when none is left it returns to the
// full count: three hidden cups read "Cup (3)" with 0 remaining. A name without further instances
// gets no number.
TEST(BottomPanelEntry, ASharedNameShowsWhatIsLeftAndAPopupEntryIsMarked)
{
    struct Case {
        Chain chain;
        const char* text;
        int remaining;
        bool inPopup;
    } cases[] = {
        {Chain(true, true, true, false, false), "Cup (3)", 3, false},
        {Chain(false, true, true, false, false), "Cup (2)", 2, false},
        {Chain(false, false, false, false, false), "Cup (3)", 0, false},
        // The first in a popup counts only while it is there; a later one while it is there.
        {Chain(true, true, true, true, false), "Cup (3)", 3, true},
        {Chain(false, true, true, true, false), "Cup (2)", 2, false},
        {Chain(false, true, true, false, true), "Cup (2)", 2, true},
        {Chain(false, true, false, false, true), "Cup (1)", 1, false},
    };
    for (const Case& c : cases) {
        const CHogListEntry e = CGameUIBottomLayer::FormatEntry(&c.chain.objects[0]);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.fullText, "Cup (3)");
        EXPECT_EQ(e.count, 3);
        EXPECT_EQ(e.remaining, c.remaining) << c.text;
        EXPECT_EQ(e.inPopup, c.inPopup) << c.text;
    }
    CSceneObject single;
    single.m_displayName = "Hat";
    EXPECT_EQ(CGameUIBottomLayer::FormatEntry(&single).text, "Hat");
    EXPECT_EQ(CGameUIBottomLayer::FormatEntry(&single).count, 1);
    // A null object gives an entry with a count of 0, so an empty slot needs no check by the
    // caller.
    EXPECT_EQ(CGameUIBottomLayer::FormatEntry(nullptr).count, 0);
}

TEST_F(BottomPanel, ATwinCountsDownWithAPulseAndIsStruckThroughWhenBothAreFound)
{
    CGameAdventureHOGScreen* screen = Enter("BMF");
    CGameAdventureUIBottomLayer* panel = screen->m_bottomLayer;
    int entry = -1;
    // The deal decides which slot holds the twin, so it is recognised by its link to a further
    // instance.
    for (int i = 0; i < kHogFindSlotCount; ++i)
        if (screen->m_sceneLayer->m_findSlots[i] && screen->m_sceneLayer->m_findSlots[i]->m_nextInstance)
            entry = i;
    ASSERT_NE(entry, -1);
    CQGAnimationEffect* text = panel->m_textEffects[entry];
    CQGAnimationEffect* line = panel->m_lineEffects[entry];
    ASSERT_TRUE(text && line);
    EXPECT_EQ(text->m_text, "Glove (2)");
    EXPECT_FALSE(line->m_started);

    CSceneObject* first = screen->m_sceneLayer->m_findSlots[entry];
    ClickObject(first);
    EXPECT_EQ(text->m_text, "Glove (1)");
    EXPECT_TRUE(text->IsRunning());
    EXPECT_FALSE(line->m_started);
    Frames(1000);
    ClickObject(first->m_nextInstance);
    // Nothing is left now, so the text goes back to its full count, the one the strike line is
    // measured for.
    EXPECT_EQ(text->m_text, "Glove (2)");
    EXPECT_TRUE(line->m_started);
    Frames(600);
    EXPECT_EQ(text->m_alpha, 128);

    // The strike line is the right-hand part of the line picture, as wide as the full text.
    CQGImageText* font = engine->GetDisplay()->GetFont(FONT_BEIGE_BOTTOM);
    ASSERT_NE(font, nullptr);
    const int tw = font->MeasureWidth("Glove (2)");
    const CQGImageInfo picture = panel->GetImageInfo(IMG_FOUND_LINE);
    // A text as wide as the picture or wider would leave no left part to cut off. With a picture
    // 300 wide and a text 90 wide, the source runs from 210 to 300.
    ASSERT_LT(tw, picture.width);
    EXPECT_EQ(line->m_sourceRect, (QGRect{picture.width - tw, 0, picture.width, picture.height}));
}

TEST_F(BottomPanel, TheBandLeadsBackBetweenItsEdgesOnly)
{
    // Both ends count as inside: x from 132 to 892, y from 680 on. One pixel further left, right
    // or up is outside.
    struct Case {
        int x, y;
        bool back;
    } cases[] = {{132, 680, true}, {892, 767, true}, {131, 700, false}, {893, 700, false}, {500, 679, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CGameAdventureUIBottomLayer::InBackArea(c.x, c.y), c.back) << c.x << "," << c.y;

    // The same band on a live screen: the click leaves OSC, and after the change the adventure
    // stands in BMB.
    Enter("OSC");
    Click(500, 700);
    Frames(1500);
    auto* adventure = dynamic_cast<CGameAdventureScreen*>(engine->GetTopScreen());
    ASSERT_NE(adventure, nullptr);
    EXPECT_EQ(adventure->GetSceneCode(), "BMB");
}
