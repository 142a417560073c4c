/*
 * Keeps a table of stamp indices, one entry per cell, in step with the positions of the scene's
 * objects. A drag begins in BeginDrag, which remembers the start cell but leaves it filled; the
 * drop goes through TrySnap and falls back to Place on the start cell when that refuses. Evaluate
 * then reads the table, refreshes the conflict flags that Draw turns into border colours, and
 * raises the completion. m_dragged ties these steps together: while it names a stamp, that stamp
 * is left out of the conflicts and the board cannot count as solved.
 */
#include "game/puzzles/CAddonNQueens.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <string>

// Column plus row gives 4, 5, 6, 2, 3 and column minus row gives -4, -1, 2, 0, 3: no value repeats
// in either list, so no two stamps share a diagonal.
const int CAddonNQueens::kSolved[kStamps][2] = {{0, 4}, {2, 3}, {4, 2}, {1, 1}, {3, 0}};

void CAddonNQueens::OnAttach()
{
    const QGRect board = m_host->GetConstantRect(GetResourceId("SPD_RECT_GRID"));
    m_stampOffset = m_host->GetConstantPoint(GetResourceId("SPD_POINT_STAMP_OFFSET"));
    m_borderOffset = m_host->GetConstantPoint(GetResourceId("SPD_POINT_BORDER_OFFSET"));
    m_shadowOffset = m_host->GetConstantPoint(GetResourceId("SPD_POINT_SHADOW_OFFSET"));
    const CAdventureObject* shadow = m_host->FindObject(GetResourceId("SPD_STAMPSHADOW"));
    m_shadowImage = shadow ? shadow->m_imageId : -1;
    m_grid = std::make_unique<CGrid>();
    m_grid->m_columns = kSize;
    m_grid->m_rows = kSize;
    m_grid->m_cellWidth = static_cast<float>(board.right - board.left) / kSize;
    m_grid->m_cellHeight = static_cast<float>(board.bottom - board.top) / kSize;
    m_grid->m_left = board.left;
    m_grid->m_top = board.top;
    for (int k = 0; k < kStamps; ++k) {
        // The zero is part of the literal, so k = 0 asks for SPD_STAMP01; the pattern holds for
        // single-digit stamp numbers only.
        m_stampIds[k] = GetResourceId(("SPD_STAMP0" + std::to_string(k + 1)).c_str());
        m_stamps[k] = m_host->FindObject(m_stampIds[k]);
    }
    const CAdventureObject* green = m_host->FindObject(GetResourceId("SPD_GREENBORDER"));
    const CAdventureObject* red = m_host->FindObject(GetResourceId("SPD_REDBORDER"));
    m_greenImage = green ? green->m_imageId : -1;
    m_redImage = red ? red->m_imageId : -1;
    m_completedId = GetResourceId("SPD_NQUEENSPUZZLE_COMPLETED");
    m_dropSound = GetResourceId("IDR_OGG_PUZZLE_DROP");
    // Must come before the snapping below: TrySnap refuses a cell that is not -1, and the array
    // starts out as zeros, which would read as stamp 0 everywhere.
    for (int& cell : m_cells)
        cell = -1;
    for (bool& conflict : m_conflict)
        conflict = false;
    m_dragged = -1;
    // Only the stored position survives between visits, so each stamp in the position state finds
    // its cell again through TrySnap. One that lies off the board, or on a cell an earlier stamp
    // has claimed, goes back to offset 0, 0.
    for (int k = 0; k < kStamps; ++k)
        if (m_stamps[k] && m_stamps[k]->m_state == ACTIVE_POSITION && !TrySnap(k))
            ResetPosition(k);
    m_dragged = -1;
    Evaluate();
}

void CAddonNQueens::OnClose() { m_grid.reset(); }

int CAddonNQueens::GetCell(int column, int row) const
{
    if (column < 0 || column >= kSize || row < 0 || row >= kSize)
        return -1;
    // Cell (2, 3) is index 2 * 5 + 3 = 13; FindCell reverses it with 13 / 5 = 2 and 13 % 5 = 3.
    return m_cells[column * kSize + row];
}

QGPoint CAddonNQueens::CellCorner(int column, int row) const
{
    if (!m_grid)
        return QGPoint{0, 0};
    // The product is cut to whole pixels only after multiplying, so the fraction does not add up
    // from cell to cell: at a width of 60.4, column 3 starts 181 pixels from the left edge, not
    // 180.
    return QGPoint{m_grid->m_left + static_cast<int>(static_cast<float>(column) * m_grid->m_cellWidth),
                   m_grid->m_top + static_cast<int>(static_cast<float>(row) * m_grid->m_cellHeight)};
}

// Stamps missing from the scene are passed over, so a result other than -1 may be used to
// dereference m_stamps without a null check.
int CAddonNQueens::StampOf(int32_t objectId) const
{
    for (int k = 0; k < kStamps; ++k)
        if (m_stamps[k] && m_stampIds[k] == objectId)
            return k;
    return -1;
}

bool CAddonNQueens::FindCell(int stamp, int& column, int& row) const
{
    for (int i = 0; i < kSize * kSize; ++i) {
        if (m_cells[i] == stamp) {
            column = i / kSize;
            row = i % kSize;
            return true;
        }
    }
    column = row = -1;
    return false;
}

// Takes the cell from the centre of the object's rectangle shifted by its current position, so the
// position must be stored before the call. On false neither the table nor the object has changed.
bool CAddonNQueens::TrySnap(int stamp)
{
    const CAdventureObject* object = m_stamps[stamp];
    if (!object || !m_grid)
        return false;
    const QGRect& r = object->m_rect;
    const int cx = (r.left + r.right) / 2 + object->m_position.first;
    const int cy = (r.top + r.bottom) / 2 + object->m_position.second;
    if (!m_grid->Contains(cx, cy))
        return false;
    int column = 0, row = 0;
    m_grid->CellAt(cx, cy, column, row);
    if (GetCell(column, row) != -1)
        return false; // taken, also by this stamp itself
    // The old cell is given up only once the new one is known to be free, so a refused drop still
    // owns its start cell. At attach m_dragged is -1 and nothing is cleared.
    if (stamp == m_dragged && m_startColumn >= 0 && m_startRow >= 0)
        m_cells[m_startColumn * kSize + m_startRow] = -1;
    Place(stamp, column, row);
    return true;
}

// Writes the cell without looking whether it is taken; callers check or empty it first. A column
// or row of -1, as BeginDrag leaves for a stamp that came from outside the board, sends the stamp
// back to offset 0, 0.
void CAddonNQueens::Place(int stamp, int column, int row)
{
    CAdventureObject* object = m_stamps[stamp];
    SetObjectState(*this, object, m_stampIds[stamp], ACTIVE_POSITION);
    if (column < 0 || row < 0 || column >= kSize || row >= kSize) {
        ResetPosition(stamp);
        return;
    }
    const QGPoint corner = CellCorner(column, row);
    const int left = object ? object->m_rect.left : 0;
    const int top = object ? object->m_rect.top : 0;
    // Positions are offsets from the object's own rectangle, hence the subtraction: corner 300,
    // stamp offset 5 and rectangle left 120 give 185, and 120 + 185 puts the picture at 305.
    SetObjectPosition(*this, object, m_stampIds[stamp], corner.x + m_stampOffset.x - left,
                      corner.y + m_stampOffset.y - top);
    m_cells[column * kSize + row] = stamp;
}

void CAddonNQueens::ResetPosition(int stamp) { SetObjectPosition(*this, m_stamps[stamp], m_stampIds[stamp], 0, 0); }

void CAddonNQueens::BeginDrag(int stamp)
{
    m_dragged = stamp;
    // Draw skips the dragged picture until DrawObject has reported a point for this drag, so no
    // point from an earlier drag is used.
    m_dragPointSet = false;
    FindCell(stamp, m_startColumn, m_startRow);
}

bool CAddonNQueens::Evaluate()
{
    for (int k = 0; k < kStamps; ++k) {
        m_conflict[k] = false;
        int column = 0, row = 0;
        if (k == m_dragged || !FindCell(k, column, row))
            continue;
        // GetCell answers -1 outside the board, so the probes below may run over the edge without
        // range checks. The dragged stamp still has its start cell in the table and must be
        // ignored here.
        const auto taken = [&](int i, int j) {
            const int other = GetCell(i, j);
            return other != -1 && other != k && other != m_dragged;
        };
        bool conflict = false;
        for (int n = 0; n < kSize && !conflict; ++n)
            conflict = (n != row && taken(column, n)) || (n != column && taken(n, row));
        // Steps outward along both diagonals. From (0, 4) at d = 2 only (2, 2) is on the board;
        // the other three probes count as empty.
        for (int d = 1; d < kSize && !conflict; ++d)
            conflict = taken(column + d, row + d) || taken(column - d, row - d) || taken(column + d, row - d) ||
                       taken(column - d, row + d);
        m_conflict[k] = conflict;
    }
    if (m_dragged != -1)
        return false;
    int occupied = 0;
    for (int cell : m_cells)
        occupied += cell != -1 ? 1 : 0;
    for (int k = 0; k < kStamps; ++k)
        if (m_conflict[k] || !m_stamps[k] || m_stamps[k]->m_state != ACTIVE_POSITION)
            return false;
    if (occupied != kStamps)
        return false;
    RaiseCustomEvent(*this, m_completedId);
    return true;
}

void CAddonNQueens::Draw()
{
    CQGLayer* layer = m_host ? m_host->GetLayer() : nullptr;
    if (!layer)
        return;
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            const int stamp = GetCell(i, j);
            if (stamp == -1 || stamp == m_dragged)
                continue;
            const QGPoint corner = CellCorner(i, j);
            layer->DrawImageById(m_shadowImage, corner.x + m_shadowOffset.x, corner.y + m_shadowOffset.y, nullptr,
                                 nullptr, 255, nullptr);
            layer->DrawImageById(m_conflict[stamp] ? m_redImage : m_greenImage, corner.x + m_borderOffset.x,
                                 corner.y + m_borderOffset.y, nullptr, nullptr, 255, nullptr);
        }
    }
    if (m_dragged != -1 && m_dragPointSet && m_stamps[m_dragged])
        layer->DrawImageById(m_stamps[m_dragged]->m_imageId, m_dragPoint.x, m_dragPoint.y, nullptr, nullptr, 255,
                             nullptr);
}

bool CAddonNQueens::DrawObject(int x, int y, int32_t objectId, bool dragged)
{
    // Only a dragged stamp is claimed, to be drawn over the borders; any other object the
    // scene draws as usual.
    const int stamp = StampOf(objectId);
    if (!dragged || stamp == -1 || stamp != m_dragged)
        return false;
    m_dragPoint = QGPoint{x, y};
    m_dragPointSet = true;
    return true;
}

void CAddonNQueens::OnObjectMoved(int32_t objectId, int32_t& x, int32_t& y)
{
    const int stamp = StampOf(objectId);
    if (stamp == -1)
        return;
    if (stamp != m_dragged)
        BeginDrag(stamp);
    CAdventureObject* object = m_stamps[stamp];
    object->m_position = CQGConditionPosition{x, y};
    if (!TrySnap(stamp))
        Place(stamp, m_startColumn, m_startRow);
    x = object->m_position.first;
    y = object->m_position.second;
    // Has to follow TrySnap, which needs it to free the start cell, and precede Evaluate, which
    // would otherwise skip this stamp and return false.
    m_dragged = -1;
    m_dragPointSet = false;
    m_host->PlaySound(m_dropSound);
    Evaluate();
    g_needsRedraw = true;
}

void CAddonNQueens::OnDragStart(int32_t objectId)
{
    const int stamp = StampOf(objectId);
    if (stamp == -1)
        return;
    BeginDrag(stamp);
    Evaluate();
    g_needsRedraw = true;
}

bool CAddonNQueens::Skip()
{
    // Place does not clear a stamp's former cell, so without this a stamp could stand in two cells
    // and the count in Evaluate would be wrong.
    for (int& cell : m_cells)
        cell = -1;
    m_dragged = -1;
    m_dragPointSet = false;
    for (int k = 0; k < kStamps; ++k)
        if (m_stamps[k])
            Place(k, kSolved[k][0], kSolved[k][1]);
    // With a stamp missing from the scene the board cannot be solved: the host's skip then runs.
    return Evaluate();
}
