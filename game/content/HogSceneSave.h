#pragma once
// The scene save of an unfinished hidden-object scene, "<folder><profile>_A<scene index>.sav":
// a plain big-endian file of
//   u16 0x5359, u8 version 1, u16 the profile number,
//   the scene's object-state block (CXMLGameScene::SaveState, ended by u16 0xFFFF),
//   12 x u16 the list index of each find slot's object (0xFFFF for an empty slot),
//   u32 the CRC-32 of every byte before it.
// A save is read whole and checked before anything of it is used: the header, the profile, the
// check value, the block's own checks, the slots (in range, each an object the block marks to
// find, none twice) and the length. One that fails any check is refused whole and the scene is
// left as it was, to be dealt afresh.
#include "game/content/CXMLGameScene.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kHogSaveMagic = 0x5359;
constexpr int kHogSaveVersion = 1;
// No scene save is larger: a record per object at most, of at most five bytes.
constexpr size_t kMaxHogSaveBytes = 1 << 20;

// The bytes of the save of scene and slots under profile.
std::vector<uint8_t> EncodeHogSceneSave(int32_t profile, const CXMLGameScene& scene, const CHogFindSlots& slots);
// Checks data as a save of scene under profile; when it passes, applies its object states to
// the scene and its slots to slots and returns true. Otherwise nothing changes.
bool DecodeHogSceneSave(const uint8_t* data, size_t size, int32_t profile, CXMLGameScene& scene,
                        CHogFindSlots& slots);

// Writes the save to path (an engine path) through a temporary file and a rename; false when it
// could not be written, and then any older file is left as it was.
bool WriteHogSceneSave(const char* path, int32_t profile, const CXMLGameScene& scene, const CHogFindSlots& slots);
// Reads the save at path and decodes it; false when there is none, it cannot be read, or it is
// refused.
bool ReadHogSceneSave(const char* path, int32_t profile, CXMLGameScene& scene, CHogFindSlots& slots);
