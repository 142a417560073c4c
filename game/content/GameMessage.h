#pragma once
// Codes that game layers and screens send one another through OnNotify.
enum GameMessage : int {
    // An event-table action for a scene layer: (525, 0, action type, const EventAction*, 0).
    MSG_RUN_EVENT_ACTION = 525,
};
