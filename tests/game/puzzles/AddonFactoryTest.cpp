/*
 * Turns puzzle type names into addon objects and checks what comes out, first through
 * CreatePuzzleAddon itself, then through CreateAdventureAddon, which finds puzzles only after
 * InstallPuzzleAddons has run. A name must match as a whole, its case is ignored, and an unknown
 * or null name gives an empty pointer. The last test calls the handlers of a plain
 * CGameAdventureAddon with no host attached and so pins what a puzzle gets for each handler it
 * leaves alone.
 */
#include "game/puzzles/AddonFactory.h"

#include "game/content/CAdventureObject.h"
#include "game/content/EventAction.h"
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

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

TEST(AddonFactory, TypeNamesIgnoreCase)
{
    // The temporary owner lives until the end of the full expression, so the pointer from get() is
    // still good when the cast reads it.
    EXPECT_NE(dynamic_cast<CAddonWirePuzzle*>(CreatePuzzleAddon("wirepuzzle").get()), nullptr);
    EXPECT_NE(dynamic_cast<CAddonWirePuzzle*>(CreatePuzzleAddon("WIREPUZZLE").get()), nullptr);
    EXPECT_NE(dynamic_cast<CAddonHieroglyph*>(CreatePuzzleAddon("Hieroglyph").get()), nullptr);
    EXPECT_NE(dynamic_cast<CAddonCombinationLockOSB*>(CreatePuzzleAddon("combinationlockosb").get()), nullptr);
    EXPECT_NE(dynamic_cast<CAddonCombinationLockSJA*>(CreatePuzzleAddon("CombinationLockSJA").get()), nullptr);
    // Near misses: an inner space, no text, one character too many and a bare prefix. A lookup
    // that compared only leading characters would accept some of these.
    for (const char* none : {"Wire Puzzle", "", "WirePuzzle2", "Wire"})
        EXPECT_EQ(CreatePuzzleAddon(none), nullptr) << none;
    EXPECT_EQ(CreatePuzzleAddon(nullptr), nullptr);
}

TEST(AddonFactory, EachTypeMakesItsOwnPuzzle)
{
    // Holding type_info by reference is required, since it cannot be copied; the objects typeid
    // refers to last until the program ends.
    const struct {
        const char* type;
        const std::type_info& made;
    } cases[] = {
        {"DividePuzzle", typeid(CAddonDividePuzzle)},
        {"ScarabPuzzle", typeid(CAddonScarabPuzzle)},
        {"StarPathPuzzle", typeid(CAddonStarPathPuzzle)},
        {"UniquePuzzle", typeid(CAddonUniquePuzzle)},
        {"WirePuzzle", typeid(CAddonWirePuzzle)},
        {"Hieroglyph", typeid(CAddonHieroglyph)},
        {"CoinFlip", typeid(CAddonCoinFlip)},
        {"Safecracker", typeid(CAddonSafecracker)},
        {"ColoringPuzzle", typeid(CAddonColoringPuzzle)},
        {"SmallLogic", typeid(CAddonSmallLogic)},
        {"ClockDrawers", typeid(CAddonClockDrawers)},
        {"TileFlip", typeid(CAddonTileFlip)},
        {"CombinationLockOSB", typeid(CAddonCombinationLockOSB)},
        {"CombinationLockSJA", typeid(CAddonCombinationLockSJA)},
        {"Login", typeid(CAddonLogin)},
        {"RotatingDiscs", typeid(CAddonRotatingDiscs)},
        {"Phit", typeid(CAddonPhit)},
        {"NQueens", typeid(CAddonNQueens)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CGameAdventureAddon> addon = CreatePuzzleAddon(c.type);
        // Must stop the test here, because the next line dereferences the pointer.
        ASSERT_NE(addon, nullptr) << c.type;
        const CGameAdventureAddon& made = *addon;
        // Comparing typeid of the object demands the exact class, where a dynamic_cast would also
        // accept a class derived from it.
        EXPECT_EQ(typeid(made), c.made) << c.type;
    }
}

TEST(AddonFactory, InstalledBehindTheContentFactory)
{
    // The installed factory outlives a single test, so it is cleared first; otherwise an earlier
    // install could hide an InstallPuzzleAddons that does nothing.
    SetAdventureAddonFactory(nullptr);
    EXPECT_EQ(CreateAdventureAddon("WirePuzzle"), nullptr);
    InstallPuzzleAddons();
    EXPECT_NE(dynamic_cast<CAddonWirePuzzle*>(CreateAdventureAddon("wirePuzzle").get()), nullptr);
    EXPECT_EQ(CreateAdventureAddon(""), nullptr);
}

TEST(CGameAdventureAddon, DefaultsLeaveTheSceneAlone)
{
    CGameAdventureAddon addon;
    addon.OnAttach();
    EXPECT_FALSE(addon.OnMouseMove(0, 10, 10));
    EXPECT_FALSE(addon.OnLButtonDown(0, 10, 10));
    EXPECT_FALSE(addon.SpareMouseHook(0, 10, 10));
    EXPECT_FALSE(addon.OnDrag(0, 10, 10));
    EXPECT_FALSE(addon.OnDragEnd(0, 10, 10));
    EXPECT_FALSE(addon.OnUpdate());
    EXPECT_EQ(addon.HitTest(10, 10), nullptr);
    EXPECT_FALSE(addon.DrawObject(10, 10, 5, false));
    EXPECT_FALSE(addon.OnObjectClick(5, 10, 10));
    EXPECT_FALSE(addon.OnItemDrop(7, 5, 10, 10));
    // Skip false: the host raises SKIP for the scene; Hint false: the ordinary hint runs.
    EXPECT_FALSE(addon.Skip());
    // Starts false, so this shows that Hint does not set it, not that Hint clears it.
    bool consumed = false;
    EXPECT_FALSE(addon.Hint(0, consumed));
    EXPECT_FALSE(consumed);
    int32_t x = 40, y = 50;
    addon.OnObjectMoved(5, x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    float angle = 33.5f;
    addon.OnObjectRotated(5, angle);
    // Exact comparison is right here: 33.5 has an exact float value and no arithmetic should touch
    // it.
    EXPECT_EQ(angle, 33.5f);
    addon.OnCustomAction(EventAction{});
    addon.OnClose();
}

} // namespace
