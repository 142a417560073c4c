/*
 * Holds the state names and converts between them and their numbers, both for content files and
 * for the condition language. One table serves parsing, naming and the constants, so a name
 * changed here changes in all three.
 */
#include "game/content/ObjectState.h"

#include "engine/base/ConditionAttribute.h"

#include <cstring>

namespace {

// The index is the state's value, so the order must match ObjectState; "TRUE" sits at 26, where
// STATE_TRUE is.
constexpr const char* kStateNames[kObjectStateCount] = {
    "UNDEFINED",     "COUNTER_1",     "COUNTER_2",   "COUNTER_3",     "COUNTER_4",     "COUNTER_5",
    "COUNTER_6",     "COUNTER_7",     "COUNTER_8",   "COUNTER_9",     "VISIBLE",       "VISIBLE_POSITION",
    "VISIBLE_ROTATE", "INVISIBLE",    "ACTIVE",      "ACTIVE_INFO",   "ACTIVE_ZOOM",   "ACTIVE_PUZZLE",
    "ACTIVE_TALK",   "ACTIVE_CAMERA", "ACTIVE_POINT", "ACTIVE_HIDDEN", "ACTIVE_POSITION", "ACTIVE_ROTATE",
    "INVENTORY",     "UTILIZED",      "TRUE",        "FALSE",
};

int FindStateName(const char* text)
{
    if (text == nullptr)
        return -1;
    for (int i = 0; i < kObjectStateCount; ++i)
        if (std::strcmp(text, kStateNames[i]) == 0)
            return i;
    return -1;
}

} // namespace

ObjectState ParseObjectState(const char* text)
{
    const int value = FindStateName(text);
    return value < 0 ? UNDEFINED : static_cast<ObjectState>(value);
}

const char* GetObjectStateName(int32_t value)
{
    // A negative value turns into a huge unsigned one, so a single test rejects it together with
    // 28 and up.
    if (static_cast<uint32_t>(value) >= static_cast<uint32_t>(kObjectStateCount))
        return "";
    return kStateNames[value];
}

bool IsObjectStateName(const char* text) { return FindStateName(text) >= 0; }

std::map<CQGString, int32_t> GetObjectStateConstants()
{
    std::map<CQGString, int32_t> constants;
    for (int i = 0; i < kObjectStateCount; ++i)
        constants[CQGString(kStateNames[i])] = i;
    // This is added by hand because -1 has no place in an array indexed from 0.
    constants[CQGString("NOTHING")] = kNothing;
    return constants;
}

void InstallConditionNames()
{
    SetConditionConstants(GetObjectStateConstants());
    SetConditionGlobals({CQGString("HELD"), CQGString("SCENE")});
}
