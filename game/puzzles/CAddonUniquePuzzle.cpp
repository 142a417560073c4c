/*
 * Deals a random symbol board and lets the player mark the cells whose symbol occurs once.
 * OnAttach loads the symbol texts and has Deal fill the board and record the single cells; if that
 * fails, m_dealt stays false and drawing and presses do nothing. A press is turned into a cell
 * index for Toggle, which flips the mark and asks IsSolved whether to raise the completion. Board,
 * marks and single cells share one index, column times ten plus row.
 */
#include "game/puzzles/CAddonUniquePuzzle.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

// Walks a shuffled list of cells, so no cell is dealt twice: first the singles, then two of each
// repeated symbol, then random repeated symbols for the rest. With 30 symbols, 5 singles and 25
// pairs take 55 cells and 45 are filled at random. The lower bound of 6 keeps the modulo from
// dividing by zero; at the upper bound of 52, 99 cells are taken and one is left.
bool CAddonUniquePuzzle::Deal(int symbols, std::array<int, kCells>& board, std::array<int, kSingles>& singles)
{
    if (symbols < kMinSymbols || symbols > kMaxSymbols)
        return false;
    std::vector<int> order(static_cast<size_t>(symbols));
    std::iota(order.begin(), order.end(), 0);
    ShuffleWithRandomNumbers(order);
    const int repeated = symbols - kSingles; // the first ones; the last five are the singles
    std::vector<int> cells(kCells);
    std::iota(cells.begin(), cells.end(), 0);
    ShuffleWithRandomNumbers(cells);
    size_t next = 0;
    for (int s = 0; s < kSingles; ++s) {
        singles[s] = cells[next];
        board[cells[next++]] = order[repeated + s];
    }
    for (int r = 0; r < repeated; ++r)
        for (int twice = 0; twice < 2; ++twice)
            board[cells[next++]] = order[r];
    while (next < cells.size())
        board[cells[next++]] = order[RandomNumber() % repeated];
    return true;
}

void CAddonUniquePuzzle::OnAttach()
{
    m_finished = false;
    m_symbols = m_host->GetConstantTexts(GetResourceId("STRING_UNIQUE_PUZZLE_SYMBOLS"));
    m_markImage = m_host->FindObject(GetResourceId("SPE_KEYGLOW"));
    m_gridMaskId = GetResourceId("SPE_GRID_MASK");
    m_fontId = GetResourceId("FONT_LOCATION");
    m_soundId = GetResourceId("OGG_LOCK_CLICK");
    m_jiggleId = GetResourceId("SPE_ANI_HANDLEJIGGLE");
    m_completedId = GetResourceId("SPE_UNIQUEPUZZLE_COMPLETED");
    m_board.fill(-1);
    m_singles.fill(-1);
    const int count = static_cast<int>(m_symbols.size());
    m_dealt = Deal(count, m_board, m_singles);
    if (!m_dealt) {
        // Fewer would leave nothing to repeat, more would not fit the board.
        std::fprintf(stderr, "unique symbols puzzle: STRING_UNIQUE_PUZZLE_SYMBOLS holds %d symbols, needs %d to %d; "
                             "no board dealt\n",
                     count, kMinSymbols, kMaxSymbols);
        m_board.fill(-1);
        m_singles.fill(-1);
    }
    ClearMarks();
}

// 301 is kLeft plus half a cell, 277.85 + 23.15. The product is cut to whole pixels only after
// multiplying, so rounding does not add up across columns: column 3 gives 301 + 138 = 439.
int CAddonUniquePuzzle::CentreX(int column) { return 301 + static_cast<int>(kCellSize * static_cast<float>(column)); }
int CAddonUniquePuzzle::CentreY(int row) { return 115 + static_cast<int>(kCellSize * static_cast<float>(row)); }

void CAddonUniquePuzzle::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    if (!layer || !m_dealt)
        return;
    CQGImageText* font = m_host->GetFont(m_fontId);
    int markWidth = 0;
    int markHeight = 0;
    const bool haveMark = m_markImage && m_host->GetImageSize(m_markImage->m_imageId, markWidth, markHeight);
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            const int cell = kSize * i + j;
            if (font)
                DrawScaledCentredText(*font, layer, nullptr, m_symbols[static_cast<size_t>(m_board[cell])].c_str(),
                                      CentreX(i), CentreY(j), 1.0f, 1.0f);
            if (m_marks[cell] && haveMark)
                layer->DrawImageById(m_markImage->m_imageId, CentreX(i) - markWidth / 2, CentreY(j) - markHeight / 2,
                                     nullptr, nullptr, 255, nullptr);
        }
    }
}

bool CAddonUniquePuzzle::OnLButtonDown(unsigned /*flags*/, int x, int y)
{
    if (!m_dealt || m_finished || m_host->GetState(m_gridMaskId) != INVISIBLE || x < kPressLeft || x > kPressRight ||
        y < kPressTop || y > kPressBottom)
        return false;
    // The inverse of CentreX: x = 439 gives 161.15 / 46.3 = 3.48, so column 3. The clamp keeps the
    // index on the board whatever the press bounds are.
    const int column = std::clamp(static_cast<int>((static_cast<float>(x) - kLeft) / kCellSize), 0, kSize - 1);
    const int row = std::clamp(static_cast<int>((static_cast<float>(y) - kTop) / kCellSize), 0, kSize - 1);
    Toggle(kSize * column + row);
    return true;
}

void CAddonUniquePuzzle::Toggle(int cell)
{
    m_host->PlaySound(m_soundId);
    // Marks must stay 0 or 1, because IsSolved adds them up to count the marked cells.
    m_marks[cell] = m_marks[cell] ? 0 : 1;
    if (IsSolved())
        RaiseCustomEvent(*this, m_completedId);
    g_needsRedraw = true;
}

// Both tests are needed: the count alone would accept any five cells, and the singles alone would
// accept a fully marked board.
bool CAddonUniquePuzzle::IsSolved() const
{
    if (!m_dealt)
        return false;
    int marked = 0;
    for (uint8_t mark : m_marks)
        marked += mark;
    if (marked != kSingles)
        return false;
    for (int cell : m_singles)
        if (!m_marks[cell])
            return false;
    return true;
}

void CAddonUniquePuzzle::ClearMarks() { m_marks.fill(0); }

bool CAddonUniquePuzzle::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (objectId == -1 || objectId != GetResourceId("SPE_HANDLE"))
        return false;
    // Once solved, the handle claims the click but leaves the marks standing.
    if (IsSolved())
        return true;
    ClearMarks();
    RaiseCustomEvent(*this, m_jiggleId);
    g_needsRedraw = true;
    return true;
}

// Marks the answer where a board was dealt, and raises the completion even where none was.
// m_finished then blocks further presses.
bool CAddonUniquePuzzle::Skip()
{
    ClearMarks();
    if (m_dealt)
        for (int cell : m_singles)
            m_marks[cell] = 1;
    m_finished = true;
    if (RaiseCustomEvent(*this, m_completedId))
        g_needsRedraw = true;
    return true;
}
