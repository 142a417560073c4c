/*
 * Runs a floor of two-faced tiles that must be turned to match a fixed pattern. A click passes
 * through IsOpen, is matched to a tile by either face's id and reaches Flip, which swaps the
 * states of the two face objects. Flip then compares the floor with the target and, on a match,
 * lets Complete fade or freeze the tiles before it raises the completion event. The face states
 * are the only record of the layout, so the order in which they are read and changed matters.
 */
#include "game/puzzles/CAddonTileFlip.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGImage.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <cstdio>

namespace {

// A vanishing tile: hidden, shown, faded out, hidden (duration ms, alpha, visible).
constexpr int kFadeKeys[4][3] = {{0, 255, 0}, {500, 255, 1}, {500, 0, 1}, {0, 255, 0}};

} // namespace

void CAddonTileFlip::OnAttach()
{
    m_closeUpId = GetResourceId("OSA_TIL");
    m_completedId = GetResourceId("OSA_PUZZLE_COMPLETED");
    m_blackTileImage = GetResourceId("OSA_TILBLACKTILE");
    m_whiteTileImage = GetResourceId("OSA_TILWHITETILE");
    m_clueId = GetResourceId("BPD_TABLEZOOM_MASK");
    m_needClueId = GetResourceId("OSA_TILE_PUZZLE_NEED_CLUE");
    m_flipSoundId = GetResourceId("OGG_FLIP_TILE");
    m_helpTextId = GetResourceId("OSA_STRING_PUZZLE_HELP");
    char name[32];
    for (int i = 0; i < kTiles; ++i) {
        std::snprintf(name, sizeof name, "OSA_T%d_BLACK", i);
        m_blackIds[i] = GetResourceId(name);
        m_black[i] = m_host->FindObject(m_blackIds[i]);
        std::snprintf(name, sizeof name, "OSA_T%d_WHITE", i);
        m_whiteIds[i] = GetResourceId(name);
        m_white[i] = m_host->FindObject(m_whiteIds[i]);
    }
}

// Complete sets m_completed before the event is raised, so the floor closes without depending on
// the state table having changed yet.
bool CAddonTileFlip::IsOpen() const
{
    return !m_completed && m_host->GetState(m_closeUpId) == VISIBLE && m_host->GetState(m_completedId) != STATE_TRUE;
}

// A frozen black face is VISIBLE and no longer counts here, so IsPatternLaid cannot be used to
// recognise the pattern after Complete.
bool CAddonTileFlip::ShowsBlack(int tile) const { return m_black[tile] && m_black[tile]->m_state == ACTIVE_POINT; }

bool CAddonTileFlip::IsPatternLaid() const
{
    for (int i = 0; i < kTiles; ++i) {
        if (ShowsBlack(i) != kTargetBlack[i])
            return false;
    }
    return true;
}

bool CAddonTileFlip::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    if (!IsOpen() || objectId == -1)
        return false;
    for (int i = 0; i < kTiles; ++i) {
        if (objectId != m_blackIds[i] && objectId != m_whiteIds[i])
            continue;
        // A tile needs both faces to turn over.
        if (!m_black[i] || !m_white[i])
            return true;
        Flip(i);
        if (m_host->GetState(m_clueId) != INVISIBLE)
            RaiseCustomEvent(*this, m_needClueId);
        return true;
    }
    return false;
}

void CAddonTileFlip::Flip(int tile)
{
    // The black object alone decides the direction: if it is INVISIBLE the tile turns black, from
    // any other state it turns white. Both faces are then set, so one is active and the other
    // hidden.
    const bool toBlack = m_black[tile]->m_state == INVISIBLE;
    SetObjectState(*this, m_black[tile], m_blackIds[tile], toBlack ? ACTIVE_POINT : INVISIBLE);
    SetObjectState(*this, m_white[tile], m_whiteIds[tile], toBlack ? INVISIBLE : ACTIVE_POINT);
    m_host->RefreshScene();
    g_needsRedraw = true;
    m_host->PlaySound(m_flipSoundId);
    if (IsPatternLaid()) {
        Complete();
        RaiseCustomEvent(*this, m_completedId, true);
        g_needsRedraw = true;
    }
}

void CAddonTileFlip::Complete()
{
    m_completed = true;
    CQGLayer* layer = m_host->GetLayer();
    // This loop must run before the freeze below, and must pick the image before hiding the faces:
    // ShowsBlack needs ACTIVE_POINT, so in another order a black tile such as 5 would fade out
    // with the white picture.
    for (int tile : kVanishing) {
        if (layer && m_black[tile]) {
            const int32_t image = ShowsBlack(tile) ? m_blackTileImage : m_whiteTileImage;
            AddKeyframedEffect(*layer, -1, image, nullptr, m_black[tile]->m_rect.left, m_black[tile]->m_rect.top,
                               kFadeKeys, 4)
                ->Start();
        }
        SetObjectState(*this, m_black[tile], m_blackIds[tile], INVISIBLE);
        SetObjectState(*this, m_white[tile], m_whiteIds[tile], INVISIBLE);
    }
    // The others keep their faces but no longer answer clicks.
    for (int i = 0; i < kTiles; ++i) {
        if (m_black[i] && m_black[i]->m_state == ACTIVE_POINT)
            SetObjectState(*this, m_black[i], m_blackIds[i], VISIBLE);
        if (m_white[i] && m_white[i]->m_state == ACTIVE_POINT)
            SetObjectState(*this, m_white[i], m_whiteIds[i], VISIBLE);
    }
}

// Only shows the help text and changes no tile; when the floor is not open, consumed is left as it
// was.
bool CAddonTileFlip::Hint(int /*reserved*/, bool& consumed)
{
    if (!IsOpen())
        return false;
    m_host->ShowPuzzleHelp(m_helpTextId, false);
    consumed = false;
    return true;
}
