#pragma once
// The fuse box of scene BMH: 9 x 5 wire pieces to turn until current runs from the bottom-left
// entry to the top-right exit. The board answers only once the four fuses are in; the switch
// brings back the layout of this visit. Nothing is kept between visits: each one generates its
// layout from one of fifteen stored seeds.
#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/CGrid.h"
#include "game/puzzles/CPipeBoard.h"

#include <cstdint>
#include <memory>

class CAdventureObject;

class CAddonWirePuzzle : public CGameAdventureAddon {
public:
    static constexpr int kLeft = 86;
    static constexpr int kTop = 187;
    static constexpr int kCell = 82;
    static constexpr uint32_t kSeeds[15] = {7, 8, 10, 15, 26, 46, 60, 66, 68, 103, 120, 145, 165, 185, 244};

    void OnAttach() override;
    void OnClose() override;
    void Draw() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Skip() override;

    // All four fuses are VISIBLE in the state table.
    bool IsPowered() const;
    // The end piece is lit from the start and opens towards the exit.
    bool IsSolved() const;
    // The layout of this visit again, from the kept seed.
    void Reset();

    CPipeBoard* GetBoard() const { return m_board.get(); }
    uint32_t GetSeed() const { return m_seed; }
    // The object whose picture shows the piece as it is now; null when the scene lacks it.
    CAdventureObject* GetPieceObject(const CPipePiece& piece) const;

private:
    void Complete();

    // Straight and corner, with and without current, by rotation.
    CAdventureObject* m_pieceObjects[2][2][4] = {};
    int32_t m_fuseIds[4] = {-1, -1, -1, -1};
    int32_t m_switchId = -1;
    int32_t m_completedId = -1;
    int32_t m_dropSoundId = -1;
    bool m_completed = false; // the completion event went out this visit
    std::unique_ptr<CPipeBoard> m_board;
    std::unique_ptr<CGrid> m_grid;
    uint32_t m_seed = 0;
};
