#pragma once
// Settings in place of the registry. HKEY_CURRENT_USER is one INI-style text file in the user's
// config folder; HKEY_LOCAL_MACHINE is a read-only file of the same form beside the program.
// A key path ("Software\Maker\Product\3DSettings") is one [section]; values are DWORDs or
// strings (Windows-1252 in memory, UTF-8 in the file). A missing or damaged file reads as empty.
// Every change is written at once, atomically (temporary file, then rename).
//
//   [Software\Maker\Product]
//   SoundsVolume=dword:00000064
//   LastTestVersion="v.1.0.0.0"
#include <cstdint>
#include <string>
#include <string_view>

namespace qg::platform {

enum class SettingsRoot { CurrentUser, LocalMachine };

enum class SettingsType { Dword, String };

// An open key, like HKEY; null when an open fails.
struct SettingsKeyData;
using SettingsKey = SettingsKeyData*;

// Native paths of the two files (the caller picks them, e.g. UserConfigFolder() + "Maker/Product/
// settings.ini" and ProgramFolder() + "settings.ini"). Until set, every open fails.
// Both files are read at the first open after this call.
void SetSettingsFiles(std::string_view currentUserFile, std::string_view localMachineFile);

// The usual pair: UserConfigFolder()/maker/product/settings.ini for CurrentUser and
// ProgramFolder()/settings.ini for LocalMachine. Without a config folder CurrentUser reads as
// empty and every write fails.
void UseDefaultSettingsFiles(std::string_view makerFolder, std::string_view productFolder);

// Opens an existing key for reading; null when the key or its file is missing.
SettingsKey OpenSettingsKey(SettingsRoot root, std::string_view path);

// Opens a key for writing, creating it (and its file) when missing; null for LocalMachine or
// when no CurrentUser file is set.
SettingsKey CreateSettingsKey(SettingsRoot root, std::string_view path);

// Closes a key from either open; null is ignored.
void CloseSettingsKey(SettingsKey key);

// Reads a value as RegQueryValueEx would into a DWORD: a DWORD as is, a string as the first
// four bytes of its text and NUL (little-endian, missing bytes 0). False when absent.
bool QuerySettingsDword(SettingsKey key, std::string_view name, uint32_t& value);

// Reads a value's text: a string as is, a DWORD as its four bytes up to the first NUL.
// False when absent.
bool QuerySettingsString(SettingsKey key, std::string_view name, std::string& value);

// The type of a value; false when absent.
bool QuerySettingsType(SettingsKey key, std::string_view name, SettingsType& type);

// Stores a value on a key opened with CreateSettingsKey; false on a read-only key or when the
// file cannot be written (the value still reads back during this run).
bool SetSettingsDword(SettingsKey key, std::string_view name, uint32_t value);
bool SetSettingsString(SettingsKey key, std::string_view name, std::string_view text);

// Deletes one value; false when it was absent or the key is read-only.
bool DeleteSettingsValue(SettingsKey key, std::string_view name);

// Deletes a key under CurrentUser with its values and every key below it; false when absent.
bool DeleteSettingsKey(SettingsRoot root, std::string_view path);

} // namespace qg::platform
