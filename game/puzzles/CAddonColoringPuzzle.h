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
    // Each region's neighbours, counted from 1, each row ended by -1.
    static const int32_t kNeighbours[kRegions][9];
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
