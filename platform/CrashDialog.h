#pragma once
// The crash dialog, shown by a process of its own (a crashed process shows nothing itself): a
// window with the apology above a read-only, scrolling report and a Close button, laid out to
// fit the screen. Texts are UTF-8; a byte that is not UTF-8 reads as Windows-1252.
#include <functional>
#include <string_view>

namespace qg::platform {

struct CrashDialogRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Bottom() const { return y + height; }
    int Right() const { return x + width; }
};

// The window's client size and, inside it, the message, the report box (its scroll bar at its
// right edge, inside it) and the button.
struct CrashDialogLayout {
    int width = 0, height = 0;
    CrashDialogRect message, report, scrollBar, button;
};

// Lays the dialog out in an area of the desktop (what the window's client may take):
// as wide as kCrashDialogWidth or the area, as tall as the message and a report box of 14 lines
// need or the area allows. A short area shrinks the report box to 3 lines, then the message;
// the button always stays inside. messageLines says how many lines the message takes when
// wrapped to a width.
inline constexpr int kCrashDialogWidth = 660;
CrashDialogLayout LayoutCrashDialog(int areaWidth, int areaHeight, int lineHeight,
                                    const std::function<int(int width)>& messageLines);

// True when a window can be shown: a display is named in the environment and SDL is not told to
// use one that shows nothing (tests, CI).
bool CrashDialogCanShow();

// What a shown dialog was: its place on the desktop and its layout.
struct CrashDialogShown {
    int x = 0, y = 0;
    CrashDialogRect area; // the desktop area it was fitted into
    CrashDialogLayout layout;
};

// Shows the dialog and waits until the player closes it (the button, Enter, Escape or the close
// box); Ctrl+C copies the report. With closeAfterFirstFrame it closes once drawn (for tests).
// False when no window could be made.
bool ShowCrashDialog(std::string_view caption, std::string_view message, std::string_view report,
                     CrashDialogShown* shown = nullptr, bool closeAfterFirstFrame = false);

} // namespace qg::platform
