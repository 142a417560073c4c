#pragma once
// Key and initial vector of the enciphered file mode (Twofish-128, CBC).
//
// This is obfuscation, not protection: the values ship inside the program, so anyone with the
// program can read and rewrite an enciphered file. Files written with one pair of values can be
// read only with the same pair, so the built-in pair must never change once files exist.
#include <cstdint>

struct QGFileCipherKey {
    uint8_t key[16] = {};
    uint8_t iv[16] = {};
};

// The built-in pair that player profiles use. The game may later take it from its settings;
// this is the one place that holds it.
QGFileCipherKey QGBuiltInFileCipherKey();
