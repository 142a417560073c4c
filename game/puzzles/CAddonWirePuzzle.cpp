/*
 * Runs a board of wire pieces that the player turns until current reaches the exit. OnAttach
 * collects the piece pictures, builds the grid and the board, picks a seed and lets Reset generate
 * the layout. A press is checked against the grid and the fuses, turned into a cell and passed to
 * the board for rotation; IsSolved then decides whether Complete raises the event. Draw picks each
 * picture from the piece's kind, lit flags and rotation.
 */
#include "game/puzzles/CAddonWirePuzzle.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/RandomNumbers.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

namespace {

// [kind][carrying current][rotation]
constexpr const char* kPieceNames[2][2][4] = {
    {{"BMH_WIRENSWRONG", "BMH_WIREEWWRONG", "BMH_WIRENSWRONG", "BMH_WIREEWWRONG"},
     {"BMH_WIRENS", "BMH_WIREEW", "BMH_WIRENS", "BMH_WIREEW"}},
    {{"BMH_WIRENEWRONG", "BMH_WIRESEWRONG", "BMH_WIRESWWRONG", "BMH_WIRENWWRONG"},
     {"BMH_WIRENE", "BMH_WIRESE", "BMH_WIRESW", "BMH_WIRENW"}},
};

} // namespace

void CAddonWirePuzzle::OnAttach()
{
    for (int kind = 0; kind < 2; ++kind) {
        for (int lit = 0; lit < 2; ++lit) {
            for (int r = 0; r < 4; ++r)
                m_pieceObjects[kind][lit][r] = m_host->FindObject(GetResourceId(kPieceNames[kind][lit][r]));
        }
    }
    m_fuseIds[0] = GetResourceId("BMH_FUSE1");
    m_fuseIds[1] = GetResourceId("BMH_FUSE2");
    m_fuseIds[2] = GetResourceId("BMH_FUSE3");
    m_fuseIds[3] = GetResourceId("BMH_FUSE4");
    m_switchId = GetResourceId("BMH_SWITCHOFF");
    m_completedId = GetResourceId("BMH_WIREPUZZLE_COMPLETED");
    m_dropSoundId = GetResourceId("IDR_OGG_PUZZLE_DROP");

    m_grid = std::make_unique<CGrid>();
    m_grid->m_columns = CPipeBoard::kColumns;
    m_grid->m_rows = CPipeBoard::kRows;
    m_grid->m_cellWidth = kCell;
    m_grid->m_cellHeight = kCell;
    m_grid->m_left = kLeft;
    m_grid->m_top = kTop;
    m_board = std::make_unique<CPipeBoard>(0, 4, 8, 0);
    // The 15 must match the length of kSeeds. The seed has to be chosen, and the board built,
    // before Reset uses them.
    m_seed = kSeeds[RandomNumber() % 15];
    Reset();
}

// Seeding right before Generate is what makes the switch bring back the same layout. The generator
// is shared, so it is seeded again from the clock straight afterwards.
void CAddonWirePuzzle::Reset()
{
    SeedRandomNumbers(m_seed);
    m_board->Generate();
    // The layout is fixed by the seed; the game's other random choices must not repeat.
    SeedRandomNumbers(m_host->GetTickCount());
    m_board->UpdateFlow();
}

// Board and grid are created and dropped together, so the other methods test only m_board before
// using either.
void CAddonWirePuzzle::OnClose()
{
    m_board.reset();
    m_grid.reset();
}

// The kind is used as an array index, so other kinds must be turned away first. Current from
// either end selects the lit picture, while IsSolved accepts only current from the start. The mask
// wraps the rotation: 5 reads as 1.
CAdventureObject* CAddonWirePuzzle::GetPieceObject(const CPipePiece& piece) const
{
    if (piece.m_kind != PIPE_STRAIGHT && piece.m_kind != PIPE_CORNER)
        return nullptr;
    const bool lit = piece.m_litFromStart || piece.m_litFromEnd;
    return m_pieceObjects[piece.m_kind][lit ? 1 : 0][piece.m_rotation & 3];
}

void CAddonWirePuzzle::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    if (!layer || !m_board)
        return;
    for (int c = 0; c < CPipeBoard::kColumns; ++c) {
        for (int r = 0; r < CPipeBoard::kRows; ++r) {
            const CAdventureObject* object = GetPieceObject(*m_board->GetPiece(c, r));
            // The piece in column 8, row 0 is drawn at 86 + 656 = 742 across and 187 down.
            if (object)
                layer->DrawImageById(object->m_imageId, kLeft + kCell * c, kTop + kCell * r, nullptr, nullptr, 255,
                                     nullptr);
        }
    }
}

bool CAddonWirePuzzle::IsPowered() const
{
    for (int32_t id : m_fuseIds) {
        if (m_host->GetState(id) != VISIBLE)
            return false;
    }
    return true;
}

bool CAddonWirePuzzle::IsSolved() const
{
    if (!m_board)
        return false;
    const CPipePiece* end = m_board->GetPiece(m_board->GetEndColumn(), m_board->GetEndRow());
    return end->m_litFromStart && end->HasOpening(CPipeBoard::kEndDirection);
}

bool CAddonWirePuzzle::OnLButtonDown(unsigned /*flags*/, int x, int y)
{
    // Contains must pass before CellAt is used, since CellAt does not limit its result to the
    // board.
    if (!m_board || IsSolved() || !m_grid->Contains(x, y))
        return false;
    if (!IsPowered()) {
        // A dead board says what it waits for.
        m_host->ShowPuzzleHelp(GetResourceId("STR_PUZZLE_HELP"), false);
        return true;
    }
    int column = 0;
    int row = 0;
    m_grid->CellAt(x, y, column, row);
    m_board->RotatePiece(column, row);
    g_needsRedraw = true;
    m_host->PlaySound(m_dropSoundId);
    if (IsSolved())
        Complete();
    return true;
}

// Returns false even after a reset, so the click is never reported as handled.
bool CAddonWirePuzzle::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (m_board && objectId == m_switchId && IsPowered() && !IsSolved()) {
        Reset();
        g_needsRedraw = true;
    }
    return false;
}

bool CAddonWirePuzzle::Skip()
{
    if (m_board)
        m_board->ApplySolution();
    Complete();
    g_needsRedraw = true;
    return true;
}

void CAddonWirePuzzle::Complete()
{
    // Solving and then skipping (or the reverse) announces the completion once.
    if (m_completed)
        return;
    // Set before the event is raised, so a handler that leads back here cannot raise it again.
    m_completed = true;
    RaiseCustomEvent(*this, m_completedId);
}
