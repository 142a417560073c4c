/*
 * Runs the main menu with real player, score and save data and checks what each command leads to.
 * Play is the central path: depending on the profile it opens a dialog, the story's end, the
 * opening cut scene or the last scene, and it may stay pending until a dialog reports back. Tests
 * prepare the player data first, open the menu, send commands to it directly and then look at the
 * top screen. Opening a menu also books the play time of the session before it.
 */
#include "game/screens/menus/CMenuScreen.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "GameDataFixture.h"
#include "engine/layers/CLogoButton.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "game/content/ObjectState.h"
#include "game/content/PlayClock.h"
#include "game/content/SceneCodes.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/menus/CMenuLayer.h"
#include "game/screens/menus/CMenuUserButton.h"
#include "game/screens/menus/CNotifyDlg.h"
#include "game/screens/menus/COptionsDlg.h"
#include "game/screens/menus/CPostStoryDlg.h"
#include "game/screens/menus/CUserListDlg.h"
#include "game/screens/menus/CUserNameDlg.h"

namespace {

// The main menu over the game's process-wide objects.
class MenuScreen : public GameDataFixture {
protected:
    // A menu pushed over the host: created at once, at a known clock, and shown at the next frame.
    CMenuScreen* OpenMenu()
    {
        auto* menu = new CMenuScreen;
        // The engine owns the menu from here on; the raw pointer stays usable as long as the menu
        // is on the screen stack.
        engine->PushScreen(std::unique_ptr<CQGScreen>(menu), false, false, false);
        Frame(20);
        return menu;
    }
    // The screen on top once a pushed screen has been shown (the frame after the push).
    CQGScreen* TopNextFrame()
    {
        Frame(20);
        return engine->GetTopScreen();
    }
    static std::string Greeting(const CMenuScreen* menu)
    {
        return menu->m_frontLayer->m_playerButton->m_text.c_str();
    }
};

enum class Leads { NameDialog, Notice, PostStory, CutScene, Scene };

// The four flags after the name describe the profile before Play; leads and pending are what Play
// must make of it.
struct PlayCase {
    const char* name;
    bool player;
    bool rejected;
    bool completed;
    bool visited;
    Leads leads;
    bool pending;
    // GoogleTest finds PrintTo by argument lookup and prints the case's name in failures instead
    // of its raw bytes.
    friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

class MenuPlay : public MenuScreen, public ::testing::WithParamInterface<PlayCase> {};

} // namespace

TEST_P(MenuPlay, PlayDecidesWhatComesFirst)
{
    const PlayCase& c = GetParam();
    if (c.player)
        AddPlayer("Tess");
    // The profile object exists even when no player was added, so the flags below can be set in
    // the cases without a player too.
    CUserData& user = *GetUserData();
    user.SetFileRejected(c.rejected);
    if (c.completed)
        user.SetState(ID_STORY_COMPLETED, STATE_TRUE);
    if (c.visited) {
        // Two scenes are entered so that the case can tell them apart: play must resume in BPG,
        // the later one, not in BMB.
        user.EnterScene("BMB");
        user.EnterScene("BPG");
    }
    CMenuScreen* menu = OpenMenu();
    ASSERT_TRUE(menu->OnCommand(BTN_MAIN_STORY));
    // Read straight after the command, before a frame runs. Play stays pending where a name or a
    // notice has to come first, and is settled where it leads on at once.
    EXPECT_EQ(menu->m_playPending, c.pending);
    CQGScreen* top = TopNextFrame();
    switch (c.leads) {
    case Leads::NameDialog:
        EXPECT_NE(dynamic_cast<CUserNameDlg*>(top), nullptr);
        break;
    case Leads::Notice: {
        auto* notice = dynamic_cast<CNotifyDlg*>(top);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(std::string(notice->m_layerFile.c_str()), "Data\\NotifyUserCorrupt.xml");
        EXPECT_FALSE(notice->m_value) << "without sound";
        // Showing the notice clears the flag; otherwise the next Play would stop at the same
        // notice again.
        EXPECT_FALSE(user.GetFileRejected()) << "told once";
        break;
    }
    case Leads::PostStory:
        EXPECT_NE(dynamic_cast<CPostStoryDlg*>(top), nullptr);
        EXPECT_EQ(top->GetFadeState(), 0) << "no fade-in";
        break;
    case Leads::CutScene:
        // Play changes screens over more than one frame, so this waits for the type instead of
        // trusting the top taken after a single frame.
        EXPECT_NE(WaitForTop<CCutSceneAdventureScreen>(), nullptr);
        break;
    case Leads::Scene: {
        auto* scene = WaitForTop<CGameAdventureScreen>();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(std::string(scene->GetSceneCode().c_str()), "BPG");
        break;
    }
    }
    const bool plays = c.leads == Leads::CutScene || c.leads == Leads::Scene;
    // Dialogs and the post-story page must leave the session start at 0, or time spent in them
    // would count as play time.
    EXPECT_EQ(user.GetSessionStart() != 0, plays) << "a play session starts only with play";
}

// The rows fix the order of the checks: a missing player comes before a rejected profile, that
// before a completed story, and that before a visited scene. "RejectedBeforeTheStoryEnd" sets all
// of the last three and must still give the notice.
INSTANTIATE_TEST_SUITE_P(Cases, MenuPlay,
    ::testing::Values(
        PlayCase{"NoPlayer", false, false, false, false, Leads::NameDialog, true},
        PlayCase{"NoPlayerBeforeARejectedProfile", false, true, false, true, Leads::NameDialog, true},
        PlayCase{"RejectedProfile", true, true, false, true, Leads::Notice, true},
        PlayCase{"RejectedBeforeTheStoryEnd", true, true, true, true, Leads::Notice, true},
        PlayCase{"StoryCompleted", true, false, true, true, Leads::PostStory, false},
        PlayCase{"FirstSceneVisited", true, false, false, true, Leads::Scene, false},
        PlayCase{"NewStory", true, false, false, false, Leads::CutScene, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuScreen, AfterTheNoticeOrTheFirstPlayerPlayGoesOn)
{
    // The notice's close leaves the menu waiting; the next Play starts the story.
    AddPlayer("Tess");
    GetUserData()->SetFileRejected(true);
    CMenuScreen* menu = OpenMenu();
    menu->OnCommand(BTN_MAIN_STORY);
    auto* notice = WaitForTop<CNotifyDlg>();
    ASSERT_NE(notice, nullptr);
    // Lets the notice finish appearing before the click on its button.
    Frames(500);
    Press(notice->m_layer, BTN_OK);
    EXPECT_EQ(engine->GetTopScreen(), menu);
    // The rejected flag is cleared by now and no scene was visited, so the same command reaches
    // the opening.
    menu->OnCommand(BTN_MAIN_STORY);
    EXPECT_NE(WaitForTop<CCutSceneAdventureScreen>(), nullptr);
}

TEST_F(MenuScreen, CreatingTheFirstPlayerFromPlayStartsPlay)
{
    CMenuScreen* menu = OpenMenu();
    EXPECT_EQ(Greeting(menu), "Welcome, !") << "the reset profile's empty name";
    menu->OnCommand(BTN_MAIN_STORY);
    auto* names = WaitForTop<CUserNameDlg>();
    ASSERT_NE(names, nullptr);
    Frames(500);
    // The typed text goes to the name dialog on top; OK then creates the player, and the pending
    // Play goes on without a second press.
    Type("Tess");
    Press(names->m_layer, BTN_OK);
    auto* opening = WaitForTop<CCutSceneAdventureScreen>();
    ASSERT_NE(opening, nullptr);
    // Users are numbered from 0, so the first player created becomes current as 0.
    EXPECT_EQ(GetUserList()->GetCurrentUser(), 0);
    EXPECT_EQ(std::string(GetUserData()->GetName().c_str()), "Tess");
    EXPECT_TRUE(std::filesystem::exists((saves / "list.usr")));

    // Without Play pending the same report starts nothing.
    opening->OnCommand(BTN_SKIP);
    ASSERT_NE(WaitForTop<CGameAdventureScreen>(), nullptr);
    CMenuScreen* again = OpenMenu();
    // Sends the new-player report by hand to a menu on which Play was never pressed; staying on
    // top proves that the pending state, not the report, starts the story.
    again->OnNotify(NEW_PLAYER_NAME, 0, 0, 0, 0);
    Frames(500);
    EXPECT_EQ(engine->GetTopScreen(), again);
}

TEST_F(MenuScreen, PlayTimeIsAddedOnceInWholeSeconds)
{
    AddPlayer("Tess");
    CUserData& user = *GetUserData();
    CMenuScreen* menu = OpenMenu();
    EXPECT_EQ(user.GetPlaySeconds(), 0);
    EXPECT_EQ(user.GetSessionStart(), 0u);

    menu->OnCommand(BTN_MAIN_STORY);
    const uint32_t start = user.GetSessionStart();
    EXPECT_EQ(start, GetPlayClock());
    // The clock counts in thousandths: 61999 gives 61 whole seconds, and the remaining 999 are
    // dropped rather than rounded up.
    Advance(61'999);
    // Opening a menu ends the session: it adds the time and sets the start back to 0, which is why
    // the third menu, 5000 later, finds nothing to add.
    OpenMenu();
    EXPECT_EQ(user.GetPlaySeconds(), 61);
    EXPECT_EQ(user.GetSessionStart(), 0u);
    Advance(5'000);
    OpenMenu();
    EXPECT_EQ(user.GetPlaySeconds(), 61) << "a menu without play adds nothing";
}

TEST_F(MenuScreen, TheGreetingFollowsThePlayerListAndTheLogoSitsByItsHeight)
{
    AddPlayer("Tess");
    CMenuScreen* menu = OpenMenu();
    EXPECT_EQ(Greeting(menu), "Welcome, Tess!");
    GetUserData()->SetName("Ada");
    // The name has already changed, but a cancelled dialog must not refresh the greeting.
    menu->OnNotify(343, 0, BTN_CANCEL, 0, 0);
    EXPECT_EQ(Greeting(menu), "Welcome, Tess!");
    // The extra bit lies above the low 16, so (0x10000 | BTN_OK) still compares equal to BTN_OK
    // once cut to 16 bits.
    menu->OnNotify(343, 0, 0x10000 | BTN_OK, 0, 0);
    EXPECT_EQ(Greeting(menu), "Welcome, Ada!") << "compared in 16 bits";

    // The demo's logo picture is 120 pixels high; without a partner address it is inert.
    CLogoButton* logo = nullptr;
    // Layers are owned by the menu and searched by type, since the logo is not reached through a
    // member here.
    for (const auto& layer : menu->GetLayers())
        if (auto* button = dynamic_cast<CLogoButton*>(layer.get()))
            logo = button;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetX(), 630);
    EXPECT_EQ(logo->GetY(), 10);
    EXPECT_TRUE(logo->GetAddress().IsEmpty());
    // The logo is exempt: each other layer has to keep its clock, while the logo may do either.
    for (const auto& layer : menu->GetLayers())
        EXPECT_TRUE(layer->KeepsClock() || layer.get() == logo);
}

TEST_F(MenuScreen, CommandsOpenTheirDialogs)
{
    AddPlayer("Tess");
    CMenuScreen* menu = OpenMenu();
    EXPECT_FALSE(menu->OnCommand(BTN_OK));

    EXPECT_TRUE(menu->OnCommand(BTN_OPTIONS));
    auto* options = dynamic_cast<COptionsDlg*>(TopNextFrame());
    ASSERT_NE(options, nullptr);
    // Options opened from the main menu have no owner, unlike those opened from the menu inside a
    // game.
    EXPECT_EQ(options->m_owner, nullptr);
    Frames(1000);

    // The file must be absent beforehand, or its presence after the command would prove nothing.
    EXPECT_FALSE(std::filesystem::exists((saves / "0.usr")));
    // Goes to the menu directly, because nothing here has closed the options dialog above it.
    EXPECT_TRUE(menu->OnCommand(BTN_MAIN_CHANGE_NAME));
    EXPECT_NE(dynamic_cast<CUserListDlg*>(TopNextFrame()), nullptr);
    EXPECT_TRUE(std::filesystem::exists((saves / "0.usr"))) << "progress is saved first";
    EXPECT_TRUE(std::filesystem::exists((saves / "highscores.dat")));
}
