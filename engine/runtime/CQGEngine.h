#pragma once
// The engine core: one object, a member of the application, reached everywhere through
// g_engine. It owns the display, the sound controller and every screen on its stack, keeps
// the clocks and the input lists, and runs one frame per pass of the message loop.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGPtrList.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"

class CQGDisplay;
class CQGResourceManager;
class CQGEngineResourceMedia;
class CQGSoundController;
class CQGScreen;
class CQGLayer;
class CQGHiddenWnd;
class CQGGameWnd;
struct CQGImageInfo;
class CQGString;

class CQGEngine final : public CQGHost {
public:
    // Creates the sound controller, the display and the resource manager with its media; the
    // sound controller reads its files through the manager. The engine-running flag is set.
    CQGEngine();
    CQGEngine(const CQGEngine&) = delete;
    CQGEngine& operator=(const CQGEngine&) = delete;
    // Frees the storage of the screen vectors only; Release has freed the rest.
    ~CQGEngine();

    // Opens the display, the sound output, the name registry and the archives, then starts the
    // clocks; false when the display could not be opened (its error box has been shown).
    // A period of -1 follows the refresh rate.
    bool Init(CQGHiddenWnd* hiddenWnd, CQGGameWnd* gameWnd, bool fullScreen, int requestedPeriod);
    // One frame: update, draw, pacing.
    void Tick();
    // The update part of a frame at the game time given (Tick reads it off the clock); the
    // game time then reads so until the next update.
    void Update(int gameTime, int elapsed);
    // Sets the game time's reading until the next frame: for stepping layers and effects
    // without a running clock (tests, benchmarks).
    void SetGameTime(int gameTime) { m_gameTime = gameTime; }
    void Draw(bool forcePresent);
    // Presents without drawing.
    void Present();
    // Nested pause and resume of the game clock.
    void PauseClock(bool pause) override;
    void SetAppActive(bool active);
    void OnWindowSizeChanged(unsigned sizeType);
    void OnDisplayChange(unsigned bits, unsigned width, unsigned height);
    // A scale-and-translate matrix over the whole picture, or null to clear it.
    void SetViewTransform(const CQGMatrix* matrix) override;
    // OnClose of every stacked screen (bottom to top) and the overlay screen, then Shutdown.
    void CloseAllAndShutdown();
    void Shutdown();
    // The last step of the application's shutdown: deletes the services.
    void Release();

    // --- Display modes, option switches and services (CQGEngineDisplayModes.cpp).
    // Opens the display in the given mode, with the retry chain when asked, then derives the
    // frame period, the windowed-mode timer and the corner icon; negative on failure.
    int32_t SetDisplayMode(bool fullScreen, bool recreateWindow, bool allowFallbacks);
    // The option switches reopen the display with the game clock stopped. A failed reopen shows
    // the display error and asks the application to quit (false). A switch the desktop cannot
    // take (full screen on a portrait desktop without 3D, a window on a desktop that cannot show
    // one) changes nothing and returns true.
    bool SetFullScreen(bool fullScreen) override;
    // False when the display cannot draw in 3D at all.
    bool SetHardwareAcceleration(bool on) override;
    bool SetWideScreen(bool on) override;
    bool SetCustomCursor(bool on) override;
    // Volumes 0..100; each is stored as the setting and reaches the sound controller.
    void SetSoundsVolume(int volume) override;
    void SetMusicVolume(int volume) override;
    void SetVoiceOverVolume(int volume) override;
    // The game's own pause of the voice-over.
    void PauseVoiceOver(bool pause) override;
    // The engine's pause for deactivation and switches; it never resumes a pause of the game.
    void PauseVoiceOverForApp(bool pause);
    // Size, depth and colour key (red | green << 8 | blue << 16) of a registered image; zeroes
    // for an id that is none.
    void GetImageInfo(int imageId, CQGImageInfo& info) override;
    // Fills the gutters of a registered image's frame sheet of rows x columns frames.
    void PadFrameGutters(int imageId, int rows, int columns);
    static constexpr unsigned kWindowedTimerId = 36211;
    static constexpr int kCursorHandleCount = 18;

    // Reads an image file through the resource manager (archive, then disk) and registers it
    // with the display under the id, without a colour key; true when an image was made (or
    // the id already held one).
    bool LoadImageFile(const char* path, int id) override;

    // The screen stack. Screens handed to these become the engine's.
    void SwitchScreen(std::unique_ptr<CQGScreen> screen) override;
    bool PushScreen(std::unique_ptr<CQGScreen> screen, bool transparent, bool dim, bool fadeIn) override;
    // Fades the top screen out; the new top screen (the caller reactivates it) or null.
    CQGScreen* CloseTopScreen() override;
    // Deletes the top screen at once; the new top screen or null.
    CQGScreen* RemoveTopScreen() override;
    void ReplaceTopScreen(std::unique_ptr<CQGScreen> screen) override;
    void DeactivateTopScreen(bool dim) override;
    void SetOverlayScreen(std::unique_ptr<CQGScreen> screen) override;
    void AddDimmedScreen(CQGScreen* screen) override;
    // Deletes every stacked screen, top first, after its OnClose when asked.
    void DeleteAllScreens(bool withOnClose);
    // The topmost stacked screen that is not fading out, or null.
    CQGScreen* GetTopScreen() const override;

    // Input from the game window.
    void OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags);
    void OnChar(unsigned ch, unsigned repeat, unsigned keyFlags);
    void OnMouseMove(unsigned flags, int x, int y);
    void OnLButtonDown(unsigned flags, int x, int y);
    void OnLButtonDblClk(unsigned flags, int x, int y);
    void OnLButtonUp(unsigned flags, int x, int y);
    void OnRButtonDown(unsigned flags, int x, int y);
    void OnRButtonDblClk(unsigned flags, int x, int y);
    void OnRButtonUp(unsigned flags, int x, int y);

    // The input lists; walks run newest first.
    void AddHoverLayer(CQGLayer* layer) override;
    void AddMouseButtonLayer(CQGLayer* layer) override;
    void AddMouseMoveLayer(CQGLayer* layer) override;
    void AddKeyDownLayer(CQGLayer* layer) override;
    void AddCharLayer(CQGLayer* layer) override;
    void AddUpdateLayer(CQGLayer* layer) override;
    // A layer being torn down: no capture, hover or drag may point at it afterwards.
    void ForgetLayer(CQGLayer* layer) override;
    // Window pixels to the logical 1024 x 768 screen, then through the view inverse when asked.
    void WindowToLogical(int& x, int& y, bool applyView) const;
    // The pointer in logical pixels (no view transform) and whether it is outside the play area.
    void GetCursorPosition(QGPoint& point, bool& outside, bool check) const override;
    // Mode bits: 1 move the layer, 2 report the pointer, 4 report it clamped to the rectangle.
    void BeginDrag(CQGLayer* layer, int mode, int left, int top, int right, int bottom) override;

    // The pointer.
    void LoadCursors();
    void SetCursor(int kind) override;
    // Shows the arrow and clears the cursor lock.
    void ResetCursor() override;
    // Places the engine-drawn picture for the coming present.
    void UpdateEngineCursor();
    bool IsEngineDrawnCursor() const;

    // The clipboard's text; false when it holds none (out is then unchanged) or cannot be set.
    bool GetClipboardText(CQGString& out) override;
    bool SetClipboardText(const char* text) override;

    // --- The rest of the host interface (CQGHost.h says what each does).
    CQGDisplay* GetDisplay() const override { return m_display.get(); }
    CQGSoundController* GetSound() const override { return m_sound.get(); }
    CQGResourceManager* GetResourceManager() const override { return m_resourceManager.get(); }
    int GetGameTime() const override { return m_gameTime; }
    int GetFramePeriod() const override { return m_framePeriod > 0 ? m_framePeriod : 1; }
    uint32_t GetActiveTimeBase() const override { return m_activeTimeBase; }
    void SetPauseWhileInactive(bool on) override { m_pauseWhileInactive = on; }
    bool GetPauseWhileInactive() const override { return m_pauseWhileInactive; }
    CQGLayer* GetCaptureLayer() const override { return m_captureLayer; }
    void SetCaptureLayer(CQGLayer* layer) override { m_captureLayer = layer; }
    void ReleaseCapture() override;
    CQGLayer* GetHoveredLayer() const override { return m_hoveredLayer; }
    void ClearHoveredLayer() override { m_hoveredLayer = nullptr; }
    void RequestMouseRedispatch() override { m_mouseRedispatch = true; }
    void EndDrag() override;
    CQGLayer* GetDragLayer() const override { return m_dragLayer; }
    void SetCursorLock(bool locked) override { m_cursorLock = locked; }
    bool IsCursorLocked() const override { return m_cursorLock; }
    CQGScreen* GetOverlayScreen() const override { return m_overlayScreen.get(); }
    const CQGMatrix& GetViewMatrix() const override { return m_viewMatrix; }

    bool IsInitialised() const { return m_initialised; }
    bool IsSuspended() const { return m_suspended; }
    bool IsRunning() const { return m_initialised && !m_suspended; }
    // Cleared on a power suspend, set on resume: no frame draws while it is cleared.
    void SetDrawingEnabled(bool on) { m_drawingEnabled = on; }

    // The stacked screens, bottom first; pushed and switched-to screens join at the next draw.
    int GetScreenCount() const { return static_cast<int>(m_screens.size()); }
    CQGScreen* GetScreen(int index) const { return m_screens[static_cast<size_t>(index)].get(); }
    int GetPendingScreenCount() const { return static_cast<int>(m_pendingShowList.size()); }

    // The bookkeeping as it stands, for inspection (tests, diagnostics): a copy, so changing it
    // changes nothing.
    struct State {
        bool shuttingDown, followRefresh, paused, drawingEnabled, minimised, appActive;
        int pauseDepth;
        uint32_t clockBase, lastPresentTime, lastFrameTime, activeTimeBase, inactiveSince;
        bool mouseRedispatch, pointerOutside;
        int switchState; // 0 none, 1 fading out, 2 switching now, 3 fading in
        int switchValue; // 255 clear .. 0 black
        int vblankNesting, modeChangeCount;
        int fadingScreens, dimmedScreens;
        bool switchScreenHeld; // a switch's screen waits to be built or to end its fade-in
        bool timerRunning, forcePresent, voicePausedByEngine;
        uint32_t cursors[kCursorHandleCount];
        int engineCursorKind;
        bool systemCursorShown, cursorSuppressed, cornerIconEnabled;
        int presentCounter, contentVersion;
        int bufferVersions[2];
        CQGMatrix inverseViewMatrix;
    };
    State Inspect() const;

private:
    // Each list keeps its members' flags: joining twice or leaving a list one is not in
    // changes nothing.
    static void JoinList(CQGPtrList<CQGLayer>& list, CQGLayer* layer, CQGLayer::List which);
    static void LeaveList(CQGPtrList<CQGLayer>& list, CQGLayer* layer, CQGLayer::List which);
    // The timing log's moments of a present.
    void NotePresent();
    uint32_t Now() const;
    void BeginSwitch();
    void EndSwitchFade();
    void ShowScreen(std::unique_ptr<CQGScreen> screen);
    void DeleteMarkedScreens();
    void DrawScreenStack();
    // The owner of a stacked or pending screen, taken out of its list; null when neither holds it.
    std::unique_ptr<CQGScreen> TakeScreen(CQGScreen* screen);
    void NotifyHover(unsigned flags, bool hovered);
    void MoveDragLayer(int x, int y);
    void RaiseVerticalBlankNesting();
    void LowerVerticalBlankNesting();
    bool IsFadingOut(const CQGScreen* screen) const;
    void BeginBuildingScreen();
    void EndBuildingScreen();
    void CreateScreen(CQGScreen* screen);
    void CloseAndDelete(std::unique_ptr<CQGScreen> screen);
    bool CornerIconUsable() const;
    bool WalkButtons(unsigned message, unsigned flags, int x, int y, bool doubleClickOnly);
    void OnButton(unsigned message, unsigned flags, int x, int y);
    void OnDoubleClick(unsigned message, unsigned downMessage, unsigned flags, int x, int y);
    void SetWindowCursor(uint32_t cursor);
    // The engine-drawn picture's place and image (-1 none) for the display's next present.
    void PlaceDisplayCursor(const QGRect& rect, int imageId);
    // Takes the engine-drawn picture off the screen now.
    void EraseDisplayCursor();
    void OpenSwitchBracket();
    void CloseSwitchBracket();
    bool FailSwitch(int32_t result);
    // Makes the game window again when asked (or when the desktop cannot show one framed),
    // opens the display in it with the settings and stores what the display changed of them.
    int32_t OpenDisplay(bool fullScreen, bool keepDesktopDepth, bool recreateWindow);
    void StoreDisplaySettings();
    int RefreshRate() const;
    // Sets a display setting and reopens the display in the current mode inside the bracket.
    bool ReopenWithSetting(bool& setting, bool on);
    void HideSystemCursorIfEngineDrawn();

    // The voice-over was paused by PauseVoiceOverForApp, which may resume it.
    bool m_voicePausedByEngine = false;
    // Nesting of display-mode switches under way; no frame runs while it is above 0.
    int m_modeChangeCount = 0;
    bool m_shuttingDown = false;
    std::unique_ptr<CQGDisplay> m_display;
    std::unique_ptr<CQGSoundController> m_sound;
    std::unique_ptr<CQGResourceManager> m_resourceManager;
    // The resource manager's images, fonts and streams; deleted after the manager.
    std::unique_ptr<CQGEngineResourceMedia> m_resourceMedia;

    int m_framePeriod = 60;
    bool m_followRefresh = false;
    bool m_suspended = true;
    bool m_initialised = false;
    bool m_paused = false;
    bool m_drawingEnabled = true;

    int m_pauseDepth = 0;
    uint32_t m_pauseStart = 0;
    bool m_minimised = false;
    uint32_t m_clockBase = 0;
    uint32_t m_lastPresentTime = 0;
    uint32_t m_lastFrameTime = 0;
    uint32_t m_activeTimeBase = 0;
    uint32_t m_inactiveSince = 0;
    int m_gameTime = 0;

    CQGHiddenWnd* m_hiddenWnd = nullptr;
    CQGGameWnd* m_gameWnd = nullptr;
    bool m_appActive = true;

    CQGLayer* m_captureLayer = nullptr;
    CQGLayer* m_hoveredLayer = nullptr;
    CQGLayer* m_nextHoveredLayer = nullptr;
    bool m_mouseRedispatch = false;
    int m_lastMouseX = 9999;
    int m_lastMouseY = 9999;
    int m_mouseMoveCount = 0;
    bool m_swallowNextButtonUp = false;
    CQGLayer* m_dragLayer = nullptr;
    int m_dragMode = 0;
    QGRect m_dragRect{};
    QGPoint m_dragCursorStart{};
    QGPoint m_dragLayerStart{};
    QGPoint m_dragLayerPosition{};
    QGPoint m_lastClampedPoint{};
    bool m_overCorner = false;
    unsigned m_mouseFlags = 0;
    bool m_pointerOutside = false;
    CQGPtrList<CQGLayer> m_hoverList;
    CQGPtrList<CQGLayer> m_mouseButtonList;
    CQGPtrList<CQGLayer> m_mouseMoveList;
    CQGPtrList<CQGLayer> m_keyDownList;
    CQGPtrList<CQGLayer> m_charList;
    CQGPtrList<CQGLayer> m_updateList;

    std::vector<std::unique_ptr<CQGScreen>> m_screens; // bottom first
    std::unique_ptr<CQGScreen> m_overlayScreen;
    // A replaced overlay, deleted at the next draw.
    std::unique_ptr<CQGScreen> m_oldOverlayScreen;
    CQGPtrList<CQGScreen> m_dimList;
    CQGPtrList<CQGScreen> m_fadeList;
    bool m_pendingShow = false;
    // Created screens that join the stack at the next draw.
    std::vector<std::unique_ptr<CQGScreen>> m_pendingShowList;
    int m_switchState = 0; // 0 none, 1 fading out, 2 switch now, 3 fading in
    int m_switchValue = 255;
    // The screen a running switch builds once the picture is black.
    std::unique_ptr<CQGScreen> m_nextScreen;
    // The screen a switch built, until its fade-in ends.
    CQGScreen* m_fadingInScreen = nullptr;
    bool m_skipFirstFadeStep = false;
    int m_vblankNesting = 0;
    bool m_savedVblank = false;

    bool m_timerRunning = false;
    bool m_forcePresent = true;
    bool m_cursorLock = false;
    uint32_t m_cursors[kCursorHandleCount] = {};
    int m_engineCursorKind = 1;
    bool m_systemCursorShown = false;
    bool m_cursorSuppressed = false;

    int m_presentCounter = 0;
    // The type of the screen whose switch fade just ended, noted at the next present.
    const char* m_shownScreenType = nullptr;
    int m_contentVersion = 0;
    int m_bufferVersions[2] = {9999, 9999};

    bool m_pauseWhileInactive = false;
    bool m_cornerIconEnabled = true;

    CQGMatrix m_viewMatrix;
    CQGMatrix m_inverseViewMatrix;
};

// The mouse flags held now: 1 left, 2 right, 4 Shift, 8 Ctrl, 16 middle.
unsigned GetMouseButtonFlags();
// The switch-to-window icon's rectangle in full screen.
const QGRect& GetCornerRect();

// The one engine core, set at the end of CQGEngine::Init.
extern CQGEngine* g_engine;
// Set by the engine's constructor, cleared by Release: the message loop polls and ticks.
extern bool g_engineRunning;
// The result of opening the sound output.
extern bool g_soundOutputOpen;
// Whether Direct3D rendering was active right after the display first opened.
extern bool g_direct3DAtStart;

// The error box of a display code; the display, when given, is released and held closed while
// the box is up.
void ShowDisplayError(int32_t code, CQGDisplay* display);

// Small services of the game, through g_engine.
void PlaySoundEffect(int soundId);
// Stores the sounds volume and applies it (0 while sounds are off).
void SetSoundEffectsVolume(int volume);
// Fades the music out over the milliseconds and stops it, when music is on.
void StopMusic(int fadeMs);
// Loads an image file of the program folder (a leading backslash is dropped) under the id;
// false when no image was made.
bool LoadImageFileAsId(const char* path, int id);
