/*
 * Runs the complete adventure screen inside the engine and checks what it does around the scene:
 * stacking its layers, paying out a reward, asking about automatic hints, pausing and skipping.
 * Profile state is prepared first, because the screen reads it while it is being entered; Enter()
 * then switches to the screen and lets the change finish. After that the tests call the screen's
 * handlers directly and compare its layers, the profile and the engine's screens. Dialog answers
 * are passed straight to OnNotify, so no dialog has to be open.
 */
#include "game/screens/adventure/CGameAdventureScreen.h"

#include "AdventureSceneFixture.h"
#include "game/content/CUserData.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/shared/CGamePausedLayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/shared/CHintZoomLayer.h"

namespace {

// The fixture's profile and loaders, with the screen itself in place of a bare scene layer.
class AdventureScreen : public AdventureSceneFixture {
protected:
    // The screen of a scene without files, switched to as every route into a scene does.
    CGameAdventureScreen* Enter(bool askedAboutHints = true)
    {
        // Without this mark the screen puts its question on top of itself, and the check for the
        // top screen below could not hold.
        if (askedAboutHints)
            profile->SetState(GetResourceId("AUTOHINT_DIALOG_SHOWN"), STATE_TRUE);
        auto made = std::make_unique<CGameAdventureScreen>("TST");
        // Taken before the move, since the engine owns the screen from then on. The pointer is
        // good only until the engine deletes its screens.
        CGameAdventureScreen* screen = made.get();
        engine->SwitchScreen(std::move(made));
        Frames(2000);
        if (askedAboutHints) {
            EXPECT_EQ(engine->GetTopScreen(), screen);
        }
        return screen;
    }
};

} // namespace

TEST_F(AdventureScreen, StacksItsLayersInDrawingOrderAndEntersTheScene)
{
    CGameAdventureScreen* screen = Enter();
    // From the bottom up: the scene lies under everything, and the hint zoom is drawn over all the
    // rest.
    const std::vector<CQGLayer*> expected = {screen->m_sceneLayer,  screen->m_journalElementLayer,
                                             screen->m_pausedLayer, screen->m_inventoryBar,
                                             screen->m_buttonLayer, screen->m_topLayer,
                                             screen->m_hintZoomLayer};
    std::vector<CQGLayer*> layers;
    for (const auto& l : screen->GetLayers())
        layers.push_back(l.get());
    EXPECT_EQ(layers, expected);
    // Entering records the scene twice in the profile, as the current one and as visited.
    EXPECT_EQ(profile->GetGlobal(GetResourceId("SCENE")), GetResourceId("TST"));
    EXPECT_EQ(profile->GetState(GetResourceId("TST_VISITED")), STATE_TRUE);
}

TEST_F(AdventureScreen, AnyCommandFirstStopsARunningHintZoom)
{
    CGameAdventureScreen* screen = Enter();
    screen->m_hintZoomLayer->ShowZoom(true, "look", 7, 1.4f, 1.4f, false, 100, 100);
    Frames(100);
    ASSERT_TRUE(screen->m_hintZoomLayer->IsZooming());
    screen->m_inventoryBar->PinShown();
    // False means that the screen did not take the command. The zoom is stopped and the bar
    // unpinned all the same, so both happen before the command is looked at.
    EXPECT_FALSE(screen->OnCommand(12345));
    EXPECT_FALSE(screen->m_hintZoomLayer->IsZooming());
    EXPECT_FALSE(screen->m_inventoryBar->IsPinned());
}

TEST_F(AdventureScreen, ARewardOfThreeAddsTwoAtOnceAndFliesTheThird)
{
    // The reward has to wait in the profile before Enter(), because entering the scene is what
    // pays it out.
    profile->CompleteHog("BMF", GetResourceId("INV_FUSE"), 3);
    profile->SetRewardStart(240, 570);
    CGameAdventureScreen* screen = Enter();
    CGameAdventureUILayer* bar = screen->m_inventoryBar;
    // Added to the 2000 ms inside Enter(), this leaves the flying copy time to land.
    Frames(1500);
    ASSERT_EQ(bar->ListItemIds(), std::vector<int32_t>{GetResourceId("INV_FUSE")});
    EXPECT_EQ(bar->GetSlots()[0].count, 3);
    // The third copy flew in and landed in its cell.
    EXPECT_FALSE(bar->GetSlots()[0].arriving);
    EXPECT_EQ(bar->GetLandingEffect()->GetImageId(), GetResourceId("INV_FUSE"));
    // Count and item are both cleared, so the reward is not left waiting to be paid again.
    EXPECT_EQ(profile->GetRewardCount(), 0);
    EXPECT_TRUE(profile->GetRewardItem().IsEmpty());
}

TEST_F(AdventureScreen, TheAutoHintQuestionIsAskedOnce)
{
    // The result is not used: the dialog, not the screen, is on top now.
    Enter(false);
    EXPECT_NE(dynamic_cast<CConfirmDlg*>(engine->GetTopScreen()), nullptr);
    // The mark is set when the question is shown, not when it is answered; nobody has pressed a
    // button yet.
    EXPECT_EQ(profile->GetState(GetResourceId("AUTOHINT_DIALOG_SHOWN")), STATE_TRUE);
    // Removes the dialog along with the screen, while the profile keeps its mark. The second
    // screen can therefore tell that the question was asked.
    engine->DeleteAllScreens(false);
    auto made = std::make_unique<CGameAdventureScreen>("TST");
    CGameAdventureScreen* again = made.get();
    engine->SwitchScreen(std::move(made));
    Frames(2000);
    EXPECT_EQ(engine->GetTopScreen(), again);
}

TEST_F(AdventureScreen, LosingTheFocusWhilePausedPushesNoSecondPauseScreen)
{
    CGameAdventureScreen* screen = Enter();
    // A pushed screen may still be pending rather than on the stack, so both counts are needed to
    // see it without running a frame.
    const int before = engine->GetScreenCount() + engine->GetPendingScreenCount();
    screen->OnAppActivate(false);
    EXPECT_TRUE(screen->m_pauseShown);
    screen->OnAppActivate(false);
    EXPECT_EQ(engine->GetScreenCount() + engine->GetPendingScreenCount(), before + 1);
}

TEST_F(AdventureScreen, AConfirmedSkipHidesTheSkipButtonAndEmptiesItsCharge)
{
    // Set before Enter(), so that the skip button is already up when the scene appears.
    profile->SetSkipCharge("TST", 100);
    CGameAdventureScreen* screen = Enter();
    EXPECT_TRUE(screen->m_buttonLayer->IsSkipShown());
    EXPECT_TRUE(screen->m_buttonLayer->IsSkipInstructionsShown());
    // No for the skip question changes nothing.
    screen->OnNotify(MSG_DIALOG_RESULT, 0, BTN_NO, BTN_SKIP, 0);
    EXPECT_TRUE(screen->m_buttonLayer->IsSkipShown());
    // The third argument is the button pressed and the fourth names the question it answers, here
    // the skip.
    screen->OnNotify(MSG_DIALOG_RESULT, 0, BTN_YES, BTN_SKIP, 0);
    EXPECT_FALSE(screen->m_buttonLayer->IsSkipShown());
    EXPECT_FALSE(screen->m_buttonLayer->IsSkipInstructionsShown());
    EXPECT_EQ(profile->GetSkipCharge("TST"), 0);
}

TEST_F(AdventureScreen, TheAutoHintAnswerSetsTheOption)
{
    CGameAdventureScreen* screen = Enter();
    // The same message serves each question; the id in fourth place directs the answer to the hint
    // option instead of the skip.
    screen->OnNotify(MSG_DIALOG_RESULT, 0, BTN_NO, ID_AUTOHINTS, 0);
    EXPECT_EQ(profile->GetState(ID_AUTOHINTS), STATE_FALSE);
    screen->OnNotify(MSG_DIALOG_RESULT, 0, BTN_YES, ID_AUTOHINTS, 0);
    EXPECT_EQ(profile->GetState(ID_AUTOHINTS), STATE_TRUE);
    // Another button leaves it.
    screen->OnNotify(MSG_DIALOG_RESULT, 0, BTN_CLOSE, ID_AUTOHINTS, 0);
    // The option was true before this message, so a close button treated as No would show here.
    EXPECT_EQ(profile->GetState(ID_AUTOHINTS), STATE_TRUE);
}
