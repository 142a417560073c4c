#pragma once
// The application services the game's files go through: the folder of the player's files,
// identifier names for saved files, whole resource files and deletion by pattern.
#include "engine/base/CQGString.h"
#include "engine/base/QGFileCipherKey.h"

class CQGSerializable;

#include <cstdint>
#include <vector>

// The folder of every file the game writes (profiles, "list.usr", "highscores.dat", scene
// saves), with its trailing backslash.
CQGString GetSaveFolder();

// The identifier's name, empty for an unknown id; saved files store ids by name.
CQGString GetIdName(int32_t id);

// The whole file: the archive entry when the archives list the name, else the file on disk.
// False (data emptied) when neither can be read.
bool LoadResourceFile(const char* path, std::vector<uint8_t>& data);

// Deletes every plain file of folder (with its trailing backslash) whose name matches the
// wildcard pattern; failures are ignored.
void DeleteMatchingFiles(const char* pattern, const char* folder);

// Writes the object whole to path through the stream's atomic writer, enciphered when a key is
// given. False, said on stderr under `what`, when it cannot be written; the old file is kept.
bool SaveSerialized(CQGSerializable& object, const CQGString& path, const char* what,
                    const QGFileCipherKey* cipher = nullptr);
