// The travel map on the engine over the demo's map: the player's hub, hover and selection with
// the travel button, travelling, closing, and the map hint's two zooms.
#include "game/screens/map_journal/CAdventureMapScreen.h"

#include <memory>
#include <vector>

#include "DemoContentFixture.h"
#include "engine/layers/CQGCursorKind.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventureMap.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/map_journal/CAdventureMapLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/shared/CHintZoomLayer.h"

namespace {

// The demo's hub pictures (AdventureMap.xml): BM at (30, 40), OS at (230, 40), 180 x 140.
constexpr QGPoint kOnBM{120, 110};
constexpr QGPoint kOnOS{320, 110};

class MapScreen : public DemoContentFixture {
protected:
    void SetUp() override
    {
        DemoContentFixture::SetUp();
        Set("BMB_VISITED", STATE_TRUE);
    }

    // The map pushed from BMB as the adventure screen pushes it, faded in.
    CAdventureMapScreen* Open(const char* scene = "BMB")
    {
        auto made = std::make_unique<CAdventureMapScreen>(std::vector<int32_t>{}, GetSceneIndex(scene), false);
        CAdventureMapScreen* map = made.get();
        engine->PushScreen(std::move(made), false, false, true);
        Frames(500);
        EXPECT_EQ(engine->GetTopScreen(), map);
        return map;
    }
    void Hover(QGPoint p)
    {
        engine->OnMouseMove(0, p.x, p.y);
        Frame(20);
    }
};

TEST_F(MapScreen, LayersStackWithTheZoomOnTopAndTheMapStartsOnThePlayersHub)
{
    CAdventureMapScreen* map = Open();
    ASSERT_EQ(map->GetLayers().size(), 3u);
    EXPECT_EQ(map->GetLayers()[1].get(), map->m_mapLayer);
    EXPECT_EQ(map->GetLayers()[2].get(), map->m_hintZoomLayer);
    CAdventureMapLayer* layer = map->m_mapLayer;
    ASSERT_NE(layer->m_selectedHub, nullptr);
    EXPECT_EQ(layer->m_selectedHub->prefix, HUB_BM);
    ASSERT_NE(layer->m_taxiButton, nullptr);
    EXPECT_FALSE(layer->m_taxiButton->IsShown());
    // The hub's name comes from the global names, and a locked hub is neither drawn nor hit.
    EXPECT_STREQ(layer->GetHubName(*layer->m_selectedHub), "Mossbrook Manor");
    EXPECT_EQ(layer->HubAt(kOnOS.x, kOnOS.y), nullptr);
    EXPECT_FALSE(layer->m_showMapHint);
}

TEST_F(MapScreen, ClickingAnotherHubShowsTheTravelButtonBesideItAndThePlayersHubHidesIt)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    Set("ID_MAP_HINT", STATE_TRUE);
    CAdventureMapLayer* layer = Open()->m_mapLayer;

    Hover(kOnOS);
    ASSERT_NE(layer->m_hoveredHub, nullptr);
    EXPECT_EQ(layer->m_hoveredHub->prefix, HUB_OS);
    EXPECT_EQ(layer->GetCursorKind(), CURSOR_HAND);
    Click(kOnOS.x, kOnOS.y);
    EXPECT_EQ(layer->m_selectedHub, layer->m_hoveredHub);
    EXPECT_TRUE(layer->m_taxiButton->IsShown());
    EXPECT_EQ(layer->m_taxiButton->GetX(), layer->m_selectedHub->buttonX - 65);
    EXPECT_EQ(layer->m_taxiButton->GetY(), layer->m_selectedHub->buttonY);

    Click(kOnBM.x, kOnBM.y);
    EXPECT_EQ(layer->m_selectedHub->prefix, HUB_BM);
    EXPECT_FALSE(layer->m_taxiButton->IsShown());
    // Off every hub the arrow is back.
    Hover(QGPoint{512, 740});
    EXPECT_EQ(layer->m_hoveredHub, nullptr);
    EXPECT_EQ(layer->GetCursorKind(), CURSOR_ARROW);
}

TEST_F(MapScreen, TravelReplacesTheStackWithTheSelectedHubsFirstScene)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    Set("ID_MAP_HINT", STATE_TRUE);
    Set("AUTOHINT_DIALOG_SHOWN", STATE_TRUE);
    CAdventureMapLayer* layer = Open()->m_mapLayer;
    Click(kOnOS.x, kOnOS.y);
    Press(layer, BTN_TAXI);
    auto* scene = WaitForTop<CGameAdventureScreen>();
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->GetSceneCode().c_str(), "OSA");
}

TEST_F(MapScreen, TravelToASceneOutsideTheTableDoesNothing)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    Set("ID_MAP_HINT", STATE_TRUE);
    CAdventureMapScreen* map = Open();
    Click(kOnOS.x, kOnOS.y);
    // A hub whose first scene code the table does not know.
    CMapHub* hub = map->m_mapLayer->m_selectedHub;
    ASSERT_NE(hub, nullptr);
    const std::vector<int32_t> scenes = hub->scenes;
    hub->scenes.front() = kNoSceneIndex;
    EXPECT_TRUE(map->OnCommand(BTN_TAXI));
    Frames(1000);
    EXPECT_EQ(engine->GetTopScreen(), map);
    hub->scenes = scenes;
}

TEST_F(MapScreen, CloseGoesBackToTheScreenBelowChangingNothing)
{
    const auto states = profile->GetStates();
    CAdventureMapScreen* map = Open();
    Press(map->m_mapLayer, BTN_OK);
    Frames(500);
    EXPECT_EQ(engine->GetTopScreen(), host);
    EXPECT_TRUE(host->IsActive());
    EXPECT_EQ(profile->GetStates(), states);
}

TEST_F(MapScreen, TheFirstMapWithTwoOpenHubsExplainsItselfWithTwoZoomsOnce)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    CAdventureMapScreen* map = Open();
    EXPECT_EQ(profile->GetState(ID_MAP_HINT), STATE_TRUE);
    CHintZoomLayer* zoom = map->m_hintZoomLayer;
    const std::vector<QGPoint>& focuses = map->m_mapLayer->m_hintFocuses;
    ASSERT_EQ(focuses.size(), 2u);
    ASSERT_EQ(map->m_mapLayer->m_hintTexts.size(), 2u);

    Frames(900);
    EXPECT_FALSE(zoom->IsZooming());
    Frames(200);
    ASSERT_TRUE(zoom->IsZooming());
    // The hint, and on a line of its own how to go on.
    EXPECT_EQ(std::string(zoom->m_caption.c_str()), std::string(map->m_mapLayer->m_hintTexts[0].c_str()) + "\nClick to continue");
    EXPECT_EQ(zoom->m_zoomEffect->GetOffsetX(), focuses[0].x);
    EXPECT_EQ(zoom->m_zoomEffect->GetOffsetY(), focuses[0].y);

    // A click on the map stops the zoom; half a second after it has zoomed out the second runs.
    Frames(600);
    engine->OnLButtonDown(1, kOnBM.x, kOnBM.y);
    engine->OnLButtonUp(0, kOnBM.x, kOnBM.y);
    Frames(700);
    EXPECT_FALSE(zoom->IsZooming());
    Frames(600);
    ASSERT_TRUE(zoom->IsZooming());
    EXPECT_EQ(std::string(zoom->m_caption.c_str()), std::string(map->m_mapLayer->m_hintTexts[1].c_str()) + "\nClick to continue");
    EXPECT_EQ(zoom->m_zoomEffect->GetOffsetX(), focuses[1].x);
    EXPECT_EQ(zoom->m_zoomEffect->GetOffsetY(), focuses[1].y);

    Press(map->m_mapLayer, BTN_OK);
    Frames(500);
    EXPECT_FALSE(Open()->m_mapLayer->m_showMapHint);
}

} // namespace
