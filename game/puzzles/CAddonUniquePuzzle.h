#pragma once
// The symbol mosaic of scene SPE: a board of 10 x 10 symbols on which every symbol occurs at
// least twice except five that occur once. The player marks cells; exactly the five single
// symbols marked solves it, and a handle clears the marks. The board is dealt afresh on every
// visit and, with the marks, lives only here.
#include "engine/base/CQGString.h"
#include "game/content/CGameAdventureAddon.h"

#include <array>
#include <cstdint>
#include <vector>

class CAdventureObject;

class CAddonUniquePuzzle : public CGameAdventureAddon {
public:
    static constexpr int kSize = 10;
    static constexpr int kCells = kSize * kSize; // cell (i, j), column i and row j, at 10i + j
    static constexpr int kSingles = 5;
    // The deal needs a repeated symbol to fill the board and room for every pair.
    static constexpr int kMinSymbols = kSingles + 1;
    static constexpr int kMaxSymbols = kSingles + (kCells - kSingles) / 2;
    // The board's pixels: cells of 46.3 from (277.85, 91.85); presses count within these bounds.
    static constexpr float kCellSize = 46.3f;
    static constexpr float kLeft = 277.85f;
    static constexpr float kTop = 91.85f;
    static constexpr int kPressLeft = 278, kPressRight = 740, kPressTop = 92, kPressBottom = 554;

    void OnAttach() override;
    void Draw() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnObjectClick(int32_t objectId, int x, int y) override;
    bool Skip() override;

    // Deals n symbols over the board; false (and nothing dealt) when n is outside the bounds.
    static bool Deal(int symbols, std::array<int, kCells>& board, std::array<int, kSingles>& singles);
    // What the board shows: the symbol of each cell (-1 when nothing was dealt) and its text.
    const std::array<int, kCells>& GetBoard() const { return m_board; }
    const std::vector<CQGString>& GetSymbols() const { return m_symbols; }
    bool IsDealt() const { return m_dealt; }
    const std::array<int, kSingles>& GetSingleCells() const { return m_singles; }
    bool IsMarked(int cell) const { return m_marks[cell] != 0; }
    bool IsSolved() const;
    // The centre of a cell on the screen.
    static int CentreX(int column);
    static int CentreY(int row);

private:
    void Toggle(int cell);
    void ClearMarks();

    std::vector<CQGString> m_symbols;
    CAdventureObject* m_markImage = nullptr;
    std::array<int, kCells> m_board{};
    std::array<uint8_t, kCells> m_marks{};
    std::array<int, kSingles> m_singles{};
    int32_t m_gridMaskId = -1;
    int32_t m_fontId = -1;
    int32_t m_soundId = -1;
    int32_t m_jiggleId = -1;
    int32_t m_completedId = -1;
    bool m_dealt = false;
    bool m_finished = false;
};
