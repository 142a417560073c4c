#pragma once
// The keyword vocabularies of layer files. Words compare ignoring case. Each parser says what
// an absent (null) or unknown word gives: the vocabulary's own fallback, or the caller's value.
#include <cstdint>

#include "engine/base/CQGXMLElement.h"

// "QUAD_IN" 1 .. "CLASSIC_OUT" 26; absent or unknown: 0 (linear).
int32_t ParseEaseType(const char* word);
// "ALIGN_CENTER" 0 .. "ALIGN_RIGHT_BOTTOM" 8; absent or unknown: 1 (left).
int32_t ParseAlign(const char* word);
// "ANIMATION_MOVE_RANDOM" -1, "..._FORWARD" 0, "..._BACKWARD" 1; else value stays.
void ParseMoveDirection(const char* word, int32_t& value);
// The action attribute ("ANIMATION_LIMIT_REPEAT" 0, "..._REVERSE" 1, "..._STOP" 4, "..._HOLD" 8;
// else value stays), then plus 2 when the flip attribute is "true", with or without an action.
void ParseLimitAction(const CQGXMLElement& element, const char* actionName, const char* flipName, int32_t& value);
// "HORIZONTAL" 0, "VERTICAL" 1; else value stays.
void ParseImageDirection(const char* word, int32_t& value);
// "BLEND_NORMAL" 0, "BLEND_SCREEN" 1; else value stays.
void ParseBlend(const char* word, int32_t& value);
// "RANDOM" false, "ORDERED" true; else value stays.
void ParseTileOrder(const char* word, bool& ordered);
// "X" 1, "Y" 2; else value stays.
void ParseOscillationAxis(const char* word, int32_t& value);
