#pragma once
// The application services the game's files go through: the folder of the player's files,
// identifier names for saved files, whole resource files and deletion by pattern.
#include "engine/base/CQGString.h"

#include <cstdint>
#include <vector>

// The folder of every file the game writes (profiles, "list.usr", "highscores.dat", scene
// saves), with its trailing backslash; CSaveFolder names and writes the files in it.
CQGString GetSaveFolder();

// The identifier's name, empty for an unknown id; saved files store ids by name.
CQGString GetIdName(int32_t id);

// The whole file: the archive entry when the archives list the name, else the file on disk.
// False (data emptied) when neither can be read.
bool LoadResourceFile(const char* path, std::vector<uint8_t>& data);

// Deletes every plain file of folder (with its trailing backslash) whose name matches the
// wildcard pattern; failures are ignored.
void DeleteMatchingFiles(const char* pattern, const char* folder);
