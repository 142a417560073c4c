// The game played end to end on the platform's headless backend, through its input: the real
// program folder, the splash, the main menu's Play with a player who already exists, the first
// scene, a click that changes an object's state, and the saved profile after quitting.
#include "GameAppFixture.h"

#include "engine/display/CQGDisplay.h"
#include "game/screens/shared/CHintZoomLayer.h"

namespace {

class GameEndToEnd : public GameAppFixture {};

} // namespace

TEST_F(GameEndToEnd, PlayEntersTheFirstSceneAndAClickedObjectStaysChangedInTheSavedProfile)
{
    CQGProcessHooks hooks;
    AddGameProcessObjects(hooks);
    CQGProcessObjects objects(std::move(hooks));
    CQGGameApp& app = *g_app;
    app.BuildNamesAndFolders();
    ASSERT_TRUE(RegisterWindowClasses());

    // A player exists already and is the current one.
    CUserListData& players = *GetUserList();
    const int32_t tess = players.AddUser(CQGString("Tess"));
    players.SetCurrentUser(tess);
    ASSERT_TRUE(players.Save());

    ASSERT_TRUE(app.Init());
    // The splash sequence, then the main menu.
    ASSERT_TRUE(Pump(12000));
    ASSERT_EQ(Top<CGameAdventureScreen>(), nullptr);

    // Play: no new player is asked for; the story's opening runs to its end (about 9 s) and
    // the story starts in its first scene.
    Click(512, 296);
    ASSERT_TRUE(Pump(12000));
    auto* scene = Top<CGameAdventureScreen>();
    if (!scene) {
        // The automatic-hint question came up over the scene: No.
        ClickShown(612, 462);
        ASSERT_TRUE(Pump(1500));
        scene = Top<CGameAdventureScreen>();
    }
    ASSERT_NE(scene, nullptr);
    EXPECT_STREQ(scene->GetSceneCode().c_str(), "BMB");
    EXPECT_EQ(players.GetEntries().size(), 1u);
    if (auto* question = g_app->m_engine.GetTopScreen(); question != scene) {
        ClickShown(612, 462);
        ASSERT_TRUE(Pump(1500));
    }
    // The hall greets the player with a zoom on the letter; a click ends it.
    if (scene->m_hintZoomLayer->IsZooming()) {
        Click(100, 100);
        ASSERT_TRUE(Pump(1000));
    }
    EXPECT_FALSE(g_app->m_engine.GetDisplay()->IsViewTransformOn());

    // The letter on the hall table: its event hides it and marks it read.
    const int32_t letter = GetResourceId("BMB_LETTER");
    ASSERT_EQ(GetUserData()->GetState(letter), ACTIVE);
    Click(490, 510);
    ASSERT_TRUE(Pump(1000));
    EXPECT_EQ(GetUserData()->GetState(letter), INVISIBLE);

    // Quitting from the close box saves; the profile read back from its file has the change.
    headless::InjectCloseBox(app.m_gameWnd->m_hwnd);
    EXPECT_FALSE(Pump(5000));
    app.Shutdown();
    CUserData reread;
    ASSERT_TRUE(reread.Validate(tess));
    EXPECT_EQ(reread.GetState(letter), INVISIBLE);
    EXPECT_EQ(reread.GetState(GetResourceId("BMB_LETTER_READ")), STATE_TRUE);
}
