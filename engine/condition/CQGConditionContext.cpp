#include "engine/condition/CQGConditionContext.h"

#include <bit>
#include <cstdint>

int32_t CQGConditionContext::ReadVariable(int32_t id) const
{
    auto it = variables.find(id);
    return it == variables.end() ? 0 : it->second;
}

int32_t CQGConditionContext::ReadGlobal(int32_t id) const
{
    auto it = globals.find(id);
    return it == globals.end() ? -1 : it->second;
}

int32_t CQGConditionContext::ReadAttribute(int32_t id, int32_t kind) const
{
    auto it = attributes.find(id);
    if (it == attributes.end())
        return 0;
    switch (kind) {
    case ATTRIBUTE_X:
        return it->second.first;
    case ATTRIBUTE_Y:
        return it->second.second;
    case ATTRIBUTE_R: {
        // In double, so that an angle just below a half does not round up through the sum.
        double angle = std::bit_cast<float>(it->second.first);
        double rounded = angle >= 0.0 ? angle + 0.5 : angle - 0.5;
        // The conversion of a NaN or an out-of-range angle gives what the hardware gives.
        if (!(rounded > -2147483649.0 && rounded < 2147483648.0))
            return INT32_MIN;
        return int32_t(rounded);
    }
    default:
        return 0;
    }
}

int32_t CQGConditionContext::AngleWord(float degrees)
{
    return std::bit_cast<int32_t>(degrees);
}
