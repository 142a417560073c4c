/*
 * Plays the hidden-object screen through clicks and commands: finding objects, leaving, coming
 * back and finishing. The fixture's Enter brings a scene to the point where it can be played, and
 * the tests then read the engine's top screen, the profile and the save file. Objects and screens
 * belong to one visit, so after each switch of screen the tests fetch them anew. The last test
 * walks the whole way from the adventure scene and back with the reward.
 */
#include "game/screens/hidden_object/CGameAdventureHOGScreen.h"

#include <fstream>
#include <iterator>
#include <set>

#include "HogScreenFixture.h"
#include "game/content/HogSceneSave.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/shared/CGamePausedLayer.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/hidden_object/CPopupSceneLayer.h"

namespace {

using HogScreen = HogScreenFixture;

// What a leave-and-return must bring back.
struct PlayState {
    // Objects are recorded by index, because a return builds the scene again and pointers from the
    // earlier visit would mean nothing. The order of the slots counts in the comparison; the two
    // sets have none.
    std::vector<int> slots;
    std::set<int> hidden;
    std::set<int> toFind;
    friend bool operator==(const PlayState&, const PlayState&) = default;
};

PlayState StateOf(CGameAdventureHOGScreen& screen)
{
    PlayState state;
    state.slots = screen.m_sceneLayer->GetFindSlotIndices();
    CXMLGameScene& scene = *screen.m_sceneLayer->m_scene;
    for (int i = 0; i < scene.GetObjectCount(); ++i) {
        if (!scene.GetObjectAt(i)->m_visible)
            state.hidden.insert(i);
        if (scene.GetObjectAt(i)->m_toFind)
            state.toFind.insert(i);
    }
    return state;
}

} // namespace

TEST_F(HogScreen, StacksItsLayersAndStartsPlayWhenTheListHasComeUp)
{
    // Marks the hint as already seen, which is why no hint zoom layer is among the five layers
    // checked below.
    profile->SetState(ID_HOG_HINT, STATE_TRUE);
    CGameAdventureHOGScreen* screen = SwitchTo("OSC");
    ASSERT_NE(screen, nullptr);
    std::vector<CQGLayer*> layers;
    for (const auto& l : screen->GetLayers())
        layers.push_back(l.get());
    ASSERT_EQ(layers.size(), 5u); // scene, the one popup, animations, paused overlay, panel
    EXPECT_EQ(layers[0], screen->m_sceneLayer);
    EXPECT_NE(dynamic_cast<CPopupSceneLayer*>(layers[1]), nullptr);
    EXPECT_EQ(layers[2], screen->m_animLayer);
    EXPECT_EQ(layers[3], screen->m_pausedLayer);
    EXPECT_EQ(layers[4], screen->m_bottomLayer);
    EXPECT_EQ(screen->m_hintZoomLayer, nullptr);
    // The hidden-object scene counts as visited, but the player stays in the adventure scene.
    EXPECT_EQ(profile->GetState(Id("OSC_VISITED")), STATE_TRUE);
    EXPECT_EQ(profile->GetCurrentScene(), "BMB");
    // Play starts only when the twelfth entry has come up, about 2.3 s after the deal.
    Frames(2100);
    EXPECT_FALSE(screen->m_sceneLayer->m_playActive);
    // The two checks, at 2100 and 2600 ms, enclose the 2.3 s at which play begins.
    Frames(500);
    EXPECT_TRUE(screen->m_sceneLayer->m_playActive);
}

// The save is written when the screen is left and removed when it is used. A finished scene must
// not write one, or the next visit would resume a game that is over.
TEST_F(HogScreen, LeavingAndComingBackRestoresTheSameFindsOnceAndCompletingWritesNoSave)
{
    CGameAdventureHOGScreen* screen = Enter("OSC");
    std::vector<CSceneObject*> left = ToFind();
    ASSERT_GE(left.size(), 2u);
    ClickObject(left[0]);
    ClickObject(left[1]);
    // The effects of the two finds have to run out and the list has to settle before the state is
    // recorded.
    Frames(2500);
    const PlayState before = StateOf(*screen);
    // Makes sure that the recorded state holds a find; two untouched deals could not prove a
    // restore.
    EXPECT_EQ(before.hidden.count(Scene()->IndexOfObject(left[0])), 1u);

    engine->SwitchScreen(std::make_unique<CGameAdventureScreen>("BMB"));
    Frames(1500);
    EXPECT_TRUE(SaveExists("OSC"));

    screen = Enter("OSC");
    EXPECT_EQ(StateOf(*screen), before);
    EXPECT_FALSE(SaveExists("OSC")) << "the save is used once";

    // Finishing the scene leaves no save behind.
    for (int guard = 0; guard < 40 && !screen->m_finished; ++guard) {
        std::vector<CSceneObject*> rest = ToFind();
        if (!rest.empty()) {
            ClickObject(rest.front());
        } else if (CSceneObject* opener = Scene()->GetPopupOpener(0)) {
            ClickObject(opener);
            Frames(400);
            CPopupSceneLayer* popup = screen->m_sceneLayer->FindPopupLayer(opener);
            CSceneObject* inside = Scene()->GetRemainingObject(opener->m_popup, 0);
            ASSERT_NE(inside, nullptr);
            // A spot of its picture, as a player clicks: a drawing does not fill its box.
            const std::optional<QGPoint> p = PointTakenBy(*popup, *Scene(), *inside, opener->m_popup);
            ASSERT_TRUE(p.has_value());
            // The point found is relative to the popup, so the popup's own place is added to get
            // the screen point.
            Click(popup->GetX() + p->x, popup->GetY() + p->y);
        }
        Frames(100);
    }
    ASSERT_TRUE(screen->m_finished);
    Frames(2500);
    EXPECT_NE(dynamic_cast<CGameAdventureScreen*>(engine->GetTopScreen()), nullptr);
    EXPECT_FALSE(SaveExists("OSC"));
}

TEST_F(HogScreen, ASaveOfAnotherProfileIsNotUsed)
{
    Enter("SJB");
    ClickObject(ToFind().front());
    Frames(2500);
    engine->SwitchScreen(std::make_unique<CGameAdventureScreen>("BMB"));
    Frames(1500);
    ASSERT_TRUE(SaveExists("SJB"));
    // The same file, read by profile 8.
    const std::string path = (saves / ("7_A" + std::to_string(GetSceneIndex("SJB")) + ".sav")).string();
    // The file name begins with the profile number, so the rename lets profile 8 find the file. It
    // must then be refused for what is inside it.
    std::filesystem::rename(path, saves / ("8_A" + std::to_string(GetSceneIndex("SJB")) + ".sav"));
    profile->Reset(8);
    profile->EnterScene("BMB");
    Enter("SJB");
    for (int i = 0; i < Scene()->GetObjectCount(); ++i) {
        const CSceneObject* object = Scene()->GetObjectAt(i);
        // A restored find would be an object that is to be found and yet hidden. Objects hidden
        // for other reasons do not count.
        EXPECT_FALSE(object->m_toFind && !object->m_visible) << "a fresh deal has nothing found";
    }
}

// The two hints share one zoom layer, and its end code tells which of them was started last.
TEST_F(HogScreen, TheFirstHiddenObjectVisitShowsTheListHintThenTheCoinHint)
{
    CGameAdventureHOGScreen* screen = Enter("BMF", true);
    ASSERT_NE(screen->m_hintZoomLayer, nullptr);
    EXPECT_EQ(profile->GetState(ID_HOG_HINT), STATE_TRUE);
    // The list hint at 2 s, held until a click ends it; the coin hint 10 s after it ended.
    CHintZoomLayer* zoom = screen->m_hintZoomLayer;
    EXPECT_EQ(zoom->m_endCode, kHogHintTimer);
    Frames(600);
    ASSERT_TRUE(zoom->IsZooming());
    Click(40, 40);
    Frames(600);
    EXPECT_FALSE(zoom->IsZooming());
    // Zero serves as a marker: the start of the coin hint replaces it with -1, so the moment can
    // be seen without looking at the picture.
    zoom->m_endCode = 0;
    // After the click 600 + 9000 = 9600 ms have passed, short of 10 s. The next 1500 ms carry it
    // past.
    Frames(9000);
    EXPECT_EQ(zoom->m_endCode, 0);
    Frames(1500);
    ASSERT_TRUE(Scene()->HasCoin());
    EXPECT_EQ(zoom->m_endCode, -1);
    EXPECT_EQ(std::string(zoom->m_caption.c_str()),
              std::string(screen->m_sceneLayer->GetConstantString(STR_HOG_COIN_HINT)) + "\nClick to continue");

    // Later visits show neither.
    engine->SwitchScreen(std::make_unique<CGameAdventureScreen>("BMB"));
    Frames(1000);
    CGameAdventureHOGScreen* again = SwitchTo("BMF");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_hintZoomLayer, nullptr);
}

TEST_F(HogScreen, TheBandAfterTheLastFindSwitchesScreenOnce)
{
    CGameAdventureHOGScreen* screen = Enter("SJB");
    // Every object found but one, then the last: the screen returns when its effect vanishes.
    std::vector<CSceneObject*> rest = ToFind();
    // The objects are hidden directly, so no effects or list changes are started for them. Writing
    // i + 1 < size keeps the bound from wrapping round, as size() - 1 would for an empty list.
    for (size_t i = 0; i + 1 < rest.size(); ++i)
        rest[i]->m_visible = false;
    ClickObject(rest.back());
    ASSERT_TRUE(screen->m_finished);
    // The solve and its reward are entered in the profile at the last find, before the screen is
    // left.
    EXPECT_EQ(profile->GetSolvedCount("SJB"), 1);
    EXPECT_EQ(profile->GetRewardItem(), "INV_OILCAN");
    // A click on the band before the effect is over leads nowhere.
    Click(500, 760);
    EXPECT_EQ(engine->GetTopScreen(), screen);
    EXPECT_FALSE(screen->m_leaving);
    Frames(3500);
    auto* adventure = dynamic_cast<CGameAdventureScreen*>(engine->GetTopScreen());
    ASSERT_NE(adventure, nullptr);
    EXPECT_EQ(adventure->GetSceneCode(), "BMB");
    // One screen, running and pending together, shows that the ignored click did not queue a
    // second switch.
    EXPECT_EQ(engine->GetScreenCount() + engine->GetPendingScreenCount(), 1);
}

TEST_F(HogScreen, TheHintButtonSpendsACoinOnlyWhileThePlayerHasOne)
{
    CGameAdventureHOGScreen* screen = Enter("BMF");
    profile->SetHintCoins(1);
    EXPECT_TRUE(screen->OnCommand(BTN_HINT));
    EXPECT_EQ(profile->GetHintCoins(), 0);
    EXPECT_TRUE(screen->m_animLayer->m_pulseEffects[0]->IsRunning());
    // The command is still handled with no coins left, but the count stays at 0 and does not go
    // below.
    EXPECT_TRUE(screen->OnCommand(BTN_HINT));
    EXPECT_EQ(profile->GetHintCoins(), 0);
}

// The whole road as the player takes it, by clicks only: from the hall through its
// hidden-object exit into the cloakroom, two finds, back through the panel's band, in again to
// the same two finds, the rest found, and the fuses arriving in the hall's inventory bar.
TEST_F(HogScreen, FromAnAdventureSceneIntoAHiddenObjectSceneAndBackWithTheReward)
{
    profile->SetState(ID_HOG_HINT, STATE_TRUE);
    engine->SwitchScreen(std::make_unique<CGameAdventureScreen>("BMB"));
    Frames(2000);
    // The same point at which the hint's flight ends in the adventure test above the hall's exit.
    const QGPoint exit{240, 570};
    // The lambda returns a value, so it cannot use ASSERT. It guards the pointer itself, and the
    // caller asserts on the result.
    auto enterThroughTheExit = [&] {
        Click(exit.x, exit.y);
        Frames(4000);
        CGameAdventureHOGScreen* hog = Hog();
        EXPECT_NE(hog, nullptr);
        if (hog) {
            EXPECT_EQ(hog->m_sceneName, "BMF");
            EXPECT_TRUE(hog->m_sceneLayer->m_playActive);
        }
        return hog;
    };
    CGameAdventureHOGScreen* hog = enterThroughTheExit();
    ASSERT_NE(hog, nullptr);
    std::vector<CSceneObject*> first = ToFind();
    // The list has twelve entries to fill, so a fresh deal has at least as many objects to find.
    ASSERT_GE(first.size(), 12u);
    ClickObject(first[0]);
    ClickObject(first[1]);
    EXPECT_FALSE(first[0]->m_visible);
    EXPECT_FALSE(first[1]->m_visible);
    Frames(2500);
    const PlayState played = StateOf(*hog);

    // With the scene unfinished, a click on the band leads back to the hall and writes the save
    // that the next entry uses.
    Click(500, 760);
    Frames(1500);
    auto* hall = dynamic_cast<CGameAdventureScreen*>(engine->GetTopScreen());
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetSceneCode(), "BMB");

    hog = enterThroughTheExit();
    ASSERT_NE(hog, nullptr);
    EXPECT_EQ(StateOf(*hog), played);
    for (int guard = 0; guard < 30 && !hog->m_finished; ++guard) {
        // The list is asked for again in each round: the objects in first belong to the earlier
        // visit.
        std::vector<CSceneObject*> rest = ToFind();
        ASSERT_FALSE(rest.empty());
        ClickObject(rest.front());
        Frames(300);
    }
    ASSERT_TRUE(hog->m_finished);
    EXPECT_EQ(profile->GetSolvedCount("BMF"), 1);
    Frames(3000);
    hall = dynamic_cast<CGameAdventureScreen*>(engine->GetTopScreen());
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetSceneCode(), "BMB");
    // Counts are added up over the slots, so the check holds whether the fuses share a slot or
    // not.
    int32_t fuses = 0;
    for (const InventorySlot& slot : hall->m_inventoryBar->GetSlots())
        if (slot.IsOccupied() && slot.itemId == Id("INV_FUSE"))
            fuses += slot.count;
    EXPECT_EQ(fuses, 3);
    // The save from the first visit was used up on the way in, and finishing wrote no new one.
    EXPECT_FALSE(SaveExists("BMF"));
}
