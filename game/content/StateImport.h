#pragma once
// The state import file "usr.vqp" of the program folder: name and state pairs that a player's
// state table takes over from outside the game. Every byte is the text's byte XOR one key byte,
// the XOR of all bytes of the player's name. The text: the player's name on the first line, then
// lines "NAME:STATE" (an identifier and an object-state name), lines separated by runs of CR
// and LF.
//
// The file is read whole and checked first; only a file whose every pair names an identifier
// the game's content knows and a state of the vocabulary is applied, and only once it has been
// deleted, so it is applied all or nothing and never twice. A state of INVENTORY also puts the
// item in the saved inventory unless it is there already.
#include "engine/base/CQGString.h"

#include <cstdint>
#include <string>
#include <vector>

class CUserData;

constexpr const char* kStateImportFileName = "usr.vqp";

enum StateImportResult : int {
    kStateImportNothingRead = 0,   // the file could not be read, or is empty
    kStateImportOtherPlayer = 1,   // addressed to another player; the file stays
    kStateImportMalformed = 2,     // a line is not a pair of a known identifier and state; nothing applied, the file stays
    kStateImportComplete = 3,      // applied and deleted
    kStateImportNotDeleted = 4,    // well formed, but the file could not be deleted; nothing applied, the file stays
};

struct StateImportPair {
    int32_t id = -1;
    int32_t state = 0;
};

// The XOR of the name's bytes; 0 (the text stored as it is) for the empty name.
uint8_t StateImportKey(const CQGString& name);

// The file's bytes for a player name and its "NAME:STATE" lines, as a content tool writes them.
std::vector<uint8_t> EncodeStateImport(const CQGString& name, const std::vector<std::string>& lines);

// Decodes and checks the whole file for the player name: kStateImportComplete with every pair
// in file order, or the result that stops it (pairs then empty). Identifiers must be known to
// the name registry already; nothing is entered into it.
StateImportResult ParseStateImport(const uint8_t* data, size_t size, const CQGString& name,
                                   std::vector<StateImportPair>& pairs);

// Reads, checks, deletes and applies the file at path (engine form) for the profile.
StateImportResult ReadStateImportFile(const char* path, CUserData& profile);
