#pragma once
// Where the settings live: named keys ("Software\<maker>\<product>", and its "3DSettings"
// subkey) holding named DWORD and string values, under the current user's root (read and
// written) or the machine root (read only). The runtime reaches it through one process-wide
// pointer so tests can put an in-memory store in its place.
#include <cstdint>
#include <string>

enum class QGSettingsRoot {
    CurrentUser,
    LocalMachine,
};

class CQGSettingsStore {
public:
    virtual ~CQGSettingsStore() = default;

    // False when the key or the value is missing or does not read as its type.
    virtual bool ReadDword(QGSettingsRoot root, const std::string& key, const std::string& name,
                           uint32_t& value) = 0;
    virtual bool ReadString(QGSettingsRoot root, const std::string& key, const std::string& name,
                            std::string& value) = 0;
    // Writes go to the current user's root; a missing key is created.
    virtual bool WriteDword(const std::string& key, const std::string& name, uint32_t value) = 0;
    virtual bool WriteString(const std::string& key, const std::string& name, const std::string& value) = 0;
    virtual bool DeleteValue(const std::string& key, const std::string& name) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
};

// The store in use; the platform's settings files unless a test installed another.
CQGSettingsStore& GetSettingsStore();
// Installs store (null restores the platform's); the caller keeps ownership.
void SetSettingsStore(CQGSettingsStore* store);
