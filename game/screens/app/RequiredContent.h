#pragma once
// The content without which the game cannot go on: the grammar tables of the story's
// conditions, the global content, the state and event tables, the inventory and the map, and
// the layer files of the main menu and of the adventure screen. The start checks them once the
// archives are read, so a damaged or missing program folder ends in the loading error rather
// than in a game that cannot go on.
#include <string>
#include <vector>

// The paths among them that cannot be read or do not parse; empty when all are there.
std::vector<std::string> MissingRequiredContent();
