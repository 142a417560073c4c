/*
 * Builds a small scene with the inventory bar in it, sends pointer events and frame time through
 * the engine, and checks what the bar, the hand and the profile then hold. The profile is filled
 * before the scene opens, because the bar takes its items and scroll from there. Waits are given
 * in milliseconds and belong to what is tested: a slide, a flight or a pause has to be over, or
 * still under way, when the next check runs. The last test plays the same actions on the demo's
 * own screen.
 */
#include "game/screens/adventure/CGameAdventureUILayer.h"

#include <string>
#include <vector>

#include "AdventureSceneFixture.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/shared/CHintTextAniEffect.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "game/content/CUserData.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"

namespace {

// The order matters: items are added from the front, so with two items INV_BRASSKEY is in slot 0
// and INV_FUSE in slot 1. Twelve entries are two more than the ten cells in view, which leaves
// room to scroll.
const char* const kItems[] = {"INV_BRASSKEY",  "INV_FUSE",      "INV_SUNDIAL",       "INV_HOURGLASS",
                              "INV_POCKETWATCH", "INV_PENDULUMCLOCK", "INV_MECHANICALCLOCK", "INV_DIGITALCLOCK",
                              "INV_KETTLE",    "INV_SCROLL",    "INV_STARCHART",     "INV_PORTRAIT"};

class InventoryBar : public AdventureSceneFixture {
protected:
    // The scene: a backdrop and a box at (500, 300)-(600, 400).
    void OpenScene(int items = 0, int scroll = 0, bool locked = true)
    {
        // The profile has to be complete before Open, since the bar restores itself from it.
        for (int i = 0; i < items; ++i)
            profile->AddInventoryItem(Id(kItems[i]), 1);
        profile->SetInventoryScroll(scroll);
        // With the lock on, tests press a cell straight away. With it off, they first bring the
        // pointer to the bottom of the screen and wait for the bar to come up.
        profile->SetInventoryLocked(locked);
        Picture("IMG_TST_BACK", 1024, 768);
        Picture("IMG_TST_BOX", 100, 100);
        // The backdrop fills the screen but is merely VISIBLE. The box is ACTIVE, and it is the
        // target the drop tests expect.
        Set("TST_BACK", VISIBLE);
        Set("TST_BOX", ACTIVE);
        Open("<Object ID=\"TST_BACK\" x=\"0\" y=\"0\" ImageID=\"IMG_TST_BACK\"/>"
             "<Object ID=\"TST_BOX\" x=\"500\" y=\"300\" ImageID=\"IMG_TST_BOX\"/>");
    }
    // A child that is missing counts as disabled.
    bool Enabled(int id) const { return bar->FindChild(id) && bar->FindChild(id)->IsEnabled(); }
    // The screen point of cell k while the bar is shown.
    static int CellX(int k) { return 219 + 65 * k; }
    // This gives 710. With CellX the second cell is pressed at (219 + 65, 710) = (284, 710).
    static constexpr int kCellY = 668 + 42;
    void PointerTo(int x, int y)
    {
        // The pointer is placed before the event goes out, so that both give the same position.
        PointAt(x, y);
        engine->OnMouseMove(0, x, y);
    }
    void PressAt(int x, int y)
    {
        PointerTo(x, y);
        // The first argument is 1 while the button is down, as in the drag moves below, and 0 for
        // a free move or a release.
        engine->OnLButtonDown(1, x, y);
    }
    void ReleaseAt(int x, int y)
    {
        // No move event is sent here, so a test that drags has to send its last move to this point
        // itself.
        PointAt(x, y);
        engine->OnLButtonUp(0, x, y);
    }
};

} // namespace

// The largest scroll is the number of items less ten, and at least 0. The left arrow works when
// the scroll is above 0, the right one when it is below that maximum.
TEST_F(InventoryBar, RestoresItsScrollWithinTheItemsAndEnablesTheArrows)
{
    struct Case {
        int items, scroll;
        int restored;
        bool left, right;
    };
    // Twelve items allow a scroll of 2, so a stored 7 comes back as 2 with nothing further right.
    // Five items fit in the row, so 7 becomes 0 and both arrows are off. Eleven items at 0 leave
    // one cell to go to the right.
    const Case cases[] = {{12, 7, 2, true, false}, {5, 7, 0, false, false}, {10, 0, 0, false, false},
                          {11, 0, 0, false, true}, {12, 1, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // Without this the items of the previous case would be added to.
        profile->ClearInventory();
        for (int i = 0; i < c.items; ++i)
            profile->AddInventoryItem(Id(kItems[i]), 1);
        profile->SetInventoryScroll(c.scroll);
        // A bar alone, as the screen makes it.
        CGameAdventureUILayer* alone = host->AddLayer(std::make_unique<CGameAdventureUILayer>(nullptr, nullptr));
        host->ActivateLayers(engine->GetGameTime());
        // Enabled looks at bar, so it has to point at the layer under test.
        bar = alone;
        EXPECT_EQ(alone->GetScroll(), c.restored);
        EXPECT_EQ(Enabled(BTN_LEFTARROW), c.left);
        EXPECT_EQ(Enabled(BTN_RIGHTARROW), c.right);
        // Saving writes the corrected scroll back, so the 7 of the first case becomes 2 in the
        // profile, and the item list must neither grow nor shrink.
        alone->SaveToProfile();
        EXPECT_EQ(profile->GetInventory().size(), size_t(c.items));
        EXPECT_EQ(profile->GetInventoryScroll(), c.restored);
        // From here until the next pass sets it again, bar must not be used.
        Remove(alone);
    }
}

// A scroll of 1 is needed here: it enables the left arrow and gives the click a step to make.
TEST_F(InventoryBar, ThePointerMovedFromTheBarOntoAnArrowKeepsItUpForTheClick)
{
    OpenScene(12, 1, false);
    PointerTo(CellX(3), 760);
    Frames(600);
    ASSERT_EQ(bar->GetCurrentTop(), bar->GetShownTop());
    // The arrow is measured once the bar is at its shown top, because its place on the screen
    // depends on the bar's.
    const QGRect arrow = bar->FindChild(BTN_LEFTARROW)->GetDrawnRect();
    const int x = (arrow.left + arrow.right) / 2, y = (arrow.top + arrow.bottom) / 2;
    PointerTo(x, y);
    Frames(600);
    // If the bar had begun to sink while the pointer rested on the arrow, the press below would
    // miss it.
    EXPECT_EQ(bar->GetCurrentTop(), bar->GetShownTop());
    PressAt(x, y);
    Frames(50);
    ReleaseAt(x, y);
    Frames(100);
    EXPECT_EQ(bar->GetScroll(), 0);
}

// Twelve items at scroll 2 stand at the end of the row. Taking one leaves eleven, whose largest
// scroll is 1, so the bar must step back by one.
TEST_F(InventoryBar, RemovingTheLastItemWhileScrolledScrollsBackSlowly)
{
    OpenScene(12, 2);
    const QGRect before = bar->GetSlots()[0].iconRect;
    bar->RemoveItemWithFlight(Id(kItems[11]), 0, 1.0f, 500, 300);
    // The scroll has its new value at once, while the icons still travel there over the next
    // frames. Mode 1 marks that travel and 0 its end.
    EXPECT_EQ(bar->GetScroll(), 1);
    EXPECT_EQ(bar->GetSlotAnimMode(), 1);
    EXPECT_EQ(profile->GetState(Id(kItems[11])), UTILIZED);
    // At scroll 1 of at most 1 there is still a cell to the left and none to the right.
    EXPECT_TRUE(Enabled(BTN_LEFTARROW));
    EXPECT_FALSE(Enabled(BTN_RIGHTARROW));
    Frames(1000);
    EXPECT_EQ(bar->GetSlotAnimMode(), 0);
    // One step less of scroll moves the icons one cell, 65 pixels, to the right.
    EXPECT_EQ(bar->GetSlots()[0].iconRect.left, before.left + 65);
    // A copy of an item that is not in the bar is not taken.
    bar->RemoveItemWithFlight(Id(kItems[11]), 0, 1.0f, 500, 300);
    // Twelve less the one removed above; the second call must not take another item in its place.
    EXPECT_EQ(bar->CountItems(), 11);
}

// A further copy of an item goes into the slot that already holds it, so the slot index and the
// icon's place stay as they were.
TEST_F(InventoryBar, CopiesRaiseTheCountAndKeepTheIcon)
{
    OpenScene(2);
    const int fuse = bar->FindSlot(Id("INV_FUSE"));
    const QGRect icon = bar->GetSlots()[size_t(fuse)].iconRect;
    // The last argument is the number of copies: 1 on top of the 1 from the profile makes 2.
    EXPECT_EQ(bar->AddItem(Id("INV_FUSE"), false, false, 1), fuse);
    EXPECT_EQ(bar->ShownCount(fuse), 2);
    EXPECT_EQ(bar->GetSlots()[size_t(fuse)].iconRect, icon);
    bar->AddHoldItem(Id("INV_FUSE"));
    EXPECT_EQ(bar->GetHeldItem(), Id("INV_FUSE"));
    // The slot counts the copy in the hand as well, 2 + 1 = 3, while the number shown leaves it
    // out: 3 - 1 = 2.
    EXPECT_EQ(bar->GetSlots()[size_t(fuse)].count, 3);
    // The copy in the hand is not counted in the bar.
    EXPECT_EQ(bar->ShownCount(fuse), 2);
}

TEST_F(InventoryBar, IconsAndCountsByCopiesArrivalAndHand)
{
    OpenScene(1);
    struct Case {
        int count;
        bool arriving, held;
        int alpha, shown;
    };
    // Take the count less one for an arriving copy and less one for a held copy. If at least 1 is
    // left the icon is opaque; a number is shown from 2 upwards. So 3 with one held shows 2, and 2
    // with one held shows no number. With nothing left the icon is hidden while arriving, and
    // faint at 48 while held.
    const Case cases[] = {{1, false, false, 255, 0}, {2, false, false, 255, 2}, {1, true, false, 0, 0},
                          {2, true, false, 255, 0},  {1, false, true, 48, 0},   {2, false, true, 255, 0},
                          {3, false, true, 255, 2}};
    // A slot like the bar's first, at rest in its cell.
    const InventorySlot& first = bar->GetSlots()[0];
    // A slot of its own can take any count and flag without disturbing the bar. It borrows the
    // icon's size and place so that it counts as lying within the row.
    InventorySlot slot;
    slot.itemId = first.itemId;
    slot.iconWidth = first.iconWidth;
    slot.iconHeight = first.iconHeight;
    slot.iconRect = first.iconRect;
    for (const Case& c : cases) {
        slot.count = c.count;
        slot.arriving = c.arriving;
        EXPECT_EQ(CInventorySlotStrip::IconAlphaOf(slot, c.held, false), c.alpha) << c.count << c.arriving << c.held;
        EXPECT_EQ(CInventorySlotStrip::ShownCountOf(slot, c.held), c.shown) << c.count << c.arriving << c.held;
    }
    // The bar's own methods have to agree with the first case: one copy, at rest, not in the hand.
    EXPECT_EQ(bar->IconAlpha(0), 255);
    EXPECT_EQ(bar->ShownCount(0), 0);
    // The loop leaves a count of 3 behind, so the slot is set back to a single resting copy.
    slot.count = 1;
    slot.arriving = false;
    // Beyond the row an icon shows only while the icons move, fading over one cell.
    slot.iconRect.left = 155;
    // The icon now lies just left of the row. At rest it is hidden; while the icons move it is
    // half faded, 255 / 2 rounded down to 127. The place at 805 is its counterpart on the right.
    slot.iconRect.right = 219;
    EXPECT_EQ(CInventorySlotStrip::IconAlphaOf(slot, false, false), 0);
    EXPECT_EQ(CInventorySlotStrip::IconAlphaOf(slot, false, true), 127);
    slot.iconRect.left = 805;
    slot.iconRect.right = 869;
    EXPECT_EQ(CInventorySlotStrip::IconAlphaOf(slot, false, true), 127);
    // This is 55 pixels further out than 155, beyond the fade, so the icon is hidden even while
    // the icons move.
    slot.iconRect.left = 100;
    EXPECT_EQ(CInventorySlotStrip::IconAlphaOf(slot, false, true), 0);
}

// The first release, 100 ms after the press, must not count as a drop. The item stays in the hand
// until a second press and release puts it down.
TEST_F(InventoryBar, AShortClickKeepsTheItemOnThePointerUntilTheNextRelease)
{
    OpenScene(2);
    PressAt(CellX(1), kCellY);
    Frames(100);
    ReleaseAt(CellX(1), kCellY);
    EXPECT_EQ(bar->GetHeldItem(), Id("INV_FUSE"));
    // Checked before the second click, so that the single drop found later is known to come from
    // that one.
    EXPECT_TRUE(RaisedOf(EVENT_DROP).empty());

    PointerTo(550, 350);
    Frames(300);
    PressAt(550, 350);
    Frames(60);
    ReleaseAt(550, 350);
    ASSERT_EQ(RaisedOf(EVENT_DROP).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_DROP)[0].target, Id("TST_BOX"));
}

// Here one press and one release do the whole work, with the button held for 500 ms in between.
TEST_F(InventoryBar, ALongPressIsADragThatDropsWhereItIsReleased)
{
    OpenScene(2);
    PressAt(CellX(0), kCellY);
    Frames(200);
    // The 1 says that the button is still down. The first move leads off the bar, the second into
    // the box, which spans (500, 300) to (600, 400).
    engine->OnMouseMove(1, 400, 500);
    Frames(200);
    engine->OnMouseMove(1, 540, 340);
    Frames(100);
    ReleaseAt(540, 340);
    ASSERT_EQ(RaisedOf(EVENT_DROP).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_DROP)[0].target, Id("TST_BOX"));
}

// The point (300, 200) lies on the backdrop, outside the box, so no object takes the item there.
TEST_F(InventoryBar, AnItemDroppedOnNothingFliesBackAndTheBarWaitsBeforeHiding)
{
    OpenScene(2, 0, false);
    // An unlocked bar has to be called up by the pointer near the bottom edge before a cell can be
    // pressed.
    PointerTo(400, 750);
    Frames(1000);
    ASSERT_EQ(bar->GetCurrentTop(), bar->GetShownTop());
    PressAt(CellX(0), kCellY);
    Frames(400);
    engine->OnMouseMove(1, 300, 200);
    Frames(400);
    ReleaseAt(300, 200);
    // The item leaves the hand at the release, but its slot is kept until the flight back is over.
    // Code that asks whether the hand is free has to look at the slot too.
    EXPECT_EQ(bar->GetHeldItem(), -1);
    EXPECT_EQ(bar->GetHeldSlot(), 0); // the hand is still on its way back
    Frames(400);
    EXPECT_EQ(bar->GetHeldSlot(), -1);
    Frames(1000);
    // By now 1400 ms have passed since the release and the bar still waits. At 1600 ms it has to
    // be on its way out.
    EXPECT_FALSE(bar->IsSlidingOut());
    Frames(200);
    EXPECT_TRUE(bar->IsSlidingOut());
    Frames(1000);
    // The screen is 768 high, so a top of 768 puts the bar wholly below it.
    EXPECT_EQ(bar->GetCurrentTop(), 768);
}

// The bar never slides away under a carried item, so the drop lands where the pointer is.
TEST_F(InventoryBar, ACarriedItemKeepsTheBarUpAndDropsAtThePointer)
{
    OpenScene(0, 0, false);
    bar->AddItemWithFlight(Id("INV_FUSE"), 0, 1.0f, 550, 350);
    // The flight into the bar has to end before the item can be picked up from its cell.
    Frames(1200);
    PressAt(CellX(0), kCellY);
    Frames(400);
    engine->OnMouseMove(1, 520, 320);
    // Far longer than the 1600 ms within which the bar in the test above starts to hide, so the
    // carried item must be what keeps it up.
    Frames(5000);
    EXPECT_EQ(bar->GetCurrentTop(), bar->GetShownTop());
    EXPECT_EQ(bar->GetHandPosition().x, 520);
    // The hand is drawn above the pointer by its offset, yet the drop counts at the pointer
    // itself.
    EXPECT_EQ(bar->GetHandPosition().y, 320 - bar->GetHandOffset());
    ReleaseAt(520, 320);
    ASSERT_EQ(RaisedOf(EVENT_DROP).size(), 1u);
    EXPECT_EQ(RaisedOf(EVENT_DROP)[0].target, Id("TST_BOX"));
}

// The drop handler removes the very item that is being dropped. The bar must cope with losing it
// in the middle of its own release, and must not take a second item or a second copy.
TEST_F(InventoryBar, AnItemUsedUpByItsDropLeavesTheBarOnce)
{
    OpenScene(2);
    // The answer is true for a drop on the box and false for any other event, which leaves those
    // unhandled.
    layer->answer = [&](int32_t type, int32_t target) {
        if (type != EVENT_DROP || target != Id("TST_BOX"))
            return false;
        // The table takes the item away in the drop itself, then marks it used up.
        bar->RemoveItemWithFlight(Id("INV_FUSE"), 0, 1.0f, 550, 350);
        profile->SetState(Id("INV_FUSE"), UTILIZED);
        return true;
    };
    PressAt(CellX(1), kCellY);
    Frames(400);
    engine->OnMouseMove(1, 550, 350);
    Frames(100);
    ReleaseAt(550, 350);
    // Both are clear at once: the item is gone, so there is no flight back to wait for.
    EXPECT_EQ(bar->GetHeldItem(), -1);
    EXPECT_EQ(bar->GetHeldSlot(), -1);
    EXPECT_EQ(bar->ListItemIds(), std::vector<int32_t>{Id("INV_BRASSKEY")});
    EXPECT_EQ(bar->GetSlots()[0].count, 1);
}

// Slots are handed out from 0 upwards. When none is free, adding an item gives -1 and leaves the
// hand empty.
TEST_F(InventoryBar, AFullBarRefusesANewItemAndAnUnknownItemHoldsItsIcon)
{
    OpenScene();
    // An item the catalogue does not know is carried as its icon, at its own size.
    Picture("TST_LOOSE", 40, 30);
    const int slot = bar->AddItem(Id("TST_LOOSE"), false, false, 1);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(bar->GetSlots()[0].HandPicture(), Id("TST_LOOSE"));
    EXPECT_FLOAT_EQ(bar->GetSlots()[0].IconScale(), 1.0f);
    EXPECT_NE(bar->GetSlots()[0].hitMask, nullptr);

    // Slot 0 is taken by the loose item, so the rest are filled from 1. The made-up names have to
    // differ, since a repeated item would join its own slot and not take a new one.
    for (int i = 1; i < kInventorySlots; ++i)
        ASSERT_EQ(bar->AddItem(GetResourceId(("TST_ITEM_" + std::to_string(i)).c_str()), false, true, 1), i);
    EXPECT_EQ(bar->AddItem(Id("TST_ONE_TOO_MANY"), false, false, 1), -1);
    bar->AddHoldItem(Id("TST_ONE_TOO_MANY"));
    EXPECT_EQ(bar->GetHeldItem(), -1);
    // An empty slot still gives a scale of 1.
    InventorySlot none;
    EXPECT_FLOAT_EQ(none.IconScale(), 1.0f);
}

TEST_F(InventoryBar, TheDescriptionShowsTheItemsNameOverThePointer)
{
    OpenScene(2);
    PointerTo(CellX(1), kCellY);
    Frames(200);
    EXPECT_EQ(bar->GetHoveredSlot(), 1);
    EXPECT_TRUE(bar->IsDescriptionShown());
    EXPECT_STREQ(bar->GetDescription()->GetText().c_str(), "Fuse");
    // Two items leave cell 5 empty. The name must vanish with the move itself, before another
    // frame runs.
    PointerTo(CellX(5), kCellY);
    EXPECT_FALSE(bar->IsDescriptionShown());
    EXPECT_EQ(bar->GetHoveredSlot(), -1);
}

// Played in the demo's entrance hall: an item is picked up and flies into the bar, another
// goes into the hand, is carried to the fuse box and used up there; then the hint button points
// at what is worth doing next.
namespace {

class DemoScene : public InventoryBar {
protected:
    CGameAdventureScreen* EnterHall()
    {
        // The states are loaded first, so that the ones set below are not overwritten by them.
        profile->LoadInitialStates();
        Set("AUTOHINT_DIALOG_SHOWN", STATE_TRUE);
        Set("BMB_INTRO", STATE_TRUE);
        profile->SetHintCoins(2);
        auto made = std::make_unique<CGameAdventureScreen>("BMB");
        // SwitchScreen takes the ownership, so the plain pointer is fetched before the move.
        CGameAdventureScreen* screen = made.get();
        engine->SwitchScreen(std::move(made));
        Frames(2000);
        // A fatal ASSERT cannot be used in a function that returns a value, so this check does not
        // stop the test.
        EXPECT_EQ(engine->GetTopScreen(), screen);
        return screen;
    }
};

} // namespace

// Each step needs the state left by the one before it, and the waits let popups and flights finish
// before the next click.
TEST_F(DemoScene, PickCarryUseAndAskForAHint)
{
    CGameAdventureScreen* screen = EnterHall();
    CGameAdventureUILayer* hallBar = screen->m_inventoryBar;
    CGameAdventureLayer* hall = screen->m_sceneLayer;

    Click(170, 350); // the coat: its pocket opens
    Frames(600);
    ASSERT_EQ(hall->GetOpenPopupId(), Id("BMB_COATPOCKET"));
    Click(540, 405); // the fuse flies into the bar
    Frames(100);
    ASSERT_EQ(hallBar->ListItemIds(), std::vector<int32_t>{Id("INV_FUSE")});
    // The item is in the bar's list from the start of its flight; the flag tells that its icon is
    // not there yet.
    EXPECT_TRUE(hallBar->GetSlots()[0].arriving);
    Frames(1200);
    EXPECT_FALSE(hallBar->GetSlots()[0].arriving);
    EXPECT_EQ(profile->GetState(Id("INV_FUSE")), INVENTORY);

    Click(460, 335); // the key goes straight into the hand
    EXPECT_EQ(hallBar->GetHeldItem(), Id("INV_BRASSKEY"));
    Frames(400);
    Click(60, 100); // put down on nothing: it flies back
    Frames(600);
    EXPECT_EQ(hallBar->GetHeldItem(), -1);
    EXPECT_EQ(hallBar->GetHeldSlot(), -1);
    // The first click here put the key down, so it takes a second one on the same spot to close
    // the pocket.
    Click(60, 100); // the pocket closes
    Frames(600);
    ASSERT_EQ(hall->GetOpenPopupId(), -1);

    // The key is dragged from its cell onto the fuse box and used up there.
    PointerTo(400, 750);
    Frames(1000);
    ASSERT_EQ(hallBar->GetCurrentTop(), hallBar->GetShownTop());
    const int keySlot = hallBar->FindSlot(Id("INV_BRASSKEY"));
    ASSERT_NE(keySlot, -1);
    // The cell follows from the slot's position, not from its index in the slot list. Position 1
    // is pressed at 219 + 65 = 284.
    PressAt(219 + 65 * hallBar->GetSlots()[size_t(keySlot)].position, 710);
    Frames(200);
    engine->OnMouseMove(1, 700, 400);
    Frames(200);
    engine->OnMouseMove(1, 865, 310);
    Frames(200);
    ReleaseAt(865, 310);
    Frames(100);
    EXPECT_EQ(profile->GetState(Id("BMB_FUSEBOX_OPEN")), STATE_TRUE);
    EXPECT_EQ(profile->GetState(Id("INV_BRASSKEY")), UTILIZED);
    // Using up the key must leave the fuse alone.
    EXPECT_EQ(hallBar->ListItemIds(), std::vector<int32_t>{Id("INV_FUSE")});
    EXPECT_EQ(hallBar->GetHeldItem(), -1);

    // The hint button: first the live hidden-object exit, free of charge, its flight on the way.
    Frames(3000);
    EXPECT_TRUE(screen->OnCommand(BTN_HINT));
    EXPECT_TRUE(hall->IsHogExitHinted());
    // The two coins from EnterHall are still there, since this hint costs nothing.
    EXPECT_EQ(profile->GetHintCoins(), 2);
    const CQGAnimationEffect* flight = screen->m_buttonLayer->m_hintFlight;
    ASSERT_NE(flight, nullptr);
    EXPECT_TRUE(flight->IsRunning());
    // Keyframes are relative to the effect's offset, so the two are added to get the end point on
    // the screen, (240, 570), which lies on the exit.
    const CQGKeyframe& end = flight->GetKeyframe(flight->GetKeyframeCount() - 1);
    EXPECT_EQ(flight->GetOffsetX() + end.x, 240);
    EXPECT_EQ(flight->GetOffsetY() + end.y, 570);
}
