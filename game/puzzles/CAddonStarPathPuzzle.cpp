/*
 * Runs a one-stroke drawing puzzle on a fixed graph, keeping its progress in the states of scene
 * objects instead of in members. OnAttach must come first, since the other methods work from the
 * arrays it fills. Clicks on dot and line masks end in MoveTo, which reads the old position
 * through CurrentDot, draws the joining line and offers the next moves. It then raises an event
 * for a finished figure or a dead end; after a dead end the clearing waits until OnCustomAction
 * receives the matching action and calls Reset.
 */
#include "game/puzzles/CAddonStarPathPuzzle.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/EventAction.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <cstdio>

// Dot n (from 1) with its neighbours as (dot, line), both from 1 in the rows below, less one.
#define S(d, l) {(d) - 1, (l) - 1}
#define END {-1, -1}
// Each line stands in two rows, once from either end, so an edit must change both: S(4, 1) in row
// 1 pairs with S(1, 1) in row 4. Loops stop at END, for which a row of five neighbours still has
// room. Only dots 14 and 15 have an odd number of lines, so a complete stroke must start at one of
// them and finish at the other.
const CAddonStarPathPuzzle::Step CAddonStarPathPuzzle::kFigure[kDots][kMaxNeighbours + 1] = {
    {S(4, 1), S(5, 2), END},                                  // 1
    {S(3, 3), S(4, 4), END},                                  // 2
    {S(2, 3), S(5, 5), END},                                  // 3
    {S(1, 1), S(2, 4), END},                                  // 4
    {S(1, 2), S(3, 5), S(7, 8), S(14, 11), END},              // 5
    {S(8, 6), S(14, 7), END},                                 // 6
    {S(5, 8), S(9, 9), END},                                  // 7
    {S(6, 6), S(14, 10), END},                                // 8
    {S(7, 9), S(14, 12), S(11, 13), S(12, 15), END},          // 9
    {S(13, 14), S(12, 16), END},                              // 10
    {S(9, 13), S(13, 17), END},                               // 11
    {S(10, 16), S(9, 15), END},                               // 12
    {S(10, 14), S(11, 17), END},                              // 13
    {S(5, 11), S(6, 7), S(8, 10), S(9, 12), S(15, 18), END},  // 14
    {S(14, 18), S(16, 21), S(22, 20), S(20, 26), S(18, 27), END}, // 15
    {S(15, 21), S(19, 22), END},                              // 16
    {S(20, 25), S(21, 23), END},                              // 17
    {S(15, 27), S(21, 24), END},                              // 18
    {S(16, 22), S(22, 19), END},                              // 19
    {S(15, 26), S(17, 25), END},                              // 20
    {S(17, 23), S(18, 24), END},                              // 21
    {S(15, 20), S(19, 19), END},                              // 22
};
#undef S
#undef END

void CAddonStarPathPuzzle::OnAttach()
{
    char name[32];
    // Names count from 1 but the arrays and kFigure from 0: BPJ_LINE1 lands at index 0, the line
    // written as 1 in S.
    for (int i = 0; i < kLines; ++i) {
        std::snprintf(name, sizeof name, "BPJ_LINE%d_MASK", i + 1);
        m_lineMaskIds[i] = GetResourceId(name);
        m_lineMasks[i] = m_host->FindObject(m_lineMaskIds[i]);
        std::snprintf(name, sizeof name, "BPJ_LINE%d", i + 1);
        m_lineIds[i] = GetResourceId(name);
        m_lines[i] = m_host->FindObject(m_lineIds[i]);
    }
    for (int i = 0; i < kDots; ++i) {
        std::snprintf(name, sizeof name, "BPJ_DOT%d", i + 1);
        m_dotIds[i] = GetResourceId(name);
        m_dots[i] = m_host->FindObject(m_dotIds[i]);
        std::snprintf(name, sizeof name, "BPJ_DOT%d_MASK", i + 1);
        m_dotMaskIds[i] = GetResourceId(name);
        m_dotMasks[i] = m_host->FindObject(m_dotMaskIds[i]);
    }
    m_rollover = m_host->FindObject(GetResourceId("BPJ_ROLLOVER"));
    m_finishResetId = GetResourceId("BPJ_FINISH_RESET");
    m_resetId = GetResourceId("BPJ_RESET");
    m_jiggleId = GetResourceId("BPJ_ANI_HANDLEJIGGLE");
    m_completedId = GetResourceId("BPJ_STARPATHPUZZLE_COMPLETED");
    m_soundId = GetResourceId("IDR_OGG_WORDSEARCH_SELECT_LETTERS");
}

void CAddonStarPathPuzzle::Set(CAdventureObject* object, int32_t id, int32_t state)
{
    SetObjectState(*this, object, id, state);
}

// The position is read back from the masks, so MoveTo must ask for it before hiding them. Skip
// leaves -1 as well.
int CAddonStarPathPuzzle::CurrentDot() const
{
    for (int i = 0; i < kDots; ++i)
        if (m_dotMasks[i] && m_dotMasks[i]->m_state == COUNTER_1)
            return i;
    return -1;
}

// A line whose object is missing counts as undrawn, and AllLinesDrawn then stays false.
bool CAddonStarPathPuzzle::IsLineDrawn(int line) const { return m_lines[line] && m_lines[line]->m_state == VISIBLE; }

bool CAddonStarPathPuzzle::AllLinesDrawn() const
{
    for (int i = 0; i < kLines; ++i)
        if (!IsLineDrawn(i))
            return false;
    return true;
}

int CAddonStarPathPuzzle::LineBetween(int a, int b)
{
    if (a < 0 || a >= kDots)
        return -1;
    for (const Step* step = kFigure[a]; step->dot != -1; ++step)
        if (step->dot == b)
            return step->line;
    return -1;
}

void CAddonStarPathPuzzle::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    const int current = CurrentDot();
    if (!layer || !m_rollover || current == -1 || AllLinesDrawn())
        return;
    const QGRect& mask = m_dotMasks[current]->m_rect;
    const QGRect& mark = m_rollover->m_rect;
    // Centres the marker on the mask, then shifts it by one pixel: a mask from 100 to 140 and a
    // marker 20 wide give 100 + 20 - 10 + 1 = 111.
    const int x = mask.left + (mask.right - mask.left) / 2 - (mark.right - mark.left) / 2 + 1;
    const int y = mask.top + (mask.bottom - mask.top) / 2 - (mark.bottom - mark.top) / 2 + 1;
    layer->DrawImageById(m_rollover->m_imageId, x, y, nullptr, nullptr, 255, nullptr);
}

bool CAddonStarPathPuzzle::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (objectId == -1)
        return false;
    for (int i = 0; i < kDots; ++i)
        if (objectId == m_dotMaskIds[i]) {
            MoveTo(i);
            return true;
        }
    for (int line = 0; line < kLines; ++line) {
        if (objectId != m_lineMaskIds[line])
            continue;
        const int current = CurrentDot();
        // The current dot's row tells which dot lies at the line's far end; without a current dot
        // the click is claimed but nothing moves.
        if (current != -1)
            for (const Step* step = kFigure[current]; step->dot != -1; ++step)
                if (step->line == line) {
                    MoveTo(step->dot);
                    break;
                }
        return true;
    }
    if (objectId == GetResourceId("BPJ_HANDLE")) {
        if (!AllLinesDrawn())
            Reset();
        return true;
    }
    return false;
}

void CAddonStarPathPuzzle::MoveTo(int dot)
{
    const int from = CurrentDot();
    for (int i = 0; i < kDots; ++i)
        Set(m_dotMasks[i], m_dotMaskIds[i], INVISIBLE);
    for (int i = 0; i < kLines; ++i)
        Set(m_lineMasks[i], m_lineMaskIds[i], INVISIBLE);
    // A dot that is no neighbour only becomes the current dot.
    if (const int line = LineBetween(from, dot); line != -1) {
        Set(m_lines[line], m_lineIds[line], VISIBLE);
        Set(m_dots[from], m_dotIds[from], VISIBLE);
        Set(m_dots[dot], m_dotIds[dot], VISIBLE);
    }
    Set(m_dotMasks[dot], m_dotMaskIds[dot], COUNTER_1);
    bool canGoOn = false;
    // Runs after the new line has become VISIBLE, so the way just taken is not offered back.
    for (const Step* step = kFigure[dot]; step->dot != -1; ++step) {
        if (IsLineDrawn(step->line))
            continue;
        Set(m_dotMasks[step->dot], m_dotMaskIds[step->dot], ACTIVE_POINT);
        Set(m_lineMasks[step->line], m_lineMaskIds[step->line], ACTIVE_POINT);
        canGoOn = true;
    }
    m_host->PlaySound(m_soundId);
    // Tested before canGoOn, because the last line also leaves no way on and would otherwise pass
    // for a dead end.
    if (AllLinesDrawn()) {
        RaiseCustomEvent(*this, m_completedId, true);
        g_needsRedraw = true;
    } else if (canGoOn) {
        g_needsRedraw = true;
    } else {
        RaiseCustomEvent(*this, m_resetId);
        g_needsRedraw = true;
    }
}

// With the dot masks all ACTIVE_POINT no dot is current, so the next dot click picks a start and
// draws nothing. Line masks are not touched: one still active does nothing when clicked, and the
// next MoveTo hides it.
void CAddonStarPathPuzzle::Reset()
{
    RaiseCustomEvent(*this, m_jiggleId);
    for (int i = 0; i < kDots; ++i) {
        Set(m_dotMasks[i], m_dotMaskIds[i], ACTIVE_POINT);
        Set(m_dots[i], m_dotIds[i], INVISIBLE);
    }
    for (int i = 0; i < kLines; ++i)
        Set(m_lines[i], m_lineIds[i], INVISIBLE);
    g_needsRedraw = true;
}

// Hiding the masks also leaves no current dot, so Draw shows no marker on the finished figure.
bool CAddonStarPathPuzzle::Skip()
{
    for (int i = 0; i < kLines; ++i) {
        Set(m_lines[i], m_lineIds[i], VISIBLE);
        Set(m_lineMasks[i], m_lineMaskIds[i], INVISIBLE);
    }
    for (int i = 0; i < kDots; ++i) {
        Set(m_dots[i], m_dotIds[i], VISIBLE);
        Set(m_dotMasks[i], m_dotMaskIds[i], INVISIBLE);
    }
    RaiseCustomEvent(*this, m_completedId, true);
    g_needsRedraw = true;
    return true;
}

void CAddonStarPathPuzzle::OnCustomAction(const EventAction& action)
{
    if (action.id == m_finishResetId)
        Reset();
}
