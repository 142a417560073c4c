// The frame around the story played through on the headless backend, through the program's own
// loop and injected input: players made, switched and deleted; a scene paused and resumed; a
// volume changed in the options and found again after a restart; the story's last event, the
// credits and the high-score table.
#include "GameAppFixture.h"

#include "engine/layers/CQGListBoxLayer.h"
#include "engine/layers/CQGSliderLayer.h"
#include "game/content/CHighScoreData.h"
#include "game/content/EventVocabulary.h"
#include "game/content/GameFiles.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/story/CCutSceneTextLayer.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/menus/CGameMenuScreen.h"
#include "game/screens/menus/CGamePauseScreen.h"
#include "game/screens/shared/CGamePausedLayer.h"
#include "game/screens/menus/CHighScoreDlg.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/menus/CMenuLayer.h"
#include "game/screens/menus/CMenuUserButton.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/menus/COptionsDlg.h"
#include "game/screens/menus/CPostStoryDlg.h"
#include "game/screens/story/CStoryWinScreen.h"
#include "game/screens/menus/CUserListDlg.h"
#include "game/screens/menus/CUserNameDlg.h"

namespace {

class DialogsEndToEnd : public GameAppFixture {
protected:
    // A player made in the new-player dialog on top.
    void NamePlayer(const char* name)
    {
        auto* names = WaitFor<CUserNameDlg>();
        ASSERT_NE(names, nullptr);
        Pump(500);
        Type(name);
        Press(names->m_layer, BTN_OK);
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const CUserListEntry& entry : GetUserList()->GetEntries())
            names.push_back(entry.name.c_str());
        return names;
    }
};

} // namespace

TEST_F(DialogsEndToEnd, PlayersAreMadeSwitchedAndDeletedAndAScenePausesAndResumes)
{
    StartGame();
    CMenuScreen* menu = Menu();
    ASSERT_NE(menu, nullptr);

    // The first Play of a new player: the name, then the opening (skipped), then the scene.
    Press(menu->m_frontLayer, BTN_MAIN_STORY);
    NamePlayer("Tess");
    auto* opening = WaitFor<CCutSceneAdventureScreen>();
    ASSERT_NE(opening, nullptr);
    Pump(1000);
    Press(opening->m_textLayer, BTN_SKIP);
    CGameAdventureScreen* scene = Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tess"}));

    // Losing the focus pauses the scene; a click goes back to it.
    headless::InjectFocus(g_app->m_gameWnd->m_hwnd, false);
    Pump(300);
    headless::InjectFocus(g_app->m_gameWnd->m_hwnd, true);
    ASSERT_NE(WaitFor<CGamePauseScreen>(), nullptr);
    Pump(600);
    EXPECT_TRUE(scene->m_pausedLayer->IsVisible());
    EXPECT_EQ(scene->m_pausedLayer->GetAlpha(), 220);
    Click(300, 300);
    Pump(600);
    EXPECT_EQ(Top<CGameAdventureScreen>(), scene);
    EXPECT_TRUE(scene->IsActive());
    EXPECT_FALSE(scene->m_pausedLayer->IsVisible());

    // The in-game menu leads back to the main menu.
    menu = LeaveToMenu(scene);
    ASSERT_NE(menu, nullptr);

    // A second player, made in the player list and chosen there.
    Press(menu->m_frontLayer, BTN_MAIN_CHANGE_NAME);
    auto* list = WaitFor<CUserListDlg>();
    ASSERT_NE(list, nullptr);
    Press(list->m_layer, BTN_NEW);
    NamePlayer("Ada");
    ASSERT_EQ(Top<CUserListDlg>(), list);
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 0) << "made, not yet chosen";
    Press(list->m_layer, BTN_OK);
    EXPECT_EQ(Top<CMenuScreen>(), menu);
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 1);
    EXPECT_EQ(Greeting(menu), "Welcome, Ada!");

    // Back to Tess, then Ada deleted.
    Press(menu->m_frontLayer, BTN_MAIN_CHANGE_NAME);
    list = WaitFor<CUserListDlg>();
    ASSERT_NE(list, nullptr);
    list->m_listBox->SetSelection(0);
    Press(list->m_layer, BTN_OK);
    EXPECT_EQ(Greeting(menu), "Welcome, Tess!");
    Press(menu->m_frontLayer, BTN_MAIN_CHANGE_NAME);
    list = WaitFor<CUserListDlg>();
    ASSERT_NE(list, nullptr);
    list->m_listBox->SetSelection(1);
    Press(list->m_layer, BTN_DELETE);
    auto* sure = WaitFor<CConfirmDlg>();
    ASSERT_NE(sure, nullptr);
    Press(sure->m_layer, BTN_YES);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tess"}));
    EXPECT_FALSE(fs::exists(SaveFolder() / "1.usr"));
    Press(list->m_layer, BTN_OK);
    EXPECT_EQ(Greeting(menu), "Welcome, Tess!");
    CloseGame();
}

TEST_F(DialogsEndToEnd, TheMusicVolumeSetInTheOptionsIsThereAfterARestart)
{
    StartGame();
    CMenuScreen* menu = Menu();
    ASSERT_NE(menu, nullptr);
    Press(menu->m_frontLayer, BTN_OPTIONS);
    auto* options = WaitFor<COptionsDlg>();
    ASSERT_NE(options, nullptr);
    Pump(500);
    auto* slider = dynamic_cast<CQGSliderLayer*>(options->m_layer->FindChild(SLIDER_MUSIC));
    ASSERT_NE(slider, nullptr);
    // The knob dragged to the far left.
    const QGRect knob = slider->GetKnob()->GetDrawnRect();
    const int y = (knob.top + knob.bottom) / 2;
    Drag(knob.left + 4, y, knob.left - 300, y);
    EXPECT_EQ(g_settings.musicVolume, 0);
    Press(options->m_layer, BTN_OK);
    EXPECT_EQ(Top<CMenuScreen>(), menu);

    RestartGame();
    EXPECT_EQ(g_settings.musicVolume, 0) << "read back from the settings file";
    menu = Menu();
    ASSERT_NE(menu, nullptr);
    CloseGame();
}

TEST_F(DialogsEndToEnd, TheStoryEndsInTheCreditsAndThePlayerReachesTheHighScoreTable)
{
    StartWithPlayers({"Tess"});
    // The story is at its last step: the heart gear is in the clock.
    CUserData& user = *GetUserData();
    user.EnterScene("BMB");
    user.EnterScene("BPG");
    user.SetState(GetResourceId("BPG_GEAR_IN"), STATE_TRUE);
    CMenuScreen* menu = Menu();
    ASSERT_NE(menu, nullptr);
    Press(menu->m_frontLayer, BTN_MAIN_STORY);
    CGameAdventureScreen* scene = Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(std::string(scene->GetSceneCode().c_str()), "BPG");

    // The winding key turns the clock: the finale's movie, then the story's end.
    if (user.FireEvent(EVENT_DROP, GetResourceId("BPG_HEARTWOOD"), GetResourceId("INV_WINDINGKEY"), false))
        scene->m_sceneLayer->RefreshScene();
    auto* credits = WaitFor<CStoryWinScreen>(10000);
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(user.GetState(ID_STORY_COMPLETED), STATE_TRUE);
    Pump(2000);
    Click(512, 384);
    menu = Menu();
    ASSERT_NE(menu, nullptr);

    // Play now asks first; going on leads to the scene, whose menu shows the table.
    Press(menu->m_frontLayer, BTN_MAIN_STORY);
    auto* after = WaitFor<CPostStoryDlg>();
    ASSERT_NE(after, nullptr);
    Pump(300);
    Press(after->m_layer, BTN_YES);
    scene = Scene();
    ASSERT_NE(scene, nullptr);
    auto* table = OpenHighScores(scene);
    ASSERT_NE(table, nullptr);
    bool found = false;
    for (int i = 0; i < table->m_listBox->GetCount(); ++i)
        found |= std::string(table->m_listBox->GetItemText(i).c_str()).rfind("Tess\t", 0) == 0;
    EXPECT_TRUE(found) << "the player's row is in the table";
    CloseGame();
}
