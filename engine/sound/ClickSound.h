#pragma once
// The button click built into the program (made at build time by tools/sounds): a WAV file.
#include <cstddef>

const unsigned char* ClickSoundData();
size_t ClickSoundSize();
