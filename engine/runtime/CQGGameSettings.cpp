/*
 * Turns stored values, command-line switches and machine facts into the one shared g_settings, and
 * puts part of it back into the store at exit. Keys are built from the maker and product folder
 * names in g_appNames, so those must be filled first; while the maker name is empty, reads yield
 * defaults and writes do nothing. The call order is SetCommandLine, ReadDesktopFacts,
 * ReadSettingsAtStartup, then DecideDisplayChoices, which relies on the forced-defaults flag the
 * step before it may have set. WriteSettingsAtExit saves whatever g_settings holds by then,
 * including values that were forced for this run.
 */
#include "engine/runtime/CQGGameSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/CQGAppNames.h"
#include "platform/Input.h"
#include "platform/SystemMetrics.h"

CQGSettingsValues g_settings;
// Set by ReadSettingsAtStartup and not cleared in this file. It affects ReadRegistryDword and
// ReadRegistryString; the write functions and ReadRegistryString3D ignore it.
bool g_registryDefaultsForced = false;

namespace {

// While this is empty the switch lookups find nothing, so it must be set before the two start-up
// steps that query it.
CQGString s_commandLine;

// Joins the path below the root: maker "A", product "B" and subkey "3DSettings" give
// Software\A\B\3DSettings. A null subkey gives the product key itself.
std::string SettingsKey(const char* subkey)
{
    std::string key = "Software\\";
    key += g_appNames.makerFolderName.c_str();
    key += '\\';
    key += g_appNames.productFolderName.c_str();
    if (subkey) {
        key += '\\';
        key += subkey;
    }
    return key;
}

// Guards each store access here; with an empty maker name the path would have an empty part in it.
bool MakerFolderKnown() { return !g_appNames.makerFolderName.IsEmpty(); }

// Settings DWORDs other than the bool ones are stored as they stand (RegSetValueExA).
void WriteRawDword(const char* subkey, const char* name, int32_t value)
{
    // WriteRegistryDword takes a bool, so a volume of 85 sent through it would be stored as 1.
    // Negative values keep their bit pattern and come back unchanged through the cast in
    // ReadRegistryDword.
    if (MakerFolderKnown())
        GetSettingsStore().WriteDword(SettingsKey(subkey), name, static_cast<uint32_t>(value));
}

int ReadVolume(const char* name, int defaultValue)
{
    // Limits hand-edited or damaged values: a stored 250 becomes 100, and 0xFFFFFFFF reads as -1
    // and becomes 0.
    return std::clamp(ReadRegistryDword(QGSettingsRoot::CurrentUser, nullptr, name, defaultValue), 0, 100);
}

bool ReadFlag(const char* subkey, const char* name, int defaultValue)
{
    // Exactly 1 means true; a stored 2 counts as false, not as set.
    return ReadRegistryDword(QGSettingsRoot::CurrentUser, subkey, name, defaultValue) == 1;
}

// Compares the lengths first, so a switch must match a whole token and not just its beginning.
// Case is folded for A to Z alone, which keeps the result independent of the locale.
bool EqualsIgnoringCase(const CQGString& a, const char* b)
{
    size_t n = static_cast<size_t>(a.GetLength());
    if (std::strlen(b) != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// strtol in base 10 with the 32-bit long of the original target: saturates at the int range.
int ParseDecimal(const CQGString& token)
{
    errno = 0;
    // Parsing stops at the first character that is not a digit: "800x" gives 800 and
    // "-ScreenHeight" gives 0. The clamp turns 3000000000 into 2147483647 instead of letting the
    // cast wrap.
    long long value = std::strtoll(token.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t ReadRegistryDword(QGSettingsRoot root, const char* subkey, const char* name, int32_t defaultValue)
{
    if (g_registryDefaultsForced || !MakerFolderKnown())
        return defaultValue;
    uint32_t value = 0;
    if (!GetSettingsStore().ReadDword(root, SettingsKey(subkey), name, value))
        return defaultValue;
    return static_cast<int32_t>(value);
}

CQGString ReadRegistryString(QGSettingsRoot root, const char* subkey, const char* name)
{
    if (g_registryDefaultsForced || !MakerFolderKnown())
        return CQGString();
    std::string value;
    if (!GetSettingsStore().ReadString(root, SettingsKey(subkey), name, value))
        return CQGString();
    return CQGString(value.c_str());
}

// On failure the buffer is left untouched, so the caller must check the result before using it.
bool ReadRegistryString3D(const char* name, char (&buffer)[260])
{
    if (!MakerFolderKnown())
        return false;
    std::string value;
    if (!GetSettingsStore().ReadString(QGSettingsRoot::CurrentUser, SettingsKey(kSettings3DKey), name, value))
        return false;
    // Leaves room for the terminator: a 300-byte value is cut to 259 bytes and buffer[259] becomes
    // the null.
    size_t n = std::min(value.size(), sizeof buffer - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return true;
}

bool WriteRegistryDword(const char* subkey, const char* name, bool value)
{
    if (!MakerFolderKnown())
        return false;
    return GetSettingsStore().WriteDword(SettingsKey(subkey), name, value ? 1u : 0u);
}

bool WriteRegistryString3D(const char* name, const char* text)
{
    if (!MakerFolderKnown())
        return false;
    std::string key = SettingsKey(kSettings3DKey);
    // The name is tested before the text, so passing null for both removes the whole key.
    if (!name)
        return GetSettingsStore().DeleteKey(key);
    if (!text)
        return GetSettingsStore().DeleteValue(key, name);
    return GetSettingsStore().WriteString(key, name, text);
}

void SetCommandLine(const CQGString& commandLine) { s_commandLine = commandLine; }

const CQGString& GetCommandLine() { return s_commandLine; }

bool HasCommandLineSwitch(const char* name)
{
    int pos = 0;
    while (pos < s_commandLine.GetLength())
        if (EqualsIgnoringCase(s_commandLine.NextToken(' ', pos), name))
            return true;
    return false;
}

// The first match decides, even if its value is unusable. "-ScreenWidth 1280" gives 1280, while a
// switch at the very end gives 0, so callers cannot tell a missing switch from a zero.
int GetCommandLineInt(const char* name)
{
    int pos = 0;
    while (pos < s_commandLine.GetLength()) {
        if (EqualsIgnoringCase(s_commandLine.NextToken(' ', pos), name)) {
            if (pos >= s_commandLine.GetLength())
                return 0;
            return ParseDecimal(s_commandLine.NextToken(' ', pos));
        }
    }
    return 0;
}

void ReadSettingsAtStartup(const CQGDesktopFacts& facts)
{
    CQGSettingsValues& s = g_settings;
    const QGSettingsRoot user = QGSettingsRoot::CurrentUser;

    // Must be read before the flag below is raised, since afterwards ReadFlag would just return
    // its default of 0.
    s.useRegistryDefaults = ReadFlag(nullptr, "UseRegistryDefaults", 0);
    if (s.useRegistryDefaults) {
        // From here on the reads below return their defaults. The stored request is reset to 0 so
        // that it applies to one run; the write still works because writes ignore the flag.
        g_registryDefaultsForced = true;
        if (MakerFolderKnown())
            WriteRawDword(nullptr, "UseRegistryDefaults", 0);
    }

    s.soundsOn = ReadFlag(nullptr, "SoundsOn", 1);
    s.soundsVolume = ReadVolume("SoundsVolume", 100);
    s.musicOn = ReadFlag(nullptr, "MusicOn", 1);
    s.musicVolume = ReadVolume("MusicVolume", 85);
    s.voiceOverOn = ReadFlag(nullptr, "VoiceOverOn", 1);
    s.voiceOverVolume = ReadVolume("VoiceOverVolume", 85);
    s.customCursor = ReadFlag(nullptr, "CustomCursor", 1);
    s.minVideoMemory = ReadRegistryDword(user, kSettings3DKey, "MinVideoMemory", 6);
    s.goodVideoMemory = ReadRegistryDword(user, kSettings3DKey, "GoodVideoMemory", 16);
    s.textureManageVideoMemory = ReadRegistryDword(user, kSettings3DKey, "TextureManageVideoMemory", 150);
    s.lastTestVersion = ReadRegistryString(user, kSettings3DKey, "LastTestVersion");
    s.lastTestBitCount = ReadRegistryDword(user, kSettings3DKey, "LastTestBitCount", 0);
    s.lastResolution = ReadRegistryDword(user, kSettings3DKey, "LastResolution", 0);
    s.initError3D = ReadRegistryString(user, kSettings3DKey, "3DInitError");
    s.initWarning3D = ReadRegistryString(user, kSettings3DKey, "3DInitWarning");
    s.freeVideoBlocks = ReadRegistryDword(user, kSettings3DKey, "FreeVideoBlocks", 0);
    s.directXVersion = ReadRegistryString(user, kSettings3DKey, "DirectXVersion");
    s.useDDTM = ReadFlag(kSettings3DKey, "UseDDTM", 1);

    int width = GetCommandLineInt("-ScreenWidth");
    int height = GetCommandLineInt("-ScreenHeight");
    // Both sizes must be positive. "-ScreenWidth 1280" alone leaves height at 0, so the desktop
    // size is used for both.
    s.customSize = width > 0 && height > 0;
    s.screenWidth = s.customSize ? width : facts.screenWidth;
    s.screenHeight = s.customSize ? height : facts.screenHeight;
    s.wideScreenSwitch = HasCommandLineSwitch("-Widescreen");

    // At exactly 1024x768 the stored WideScreen value is not consulted and wide screen stays off;
    // any other size makes the choice available.
    if (s.screenWidth == 1024 && s.screenHeight == 768) {
        s.wideScreenAvailable = false;
        s.wideScreen = false;
    } else {
        s.wideScreenAvailable = true;
        s.wideScreen = ReadFlag(nullptr, "WideScreen", 0);
    }
}

void DecideDisplayChoices(const CQGDesktopFacts& facts)
{
    CQGSettingsValues& s = g_settings;
    s.desktopDepth = facts.desktopDepth;
    // Frame and caption heights come on top of the 768 lines. With a frame of 3 and a small
    // caption of 17, the work area must be at least 768 + 6 + 17 = 791 high.
    s.windowFits = facts.workAreaWidth >= 1024 &&
                   facts.workAreaHeight >= 768 + 2 * facts.dialogFrameHeight + facts.smallCaptionHeight;
    s.fullScreen = ReadFlag(nullptr, "FullScreen", 1);
    // Overrides the stored choice when the desktop has fewer than 16 bits per pixel or the window
    // would not fit.
    if (s.desktopDepth < 16 || !s.windowFits)
        s.fullScreen = true;
    // The switch or a held key wins over the stored value. WriteSettingsAtExit saves the resulting
    // false too, unless something sets the field again before then.
    if (HasCommandLineSwitch("-no3d") || facts.shiftOrControlHeld)
        s.hardwareAcceleration = false;
    else
        s.hardwareAcceleration = ReadFlag(nullptr, "HardwareAcceleration", 1);
}

// Must run before CQGProcessObjects is torn down: that empties the maker folder name, after which
// these writes are silently skipped, and the strings saved here.
void WriteSettingsAtExit()
{
    const CQGSettingsValues& s = g_settings;
    WriteRawDword(nullptr, "SoundsVolume", s.soundsVolume);
    WriteRawDword(nullptr, "MusicVolume", s.musicVolume);
    WriteRawDword(nullptr, "VoiceOverVolume", s.voiceOverVolume);
    WriteRegistryDword(nullptr, "FullScreen", s.fullScreen);
    WriteRegistryDword(nullptr, "WideScreen", s.wideScreen);
    WriteRegistryDword(nullptr, "HardwareAcceleration", s.hardwareAcceleration);
    WriteRegistryDword(nullptr, "CustomCursor", s.customCursor);
    WriteRegistryString3D("LastTestVersion", s.lastTestVersion.c_str());
    WriteRawDword(kSettings3DKey, "LastTestBitCount", s.lastTestBitCount);
    WriteRawDword(kSettings3DKey, "LastResolution", s.lastResolution);
    WriteRegistryString3D("3DInitError", s.initError3D.c_str());
    WriteRegistryString3D("3DInitWarning", s.initWarning3D.c_str());
    WriteRawDword(kSettings3DKey, "FreeVideoBlocks", s.freeVideoBlocks);
    WriteRegistryString3D("DirectXVersion", s.directXVersion.c_str());
    WriteRegistryDword(kSettings3DKey, "UseDDTM", s.useDDTM);
}

CQGDesktopFacts ReadDesktopFacts()
{
    namespace pf = qg::platform;
    CQGDesktopFacts facts;
    facts.screenWidth = pf::GetSystemMetrics(pf::SM_CXSCREEN);
    facts.screenHeight = pf::GetSystemMetrics(pf::SM_CYSCREEN);
    facts.desktopDepth = pf::GetDesktopDepth();
    pf::Rect area;
    if (pf::GetWorkArea(area)) {
        // The work area need not start at 0, so its size is a difference: left 60 and right 1920
        // give 1860.
        facts.workAreaWidth = area.right - area.left;
        facts.workAreaHeight = area.bottom - area.top;
    } else {
        // Without a work area the size of the virtual screen stands in, which spans all monitors
        // and does not leave out the taskbar.
        facts.workAreaWidth = pf::GetSystemMetrics(pf::SM_CXVIRTUALSCREEN);
        facts.workAreaHeight = pf::GetSystemMetrics(pf::SM_CYVIRTUALSCREEN);
    }
    facts.dialogFrameWidth = pf::GetSystemMetrics(pf::SM_CXDLGFRAME);
    facts.dialogFrameHeight = pf::GetSystemMetrics(pf::SM_CYDLGFRAME);
    facts.captionHeight = pf::GetSystemMetrics(pf::SM_CYCAPTION);
    facts.smallCaptionHeight = pf::GetSystemMetrics(pf::SM_CYSMCAPTION);
    // The high bit tells that the key is down at this moment; the low bit is masked off because it
    // does not describe the current state.
    facts.shiftOrControlHeld = (pf::GetAsyncKeyState(pf::VK_SHIFT) & 0x8000) != 0 ||
                               (pf::GetAsyncKeyState(pf::VK_CONTROL) & 0x8000) != 0;
    return facts;
}
