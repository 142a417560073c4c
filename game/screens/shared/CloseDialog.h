#pragma once
// How a pushed screen of the game closes itself: the engine's mouse capture and hovered layer
// are released, the top screen fades out over 425 ms, the screen below becomes active again and
// the next frame is drawn. Returns that screen (null when there is none), which a dialog with a
// result then notifies.
#include <functional>
#include <memory>

class CQGHost;
class CQGLayer;
class CQGScreen;

CQGScreen* CloseDialog(CQGHost* engine);

// CloseDialog the first time only: a second press while the dialog fades out closes nothing
// more (closed remembers it).
void CloseDialogOnce(CQGHost* engine, bool& closed);

// Adds a dialog's layer, built from its layer file, to the screen and returns it. A file that
// cannot be read leaves the dialog without buttons to answer or leave by, so a layer that runs
// fallback at its first frame takes its place (saying so on standard error, with outcome) and
// the result is null.
CQGLayer* AddDialogLayer(CQGScreen& screen, std::unique_ptr<CQGLayer> layer, const char* file, const char* outcome,
                         std::function<void()> fallback);
