#pragma once
// The stained window of scene WAF: 37 panes to paint with three cans so that every pane is
// painted and no two neighbours share a colour. A pane's colour is which of its red, yellow and
// blue objects is VISIBLE; the can in use is the one whose glow shows. Paint items dropped on the
// scene become the cans (through the event table); a finished window locks its panes.
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>
#include <map>
#include <set>

class CAdventureObject;

class CAddonColoringPuzzle : public CGameAdventureAddon {
public:
    static constexpr int kRegions = 37;
    enum Colour : int32_t { COLOUR_NONE = 0, COLOUR_RED = 1, COLOUR_YELLOW = 2, COLOUR_BLUE = 3 };
    // Each region's neighbours, counted from 1, each row ended by -1. In the header, so that the
    // art tools draw the window's panes from it without linking the puzzle.
    static constexpr int32_t kNeighbours[kRegions][9] = {
        {2, -1},                             // 1
        {1, 5, 9, 11, 12, -1},               // 2
        {5, 6, 4, -1},                       // 3
        {3, 7, -1},                          // 4
        {2, 3, 6, 13, 15, 19, 20, 29, -1},   // 5
        {3, 5, 7, 13, -1},                   // 6
        {4, 6, 8, 15, 16, 20, -1},           // 7
        {7, -1},                             // 8
        {2, 10, -1},                         // 9
        {9, 11, 17, -1},                     // 10
        {2, 10, 12, 18, 19, 22, 24, -1},     // 11
        {2, 11, -1},                         // 12
        {5, 6, 14, 15, -1},                  // 13
        {13, 15, -1},                        // 14
        {5, 7, 13, 14, -1},                  // 15
        {7, 20, 21, -1},                     // 16
        {10, 22, -1},                        // 17
        {11, -1},                            // 18
        {5, 11, 28, -1},                     // 19
        {5, 7, 16, 21, 30, -1},              // 20
        {16, 20, 30, 31, -1},                // 21
        {11, 17, 23, 24, -1},                // 22
        {22, 24, 25, 27, 35, -1},            // 23
        {11, 22, 23, 28, -1},                // 24
        {23, 33, -1},                        // 25
        {27, 35, -1},                        // 26
        {23, 26, 28, -1},                    // 27
        {19, 24, 27, 29, 35, -1},            // 28
        {5, 28, 30, -1},                     // 29
        {20, 21, 29, 31, 32, 35, 36, -1},    // 30
        {21, 30, 32, -1},                    // 31
        {30, 31, 36, 37, -1},                // 32
        {25, 35, -1},                        // 33
        {35, -1},                            // 34
        {23, 26, 28, 30, 33, 34, 36, -1},    // 35
        {30, 32, 35, -1},                    // 36
        {32, -1},                            // 37
    };
    // The colouring Skip paints, regions 1 to 37.
    static const int32_t kStoredColouring[kRegions];

    ~CAddonColoringPuzzle() override;
    void OnAttach() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool OnItemDrop(int32_t item, int32_t objectId, int x, int y) override;
    bool Skip() override;

    int32_t GetColour(int region) const;
    // Every region painted and no neighbours alike.
    bool IsSolved() const;
    const std::map<int, std::set<int>>& GetNeighbourMap() const { return m_neighbours; }

private:
    struct Region {
        CAdventureObject* mask = nullptr;
        CAdventureObject* colours[3] = {};
        int32_t maskId = -1;
        int32_t colourIds[3] = {-1, -1, -1};
    };
    void Paint(int region, int32_t colour, bool silent);
    void Lock();

    Region m_regions[kRegions];
    CAdventureObject* m_glows[3] = {};
    int32_t m_glowIds[3] = {-1, -1, -1};
    CAdventureObject* m_latch = nullptr;
    int32_t m_latchId = -1;
    std::map<int, std::set<int>> m_neighbours; // counted from 0
};
