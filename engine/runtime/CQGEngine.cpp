/*
 * Runs the engine's frames and owns the display, the sound, the resource manager and the screens.
 * After Init, Tick passes the elapsed time to Update, calls Draw and sleeps out the rest of the
 * frame period. Update steps the screen switch, dimming, fades and layers and sets g_needsRedraw,
 * which tells Draw to render; g_screenChanged ends its passes over the lists early. Pauses move
 * the clock base, so game time leaves them out. At exit Shutdown drops the screens before Release
 * frees the parts they were built on.
 */
#include "engine/runtime/CQGEngine.h"

#include <algorithm>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CQGEngineResourceMedia.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/CQGGameWnd.h"
#include "engine/runtime/QGTime.h"
#include "engine/runtime/TimingLog.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/MulDiv.h"
#include "platform/VideoPresentation.h"
#include "platform/Window.h"

CQGEngine* g_engine = nullptr;
// True from the constructor until Release, so it also covers a start still under way; g_engine is
// set only when Init succeeds.
bool g_engineRunning = false;
// Keeps OpenOutput and CloseOutput paired: output that never opened is not closed.
bool g_soundOutputOpen = false;
bool g_direct3DAtStart = false;

namespace {

const QGRect kLogicalScreen{0, 0, 1024, 768};

// The built-in pictures of the engine-drawn cursors and of the corner icon.
constexpr int kBuiltInImages[] = {51, 70, 71, 94, 92, 95, 93, 105, 104, 103, 106, 73, 72, 74, 90, 120, 123, 117, 125, 124};

// The picture must be shown again as it stands (paint, keep-alive), though a device that keeps
// its frames would find nothing changed.
void ShowWholeNext(CQGDisplay& display)
{
    // A device without a presentation object has nothing to tell and is passed over.
    if (qg::platform::VideoPresentation* presentation = qg::platform::PresentationOf(display.Device()))
        presentation->ShowWholeNext();
}

} // namespace

CQGEngine::CQGEngine()
{
    g_engineRunning = true;
    // Sound and display come first because the resource manager and the media object are given raw
    // pointers to them.
    m_sound = std::make_unique<CQGSoundController>();
    m_display = std::make_unique<CQGDisplay>();
    m_resourceManager = std::make_unique<CQGResourceManager>(m_sound.get(), m_display.get());
    m_resourceMedia = std::make_unique<CQGEngineResourceMedia>(m_display.get(), m_sound.get());
    m_resourceManager->SetMedia(m_resourceMedia.get());
    // Global layer content and strings are read by the layer-file loader.
    m_resourceMedia->loadGlobalLayerContent = [](const char* path) { LoadGlobalLayerContent(path); };
    m_resourceMedia->loadGlobalStrings = [](const char* path) { LoadGlobalStrings(path); };
    m_resourceMedia->freeGlobalContent = [] { FreeGlobalContent(); };
    CQGResourceManager* manager = m_resourceManager.get();
    // The reader holds a raw pointer to the manager, so the sound controller must be destroyed
    // before it, as Release does. The buffer from ReadFile is copied and then freed here.
    m_sound->SetFileReader([manager](const char* path, std::vector<uint8_t>& bytes) {
        uint32_t size = 0;
        uint8_t* data = manager->ReadFile(path, &size);
        if (!data)
            return false;
        bytes.assign(data, data + size);
        CQGResourceManager::FreeBuffer(data);
        return true;
    });
}

CQGEngine::~CQGEngine()
{
    // A start that failed never reached Release; nothing may outlive the engine.
    if (m_display || m_sound || m_resourceManager || m_resourceMedia)
        Release();
    // Another engine may have taken these globals meanwhile, so they are cleared only when they
    // still point here.
    if (g_engine == this)
        g_engine = nullptr;
    if (GetEngineHost() == this)
        SetEngineHost(nullptr);
}

uint32_t CQGEngine::Now() const { return QGTimeGetTime(); }

CQGEngine::State CQGEngine::Inspect() const
{
    // A copy by value: the screens appear only as counts and flags, so the caller gets no pointer
    // to them.
    State s{};
    s.shuttingDown = m_shuttingDown;
    s.followRefresh = m_followRefresh;
    s.paused = m_paused;
    s.drawingEnabled = m_drawingEnabled;
    s.minimised = m_minimised;
    s.appActive = m_appActive;
    s.pauseDepth = m_pauseDepth;
    s.clockBase = m_clockBase;
    s.lastPresentTime = m_lastPresentTime;
    s.lastFrameTime = m_lastFrameTime;
    s.activeTimeBase = m_activeTimeBase;
    s.inactiveSince = m_inactiveSince;
    s.mouseRedispatch = m_mouseRedispatch;
    s.pointerOutside = m_pointerOutside;
    s.switchState = m_switchState;
    s.switchValue = m_switchValue;
    s.vblankNesting = m_vblankNesting;
    s.modeChangeCount = m_modeChangeCount;
    s.fadingScreens = m_fadeList.GetCount();
    s.dimmedScreens = m_dimList.GetCount();
    s.switchScreenHeld = m_nextScreen || m_fadingInScreen;
    s.timerRunning = m_timerRunning;
    s.forcePresent = m_forcePresent;
    s.voicePausedByEngine = m_voicePausedByEngine;
    std::copy(std::begin(m_cursors), std::end(m_cursors), std::begin(s.cursors));
    s.engineCursorKind = m_engineCursorKind;
    s.systemCursorShown = m_systemCursorShown;
    s.cursorSuppressed = m_cursorSuppressed;
    s.cornerIconEnabled = m_cornerIconEnabled;
    s.presentCounter = m_presentCounter;
    s.contentVersion = m_contentVersion;
    s.bufferVersions[0] = m_bufferVersions[0];
    s.bufferVersions[1] = m_bufferVersions[1];
    s.inverseViewMatrix = m_inverseViewMatrix;
    return s;
}

bool CQGEngine::Init(CQGHiddenWnd* hiddenWnd, CQGGameWnd* gameWnd, bool fullScreen, int requestedPeriod)
{
    m_framePeriod = requestedPeriod;
    // -1 is just a marker for following the refresh rate, so a positive period must replace it
    // before Tick adds it to a time.
    if (requestedPeriod == -1) {
        m_followRefresh = true;
        m_framePeriod = 60;
    }
    m_hiddenWnd = hiddenWnd;
    m_gameWnd = gameWnd;
    LoadCursors();
    m_lastFrameTime = Now();

    // A lost device that does not come back in its window gets a new window.
    m_display->recreateWindow = [this](bool full) {
        // Gives the new window's handle, or kNoWindow when there is no game window or it could not
        // be made again.
        return m_gameWnd && m_gameWnd->Recreate(full, this) ? m_gameWnd->m_hwnd : kNoWindow;
    };
    // A device that cannot be had back ends the game with its saves, as a failed switch does.
    m_display->deviceUnusable = [this](int32_t code) { FailSwitch(code); };
    // The two callbacks above are set before this first switch. A negative result ends Init before
    // g_engine is set, and the destructor then releases what was built.
    int32_t result = SetDisplayMode(fullScreen, true, true);
    if (result < 0) {
        ShowDisplayError(result, m_display.get());
        return false;
    }
    g_direct3DAtStart = m_display->m_direct3DActive;
    // The engine will draw the pointer itself, so the system one is hidden both now and in the
    // window's copy.
    if (g_direct3DAtStart && g_settings.customCursor && m_gameWnd) {
        m_gameWnd->m_cursor = 0;
        qg::platform::SetCursor(0);
    }

    for (int id : kBuiltInImages)
        m_display->LoadResourceImage(id);

    if (!g_soundOutputOpen)
        g_soundOutputOpen = m_sound->OpenOutput(hiddenWnd);

    FillResourceNameRegistry();
    const CQGString& folder = GetProgramFolder();
    m_resourceManager->OpenFirstArchive(CQGString::ConcatText(folder, "Resources.vqr").c_str());
    m_resourceManager->OpenSecondArchive(CQGString::ConcatText(folder, "Resources2.vqr").c_str());
    m_resourceManager->OpenThirdArchive(CQGString::ConcatText(folder, "Resources3.vqr").c_str());
    // Runs once the three archives are open and before GetHardwareConfirmText, whose text belongs
    // to the content loaded here.
    m_resourceManager->LoadGlobalXmlFiles();
    // The question asked at exit about keeping hardware acceleration is the global content's.
    const char* confirm = GetHardwareConfirmText();
    g_hardwareConfirmText = CQGString(confirm ? confirm : "");

    // Game time starts here, so the loading above does not count in it.
    m_clockBase = m_activeTimeBase = Now();
    m_suspended = false;
    m_initialised = true;
    // The engine is published last, when its display, archives and global content are ready for
    // other code to use.
    g_engine = this;
    SetEngineHost(this);
    return true;
}

void CQGEngine::Tick()
{
    if (!m_initialised || m_suspended || m_paused) {
        // While no frame runs the frame clock follows along, so the first frame after a stop
        // (minimised, paused, a display switch) does not count the stop as elapsed time.
        m_lastFrameTime = Now();
        return;
    }
    // One reading serves the whole frame, so time spent in Update and Draw falls into the next
    // frame's elapsed time. With clock base 5000, last frame 5144 and now 5160, game time is 160
    // and elapsed 16. Unsigned subtraction stays right when the tick count wraps.
    uint32_t now = Now();
    m_gameTime = static_cast<int>(now - m_clockBase);
    int elapsed = static_cast<int>(now - m_lastFrameTime);
    Update(m_gameTime, elapsed);
    m_lastFrameTime = now;
    Draw(false);
    // After more than a second without a present the picture is shown again. Full screen goes
    // through Draw, which renders first if the next buffer holds old content; a window just
    // presents.
    if (Now() - m_lastPresentTime > 1000u) {
        if (m_display->m_fullScreen)
            Draw(true);
        else
            Present();
    }
    uint32_t due = m_lastFrameTime + static_cast<uint32_t>(m_framePeriod);
    // The signed difference turns a late frame into a negative wait, which skips the sleep. With a
    // period of 16 ms and 5 ms used, it sleeps 11 ms.
    int32_t wait = static_cast<int32_t>(due - Now());
    if (wait >= 0)
        qg::platform::Sleep(static_cast<uint32_t>(wait));
}

void CQGEngine::Update(int gameTime, int elapsed)
{
    m_gameTime = gameTime;
    g_screenChanged = false;
    // Fade speed follows time, not frames: 16 ms gives a step of 5, so the 255 levels take 51
    // frames, about 0.8 seconds.
    const int step = elapsed / 3;

    if (m_switchState != 0) {
        switch (m_switchState) {
        // The old picture darkens until the value is 0. BeginSwitch waits for the next Update, so
        // Draw gets to show a fully black picture before the switch work starts.
        case 1:
            m_switchValue -= step;
            if (m_switchValue <= 0) {
                m_switchValue = 0;
                m_switchState = 2;
            }
            break;
        case 2:
            BeginSwitch();
            break;
        case 3:
            // Without the skip, time spent on the switch would count as fading: 600 ms would give
            // a step of 200 and jump over most of the fade-in.
            if (m_skipFirstFadeStep) {
                m_skipFirstFadeStep = false;
            } else {
                m_switchValue += step;
                if (m_switchValue >= 255) {
                    m_switchValue = 255;
                    EndSwitchFade();
                }
            }
            break;
        default:
            break;
        }
        g_needsRedraw = true;
    }

    if (!g_screenChanged) {
        for (auto* node = m_dimList.GetHead(); node && !g_screenChanged;) {
            // The successor is read first because RemoveNode may drop the current node.
            auto* next = node->next;
            CQGScreen* screen = node->item;
            bool leaves = false;
            // A screen leaves the list when it is active again, when it no longer dims, or when
            // RaiseDimAlpha reports that it is done.
            if (screen->IsActive() || !screen->DimsWhenInactive())
                leaves = true;
            else
                leaves = screen->RaiseDimAlpha(step);
            if (leaves) {
                m_dimList.RemoveNode(node);
                // Only the last screen to leave lowers the nesting, and the saved vertical blank
                // setting returns when the nesting reaches zero.
                if (m_dimList.IsEmpty() && m_vblankNesting > 0 && --m_vblankNesting == 0)
                    m_display->m_waitForVerticalBlank = m_savedVblank;
            }
            g_needsRedraw = true;
            node = next;
        }
    }

    if (!g_screenChanged) {
        for (auto* node = m_fadeList.GetHead(); node && !g_screenChanged;) {
            auto* next = node->next;
            CQGScreen* screen = node->item;
            bool closed = false;
            // False means the fade is over. If it ended in closing, the raw pointers in
            // m_fadingInScreen and m_dimList must be dropped before the screen is destroyed, and
            // OnClose runs while it still exists.
            if (!screen->StepFade(gameTime, closed)) {
                m_fadeList.RemoveNode(node);
                if (closed) {
                    if (m_fadingInScreen == screen)
                        m_fadingInScreen = nullptr;
                    if (m_dimList.Remove(screen) && m_dimList.IsEmpty())
                        LowerVerticalBlankNesting();
                    screen->OnClose();
                    // TakeScreen hands over ownership and the reset destroys the screen.
                    // g_screenChanged then ends this loop and skips the layer updates for this
                    // frame.
                    TakeScreen(screen).reset();
                    g_screenChanged = true;
                }
            }
            g_needsRedraw = true;
            node = next;
        }
    }

    if (!g_screenChanged) {
        for (auto* node = m_updateList.GetHead(); node && !g_screenChanged;) {
            // Taken before the call, since Update may remove its own layer; if it changes the
            // screens, g_screenChanged stops the loop before this pointer is used.
            auto* next = node->next;
            if (node->item->Update(gameTime))
                g_needsRedraw = true;
            node = next;
        }
    }

    // The pointer left the window while a layer was hovered: hover and capture end.
    if (m_hoveredLayer) {
        QGPoint point;
        bool outside = false;
        GetCursorPosition(point, outside, true);
        // Acts only on the change from inside to outside; m_pointerOutside holds the answer of the
        // previous check.
        if (outside && !m_pointerOutside) {
            m_nextHoveredLayer = nullptr;
            if (m_hoveredLayer->IsVisibleAndEnabled()) {
                NotifyHover(m_mouseFlags, false);
                g_needsRedraw = true;
            }
            ReleaseCapture();
            m_hoveredLayer = nullptr;
        }
        m_pointerOutside = outside;
    }

    // Music syncs from the audio thread are delivered here, then the sequencer steps.
    if (m_sound)
        m_sound->Tick(elapsed);
}

void CQGEngine::Draw(bool forcePresent)
{
    if (!m_initialised || m_suspended || !m_drawingEnabled)
        return;

    m_oldOverlayScreen.reset();

    if (m_pendingShow) {
        std::vector<std::unique_ptr<CQGScreen>> pending;
        // The swap empties the member list before any ShowScreen call, so a screen queued during
        // the loop waits for the next Draw and does not disturb the one running.
        pending.swap(m_pendingShowList);
        m_pendingShow = false;
        for (std::unique_ptr<CQGScreen>& screen : pending)
            ShowScreen(std::move(screen));
    }

    bool present = forcePresent;
    if (IsEngineDrawnCursor() && !m_cursorSuppressed) {
        bool wasShown = m_systemCursorShown;
        UpdateEngineCursor();
        // A changed pointer picture, or the system pointer taking over, needs the frame shown
        // again but not the screens rendered again.
        if (!g_needsRedraw && (m_forcePresent || (m_systemCursorShown && !wasShown)))
            present = true;
    }
    // Full screen alternates between two buffers, chosen by the low bit of the present counter. If
    // buffer 0 holds content 7 and buffer 1 still 6, presenting buffer 1 would bring back the old
    // picture, so it is rendered first.
    bool stale = present && m_display->m_fullScreen &&
                 m_bufferVersions[m_presentCounter & 1] != m_contentVersion;
    if (g_needsRedraw) {
        ++m_contentVersion;
    } else if (!stale) {
        if (present)
            Present();
        m_forcePresent = false;
        return;
    }

    m_bufferVersions[m_presentCounter & 1] = m_contentVersion;
    // On failure g_needsRedraw stays as it was, so a pending redraw is tried again next frame.
    if (!m_display->BeginScene(true, m_display->IsViewTransformOn()))
        return;
    // State 2 is the black moment between two screens, when the stack is left out and the clear
    // below fills the picture.
    if (m_switchState != 2)
        DrawScreenStack();
    if (m_switchState >= 1 && m_switchState <= 3) {
        if (m_switchValue == 0) {
            m_display->ClearScreen(0, kLogicalScreen);
        } else {
            // The fade is a black layer over the stack: at value 200 its alpha is 55. The overlay
            // screen renders after it and so is not darkened.
            m_display->FillRectAlpha(255 - m_switchValue, kLogicalScreen, 0);
            // Each step of the fade changes the whole picture: a device that keeps its frames
            // would only find that out by comparing all of it.
            forcePresent = true;
        }
    }
    if (m_overlayScreen)
        m_overlayScreen->Render();
    if (m_display->m_fullScreen) {
        if (m_display->m_direct3DActive && m_display->m_scaled) {
            const QGRect& p = m_display->m_presentation;
            // The borders around the scaled picture are converted from device pixels to logical
            // units. A 1440 wide picture starting at 240 gives 240 * 1024 / 1440, about 171 units
            // on each side. The clears reach one unit further to cover rounding.
            int mx = qg::platform::MulDiv(p.left, 1024, p.right - p.left);
            int my = qg::platform::MulDiv(p.top, 768, p.bottom - p.top);
            if (mx > 0) {
                m_display->ClearScreen(0, QGRect{-1 - mx, 0, 0, 768});
                m_display->ClearScreen(0, QGRect{1024, 0, 1025 + mx, 768});
            }
            if (my > 0) {
                m_display->ClearScreen(0, QGRect{0, -1 - my, 1024, 0});
                m_display->ClearScreen(0, QGRect{0, 768, 1024, 769 + my});
            }
        }
        if (CanSwitchToWindow() && m_cornerIconEnabled) {
            // The scene is ended and begun again without the view transform, so a zoom does not
            // move or enlarge the corner icon.
            if (m_display->IsViewTransformOn()) {
                m_display->EndScene(true);
                m_display->BeginScene(false, false);
            }
            m_display->DrawImageById(51, GetCornerRect().left + 1, GetCornerRect().top + 4);
        }
    }
    m_display->EndScene(true);
    if (forcePresent)
        ShowWholeNext(*m_display);
    m_display->Present();
    m_lastPresentTime = Now();
    NotePresent();
    ++m_presentCounter;
    // Cleared before the mouse position is sent again, so a redraw asked for by OnMouseMove is
    // kept for the next frame.
    g_needsRedraw = false;

    if (m_mouseRedispatch) {
        m_mouseRedispatch = false;
        int x = 0, y = 0;
        GetClientCursorPos(m_gameWnd ? m_gameWnd->m_hwnd : kNoWindow, x, y);
        OnMouseMove(GetMouseButtonFlags(), x, y);
    }
    m_forcePresent = false;
}

void CQGEngine::Present()
{
    // Nothing is rendered here, but the counter still advances, because its low bit must keep step
    // with the buffers.
    ShowWholeNext(*m_display);
    m_display->Present();
    m_lastPresentTime = Now();
    NotePresent();
    ++m_presentCounter;
}

void CQGEngine::NotePresent()
{
    // Both callers raise the counter after this call, so it is zero only for the very first
    // present.
    if (m_presentCounter == 0)
        TimingLog::Note("first_present");
    // The type is cleared once noted, so a switch is logged only with the first present that shows
    // it.
    if (m_shownScreenType) {
        TimingLog::Note("switch_shown", m_shownScreenType);
        m_shownScreenType = nullptr;
    }
}

void CQGEngine::PauseClock(bool pause)
{
    uint32_t now = Now();
    if (pause) {
        // Pauses nest: only the outermost one records the start, and only the matching last resume
        // moves the clock.
        if (m_pauseDepth == 0)
            m_pauseStart = now;
        ++m_pauseDepth;
        return;
    }
    // A resume without a pause is ignored, which keeps the depth from going negative.
    if (m_pauseDepth <= 0)
        return;
    if (--m_pauseDepth == 0) {
        // With clock base 1000 and a pause from 5000 to 8000, the base becomes 4000, so game time
        // is 4000 both before and after.
        uint32_t span = now - m_pauseStart;
        m_clockBase += span;
        // No frame ran since the pause began: the next frame's elapsed time leaves the pause out.
        if (static_cast<int32_t>(m_lastFrameTime - m_pauseStart) <= 0)
            m_lastFrameTime += span;
    }
}

void CQGEngine::SetAppActive(bool active)
{
    // Repeats must stop here, as a second one would pause the clock again and shift the active
    // time twice.
    if (active == m_appActive)
        return;
    m_appActive = active;
    uint32_t now = Now();

    if (!active) {
        // Hover ends with the arrow shown and the layers told, and capture is released, since the
        // mouse now belongs to another program.
        if (m_hoveredLayer) {
            SetCursor(1);
            m_nextHoveredLayer = nullptr;
            if (!m_hoverList.IsEmpty())
                NotifyHover(GetMouseButtonFlags(), false);
            m_hoveredLayer = nullptr;
        }
        ReleaseCapture();
    }

    for (auto it = m_screens.rbegin(); it != m_screens.rend(); ++it)
        if ((*it)->GetFadeState() != CQGScreen::FADE_OUT)
            (*it)->NotifyAppActivate(active);
    if (m_overlayScreen)
        m_overlayScreen->NotifyAppActivate(active);

    // m_paused stops the frames and PauseClock holds game time. Minimising adds its own level to
    // the same depth, so the clock runs again only when both have ended.
    if (m_pauseWhileInactive) {
        m_paused = !active;
        PauseClock(!active);
    }
    m_sound->SetAppActive(active);

    // The active time base moves past the inactive span even when the game keeps running in the
    // background.
    if (!active)
        m_inactiveSince = now;
    else
        m_activeTimeBase += now - m_inactiveSince;

    // Coming back to full screen sets the display mode again, but not while the window is still
    // minimised.
    if (active && m_display->m_fullScreen && !m_minimised)
        SetDisplayMode(true, false, false);
}

void CQGEngine::OnWindowSizeChanged(unsigned sizeType)
{
    if (sizeType == SIZE_MINIMIZED || sizeType == SIZE_MAXHIDE) {
        // Tick and Draw return early while this is false, so it doubles as the stop switch for a
        // minimised window. Release therefore cannot rely on it alone.
        m_initialised = false;
        // Only the change into the minimised state pauses the clock; repeats must not stack.
        if (!m_minimised) {
            m_minimised = true;
            PauseClock(true);
        }
    } else {
        m_initialised = true;
        if (m_minimised) {
            PauseClock(false);
            m_minimised = false;
        }
    }
}

void CQGEngine::OnDisplayChange(unsigned bits, unsigned width, unsigned height)
{
    bool fullScreen = m_display->m_fullScreen;
    // Only in a window or while minimised does the reported depth belong to the desktop; otherwise
    // it is that of the game's own mode.
    if (!fullScreen || m_minimised) {
        g_settings.desktopDepth = static_cast<int>(bits);
        if (bits < 16 && !fullScreen && !m_minimised && m_gameWnd && m_gameWnd->m_hwnd)
            qg::platform::ShowWindow(m_gameWnd->m_hwnd, SW_MINIMIZE);
    }
    bool wasPortrait = g_settings.screenWidth < g_settings.screenHeight;
    bool isPortrait = width < height;
    // A turned display, say 1920 x 1080 to 1080 x 1920, makes the stored screen size wrong, so it
    // is read again.
    if (wasPortrait != isPortrait) {
        CQGDesktopFacts facts = ReadDesktopFacts();
        g_settings.screenWidth = facts.screenWidth;
        g_settings.screenHeight = facts.screenHeight;
        if (fullScreen)
            SetDisplayMode(true, false, false);
        return;
    }
    if (!fullScreen && !m_minimised)
        SetDisplayMode(false, false, false);
}

void CQGEngine::SetViewTransform(const CQGMatrix* matrix)
{
    if (!matrix) {
        // Readers of the view matrix must not see the last zoom's after it ended.
        m_viewMatrix = CQGMatrix();
        m_inverseViewMatrix = CQGMatrix();
        m_display->ClearViewTransform();
        return;
    }
    m_viewMatrix = *matrix;
    m_inverseViewMatrix = CQGMatrix();
    // The inverse takes the offset off and then divides by the scale, so both scales must be
    // nonzero; only scale and offset are handled. With scale 2 and offset -512, -384 the visible
    // part is 256 to 768 across and 192 to 576 down.
    m_inverseViewMatrix.Translate(-matrix->tx(), -matrix->ty());
    m_inverseViewMatrix.Scale(1 / matrix->a(), 1 / matrix->d());
    QGRect visible{};
    float minX = 0, minY = 0;
    m_inverseViewMatrix.TransformRect(QGRect{0, 0, 1024, 768}, visible, minX, minY);
    m_display->SetViewTransform(matrix->a(), matrix->d(), matrix->tx(), matrix->ty(), visible);
}

void CQGEngine::CloseAllAndShutdown()
{
    // The screens hear OnClose while all of them still exist; Shutdown destroys them afterwards.
    for (const std::unique_ptr<CQGScreen>& screen : m_screens)
        screen->OnClose();
    if (m_overlayScreen)
        m_overlayScreen->OnClose();
    Shutdown();
}

void CQGEngine::Shutdown()
{
    // The flags change first, so a Tick or Draw reached during the teardown returns at once.
    m_shuttingDown = true;
    m_suspended = true;
    m_initialised = false;
    // Back to normal cooperation: the device goes before the window it draws into.
    if (m_display)
        m_display->Release(true);

    for (std::unique_ptr<CQGScreen>& screen : m_pendingShowList) {
        // A waiting screen may already be in the fade or dim list as a raw pointer, so it is taken
        // out of both before it is destroyed.
        m_fadeList.Remove(screen.get());
        if (m_fadingInScreen == screen.get())
            m_fadingInScreen = nullptr;
        m_dimList.Remove(screen.get());
        screen.reset();
        g_screenChanged = true;
    }
    m_pendingShowList.clear();
    m_pendingShow = false;

    if (m_timerRunning) {
        if (m_gameWnd && m_gameWnd->m_hwnd)
            qg::platform::KillTimer(m_gameWnd->m_hwnd, kWindowedTimerId);
        m_timerRunning = false;
    }

    // The screens go here, while the sound controller and the resource manager still exist.
    DeleteAllScreens(false);
    m_nextScreen.reset();
    m_fadingInScreen = nullptr;
    m_overlayScreen.reset();
    m_oldOverlayScreen.reset();
    m_switchState = 0;

    if (g_soundOutputOpen) {
        g_soundOutputOpen = false;
        m_sound->CloseOutput();
    }
    m_dimList.RemoveAll();
}

void CQGEngine::Release()
{
    if (m_initialised)
        Shutdown();
    else if (!m_screens.empty() || !m_pendingShowList.empty() || m_nextScreen || m_overlayScreen)
        Shutdown(); // minimised at quit: the screens still go
    g_engineRunning = false;
    // The order follows the raw pointers: sound goes before the manager its file reader uses, the
    // manager before its media object, and the display last because both were built on it.
    m_sound.reset();
    m_resourceManager.reset();
    m_resourceMedia.reset();
    if (m_display) {
        m_display->Shutdown();
        m_display.reset();
    }
}

bool CQGEngine::LoadImageFile(const char* path, int id)
{
    if (!m_resourceManager || !m_display || !path)
        return false;
    uint32_t size = 0;
    uint8_t* data = m_resourceManager->ReadFile(path, &size);
    // The buffer is freed right after this call whether or not an image was made, so the image
    // must not keep pointing into it.
    const bool made = m_display->CreateImage(id, data, size, GetImageFileType(path), -1) != nullptr;
    CQGResourceManager::FreeBuffer(data);
    return made;
}
