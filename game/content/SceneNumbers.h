#pragma once
// Numbers of scene files and saves, kept where the scene's integer arithmetic (rectangles grown
// by a picture's size, moved by an offset, turned through a matrix) cannot overflow: coordinates
// are clamped to a range far outside any screen, and an angle or pivot that is not a finite
// number counts as 0.
#include <cstdint>

#include "engine/base/CQGXMLElement.h"

inline constexpr int32_t kSceneCoordinateLimit = 1 << 20;

int32_t ClampSceneCoordinate(int64_t value);
// Not finite gives 0; otherwise clamped like a coordinate.
float FiniteSceneNumber(float value);

// ReadIntAttribute and ReadFloatAttribute, then the above.
bool ReadSceneCoordinate(const CQGXMLElement& element, const char* name, int32_t& value);
bool ReadSceneFloat(const CQGXMLElement& element, const char* name, float& value);
