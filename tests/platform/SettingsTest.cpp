/*
 * Checks the settings store, which keeps registry-like keys and values in two ini files, a
 * writable one for the user and a read-only one for the machine. The tests write through key
 * handles or put file contents in place by hand. They then call SetSettingsFiles again to drop
 * what is in memory, so that the next read comes from disk. The file paths are process-wide state,
 * so they are reset before the temporary folder goes away.
 */
#include "platform/Settings.h"

#include "TempFolder.h"
#include "TestEnv.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace qg::platform;

namespace {

const char kMain[] = "Software\\TolvoGrib\\MossbrookManor";
// A subkey of kMain with a section of its own in the file. Deleting kMain therefore removes it
// too.
const char k3D[] = "Software\\TolvoGrib\\MossbrookManor\\3DSettings";

// Returns the file's bytes unchanged, or an empty string when it cannot be opened.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points the settings code at files in a fresh folder for each test. Neither file exists at first,
// nor does the folder of the user file, so the first write has to create that folder.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override { SetSettingsFiles(user(), machine()); }
    // Runs before tmp is destroyed, so the settings code no longer points into a folder that is
    // being removed.
    void TearDown() override { SetSettingsFiles("", ""); }
    std::string user() const { return tmp / "config/TolvoGrib/settings.ini"; }
    std::string machine() const { return tmp / "settings.ini"; }

    // Reads one DWORD as the settings code does: the default when anything fails.
    uint32_t ReadDword(SettingsRoot root, const char* key, const char* name, uint32_t def)
    {
        // A missing key gives a null handle, which skips the query and still reaches
        // CloseSettingsKey. That function must therefore accept null.
        SettingsKey k = OpenSettingsKey(root, key);
        uint32_t v = def;
        if (k == nullptr || !QuerySettingsDword(k, name, v))
            v = def;
        CloseSettingsKey(k);
        return v;
    }

    TempFolder tmp;
};

} // namespace

TEST_F(SettingsTest, ValuesSurviveAFreshReadInTheirOwnKeys)
{
    SettingsKey main = CreateSettingsKey(SettingsRoot::CurrentUser, kMain);
    SettingsKey threeD = CreateSettingsKey(SettingsRoot::CurrentUser, k3D);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(threeD, nullptr);
    EXPECT_TRUE(SetSettingsDword(main, "SoundsVolume", 100));
    EXPECT_TRUE(SetSettingsDword(main, "FullScreen", 0));
    // The largest DWORD must come back whole and not be cut or taken as negative.
    EXPECT_TRUE(SetSettingsDword(threeD, "LastResolution", 0xFFFFFFFFu));
    // Quotes, backslashes, line breaks and Windows-1252 letters all come back as they went in.
    const std::string tricky = "DXError: 0x8876086C \"Unable\\to\"\n\tcaf\xE9 \x80";
    EXPECT_TRUE(SetSettingsString(threeD, "3DInitError", tricky));
    // An empty string is a stored value and must not read back as a missing one.
    EXPECT_TRUE(SetSettingsString(threeD, "LastTestVersion", ""));
    CloseSettingsKey(main);
    CloseSettingsKey(threeD);

    SetSettingsFiles(user(), machine()); // forget what is in memory
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "SoundsVolume", 7), 100u);
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "soundsvolume", 7), 100u) << "names ignore case";
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "FullScreen", 1), 0u);
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, k3D, "LastResolution", 0), 0xFFFFFFFFu);
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "LastResolution", 5), 5u) << "3DSettings is its own key";
    SettingsKey k = OpenSettingsKey(SettingsRoot::CurrentUser, k3D);
    ASSERT_NE(k, nullptr);
    std::string text;
    ASSERT_TRUE(QuerySettingsString(k, "3DInitError", text));
    EXPECT_EQ(text, tricky);
    ASSERT_TRUE(QuerySettingsString(k, "LastTestVersion", text));
    EXPECT_EQ(text, "");
    CloseSettingsKey(k);

    std::string file = ReadText(user());
    EXPECT_NE(file.find("[Software\\TolvoGrib\\MossbrookManor\\3DSettings]"), std::string::npos) << file;
    EXPECT_NE(file.find("caf\xC3\xA9"), std::string::npos) << "the file is UTF-8";
    struct stat st {};
    ASSERT_EQ(stat(user().c_str(), &st), 0);
    // The mask covers the permission bits of group and others. Mode 0600 passes, while 0644 would
    // leave 0044.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "settings are the user's own";
}

TEST_F(SettingsTest, MissingOrDamagedFilesReadAsDefaults)
{
    // Nothing has been written yet, so opening must not create the key.
    EXPECT_EQ(OpenSettingsKey(SettingsRoot::CurrentUser, kMain), nullptr);
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "MusicVolume", 85), 85u);
    EXPECT_EQ(ReadDword(SettingsRoot::LocalMachine, "Software", "PartnerURL", 3), 3u);

    std::filesystem::create_directories(tmp / "config/TolvoGrib");
    // The text starts with a zero byte, so its length has to come from the array size. The damaged
    // lines under the good header are a value with non-hex digits, one with no digits, an unclosed
    // string and a line without a name.
    const char damaged[] = "\x00\xFF\xFE garbage\n"
        "MusicVolume=dword:00000010\n" // before any section: ignored
        "[Software\\TolvoGrib\\MossbrookManor\n"
        "SoundsVolume=dword:00000001\n" // under a broken header: ignored
        "[Software\\TolvoGrib\\MossbrookManor]\n"
        "MusicVolume=dword:0000zz10\n"
        "VoiceOverVolume=dword:\n"
        "CustomCursor=\"unterminated\n"
        "=dword:00000001\n"
        "WideScreen=dword:00000001\r\n"
        "HardwareAcceleration = dword:00000000 \n";
    // Leaves out only the terminator that the compiler adds to the literal.
    std::ofstream(user(), std::ios::binary).write(damaged, sizeof damaged - 1);
    SetSettingsFiles(user(), machine());
    // The defaults differ from what a lenient reader would take from the file. Accepting the line
    // before the first section would give 16 here, and accepting the one under the broken header
    // would give 1 for SoundsVolume.
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "MusicVolume", 85), 85u);
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "SoundsVolume", 100), 100u);
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "VoiceOverVolume", 85), 85u);
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "CustomCursor", 1), 1u);
    // The good lines still count.
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "WideScreen", 0), 1u);
    // Spaces around the equals sign and after the value are allowed, as is the carriage return on
    // the WideScreen line.
    EXPECT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "HardwareAcceleration", 1), 0u);
}

TEST_F(SettingsTest, WritesAreAtomicAndAFailedWriteReportsFailure)
{
    SettingsKey k = CreateSettingsKey(SettingsRoot::CurrentUser, kMain);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(SetSettingsDword(k, "MusicVolume", 40));
    std::vector<std::string> names;
    // Finding only settings.ini shows that a temporary used for the write was renamed or removed.
    for (auto& e : std::filesystem::directory_iterator(tmp / "config/TolvoGrib"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.ini"}) << "no temporary left behind";

    // A folder we may not write to: the old file stays whole and the call says so.
    std::string before = ReadText(user());
    // Without write permission on the folder no new file can be made in it, though the existing
    // file could still be changed in place. Such a write would succeed here and fail the test.
    chmod((tmp / "config/TolvoGrib").c_str(), 0500);
    bool wrote = SetSettingsDword(k, "MusicVolume", 41);
    // Restored before the checks, so the folder can be emptied and removed whatever they find.
    chmod((tmp / "config/TolvoGrib").c_str(), 0700);
    // Root is not held back by the permission bits, so the write may succeed there.
    if (geteuid() != 0) {
        EXPECT_FALSE(wrote);
        EXPECT_EQ(ReadText(user()), before);
    }
    CloseSettingsKey(k);
}

TEST_F(SettingsTest, RegistryShapesOfKeysAndValues)
{
    // The file appears only after SetUp has named it, so it must be read when a key is opened and
    // not when the path is set.
    std::ofstream(machine()) << "[Software\\TolvoGrib\\MossbrookManor]\nPartnerURL=\"https://example.org/\"\n";
    SettingsKey hklm = OpenSettingsKey(SettingsRoot::LocalMachine, kMain);
    ASSERT_NE(hklm, nullptr);
    std::string url;
    EXPECT_TRUE(QuerySettingsString(hklm, "PartnerURL", url));
    EXPECT_EQ(url, "https://example.org/");
    EXPECT_FALSE(SetSettingsString(hklm, "PartnerURL", "x")) << "the machine file is read-only";
    CloseSettingsKey(hklm);
    // Refused even though the key exists in the machine file.
    EXPECT_EQ(CreateSettingsKey(SettingsRoot::LocalMachine, kMain), nullptr);

    SettingsKey k = CreateSettingsKey(SettingsRoot::CurrentUser, k3D);
    ASSERT_NE(k, nullptr);
    // A string read as a DWORD gives its first bytes, as the registry's four-byte read does.
    ASSERT_TRUE(SetSettingsString(k, "DirectXVersion", "9c"));
    uint32_t raw = 0;
    ASSERT_TRUE(QuerySettingsDword(k, "DirectXVersion", raw));
    // '9' is 0x39 and 'c' is 0x63. Read with the low byte first and filled up with zeros, they
    // give 0x00006339.
    EXPECT_EQ(raw, 0x6339u);
    SettingsType type;
    ASSERT_TRUE(QuerySettingsType(k, "DirectXVersion", type));
    EXPECT_EQ(type, SettingsType::String);
    // The equals sign separates name from value in the file, so a name cannot contain one.
    EXPECT_FALSE(SetSettingsDword(k, "bad=name", 1));
    EXPECT_TRUE(DeleteSettingsValue(k, "DirectXVersion"));
    // The value is already gone, and deleting a missing value reports failure.
    EXPECT_FALSE(DeleteSettingsValue(k, "DirectXVersion"));
    CloseSettingsKey(k);

    // A key with only subkeys exists; deleting it takes the subkeys along.
    SettingsKey parent = OpenSettingsKey(SettingsRoot::CurrentUser, "Software\\TolvoGrib");
    EXPECT_NE(parent, nullptr);
    CloseSettingsKey(parent);
    // kMain was never created under the user root itself. It exists through its 3DSettings subkey,
    // which stays a key even after its last value was deleted.
    EXPECT_TRUE(DeleteSettingsKey(SettingsRoot::CurrentUser, kMain));
    EXPECT_EQ(OpenSettingsKey(SettingsRoot::CurrentUser, k3D), nullptr);
    EXPECT_FALSE(DeleteSettingsKey(SettingsRoot::CurrentUser, kMain));
}

TEST(DefaultSettingsFiles, LiveInTheConfigFolderAndBesideTheProgram)
{
    TempFolder tmp;
    // The user file goes under this folder, so the test leaves the real configuration alone.
    EnvVar config("XDG_CONFIG_HOME", tmp.Path().c_str());
    UseDefaultSettingsFiles("TolvoGrib", "Mossbrook Manor");
    SettingsKey k = CreateSettingsKey(SettingsRoot::CurrentUser, kMain);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(SetSettingsDword(k, "MusicVolume", 85));
    CloseSettingsKey(k);
    EXPECT_TRUE(std::filesystem::exists(tmp / "TolvoGrib/Mossbrook Manor/settings.ini"));
    // The machine file is only read: a missing one is no key at all.
    EXPECT_EQ(OpenSettingsKey(SettingsRoot::LocalMachine, "Software"), nullptr);
    // A separator in a folder name leads nowhere else.
    UseDefaultSettingsFiles("TolvoGrib", "../../elsewhere");
    // The name is refused outright, so there is no user file in which a key could be created.
    EXPECT_EQ(CreateSettingsKey(SettingsRoot::CurrentUser, kMain), nullptr);
    // This test does not use the fixture, so it has to reset the paths itself before tmp goes
    // away.
    SetSettingsFiles("", "");
}

TEST_F(SettingsTest, RandomDamageNeverCrashesAReader)
{
    // Pieces of real lines, cut and joined at random, read back under the sanitizers.
    const std::string pieces[] = {"[", "]", "Software\\TolvoGrib", "\\3DSettings", "=", "dword:", "0000",
                                  "ffffffff", "\"", "\\x", "\\", "\n", "\r\n", "\xC3", "\xA9", ";", "\0", " "};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps by definition, and the result is a number from 0 to 32767. The
        // first call gives 7584, and 7584 % 60 makes the first text 24 pieces long.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    std::filesystem::create_directories(tmp / "config/TolvoGrib");
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (unsigned n = next() % 60; n > 0; --n)
            text += pieces[next() % std::size(pieces)];
        std::ofstream(user(), std::ios::binary | std::ios::trunc) << text;
        SetSettingsFiles(user(), machine());
        // The result does not matter here; the read only has to return.
        ReadDword(SettingsRoot::CurrentUser, "Software\\TolvoGrib", "x", 0);
        SettingsKey k = CreateSettingsKey(SettingsRoot::CurrentUser, kMain);
        ASSERT_NE(k, nullptr) << "a damaged file never blocks writing";
        ASSERT_TRUE(SetSettingsDword(k, "SoundsVolume", 50));
        CloseSettingsKey(k);
        // Reads the value back from disk, which shows that the rewritten file can be parsed
        // whatever damage it had before.
        SetSettingsFiles(user(), machine());
        ASSERT_EQ(ReadDword(SettingsRoot::CurrentUser, kMain, "SoundsVolume", 0), 50u) << text;
    }
}
