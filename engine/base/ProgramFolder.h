#pragma once
// The program folder that engine paths start from, ending in a separator ('\' or, for a native
// folder, '/'); engine paths below it use backslashes. Content paths with a leading backslash,
// archive keys and text-file paths are taken relative to it.
#include "engine/base/CQGString.h"

// Set once at start-up (a missing final separator is added); tests set their own.
void SetProgramFolder(const char* folder);
const CQGString& GetProgramFolder();
