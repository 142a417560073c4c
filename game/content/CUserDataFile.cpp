// The profile file of CUserData: its body, the check value and the rules for reading, refusing
// and writing it.
#include "game/content/CUserData.h"

#include "engine/base/CQGStream.h"
#include "engine/base/QGFileCipherKey.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/CSaveFolder.h"
#include "game/content/GameFiles.h"
#include "game/content/ObjectState.h"
#include "game/content/PlayClock.h"
#include "game/content/ResourceIds.h"
#include "game/content/SaveFields.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Tip bit that is never kept between runs.
constexpr uint32_t kTransientTipFlag = 0x40;

// The standard CRC-32 of everything so far, continued over the distributor id's bytes (which
// the file does not hold), so a file is only good on an installation with the same id.
uint32_t ProfileCheckValue(const CQGStream& stream)
{
    const CQGString& id = g_appNames.distributorId;
    return CQGStream::UpdateCrc(~stream.GetCrc(), id.c_str(), static_cast<size_t>(id.GetLength()));
}

// The expected value is taken before the trailer itself passes through the stream, so it covers
// only the body. A mismatch on reading raises nothing here; it is recorded in the stream, and
// ReadProfileFile asks for it afterwards.
void SerializeCheckValue(CQGStream& stream)
{
    uint32_t expected = ProfileCheckValue(stream);
    if (stream.IsWriting()) {
        stream.SerializeInt32(expected);
    } else if (stream.IsReading()) {
        uint32_t stored = 0;
        stream.SerializeInt32(stored);
        stream.SetChecksumValid(stored == expected);
    }
}

// A map of identifier -> value stored as a count and (name, value) entries in ascending id
// order; reading empties it first.
template <class Value, class SerializeValue>
void SerializeIdMap(CQGStream& stream, std::map<int32_t, Value>& map, SerializeValue serializeValue)
{
    int32_t count = static_cast<int32_t>(std::min<size_t>(map.size(), INT32_MAX));
    SerializeCount(stream, count);
    if (stream.IsWriting()) {
        // The loop runs down the same count that was just written, so the number of entries in the
        // file agrees with the count in front of them.
        for (auto it = map.begin(); count > 0; ++it, --count) {
            int32_t id = it->first;
            SerializeIdName(stream, id);
            serializeValue(stream, it->second);
        }
    } else if (stream.IsReading()) {
        map.clear();
        // The past-end flag is taken before an entry is read, and the loop ends after the first
        // entry that began with it set. A damaged count of a million over a handful of real
        // entries therefore costs a few extra rounds, not a million. An id that occurs twice keeps
        // its later value.
        for (int32_t i = 0; i < count; ++i) {
            // An entry read wholly past the end is the one every later entry would be.
            const bool past = stream.ReadPastEnd();
            int32_t id = -1;
            SerializeIdName(stream, id);
            Value value{};
            serializeValue(stream, value);
            map[id] = value;
            if (past)
                break;
        }
    }
}

void SerializePosition(CQGStream& stream, CQGConditionPosition& position)
{
    stream.SerializeInt32(position.first);
    stream.SerializeInt32(position.second);
}

} // namespace

// One sequence of calls serves both directions, so the order and width of the fields here are the
// file format. Moving, adding or dropping a field makes existing files unreadable.
void CUserData::Serialize(CQGStream& stream)
{
    // Writing clears the flag as well as reading. Load can set it only after this call has
    // returned, or its verdict would be lost.
    m_fileRejected = false;
    // A refused file may have left foreign values in these two members, so they are set again
    // before every write.
    if (stream.IsWriting()) {
        m_magic = kProfileMagic;
        m_version = kProfileVersion;
    }
    stream.SerializeInt16(m_magic);
    SerializeInt8(stream, m_version);
    stream.SerializeInt16(m_profileNumber);
    stream.SerializeString(m_name);
    SerializeInt8(stream, m_listValue);
    stream.SerializeInt16(m_timedLevel);
    SerializeBool(stream, m_timedFlag);
    stream.SerializeInt32(m_spareInt);
    for (int32_t& count : m_bonusCounts)
        SerializeInt8(stream, count);
    for (int32_t& counter : m_roundCounters)
        SerializeInt8(stream, counter);
    SerializeInt8(stream, m_hintCoins);
    SerializeInt8(stream, m_timedCharges);
    stream.SerializeInt16(m_spareShort);
    SerializeInt8(stream, m_timedCounter);
    SerializeBool(stream, m_relaxedMode);
    SerializeBool(stream, m_timedOption);
    stream.SerializeInt16(m_spareShort2);
    stream.SerializeInt32(m_tipFlags);
    SerializeBool(stream, m_spareFlag);
    SerializeBool(stream, m_introSeen);
    // The visit is the outer loop although the array is indexed by slot first: the file holds all
    // 32 slots of visit 0, then those of visit 1, and so on. Swapping the loops would mix up the
    // sets of existing files.
    for (int visit = 0; visit < kUsedHogVisits; ++visit)
        for (int slot = 0; slot < kUsedHogSlots; ++slot)
            stream.SerializeIntSet(m_usedHogObjects[slot][visit]);
    stream.SerializeIntSet(m_spareSet);
    m_achievements->Serialize(stream);
    SerializeMaps(stream);
    SerializeInt8(stream, m_inventoryScroll);
    SerializeBool(stream, m_inventoryLocked);
    stream.SerializeString(m_currentScene);
    stream.SerializeString(m_rewardItem);
    SerializeInt8(stream, m_rewardCount);
    stream.SerializeInt16(m_rewardX);
    stream.SerializeInt16(m_rewardY);
    // This has to come before m_playSeconds is written, or the running session would be missing
    // from the file. With 100 seconds stored and a session begun 5,400 ms ago, 105 is written.
    if (stream.IsWriting())
        FoldPlayTime(GetPlayClock());
    stream.SerializeInt32(m_hogMisclicks);
    stream.SerializeInt32(m_hogFinds);
    stream.SerializeInt32(m_playSeconds);
    stream.SerializeIntSet(m_goalsShown);

    int32_t scenes = static_cast<int32_t>(m_reachablePopups.size());
    SerializeCount(stream, scenes);
    if (stream.IsWriting()) {
        for (auto it = m_reachablePopups.begin(); scenes > 0; ++it, --scenes) {
            int32_t index = it->first;
            stream.SerializeInt16(index);
            int32_t popups = static_cast<int32_t>(it->second.size());
            SerializeCount(stream, popups);
            for (auto popup = it->second.begin(); popups > 0; ++popup, --popups) {
                int32_t id = *popup;
                SerializeIdName(stream, id);
            }
        }
    } else if (stream.IsReading()) {
        m_reachablePopups.clear();
        // The same past-end rule holds on both levels. The inner break leaves only the popup loop;
        // the scene loop then stops after the next scene, which begins with the flag already set.
        for (int32_t i = 0; i < scenes; ++i) {
            const bool past = stream.ReadPastEnd();
            int32_t index = 0;
            stream.SerializeInt16(index);
            int32_t popups = 0;
            SerializeCount(stream, popups);
            // Looking the scene up creates its set even when no popups follow, so an empty scene
            // survives saving and loading. A repeated index adds to the set already there.
            std::set<int32_t>& set = m_reachablePopups[index];
            for (int32_t k = 0; k < popups; ++k) {
                const bool popupPast = stream.ReadPastEnd();
                int32_t id = -1;
                SerializeIdName(stream, id);
                set.insert(id);
                if (popupPast)
                    break;
            }
            if (past)
                break;
        }
    }
    SerializeCheckValue(stream);

    // The session start is a clock reading of one run and is not stored, so a profile that has
    // just been read has no session running. This block also runs for a file that is about to be
    // refused; the callers' Reset then replaces what it did.
    if (stream.IsReading()) {
        m_sessionStart = 0;
        if (GetState(STATE_TABLE_LOADED) != STATE_TRUE) {
            LoadInitialStates();
            SetAutoHints(true);
        }
    }
}

// The condition globals are not among the maps stored here, so their values do not come back from
// the file. The inventory is a plain sequence: its order and repeated items are kept.
void CUserData::SerializeMaps(CQGStream& stream)
{
    SerializeIdMap(stream, m_states, [](CQGStream& s, int32_t& value) { SerializeInt8(s, value); });
    SerializeIdMap(stream, m_positions, SerializePosition);
    SerializeIdMap(stream, m_infoSeen, [](CQGStream& s, bool& seen) { SerializeBool(s, seen); });

    int32_t count = static_cast<int32_t>(std::min<size_t>(m_inventory.size(), INT32_MAX));
    SerializeCount(stream, count);
    if (stream.IsWriting()) {
        for (int32_t i = 0; i < count; ++i) {
            CInventoryEntry entry = m_inventory[static_cast<size_t>(i)];
            SerializeIdName(stream, entry.item);
            SerializeInt8(stream, entry.count);
        }
    } else if (stream.IsReading()) {
        m_inventory.clear();
        // Entries past the end are not read: the file fails its check and is refused.
        for (int32_t i = 0; i < count && !stream.ReadPastEnd(); ++i) {
            CInventoryEntry entry;
            SerializeIdName(stream, entry.item);
            SerializeInt8(stream, entry.count);
            m_inventory.push_back(entry);
        }
    }
}

// Serialize fills the object before the verdict is known, so after a refusal it holds the file's
// contents and the caller must call Reset. A file that does not open leaves the object untouched.
// Comparing the number catches a renamed file: 3.usr renamed to 5.usr still holds 3 and is refused
// as profile 5.
bool CUserData::ReadProfileFile(int32_t number, bool& opened)
{
    CQGStream stream;
    stream.SetCipher(QGBuiltInFileCipherKey());
    opened = stream.OpenRead(GetProfilePath(number).c_str());
    if (!opened)
        return false;
    Serialize(stream);
    return m_profileNumber == number && m_magic == kProfileMagic && m_version == kProfileVersion &&
           stream.IsChecksumValid();
}

// The name and list value passed in count only when the file is not accepted; otherwise the file's
// own stand. They are assigned after Reset, which keeps whatever name a refused file left behind.
void CUserData::Load(int32_t number, const CQGString& name, int32_t listValue)
{
    bool opened = false;
    const bool accepted = ReadProfileFile(number, opened);
    if (!accepted) {
        Reset(number);
        m_name = name;
        m_listValue = listValue;
        // The scene saves belong to the story that has just been discarded and would not fit the
        // fresh one.
        GameSaveFolder().DeleteMatching(CSaveFolder::GetSceneSavePattern(number));
    }
    // A file that did not open is not a rejection, so a new player does not get the flag.
    m_fileRejected = opened && !accepted;
    ImportStateFile();
}

// Unlike Load, this does not report a refusal through the rejected flag, and after a failure the
// name and list value are not replaced.
bool CUserData::Validate(int32_t number)
{
    bool opened = false;
    if (ReadProfileFile(number, opened))
        return true;
    Reset(number);
    return false;
}

bool CUserData::Save()
{
    if (m_profileNumber == -1)
        return true;
    // The bit is cleared in the live object too, not just in the file: flags of 0x43 are 0x03 from
    // here on.
    m_tipFlags &= ~kTransientTipFlag;
    const QGFileCipherKey key = QGBuiltInFileCipherKey();
    return GameSaveFolder().Save(*this, GetProfilePath(m_profileNumber), "profile", &key);
}
