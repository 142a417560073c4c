/*
 * Checks how the program's own folder, the user's data and configuration folders and the private
 * runtime folder are found, and how subfolders are made below them. Tests steer the lookup through
 * environment variables pointed into a TempFolder, or through a replaced executable path. Folders
 * come back as strings ending in a slash, and an empty string means there is none, so one getter's
 * failure can be passed on to the next call. The replaced executable path is shared by the whole
 * process, so a test that sets it has to put it back.
 */
#include "platform/Folders.h"

#include "TempFolder.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace qg::platform;

namespace {

// Only the permission bits are kept, so results compare directly with values such as 0700. A path
// that cannot be read gives 0, which fails such a comparison instead of passing by accident.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The fallback the application uses for its shared folder.
std::string SharedFolder()
{
    // When UserDataFolder fails, its empty string goes in as the base, MakeSubfolder answers with
    // an empty string too, and the program folder is taken.
    std::string folder = MakeSubfolder(UserDataFolder(), "TolvoGrib/Mossbrook Manor");
    return folder.empty() ? ProgramFolder() : folder;
}

} // namespace

TEST(Folders, ProgramFolderIsTheExecutablesOwn)
{
    std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    std::string folder = ProgramFolder();
    ASSERT_EQ(folder.back(), '/');
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(exe.rfind(folder, 0), 0u);
    // No slash may follow the folder, which makes it the direct parent of the executable and not
    // some folder further up.
    EXPECT_EQ(exe.find('/', folder.size()), std::string::npos);
}

TEST(Folders, XdgVariablesWinAndRelativeOnesAreIgnored)
{
    TempFolder tmp;
    // HOME matters for the second half: the fallback folders are made below it, and must land in
    // the temporary folder, not in the real home.
    EnvVar home("HOME", tmp.Path().c_str());
    {
        EnvVar data("XDG_DATA_HOME", (tmp / "data").c_str());
        EnvVar config("XDG_CONFIG_HOME", (tmp / "conf").c_str());
        EXPECT_EQ(UserDataFolder(), tmp / "data/");
        EXPECT_EQ(UserConfigFolder(), tmp / "conf/");
    }
    // Relative XDG values are ignored, as the base-directory rules require.
    EnvVar data("XDG_DATA_HOME", "relative/data");
    EnvVar config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserDataFolder(), tmp / ".local/share/");
    EXPECT_EQ(UserConfigFolder(), tmp / ".config/");
    // The getter created this folder itself, closed to other users.
    EXPECT_EQ(ModeOf(tmp / ".local/share"), 0700u);
}

TEST(Folders, ShellFoldersMapOntoTheDataAndConfigurationFolders)
{
    TempFolder tmp;
    EnvVar data("XDG_DATA_HOME", (tmp / "data").c_str());
    EnvVar config("XDG_CONFIG_HOME", (tmp / "conf").c_str());
    const struct {
        int id;
        std::string folder;
    } cases[] = {
        {CSIDL_COMMON_APPDATA, tmp / "data/"}, {CSIDL_LOCAL_APPDATA, tmp / "data/"}, {CSIDL_APPDATA, tmp / "conf/"},
        {CSIDL_COMMON_DOCUMENTS, ""},          {CSIDL_PERSONAL, ""},                 {12345, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpecialFolder(c.id), c.folder) << c.id;
}

TEST(Folders, AMovedExecutableTakesTheProgramFolderAlongUntilRestored)
{
    const std::string real = ExecutablePath();
    SetExecutablePathForTest("/opt/moved/program/mossbrook");
    EXPECT_EQ(ExecutablePath(), "/opt/moved/program/mossbrook");
    EXPECT_EQ(ProgramFolder(), "/opt/moved/program/");
    // An empty path ends the replacement. Left in place, it would change the program folder for
    // every later test in the process.
    SetExecutablePathForTest("");
    EXPECT_EQ(ExecutablePath(), real);
}

// An installed copy keeps its executable in bin and its content in share/mossbrook; a build
// folder keeps both together, and that wins wherever it lies.
TEST(Folders, AnInstalledExecutableFindsItsContentUnderShare)
{
    TempFolder tmp;
    const std::string prefix = tmp / "prefix";
    std::filesystem::create_directories(prefix + "/bin");
    SetExecutablePathForTest(prefix + "/bin/mossbrook");
    EXPECT_EQ(ProgramFolder(), prefix + "/bin/") << "no content anywhere: the executable's folder";

    // The executable path is the same as before, so the folder has to be looked up anew at each
    // call for the answer to change.
    std::filesystem::create_directories(prefix + "/share/mossbrook/Data");
    EXPECT_EQ(ProgramFolder(), prefix + "/share/mossbrook/");

    // Seen from build, share/mossbrook is still a neighbour with content, so both candidates exist
    // and the order of preference decides.
    std::filesystem::create_directories(prefix + "/build/Data");
    SetExecutablePathForTest(prefix + "/build/mossbrook");
    EXPECT_EQ(ProgramFolder(), prefix + "/build/") << "a build folder's own content wins";
    SetExecutablePathForTest("");
}

TEST(Folders, SharedFolderFallsBackToTheProgramFolder)
{
    TempFolder tmp;
    // A plain file, used further down as if it were a folder: nothing can be created below it.
    std::ofstream(tmp / "file") << "x";
    EnvVar home("HOME", tmp.Path().c_str());

    EnvVar good("XDG_DATA_HOME", (tmp / "data").c_str());
    EXPECT_EQ(SharedFolder(), tmp / "data/TolvoGrib/Mossbrook Manor/");
    EXPECT_EQ(ModeOf(tmp / "data/TolvoGrib"), 0700u);
    EXPECT_EQ(ModeOf(tmp / "data/TolvoGrib/Mossbrook Manor"), 0700u) << "never open to other users";

    // A data folder that cannot exist (below a file) makes the getter fail, not the program.
    EnvVar bad("XDG_DATA_HOME", (tmp / "file/data").c_str());
    EXPECT_EQ(UserDataFolder(), "");
    EXPECT_EQ(SharedFolder(), ProgramFolder());
}

TEST(Folders, MakeSubfolderRefusesToClimbOrStartFromNothing)
{
    TempFolder tmp;
    EXPECT_EQ(MakeSubfolder("", "a"), "");
    EXPECT_EQ(MakeSubfolder(tmp.Path(), "a/../../b"), "");
    // The base has to exist already; only the parts below it are created.
    EXPECT_EQ(MakeSubfolder(tmp / "missing", "a"), "");
    // Doubled and trailing slashes add no empty parts, and the result ends in exactly one slash.
    EXPECT_EQ(MakeSubfolder(tmp.Path(), "a//b/"), tmp / "a/b/");
    EXPECT_TRUE(FolderExists(tmp / "a/b"));
}

TEST(Folders, RuntimeFolderMustBePrivate)
{
    TempFolder tmp;
    std::string open = tmp / "open";
    std::string closed = tmp / "closed";
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
    // The umask may have taken bits away in mkdir, so the mode is set again to be sure that others
    // can read the folder.
    chmod(open.c_str(), 0755);
    {
        EnvVar run("XDG_RUNTIME_DIR", closed.c_str());
        EXPECT_EQ(RuntimeFolder(), closed + "/");
    }
    // A folder others can read is not used; the fallback is our own private one in /tmp.
    EnvVar run("XDG_RUNTIME_DIR", open.c_str());
    std::string fallback = "/tmp/" + std::to_string(getuid()) + "-private/";
    std::string got = RuntimeFolder();
    // An empty answer is accepted because the fallback lies in the machine's shared /tmp, which
    // the test does not control.
    if (!got.empty()) {
        EXPECT_EQ(got, fallback);
        EXPECT_EQ(ModeOf(got), 0700u);
    }
}
