/*
 * Bounds numbers on their way in: each reader fetches an attribute, then passes the value through
 * the matching clamp before it reports success.
 */
#include "game/content/SceneNumbers.h"

#include <algorithm>
#include <cmath>

#include "engine/base/XMLAttributes.h"

int32_t ClampSceneCoordinate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, -kSceneCoordinateLimit, kSceneCoordinateLimit));
}

float FiniteSceneNumber(float value)
{
    // Tested before the clamp, since NaN compares false with both limits and would come through
    // unchanged; infinity also gives 0, not the limit.
    if (!std::isfinite(value))
        return 0.0f;
    const float limit = static_cast<float>(kSceneCoordinateLimit);
    return std::clamp(value, -limit, limit);
}

bool ReadSceneCoordinate(const CQGXMLElement& element, const char* name, int32_t& value)
{
    if (!ReadIntAttribute(element, name, value))
        return false;
    value = ClampSceneCoordinate(value);
    return true;
}

bool ReadSceneFloat(const CQGXMLElement& element, const char* name, float& value)
{
    if (!ReadFloatAttribute(element, name, value))
        return false;
    value = FiniteSceneNumber(value);
    return true;
}
