#pragma once
// The puzzles' type names as scene files give them in an Addon element. Each names its class
// CAddon<name>. A header of its own, so that the content tools check scene files against it
// without linking the puzzles.
#include <string>
#include <vector>

#include <strings.h>

// The order decides nothing between distinct names but is kept as the scene files know it.
#define QG_PUZZLE_ADDON_TYPES(X)                                                                  \
    X(DividePuzzle) X(ScarabPuzzle) X(StarPathPuzzle) X(UniquePuzzle) X(WirePuzzle) X(Hieroglyph)  \
    X(CoinFlip) X(RotatingDiscs) X(Phit) X(NQueens) X(Safecracker) X(ColoringPuzzle) X(SmallLogic) \
    X(ClockDrawers) X(TileFlip) X(CombinationLockOSB) X(CombinationLockSJA) X(Login)

#define QG_PUZZLE_ADDON_NAME(name) #name,
inline constexpr const char* kPuzzleAddonTypes[] = {QG_PUZZLE_ADDON_TYPES(QG_PUZZLE_ADDON_NAME)};
#undef QG_PUZZLE_ADDON_NAME

// The place of a type in the table, case ignored; -1 for an empty or unknown text.
inline int FindPuzzleAddonType(const char* type)
{
    if (!type || !*type)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(kPuzzleAddonTypes)); ++i) {
        if (strcasecmp(kPuzzleAddonTypes[i], type) == 0)
            return i;
    }
    return -1;
}

// The type names of the table, in its order.
inline std::vector<std::string> GetPuzzleAddonTypes()
{
    return {std::begin(kPuzzleAddonTypes), std::end(kPuzzleAddonTypes)};
}
