#pragma once
// The crash reporter: on a fatal signal it appends a plain-text report (CRLF lines) to
// "Error.txt" and starts the "Fatal Error!" dialog, with an apology and the report, in a
// process of its own (the program again, with kCrashDialogSwitch). The report is formatted
// into static buffers without allocating, on the handler's own stack, so even a stack
// overflow is reported; nothing in the handler touches the display, the heap or a lock the
// interrupted thread may hold. The crashed process then ends by its signal; its windows go
// with it.
//
// Start-up calls, in order: InstallCrashReporter (report beside the program), then, as the
// program learns them, SetCrashDialogProgram, SetCrashReportFacts, SetCrashReportFolder (the
// shared folder), SetCrashReportVideo and ReadCrashReportDriver (after the display opened and
// the capability test wrote its values). UninstallCrashReporter at exit.
#include "platform/CrashHandler.h"

#include <cstddef>
#include <cstdint>

// A file's name and its four version parts, most significant first.
struct CQGFileVersion {
    const char* fileName = nullptr; // null: no version line
    int parts[4] = {0, 0, 0, 0};
};

// What the engine knows of itself and the machine; strings are copied.
struct CQGCrashReportFacts {
    CQGFileVersion program;       // the program file and the game's version
    CQGFileVersion libraries[2];  // the display and the sound libraries
    const char* buildDate = nullptr; // "Mmm dd yyyy"; null: this library's build date
    const char* buildTime = nullptr; // "hh:mm:ss"
    int screenWidth = 0;          // 0: the screen line is left out
    int screenHeight = 0;
    int screenBits = 0;
    const char* downloadUrl = ""; // the graphics library's download page, for the apology
    const char* supportUrl = "";  // the maker's support page
};

// Installs the handler and points the report at "Error.txt" in the program's folder.
// False when the handler cannot be installed.
bool InstallCrashReporter();
// Puts the previous handlers back.
void UninstallCrashReporter();

void SetCrashReportFacts(const CQGCrashReportFacts& facts);
// Reports go to nativeFolder + "Error.txt" from now on (the shared folder once it is built).
void SetCrashReportFolder(const char* nativeFolder);
const char* GetCrashReportPath();

// Reads "Driver", "DriverDescription" and "DriverDate" of the settings key (the 3D settings,
// "Software\<maker>\<product>\3DSettings") for the report; with defaultsForced they read as
// empty. Read here, not in the handler, since the settings store allocates.
void ReadCrashReportDriver(const char* settingsKeyPath, bool defaultsForced);

// What the graphics library reports of itself: its video driver and renderer. The report's
// "Video Driver" line shows them where the capability test recorded no driver.
void SetCrashReportVideo(const char* videoDriver, const char* renderer);

// The switch that makes the program show the crash dialog (RunCrashDialog) and nothing else,
// and the one that keeps a crash from showing it.
inline constexpr const char* kCrashDialogSwitch = "-CrashDialog";
inline constexpr const char* kNoCrashDialogSwitch = "-NoCrashDialog";
bool IsCrashDialogSwitch(const char* argument);
// False when the command line holds kNoCrashDialogSwitch (any letter case) or no display is
// there to show a dialog on (tests and CI).
bool CrashDialogWanted(int argc, char** argv);
// The program a crash starts with kCrashDialogSwitch; "" (the default) shows no dialog.
void SetCrashDialogProgram(const char* program);
// The dialog process's work: reads the message and the report from standard input and shows
// them until the player closes the dialog. Returns the exit code.
int RunCrashDialog();

// True once a crash began; the game window then ignores every message.
bool CrashReporterCrashed();

// The name of a fault code: the table's, else the system's text for a signal number, else "".
const char* ExceptionCodeName(uint32_t code);
// The fault code of a signal: a table code where one fits, else the signal number.
uint32_t ExceptionCodeForSignal(const qg::platform::CrashContext& context);

// The handler's body: writes the report and starts the dialog process.
void CrashFilter(const qg::platform::CrashContext& context);

// Writes the report body to fd (-1: only the dialog text) and appends every line to the dialog
// text. localMilliseconds is the local time in milliseconds since 1970-01-01.
void WriteCrashReport(int fd, const qg::platform::CrashContext& context, int64_t localMilliseconds);

// The dialog text collected so far (at most 10,000 characters) and its reset.
const char* GetCrashDialogText();
void ClearCrashDialogText();

// The apology with the two addresses of the facts (static text, rebuilt by each call).
const char* CrashDialogMessage();
