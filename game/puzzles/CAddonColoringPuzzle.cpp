/*
 * Paints panes on clicks and keeps no copy of the colouring: each answer is read back from the
 * states of the panes' objects. OnAttach must run first, as it finds the objects and fills the
 * neighbour map that the solution test walks. A click on a pane takes the colour of the visible
 * glow to Paint, which tests for the solution, then locks the window and raises the finish event.
 * Skip uses the same Paint silently and finishes once itself.
 */
#include "game/puzzles/CAddonColoringPuzzle.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <string>

// Entry 0 is region 1, and the values are Colour numbers. Skip doesn't test the result, so an edit
// here must keep neighbours apart: region 2 is blue (3) while its neighbours 1, 5, 9, 11 and 12
// hold 1, 2, 1, 2 and 1.
const int32_t CAddonColoringPuzzle::kStoredColouring[kRegions] = {1, 3, 3, 1, 2, 1, 3, 1, 1, 3, 2, 1, 3, 2, 1, 2, 2, 3, 1,
                                                                  1, 3, 3, 2, 1, 3, 2, 1, 2, 1, 2, 1, 3, 1, 1, 3, 1, 1};

namespace {

const char* const kColourNames[3] = {"RED", "YELLOW", "BLUE"};

int32_t Id(const std::string& name) { return GetResourceId(name.c_str()); }

} // namespace

CAddonColoringPuzzle::~CAddonColoringPuzzle() = default;

void CAddonColoringPuzzle::OnAttach()
{
    for (int n = 0; n < kRegions; ++n) {
        Region& region = m_regions[n];
        region.maskId = Id("WAF_" + std::to_string(n + 1) + "_MASK");
        region.mask = m_host->FindObject(region.maskId);
        for (int c = 0; c < 3; ++c) {
            region.colourIds[c] = Id(std::string("WAF_") + kColourNames[c] + std::to_string(n + 1));
            region.colours[c] = m_host->FindObject(region.colourIds[c]);
        }
    }
    for (int c = 0; c < 3; ++c) {
        m_glowIds[c] = Id(std::string("WAF_") + kColourNames[c] + "CANGLOW");
        m_glows[c] = m_host->FindObject(m_glowIds[c]);
    }
    m_latchId = GetResourceId("WAF_LATCH_MASK");
    m_latch = m_host->FindObject(m_latchId);
    m_neighbours.clear();
    for (int n = 0; n < kRegions; ++n) {
        std::set<int>& row = m_neighbours[n];
        // Rows count from 1 and the map from 0, so row 1, {2, -1}, becomes {1}. The stop at -1
        // keeps the zero-filled rest of a row out of the set.
        for (int k = 0; k < 8 && kNeighbours[n][k] >= 0; ++k)
            row.insert(kNeighbours[n][k] - 1);
    }
}

int32_t CAddonColoringPuzzle::GetColour(int region) const
{
    for (int c = 0; c < 3; ++c) {
        const CAdventureObject* object = m_regions[region].colours[c];
        if (object && object->m_state == VISIBLE)
            return c + 1;
    }
    return COLOUR_NONE;
}

bool CAddonColoringPuzzle::IsSolved() const
{
    // After OnAttach the map has a row for every region, so unpainted panes are found too; an
    // empty map would pass as solved.
    for (const auto& [region, neighbours] : m_neighbours) {
        const int32_t colour = GetColour(region);
        if (colour == COLOUR_NONE)
            return false;
        for (int other : neighbours) {
            if (GetColour(other) == colour)
                return false;
        }
    }
    return true;
}

bool CAddonColoringPuzzle::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (objectId == -1)
        return false;
    for (int n = 0; n < kRegions; ++n) {
        if (m_regions[n].maskId != objectId)
            continue;
        if (m_regions[n].mask && m_regions[n].mask->m_state == ACTIVE_PUZZLE) {
            RaiseCustomEvent(*this, GetResourceId("WAF_NEED_PAINT"));
        } else {
            // With no glow visible the colour stays COLOUR_NONE, and Paint then clears the pane.
            int32_t colour = COLOUR_NONE;
            for (int c = 0; c < 3 && colour == COLOUR_NONE; ++c)
                if (m_glows[c] && m_glows[c]->m_state == VISIBLE)
                    colour = c + 1;
            Paint(n, colour, false);
        }
        return true;
    }
    if (objectId == m_latchId && !IsSolved())
        RaiseCustomEvent(*this, GetResourceId("WAF_JIGGLE_LATCH"));
    return false;
}

bool CAddonColoringPuzzle::OnItemDrop(int32_t item, int32_t /*objectId*/, int /*x*/, int /*y*/)
{
    for (const char* colour : kColourNames) {
        if (item != -1 && item == Id(std::string("INV_") + colour + "PAINT")) {
            RaiseCustomEvent(*this, Id(std::string("WAF_DROP_") + colour + "PAINT"));
            return true;
        }
    }
    return false;
}

void CAddonColoringPuzzle::Paint(int region, int32_t colour, bool silent)
{
    Region& r = m_regions[region];
    // All three are hidden first so that at most one colour is left visible, since GetColour takes
    // the first it finds. Colour 2 then shows colours[1], yellow.
    for (int c = 0; c < 3; ++c)
        SetObjectState(*this, r.colours[c], r.colourIds[c], INVISIBLE);
    if (colour >= COLOUR_RED && colour <= COLOUR_BLUE)
        SetObjectState(*this, r.colours[colour - 1], r.colourIds[colour - 1], VISIBLE);
    g_needsRedraw = true;
    // Skip paints all 37 panes this way; without the early return each would play the brush and
    // could raise the finish event before Skip does.
    if (silent)
        return;
    m_host->PlaySound(GetResourceId("OGG_PAINT_BRUSH"));
    if (IsSolved()) {
        Lock();
        RaiseCustomEvent(*this, GetResourceId("WAF_FINISH"));
    }
}

void CAddonColoringPuzzle::Lock()
{
    for (Region& region : m_regions)
        SetObjectState(*this, region.mask, region.maskId, INVISIBLE);
    for (int c = 0; c < 3; ++c) {
        SetObjectState(*this, m_glows[c], m_glowIds[c], INVISIBLE);
        const int32_t canMask = Id(std::string("WAF_") + kColourNames[c] + "CAN_MASK");
        SetObjectState(*this, m_host->FindObject(canMask), canMask, INVISIBLE);
    }
    SetObjectState(*this, m_latch, m_latchId, INVISIBLE);
}

bool CAddonColoringPuzzle::Skip()
{
    for (int n = 0; n < kRegions; ++n)
        Paint(n, kStoredColouring[n], true);
    Lock();
    RaiseCustomEvent(*this, GetResourceId("WAF_FINISH"));
    // The scene raises its SKIP as well.
    return false;
}
