#pragma once
// The table of the puzzles by their scene files' Addon type names, and its installation as the
// content library's factory.
#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/AddonTypes.h"

#include <memory>
#include <string>
#include <vector>

// The first type of the table that matches without regard to case, created new; null for an
// empty or unknown text, and for a type whose puzzle is not part of this build yet.
std::unique_ptr<CGameAdventureAddon> CreatePuzzleAddon(const char* type);
// Makes CreatePuzzleAddon the factory behind CreateAdventureAddon.
void InstallPuzzleAddons();
