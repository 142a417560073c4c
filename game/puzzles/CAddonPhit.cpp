/*
 * Tracks the pieces in three places that must agree: each object's position, its locked state in
 * the host and the table of occupied cells. Picking a piece up unmarks it and puts it on top of
 * the stacking list; dropping it stores the position, lets TrySnap look for a fitting cell, and
 * marks it there. Mark works out the covered cells from the object's position, so a locked piece
 * must be unmarked before it is moved. Draw walks the stacking list forwards and HitTest walks it
 * backwards, so the piece seen on top is the one tried first.
 */
#include "game/puzzles/CAddonPhit.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <algorithm>
#include <cmath>
#include <string>

// The shapes hold 45 cells together, exactly the 9 x 5 of the tray. Piece 7 has a blank first
// place, so its top left cell is only a reference and may belong to another piece.
const char* const CAddonPhit::kShapes[kPieces][4] = {
    {"XX  ", "XX  ", "    ", "    "}, // 1
    {"XX  ", "XX  ", "XX  ", "    "}, // 2
    {"XXX ", "    ", "    ", "    "}, // 3
    {"X   ", "    ", "    ", "    "}, // 4
    {"X   ", "X   ", "    ", "    "}, // 5
    {"X   ", "    ", "    ", "    "}, // 6
    {" X  ", "XX  ", "XX  ", "    "}, // 7
    {"XX  ", "XX  ", "    ", "    "}, // 8
    {"XXX ", "    ", "    ", "    "}, // 9
    {"XX  ", "    ", "    ", "    "}, // 10
    {"X   ", "X   ", "    ", "    "}, // 11
    {"XX  ", "XX  ", "XX  ", "    "}, // 12
    {"XXX ", "XXX ", "    ", "    "}, // 13
};

// In this layout piece 7 stands at (7, 2), where its shape is blank; that cell is filled by the
// right end of piece 3, which starts at (5, 2).
const int CAddonPhit::kSolved[kPieces][2] = {{5, 3}, {3, 2}, {5, 2}, {5, 1}, {6, 0}, {5, 0}, {7, 2},
                                             {7, 0}, {2, 0}, {3, 1}, {2, 1}, {0, 0}, {0, 3}};

namespace {

// The screen a dropped piece stays on: the bottom edge keeps clear of the inventory bar.
constexpr int kScreenRight = 1024;
constexpr int kScreenBottom = 660;
// The reference point lies this far right of a piece's picture.
constexpr int kReferenceX = 10;
constexpr int kHitTolerance = 5;

// Plain integer division rounds towards zero, so a point 30 pixels left of the tray would land in
// column 0. Rounding down gives -1, which the range checks in Mark reject.
int FloorDiv(int a, int b) { return static_cast<int>(std::floor(static_cast<double>(a) / b)); }

} // namespace

void CAddonPhit::OnAttach()
{
    for (int p = 0; p < kPieces; ++p) {
        m_pieceIds[p] = GetResourceId(("PCC_BOX" + std::to_string(p + 1)).c_str());
        m_pieces[p] = m_host->FindObject(m_pieceIds[p]);
        m_lockedIds[p] = GetResourceId(("PCC_PIECE" + std::to_string(p + 1) + "_LOCKED").c_str());
    }
    m_completedId = GetResourceId("PCC_PHITPUZZLE_COMPLETED");
    m_dropSound = GetResourceId("IDR_OGG_PUZZLE_DROP");
    m_grid = std::make_unique<CGrid>();
    m_grid->m_columns = kColumns;
    m_grid->m_rows = kRows;
    m_grid->m_cellWidth = static_cast<float>(kCell);
    m_grid->m_cellHeight = static_cast<float>(kCell);
    m_grid->m_left = kLeft;
    m_grid->m_top = kTop;
    // Mark tests against this table, so it must be empty before the stored locks are replayed.
    std::fill(std::begin(m_occupied), std::end(m_occupied), 0);
    m_stacking.clear();
    for (int p = 0; p < kPieces; ++p) {
        if (!m_pieces[p])
            continue;
        // A piece stored as locked where it cannot lie (a damaged or imported profile) counts
        // as loose.
        if (IsLocked(p) && Mark(p, true))
            m_stacking.insert(m_stacking.begin(), p);
        else
            m_stacking.push_back(p);
    }
    m_dragged = -1;
}

void CAddonPhit::OnClose() { m_grid.reset(); }

int CAddonPhit::PieceOf(int32_t objectId) const
{
    for (int p = 0; p < kPieces; ++p)
        if (m_pieces[p] && m_pieceIds[p] == objectId)
            return p;
    return -1;
}

bool CAddonPhit::IsLocked(int piece) const { return m_host && m_host->GetState(m_lockedIds[piece]) == STATE_TRUE; }

// Gives the offset from the object's rectangle that puts the first cell on the grid line and the
// picture's margin left of it. For column 2 and a rectangle left of 100 it is 100 + 295 - 100 - 7
// = 288, so the picture starts at 388 and the cell at 395.
void CAddonPhit::CellOffset(int piece, int column, int row, int32_t& x, int32_t& y) const
{
    const CAdventureObject* object = m_pieces[piece];
    const int left = object ? object->m_rect.left : 0;
    const int top = object ? object->m_rect.top : 0;
    x = static_cast<int32_t>(static_cast<float>(column) * kCell) + kLeft - left - kImageMargin;
    y = static_cast<int32_t>(static_cast<float>(row) * kCell) + kTop - top;
}

// The top left place must be inside the tray even where the shape is blank there. As column and
// row are then not negative, the cells need testing only against the right and bottom edges.
bool CAddonPhit::Fits(int piece, int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return false;
    for (int m = 0; m < 4; ++m) {
        for (int k = 0; k < 4; ++k) {
            if (kShapes[piece][m][k] != 'X')
                continue;
            const int i = column + k;
            const int j = row + m;
            if (i >= kColumns || j >= kRows || IsOccupied(i, j))
                return false;
        }
    }
    return true;
}

// Collects the covered cells first and writes only after all of them have passed, so a refused
// mark leaves the table as it was. Unmarking makes no such test and relies on the position still
// being the one that was marked.
bool CAddonPhit::Mark(int piece, bool mark)
{
    const CAdventureObject* object = m_pieces[piece];
    int cells[16][2];
    int count = 0;
    if (object) {
        const int left = object->m_rect.left + object->m_position.first;
        const int top = object->m_rect.top + object->m_position.second;
        for (int m = 0; m < 4; ++m) {
            for (int k = 0; k < 4; ++k) {
                if (kShapes[piece][m][k] != 'X')
                    continue;
                // The reference shift makes up for the picture margin: a snapped piece starts 7
                // pixels left of its cell, so adding 10 lands 3 pixels inside it and rounding down
                // gives the right column.
                cells[count][0] = FloorDiv(left + k * kCell - kLeft + kReferenceX, kCell);
                cells[count][1] = FloorDiv(top + m * kCell - kTop, kCell);
                ++count;
            }
        }
    }
    if (mark) {
        bool fits = object != nullptr;
        for (int n = 0; n < count && fits; ++n) {
            const int i = cells[n][0];
            const int j = cells[n][1];
            fits = i >= 0 && i < kColumns && j >= 0 && j < kRows && !IsOccupied(i, j);
        }
        if (!fits) {
            m_host->SetState(m_lockedIds[piece], STATE_FALSE);
            return false;
        }
    }
    m_host->SetState(m_lockedIds[piece], mark ? STATE_TRUE : STATE_FALSE);
    for (int n = 0; n < count; ++n) {
        const int i = cells[n][0];
        const int j = cells[n][1];
        if (i >= 0 && i < kColumns && j >= 0 && j < kRows)
            m_occupied[i * kRows + j] = mark ? 1 : 0;
    }
    return true;
}

// Sorts the four cells by the distance from the point to their top left corners. In the tray's
// grid, point (430, 262) lies in cell (2, 0), with corners at x 395 and 445 and y 250 and 300; the
// order becomes (3, 0), (2, 0), (3, 1), (2, 1). Candidates may lie beyond the last column or row,
// which Fits sorts out.
void CAddonPhit::OrderCandidates(const CGrid& grid, int x, int y, int (&cells)[4][2])
{
    int i = 0, j = 0;
    grid.CellAt(x, y, i, j);
    const int left = grid.m_left + static_cast<int>(static_cast<float>(i) * grid.m_cellWidth);
    const int top = grid.m_top + static_cast<int>(static_cast<float>(j) * grid.m_cellHeight);
    const int right = left + static_cast<int>(grid.m_cellWidth);
    const int bottom = top + static_cast<int>(grid.m_cellHeight);
    // Each candidate cell with the corner of cell (i, j) that is its top left corner.
    int corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const int candidates[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
    for (int n = 0; n < 4; ++n) {
        cells[n][0] = candidates[n][0];
        cells[n][1] = candidates[n][1];
    }
    const auto distance = [&](int n) {
        const double dx = corners[n][0] - x;
        const double dy = corners[n][1] - y;
        return std::sqrt(dx * dx + dy * dy);
    };
    for (int n = 0; n < 4; ++n) {
        int nearest = n;
        for (int m = n + 1; m < 4; ++m)
            if (distance(m) < distance(nearest))
                nearest = m;
        if (nearest != n) {
            // Cells and corners are swapped together, because distance reads the corner at the
            // same index.
            std::swap(cells[n], cells[nearest]);
            std::swap(corners[n], corners[nearest]);
        }
    }
}

void CAddonPhit::Place(int piece, int column, int row)
{
    int32_t x = 0, y = 0;
    CellOffset(piece, column, row, x, y);
    SetObjectPosition(*this, m_pieces[piece], m_pieceIds[piece], x, y);
    g_needsRedraw = true;
}

// Reads the drop point from the object, so the new position must be stored before the call. It
// moves the piece but does not lock it; that is left to the caller. When no candidate fits, the
// piece stays loose where it was dropped.
bool CAddonPhit::TrySnap(int piece)
{
    const CAdventureObject* object = m_pieces[piece];
    const int rx = object->m_rect.left + object->m_position.first + kReferenceX;
    const int ry = object->m_rect.top + object->m_position.second;
    int cells[4][2];
    OrderCandidates(*m_grid, rx, ry, cells);
    m_host->PlaySound(m_dropSound);
    for (const auto& cell : cells) {
        if (Fits(piece, cell[0], cell[1])) {
            Place(piece, cell[0], cell[1]);
            return true;
        }
    }
    return false;
}

// Removing the piece before appending it keeps it in the list once: 3, 7, 1 becomes 7, 1, 3 when
// piece 3 is raised.
void CAddonPhit::BringToTop(int piece)
{
    m_stacking.erase(std::remove(m_stacking.begin(), m_stacking.end(), piece), m_stacking.end());
    m_stacking.push_back(piece);
}

// Counting locks is enough: Mark lets no two pieces share a cell, so thirteen locked pieces cover
// all 45 cells.
bool CAddonPhit::TestSolved()
{
    for (int p = 0; p < kPieces; ++p)
        if (!IsLocked(p))
            return false;
    RaiseCustomEvent(*this, m_completedId);
    return true;
}

void CAddonPhit::Draw()
{
    CQGLayer* layer = m_host ? m_host->GetLayer() : nullptr;
    if (layer) {
        for (int p : m_stacking) {
            // No null check is needed, as OnAttach lists only pieces found in the scene.
            const CAdventureObject* object = m_pieces[p];
            // A piece the story hides is not drawn, as the scene would not draw it.
            if (!object->IsVisible())
                continue;
            const int x = p == m_dragged ? m_dragX : object->m_rect.left + object->m_position.first;
            const int y = p == m_dragged ? m_dragY : object->m_rect.top + object->m_position.second;
            layer->DrawImageById(object->m_imageId, x, y, nullptr, nullptr, 255, nullptr);
        }
    }
    // The drag point holds for one drawing only. DrawObject has to report it again before the next
    // Draw; once the drag ends, the piece is drawn at its stored position.
    m_dragged = -1;
}

CAdventureObject* CAddonPhit::HitTest(int x, int y)
{
    CQGLayer* layer = m_host ? m_host->GetLayer() : nullptr;
    if (!layer)
        return nullptr;
    for (auto it = m_stacking.rbegin(); it != m_stacking.rend(); ++it) {
        CAdventureObject* object = m_pieces[*it];
        // Only pieces that can still be moved are picked up, as the scene's own test does.
        if (!object->IsActive())
            continue;
        const int left = object->m_rect.left + object->m_position.first;
        const int top = object->m_rect.top + object->m_position.second;
        // The image test takes coordinates relative to the picture's top left corner, so the
        // piece's place on the screen is subtracted.
        if (layer->HitTestImage(m_pieceIds[*it], x - left, y - top, kHitTolerance))
            return object;
    }
    return nullptr;
}

// Claims every piece, dragged or not, since Draw paints them all in stacking order.
bool CAddonPhit::DrawObject(int x, int y, int32_t objectId, bool dragged)
{
    const int piece = PieceOf(objectId);
    if (piece == -1)
        return false;
    if (dragged) {
        m_dragged = piece;
        m_dragX = x;
        m_dragY = y;
    }
    return true;
}

void CAddonPhit::OnObjectMoved(int32_t objectId, int32_t& x, int32_t& y)
{
    const int piece = PieceOf(objectId);
    if (piece == -1)
        return;
    const CAdventureObject* object = m_pieces[piece];
    const QGRect& r = object->m_rect;
    // The limits apply to the offset, not to a screen coordinate: a rectangle from 100 to 207 may
    // shift by -100 to 817, which keeps its edges between 0 and 1024.
    x = std::min(std::max(x, -r.left), kScreenRight - r.right);
    y = std::min(std::max(y, -r.top), kScreenBottom - r.bottom);
    SetObjectPosition(*this, m_pieces[piece], objectId, x - kImageMargin, y);
    g_needsRedraw = true;
    if (!TrySnap(piece))
        return;
    // Fits has just accepted the same cells, and the snapped position leads Mark back to them.
    Mark(piece, true);
    x = object->m_position.first;
    y = object->m_position.second;
    TestSolved();
}

void CAddonPhit::OnDragStart(int32_t objectId)
{
    const int piece = PieceOf(objectId);
    if (piece == -1)
        return;
    // Frees the piece's own cells while its position still points at them; otherwise they would
    // block it from being dropped back onto or partly over its old place.
    if (IsLocked(piece))
        Mark(piece, false);
    BringToTop(piece);
}

bool CAddonPhit::Skip()
{
    // All locks are released before the first piece is placed, because Mark refuses a cell that
    // another piece still holds from the player's arrangement.
    for (int p = 0; p < kPieces; ++p)
        if (m_pieces[p] && IsLocked(p))
            Mark(p, false);
    for (int p = 0; p < kPieces; ++p) {
        if (!m_pieces[p])
            continue;
        Place(p, kSolved[p][0], kSolved[p][1]);
        Mark(p, true);
    }
    // With a piece missing from the scene the tray cannot be filled: the host's skip then runs.
    return TestSolved();
}
