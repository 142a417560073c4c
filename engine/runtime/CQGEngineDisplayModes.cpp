// Opening the display with its retry chain, the option switches that reopen it, and the small
// services the game and the widgets call: volumes, the voice-over pause and image queries.
#include <algorithm>

#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGAppNames.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/MessageBox.h"
#include "platform/SystemMetrics.h"
#include "platform/Window.h"

namespace {

// Where the switch-to-window icon sits in full screen.
QGRect s_cornerRect{1024 - 16, 0, 1024, 16};

constexpr unsigned kMbIconWarning = 0x30;

// Both must hold: a desktop at 8 bits is refused however large it is, and so is one at 32 bits
// when windowFits is false.
bool DesktopTakesAWindow() { return g_settings.desktopDepth >= 16 && g_settings.windowFits; }

bool PortraitScreen() { return g_settings.screenWidth < g_settings.screenHeight; }

CQGCapabilityFacts DisplayFacts()
{
    CQGCapabilityFacts facts;
    facts.programVersion = g_appNames.versionText;
    facts.hasDirectXVersion = GetSettingsStore().ReadString(QGSettingsRoot::LocalMachine, "Software\\Microsoft\\DirectX",
                                                            "Version", facts.directXVersion);
    return facts;
}

// A value the capability test learnt of the driver is written at once.
void WriteDriverFinding(const char* name, const CQGString& before, const CQGString& after)
{
    // An empty finding or one equal to the old value is skipped, so the stored entry is neither
    // blanked nor rewritten on every open.
    if (!after.IsEmpty() && !(after == before))
        WriteRegistryString3D(name, after.c_str());
}

} // namespace

// Address shown in texts 69 and 70, where the graphics libraries can be had.
CQGString g_graphicsDownloadAddress("https://www.libsdl.org/");

// The reference stays good for the whole run, and since SetDisplayMode rewrites the rectangle in
// place, a caller that keeps it sees the new position.
const QGRect& GetCornerRect() { return s_cornerRect; }

void ShowDisplayError(int32_t code, CQGDisplay* display)
{
    if (code == kDisplayNoMainWindow)
        return; // text 71 was shown when the window could not be made
    if (display) {
        display->HoldClosed(true);
        display->Release(true);
    }
    const CQGSettingsValues& s = g_settings;
    // A portrait desktop gets text 68 without the download address; on other desktops the same
    // code gives text 69 with it.
    if (code == kDisplayNoDirectDraw && s.screenWidth < s.screenHeight) {
        qg::platform::MessageBox(kNoWindow, CQGString(CQGStringResource{68}).c_str(), g_appNames.title.c_str(),
                                 kMbIconWarning);
    } else if (code == kDisplayNoDirectDraw) {
        CQGString text(CQGStringResource{69});
        text.Append(g_graphicsDownloadAddress.c_str());
        qg::platform::MessageBox(kNoWindow, text.c_str(), g_appNames.title.c_str(), kMbIconError);
    } else {
        CQGString text;
        // The cast shows a negative code as its 32-bit pattern: -1 is passed as 4294967295.
        text.FormatResource(70, static_cast<unsigned>(code));
        text.Append(g_graphicsDownloadAddress.c_str());
        qg::platform::MessageBox(kNoWindow, text.c_str(), g_appNames.title.c_str(), kMbIconError);
    }
    if (display)
        display->HoldClosed(false);
    g_settings.lastTestVersion = CQGString();
}

// Shared by the first attempt and every retry of SetDisplayMode. It settles the mode, makes the
// window again if needed, hands the display a request built from g_settings, and copies the
// display's settings back. Any change to g_settings must therefore be made before the call to have
// an effect on this open.
int32_t CQGEngine::OpenDisplay(bool fullScreen, bool keepDesktopDepth, bool recreateWindow)
{
    // A desktop that cannot show the window takes the game full screen, in a new window.
    if (!fullScreen && !DesktopTakesAWindow()) {
        fullScreen = true;
        recreateWindow = true;
    }
    // m_fullScreen still tells of the mode being left here, so the position is noted only for a
    // framed window, and before Recreate replaces that window.
    if (m_gameWnd && !m_display->m_fullScreen)
        m_gameWnd->RememberPosition();
    if (recreateWindow && m_gameWnd) {
        // The device goes before the window it draws into.
        m_display->Release(true);
        if (!m_gameWnd->Recreate(fullScreen, this))
            return kDisplayNoMainWindow;
    }
    if (!m_gameWnd || !m_gameWnd->m_hwnd) {
        ShowMessage(71, nullptr, kMbIconError);
        return kDisplayNoMainWindow;
    }
    CQGDisplayRequest request;
    request.settings = g_settings;
    request.facts = DisplayFacts();
    request.fullScreen = fullScreen;
    request.keepDesktopDepth = keepDesktopDepth;
    request.window = m_gameWnd->m_hwnd;
    const int32_t result = m_display->Open(request);
    // Runs after a failed open too, so a retry starts from the settings as the display left them.
    StoreDisplaySettings();
    return result;
}

// The findings are compared with the old values in g_settings, so the three writes have to come
// before the assignment that overwrites those values.
void CQGEngine::StoreDisplaySettings()
{
    const CQGDisplaySettings& after = m_display->Settings();
    WriteDriverFinding("Driver", g_settings.driverFile, after.driverFile);
    WriteDriverFinding("DriverDescription", g_settings.driverDescription, after.driverDescription);
    WriteDriverFinding("DriverDate", g_settings.driverDate, after.driverDate);
    // The cast limits the copy to the CQGDisplaySettings part; the members that CQGSettingsValues
    // adds to it keep their values.
    static_cast<CQGDisplaySettings&>(g_settings) = after;
}

int CQGEngine::RefreshRate() const
{
    // The desktop's rate comes first, then the device's.
    const int rate = qg::platform::GetDesktopRefreshRate();
    return rate > 0 ? rate : m_display->GetRefreshRate();
}

// Tries the mode as asked, then, with allowFallbacks, gives up one demand after another until an
// open succeeds. What a retry changes in g_settings is not put back afterwards. On failure it
// returns the last negative code and leaves frame period, timer and corner icon as they were.
int32_t CQGEngine::SetDisplayMode(bool fullScreen, bool recreateWindow, bool allowFallbacks)
{
    int32_t result = OpenDisplay(fullScreen, false, recreateWindow);
    if (result < 0 && allowFallbacks) {
        // Every retry makes the game window again: the failed open may have left it unusable.
        CQGSettingsValues& s = g_settings;
        // For full screen on a portrait desktop a window is the only fallback; if the desktop
        // cannot take one, the first failure stands.
        if (fullScreen && PortraitScreen()) {
            if (DesktopTakesAWindow())
                result = OpenDisplay(false, false, true);
        } else {
            // The first retry drops wide screen and custom size. It is skipped when none of these
            // was in force, as it would only repeat the failed open.
            if ((s.wideScreen && s.wideScreenAvailable) || s.wideScreenSwitch || s.customSize) {
                s.wideScreen = s.wideScreenAvailable = s.wideScreenSwitch = s.customSize = false;
                result = OpenDisplay(fullScreen, false, true);
            }
            if (result < 0)
                result = OpenDisplay(fullScreen, true, true);
            // Last resort: open without hardware acceleration. The capable flag is cleared
            // whatever the outcome, so SetHardwareAcceleration returns false at its first test
            // while the flag stays clear.
            if (result < 0) {
                s.hardwareAcceleration = false;
                m_display->m_direct3DActive = false;
                result = OpenDisplay(fullScreen, false, true);
                m_display->m_direct3DCapable = false;
            }
        }
    }
    if (result < 0)
        return result;

    if (m_followRefresh) {
        // The clamp also covers a rate of 0. In whole milliseconds, 60 Hz gives 1000 / 60 = 16,
        // while 144 Hz is held to 100 and gives 10.
        const int rate = std::clamp(RefreshRate(), 60, 100);
        m_framePeriod = 1000 / rate;
    }
    // The timer and the corner icon follow the mode the display opened, which differs from the
    // one asked for when a portrait desktop fell back to a window or a desktop that cannot show
    // a window forced full screen.
    const bool haveWindow = m_gameWnd && m_gameWnd->m_hwnd;
    if (!m_display->m_fullScreen) {
        if (!m_timerRunning && haveWindow) {
            // The timer fires every ten frame periods: 160 ms at a period of 16.
            qg::platform::SetTimer(m_gameWnd->m_hwnd, kWindowedTimerId, static_cast<unsigned>(10 * m_framePeriod));
            m_timerRunning = true;
        }
    } else {
        if (m_timerRunning) {
            if (haveWindow)
                qg::platform::KillTimer(m_gameWnd->m_hwnd, kWindowedTimerId);
            m_timerRunning = false;
        }
        // Unscaled, the icon takes the top right 16 pixels of the logical screen, x 1008 to 1024
        // and y 0 to 16. A scaled display supplies its own right edge and top instead.
        QGPoint corner{1024, 0};
        if (m_display->m_scaled)
            corner = m_display->GetCornerIconPosition(g_settings.screenWidth);
        s_cornerRect = QGRect{corner.x - 16, corner.y, corner.x, corner.y + 16};
    }
    return result;
}

// Stops frames, game clock and, with m_pauseWhileInactive, the voice-over for a mode switch.
// Brackets nest by count, and each one that succeeds needs its CloseSwitchBracket, which gives
// back one level of clock pause.
void CQGEngine::OpenSwitchBracket()
{
    ++m_modeChangeCount;
    // Set before the voice-over test below, which reads it and so always asks for a pause here.
    m_suspended = m_modeChangeCount != 0;
    PauseClock(true);
    if (m_pauseWhileInactive)
        PauseVoiceOverForApp(!m_initialised || m_suspended || m_paused);
}

void CQGEngine::CloseSwitchBracket()
{
    --m_modeChangeCount;
    // With a nested switch the count goes from 2 to 1, the engine stays suspended and the
    // voice-over stays paused; only the outermost close can resume it, and then only if the engine
    // is initialised and not paused.
    m_suspended = m_modeChangeCount != 0;
    PauseClock(false);
    if (m_pauseWhileInactive)
        PauseVoiceOverForApp(!m_initialised || m_suspended || m_paused);
}

// Always returns false, so that a switch can end with its result directly.
bool CQGEngine::FailSwitch(int32_t result)
{
    // The bracket stays open: nothing runs any more while the application quits.
    ShowDisplayError(result, m_display.get());
    if (g_app)
        g_app->RequestQuit();
    return false;
}

void CQGEngine::HideSystemCursorIfEngineDrawn()
{
    if (IsEngineDrawnCursor())
        SetWindowCursor(0);
}

// False has two meanings: without 3D nothing was touched, whereas after a failed reopen the
// application has been asked to quit. The setting is changed before SetDisplayMode because the
// request is built from g_settings.
bool CQGEngine::SetHardwareAcceleration(bool on)
{
    if (!m_display->m_direct3DCapable)
        return false;
    if (g_settings.hardwareAcceleration == on)
        return true;
    g_settings.hardwareAcceleration = on;
    OpenSwitchBracket();
    const int32_t result = SetDisplayMode(m_display->m_fullScreen, false, false);
    if (result < 0) {
        g_settings.hardwareAcceleration = false;
        return FailSwitch(result);
    }
    HideSystemCursorIfEngineDrawn();
    CloseSwitchBracket();
    g_needsRedraw = true;
    return true;
}

bool CQGEngine::SetFullScreen(bool fullScreen)
{
    if (fullScreen == m_display->m_fullScreen)
        return true;
    if (fullScreen && PortraitScreen() && !m_display->m_direct3DCapable)
        return true;
    if (!fullScreen && !DesktopTakesAWindow())
        return true;
    OpenSwitchBracket();
    // A mode the display cannot give goes down the retry chain, and failing that the game goes
    // back to the mode it came from: a switch asked for by a key press must not end the game.
    int32_t result = SetDisplayMode(fullScreen, true, true);
    // The way back runs the full retry chain too, with any settings the first chain dropped still
    // off.
    if (result < 0)
        result = SetDisplayMode(!fullScreen, true, true);
    if (result < 0)
        return FailSwitch(result);
    HideSystemCursorIfEngineDrawn();
    CloseSwitchBracket();
    if (m_gameWnd && m_gameWnd->m_hwnd) {
        qg::platform::ShowWindow(m_gameWnd->m_hwnd, SW_SHOWNORMAL);
        qg::platform::SetForegroundWindow(m_gameWnd->m_hwnd);
    }
    m_initialised = true;
    // While the minimised flag is set, one more level of clock pause is undone besides the
    // bracket's own. Clearing the flag keeps that from happening twice.
    if (m_minimised) {
        PauseClock(false);
        m_minimised = false;
    }
    SetAppActive(true);
    g_needsRedraw = true;
    return true;
}

bool CQGEngine::SetWideScreen(bool on) { return ReopenWithSetting(g_settings.wideScreen, on); }

bool CQGEngine::SetCustomCursor(bool on) { return ReopenWithSetting(g_settings.customCursor, on); }

// The setting has to be a reference into g_settings, since OpenDisplay reads the new value from
// there. No retries are allowed and the window is kept.
bool CQGEngine::ReopenWithSetting(bool& setting, bool on)
{
    if (setting == on)
        return true;
    setting = on;
    OpenSwitchBracket();
    const int32_t result = SetDisplayMode(m_display->m_fullScreen, false, false);
    if (result < 0)
        return FailSwitch(result);
    CloseSwitchBracket();
    g_needsRedraw = true;
    return true;
}

void CQGEngine::SetSoundsVolume(int volume)
{
    // The chosen volume is stored even while sounds are off: 70 is kept as 70 while the controller
    // gets 0.
    g_settings.soundsVolume = volume;
    m_sound->SetSoundVolume(g_settings.soundsOn ? volume : 0);
}

void CQGEngine::SetMusicVolume(int volume)
{
    g_settings.musicVolume = volume;
    if (g_soundOutputOpen)
        m_sound->SetMusicVolume(g_settings.musicOn ? volume : 0);
}

void CQGEngine::SetVoiceOverVolume(int volume)
{
    g_settings.voiceOverVolume = volume;
    if (g_soundOutputOpen)
        m_sound->SetVoiceOverVolume(g_settings.voiceOverOn ? volume : 0);
}

void CQGEngine::PauseVoiceOver(bool pause)
{
    if (g_soundOutputOpen)
        m_sound->PauseVoiceOver(pause);
}

void CQGEngine::PauseVoiceOverForApp(bool pause)
{
    if (pause) {
        // A voice-over that is already paused is not claimed, so the later resume leaves a pause
        // of the game alone. A repeated call here changes nothing either, and the flag from the
        // first one stays.
        if (m_sound->IsVoicePaused())
            return;
        PauseVoiceOver(true);
        m_voicePausedByEngine = true;
        return;
    }
    if (!m_voicePausedByEngine)
        return;
    PauseVoiceOver(false);
    m_voicePausedByEngine = false;
}

void CQGEngine::GetImageInfo(int imageId, CQGImageInfo& info)
{
    info = CQGImageInfo{};
    if (CQGImage* image = m_display->FindImage(imageId))
        info = DescribeImage(*image);
}

void CQGEngine::PadFrameGutters(int imageId, int rows, int columns)
{
    // An id without an image is ignored. Note the argument order of the static helper: rows,
    // image, columns.
    if (CQGImage* image = m_display->FindImage(imageId))
        CQGImage::PadFrameGutters(rows, image, columns);
}

void PlaySoundEffect(int soundId)
{
    if (g_engine && g_engine->GetSound())
        g_engine->GetSound()->PlaySound(soundId, false);
}

void SetSoundEffectsVolume(int volume)
{
    // Before g_engine is set, the volume is only stored.
    if (g_engine)
        g_engine->SetSoundsVolume(volume);
    else
        g_settings.soundsVolume = volume;
}

void StopMusic(int fadeMs)
{
    if (g_settings.musicOn && g_engine && g_engine->GetSound())
        g_engine->GetSound()->StopMusic(fadeMs);
}

bool LoadImageFileAsId(const char* path, int id)
{
    if (!g_engine || !path)
        return false;
    // Only one backslash is dropped: \images\a.jpg becomes images\a.jpg before it is joined to the
    // program folder.
    if (path[0] == '\\')
        ++path;
    return g_engine->LoadImageFile(CQGString::ConcatText(GetProgramFolder(), path).c_str(), id);
}
