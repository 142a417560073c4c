#pragma once
// Codes that game layers and screens send one another through OnNotify.
enum GameMessage : int {
    // The select-player dialog chose a player: (343, 0, BTN_OK, 0, 0).
    MSG_PLAYER_CHOSEN = 343,
    // From a cut scene's caption layer to its screen, as sender and event both: the captions
    // are over (368), the player asked to skip (369).
    MSG_CUTSCENE_OVER = 368,
    MSG_CUTSCENE_SKIP = 369,
    // An event-table action for a scene layer: (525, 0, action type, const EventAction*, 0).
    MSG_RUN_EVENT_ACTION = 525,
    // A dialog's answer to the screen below it: (631, 0, the button, the caller's tag, 0).
    MSG_DIALOG_RESULT = 631,
    // A tip closed by a click on the spot it points at: (tag, 0, 632, 0 or the packed point, 0).
    MSG_TIP_CLOSED = 632,
};
