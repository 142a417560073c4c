/*
 * These tests run the startup read and the exit write of the game's settings against an in-memory
 * store. A test seeds the store, the desktop facts or the command line, calls ReadAll, and then
 * checks the global g_settings. Tests of what persists go on to WriteSettingsAtExit and look in
 * the store again. g_settings, g_registryDefaultsForced and g_appNames are globals, so a value
 * left by one read is still there for the next one unless the test resets it.
 */
#include "engine/runtime/CQGGameSettings.h"

#include "RuntimeFixture.h"

namespace {

class Settings : public RuntimeFixture {
protected:
    void SetDword(const std::string& key, const std::string& name, uint32_t value)
    {
        store.dwords[{QGSettingsRoot::CurrentUser, key, name}] = value;
    }
    // A missing entry fails the test here and gives 0xDEAD, so the end iterator is not
    // dereferenced and the caller's own comparison fails too.
    uint32_t StoredDword(const std::string& key, const std::string& name)
    {
        auto it = store.dwords.find({QGSettingsRoot::CurrentUser, key, name});
        EXPECT_NE(it, store.dwords.end()) << name;
        return it == store.dwords.end() ? 0xDEADu : it->second;
    }
    // The command line has to be in place before the read, because switches such as -No3D change
    // the outcome. Checks come after both steps, so they see the final choice: a stored FullScreen
    // of 0 ends as true on an 8-bit desktop.
    void ReadAll(const char* commandLine = "/opt/mossbrook")
    {
        SetCommandLine(CQGString(commandLine));
        ReadSettingsAtStartup(facts);
        DecideDisplayChoices(facts);
    }
};

// Volumes are read as signed numbers and held to 0..100: 250 gives 100, and the bit pattern of -5
// gives 0, not 100. A flag is on only when the stored value is exactly 1, so 42 is a valid volume
// yet leaves the sounds off.
TEST_F(Settings, VolumesClampAndFlagsNeedExactlyOne)
{
    struct Case {
        uint32_t stored; // as the store holds it (a negative number is its 32-bit pattern)
        int volume;
        bool on;
    } cases[] = {
        {250, 100, false}, {static_cast<uint32_t>(-5), 0, false}, {0, 0, false},
        {100, 100, true},  {42, 42, true},                        {1, 1, true},
    };
    for (const Case& c : cases) {
        SetDword(kMainKey, "SoundsVolume", c.stored);
        SetDword(kMainKey, "MusicVolume", c.stored);
        SetDword(kMainKey, "VoiceOverVolume", c.stored);
        SetDword(kMainKey, "SoundsOn", c.stored == 2 ? 2 : c.stored);
        ReadAll();
        EXPECT_EQ(g_settings.soundsVolume, c.volume) << c.stored;
        EXPECT_EQ(g_settings.musicVolume, c.volume) << c.stored;
        EXPECT_EQ(g_settings.voiceOverVolume, c.volume) << c.stored;
        EXPECT_EQ(g_settings.soundsOn, c.stored == 1) << c.stored;
    }
    // 2 is not zero and still reads as off, which a plain non-zero test would get wrong.
    SetDword(kMainKey, "SoundsOn", 2);
    ReadAll();
    EXPECT_FALSE(g_settings.soundsOn);
}

// Nothing is seeded, so these are the fallback values of the reads. Sounds start at 100, while
// music and voice-over start at 85.
TEST_F(Settings, MissingValuesGiveTheDefaults)
{
    ReadAll();
    EXPECT_TRUE(g_settings.soundsOn);
    EXPECT_EQ(g_settings.soundsVolume, 100);
    EXPECT_EQ(g_settings.musicVolume, 85);
    EXPECT_EQ(g_settings.voiceOverVolume, 85);
    EXPECT_TRUE(g_settings.customCursor);
    EXPECT_EQ(g_settings.minVideoMemory, 6);
    EXPECT_EQ(g_settings.goodVideoMemory, 16);
    EXPECT_EQ(g_settings.textureManageVideoMemory, 150);
    EXPECT_TRUE(g_settings.useDDTM);
    EXPECT_TRUE(g_settings.fullScreen);
    EXPECT_TRUE(g_settings.hardwareAcceleration);
    EXPECT_TRUE(g_settings.lastTestVersion.IsEmpty());
}

// A custom size needs a usable number after both switches; with one missing or unreadable, neither
// is taken and 1280 x 1024 stands. Switches are compared as whole tokens, so -no3dx is not -no3d,
// and two spaces make an empty token that is taken as the number. A quoted program path may
// contain spaces.
TEST_F(Settings, SwitchesMatchInAnyCase)
{
    struct Case {
        const char* commandLine;
        bool customSize;
        int width, height;
        bool wideSwitch, hardware;
    } cases[] = {
        {"/opt/mossbrook -screenwidth 1280 -SCREENHEIGHT 1024", true, 1280, 1024, false, true},
        {"/opt/mossbrook -ScreenWidth 1600", false, 1280, 1024, false, true}, // no height: no custom size
        {"/opt/mossbrook -ScreenHeight 900 -ScreenWidth", false, 1280, 1024, false, true},
        {"/opt/mossbrook -ScreenWidth x -ScreenHeight 900", false, 1280, 1024, false, true},
        {"/opt/mossbrook -WIDESCREEN -No3D", false, 1280, 1024, true, false},
        {"\"/opt/my games/mossbrook\" -no3d  -widescreen", false, 1280, 1024, true, false},
        {"/opt/mossbrook -ScreenWidth  1280 -ScreenHeight 720", false, 1280, 1024, false, true}, // empty token after the switch
        {"/opt/mossbrook -no3dx", false, 1280, 1024, false, true},
    };
    for (const Case& c : cases) {
        // Starts each row from fresh values, so that a switch found by the row before, such as
        // -WIDESCREEN, cannot pass for this row's result.
        g_settings = CQGSettingsValues{};
        ReadAll(c.commandLine);
        EXPECT_EQ(g_settings.customSize, c.customSize) << c.commandLine;
        EXPECT_EQ(g_settings.screenWidth, c.width) << c.commandLine;
        EXPECT_EQ(g_settings.screenHeight, c.height) << c.commandLine;
        EXPECT_EQ(g_settings.wideScreenSwitch, c.wideSwitch) << c.commandLine;
        EXPECT_EQ(g_settings.hardwareAcceleration, c.hardware) << c.commandLine;
    }
}

// Digits are read up to the first other character, so 12abc gives 12, and a minus sign is kept. A
// number too large stops at 2147483647, and the first of two equal switches wins. A missing switch
// and a missing number both give 0, so a caller cannot tell them apart.
TEST_F(Settings, CommandLineNumbers)
{
    struct Case {
        const char* commandLine;
        int value;
    } cases[] = {
        {"p -ScreenWidth 1280", 1280}, {"p -screenwidth 12abc", 12}, {"p -ScreenWidth -40", -40},
        {"p -ScreenWidth", 0},         {"p", 0},                     {"p -ScreenWidth 99999999999", 2147483647},
        {"p -ScreenWidth 7 -ScreenWidth 9", 7},
    };
    for (const Case& c : cases) {
        SetCommandLine(CQGString(c.commandLine));
        EXPECT_EQ(GetCommandLineInt("-ScreenWidth"), c.value) << c.commandLine;
    }
}

TEST_F(Settings, ExactLogicalScreenSizeForcesWideScreenOffAndStoresIt)
{
    // Wide screen is asked for, but a 1024 x 768 desktop is exactly the logical screen, so the
    // request is dropped. The exit write then stores 0 in place of this 1.
    SetDword(kMainKey, "WideScreen", 1);
    facts.screenWidth = 1024;
    facts.screenHeight = 768;
    ReadAll();
    EXPECT_FALSE(g_settings.wideScreenAvailable);
    EXPECT_FALSE(g_settings.wideScreen);
    WriteSettingsAtExit();
    EXPECT_EQ(StoredDword(kMainKey, "WideScreen"), 0u);

    facts.screenWidth = 1920;
    facts.screenHeight = 1080;
    // The exit above left 0 in the store, so the wish is seeded again; otherwise wide screen would
    // read as off even on a desktop that has room for it.
    SetDword(kMainKey, "WideScreen", 1);
    ReadAll();
    EXPECT_TRUE(g_settings.wideScreenAvailable);
    EXPECT_TRUE(g_settings.wideScreen);
}

// A window needs a depth above 8 bits and a work area of at least 1024 by 768 + 2 * 3 + 17 = 791;
// one pixel less in either direction forces full screen. Depth is judged apart from size: the
// 8-bit row still reports that the window fits.
TEST_F(Settings, FullScreenIsForcedWhenAWindowCannotBeHad)
{
    struct Case {
        int depth, workWidth, workHeight;
        bool fits, fullScreen;
    } cases[] = {
        {32, 1280, 994, true, false},
        {16, 1024, 768 + 2 * 3 + 17, true, false},
        {8, 1280, 994, true, true},
        {32, 1023, 994, false, true},
        {32, 1280, 768 + 2 * 3 + 16, false, true},
    };
    for (const Case& c : cases) {
        // The store asks for a window in each row, so a true fullScreen can come only from the
        // forcing.
        SetDword(kMainKey, "FullScreen", 0);
        facts.desktopDepth = c.depth;
        facts.workAreaWidth = c.workWidth;
        facts.workAreaHeight = c.workHeight;
        ReadAll();
        EXPECT_EQ(g_settings.windowFits, c.fits) << c.depth << " " << c.workWidth << "x" << c.workHeight;
        EXPECT_EQ(g_settings.fullScreen, c.fullScreen) << c.depth << " " << c.workWidth << "x" << c.workHeight;
    }
}

TEST_F(Settings, HoldingControlTurnsHardwareOffForGood)
{
    SetDword(kMainKey, "HardwareAcceleration", 1);
    facts.shiftOrControlHeld = true;
    ReadAll();
    EXPECT_FALSE(g_settings.hardwareAcceleration);
    WriteSettingsAtExit();
    EXPECT_EQ(StoredDword(kMainKey, "HardwareAcceleration"), 0u);

    // The key is released and nothing is seeded again, so the 0 written at exit is what keeps the
    // hardware off in the next run.
    facts.shiftOrControlHeld = false;
    ReadAll();
    EXPECT_FALSE(g_settings.hardwareAcceleration);
}

// The flag works once: the read itself sets it back to 0, without waiting for the exit. While
// defaults are forced the stored 30 is passed over for 100, and the exit then writes 100 over it.
TEST_F(Settings, UseRegistryDefaultsRunsOnceOnDefaultsAndStoresThem)
{
    SetDword(kMainKey, "UseRegistryDefaults", 1);
    SetDword(kMainKey, "SoundsVolume", 30);
    SetDword(kMainKey, "FullScreen", 0);
    store.strings[{QGSettingsRoot::CurrentUser, k3DKey, "3DInitError"}] = "DXError: 0x1 old";

    ReadAll();
    EXPECT_TRUE(g_registryDefaultsForced);
    EXPECT_EQ(StoredDword(kMainKey, "UseRegistryDefaults"), 0u);
    EXPECT_EQ(g_settings.soundsVolume, 100);
    EXPECT_TRUE(g_settings.fullScreen);
    EXPECT_TRUE(g_settings.initError3D.IsEmpty());
    char buffer[260];
    EXPECT_TRUE(ReadRegistryString3D("3DInitError", buffer)); // reads past forced defaults
    EXPECT_STREQ(buffer, "DXError: 0x1 old");

    WriteSettingsAtExit();
    EXPECT_EQ(StoredDword(kMainKey, "SoundsVolume"), 100u);
    EXPECT_EQ(StoredDword(kMainKey, "FullScreen"), 1u);
    // The old error text was not taken over under forced defaults, so the exit leaves no text
    // under this name.
    EXPECT_EQ(store.strings[std::make_tuple(QGSettingsRoot::CurrentUser, k3DKey, std::string("3DInitError"))], "");

    // The next run reads the stored values again.
    g_registryDefaultsForced = false;
    // 55 is neither the default nor the 100 just stored, so seeing it proves that the store is
    // read again.
    SetDword(kMainKey, "SoundsVolume", 55);
    ReadAll();
    EXPECT_FALSE(g_registryDefaultsForced);
    EXPECT_EQ(g_settings.soundsVolume, 55);
}

TEST_F(Settings, ExitWritesInItsFixedOrderAndNeverTheOnFlags)
{
    ReadAll();
    // The startup read may write as well, as it does for UseRegistryDefaults, so the record is
    // emptied to hold the exit's writes alone.
    store.writes.clear();
    WriteSettingsAtExit();
    const std::vector<std::string> expected = {
        "SoundsVolume", "MusicVolume", "VoiceOverVolume", "FullScreen", "WideScreen", "HardwareAcceleration",
        "CustomCursor", "LastTestVersion", "LastTestBitCount", "LastResolution", "3DInitError", "3DInitWarning",
        "FreeVideoBlocks", "DirectXVersion", "UseDDTM"};
    EXPECT_EQ(store.writes, expected);
}

// With an empty maker folder name the read hands back the caller's default, 77, though 30 is
// stored, and a write reports false. The exit write then leaves no trace in the store.
TEST_F(Settings, NothingIsReadOrWrittenWithoutAMakerFolder)
{
    SetDword(kMainKey, "SoundsVolume", 30);
    g_appNames.makerFolderName = CQGString();
    EXPECT_EQ(ReadRegistryDword(QGSettingsRoot::CurrentUser, nullptr, "SoundsVolume", 77), 77);
    EXPECT_FALSE(WriteRegistryDword(nullptr, "FullScreen", true));
    WriteSettingsAtExit();
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(Settings, String3DWritesDeleteWithNulls)
{
    EXPECT_TRUE(WriteRegistryString3D("3DInitWarning", "76 77"));
    EXPECT_TRUE(WriteRegistryString3D("DirectXVersion", "9.0c"));
    char buffer[260];
    ASSERT_TRUE(ReadRegistryString3D("3DInitWarning", buffer));
    EXPECT_STREQ(buffer, "76 77");
    // A null value deletes the one name and leaves its neighbours, as the DirectXVersion read
    // below shows.
    EXPECT_TRUE(WriteRegistryString3D("3DInitWarning", nullptr));
    EXPECT_FALSE(ReadRegistryString3D("3DInitWarning", buffer));
    EXPECT_TRUE(ReadRegistryString3D("DirectXVersion", buffer));
    // A null name together with a null value clears the remaining 3D values as well.
    EXPECT_TRUE(WriteRegistryString3D(nullptr, nullptr));
    EXPECT_FALSE(ReadRegistryString3D("DirectXVersion", buffer));
    // A long value is cut to the buffer.
    EXPECT_TRUE(WriteRegistryString3D("Driver", std::string(400, 'd').c_str()));
    ASSERT_TRUE(ReadRegistryString3D("Driver", buffer));
    // 259 characters and the closing zero fill the 260 bytes exactly.
    EXPECT_EQ(std::string(buffer).size(), 259u);
}

} // namespace
