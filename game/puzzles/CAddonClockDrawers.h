#pragma once
// The clock cabinet of scene BPG: six drawers, one for each of the six clocks found elsewhere.
// A click opens a drawer (closing any other), closes an empty open one, or takes its clock into
// the hand; a clock dropped on an open drawer lies in it (changing places with the one already
// there), dropped on a closed drawer it opens it. Which drawer is open and which clock lies where
// are the states of the scene's objects. Solved when drawer n holds clock n, for every n.
#include "game/content/CGameAdventureAddon.h"

#include <cstdint>

class CAdventureObject;

class CAddonClockDrawers : public CGameAdventureAddon {
public:
    static constexpr int kDrawers = 6;

    void OnAttach() override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool OnItemDrop(int32_t item, int32_t objectId, int x, int y) override;
    bool Hint(int reserved, bool& consumed) override;

    bool IsOpen(int drawer) const;
    // The first clock (0..5) whose placed object in the drawer is VISIBLE, -1 for none.
    int ClockIn(int drawer) const;
    bool IsSolved() const;

private:
    struct Drawer {
        CAdventureObject* mask = nullptr;
        CAdventureObject* open = nullptr;
        CAdventureObject* covers[2] = {};
        CAdventureObject* placed[kDrawers] = {}; // by clock
        int32_t maskId = -1, openId = -1;
        int32_t coverIds[2] = {-1, -1};
        int32_t placedIds[kDrawers] = {-1, -1, -1, -1, -1, -1};
    };
    int DrawerOf(int32_t objectId) const;
    void CloseAllSilently();
    void SetCovers(int drawer, int32_t state);
    void Open(int drawer);
    void Close(int drawer);
    void TakeOut(int drawer, int clock);
    void Place(int drawer, int clock);
    void ToHand(int clock);

    Drawer m_drawers[kDrawers];
    int32_t m_itemIds[kDrawers] = {-1, -1, -1, -1, -1, -1};
    CAdventureObject* m_start = nullptr;
    int32_t m_startId = -1;
};
