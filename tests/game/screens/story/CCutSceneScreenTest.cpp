/*
 * Drives the story's opening cut scene through the engine and checks its captions, its ways of
 * ending and the sound state it changes. A subclass counts calls to CreateNextScreen, which shows
 * whether several end signals lead to one switch. The fixture keeps a copy of the global settings,
 * because one test turns the music off.
 */
#include "game/screens/story/CCutSceneScreen.h"

#include <string>

#include "GameDataFixture.h"
#include "engine/runtime/CQGGameSettings.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/story/CCutSceneAdventureScreen.h"
#include "game/screens/story/CCutSceneTextLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/shared/VoicePauseHold.h"

namespace {

// The story's opening, counting the screens it asks for.
class CountingCutScene : public CCutSceneAdventureScreen {
public:
    // The counter belongs to the fixture, so it can still be read after the engine has replaced
    // the scene.
    explicit CountingCutScene(int& made) : m_made(made) {}
    std::unique_ptr<CQGScreen> CreateNextScreen() override
    {
        ++m_made;
        return CCutSceneAdventureScreen::CreateNextScreen();
    }

private:
    int& m_made;
};

class CutScene : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        savedSettings = g_settings;
        AddPlayer("Tess");
    }
    void TearDown() override
    {
        GameDataFixture::TearDown();
        // The settings are global and would otherwise carry into later tests. They go back after
        // the base teardown, which still runs under the test's values.
        g_settings = savedSettings;
    }
    CountingCutScene* Play()
    {
        // The engine takes ownership, so the returned pointer is for use only while the cut scene
        // is still alive.
        auto* scene = new CountingCutScene(made);
        engine->SwitchScreen(std::unique_ptr<CQGScreen>(scene));
        Frames(1000);
        return scene;
    }

    CQGSettingsValues savedSettings;
    int made = 0;
};

} // namespace

TEST(CutSceneCaptions, AnOddKeyframeShowsItsTextAndNothingPastTheEnd)
{
    CCutSceneTextLayer layer("");
    layer.m_texts = {"one", "two", "three"};
    const struct {
        // Keyframe k shows text (k - 1) / 2 when k is odd: 5 gives index 2, "three", while 7 would
        // give index 3, past the end. The odd but negative -1 must give null too.
        int keyframe;
        const char* caption;
    } cases[] = {{0, nullptr}, {1, "one"}, {2, nullptr}, {3, "two"}, {5, "three"}, {6, nullptr}, {7, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        const char* caption = layer.CaptionOf(c.keyframe);
        EXPECT_EQ(caption ? std::string(caption) : "(none)", c.caption ? c.caption : "(none)") << c.keyframe;
    }
}

TEST_F(CutScene, TheOpeningRunsItsCaptionsAndEndsInTheCurrentScene)
{
    CountingCutScene* scene = Play();
    ASSERT_EQ(engine->GetTopScreen(), scene);
    ASSERT_NE(scene->m_textLayer, nullptr);
    EXPECT_EQ(scene->m_textLayer->m_texts.size(), 3u);
    EXPECT_GT(GetVoicePauseHolds(), 0) << "spoken words pause with the game";
    EXPECT_FALSE(GetUserData()->GetIntroSeen()) << "the story's opening does not mark the intro";
    EXPECT_EQ(engine->GetSound()->GetMusicLimit(), 40);
    auto* adventure = WaitForTop<CGameAdventureScreen>(12000);
    ASSERT_NE(adventure, nullptr) << "the captions end by themselves";
    EXPECT_EQ(std::string(adventure->GetSceneCode().c_str()), "BMB");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(engine->GetSound()->GetMusicLimit(), 100) << "put back when the cut scene goes";
    EXPECT_EQ(GetVoicePauseHolds(), 0);
}

TEST_F(CutScene, EnterEscAndSpaceSkipAndASecondSkipOrTheEndSwitchesNoMore)
{
    for (unsigned key : {13u, 27u, 32u}) {
        // The counter outlives each pass, so it starts from zero for every key.
        made = 0;
        CountingCutScene* scene = Play();
        engine->OnChar('a', 1, 0);
        Frame(20);
        EXPECT_EQ(made, 0) << "other keys do nothing";
        engine->OnChar(key, 1, 0);
        // The button and the end message follow the key with no frame between them, so the count
        // stays at 1 only if the first skip blocks the rest.
        scene->OnCommand(BTN_SKIP);
        scene->OnNotify(MSG_CUTSCENE_OVER, MSG_CUTSCENE_OVER, 0, 0, 0);
        EXPECT_EQ(made, 1) << key;
        EXPECT_NE(WaitForTop<CGameAdventureScreen>(), nullptr);
    }
}

TEST_F(CutScene, WithoutMusicTheLimitIsLeftAlone)
{
    // The setting has to be off before Play starts the scene, since the limit is compared right
    // afterwards.
    g_settings.musicOn = false;
    CQGSoundController* sound = engine->GetSound();
    const int before = sound->GetMusicLimit();
    CountingCutScene* scene = Play();
    EXPECT_EQ(sound->GetMusicLimit(), before);
    EXPECT_FALSE(scene->OnCommand(BTN_OK));
    EXPECT_TRUE(scene->OnCommand(BTN_SKIP));
    ASSERT_NE(WaitForTop<CGameAdventureScreen>(), nullptr);
    EXPECT_EQ(sound->GetMusicLimit(), before);
}
