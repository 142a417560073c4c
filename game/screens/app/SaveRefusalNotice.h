#pragma once
// A save that the disk refused is told to the player once a session: the notice of
// "Data\NotifySaveFailed.xml" opens above the screen, and play goes on when it is closed.
class CQGHost;

inline constexpr const char* kSaveFailedNotice = "Data\\NotifySaveFailed.xml";

// Opens the notice when a save was refused (or the save folder cannot be used) and the player
// has not been told yet. Screens call it when they have come up, after the saves of the screen
// before them.
void TellRefusedSave(CQGHost* host);
