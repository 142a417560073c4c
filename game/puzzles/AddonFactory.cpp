#include "game/puzzles/AddonFactory.h"

#include "game/puzzles/CAddonCombinationLockOSB.h"
#include "game/puzzles/CAddonCombinationLockSJA.h"
#include "game/puzzles/CAddonHieroglyph.h"
#include "game/puzzles/CAddonWirePuzzle.h"

#include <strings.h>

namespace {

template <class T> std::unique_ptr<CGameAdventureAddon> Make() { return std::make_unique<T>(); }

struct AddonType {
    const char* name;
    std::unique_ptr<CGameAdventureAddon> (*create)(); // null: not built yet
};

// The order decides nothing between distinct names but is kept as the scene files know it.
constexpr AddonType kAddonTypes[] = {
    {"DividePuzzle", nullptr},
    {"ScarabPuzzle", nullptr},
    {"StarPathPuzzle", nullptr},
    {"UniquePuzzle", nullptr},
    {"WirePuzzle", Make<CAddonWirePuzzle>},
    {"Hieroglyph", Make<CAddonHieroglyph>},
    {"CoinFlip", nullptr},
    {"Safecracker", nullptr},
    {"RotatingDiscs", nullptr},
    {"Phit", nullptr},
    {"NQueens", nullptr},
    {"ColoringPuzzle", nullptr},
    {"SmallLogic", nullptr},
    {"ClockDrawers", nullptr},
    {"TileFlip", nullptr},
    {"CombinationLockOSB", Make<CAddonCombinationLockOSB>},
    {"CombinationLockSJA", Make<CAddonCombinationLockSJA>},
    {"Login", nullptr},
};

} // namespace

std::unique_ptr<CGameAdventureAddon> CreatePuzzleAddon(const char* type)
{
    if (!type || !*type)
        return nullptr;
    for (const AddonType& entry : kAddonTypes) {
        if (strcasecmp(entry.name, type) == 0)
            return entry.create ? entry.create() : nullptr;
    }
    return nullptr;
}

void InstallPuzzleAddons() { SetAdventureAddonFactory(CreatePuzzleAddon); }
