#pragma once
// One action of the event table for the scene layers: what an Action command holds, and what
// each registered layer receives as notification MSG_RUN_EVENT_ACTION (sender 525, code 0,
// first argument the type, second argument a pointer to a copy that is valid during the call).
// Copied by value wherever it travels.
#include "engine/base/CQGString.h"
#include "game/content/EventVocabulary.h"

#include <cstdint>

struct EventAction {
    int32_t type = ACTION_SHOW_TEXT;
    CQGString value;     // Value, or the display text of Display / DisplayID
    int32_t id = -1;     // ItemID, else ID
    int32_t x = 0;
    int32_t y = 0;
    int32_t rotation = 0;
    float scale = 1.0f;
    bool notify = false; // raise the matching end event when the action finishes
    int32_t delay = 0;   // DelayMS
    bool mustFinish = false;
    bool lockInventory = false;
    bool captureClicks = false;
};
