#pragma once
// The players that have a profile on this computer and which of them plays now, kept plain in
// "list.usr" of the save folder. Each player's game state lives in the player's own profile
// file; the list holds only number, name and list value, and is rebuilt from the profiles that
// pass their checks whenever "list.usr" is missing or damaged. One process-wide instance
// (GetUserList); window thread only.
#include "engine/base/CQGSerializable.h"
#include "engine/base/CQGString.h"

#include <cstdint>
#include <vector>

constexpr int32_t kUserListMagic = 0x4C49; // "LI"
constexpr int32_t kUserListVersion = 1;
constexpr const char* kUserListFileName = "list.usr";

struct CUserListEntry {
    int32_t number = 0;
    // The frame of the player's icon in the player list; handed to the profile.
    int32_t value = 0;
    CQGString name;
};

class CUserListData : public CQGSerializable {
public:
    // Signature, version, current player (16 bits; -1 as 0xFFFF), the entry count and entries
    // (number and list value in 16 bits each, the name), the two flags, and the CRC-32 of it all.
    void Serialize(CQGStream& stream) override;
    // Reads "list.usr", or rebuilds the list when it is missing or fails its checks. Writes
    // nothing.
    void Load();
    // Writes "list.usr" (through a temporary file renamed over the old one). False, with a
    // message on standard error, when it could not be written; the old file is then left whole.
    bool Save();
    // The list made afresh from the profile files "<number>.usr" of the save folder that pass
    // their checks, in ascending number, the first one current. The game-completed flag is
    // kept, and set when a valid profile holds a completed story.
    void Rebuild();

    // Appends a player with the lowest number no entry has, list value 0; returns the number.
    // Neither the current player nor the file changes.
    int32_t AddUser(const CQGString& name);
    // Removes the first entry with that number; the others keep their order.
    void RemoveUser(int32_t number);
    // The current number when an entry has it; otherwise the current number becomes -1.
    int32_t GetCurrentUser();
    void SetCurrentUser(int32_t number) { m_currentUser = number; }
    // The current entry's position in the list, -1 when none.
    int GetCurrentIndex() const;
    // The entry's name, or "Player 1" when no entry has the number.
    CQGString GetUserName(int32_t number) const;
    // The entry's list value, or 0 when no entry has the number.
    int32_t GetUserValue(int32_t number) const;
    // True when an entry's name equals name ignoring case.
    bool HasUserName(const CQGString& name) const;

    const std::vector<CUserListEntry>& GetEntries() const { return m_entries; }
    bool GetGameCompleted() const { return m_gameCompleted; }
    void SetGameCompleted(bool completed) { m_gameCompleted = completed; }

private:
    const CUserListEntry* Find(int32_t number) const;

    bool m_gameCompleted = false;
    bool m_reserved = false; // saved and read back; nothing sets it
    int32_t m_magic = kUserListMagic;
    int32_t m_version = kUserListVersion;
    int32_t m_currentUser = -1;
    std::vector<CUserListEntry> m_entries;
};

// The process-wide player list, made and destroyed with the other process-wide objects; null
// outside that span.
CUserListData* GetUserList();
void CreateUserList();
void DestroyUserList();
