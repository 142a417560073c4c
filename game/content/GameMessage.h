#pragma once
// Codes that game layers and screens send one another through OnNotify.
enum GameMessage : int {
    // An event-table action for a scene layer: (525, 0, action type, const EventAction*, 0).
    MSG_RUN_EVENT_ACTION = 525,
    // A dialog's answer to the screen below it: (631, 0, the button, the caller's tag, 0).
    MSG_DIALOG_RESULT = 631,
};
