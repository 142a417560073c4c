/*
 * Lets the player mark the cells of a logic grid and compares the marks with a fixed solution.
 * m_marks is the working copy, indexed by column * 9 + row, while the state table holds the same
 * marks packed in pairs by cell number. OnAttach unpacks the table into m_marks, and Advance and
 * Skip write to both. The grid object exists from OnAttach to OnClose, and drawing and clicks do
 * nothing without it.
 */
#include "game/puzzles/CAddonSmallLogic.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <cstdio>

namespace {

// Row by row from the top: G a check, R a cross, - not playable.
constexpr const char* kSolution[CAddonSmallLogic::kSize] = {
    "RGRGRRRGR", "RRGRGRRRG", "GRRRRGGRR", "GRRRRG---", "RGRGRR---",
    "RRGRGR---", "RGR------", "RRG------", "GRR------",
};

} // namespace

bool CAddonSmallLogic::IsPlayable(int column, int row)
{
    if (column < 0 || column >= kSize || row < 0 || row >= kSize)
        return false;
    // Cuts off the lower right, which leaves 27 cells in rows 0 to 2, 18 in rows 3 to 5 and 9 in
    // rows 6 to 8.
    return !(column >= 3 && row >= 6) && !(row >= 3 && column >= 6);
}

int CAddonSmallLogic::CellNumber(int column, int row)
{
    if (!IsPlayable(column, row))
        return -1;
    if (row < 3)
        return row * 9 + column;
    // Rows are 9, 6 and 3 cells wide from top to bottom, so each band starts at the count of the
    // cells above it: column 4, row 4 is 27 + 6 + 4 = 37.
    if (row < 6)
        return 27 + (row - 3) * 6 + column;
    return 45 + (row - 6) * 3 + column;
}

int32_t CAddonSmallLogic::SolutionMark(int column, int row)
{
    if (!IsPlayable(column, row))
        return MARK_NONE;
    // The text is indexed by row first, unlike m_marks. The dashes are never read, because cells
    // that are not playable have returned above.
    return kSolution[row][column] == 'G' ? MARK_CHECK : MARK_CROSS;
}

void CAddonSmallLogic::UnpackEntry(int32_t value, int32_t& even, int32_t& odd)
{
    // An imported or hand-edited state may hold anything: a mark out of range reads as none.
    even = value / 3;
    // An entry is even * 3 + odd, so 7 holds a cross and a check. A value of 10 would give 3 for
    // the even cell, which becomes none, and 1 for the odd one.
    if (even < 0 || even > 2)
        even = MARK_NONE;
    odd = PositiveModulo(value, 3);
}

int32_t& CAddonSmallLogic::MarkOfNumber(int number)
{
    // Searches for the cell, as CellNumber has no direct inverse; cells that are not playable give
    // -1 and cannot match.
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
            if (CellNumber(column, row) == number)
                return m_marks[column * kSize + row];
    return m_marks[0]; // not reached for 0..53
}

void CAddonSmallLogic::OnAttach()
{
    m_letter = m_host->FindObject(GetResourceId("SYD_LETTER"));
    m_newspaper = m_host->FindObject(GetResourceId("SYD_NEWSPAPER"));
    const QGPoint origin = m_host->GetConstantPoint(GetResourceId("SYD_POINT_GRID"));
    m_grid = std::make_unique<CGrid>();
    m_grid->m_columns = kSize;
    m_grid->m_rows = kSize;
    m_grid->m_cellWidth = kCellSize;
    m_grid->m_cellHeight = kCellSize;
    m_grid->m_left = origin.x;
    m_grid->m_top = origin.y;
    m_crossImage = GetResourceId("SYD_REDX");
    m_checkImage = GetResourceId("SYD_GREENCHECK");
    m_completedId = GetResourceId("SYD_LOGICPUZZLE_COMPLETED");
    m_soundId = GetResourceId("IDR_OGG_WORDSEARCH_SELECT_LETTERS");
    for (int32_t& mark : m_marks)
        mark = MARK_NONE;
    char name[16];
    for (int k = 0; k < kEntries; ++k) {
        std::snprintf(name, sizeof name, "SYD_%02d", k);
        m_entryIds[k] = GetResourceId(name);
        // Entry k holds cells 2k and 2k + 1, and the references let the unpacked marks land
        // directly in m_marks.
        UnpackEntry(m_host->GetState(m_entryIds[k]), MarkOfNumber(2 * k), MarkOfNumber(2 * k + 1));
    }
}

void CAddonSmallLogic::OnClose() { m_grid.reset(); }

void CAddonSmallLogic::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    if (!layer || !m_grid)
        return;
    for (int column = 0; column < kSize; ++column) {
        for (int row = 0; row < kSize; ++row) {
            const int32_t mark = GetMark(column, row);
            if (mark == MARK_NONE)
                continue;
            layer->DrawImageById(mark == MARK_CHECK ? m_checkImage : m_crossImage,
                                 m_grid->m_left + kCellSize * column + 1, m_grid->m_top + kCellSize * row + 1, nullptr,
                                 nullptr, 255, nullptr);
        }
    }
}

bool CAddonSmallLogic::IsSolved() const
{
    for (int column = 0; column < kSize; ++column)
        for (int row = 0; row < kSize; ++row)
            if (IsPlayable(column, row) && GetMark(column, row) != SolutionMark(column, row))
                return false;
    return true;
}

bool CAddonSmallLogic::OnLButtonDown(unsigned /*flags*/, int x, int y)
{
    // The null tests must come before the states are read. A solved grid takes no more clicks, so
    // its marks stay and a click cannot raise the completion again.
    if (!m_grid || !m_letter || !m_newspaper || m_letter->m_state != VISIBLE || m_newspaper->m_state != VISIBLE ||
        IsSolved() || !m_grid->Contains(x, y))
        return false;
    int column = 0;
    int row = 0;
    m_grid->CellAt(x, y, column, row);
    if (!IsPlayable(column, row))
        return false;
    Advance(column, row);
    return true;
}

void CAddonSmallLogic::Advance(int column, int row)
{
    int32_t& mark = m_marks[column * kSize + row];
    mark = PositiveModulo(mark + 1, 3);
    const int number = CellNumber(column, row);
    const int32_t id = m_entryIds[number / 2];
    int32_t even = 0;
    int32_t odd = 0;
    // The neighbour sharing the entry is read back so that it survives the write. If cell 37
    // becomes a cross while cell 36 holds a check, entry 18 is stored as 1 * 3 + 2 = 5.
    UnpackEntry(m_host->GetState(id), even, odd);
    m_host->SetState(id, number % 2 == 0 ? mark * 3 + odd : even * 3 + mark);
    g_needsRedraw = true;
    m_host->PlaySound(m_soundId);
    if (IsSolved())
        RaiseCustomEvent(*this, m_completedId);
}

bool CAddonSmallLogic::Skip()
{
    for (int column = 0; column < kSize; ++column)
        for (int row = 0; row < kSize; ++row)
            m_marks[column * kSize + row] = SolutionMark(column, row);
    // Kept in the state table too, so the next visit finds the grid solved.
    for (int k = 0; k < kEntries; ++k)
        m_host->SetState(m_entryIds[k], MarkOfNumber(2 * k) * 3 + MarkOfNumber(2 * k + 1));
    g_needsRedraw = true;
    RaiseCustomEvent(*this, m_completedId);
    return true;
}
