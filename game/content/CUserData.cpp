/*
 * Holds one player's progress as maps keyed by resource identifier: states, globals and positions,
 * which together form the context that event and goal conditions are tested against. FireEvent
 * runs the event table over that context, and BroadcastEventAction passes an action on to the
 * registered scene layers. LoadInitialStates replaces the states and positions from the game's
 * content; ResetStory builds on it, and Reset and RestartStory build on ResetStory. Play time is a
 * stored total plus the running session, where a session start of 0 means that none is running.
 */
#include "game/content/CUserData.h"

#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CSaveFolder.h"
#include "game/content/CXMLEventTable.h"
#include "game/content/CXMLGoals.h"
#include "game/content/CXMLStateTable.h"
#include "game/content/EventAction.h"
#include "game/content/GameFiles.h"
#include "game/content/GameContent.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<CUserData> g_userData;

int32_t HeldId() { return GetResourceId("HELD"); }
int32_t SceneId() { return GetResourceId("SCENE"); }

// The identifier of a name with a suffix ("BMF" + "_SOLVED").
int32_t SuffixedId(const char* name, const char* suffix)
{
    return GetResourceId(CQGString::ConcatText(CQGString(name), suffix).c_str());
}

} // namespace

CUserData* GetUserData() { return g_userData.get(); }
void CreateUserData() { g_userData = std::make_unique<CUserData>(); }
void DestroyUserData() { g_userData.reset(); }

// The initial states are not copied here; LoadInitialStates does that.
CUserData::CUserData() : m_achievements(std::make_unique<CUserAchievementData>()), m_currentScene(kFirstSceneCode) {}

CUserData::~CUserData() = default;

// The item in hand is published as the HELD global before the condition context is built, so that
// conditions can test it, and goes back to -1 afterwards. Without an event table nothing is
// dispatched and the result is false.
bool CUserData::FireEvent(int32_t type, int32_t target, int32_t held, bool closing)
{
    const int32_t heldId = HeldId();
    SetGlobal(heldId, held);
    bool changed = false;
    if (CXMLEventTable* table = GetGameContent<CXMLEventTable>(kEventTablePath))
        changed = table->Dispatch(*this, type, target, GetConditionContext(), closing);
    SetGlobal(heldId, -1);
    return changed;
}

// New layers go to the front, so the latest one receives broadcasts first. A second entry for the
// same layer would make it run each action twice, hence the check.
void CUserData::RegisterLayer(CQGLayer* layer)
{
    if (layer != nullptr && !IsLayerRegistered(layer))
        m_layers.push_front(layer);
}

// The list holds plain pointers, so a layer has to leave it before it is deleted. Removing one
// that is not listed changes nothing.
void CUserData::UnregisterLayer(CQGLayer* layer) { m_layers.remove(layer); }

bool CUserData::IsLayerRegistered(const CQGLayer* layer) const
{
    return std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end();
}

void CUserData::BroadcastEventAction(const EventAction& action)
{
    // A layer that performs an action may close, unregister or delete layers (itself or others),
    // or raise events that broadcast in turn.
    const std::vector<CQGLayer*> snapshot(m_layers.begin(), m_layers.end());
    for (CQGLayer* layer : snapshot) {
        // Compares addresses only, so a layer deleted since the snapshot is skipped without being
        // touched.
        if (!IsLayerRegistered(layer))
            continue;
        // Each layer gets a fresh copy, so changes made by one do not reach the next. The copy
        // lives only until OnNotify returns, so a receiver must not keep its address.
        EventAction copy = action;
        layer->OnNotify(MSG_RUN_EVENT_ACTION, 0, action.type, reinterpret_cast<intptr_t>(&copy), 0);
    }
}

CQGConditionContext CUserData::GetConditionContext() const
{
    return CQGConditionContext(m_states, m_globals, m_positions);
}

// An unknown identifier reads as 0 and, being looked up with find, is not added to the map.
int32_t CUserData::GetState(int32_t id) const
{
    auto it = m_states.find(id);
    return it == m_states.end() ? 0 : it->second;
}

void CUserData::SetState(int32_t id, int32_t value) { m_states[id] = value; }

CQGConditionPosition CUserData::GetPosition(int32_t id) const
{
    auto it = m_positions.find(id);
    return it == m_positions.end() ? CQGConditionPosition{0, 0} : it->second;
}

void CUserData::SetPosition(int32_t id, CQGConditionPosition position) { m_positions[id] = position; }

// Unlike a state, an unknown global reads as -1, the same value that HELD has with an empty hand.
int32_t CUserData::GetGlobal(int32_t id) const
{
    auto it = m_globals.find(id);
    return it == m_globals.end() ? -1 : it->second;
}

void CUserData::SetGlobal(int32_t id, int32_t value) { m_globals[id] = value; }

void CUserData::SetInfoSeen(int32_t id) { m_infoSeen[id] = true; }

bool CUserData::IsInfoSeen(int32_t id) const
{
    auto it = m_infoSeen.find(id);
    return it != m_infoSeen.end() && it->second;
}

// Appends without merging: adding the same item twice gives two entries, each with its own count.
void CUserData::AddInventoryItem(int32_t id, int32_t count) { m_inventory.push_back({id, count}); }

bool CUserData::GetAutoHints() const { return GetState(ID_AUTOHINTS) == STATE_TRUE; }

void CUserData::SetAutoHints(bool on) { SetState(ID_AUTOHINTS, on ? STATE_TRUE : STATE_FALSE); }

// Any scene is marked visited and becomes the SCENE global, but only a resumable one replaces the
// scene to return to.
void CUserData::EnterScene(const char* code)
{
    SetState(GetSceneVisitedId(code), STATE_TRUE);
    SetGlobal(SceneId(), GetResourceId(code));
    if (IsResumableScene(code))
        m_currentScene = code;
}

void CUserData::CompleteHog(const char* sceneName, int32_t rewardItem, int32_t rewardCount)
{
    // The solved state is a counter, not a flag: a second completion raises it from 1 to 2.
    // GetSolvedCount reads the same entry.
    const int32_t solved = SuffixedId(sceneName, "_SOLVED");
    SetState(solved, GetState(solved) + 1);
    // The reward is kept by name rather than by number.
    m_rewardItem = GetResourceName(rewardItem);
    m_rewardCount = rewardCount;
}

int32_t CUserData::GetSolvedCount(const char* sceneName) const { return GetState(SuffixedId(sceneName, "_SOLVED")); }

// The charge lives among the ordinary states under the key with "_SKIP" added. It reads 0 until
// set, and is replaced along with the other states when the story is reset.
int32_t CUserData::GetSkipCharge(const char* key) const { return GetState(SuffixedId(key, "_SKIP")); }

void CUserData::SetSkipCharge(const char* key, int32_t value) { SetState(SuffixedId(key, "_SKIP"), value); }

// Returns the first goal in table order that is meant for display, available now and not yet
// shown, and marks it by index so that it comes only once until ResetStory. If goal 1 is not yet
// available, goal 2 may be returned first and goal 1 on a later call. The text is left alone when
// the result is false.
bool CUserData::GetNextGoal(CQGString& text)
{
    // A failed lookup leaves the pointer null, so the next call tries again.
    if (m_goals == nullptr)
        m_goals = GetGameContent<CXMLGoals>(kGoalsPath);
    if (m_goals == nullptr)
        return false;
    const CQGConditionContext context = GetConditionContext();
    const auto& goals = m_goals->GetGoals();
    for (size_t i = 0; i < goals.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        if (m_goalsShown.count(index) || !goals[i]->displayWhenActivated || !goals[i]->IsAvailable(context))
            continue;
        m_goalsShown.insert(index);
        text = goals[i]->text;
        return true;
    }
    return false;
}

// A scene with no recorded popups answers false for any popup.
bool CUserData::IsPopupReachable(int32_t popupId, int sceneIndex) const
{
    auto it = m_reachablePopups.find(sceneIndex);
    return it != m_reachablePopups.end() && it->second.count(popupId) != 0;
}

void CUserData::LoadInitialStates()
{
    const CXMLStateTable* initial = GetGameContent<CXMLStateTable>(kInitialStatesPath);
    m_infoSeen.clear();
    m_inventory.clear();
    m_inventoryScroll = 0;
    SetGlobal(HeldId(), -1);
    SetGlobal(SceneId(), -1);
    if (initial == nullptr) {
        // Left unmarked, so the next load of this profile copies them again.
        std::fprintf(stderr, "profile: no initial states in %s\n", kInitialStatesPath);
        m_states.clear();
        m_positions.clear();
        return;
    }
    // Both maps are replaced whole, so entries the player added are gone, not merged.
    m_states = initial->GetStates();
    m_positions = initial->GetPositions();
    // Marked here rather than by the file, so a file without the mark cannot make every later
    // load copy the initial states again over the player's progress.
    SetState(STATE_TABLE_LOADED, STATE_TRUE);
}

void CUserData::ClearReward()
{
    m_rewardItem.Clear();
    m_rewardCount = 0;
    // The middle of the 1024 x 768 logical screen.
    m_rewardX = 512;
    m_rewardY = 384;
}

// Ends the running session as well: with both time fields at 0, GetTotalPlaySeconds answers 0
// until a new session start is set.
void CUserData::ResetStory()
{
    LoadInitialStates();
    ClearReward();
    m_hogMisclicks = 0;
    m_hogFinds = 0;
    m_sessionStart = 0;
    m_playSeconds = 0;
    m_goalsShown.clear();
    m_reachablePopups.clear();
}

// Puts the whole profile back to its starting values under the given number. RestartStory is the
// narrower variant, which leaves the number, the achievements and the used hidden objects as they
// are.
void CUserData::Reset(int32_t profileNumber)
{
    m_profileNumber = profileNumber;
    m_introSeen = false;
    m_spareSet.clear();
    m_timedLevel = 0;
    m_timedFlag = false;
    m_spareInt = 0;
    m_bonusCounts = {3, 0, 0, 0};
    m_roundCounters = {0, 0, 0, 0};
    m_hintCoins = 1;
    m_timedCharges = 1;
    m_spareShort = 0;
    m_timedCounter = 0;
    m_timedOption = false;
    m_relaxedMode = false;
    m_spareShort2 = 3;
    m_tipFlags = 0;
    m_spareFlag = true;
    for (auto& slot : m_usedHogObjects)
        for (auto& visit : slot)
            visit.clear();
    // A new block is made because its constructor sets the two starting flags. Pointers to the old
    // block are invalid from here on.
    m_achievements = std::make_unique<CUserAchievementData>();
    m_fileRejected = false;
    m_inventoryLocked = false;
    m_currentScene = kFirstSceneCode;
    ResetStory();
    // Has to follow ResetStory, since the option is stored in the state map that LoadInitialStates
    // replaces.
    SetAutoHints(true);
}

void CUserData::RestartStory()
{
    m_hintCoins = 1;
    m_currentScene = kFirstSceneCode;
    ResetStory();
}

CQGString CUserData::GetProfilePath(int32_t number) { return GameSaveFolder().GetProfilePath(number); }

CQGString CUserData::GetProfilePattern() { return GameSaveFolder().GetProfilePattern(); }

// The folder comes back through the parameter and the pattern without it, so the caller has to
// join the two.
CQGString CUserData::GetSaveFilePattern(int32_t number, CQGString& folder)
{
    folder = GameSaveFolder().GetFolder();
    return CSaveFolder::GetSceneSavePattern(number);
}

CQGString CUserData::GetSaveFilePath(int sceneIndex) const
{
    return GameSaveFolder().GetSceneSavePath(m_profileNumber, sceneIndex);
}

uint32_t CUserData::GetTotalPlaySeconds(uint32_t now) const
{
    uint32_t seconds = static_cast<uint32_t>(m_playSeconds);
    // The clock counts milliseconds in 32 bits, and unsigned subtraction stays right when it
    // wraps: from 4294967000 to 1704 is 2000, thus 2 seconds.
    if (m_sessionStart != 0)
        seconds += (now - m_sessionStart) / 1000u;
    return seconds;
}

// Moves the running session's whole seconds into the total and starts the session again at now, so
// that no stretch is counted twice. With 100 seconds stored, a start of 5000 and now at 65000, the
// total is 160 both before and after.
void CUserData::FoldPlayTime(uint32_t now)
{
    if (m_sessionStart == 0)
        return;
    m_playSeconds += static_cast<int32_t>((now - m_sessionStart) / 1000u);
    m_sessionStart = now;
}
