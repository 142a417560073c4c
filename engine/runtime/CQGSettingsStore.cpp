/*
 * Keeps named DWORD and string settings in two settings.ini files and hands out the one store the
 * process uses. Each operation first points the platform layer at the files for the current maker
 * and product, then works on a key under the chosen root. Reads can use either root, while writes
 * and deletions touch the current user's only. An installed replacement takes precedence over the
 * platform store until null is installed.
 */
#include "engine/runtime/CQGSettingsStore.h"

#include "engine/runtime/CQGAppNames.h"
#include "platform/Codepage1252.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

namespace pf = qg::platform;

namespace {

// The platform's settings files: the user's file in the config folder under the maker and
// product folders, and the read-only machine file beside the program.
class PlatformSettingsStore : public CQGSettingsStore {
public:
    bool ReadDword(QGSettingsRoot root, const std::string& key, const std::string& name, uint32_t& value) override
    {
        pf::SettingsKey handle = Open(root, key);
        // The query runs only on a non-null handle, so a key that did not open gives false just as
        // an unreadable value does.
        bool found = handle && pf::QuerySettingsDword(handle, name, value);
        pf::CloseSettingsKey(handle);
        return found;
    }
    bool ReadString(QGSettingsRoot root, const std::string& key, const std::string& name, std::string& value) override
    {
        pf::SettingsKey handle = Open(root, key);
        bool found = handle && pf::QuerySettingsString(handle, name, value);
        pf::CloseSettingsKey(handle);
        return found;
    }
    bool WriteDword(const std::string& key, const std::string& name, uint32_t value) override
    {
        pf::SettingsKey handle = Create(key);
        bool written = handle && pf::SetSettingsDword(handle, name, value);
        pf::CloseSettingsKey(handle);
        return written;
    }
    bool WriteString(const std::string& key, const std::string& name, const std::string& value) override
    {
        pf::SettingsKey handle = Create(key);
        bool written = handle && pf::SetSettingsString(handle, name, value);
        pf::CloseSettingsKey(handle);
        return written;
    }
    bool DeleteValue(const std::string& key, const std::string& name) override
    {
        // Goes through Create as the writes do, so a missing key is made before the deletion is
        // tried.
        pf::SettingsKey handle = Create(key);
        bool deleted = handle && pf::DeleteSettingsValue(handle, name);
        pf::CloseSettingsKey(handle);
        return deleted;
    }
    bool DeleteKey(const std::string& key) override
    {
        // No handle is opened here, so the files must be selected directly; the other operations
        // get that from Open or Create.
        UseFilesOfProduct();
        return pf::DeleteSettingsKey(pf::SettingsRoot::CurrentUser, key);
    }

private:
    pf::SettingsKey Open(QGSettingsRoot root, const std::string& key)
    {
        UseFilesOfProduct();
        return pf::OpenSettingsKey(root == QGSettingsRoot::CurrentUser ? pf::SettingsRoot::CurrentUser
                                                                       : pf::SettingsRoot::LocalMachine,
                                   key);
    }
    pf::SettingsKey Create(const std::string& key)
    {
        UseFilesOfProduct();
        return pf::CreateSettingsKey(pf::SettingsRoot::CurrentUser, key);
    }
    // The files follow the maker and product names, which start-up builds before any setting.
    void UseFilesOfProduct()
    {
        std::string sub = pf::Cp1252ToUtf8(g_appNames.makerFolderName.c_str()) + "/" +
                          pf::Cp1252ToUtf8(g_appNames.productFolderName.c_str());
        std::string config = pf::UserConfigFolder();
        // sub holds at least the slash, so it never equals the initially empty m_sub and the first
        // call always selects the files. Later calls do so only after a name or the config folder
        // has changed.
        if (sub == m_sub && config == m_config)
            return;
        m_sub = sub;
        m_config = config;
        std::string folder = pf::MakeSubfolder(config, sub);
        std::string program = pf::ProgramFolder();
        // The file name is appended directly, so both folders must end in a separator. An empty
        // folder yields an empty path, not a bare "settings.ini" that would be relative to the
        // working directory.
        pf::SetSettingsFiles(folder.empty() ? std::string() : folder + "settings.ini",
                             program.empty() ? std::string() : program + "settings.ini");
    }

    std::string m_sub;
    std::string m_config;
};

// Not owned: an installed store must stay alive until another one, or null, takes its place.
CQGSettingsStore* s_installed = nullptr;

} // namespace

CQGSettingsStore& GetSettingsStore()
{
    // Created on first use and never deleted, so destructors running at process exit can still
    // reach the settings.
    static auto* platformStore = new PlatformSettingsStore;
    return s_installed ? *s_installed : *platformStore;
}

void SetSettingsStore(CQGSettingsStore* store) { s_installed = store; }
