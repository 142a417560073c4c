#pragma once
// How a pushed screen of the game closes itself: the engine's mouse capture and hovered layer
// are released, the top screen fades out over 425 ms, the screen below becomes active again and
// the next frame is drawn. Returns that screen (null when there is none), which a dialog with a
// result then notifies.
class CQGHost;
class CQGScreen;

CQGScreen* CloseDialog(CQGHost* engine);
