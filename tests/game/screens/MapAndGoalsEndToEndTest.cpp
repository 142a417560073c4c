// The goals screen and the travel map played on the headless backend through the program's own
// loop and injected input: the goals opened after the first letter and closed, the map opened
// from the hall, explaining itself once, closed, opened again from the hall's map frame, and a
// journey to another part of the estate. Looking changes nothing but the two seen flags.
#include "GameAppFixture.h"

#include <map>
#include <string>

#include "game/content/CXMLAdventureMap.h"
#include "game/content/CXMLGoals.h"
#include "game/content/ResourceIds.h"
#include "game/screens/map_journal/CAdventureMapLayer.h"
#include "game/screens/map_journal/CAdventureMapScreen.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/story/CCutSceneTextLayer.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/map_journal/CGoalLayer.h"
#include "game/screens/map_journal/CGoalScreen.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/menus/CMenuLayer.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/menus/CUserNameDlg.h"

namespace {

class MapAndGoalsEndToEnd : public GameAppFixture {
protected:
    // A new player's first scene, the opening skipped, the automatic-hint question answered No
    // and the hall's greeting zoom clicked away.
    CGameAdventureScreen* FirstScene()
    {
        auto* menu = WaitFor<CMenuScreen>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        Pump(500);
        Press(menu->m_frontLayer, BTN_MAIN_STORY);
        auto* names = WaitFor<CUserNameDlg>();
        EXPECT_NE(names, nullptr);
        if (!names)
            return nullptr;
        Pump(500);
        Type("Tess");
        Press(names->m_layer, BTN_OK);
        if (auto* opening = WaitFor<CCutSceneAdventureScreen>()) {
            Pump(1000);
            Press(opening->m_textLayer, BTN_SKIP);
        }
        auto* scene = WaitFor<CGameAdventureScreen>(4000);
        if (!scene)
            return nullptr;
        // The question comes after the fade-in, over the greeting zoom.
        for (int t = 0; t < 6000; t += 100) {
            if (auto* question = Top<CConfirmDlg>()) {
                Pump(500);
                Press(question->m_layer, BTN_NO);
                break;
            }
            Pump(100);
        }
        if (scene->m_hintZoomLayer->IsZooming()) {
            ClickShown(100, 100);
            Pump(1000);
        }
        EXPECT_EQ(Top<CGameAdventureScreen>(), scene);
        EXPECT_FALSE(scene->m_hintZoomLayer->IsZooming());
        return scene;
    }
    // The states as they are, less the flags that say a screen was seen.
    static std::map<int32_t, int32_t> StatesLooking()
    {
        std::map<int32_t, int32_t> states = GetUserData()->GetStates();
        states.erase(ID_GOALS_HINT);
        states.erase(ID_MAP_HINT);
        return states;
    }
};

} // namespace

TEST_F(MapAndGoalsEndToEnd, GoalsAndTheMapAreLookedAtThenTheMapTakesThePlayerToTheConservatory)
{
    StartGame();
    CGameAdventureScreen* scene = FirstScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_STREQ(scene->GetSceneCode().c_str(), "BMB");

    // The letter on the hall table; once it is read (and, with the journal, closed) the goals
    // come up. Without them the guide button opens them.
    Click(490, 510);
    auto* goals = WaitFor<CGoalScreen>(1500);
    if (!goals) {
        Click(760, 620);
        goals = WaitFor<CGoalScreen>(1500);
    }
    if (!goals) {
        Press(scene->m_buttonLayer, BTN_GUIDE);
        goals = WaitFor<CGoalScreen>();
    }
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(GetUserData()->GetState(GetResourceId("BMB_LETTER_READ")), STATE_TRUE);
    Pump(500);
    const auto looking = StatesLooking();
    CGoalLayer* list = goals->m_goalLayer;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_list.size(), 2u);
    EXPECT_STREQ(list->m_list[0].goal->text.c_str(), "Bring back the power");
    ASSERT_FALSE(list->m_rows.empty());
    const QGPoint origin = list->GetScreenPosition();
    const QGRect first = list->m_rows[0].rect;
    Click(origin.x + (first.left + first.right) / 2, origin.y + (first.top + first.bottom) / 2);
    Pump(500);
    EXPECT_EQ(list->m_expanded, list->m_list[0].questions[0]);
    Press(list, BTN_CLOSE);
    EXPECT_EQ(Top<CGameAdventureScreen>(), scene);
    EXPECT_EQ(GetUserData()->GetState(ID_GOALS_HINT), STATE_TRUE);
    EXPECT_EQ(StatesLooking(), looking);

    // The map button: three parts are open now, so the map explains itself with two zooms,
    // each clicked away.
    Press(scene->m_buttonLayer, BTN_MAP);
    auto* map = WaitFor<CAdventureMapScreen>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(GetUserData()->GetState(ID_MAP_HINT), STATE_TRUE);
    for (int zoom = 0; zoom < 2; ++zoom) {
        for (int t = 0; t < 3000 && !map->m_hintZoomLayer->IsZooming(); t += 100)
            Pump(100);
        ASSERT_TRUE(map->m_hintZoomLayer->IsZooming()) << zoom;
        Pump(600);
        ClickShown(120, 110);
        Pump(800);
    }
    EXPECT_FALSE(map->m_hintZoomLayer->IsZooming());
    EXPECT_EQ(StatesLooking(), looking);
    Press(map->m_mapLayer, BTN_OK);
    Pump(500);
    EXPECT_EQ(Top<CGameAdventureScreen>(), scene);
    EXPECT_EQ(StatesLooking(), looking);

    // The map frame in the hall opens it again, without the hint; the conservatory's part is
    // chosen and the travel button takes the player there.
    Click(355, 155);
    map = WaitFor<CAdventureMapScreen>();
    ASSERT_NE(map, nullptr);
    Pump(1500);
    EXPECT_FALSE(map->m_hintZoomLayer->IsZooming());
    Click(320, 110);
    ASSERT_NE(map->m_mapLayer->m_selectedHub, nullptr);
    EXPECT_STREQ(map->m_mapLayer->m_selectedHub->prefixText.c_str(), "OS");
    Press(map->m_mapLayer, BTN_TAXI);
    CGameAdventureScreen* conservatory = nullptr;
    for (int t = 0; t < 4000 && !conservatory; t += 100) {
        Pump(100);
        conservatory = Top<CGameAdventureScreen>();
        if (conservatory && std::string(conservatory->GetSceneCode().c_str()) != "OSA")
            conservatory = nullptr;
    }
    ASSERT_NE(conservatory, nullptr);
    EXPECT_EQ(GetUserData()->GetState(GetResourceId("OSA_VISITED")), STATE_TRUE);
    CloseGame();
}
