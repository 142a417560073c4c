#pragma once
// The program's settings: read once at start from the settings store and the command line,
// most of them written back at exit. They are process-wide values (g_settings) that the runtime
// and the game read; the display is handed its part when it opens.
// CQGGameSettings itself is an empty second base of CQGGameApp.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/display/CQGDisplaySettings.h"
#include "engine/runtime/CQGSettingsStore.h"

class CQGGameSettings {};

// The display's part comes first (CQGDisplaySettings.h); the rest belongs to the runtime.
struct CQGSettingsValues : CQGDisplaySettings {
    bool useRegistryDefaults = false; // read as 1: this run uses every default
    bool soundsOn = true;
    int soundsVolume = 100;
    bool musicOn = true;
    int musicVolume = 85;
    bool voiceOverOn = true;
    int voiceOverVolume = 85;
};

extern CQGSettingsValues g_settings;

// True while registry defaults are forced for the rest of the run.
extern bool g_registryDefaultsForced;

// Name of the settings subkey of the capability test.
inline constexpr const char* kSettings3DKey = "3DSettings";

int32_t ReadRegistryDword(QGSettingsRoot root, const char* subkey, const char* name, int32_t defaultValue);
CQGString ReadRegistryString(QGSettingsRoot root, const char* subkey, const char* name);
// Reads from the current user's 3DSettings whether or not defaults are forced; at most 259 bytes.
bool ReadRegistryString3D(const char* name, char (&buffer)[260]);
bool WriteRegistryDword(const char* subkey, const char* name, bool value);
// A null text deletes the value; a null name deletes the whole 3DSettings key.
bool WriteRegistryString3D(const char* name, const char* text);

// The command line the program was started with, program path first, blank-separated.
void SetCommandLine(const CQGString& commandLine);
const CQGString& GetCommandLine();
// True when a blank-separated token equals the switch, ignoring case.
bool HasCommandLineSwitch(const char* name);
// The decimal number in the token after the first matching switch; 0 when missing.
int GetCommandLineInt(const char* name);

// What start-up learns of the machine before it decides the display choices.
struct CQGDesktopFacts {
    int screenWidth = 1024;  // SM_CXSCREEN
    int screenHeight = 768;  // SM_CYSCREEN
    int desktopDepth = 32;   // BITSPIXEL
    int workAreaWidth = 1024;
    int workAreaHeight = 768;
    int dialogFrameWidth = 3;   // SM_CXDLGFRAME
    int dialogFrameHeight = 3;  // SM_CYDLGFRAME
    int captionHeight = 22;     // SM_CYCAPTION
    int smallCaptionHeight = 17; // SM_CYSMCAPTION
    bool shiftOrControlHeld = false;
};

// The machine's facts now, from the platform.
CQGDesktopFacts ReadDesktopFacts();

// Reads every setting of the table in order and the command line, then the screen size and
// wide-screen values (start-up reading steps 1 to 4).
void ReadSettingsAtStartup(const CQGDesktopFacts& facts);
// Desktop depth, window fits, full screen and hardware acceleration (steps 5 to 7).
void DecideDisplayChoices(const CQGDesktopFacts& facts);
// Writes the settings back in their fixed order.
void WriteSettingsAtExit();
