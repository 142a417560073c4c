#pragma once
// The block tray of scene PCC: thirteen pieces made of square cells that the player drags
// (position objects of the scene) into a tray of 9 x 5 cells, which they fill exactly. A dropped
// piece snaps to the nearest cell position where it fits and is locked there; the tray is solved
// when every piece lies locked in it. The puzzle draws and hit-tests the pieces itself, the last
// one picked up on top. Which pieces are locked lives in the state table.
#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/CGrid.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAdventureObject;

class CAddonPhit : public CGameAdventureAddon {
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 5;
    static constexpr int kCell = 50;
    static constexpr int kLeft = 295;
    static constexpr int kTop = 250;
    static constexpr int kPieces = 13;
    // A piece's picture reaches this far left of its first cell.
    static constexpr int kImageMargin = 7;
    // Four rows of four places per piece, X a cell, from its top left cell.
    static const char* const kShapes[kPieces][4];
    // Column and row of each piece's top left cell in the filled tray.
    static const int kSolved[kPieces][2];

    void OnAttach() override;
    void OnClose() override;
    void Draw() override;
    CAdventureObject* HitTest(int x, int y) override;
    bool DrawObject(int x, int y, int32_t objectId, bool dragged) override;
    void OnObjectMoved(int32_t objectId, int32_t& x, int32_t& y) override;
    void OnDragStart(int32_t objectId) override;
    bool Skip() override;

    // The four cells a piece whose reference point is (x, y) may snap to, nearest first: those
    // whose top left corner is a corner of the cell under the point.
    static void OrderCandidates(const CGrid& grid, int x, int y, int (&cells)[4][2]);
    // Whether piece (0 .. 12) lies wholly in the tray on free cells with its top left at the cell.
    bool Fits(int piece, int column, int row) const;
    bool IsOccupied(int column, int row) const { return m_occupied[column * kRows + row] != 0; }
    bool IsLocked(int piece) const;
    // Pieces from the bottom of the drawing order to the top.
    const std::vector<int>& GetStacking() const { return m_stacking; }
    // The position offset of a piece whose top left cell is (column, row).
    void CellOffset(int piece, int column, int row, int32_t& x, int32_t& y) const;

private:
    int PieceOf(int32_t objectId) const;
    // Marks (locked, cells covered) or unmarks the piece at its position; marking fails, and
    // leaves the piece unlocked, when a cell would lie outside the tray or on another piece.
    bool Mark(int piece, bool mark);
    bool TrySnap(int piece);
    void Place(int piece, int column, int row);
    void BringToTop(int piece);
    // Raises the completion when every piece is locked; true then.
    bool TestSolved();

    std::unique_ptr<CGrid> m_grid;
    CAdventureObject* m_pieces[kPieces] = {};
    int32_t m_pieceIds[kPieces] = {};
    int32_t m_lockedIds[kPieces] = {};
    unsigned char m_occupied[kColumns * kRows] = {};
    std::vector<int> m_stacking;
    int m_dragged = -1;
    int m_dragX = 0;
    int m_dragY = 0;
    int32_t m_completedId = -1;
    int32_t m_dropSound = -1;
};
