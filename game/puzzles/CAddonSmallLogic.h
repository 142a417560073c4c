#pragma once
// The logic grid of scene SYD, printed in a newspaper: 9 x 9 cells of which 54 are playable (an
// L of six 3 x 3 blocks), each marked by clicks with nothing, a green check or a red cross. The
// marks live in the state table two cells to an entry, so they survive leaving the scene; the
// grid answers only while the letter and the newspaper both lie open.
#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/CGrid.h"

#include <cstdint>
#include <memory>

class CAdventureObject;

class CAddonSmallLogic : public CGameAdventureAddon {
public:
    static constexpr int kSize = 9;
    static constexpr int kCellSize = 20;
    static constexpr int kPlayable = 54;
    static constexpr int kEntries = 27;
    enum Mark : int32_t { MARK_NONE = 0, MARK_CHECK = 1, MARK_CROSS = 2 };

    void OnAttach() override;
    void OnClose() override;
    void Draw() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool Skip() override;

    static bool IsPlayable(int column, int row);
    // The playable cell's number 0..53, row by row; -1 for a cell that is not playable.
    static int CellNumber(int column, int row);
    static int32_t SolutionMark(int column, int row);
    // The two marks an entry's value holds, each 0..2 whatever the value.
    static void UnpackEntry(int32_t value, int32_t& even, int32_t& odd);

    int32_t GetMark(int column, int row) const { return m_marks[column * kSize + row]; }
    bool IsSolved() const;
    const CGrid* GetGrid() const { return m_grid.get(); }

private:
    void Advance(int column, int row);
    int32_t& MarkOfNumber(int number);

    std::unique_ptr<CGrid> m_grid;
    CAdventureObject* m_letter = nullptr;
    CAdventureObject* m_newspaper = nullptr;
    int32_t m_crossImage = -1;
    int32_t m_checkImage = -1;
    int32_t m_marks[kSize * kSize] = {};
    int32_t m_entryIds[kEntries] = {};
    int32_t m_completedId = -1;
    int32_t m_soundId = -1;
};
