#include "platform/Folders.h"

#include "platform/backend/Backend.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qg::platform {
namespace {

std::string g_programFolderOverride;
std::string g_executablePathOverride;

std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

// An absolute $name, else home + fallback; created when missing. "" when neither can be had.
std::string XdgFolder(const char* name, const char* fallback)
{
    std::string path;
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] == '/') {
        path = value;
    } else {
        std::string home = HomeFolder();
        if (home.empty())
            return {};
        path = WithSlash(home) + fallback;
    }
    path = WithSlash(path);
    // Create every missing level, as the base folders of a fresh account may not exist yet.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/' && !FolderExists(path.substr(0, i)) && !CreateFolder(path.substr(0, i)))
            return {};
    return path;
}

// A folder we may keep private files in: a real folder, ours, closed to everyone else.
bool IsPrivateFolder(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

} // namespace

std::string ExecutablePath()
{
    if (!g_executablePathOverride.empty())
        return g_executablePathOverride;
    // The executable does not move while it runs; path conversions ask for it often.
    static const std::string path = [] {
        char buffer[4096];
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return n <= 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
    }();
    return path;
}

std::string ProgramFolder()
{
    if (!g_programFolderOverride.empty())
        return g_programFolderOverride;
    std::string exe = ExecutablePath();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    std::string own = exe.substr(0, slash + 1);
    // Path conversions ask often, from the sound thread too; a folder found holds for as long as
    // the executable's path.
    static std::mutex s_lock;
    static std::string s_forExecutable, s_folder;
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_forExecutable == exe)
        return s_folder;
    std::string folder;
    if (FolderExists(own + "Data"))
        folder = own;
    else if (std::string installed = WithSlash(std::filesystem::path(own + QG_PROGRAM_DIR_FROM_BIN).lexically_normal());
             FolderExists(installed + "Data"))
        folder = installed;
    else
        return own;
    s_forExecutable = exe;
    s_folder = folder;
    return folder;
}

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string SpecialFolder(int folderId)
{
    if (backend::Current() != nullptr)
        if (std::optional<std::string> faked = backend::Current()->SpecialFolder(folderId))
            return faked->empty() ? std::string() : WithSlash(*faked);
    switch (folderId) {
    case CSIDL_COMMON_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        return UserDataFolder();
    case CSIDL_APPDATA:
        return UserConfigFolder();
    default:
        // No shared documents or personal folder: callers fall back to the program folder.
        return {};
    }
}

std::string RuntimeFolder()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value != nullptr && value[0] == '/' && IsPrivateFolder(value))
        return WithSlash(value);
    std::string fallback = "/tmp/" + std::to_string(getuid()) + "-private";
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Someone else may have made it first; then it is not ours to use.
    if (!IsPrivateFolder(fallback))
        return {};
    return fallback + '/';
}

std::string MakeSubfolder(std::string_view base, std::string_view sub)
{
    if (base.empty())
        return {};
    std::string path = WithSlash(std::string(base));
    if (!FolderExists(path))
        return {};
    size_t start = 0;
    while (start < sub.size()) {
        size_t end = sub.find('/', start);
        if (end == std::string_view::npos)
            end = sub.size();
        std::string_view part = sub.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return {};
        path += part;
        if (!CreateFolder(path))
            return {};
        path += '/';
    }
    return path;
}

bool CreateFolder(std::string_view nativePath)
{
    std::string path(nativePath);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return false;
    if (mkdir(path.c_str(), 0700) == 0)
        return true;
    return errno == EEXIST && FolderExists(path);
}

bool FolderExists(std::string_view nativePath)
{
    struct stat st {};
    return !nativePath.empty() && stat(std::string(nativePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SetProgramFolderForTest(std::string_view nativeFolder)
{
    g_programFolderOverride = nativeFolder.empty() ? std::string() : WithSlash(std::string(nativeFolder));
}

void SetExecutablePathForTest(std::string_view nativePath) { g_executablePathOverride = nativePath; }

} // namespace qg::platform
