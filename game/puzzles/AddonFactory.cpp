/*
 * Turns an Addon type name into a new puzzle by using the name's place in one table as the index
 * into a second table of creation functions. InstallPuzzleAddons registers that lookup with the
 * content library.
 */
#include "game/puzzles/AddonFactory.h"

#include "game/puzzles/CAddonClockDrawers.h"
#include "game/puzzles/CAddonCoinFlip.h"
#include "game/puzzles/CAddonColoringPuzzle.h"
#include "game/puzzles/CAddonCombinationLockOSB.h"
#include "game/puzzles/CAddonCombinationLockSJA.h"
#include "game/puzzles/CAddonDividePuzzle.h"
#include "game/puzzles/CAddonHieroglyph.h"
#include "game/puzzles/CAddonLogin.h"
#include "game/puzzles/CAddonNQueens.h"
#include "game/puzzles/CAddonPhit.h"
#include "game/puzzles/CAddonRotatingDiscs.h"
#include "game/puzzles/CAddonSafecracker.h"
#include "game/puzzles/CAddonScarabPuzzle.h"
#include "game/puzzles/CAddonSmallLogic.h"
#include "game/puzzles/CAddonStarPathPuzzle.h"
#include "game/puzzles/CAddonTileFlip.h"
#include "game/puzzles/CAddonUniquePuzzle.h"
#include "game/puzzles/CAddonWirePuzzle.h"

namespace {

using Create = std::unique_ptr<CGameAdventureAddon> (*)();

// Gives every puzzle class a function of the same signature, so that they fit in one array.
template <class T> std::unique_ptr<CGameAdventureAddon> Make() { return std::make_unique<T>(); }

#define QG_PUZZLE_ADDON_MAKE(name) Make<CAddon##name>,
// Built from the same list as kPuzzleAddonTypes, so the indexes agree: DividePuzzle is entry 0 in
// both, and kCreate[0] makes a CAddonDividePuzzle.
constexpr Create kCreate[] = {QG_PUZZLE_ADDON_TYPES(QG_PUZZLE_ADDON_MAKE)};
#undef QG_PUZZLE_ADDON_MAKE

} // namespace

std::unique_ptr<CGameAdventureAddon> CreatePuzzleAddon(const char* type)
{
    const int found = FindPuzzleAddonType(type);
    return found < 0 ? nullptr : kCreate[found]();
}

void InstallPuzzleAddons() { SetAdventureAddonFactory(CreatePuzzleAddon); }
