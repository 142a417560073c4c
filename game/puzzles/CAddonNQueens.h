#pragma once
// The seal board of scene SPD: five stamps that the player drags (position objects of the scene)
// onto a board of 5 x 5 cells, where a dropped stamp snaps into the cell under its centre. No two
// stamps may share a row, a column or a diagonal; each placed stamp gets a green border, or a red
// one while it stands in line with another. The board is solved when all five lie on it without a
// conflict. It is rebuilt at attach from the stamps' stored positions.
#include "engine/base/QGGeometry.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/CGrid.h"

#include <cstdint>
#include <memory>

class CAdventureObject;

class CAddonNQueens : public CGameAdventureAddon {
public:
    static constexpr int kSize = 5;
    static constexpr int kStamps = 5;
    // Column and row of stamps 1 to 5 on the solved board.
    static const int kSolved[kStamps][2];

    void OnAttach() override;
    void OnClose() override;
    void Draw() override;
    bool DrawObject(int x, int y, int32_t objectId, bool dragged) override;
    void OnObjectMoved(int32_t objectId, int32_t& x, int32_t& y) override;
    void OnDragStart(int32_t objectId) override;
    bool Skip() override;

    // The stamp (0 .. 4) lying in the cell, -1 when it is empty or outside the board.
    int GetCell(int column, int row) const;
    bool HasConflict(int stamp) const { return m_conflict[stamp]; }
    int GetDraggedStamp() const { return m_dragged; }
    const CGrid* GetGrid() const { return m_grid.get(); }
    // The top left corner of a cell on the screen.
    QGPoint CellCorner(int column, int row) const;

private:
    int StampOf(int32_t objectId) const;
    // The cell the stamp lies in; false when none.
    bool FindCell(int stamp, int& column, int& row) const;
    bool TrySnap(int stamp);
    void Place(int stamp, int column, int row);
    void ResetPosition(int stamp);
    void BeginDrag(int stamp);
    // Works out the conflicts and raises the completion when the board is solved; true then.
    bool Evaluate();

    std::unique_ptr<CGrid> m_grid;
    QGPoint m_stampOffset{};
    QGPoint m_borderOffset{};
    QGPoint m_shadowOffset{};
    int32_t m_shadowImage = -1;
    int32_t m_greenImage = -1;
    int32_t m_redImage = -1;
    CAdventureObject* m_stamps[kStamps] = {};
    int32_t m_stampIds[kStamps] = {};
    int m_cells[kSize * kSize] = {}; // column-major stamp indices, -1 empty
    bool m_conflict[kStamps] = {};
    int m_dragged = -1;
    int m_startColumn = -1;
    int m_startRow = -1;
    bool m_dragPointSet = false;
    QGPoint m_dragPoint{};
    int32_t m_completedId = -1;
    int32_t m_dropSound = -1;
};
