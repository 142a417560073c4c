#pragma once
// The operating-system services the runtime uses that tests need to replace one at a time:
// the millisecond clock and sleep, the folder lookup, the single-copy lock, message boxes and
// the desktop facts read at start. The defaults forward to the platform layer.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/CQGString.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/runtime/QGWindowMessages.h"

// What a window is created with: a framed window with its outer corner at (x, y) and its outer
// size, a borderless window covering the screen, or a hidden window that is never shown.
struct QGWindowRequest {
    CQGString className;
    CQGString title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    bool hidden = false;
};

struct CQGSystemServices {
    // The 32-bit millisecond clock of every frame and fade (it wraps).
    std::function<uint32_t()> timeGetTime;
    std::function<uint32_t()> getTickCount;
    std::function<void(uint32_t)> sleep;

    // Paths here are in the engine's form (backslashes, Windows-1252).
    std::function<CQGString()> executablePath;
    // The base folder behind a shell folder id; empty when none.
    std::function<CQGString(int folderId)> specialFolderBase;
    std::function<bool(const CQGString& path)> folderExists;
    std::function<void(const CQGString& path)> createFolder;

    // True when this process now holds the one-copy lock named after the title.
    std::function<bool(const CQGString& name)> acquireSingleCopy;
    // Asks the copy holding the lock to restore and raise its window of that class and title;
    // false when none answers.
    std::function<bool(const CQGString& windowClass, const CQGString& title)> raiseRunningCopy;

    // A message box; returns the button pressed (IDOK 1, IDYES 6, IDNO 7).
    std::function<int(QGWindowHandle owner, const CQGString& text, const CQGString& caption, unsigned type)> messageBox;
    std::function<void()> messageBeep;

    std::function<CQGDesktopFacts()> desktopFacts;
    // The four parts of the program's version; false when it has none.
    std::function<bool(uint16_t (&parts)[4])> fileVersion;
    // The display's current refresh rate in Hz, -1 when unknown.
    std::function<int()> refreshRate;

    // Windows and their messages. Both classes are served by CQGWnd::WindowProc.
    std::function<bool(const CQGString& windowClass, const CQGString& hiddenClass)> registerWindowClasses;
    std::function<QGWindowHandle(const QGWindowRequest& request)> createWindow;
    std::function<void(QGWindowHandle window)> destroyWindow;
    std::function<void(QGWindowHandle window, int showCommand)> showWindow;
    std::function<bool(QGWindowHandle window)> isIconic;
    std::function<void(QGWindowHandle window)> setForegroundWindow;
    std::function<void(QGWindowHandle window, unsigned id, unsigned periodMs)> setTimer;
    std::function<void(QGWindowHandle window, unsigned id)> killTimer;
    // The system arrow pointer, and the pointer shown over our windows (0 hides it).
    std::function<uint32_t()> arrowCursor;
    std::function<void(uint32_t cursor)> setCursor;
    // The pointer in the window's client coordinates; false when it cannot be read.
    std::function<bool(QGWindowHandle window, int& x, int& y)> cursorPos;
    // True when the window is the one under the pointer (no other window covers the pointer).
    std::function<bool(QGWindowHandle window)> pointerOverWindow;
    // Mouse messages go to the window until the capture is released.
    std::function<void(QGWindowHandle window)> setCapture;
    std::function<void()> releaseCapture;
    // Takes the next message record; false when none waits.
    std::function<bool(QGMessageRecord& record)> peekMessage;
    // Waits for the next message record.
    std::function<void(QGMessageRecord& record)> getMessage;
    // Queues WM_QUIT with the exit code.
    std::function<void(int exitCode)> postQuitMessage;
    // The default handling of a message no handler took.
    std::function<intptr_t(const QGMessageRecord& record)> defaultWindowProc;
};

CQGSystemServices& SystemServices();
// Finds a compiled-in resource by type name ("TXT", "PNG", "WAVE", "ICON") and id.
bool LookupBuiltInResource(const char* type, int id, const uint8_t** data, size_t* size);
// Puts every service back to the platform's.
void ResetSystemServices();

inline uint32_t QGTimeGetTime() { return SystemServices().timeGetTime(); }

// MessageBox types and results used by the runtime.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
