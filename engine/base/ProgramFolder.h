#pragma once
// The program folder as engine paths write it: backslashes, ending in a backslash. Content paths
// with a leading backslash, archive keys and text-file paths are taken relative to it.
#include "engine/base/CQGString.h"

// Set once at start-up (a missing final backslash is added); tests set their own.
void SetProgramFolder(const char* folder);
const CQGString& GetProgramFolder();
