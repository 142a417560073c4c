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

#include <strings.h>

namespace {

template <class T> std::unique_ptr<CGameAdventureAddon> Make() { return std::make_unique<T>(); }

struct AddonType {
    const char* name;
    std::unique_ptr<CGameAdventureAddon> (*create)();
};

// The order decides nothing between distinct names but is kept as the scene files know it.
constexpr AddonType kAddonTypes[] = {
    {"DividePuzzle", Make<CAddonDividePuzzle>},
    {"ScarabPuzzle", Make<CAddonScarabPuzzle>},
    {"StarPathPuzzle", Make<CAddonStarPathPuzzle>},
    {"UniquePuzzle", Make<CAddonUniquePuzzle>},
    {"WirePuzzle", Make<CAddonWirePuzzle>},
    {"Hieroglyph", Make<CAddonHieroglyph>},
    {"CoinFlip", Make<CAddonCoinFlip>},
    {"RotatingDiscs", Make<CAddonRotatingDiscs>},
    {"Phit", Make<CAddonPhit>},
    {"NQueens", Make<CAddonNQueens>},
    {"Safecracker", Make<CAddonSafecracker>},
    {"ColoringPuzzle", Make<CAddonColoringPuzzle>},
    {"SmallLogic", Make<CAddonSmallLogic>},
    {"ClockDrawers", Make<CAddonClockDrawers>},
    {"TileFlip", Make<CAddonTileFlip>},
    {"CombinationLockOSB", Make<CAddonCombinationLockOSB>},
    {"CombinationLockSJA", Make<CAddonCombinationLockSJA>},
    {"Login", Make<CAddonLogin>},
};

} // namespace

std::unique_ptr<CGameAdventureAddon> CreatePuzzleAddon(const char* type)
{
    if (!type || !*type)
        return nullptr;
    for (const AddonType& entry : kAddonTypes) {
        if (strcasecmp(entry.name, type) == 0)
            return entry.create();
    }
    return nullptr;
}

std::vector<std::string> GetPuzzleAddonTypes()
{
    std::vector<std::string> names;
    for (const AddonType& entry : kAddonTypes)
        names.emplace_back(entry.name);
    return names;
}

void InstallPuzzleAddons() { SetAdventureAddonFactory(CreatePuzzleAddon); }
