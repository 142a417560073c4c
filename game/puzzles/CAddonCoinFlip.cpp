/*
 * Runs a puzzle in which clicked coins are marked until enough are chosen, and then all marked
 * coins turn over together; it is solved when every coin shows tails. Marks and faces are read
 * from the states of the scene's glow, heads and tails objects, so no second copy has to be kept
 * in step. A click goes through ToggleMark to FlipMarked, which turns the coins and calls
 * TestSolved. Skip sets the solution directly and ends in the same test.
 */
#include "game/puzzles/CAddonCoinFlip.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"

#include <cstdio>

namespace {

int32_t Id(const char* format, int n)
{
    // A name longer than 47 characters would be cut and looked up as a different one; the formats
    // used here stay far below that.
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return GetResourceId(name);
}

} // namespace

void CAddonCoinFlip::OnAttach()
{
    m_startedId = GetResourceId("GTD_COINFLIPPUZZLE_STARTED");
    m_completedId = GetResourceId("GTD_COINFLIPPUZZLE_COMPLETED");
    m_soundId = GetResourceId("OGG_COINS_FLIPPED");
    for (int i = 0; i < kCoins; ++i) {
        Coin& coin = m_coins[i];
        // Coins are indexed from 0 but named from 1: coin 0 has the mask GTD_COIN1_MASK.
        coin.maskId = Id("GTD_COIN%d_MASK", i + 1);
        coin.glowId = Id("GTD_GLOWCOIN%d", i + 1);
        coin.headsId = Id("GTD_HEAD%d", i + 1);
        coin.tailsId = Id("GTD_TAIL%d", i + 1);
        coin.headSpinId = Id("GTD_ANI_HEADSPIN%d", i + 1);
        coin.tailSpinId = Id("GTD_ANI_TAILSPIN%d", i + 1);
        coin.glowEffectId = Id("GTD_ANI_GLOWCOIN%d", i + 1);
        coin.mask = m_host->FindObject(coin.maskId);
        coin.glow = m_host->FindObject(coin.glowId);
        coin.heads = m_host->FindObject(coin.headsId);
        coin.tails = m_host->FindObject(coin.tailsId);
    }
}

// A missing object counts as not visible, so a coin without a glow object is never marked, and one
// without a tails object keeps the puzzle unsolved.
bool CAddonCoinFlip::IsVisible(const CAdventureObject* object) { return object && object->m_state == VISIBLE; }

bool CAddonCoinFlip::IsMarked(int coin) const { return IsVisible(m_coins[coin].glow); }

bool CAddonCoinFlip::ShowsTails(int coin) const { return IsVisible(m_coins[coin].tails); }

void CAddonCoinFlip::SetState(CAdventureObject* object, int32_t id, int32_t state)
{
    SetObjectState(*this, object, id, state);
}

bool CAddonCoinFlip::OnObjectClick(int32_t objectId, int /*x*/, int /*y*/)
{
    // Clicks are left to others until the started state is STATE_TRUE; this class only reads that
    // state.
    if (m_host->GetState(m_startedId) != STATE_TRUE || objectId == -1)
        return false;
    for (int i = 0; i < kCoins; ++i) {
        if (m_coins[i].maskId == objectId) {
            ToggleMark(i);
            return true;
        }
    }
    return false;
}

void CAddonCoinFlip::ToggleMark(int coin)
{
    Coin& c = m_coins[coin];
    SetState(c.glow, c.glowId, IsVisible(c.glow) ? INVISIBLE : VISIBLE);
    g_needsRedraw = true;
    // Counted afresh after the toggle, so taking a mark away lowers the count. Reaching kFlipCount
    // turns the coins within the same click.
    int marked = 0;
    for (int i = 0; i < kCoins; ++i)
        marked += IsMarked(i) ? 1 : 0;
    if (marked >= kFlipCount)
        FlipMarked();
}

void CAddonCoinFlip::FlipMarked()
{
    m_host->PlaySound(m_soundId);
    for (int i = 0; i < kCoins; ++i) {
        if (!IsMarked(i))
            continue;
        // Cleared only after IsMarked has been read for this coin, since the glow is itself the
        // mark.
        SetState(m_coins[i].glow, m_coins[i].glowId, INVISIBLE);
        StartHostAnimation(*this, m_coins[i].glowEffectId);
        Flip(i);
    }
    // Tested after the loop, so a turn that is only half carried out cannot count as solved.
    TestSolved();
    g_needsRedraw = true;
}

void CAddonCoinFlip::Flip(int coin)
{
    Coin& c = m_coins[coin];
    // Any coin not showing heads comes up heads, including one that shows neither face. The new
    // states hold at once, without waiting for the spin to end.
    if (IsVisible(c.heads)) {
        StartHostAnimation(*this, c.tailSpinId);
        SetState(c.heads, c.headsId, INVISIBLE);
        SetState(c.tails, c.tailsId, VISIBLE);
    } else {
        StartHostAnimation(*this, c.headSpinId);
        SetState(c.tails, c.tailsId, INVISIBLE);
        SetState(c.heads, c.headsId, VISIBLE);
    }
}

void CAddonCoinFlip::TestSolved()
{
    for (int i = 0; i < kCoins; ++i) {
        if (!ShowsTails(i))
            return;
    }
    // The scene is refreshed even when the event changes nothing. RaiseCustomEvent marks a redraw
    // only for a change, so the flag is set here as well.
    RaiseCustomEvent(*this, m_completedId, true);
    g_needsRedraw = true;
}

bool CAddonCoinFlip::Skip()
{
    for (int i = 0; i < kCoins; ++i) {
        Coin& c = m_coins[i];
        // Marks go from all coins, including those already on tails, which then keep their face
        // without a spin.
        SetState(c.glow, c.glowId, INVISIBLE);
        if (ShowsTails(i))
            continue;
        // Set directly: a coin showing neither face would flip to heads.
        StartHostAnimation(*this, c.tailSpinId);
        SetState(c.heads, c.headsId, INVISIBLE);
        SetState(c.tails, c.tailsId, VISIBLE);
    }
    // Raises the same completion event as a solution by hand.
    TestSolved();
    g_needsRedraw = true;
    return true;
}
