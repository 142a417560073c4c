#pragma once
// The current player's profile and, with it, the whole game state: the state table that the
// event language reads and writes, stored positions and rotations, the condition globals (HELD,
// SCENE), the saved inventory bar, hint coins, the scene to resume, the pending reward of a
// cleared hidden-object scene, play statistics and one-time flags. It is also the entry point of
// the event language: FireEvent raises an event into the event table with the item in hand
// exposed to conditions, and the table hands its actions to the registered scene layers.
// One process-wide instance (GetUserData); window thread only.
//
// Each player's profile is kept in its own file "<save folder><number>.usr", enciphered whole;
// its trailer is a CRC-32 that also covers the installation's distributor id, so a file copied
// from another installation or changed by hand is refused and replaced by a fresh profile.
#include "engine/base/CQGSerializable.h"
#include "engine/base/CQGString.h"
#include "engine/condition/CQGConditionContext.h"
#include "game/content/CUserAchievementData.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CQGLayer;
class CXMLGoals;
struct EventAction;

constexpr int kUsedHogSlots = 32;
constexpr int kUsedHogVisits = 4;

// The scene a new story starts in.
constexpr const char* kFirstSceneCode = "BMB";

struct CInventoryEntry {
    int32_t item = -1;
    int32_t count = 0;
    friend bool operator==(const CInventoryEntry&, const CInventoryEntry&) = default;
};

constexpr int32_t kProfileMagic = 0x5359; // "SY"
constexpr int32_t kProfileVersion = 1;

class CUserData : public CQGSerializable {
public:
    // The constructor's values: profile -1, empty maps and sets, the scalar Reset values.
    CUserData();
    ~CUserData() override;
    CUserData(const CUserData&) = delete;
    CUserData& operator=(const CUserData&) = delete;

    // --- The profile file.
    // The body in both directions, big-endian, field by field, then the check value. Writing
    // folds a running play session into the play time; reading stops the session and, for a
    // profile without the initial states, copies them afresh.
    void Serialize(CQGStream& stream) override;
    // Reads the profile file of number. A file that does not open (missing, or not a whole
    // number of cipher blocks) or is refused (another number, magic, version or check value)
    // gives a fresh profile with this name and list value and deletes the number's scene saves;
    // only a refused file sets the rejected flag. Then the state import runs.
    void Load(int32_t number, const CQGString& name, int32_t listValue);
    // Reads the profile file of number into this object; true when accepted, otherwise the
    // object is a fresh profile of that number. Deletes nothing, imports nothing.
    bool Validate(int32_t number);
    // Writes the profile file (through a temporary file renamed over the old one). Profile -1
    // writes nothing and succeeds. False, with a message on standard error, when the file could
    // not be written; the old file is then left whole.
    bool Save();
    // Applies the state import file of the program folder when there is one (StateImport.h).
    void ImportStateFile();
    CUserAchievementData& Achievements() { return *m_achievements; }

    // --- Event raising.
    // HELD := held; the event table's dispatch over the live state; HELD := -1. True when a
    // state or position was written or an inventory action ran.
    bool FireEvent(int32_t type, int32_t target, int32_t held, bool closing);
    // Scene layers receive event actions newest first; a layer unregisters when it closes.
    void RegisterLayer(CQGLayer* layer);
    void UnregisterLayer(CQGLayer* layer);
    bool IsLayerRegistered(const CQGLayer* layer) const;
    // Notifies every registered layer, newest first, with its own copy of the action. The walk
    // goes over the layers registered when it began and skips any that has unregistered since.
    void BroadcastEventAction(const EventAction& action);
    // A context over the live state table, globals and positions.
    CQGConditionContext GetConditionContext() const;

    // --- State access.
    int32_t GetState(int32_t id) const;            // 0 when absent
    void SetState(int32_t id, int32_t value);
    CQGConditionPosition GetPosition(int32_t id) const; // (0, 0) when absent
    void SetPosition(int32_t id, CQGConditionPosition position);
    int32_t GetGlobal(int32_t id) const;           // -1 when absent
    void SetGlobal(int32_t id, int32_t value);
    void SetInfoSeen(int32_t id);
    bool IsInfoSeen(int32_t id) const;
    void AddInventoryItem(int32_t id, int32_t count); // appended, never merged
    bool GetAutoHints() const;
    void SetAutoHints(bool on);
    const std::map<int32_t, int32_t>& GetStates() const { return m_states; }
    const std::map<int32_t, CQGConditionPosition>& GetPositions() const { return m_positions; }
    const std::vector<CInventoryEntry>& GetInventory() const { return m_inventory; }
    void ClearInventory() { m_inventory.clear(); }

    // --- Story operations.
    // code + "_VISITED" := TRUE; SCENE := the code's id; a resumable scene becomes the one to resume.
    void EnterScene(const char* code);
    CQGString GetCurrentScene() const { return m_currentScene; }
    // name + "_SOLVED" counts one more clear; the reward becomes pending.
    void CompleteHog(const char* sceneName, int32_t rewardItem, int32_t rewardCount);
    int32_t GetSolvedCount(const char* sceneName) const;
    int32_t GetSkipCharge(const char* key) const; // key + "_SKIP", percent
    void SetSkipCharge(const char* key, int32_t value);
    // The first goal not yet announced that is announced when activated and is available; its
    // index is remembered and its text copied to text. False when no goal qualifies.
    bool GetNextGoal(CQGString& text);
    bool IsPopupReachable(int32_t popupId, int sceneIndex) const;
    void SetReachablePopups(int sceneIndex, const std::set<int32_t>& popups) { m_reachablePopups[sceneIndex] = popups; }
    // Copies the initial states and positions into the profile, empties the info-seen flags and
    // the saved inventory, sets HELD and SCENE to -1, and marks the copy (STATE_TABLE_LOADED).
    void LoadInitialStates();
    // Every field to its Reset value (name and list value kept), a new story.
    void Reset(int32_t profileNumber);
    // A new story in the same profile; options, tips, timed-mode values and used objects stay.
    void RestartStory();

    // --- Paths in the save folder.
    static CQGString GetProfilePath(int32_t number); // "<folder><n>.usr"
    static CQGString GetProfilePattern();            // "<folder>*.usr"
    // The pattern "<n>_*.sav" matching every scene save of a profile, and the folder it is in.
    static CQGString GetSaveFilePattern(int32_t number, CQGString& folder);
    CQGString GetSaveFilePath(int sceneIndex) const; // "<folder><profile>_A<index>.sav"

    // --- Play time. The session start is the engine clock (ms since its base) when the session
    // began, 0 when none runs. Folding adds the whole seconds since then and restarts the
    // session at now.
    void FoldPlayTime(uint32_t now);
    // The whole time played at now: the stored seconds and the whole seconds of a running session.
    uint32_t GetTotalPlaySeconds(uint32_t now) const;
    uint32_t GetSessionStart() const { return m_sessionStart; }
    void SetSessionStart(uint32_t now) { m_sessionStart = now; }
    int32_t GetPlaySeconds() const { return m_playSeconds; }
    void AddPlaySeconds(int32_t seconds) { m_playSeconds += seconds; }

    // --- Profile values.
    int32_t GetProfileNumber() const { return m_profileNumber; }
    const CQGString& GetName() const { return m_name; }
    void SetName(const CQGString& name) { m_name = name; }
    int32_t GetListValue() const { return m_listValue; }
    void SetListValue(int32_t value) { m_listValue = value; }
    bool GetIntroSeen() const { return m_introSeen; }
    void SetIntroSeen(bool seen) { m_introSeen = seen; }
    int32_t GetHintCoins() const { return m_hintCoins; }
    void SetHintCoins(int32_t coins) { m_hintCoins = coins; }
    bool GetRelaxedMode() const { return m_relaxedMode; }
    void SetRelaxedMode(bool relaxed) { m_relaxedMode = relaxed; }
    uint32_t GetTipFlags() const { return m_tipFlags; }
    void SetTipFlags(uint32_t flags) { m_tipFlags = flags; }
    bool GetFileRejected() const { return m_fileRejected; }
    void SetFileRejected(bool rejected) { m_fileRejected = rejected; }
    bool GetInventoryLocked() const { return m_inventoryLocked; }
    void SetInventoryLocked(bool locked) { m_inventoryLocked = locked; }
    int32_t GetInventoryScroll() const { return m_inventoryScroll; }
    void SetInventoryScroll(int32_t first) { m_inventoryScroll = first; }
    const CQGString& GetRewardItem() const { return m_rewardItem; }
    int32_t GetRewardCount() const { return m_rewardCount; }
    int32_t GetRewardX() const { return m_rewardX; }
    int32_t GetRewardY() const { return m_rewardY; }
    void SetRewardStart(int32_t x, int32_t y) { m_rewardX = x, m_rewardY = y; }
    void ClearReward();
    int32_t GetHogMisclicks() const { return m_hogMisclicks; }
    void AddHogMisclick() { ++m_hogMisclicks; }
    int32_t GetHogFinds() const { return m_hogFinds; }
    void AddHogFind() { ++m_hogFinds; }
    std::set<int32_t>& UsedHogObjects(int slot, int visit) { return m_usedHogObjects[slot][visit]; }
    // Timed hidden-object mode.
    int32_t GetTimedLevel() const { return m_timedLevel; }
    void SetTimedLevel(int32_t level) { m_timedLevel = level; }
    bool GetTimedFlag() const { return m_timedFlag; }
    void SetTimedFlag(bool flag) { m_timedFlag = flag; }
    std::array<int32_t, 4>& BonusCounts() { return m_bonusCounts; }
    std::array<int32_t, 4>& RoundCounters() { return m_roundCounters; }
    int32_t GetTimedCharges() const { return m_timedCharges; }
    void SetTimedCharges(int32_t charges) { m_timedCharges = charges; }
    int32_t GetTimedCounter() const { return m_timedCounter; }
    void SetTimedCounter(int32_t counter) { m_timedCounter = counter; }
    bool GetTimedOption() const { return m_timedOption; }
    void SetTimedOption(bool option) { m_timedOption = option; }

private:
    void ResetStory();
    // Reads the file of number into this object; true when it opened and was accepted.
    bool ReadProfileFile(int32_t number, bool& opened);
    void SerializeMaps(CQGStream& stream);

    int32_t m_profileNumber = -1;
    CQGString m_name;
    int32_t m_listValue = 0;
    bool m_introSeen = false;
    std::set<int32_t> m_spareSet;
    int32_t m_magic = kProfileMagic;
    int32_t m_version = kProfileVersion;
    int32_t m_timedLevel = 0;
    bool m_timedFlag = false;
    int32_t m_spareInt = 0;
    std::array<int32_t, 4> m_bonusCounts{3, 0, 0, 0};
    std::array<int32_t, 4> m_roundCounters{0, 0, 0, 0};
    int32_t m_hintCoins = 1;
    int32_t m_timedCharges = 1;
    int32_t m_spareShort = 0;
    int32_t m_timedCounter = 0;
    bool m_timedOption = false;
    bool m_relaxedMode = false;
    int32_t m_spareShort2 = 3;
    uint32_t m_tipFlags = 0;
    bool m_spareFlag = true;
    std::set<int32_t> m_usedHogObjects[kUsedHogSlots][kUsedHogVisits];
    std::unique_ptr<CUserAchievementData> m_achievements;
    bool m_fileRejected = false;
    bool m_inventoryLocked = false;
    std::list<CQGLayer*> m_layers; // newest first
    std::map<int32_t, int32_t> m_states;
    std::map<int32_t, CQGConditionPosition> m_positions;
    std::map<int32_t, bool> m_infoSeen;
    std::map<int32_t, int32_t> m_globals;
    std::vector<CInventoryEntry> m_inventory;
    int32_t m_inventoryScroll = 0;
    CQGString m_currentScene;
    CQGString m_rewardItem;
    int32_t m_rewardCount = 0;
    int32_t m_rewardX = 512;
    int32_t m_rewardY = 384;
    int32_t m_hogMisclicks = 0;
    int32_t m_hogFinds = 0;
    uint32_t m_sessionStart = 0;
    int32_t m_playSeconds = 0;
    CXMLGoals* m_goals = nullptr; // the cached goals file, fetched on first use
    std::set<int32_t> m_goalsShown;
    std::map<int, std::set<int32_t>> m_reachablePopups;
};

// The process-wide profile, made and destroyed with the other process-wide objects; null
// outside that span.
CUserData* GetUserData();
void CreateUserData();
void DestroyUserData();
