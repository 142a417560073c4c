/*
 * Keeps a board of directions, lets clicks turn four of its cells and tests the board against
 * numbered markers. OnAttach loads the fixed start board and lays the saved turntable directions
 * over it. A click reaches Turn, which changes the board and the state table together, and
 * CheckMarkers then sets the glows and raises the completion. OnUpdate repeats that check while
 * the puzzle is open. The name tables below run parallel to the cell tables of the class, so the
 * order of their rows must match.
 */
#include "game/puzzles/CAddonScarabPuzzle.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/EventAction.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

namespace {

// The scarab picture of each direction.
constexpr const char* kImageNames[CAddonScarabPuzzle::kDirections] = {
    "BMG_SCARAB05", "BMG_SCARAB01", "BMG_SCARAB04", "BMG_SCARAB08",
    "BMG_SCARAB02", "BMG_SCARAB03", "BMG_SCARAB07", "BMG_SCARAB06"};
struct TurntableNames {
    const char* object; // drawn over
    const char* mask;
    const char* state;
};
// Row k belongs to kTurntableCells[k]. The object is named like the picture of the cell's start
// direction: cell (3, 0) starts at direction 1, whose picture is BMG_SCARAB01.
constexpr TurntableNames kTurntableNames[CAddonScarabPuzzle::kTurntables] = {
    {"BMG_SCARAB01", "BMG_SQUARE01_MASK", "BMG_SCARAB_PUZZLE01"},
    {"BMG_SCARAB05", "BMG_SQUARE02_MASK", "BMG_SCARAB_PUZZLE02"},
    {"BMG_SCARAB02", "BMG_SQUARE03_MASK", "BMG_SCARAB_PUZZLE03"},
    {"BMG_SCARAB06", "BMG_SQUARE04_MASK", "BMG_SCARAB_PUZZLE04"},
};
constexpr const char* kGlowNames[CAddonScarabPuzzle::kMarkers] = {"BMG_GLOW04", "BMG_GLOW03", "BMG_GLOW02",
                                                                 "BMG_GLOW06", "BMG_GLOW05", "BMG_GLOW09",
                                                                 "BMG_GLOW07", "BMG_GLOW08"};

int CellIndex(int u, int v) { return CAddonScarabPuzzle::kSize * u + v; }

} // namespace

void CAddonScarabPuzzle::OnAttach()
{
    for (int d = 0; d < kDirections; ++d)
        m_imageIds[d] = GetResourceId(kImageNames[d]);
    for (int k = 0; k < kTurntables; ++k) {
        m_stateIds[k] = GetResourceId(kTurntableNames[k].state);
        m_turntables[k] = m_host->FindObject(GetResourceId(kTurntableNames[k].object));
        m_maskIds[k] = GetResourceId(kTurntableNames[k].mask);
        m_masks[k] = m_host->FindObject(m_maskIds[k]);
    }
    m_completedId = GetResourceId("BMG_SCARABPUZZLE_COMPLETED");
    for (int m = 0; m < kMarkers; ++m) {
        m_glowIds[m] = GetResourceId(kGlowNames[m]);
        m_glows[m] = m_host->FindObject(m_glowIds[m]);
    }
    m_instructionsId = GetResourceId("BMG_HINT_INSTRUCTIONS");
    m_helpTextId = GetResourceId("STR_PUZZLE_HELP");
    m_soundId = GetResourceId("OGG_ROTATE_STONE_DISC");
    // The start board has to be in place first, because a turntable whose state is 0 keeps its
    // direction from here.
    m_board = kStartBoard;
    for (int k = 0; k < kTurntables; ++k) {
        // Direction + 1; 0 is never written, and anything else outside 1..8 reads as up.
        const int32_t state = m_host->GetState(m_stateIds[k]);
        if (state != 0)
            m_board[CellIndex(kTurntableCells[k].u, kTurntableCells[k].v)] = state >= 1 && state <= 8 ? state - 1 : 0;
    }
}

bool CAddonScarabPuzzle::IsOpen() const { return m_masks[0] && m_masks[0]->m_state == ACTIVE_POINT; }

void CAddonScarabPuzzle::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    // The turntables are still drawn after completion, when the first mask may no longer be
    // active.
    if (!layer || !(IsOpen() || m_host->GetState(m_completedId) == STATE_TRUE))
        return;
    for (int k = 0; k < kTurntables; ++k) {
        if (!m_turntables[k])
            continue;
        const int d = m_board[CellIndex(kTurntableCells[k].u, kTurntableCells[k].v)];
        layer->DrawImageById(m_imageIds[d], m_turntables[k]->m_rect.left, m_turntables[k]->m_rect.top, nullptr, nullptr,
                             255, nullptr);
    }
}

bool CAddonScarabPuzzle::OnUpdate() { return IsOpen() && CheckMarkers(); }

bool CAddonScarabPuzzle::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (!IsOpen() || objectId == -1)
        return false;
    for (int k = 0; k < kTurntables; ++k)
        if (objectId == m_maskIds[k]) {
            Turn(k);
            return true;
        }
    return false;
}

void CAddonScarabPuzzle::Turn(int turntable)
{
    int& d = m_board[CellIndex(kTurntableCells[turntable].u, kTurntableCells[turntable].v)];
    // Direction 7 wraps to 0 and is saved as 1, which leaves 0 in the state table to mean never
    // turned.
    d = PositiveModulo(d + 1, kDirections);
    m_host->SetState(m_stateIds[turntable], d + 1);
    m_host->PlaySound(m_soundId);
    CheckMarkers();
    g_needsRedraw = true;
}

int CAddonScarabPuzzle::CountPointingAt(const Board& board, int u, int v)
{
    int count = 0;
    for (int d = 0; d < kDirections; ++d) {
        const int du = kSteps[d][0];
        const int dv = kSteps[d][1];
        // Steps d and d + 4 are opposites in kSteps, so a scarab met on the way out along d points
        // back when it holds d + 4 modulo 8.
        const int back = PositiveModulo(d + kDirections / 2, kDirections);
        // The walk starts one step away from (u, v) and ends at the board's edge. For marker (1,
        // -1) on the start board, direction 4 finds one scarab, at (1, 1), and direction 3 finds
        // two, at (2, 0) and (3, 1). That makes 3 where the marker wants 2, so it stays dark until
        // (1, 1) is turned away.
        for (int cu = u + du, cv = v + dv; cu >= 0 && cu < kSize && cv >= 0 && cv < kSize; cu += du, cv += dv)
            count += board[CellIndex(cu, cv)] == back ? 1 : 0;
    }
    return count;
}

bool CAddonScarabPuzzle::CheckMarkers()
{
    bool changed = false;
    bool allSatisfied = true;
    for (int m = 0; m < kMarkers; ++m) {
        const bool satisfied = CountPointingAt(m_board, kMarkerCells[m].u, kMarkerCells[m].v) == kMarkerCells[m].number;
        allSatisfied = allSatisfied && satisfied;
        // This runs every frame while the puzzle is open, so a glow is written only when it
        // differs from its marker. A missing glow object does not keep its marker from counting
        // towards the solution.
        if (m_glows[m] && satisfied != (m_glows[m]->m_state == VISIBLE)) {
            SetObjectState(*this, m_glows[m], m_glowIds[m], satisfied ? VISIBLE : INVISIBLE);
            changed = true;
        }
    }
    if (allSatisfied) {
        RaiseCustomEvent(*this, m_completedId, true);
        g_needsRedraw = true;
    }
    return changed;
}

bool CAddonScarabPuzzle::Skip()
{
    for (int k = 0; k < kTurntables; ++k) {
        // Board and state table are both set, so a later OnAttach reads the same solved
        // directions; the check below then lights the glows and raises the completion.
        m_board[CellIndex(kTurntableCells[k].u, kTurntableCells[k].v)] = kTurntableCells[k].solved;
        m_host->SetState(m_stateIds[k], kTurntableCells[k].solved + 1);
    }
    CheckMarkers();
    g_needsRedraw = true;
    return true;
}

void CAddonScarabPuzzle::OnCustomAction(const EventAction& action)
{
    if (action.type == ACTION_CUSTOM && action.id == m_instructionsId)
        m_host->ShowPuzzleHelp(m_helpTextId, false);
}
