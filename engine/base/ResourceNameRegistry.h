#pragma once
// The process-wide two-way map between resource names (BTN_CONTINUE, IDR_WAVE_BUTTON_CLICK, ...)
// and integer resource ids. The game's generated table fills it at start-up with fixed ids; any
// other name gets a fresh id from 65536 upwards the first time it is asked for, so such ids differ
// between runs and only names are written to files. Names compare byte for byte (case-sensitive).
// Used on the window thread only.
#include "engine/base/CQGString.h"

#include <cstdint>
#include <map>

constexpr int32_t kNoResourceId = -1;
// Ids of the generated table stay below this; fresh ids start here.
constexpr int32_t kFirstFreshResourceId = 65536;

// The engine's own fixed entries, entered after the game's table.
constexpr int32_t IDR_WAVE_BUTTON_CLICK = 200;
constexpr int32_t IDS_3DHARDWARE_CONFIRM = 201;

// null or "": -1. A known name: its id. Any other name: the next fresh id, entered both ways.
int32_t GetResourceId(const char* name);

// The id of a name already entered (by the table or an earlier GetResourceId), or -1; never
// enters the name.
int32_t FindResourceId(const char* name);

// Enters name -> id and id -> name, overwriting what either held. When the name had another id
// before, that id's reverse entry is removed, so GetResourceName never answers a stale name.
void SetResourceId(int32_t id, const char* name);

// The name entered for id, or "" for an unknown id.
CQGString GetResourceName(int32_t id);

// Takes the next fresh id without a name (images registered without one use this).
int32_t TakeFreshResourceId();

// The game's generated table: enters every identifier name with its fixed id.
using CQGResourceIdTableFill = void (*)(std::map<CQGString, int32_t>& table);

// The game installs its table before the engine starts; without one only the engine's entries
// are made.
void SetResourceIdTableFill(CQGResourceIdTableFill fill);

// Start-up fill: the game's table in ascending name order, then the engine's two entries, which
// win over table entries of the same name.
void FillResourceNameRegistry();

// Empties both maps and restarts the fresh ids at 65536 (tests only; a run never shrinks it).
void ResetResourceNameRegistry();
