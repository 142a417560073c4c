/*
 * Takes the program from start to exit. QGWinMain builds the names and folders, registers the
 * window classes, then calls Init and, if that succeeds, Run, which pumps messages and ticks the
 * engine until WM_QUIT and ends with Shutdown. The order matters: the window classes and the
 * instance lock use the names built first. The application object must exist before QGWinMain,
 * since its constructor sets g_app and without it the program returns at once.
 */
#include "engine/runtime/CQGApp.h"

#include "engine/base/CQGCrashReporter.h"
#include "platform/Paths.h"

#include <string>

#include "engine/base/CQGTextFile.h"
#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/CQGWnd.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/Clock.h"
#include "platform/Codepage1252.h"
#include "platform/Events.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"

#include <cstring>

CQGGameApp* g_app = nullptr;
CQGString g_hardwareConfirmText;
CQGString g_supportAddress("https://support.example.com/");

// Defined with the display's error texts.
extern CQGString g_graphicsDownloadAddress;

namespace pf = qg::platform;

namespace {

// What the crash report says of the program and the machine, as start-up learns it.
void SetCrashFacts(const CQGDesktopFacts& desktop)
{
    CQGCrashReportFacts facts;
    uint16_t parts[4] = {};
    if (pf::GetFileVersion(parts)) {
        facts.program.fileName = g_appNames.executableBaseName.c_str();
        for (int i = 0; i < 4; ++i)
            facts.program.parts[i] = parts[i];
    }
    facts.screenWidth = desktop.screenWidth;
    facts.screenHeight = desktop.screenHeight;
    facts.screenBits = desktop.desktopDepth;
    facts.downloadUrl = g_graphicsDownloadAddress.c_str();
    facts.supportUrl = g_supportAddress.c_str();
    SetCrashReportFacts(facts);
}

} // namespace

CQGApp::~CQGApp() = default;

// Polls without waiting: queued messages go first, and deferred ones are handled only when the
// queue is empty. The exit code is the wParam of WM_QUIT, which is still in msg after the loop.
int CQGApp::Run()
{
    QGMessageRecord msg;
    for (;;) {
        if (pf::PeekMessage(msg)) {
            if (msg.message == WM_QUIT)
                break;
            CQGWnd::WindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
        } else {
            ProcessDeferredMessages();
        }
    }
    Shutdown();
    return static_cast<int>(msg.wParam);
}

// Runs before the window classes are registered and before Init, which both use these names. Steps
// build on earlier ones: the base name comes from the executable path, a missing title from the
// base name, and the last fallback for the per-user and documents folders is the program folder.
void CQGApp::BuildNamesAndFolders()
{
    CQGAppNames& names = g_appNames;
    if (m_titleId) {
        names.title = CQGString(CQGStringResource{m_titleId});
        names.productFolderName = BuildProductFolderName(names.title);
    }
    if (m_windowClassNameId) {
        m_windowClassName = CQGString(CQGStringResource{m_windowClassNameId});
        m_hiddenWindowClassName = CQGString::ConcatText(m_windowClassName, "Hidden");
    }
    SetWindowClassNames(m_windowClassName);
    names.makerFolderName = GetMakerFolderName();

    const std::string executable = pf::ExecutablePath();
    names.executablePath = executable.empty() ? CQGString() : CQGString(pf::ToEnginePath(executable).c_str());
    if (names.executableBaseName.IsEmpty())
        names.executableBaseName = ExecutableBaseName(names.executablePath);
    if (names.title.IsEmpty()) {
        names.title = names.executableBaseName;
        names.productFolderName = BuildProductFolderName(names.title);
    }
    // The executable's folder, or for an installed copy the folder its content was installed to.
    if (names.programFolder.IsEmpty()) {
        const std::string program = pf::ProgramFolder();
        names.programFolder = program.empty() ? FolderOfPath(names.executablePath) : CQGString(pf::ToEnginePath(program).c_str());
    }
    SetProgramFolder(names.programFolder.c_str());

    names.perUserFolder = GetSpecialFolder(kFolderLocalAppData, true);
    if (names.perUserFolder.IsEmpty())
        names.perUserFolder = GetSpecialFolder(kFolderAppData, true);
    if (names.perUserFolder.IsEmpty())
        names.perUserFolder = names.programFolder;

    // Saves never move into the settings folder or the program folder: without a data folder
    // the shared folder stays empty, and the game refuses its saves and says so.
    names.sharedFolder = GetSpecialFolder(kFolderCommonAppData, true);
    if (names.sharedFolder.IsEmpty())
        names.sharedFolder = GetSpecialFolder(kFolderCommonDocuments, true);

    names.documentsFolder = GetSpecialFolder(kFolderPersonal, false);
    if (names.documentsFolder.IsEmpty())
        names.documentsFolder = names.programFolder;
}

CQGGameApp::CQGGameApp()
{
    g_app = this;
    pf::SeedRandom(pf::GetTickCount());
}

CQGGameApp::~CQGGameApp()
{
    delete m_gameWnd;
    m_gameWnd = nullptr;
    delete m_hiddenWnd;
    m_hiddenWnd = nullptr;
    if (g_app == this)
        g_app = nullptr;
}

// A false return makes QGWinMain skip Run and with it Shutdown, so a failed start does not reach
// the writing of settings and game state there.
bool CQGGameApp::Init()
{
    // A second copy tries to raise the running one and, when that works, ends with exit code 0.
    // The error appears only when the running copy could not be raised.
    if (pf::AcquireInstanceLock(g_appNames.title.c_str()) == pf::InstanceLock::AlreadyRunning) {
        m_handedOver = pf::RaiseRunningCopy(GetWindowClassName().c_str(), g_appNames.title.c_str());
        if (!m_handedOver)
            ShowErrorMessage(72);
        pf::PostQuitMessage(0);
        return false;
    }

    CQGDesktopFacts facts = ReadDesktopFacts();
    ReadSettingsAtStartup(facts);
    ReadVersionText();
    SetCrashFacts(facts);
    DecideDisplayChoices(facts);

    // The engine takes both windows in Init, so the two objects are made first. They are owned
    // here and deleted by the destructor, also after a failed start.
    m_hiddenWnd = new CQGHiddenWnd;
    if (!m_hiddenWnd->Create()) {
        ShowErrorMessage(71);
        return false;
    }
    m_gameWnd = new CQGGameWnd;

    if (!m_engine.Init(m_hiddenWnd, m_gameWnd, g_settings.fullScreen, m_requestedFramePeriod))
        return false;
    // The capability test has written the driver values by now.
    const std::string key3D = std::string("Software\\") + g_appNames.makerFolderName.c_str() + "\\" +
                              g_appNames.productFolderName.c_str() + "\\" + kSettings3DKey;
    ReadCrashReportDriver(key3D.c_str(), g_registryDefaultsForced);
    if (qg::platform::VideoDevice* device = m_engine.GetDisplay() ? m_engine.GetDisplay()->Device() : nullptr) {
        const qg::platform::VideoAdapterInfo adapter = device->AdapterInfo();
        SetCrashReportVideo(adapter.videoDriver.c_str(), adapter.rendererName.c_str());
    }

    // A start that fails from here on has the engine running: it is released again, so the
    // program ends with nothing of it left behind.
    if (!ReadDistributorFile()) {
        ShowErrorMessage(103);
        m_engine.Release();
        return false;
    }

    InitGame();
    if (m_startRefused) {
        m_engine.Release();
        return false;
    }

    m_engine.SetMusicVolume(g_settings.musicVolume);
    m_engine.SetSoundsVolume(g_settings.soundsVolume);
    m_engine.SetVoiceOverVolume(g_settings.voiceOverVolume);
    m_engine.GetSound()->LoadClickSound();

    if (m_gameWnd->m_hwnd) {
        pf::ShowWindow(m_gameWnd->m_hwnd, m_showCommand);
        // Called directly so that WM_PAINT is handled at once, without waiting for the message
        // loop, which has not started yet.
        CQGWnd::WindowProc(m_gameWnd->m_hwnd, WM_PAINT, 0, 0);
    }

    m_engine.SwitchScreen(CreateFirstScreen());
    return true;
}

// While the engine runs, messages are polled so that idle time goes to Tick; while it does not,
// GetMessage waits for the next message instead of spinning.
int CQGGameApp::Run()
{
    QGMessageRecord msg;
    for (;;) {
        bool took;
        if (g_engineRunning) {
            took = pf::PeekMessage(msg);
        } else {
            pf::GetMessage(msg);
            took = true;
        }
        if (took) {
            if (msg.message == WM_QUIT)
                break;
            CQGWnd::WindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
            // With Direct3D active the queue is emptied before the next tick; otherwise a tick
            // follows each message.
            if (m_engine.GetDisplay() && m_engine.GetDisplay()->m_direct3DActive)
                continue;
        }
        // Tested again because the message just handled may have stopped the engine.
        if (g_engineRunning) {
            ProcessDeferredMessages();
            m_engine.Tick();
        }
    }
    Shutdown();
    return static_cast<int>(msg.wParam);
}

// CanQuit may refuse, and then nothing is closed. Otherwise the windows are destroyed and WM_QUIT
// is posted; Run reads it and calls Shutdown, so the settings are written after this returns.
bool CQGGameApp::RequestQuit()
{
    if (!CanQuit())
        return false;
    m_engine.CloseAllAndShutdown();
    if (m_hiddenWnd)
        m_hiddenWnd->Destroy();
    if (m_gameWnd)
        m_gameWnd->Destroy();
    pf::PostQuitMessage(0);
    return true;
}

// The question comes before WriteSettingsAtExit so that the answer is saved, and the engine is
// released last because the question reads its display.
void CQGGameApp::Shutdown()
{
    CQGDisplay* display = m_engine.GetDisplay();
    // Asks only when 3D was off at the start and is on now, and both texts are set. No turns
    // hardware acceleration off; any other answer leaves the setting alone.
    if (!g_settings.initWarning3D.IsEmpty() && !g_direct3DAtStart && display && display->m_direct3DActive &&
        !g_hardwareConfirmText.IsEmpty()) {
        pf::MessageBeep(0xFFFFFFFF);
        if (pf::MessageBox(m_gameWnd ? m_gameWnd->m_hwnd : kNoWindow, g_hardwareConfirmText.c_str(),
                           g_appNames.title.c_str(), kMbYesNo | kMbIconQuestion) == kIdNo)
            g_settings.hardwareAcceleration = false;
    }
    WriteSettingsAtExit();
    SaveGameState();
    if (g_musicLoadFailed)
        ShowMessage(67, m_gameWnd, kMbIconError);
    m_engine.Release();
}

int QGWinMain(const CQGString& commandLine, int showCommand)
{
    CQGGameApp* app = g_app;
    if (!app)
        return 0;
    app->m_commandLine = commandLine;
    app->m_showCommand = showCommand;
    SetCommandLine(commandLine);
    SetBuiltInResourceLookup(&LookupBuiltInResource);
    app->BuildNamesAndFolders();
    // From here on a crash report goes to the shared folder, beside the saves (when there is
    // none, it stays in the program folder).
    if (!g_appNames.sharedFolder.IsEmpty())
        SetCrashReportFolder(qg::platform::ToNativePath(g_appNames.sharedFolder.c_str()).c_str());
    if (!RegisterWindowClasses())
        return kFailedStartExitCode;
    if (!app->Init())
        return app->HandedOverToRunningCopy() ? 0 : kFailedStartExitCode;
    return app->Run();
}

// The outputs are written only on success and point at the resource's own bytes, with no copy made
// here, so callers must not free them. An unknown type and an empty resource both give false.
bool LookupBuiltInResource(const char* type, int id, const uint8_t** data, size_t* size)
{
    pf::ResourceType kind;
    if (std::strcmp(type, "TXT") == 0)
        kind = pf::ResourceType::Txt;
    else if (std::strcmp(type, "PNG") == 0)
        kind = pf::ResourceType::Png;
    else if (std::strcmp(type, "WAVE") == 0)
        kind = pf::ResourceType::Wave;
    else if (std::strcmp(type, "ICON") == 0)
        kind = pf::ResourceType::Icon;
    else
        return false;
    std::span<const uint8_t> bytes = pf::FindResource(kind, id);
    if (bytes.empty())
        return false;
    *data = bytes.data();
    *size = bytes.size();
    return true;
}

// An argument with a space is quoted so that it stays one word: game and my save become game "my
// save". A null argument counts as empty.
CQGString BuildCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i) {
        std::string arg = qg::platform::Utf8ToCp1252(argv[i] ? argv[i] : "");
        if (i > 0)
            line += ' ';
        if (arg.find(' ') != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return CQGString(line.c_str());
}

// Only the game window's class has CS_DBLCLKS, which Windows requires for double-click messages.
// The hidden class is not tried when the first registration fails.
bool RegisterWindowClasses()
{
    // Both classes are served by CQGWnd::WindowProc.
    return pf::RegisterWindowClass(GetWindowClassName().c_str(), pf::CS_VREDRAW | pf::CS_HREDRAW | pf::CS_DBLCLKS,
                                   &CQGWnd::WindowProc, 50) &&
           pf::RegisterWindowClass(GetHiddenWindowClassName().c_str(), 0, &CQGWnd::WindowProc, 0);
}

// Parts 1, 2, 0 and 15 give v.1.2.0.15. On failure the old text stays, and the splash draws no
// version while it is empty.
bool ReadVersionText()
{
    uint16_t parts[4] = {};
    if (!pf::GetFileVersion(parts))
        return false;
    g_appNames.versionText.Format("v.%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// The file must load and its first line must hold the id; otherwise Init shows an error, releases
// the engine and gives up the start.
bool ReadDistributorFile()
{
    CQGTextFile file;
    if (!file.Load("Data\\Distributor.txt"))
        return false;
    CQGString line;
    int pos = 0;
    if (!file.ReadLine(line, pos) || line.IsEmpty())
        return false;
    g_appNames.distributorId = line;
    return true;
}

bool CanSwitchToWindow() { return g_settings.desktopDepth >= 16 && g_settings.windowFits; }
