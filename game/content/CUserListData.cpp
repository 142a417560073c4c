/*
 * Keeps the list of players, each with a profile number, a value and a name, together with the
 * current player and a flag that the game has been completed. Load reads the list file and, when
 * it is missing or refused, rebuilds the list from the profile files found in the save folder. The
 * profile number links an entry to its file, so it is unique in the list, and lookups go through
 * Find. The editing methods change only memory; Save has to be called to keep their result.
 */
#include "game/content/CUserListData.h"

#include "engine/base/CQGStream.h"
#include "game/content/CUserData.h"
#include "game/content/CSaveFolder.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/content/SaveFields.h"
#include "platform/Codepage1252.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CUserListData> g_userList;

CQGString ListPath() { return GameSaveFolder().GetUserListPath(); }

// The number of a profile file named exactly "<number>.usr" (no sign, no leading zero, no
// blank), or -1 for any other name.
int32_t ProfileNumberOf(const std::string& name)
{
    // At most nine digits are accepted, so the number cannot overflow 32 bits. "12.usr" gives 1,
    // then 12; "0.usr" gives 0, while "007.usr" and "12.bak.usr" give -1.
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 9 || (name[0] == '0' && dot > 1) ||
        !qg::platform::SameIgnoringCase1252(std::string_view(name).substr(dot), ".usr"))
        return -1;
    int32_t number = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

} // namespace

CUserListData* GetUserList() { return g_userList.get(); }
void CreateUserList() { g_userList = std::make_unique<CUserListData>(); }
void DestroyUserList() { g_userList.reset(); }

void CUserListData::Serialize(CQGStream& stream)
{
    if (stream.IsWriting()) {
        m_magic = kUserListMagic;
        m_version = kUserListVersion;
    }
    stream.SerializeInt16(m_magic);
    SerializeInt8(stream, m_version);
    stream.SerializeInt16(m_currentUser);
    int32_t count = static_cast<int32_t>(m_entries.size());
    SerializeCount(stream, count);
    if (stream.IsWriting()) {
        for (int32_t i = 0; i < count; ++i) {
            CUserListEntry& entry = m_entries[static_cast<size_t>(i)];
            stream.SerializeInt16(entry.number);
            stream.SerializeInt16(entry.value);
            stream.SerializeString(entry.name);
        }
    } else if (stream.IsReading()) {
        m_entries.clear();
        for (int32_t i = 0; i < count; ++i) {
            const bool past = stream.ReadPastEnd();
            CUserListEntry entry;
            stream.SerializeInt16(entry.number);
            stream.SerializeInt16(entry.value);
            stream.SerializeString(entry.name);
            // Numbers stay unique: a repeated one is dropped.
            if (Find(entry.number) == nullptr)
                m_entries.push_back(entry);
            // Read wholly past the end, an entry is number 0, as every later one.
            if (past)
                break;
        }
    }
    SerializeBool(stream, m_gameCompleted);
    SerializeBool(stream, m_reserved);
    stream.SerializeChecksum();
}

void CUserListData::Load()
{
    // Serialize overwrites the member before the checks below can refuse the file, so the old
    // value has to be taken first.
    const bool completedBefore = m_gameCompleted;
    CQGStream stream;
    if (stream.OpenRead(ListPath().c_str())) {
        Serialize(stream);
        if (m_magic == kUserListMagic && m_version == kUserListVersion && stream.IsChecksumValid())
            return;
    }
    // A damaged file's flag cannot be trusted; the one held before it was read can.
    m_gameCompleted = completedBefore;
    Rebuild();
}

bool CUserListData::Save() { return GameSaveFolder().Save(*this, ListPath(), "player list"); }

// The completed flag is only ever raised here, never cleared, so a value Load has put back
// survives even when no profile confirms it.
void CUserListData::Rebuild()
{
    m_currentUser = -1;
    m_entries.clear();
    m_reserved = false;
    std::vector<int32_t> numbers;
    for (const std::string& name : GameSaveFolder().FindFiles("*.usr")) {
        const int32_t number = ProfileNumberOf(name);
        // On a file system that tells case apart, "1.usr" and "1.USR" both give 1; the number is
        // taken once.
        if (number >= 0 && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    // The order is numeric, so 2 comes before 10, and the lowest accepted number becomes the
    // current player below.
    std::sort(numbers.begin(), numbers.end());
    for (int32_t number : numbers) {
        // Each file is read into an object of its own, so nothing carries over from one profile to
        // the next and the live profile is not touched. A refused profile is left out of the list,
        // but its file stays.
        CUserData profile;
        if (!profile.Validate(number))
            continue;
        m_entries.push_back({number, profile.GetListValue(), profile.GetName()});
        if (profile.GetState(ID_STORY_COMPLETED) == STATE_TRUE)
            m_gameCompleted = true;
    }
    if (!m_entries.empty())
        m_currentUser = m_entries.front().number;
}

// Gives the lowest free number: with 0, 1 and 3 taken, the new player gets 2. The entry still goes
// to the end of the list, and the current player does not change.
int32_t CUserListData::AddUser(const CQGString& name)
{
    int32_t candidate = 0;
    while (Find(candidate) != nullptr)
        ++candidate;
    m_entries.push_back({candidate, 0, name});
    return candidate;
}

// An unknown number changes nothing. If the current player is removed, m_currentUser keeps the old
// number until GetCurrentUser next looks.
void CUserListData::RemoveUser(int32_t number)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const CUserListEntry& e) { return e.number == number; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

// Not const because it repairs: a current number that is no longer in the list becomes -1 for
// good.
int32_t CUserListData::GetCurrentUser()
{
    if (Find(m_currentUser) == nullptr)
        m_currentUser = -1;
    return m_currentUser;
}

// This is the position in the list, not the profile number: with numbers 0, 2 and 5 and 5 current,
// the result is 2.
int CUserListData::GetCurrentIndex() const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].number == m_currentUser)
            return static_cast<int>(i);
    return -1;
}

CQGString CUserListData::GetUserName(int32_t number) const
{
    const CUserListEntry* entry = Find(number);
    return entry != nullptr ? entry->name : CQGString("Player 1");
}

int32_t CUserListData::GetUserValue(int32_t number) const
{
    const CUserListEntry* entry = Find(number);
    return entry != nullptr ? entry->value : 0;
}

// Case is ignored, so "Anna" and "ANNA" count as the same name.
bool CUserListData::HasUserName(const CQGString& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const CUserListEntry& e) {
        return qg::platform::SameIgnoringCase1252(e.name.c_str(), name.c_str());
    });
}

// The pointer leads into the vector, so it must not be kept across a call that adds or removes
// entries.
const CUserListEntry* CUserListData::Find(int32_t number) const
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const CUserListEntry& e) { return e.number == number; });
    return it != m_entries.end() ? &*it : nullptr;
}
