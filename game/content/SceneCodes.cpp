/*
 * Looks up scenes in the fixed code table and starts the music that a scene's row describes.
 * Lookups by code go through a linear search whose miss value is one past the last row, so each
 * user of an index checks it before touching the table.
 */
#include "game/content/SceneCodes.h"

#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGHost.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/ResourceIds.h"

#include <strings.h>

namespace {

struct StyleMusic {
    int32_t tracks[5]; // four tracks and the end mark
    int32_t pad;
};

// Rows are picked by musicStyle directly, so they must stay in MusicStyle order: style 2 gives the
// travel tracks.
constexpr StyleMusic kStyleMusic[4] = {
    {{MUSIC_MYSTERY_1, MUSIC_MYSTERY_2, MUSIC_MYSTERY_3, MUSIC_MYSTERY_4, 0}, MUSIC_MYSTERY_PAD},
    {{MUSIC_ADVENTURE_1, MUSIC_ADVENTURE_2, MUSIC_ADVENTURE_3, MUSIC_ADVENTURE_4, 0}, MUSIC_ADVENTURE_PAD},
    {{MUSIC_TRAVEL_1, MUSIC_TRAVEL_2, MUSIC_TRAVEL_3, MUSIC_TRAVEL_4, 0}, MUSIC_TRAVEL_PAD},
    {{MUSIC_REGAL_1, MUSIC_REGAL_2, MUSIC_REGAL_3, MUSIC_REGAL_4, 0}, MUSIC_REGAL_PAD},
};

} // namespace

int GetSceneIndex(const char* code)
{
    if (code == nullptr)
        return kNoSceneIndex;
    for (int i = 0; i < kSceneCount; ++i)
        if (strcasecmp(code, SceneCodeTable[i].code) == 0)
            return i;
    return kNoSceneIndex;
}

const char* GetSceneCode(int index)
{
    return index >= 0 && index < kSceneCount ? SceneCodeTable[index].code : "";
}

int32_t GetSceneVisitedId(const char* code)
{
    // The name is built from the text as given, so an index outside the table yields the
    // identifier of plain "_VISITED".
    const CQGString name = CQGString::ConcatText(CQGString(code), "_VISITED");
    return GetResourceId(name.c_str());
}

int32_t GetSceneVisitedIdByIndex(int index) { return GetSceneVisitedId(GetSceneCode(index)); }

bool IsResumableScene(const char* code)
{
    const int index = GetSceneIndex(code);
    // The range test guards the table access, as an unknown code gives 85 and the last row is 84.
    return index < kSceneCount && SceneCodeTable[index].kind == SCENE_LOCATION;
}

void StartSceneMusic(CQGSoundController& sound, int index)
{
    if (index < 0 || index >= kSceneCount)
        return;
    // The style supplies the tracks and the pad, while ambience and sounds belong to the scene, so
    // two scenes of one style can still sound different.
    const SceneCodeRow& row = SceneCodeTable[index];
    const StyleMusic& music = kStyleMusic[row.musicStyle];
    sound.StartMusicPlaylist(music.tracks, true, music.pad, row.ambience, row.sounds, kSceneSoundCount, 0);
}

void StartSceneMusic(int index)
{
    if (CQGHost* host = GetEngineHost())
        StartSceneMusic(*host->GetSound(), index);
}
