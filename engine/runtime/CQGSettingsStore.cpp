#include "engine/runtime/CQGSettingsStore.h"

#include <map>
#include <tuple>

namespace {

// Keeps the settings of one run in memory.
class MemorySettingsStore : public CQGSettingsStore {
public:
    bool ReadDword(QGSettingsRoot root, const std::string& key, const std::string& name, uint32_t& value) override
    {
        auto it = m_dwords.find({root, key, name});
        if (it == m_dwords.end())
            return false;
        value = it->second;
        return true;
    }
    bool ReadString(QGSettingsRoot root, const std::string& key, const std::string& name, std::string& value) override
    {
        auto it = m_strings.find({root, key, name});
        if (it == m_strings.end())
            return false;
        value = it->second;
        return true;
    }
    bool WriteDword(const std::string& key, const std::string& name, uint32_t value) override
    {
        m_strings.erase({QGSettingsRoot::CurrentUser, key, name});
        m_dwords[{QGSettingsRoot::CurrentUser, key, name}] = value;
        return true;
    }
    bool WriteString(const std::string& key, const std::string& name, const std::string& value) override
    {
        m_dwords.erase({QGSettingsRoot::CurrentUser, key, name});
        m_strings[{QGSettingsRoot::CurrentUser, key, name}] = value;
        return true;
    }
    bool DeleteValue(const std::string& key, const std::string& name) override
    {
        bool found = m_dwords.erase({QGSettingsRoot::CurrentUser, key, name}) > 0;
        found |= m_strings.erase({QGSettingsRoot::CurrentUser, key, name}) > 0;
        return found;
    }
    bool DeleteKey(const std::string& key) override
    {
        std::erase_if(m_dwords, [&](const auto& entry) { return std::get<1>(entry.first) == key; });
        std::erase_if(m_strings, [&](const auto& entry) { return std::get<1>(entry.first) == key; });
        return true;
    }

private:
    using Id = std::tuple<QGSettingsRoot, std::string, std::string>;
    std::map<Id, uint32_t> m_dwords;
    std::map<Id, std::string> m_strings;
};

CQGSettingsStore* s_installed = nullptr;

} // namespace

CQGSettingsStore& GetSettingsStore()
{
    static auto* platformStore = new MemorySettingsStore;
    return s_installed ? *s_installed : *platformStore;
}

void SetSettingsStore(CQGSettingsStore* store) { s_installed = store; }
