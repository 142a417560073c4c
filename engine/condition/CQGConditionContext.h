#pragma once
// What a condition evaluates against: the state table, the condition globals and the object
// positions, each keyed by resource name id. Reading never inserts into the maps.
#include <cstdint>
#include <map>
#include <utility>

// An object's position: first is x (or, for a rotating object, its angle as the bits of a
// 32-bit float), second is y.
using CQGConditionPosition = std::pair<int32_t, int32_t>;

enum CQGConditionAttributeKind : int32_t {
    ATTRIBUTE_R = 0,
    ATTRIBUTE_X = 1,
    ATTRIBUTE_Y = 2,
};

struct CQGConditionContext {
    CQGConditionContext(const std::map<int32_t, int32_t>& variableMap, const std::map<int32_t, int32_t>& globalMap,
                        const std::map<int32_t, CQGConditionPosition>& attributeMap)
        : variables(variableMap), globals(globalMap), attributes(attributeMap)
    {
    }

    const std::map<int32_t, int32_t>& variables;
    const std::map<int32_t, int32_t>& globals;
    const std::map<int32_t, CQGConditionPosition>& attributes;

    // The state or counter of id; 0 when the table has none, so "never set" reads as state 0.
    int32_t ReadVariable(int32_t id) const;
    // The global's value; -1 when absent (the game's "nothing" for the item in hand).
    int32_t ReadGlobal(int32_t id) const;
    // X and Y as stored; R is the angle rounded half away from zero. 0 when the object has no
    // position or the kind is unknown.
    int32_t ReadAttribute(int32_t id, int32_t kind) const;

    // The word that stores an angle in first.
    static int32_t AngleWord(float degrees);
};
