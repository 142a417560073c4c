#pragma once
// The application object: one process-wide instance runs the program. CQGApp is the plain
// base (entry point, names and folders, a message pump); CQGGameApp adds the game window, the
// hidden window, the embedded engine core and the frame loop, and asks the game for four hooks.
#include <memory>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"

class CQGGameWnd;
class CQGHiddenWnd;

class CQGApp {
public:
    CQGApp() = default;
    CQGApp(const CQGApp&) = delete;
    CQGApp& operator=(const CQGApp&) = delete;
    virtual ~CQGApp();

    // The message pump; returns the exit code of the quit message.
    virtual int Run();
    virtual bool Init() { return true; }
    virtual void Shutdown() {}
    virtual CQGString GetMakerFolderName() const { return CQGString("TolvoGrib"); }

    // Fills the process-wide names and folders (g_appNames) once.
    void BuildNamesAndFolders();

    CQGString m_commandLine;
    int m_showCommand = 1;
    CQGString m_windowClassName;
    CQGString m_hiddenWindowClassName;
    unsigned m_titleId = 64;
    unsigned m_windowClassNameId = 65;
};

class CQGGameApp : public CQGApp, public CQGGameSettings {
public:
    // Seeds the process-wide random generator with the tick count; becomes g_app.
    CQGGameApp();
    ~CQGGameApp() override;

    // The frame loop: polls while the engine runs, drains the deferred queue and ticks.
    int Run() override;
    // Start-up in order: one copy, settings, version, windows, engine, distributor file,
    // the game, volumes, the window shown, the first screen. False ends the program.
    bool Init() override;
    // Exit in order: the hardware question, the settings, the game's save, the music message,
    // the engine's release.
    void Shutdown() override;

    // Asked before every quit.
    virtual bool CanQuit() { return true; }
    // A new screen, the first one switched to.
    virtual std::unique_ptr<CQGScreen> CreateFirstScreen() = 0;
    // The splash sequence ended.
    virtual void OnSplashFinished() = 0;
    // Game initialisation once the engine runs; start-up goes on unless it calls RefuseStart.
    virtual void InitGame() = 0;
    // Saves the game at exit.
    virtual void SaveGameState() = 0;

    // The quit request of the close box, Alt+F4, a failed display switch and the game.
    bool RequestQuit();

    // True when Init ended the start because another copy runs and its window was raised:
    // a handover, not a failure.
    bool HandedOverToRunningCopy() const { return m_handedOver; }

    // Called by InitGame when the game cannot go on (its content is missing or damaged, and it
    // has shown the loading error): Init fails, so the program exits non-zero without running
    // or saving anything.
    void RefuseStart() { m_startRefused = true; }

    CQGGameWnd* m_gameWnd = nullptr;
    CQGHiddenWnd* m_hiddenWnd = nullptr;
    CQGEngine m_engine;
    int m_requestedFramePeriod = -1; // -1: follow the display's refresh rate

private:
    bool m_handedOver = false;
    bool m_startRefused = false;
};

// The one application object.
extern CQGGameApp* g_app;

// The question asked at exit when hardware acceleration was turned on despite the capability
// test's warnings; the engine's start fills it from the global content (constant 201). While
// empty the question is not asked.
extern CQGString g_hardwareConfirmText;
// The maker's support page named in the crash dialog.
extern CQGString g_supportAddress;

// Exit code of a start that failed (an error box was shown, or the window classes could not be
// registered).
inline constexpr int kFailedStartExitCode = 1;
// The entry point: names and folders, window classes, Init, Run. Returns the exit code: Run's,
// 0 when another copy took over, kFailedStartExitCode when the start failed.
int QGWinMain(const CQGString& commandLine, int showCommand);
// The command line as one blank-separated text: program path first, arguments holding blanks
// quoted.
CQGString BuildCommandLine(int argc, char** argv);
// Finds a compiled-in resource by type name ("TXT", "PNG", "WAVE", "ICON") and id.
bool LookupBuiltInResource(const char* type, int id, const uint8_t** data, size_t* size);
bool RegisterWindowClasses();
bool ReadVersionText();
bool ReadDistributorFile();
// Windowed mode is possible: the desktop depth is at least 16 bits and the window fits.
bool CanSwitchToWindow();
