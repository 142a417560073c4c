#pragma once
// What layers, widgets, frame processors, screens and the game's own classes may ask of the
// engine core. The engine implements it; everything below the runtime, and the game, reaches
// the engine through a CQGHost (CQGLayer::GetHost, CQGScreen::GetHost, GetEngineHost) and
// never through the engine's fields. Window thread only.
#include <cstdint>
#include <memory>

#include "engine/base/QGGeometry.h"

class CQGDisplay;
class CQGImage;
class CQGLayer;
class CQGMatrix;
class CQGResourceManager;
class CQGScreen;
class CQGSoundController;
class CQGString;
struct CQGImageInfo;

class CQGHost {
public:
    // --- Services. Each is owned by the engine and lives from its construction to its
    // Release; none is null in between.
    virtual CQGDisplay* GetDisplay() const = 0;
    virtual CQGSoundController* GetSound() const = 0;
    virtual CQGResourceManager* GetResourceManager() const = 0;

    // --- Clocks.
    // The game clock in ms, taken once per frame (paused spans left out); layer clocks,
    // effects and timers all read it.
    virtual int GetGameTime() const = 0;
    // The target length of a frame in ms; always above 0.
    virtual int GetFramePeriod() const = 0;
    // Where the active-time clock starts (a timeGetTime value); spans while the application is
    // inactive are left out, so timeGetTime minus it is the time played.
    virtual uint32_t GetActiveTimeBase() const = 0;
    // Nested pause (true) and resume (false) of the game clock; an unmatched resume is ignored.
    virtual void PauseClock(bool pause) = 0;
    // While set, deactivating the application pauses the game clock and the voice-over, and
    // activating it resumes them (cut scenes set it). Off at start.
    virtual void SetPauseWhileInactive(bool on) = 0;
    virtual bool GetPauseWhileInactive() const = 0;

    // --- Input registrations. Each list is walked newest first; a layer joins each list once
    // (adding it again changes nothing), and leaves every list when it is destroyed.
    virtual void AddHoverLayer(CQGLayer* layer) = 0;
    virtual void AddMouseButtonLayer(CQGLayer* layer) = 0;
    virtual void AddMouseMoveLayer(CQGLayer* layer) = 0;
    virtual void AddKeyDownLayer(CQGLayer* layer) = 0;
    virtual void AddCharLayer(CQGLayer* layer) = 0;
    // The layer's Update runs every frame from now on.
    virtual void AddUpdateLayer(CQGLayer* layer) = 0;
    // A layer being torn down leaves every list its flags name, and no capture, hover or drag
    // points at it afterwards.
    virtual void ForgetLayer(CQGLayer* layer) = 0;

    // --- Capture and hover.
    // While a layer holds the capture every button message goes to it, wherever the pointer is.
    virtual CQGLayer* GetCaptureLayer() const = 0;
    virtual void SetCaptureLayer(CQGLayer* layer) = 0;
    // Clears the capture and tells the layer that held it through OnCaptureLost.
    virtual void ReleaseCapture() = 0;
    // The layer the pointer is over, as the last pointer move found it; null when none.
    virtual CQGLayer* GetHoveredLayer() const = 0;
    // Forgets the hovered layer without telling it; the next pointer move finds it afresh.
    // A screen that closes itself releases the capture and clears the hovered layer.
    virtual void ClearHoveredLayer() = 0;
    // After the next draw the pointer's position is replayed as a move, so hover and cursor
    // follow a screen that changed under a still pointer.
    virtual void RequestMouseRedispatch() = 0;
    // The pointer in logical 1024 x 768 pixels (no view transform). outside: a window's pointer
    // is off the picture; in full screen only with check set and wide screen on.
    virtual void GetCursorPosition(QGPoint& point, bool& outside, bool check) const = 0;

    // --- Drag.
    // Makes the layer the drag layer (the capture is released first). Mode bits: 1 moves the
    // layer with the pointer within the rectangle, 2 reports the pointer as OnDrag, 4 reports
    // it clamped to the rectangle. The next left-button release ends it with OnDragEnd.
    virtual void BeginDrag(CQGLayer* layer, int mode, int left, int top, int right, int bottom) = 0;
    // Ends a drag without OnDragEnd; a layer may end its own drag so.
    virtual void EndDrag() = 0;
    virtual CQGLayer* GetDragLayer() const = 0;

    // --- The pointer's shape.
    // Shows a CQGCursorKind now (any other value shows the arrow).
    virtual void SetCursor(int kind) = 0;
    // The arrow, and the cursor lock cleared.
    virtual void ResetCursor() = 0;
    // While locked, hovering keeps the cursor as it is; a layer that sets a kind of its own
    // locks it, ResetCursor unlocks it.
    virtual void SetCursorLock(bool locked) = 0;
    virtual bool IsCursorLocked() const = 0;

    // --- Clipboard.
    // The clipboard's text; false when it holds none (out is then unchanged).
    virtual bool GetClipboardText(CQGString& out) = 0;
    // False when the clipboard cannot be set.
    virtual bool SetClipboardText(const char* text) = 0;

    // --- Screens. A screen handed to these becomes the engine's: the engine creates it (Create)
    // and deletes it after its OnClose.
    // Replaces the whole stack: a global fade out, every screen closed and deleted, the new one
    // created and faded in.
    virtual void SwitchScreen(std::unique_ptr<CQGScreen> screen) = 0;
    // Releases capture and hover, deactivates the top screen (dimmed when asked), creates the
    // screen and stacks it, fading it in over 425 ms when asked. Opaque screens hide those below.
    virtual bool PushScreen(std::unique_ptr<CQGScreen> screen, bool transparent, bool dim, bool fadeIn) = 0;
    // Clears hover and capture and fades the top screen out (deleted once faded); returns the
    // screen below, which the caller activates (CQGScreen::SetActive), or null.
    virtual CQGScreen* CloseTopScreen() = 0;
    // Closes and deletes the top screen at once; returns the new top screen or null.
    virtual CQGScreen* RemoveTopScreen() = 0;
    // CloseTopScreen, then the new screen is created and pushed transparent, fading in; the
    // screen below is left as it is.
    virtual void ReplaceTopScreen(std::unique_ptr<CQGScreen> screen) = 0;
    // Deactivates the top screen that is not closing, dimming it when asked.
    virtual void DeactivateTopScreen(bool dim) = 0;
    // The topmost stacked screen that is not fading out, or null.
    virtual CQGScreen* GetTopScreen() const = 0;
    // The one screen drawn above the stack (null: none); the previous one is closed and
    // deleted at the next draw.
    virtual void SetOverlayScreen(std::unique_ptr<CQGScreen> screen) = 0;
    virtual CQGScreen* GetOverlayScreen() const = 0;
    // An inactive screen that dims: its dimming grows each frame until it is done.
    virtual void AddDimmedScreen(CQGScreen* screen) = 0;

    // --- The whole picture.
    // A scale-and-translate matrix every drawing goes through (its inverse maps the pointer
    // back), or null to clear it.
    virtual void SetViewTransform(const CQGMatrix* matrix) = 0;
    // The view matrix last set; identity when none was.
    virtual const CQGMatrix& GetViewMatrix() const = 0;

    // --- Options. Each stores its setting; the display switches reopen the display with the
    // game clock stopped. A failed reopen shows the display error and asks the application to
    // quit (false); a switch the desktop cannot take changes nothing and returns true.
    virtual bool SetFullScreen(bool fullScreen) = 0;
    // False when the display cannot draw in 3D at all.
    virtual bool SetHardwareAcceleration(bool on) = 0;
    virtual bool SetWideScreen(bool on) = 0;
    virtual bool SetCustomCursor(bool on) = 0;
    // Volumes 0..100, stored as settings and applied to the sound controller.
    virtual void SetSoundsVolume(int volume) = 0;
    virtual void SetMusicVolume(int volume) = 0;
    virtual void SetVoiceOverVolume(int volume) = 0;
    // The game's own pause of the voice-over; nothing when no sound output is open.
    virtual void PauseVoiceOver(bool pause) = 0;

    // --- Images.
    // Reads an image file (archive, then disk; an engine path) and registers it with the display
    // under the id; true when an image was made or the id held one already.
    virtual bool LoadImageFile(const char* path, int id) = 0;
    // Size, depth and colour key of a registered image; zeroes for an unknown id.
    virtual void GetImageInfo(int imageId, CQGImageInfo& info) = 0;

protected:
    CQGHost() = default;
    ~CQGHost() = default;
};

// The running engine, for code that has no layer or screen at hand (a processor not yet
// attached, a process-wide helper): set when the engine core starts, cleared when it is
// released; null before and after.
CQGHost* GetEngineHost();
void SetEngineHost(CQGHost* host);

// The display a layer draws on and finds its images in: its host's, else (no layer, or one not
// attached yet) the running engine's; null when neither lives.
CQGDisplay* DisplayOf(const CQGLayer* layer);
// That display's image of the id, or null.
CQGImage* DisplayImageOf(const CQGLayer* layer, int id);
