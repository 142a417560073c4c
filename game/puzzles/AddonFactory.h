#pragma once
// The puzzles made by their scene files' Addon type names (AddonTypes.h), and their installation
// as the content library's factory.
#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/AddonTypes.h"

#include <memory>

// The puzzle of the table's type that matches without regard to case, created new; null for an
// empty or unknown text.
std::unique_ptr<CGameAdventureAddon> CreatePuzzleAddon(const char* type);
// Makes CreatePuzzleAddon the factory behind CreateAdventureAddon.
void InstallPuzzleAddons();
