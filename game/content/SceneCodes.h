#pragma once
// Every scene is named by a three-letter code; the fixed table of 85 codes gives each its scene
// index (0 to 31 the hidden-object scenes, 32 to 83 adventure scenes, 84 WAF; 85 stands for
// none), which selects the scene's music style, ambience and ambient sounds. The table is
// generated from demo/scene_codes.txt.
#include "engine/base/CQGString.h"

#include <cstdint>

class CQGSoundController;

constexpr int kSceneCount = 85;
constexpr int kNoSceneIndex = 85;
constexpr int kHogSceneCount = 32;
constexpr int kSceneSoundCount = 11;

enum SceneKind : int32_t {
    SCENE_HOG = 0,
    SCENE_LOCATION = 1, // an adventure scene remembered as the place to resume
    SCENE_CLOSEUP = 2,  // an adventure scene that is never resumed
};

enum MusicStyle : int32_t {
    MUSIC_STYLE_MYSTERY = 0,
    MUSIC_STYLE_ADVENTURE = 1,
    MUSIC_STYLE_TRAVEL = 2,
    MUSIC_STYLE_REGAL = 3,
};

struct SceneCodeRow {
    char code[4];
    int32_t kind;
    int32_t musicStyle;
    int32_t ambience;
    // Up to 11 ambient sound ids, ending early at a 0.
    int32_t sounds[kSceneSoundCount];
};

extern const SceneCodeRow SceneCodeTable[kSceneCount];

// The first entry equal to code ignoring case; kNoSceneIndex when none (or code is null).
int GetSceneIndex(const char* code);
// The code of an index, "" outside 0 .. 84.
const char* GetSceneCode(int index);
// The identifier of code + "_VISITED" (registered when new; the table is not consulted).
int32_t GetSceneVisitedId(const char* code);
// GetSceneVisitedId of the index's code, of "" for 85 and above.
int32_t GetSceneVisitedIdByIndex(int index);
// An adventure scene of 32 .. 83 that is not a close-up.
bool IsResumableScene(const char* code);

// The scene's playlist: the four tracks of its style shuffled, the style's pad and the scene's
// ambience, its ambient sounds. An index without a row (85) plays nothing.
void StartSceneMusic(CQGSoundController& sound, int index);
// The same on the engine's sound controller; nothing without an engine.
void StartSceneMusic(int index);
