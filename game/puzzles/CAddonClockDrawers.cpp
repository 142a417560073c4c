/*
 * Runs a puzzle of six drawers and six clocks whose whole progress lives in object states, with no
 * separate record of moves. OnAttach resolves the ids and objects that the other methods index by
 * drawer and clock. Clicks and drops are mapped to a drawer by DrawerOf, then open it, close it,
 * or move a clock between it and the hand. Place is the one step that can solve the puzzle, so the
 * test and the completion event sit there.
 */
#include "game/puzzles/CAddonClockDrawers.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <string>

namespace {

// Clock k belongs in drawer k.
constexpr const char* kPlacedPrefixes[CAddonClockDrawers::kDrawers] = {
    "BPG_DRWSUNDIALPLACED",       "BPG_DRWHOURGLASSPLACED",
    "BPG_DRWPOCKETWATCHPLACED",   "BPG_DRWPENDULUMCLOCKPLACED",
    "BPG_DRWELECTROMECHANICALCLOCKPLACED", "BPG_DRWDIGITALCLOCKPLACED",
};
// In the order of kPlacedPrefixes, so one index links a carried item with its placed objects:
// entry 2 is the pocket watch in both.
constexpr const char* kItems[CAddonClockDrawers::kDrawers] = {
    "INV_SUNDIAL", "INV_HOURGLASS", "INV_POCKETWATCH", "INV_PENDULUMCLOCK", "INV_MECHANICALCLOCK", "INV_DIGITALCLOCK",
};
// Drawers 3 and 4 have two covers, the others one.
constexpr const char* kCovers[CAddonClockDrawers::kDrawers][2] = {
    {"BPG_DRWDRAWER1COVER", nullptr},
    {"BPG_DRWDRAWER2COVER", nullptr},
    {"BPG_DRWDRAWER3COVER1", "BPG_DRWDRAWER3COVER2"},
    {"BPG_DRWDRAWER4COVER1", "BPG_DRWDRAWER4COVER2"},
    {"BPG_DRWDRAWER5COVER", nullptr},
    {"BPG_DRWDRAWER6COVER", nullptr},
};

int32_t Id(const std::string& name) { return GetResourceId(name.c_str()); }

} // namespace

void CAddonClockDrawers::OnAttach()
{
    // The object pointers are borrowed from the host and may be null when the scene lacks an
    // object; the state tests then count it as not open or not placed. m_host is used unchecked,
    // so it must be set before this call.
    for (int n = 0; n < kDrawers; ++n) {
        Drawer& drawer = m_drawers[n];
        const std::string number = std::to_string(n + 1);
        drawer.maskId = Id("BPG_DRWDRAWER" + number + "_MASK");
        drawer.mask = m_host->FindObject(drawer.maskId);
        drawer.openId = Id("BPG_DRWOPENDRAWER" + number);
        drawer.open = m_host->FindObject(drawer.openId);
        for (int c = 0; c < 2; ++c) {
            // A missing second cover keeps the id -1, which SetCovers skips.
            drawer.coverIds[c] = kCovers[n][c] ? GetResourceId(kCovers[n][c]) : -1;
            drawer.covers[c] = kCovers[n][c] ? m_host->FindObject(drawer.coverIds[c]) : nullptr;
        }
        // Every drawer has an object for every clock. For drawer index 2 and clock 2 the name is
        // BPG_DRWPOCKETWATCHPLACED3, as the names count drawers from 1.
        for (int k = 0; k < kDrawers; ++k) {
            drawer.placedIds[k] = Id(kPlacedPrefixes[k] + number);
            drawer.placed[k] = m_host->FindObject(drawer.placedIds[k]);
        }
        m_itemIds[n] = GetResourceId(kItems[n]);
    }
    m_startId = GetResourceId("BPG_DRAWERPUZZLE_MASK");
    m_start = m_host->FindObject(m_startId);
}

bool CAddonClockDrawers::IsOpen(int drawer) const
{
    const CAdventureObject* open = m_drawers[drawer].open;
    // ACTIVE_PUZZLE alone counts as open. The drawer that completes the puzzle is set to VISIBLE
    // in Place and so no longer passes this test.
    return open && open->m_state == ACTIVE_PUZZLE;
}

int CAddonClockDrawers::ClockIn(int drawer) const
{
    for (int k = 0; k < kDrawers; ++k) {
        const CAdventureObject* placed = m_drawers[drawer].placed[k];
        if (placed && placed->m_state == VISIBLE)
            return k;
    }
    return -1;
}

bool CAddonClockDrawers::IsSolved() const
{
    // An empty drawer gives -1, which equals no drawer index, so all six must be filled.
    for (int n = 0; n < kDrawers; ++n)
        if (ClockIn(n) != n)
            return false;
    return true;
}

int CAddonClockDrawers::DrawerOf(int32_t objectId) const
{
    // Ids that were not set are -1 as well, so without this test a click on nothing could match
    // one of them.
    if (objectId == -1)
        return -1;
    for (int n = 0; n < kDrawers; ++n)
        if (m_drawers[n].maskId == objectId || m_drawers[n].openId == objectId)
            return n;
    return -1;
}

void CAddonClockDrawers::SetCovers(int drawer, int32_t state)
{
    Drawer& d = m_drawers[drawer];
    for (int c = 0; c < 2; ++c)
        if (d.coverIds[c] != -1)
            SetObjectState(*this, d.covers[c], d.coverIds[c], state);
}

void CAddonClockDrawers::CloseAllSilently()
{
    // Clocks stay where they lie; only the open drawers and covers are hidden. The callers refresh
    // the scene once they have set their own states.
    for (int n = 0; n < kDrawers; ++n) {
        SetObjectState(*this, m_drawers[n].open, m_drawers[n].openId, INVISIBLE);
        SetCovers(n, INVISIBLE);
    }
}

void CAddonClockDrawers::Open(int drawer)
{
    // Closing everything first keeps at most one drawer open.
    CloseAllSilently();
    SetObjectState(*this, m_drawers[drawer].open, m_drawers[drawer].openId, ACTIVE_PUZZLE);
    SetCovers(drawer, VISIBLE);
    m_host->PlaySound(GetResourceId("OGG_DRAWER_OPEN"));
    m_host->RefreshScene();
    g_needsRedraw = true;
}

void CAddonClockDrawers::Close(int drawer)
{
    SetObjectState(*this, m_drawers[drawer].open, m_drawers[drawer].openId, INVISIBLE);
    SetCovers(drawer, INVISIBLE);
    m_host->RefreshScene();
    g_needsRedraw = true;
    m_host->PlaySound(GetResourceId("OGG_DRAWER_SHUT"));
}

void CAddonClockDrawers::ToHand(int clock)
{
    // Whatever is already in the hand is dealt with before the clock is added, as the clock
    // becomes the held item.
    if (GetHeldItem(*this) != -1)
        m_host->KeepItemInHand();
    // Carried again: event conditions and the hint's dry run must see it in the bar.
    m_host->SetState(m_itemIds[clock], INVENTORY);
    if (m_inventoryBar)
        m_inventoryBar->AddHoldItem(m_itemIds[clock]);
}

void CAddonClockDrawers::TakeOut(int drawer, int clock)
{
    Drawer& d = m_drawers[drawer];
    // The drawer stays open, so the next click finds it empty and closes it.
    SetObjectState(*this, d.placed[clock], d.placedIds[clock], INVISIBLE);
    ToHand(clock);
    m_host->RefreshScene();
    g_needsRedraw = true;
}

void CAddonClockDrawers::Place(int drawer, int clock)
{
    Drawer& d = m_drawers[drawer];
    // Marked as used before a swap can bring another clock to the hand, so the placed clock no
    // longer counts as carried.
    m_host->SetState(m_itemIds[clock], UTILIZED);
    // Must be read before the new clock is shown. ClockIn returns the lowest visible index, so
    // with clock 1 dropped onto clock 4 a later call would find 1 and leave 4 lying there.
    const int previous = ClockIn(drawer);
    if (previous != -1) {
        // The two clocks change places.
        SetObjectState(*this, d.placed[previous], d.placedIds[previous], INVISIBLE);
        ToHand(previous);
    }
    SetObjectState(*this, d.placed[clock], d.placedIds[clock], VISIBLE);
    m_host->RefreshScene();
    g_needsRedraw = true;
    // Tested once the new clock is VISIBLE. The event comes after the final states are set, so its
    // conditions see the finished cabinet: this drawer VISIBLE and every mask gone.
    if (IsSolved()) {
        SetObjectState(*this, d.open, d.openId, VISIBLE);
        for (Drawer& each : m_drawers)
            SetObjectState(*this, each.mask, each.maskId, INVISIBLE);
        RaiseCustomEvent(*this, GetResourceId("BPG_CLOCK_PUZZLE_COMPLETED"));
    }
}

bool CAddonClockDrawers::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    // Handled before the solved test, so the start area works in any state of the puzzle. BPG_DRW
    // set to VISIBLE here is one of the conditions Hint asks for.
    if (objectId != -1 && objectId == m_startId) {
        CloseAllSilently();
        m_host->SetState(GetResourceId("BPG_DRW"), VISIBLE);
        m_host->SetState(GetResourceId("BPG_GOAL_DRAWERS"), STATE_TRUE);
        m_host->RefreshScene();
        return true;
    }
    if (IsSolved())
        return false;
    const int drawer = DrawerOf(objectId);
    if (drawer == -1)
        return false;
    if (!IsOpen(drawer)) {
        Open(drawer);
        return true;
    }
    // For a closed drawer that holds a clock, the first click opens it, the second takes the clock
    // and the third closes it.
    const int clock = ClockIn(drawer);
    if (clock == -1)
        Close(drawer);
    else
        TakeOut(drawer, clock);
    return true;
}

bool CAddonClockDrawers::OnItemDrop(int32_t item, int32_t objectId, int /*x*/, int /*y*/)
{
    const int drawer = DrawerOf(objectId);
    int clock = -1;
    // An item of -1 skips the loop, so it cannot match an item id that was not set.
    for (int k = 0; k < kDrawers && item != -1; ++k)
        if (m_itemIds[k] == item)
            clock = k;
    if (drawer == -1 || clock == -1)
        return false;
    if (IsOpen(drawer)) {
        Place(drawer, clock);
    } else {
        // A drop on a closed drawer only opens it. The clock is kept in the hand, and a second
        // drop is needed to place it.
        if (GetHeldItem(*this) != -1)
            m_host->KeepItemInHand();
        Open(drawer);
    }
    // The scene raises its DROP as well.
    return false;
}

bool CAddonClockDrawers::Hint(int /*reserved*/, bool& consumed)
{
    // Help is offered only between the start click and the solution, and while the goal is active.
    // On this early return the caller's consumed value is left untouched.
    if (IsSolved() || m_host->GetState(GetResourceId("WAE_GOAL_FIND_STOPS")) != STATE_TRUE ||
        m_host->GetState(GetResourceId("BPG_DRW")) != VISIBLE)
        return false;
    m_host->ShowPuzzleHelp(GetResourceId("BPG_STRING_PUZZLE_HELP"), false);
    consumed = false;
    return true;
}
