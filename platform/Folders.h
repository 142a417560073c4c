#pragma once
// Where the program and its files live, in place of GetModuleFileName and the shell folders.
// Every folder is a native UTF-8 path ending in '/'. A getter returns "" when the folder cannot
// be had, so callers can fall back (shared folder -> per-user folder -> program folder).
// Paths.h converts between these and the engine's backslash form.
#include <string>
#include <string_view>

namespace qg::platform {

// The executable's full native path (/proc/self/exe), "" when unknown.
std::string ExecutablePath();

// The program folder: the executable's own folder when the game's content lies there (the build
// folder), else the folder an installed copy keeps it in, relative to the executable's
// (../share/mossbrook for bin/mossbrook); the executable's folder when neither holds it.
std::string ProgramFolder();

// The per-user data folder: $XDG_DATA_HOME, else ~/.local/share. Where shared saves go.
std::string UserDataFolder();

// The per-user configuration folder: $XDG_CONFIG_HOME, else ~/.config. Where settings go.
std::string UserConfigFolder();

// Shell folder ids, in place of SHGetFolderPath's.
enum : int {
    CSIDL_PERSONAL = 5,
    CSIDL_APPDATA = 26,
    CSIDL_LOCAL_APPDATA = 28,
    CSIDL_COMMON_APPDATA = 35,
    CSIDL_COMMON_DOCUMENTS = 46,
};

// The folder behind a shell folder id: the shared and local application data are
// UserDataFolder, the roaming one UserConfigFolder; "" for the rest (there is no shared
// documents or personal folder here). The headless backend may answer in its place.
std::string SpecialFolder(int folderId);

// The per-user runtime folder: $XDG_RUNTIME_DIR, else /tmp/<uid>-private, made 0700 and
// refused unless it is a real folder owned by this user with no access for others.
std::string RuntimeFolder();

// The folder under base named by the relative path sub ("Maker/Product"), each missing level
// created 0700; returns it with a trailing '/', or "" when base is "" or it cannot be made.
std::string MakeSubfolder(std::string_view base, std::string_view sub);

// Creates one folder (native path) with per-user permissions (0700); true when it exists after.
// Never grants access to other users.
bool CreateFolder(std::string_view nativePath);

// True when nativePath names an existing folder.
bool FolderExists(std::string_view nativePath);

// Overrides for tests: an empty value restores the real lookup. The executable path is the one
// fact of the machine a test moves on every backend (a temporary program folder); the program
// folder follows it unless set itself.
void SetProgramFolderForTest(std::string_view nativeFolder);
void SetExecutablePathForTest(std::string_view nativePath);

} // namespace qg::platform
