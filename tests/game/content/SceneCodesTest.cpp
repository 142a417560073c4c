/*
 * Checks the scene code table: the lookup between codes and indices, which scenes can be resumed,
 * the visited names built from codes, and the ambience and sounds of chosen rows. The last test
 * starts a scene's music on a real sound controller with a headless audio output.
 */
#include "game/content/SceneCodes.h"

#include "engine/base/ResourceNameRegistry.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/ResourceIds.h"
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(SceneCodes, IndicesIgnoreCaseAndUnknownCodesHaveNone)
{
    EXPECT_EQ(GetSceneIndex("BMB"), 36);
    EXPECT_EQ(GetSceneIndex("bmb"), 36);
    EXPECT_EQ(GetSceneIndex("BMF"), 0);
    EXPECT_EQ(GetSceneIndex("WAF"), 84);
    EXPECT_EQ(GetSceneIndex("XYZ"), kNoSceneIndex);
    EXPECT_EQ(GetSceneIndex(""), kNoSceneIndex);
    EXPECT_EQ(GetSceneIndex(nullptr), kNoSceneIndex);
    EXPECT_STREQ(GetSceneCode(57), "OSB");
    // The last valid index is 84, so 85 gives an empty code.
    EXPECT_STREQ(GetSceneCode(85), "");
    std::set<std::string> codes;
    for (int i = 0; i < kSceneCount; ++i)
        EXPECT_TRUE(codes.insert(GetSceneCode(i)).second) << i;
}

TEST(SceneCodes, ResumableMeansALocationBetween32And83)
{
    int resumable = 0;
    for (int i = 0; i < kSceneCount; ++i) {
        const bool r = IsResumableScene(GetSceneCode(i));
        resumable += r;
        if (i < 32 || i == 84) {
            EXPECT_FALSE(r) << i;
        }
    }
    // Indices 32 to 83 hold 52 scenes; the 14 close-ups listed below are excluded, which leaves
    // 38.
    EXPECT_EQ(resumable, 52 - 14);
    for (const char* closeup : {"BMG", "BMH", "BPH", "BPI", "BPJ", "GTD", "OSD", "PAH", "PCC", "SJC", "SPD", "SPE",
                                "SYD", "TSB"})
        EXPECT_FALSE(IsResumableScene(closeup)) << closeup;
    EXPECT_TRUE(IsResumableScene("PAB"));
    EXPECT_TRUE(IsResumableScene("bpg"));
    EXPECT_FALSE(IsResumableScene("XYZ"));
}

TEST(SceneCodes, VisitedNamesFollowTheCodeWhetherOrNotTheTableHasIt)
{
    // The registry is empty here. Both sides of each comparison ask for an id by name, so they
    // agree only if the scene function builds exactly that name.
    ResetResourceNameRegistry();
    EXPECT_EQ(GetSceneVisitedId("BMB"), GetResourceId("BMB_VISITED"));
    EXPECT_EQ(GetSceneVisitedId("XYZ"), GetResourceId("XYZ_VISITED"));
    EXPECT_EQ(GetSceneVisitedIdByIndex(36), GetResourceId("BMB_VISITED"));
    // An index past the table has an empty code, so only the suffix remains as the name.
    EXPECT_EQ(GetSceneVisitedIdByIndex(85), GetResourceId("_VISITED"));
    ResetResourceNameRegistry();
}

TEST(SceneCodes, MusicRowsOfTheTable)
{
    const SceneCodeRow& bmb = SceneCodeTable[36];
    EXPECT_EQ(bmb.musicStyle, MUSIC_STYLE_MYSTERY);
    EXPECT_EQ(bmb.ambience, ENV_INSIDE_MUSEUM);
    EXPECT_EQ(bmb.sounds[0], IDR_OGG_MUTTERED_VOICES2);
    EXPECT_EQ(bmb.sounds[10], IDR_OGG_FLIP_PAGE2);
    EXPECT_EQ(SceneCodeTable[52].ambience, 1422); // GTB: the second outside-natural ambience
    const SceneCodeRow& pcb = SceneCodeTable[13]; // a set of ten sounds
    EXPECT_EQ(pcb.sounds[9], IDR_OGG_DISHES1);
    // The array has room for more than ten sounds; the place after the tenth holds 0.
    EXPECT_EQ(pcb.sounds[10], 0);
    EXPECT_EQ(SceneCodeTable[84].kind, SCENE_CLOSEUP);
    EXPECT_EQ(SceneCodeTable[60].musicStyle, MUSIC_STYLE_REGAL);
    EXPECT_EQ(SceneCodeTable[60].ambience, ENV_INSIDE_MUSEUM);
}

TEST(SceneCodes, SceneMusicStartsThePlaylistAndNoSceneNone)
{
    // Declared before the controller that refers to it, so it is also destroyed after it.
    qg::platform::AudioMixer mixer;
    mixer.Init(qg::platform::MakeHeadlessAudioOutput());
    CQGSoundController sound(mixer);
    // Both indices without a scene come first: once index 36 has started the sequencer, a wrong
    // start by them could no longer be seen.
    StartSceneMusic(sound, kNoSceneIndex);
    StartSceneMusic(sound, -1);
    EXPECT_FALSE(sound.IsSequencerActive());
    StartSceneMusic(sound, 36);
    EXPECT_TRUE(sound.IsSequencerActive());
}
