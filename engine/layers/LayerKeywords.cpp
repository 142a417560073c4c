/*
 * Turns words from layer files into numbers by searching small constant tables. The parsers share
 * Lookup, which writes the result only on a match, so the value set before the call is what a
 * missing or unknown word yields. ParseEaseType and ParseAlign set a fixed one; the others keep
 * the caller's, which must therefore be initialised.
 */
#include "engine/layers/LayerKeywords.h"

#include <strings.h>

#include "engine/base/XMLAttributes.h"

namespace {

struct Keyword {
    const char* word;
    int32_t value;
};

// Success is the return value, not a special number, because the tables hold 0 and -1 as real
// values.
template <size_t N>
bool Lookup(const Keyword (&table)[N], const char* word, int32_t& value)
{
    if (word == nullptr)
        return false;
    for (const Keyword& k : table)
        if (strcasecmp(word, k.word) == 0) {
            value = k.value;
            return true;
        }
    return false;
}

// 0 is not in the table, so a result of 0 means that no word matched.
constexpr Keyword kEaseTypes[] = {
    {"QUAD_IN", 1},       {"QUAD_OUT", 2},       {"QUAD_INOUT", 3},       {"CUBIC_IN", 4},
    {"CUBIC_OUT", 5},     {"CUBIC_INOUT", 6},    {"QUART_IN", 7},         {"QUART_OUT", 8},
    {"QUART_INOUT", 9},   {"QUINT_IN", 10},      {"QUINT_OUT", 11},       {"QUINT_INOUT", 12},
    {"EXPON_IN", 13},     {"EXPON_OUT", 14},     {"EXPON_INOUT", 15},     {"CIRC_IN", 16},
    {"CIRC_OUT", 17},     {"CIRC_INOUT", 18},    {"SINE_IN", 19},         {"SINE_OUT", 20},
    {"SINE_INOUT", 21},   {"OVERSHOOT_IN", 22},  {"OVERSHOOT_OUT", 23},   {"OVERSHOOT_INOUT", 24},
    {"CLASSIC_IN", 25},   {"CLASSIC_OUT", 26},
};

constexpr Keyword kAligns[] = {
    {"ALIGN_CENTER", 0},    {"ALIGN_LEFT", 1},      {"ALIGN_RIGHT", 2},
    {"ALIGN_TOP", 3},       {"ALIGN_BOTTOM", 4},    {"ALIGN_LEFT_TOP", 5},
    {"ALIGN_RIGHT_TOP", 6}, {"ALIGN_LEFT_BOTTOM", 7}, {"ALIGN_RIGHT_BOTTOM", 8},
};

constexpr Keyword kMoveDirections[] = {
    {"ANIMATION_MOVE_RANDOM", -1}, {"ANIMATION_MOVE_FORWARD", 0}, {"ANIMATION_MOVE_BACKWARD", 1}};

// Each value leaves the 2 free, so ParseLimitAction can add the flip without turning one action
// into another.
constexpr Keyword kLimitActions[] = {{"ANIMATION_LIMIT_REPEAT", 0},
                                     {"ANIMATION_LIMIT_REVERSE", 1},
                                     {"ANIMATION_LIMIT_STOP", 4},
                                     {"ANIMATION_LIMIT_HOLD", 8}};

constexpr Keyword kImageDirections[] = {{"HORIZONTAL", 0}, {"VERTICAL", 1}};
constexpr Keyword kBlends[] = {{"BLEND_NORMAL", 0}, {"BLEND_SCREEN", 1}};
constexpr Keyword kTileOrders[] = {{"RANDOM", 0}, {"ORDERED", 1}};
constexpr Keyword kAxes[] = {{"X", 1}, {"Y", 2}};

} // namespace

int32_t ParseEaseType(const char* word)
{
    int32_t value = 0;
    Lookup(kEaseTypes, word, value);
    return value;
}

int32_t ParseAlign(const char* word)
{
    int32_t value = 1;
    Lookup(kAligns, word, value);
    return value;
}

void ParseMoveDirection(const char* word, int32_t& value) { Lookup(kMoveDirections, word, value); }

void ParseLimitAction(const CQGXMLElement& element, const char* actionName, const char* flipName, int32_t& value)
{
    // REVERSE with the flip gives 1 + 2 = 3, and HOLD with it gives 10. Without an action the 2 is
    // added to the caller's value, which should not already contain the flip.
    Lookup(kLimitActions, element.GetAttribute(actionName), value);
    if (IsAttributeTrue(element, flipName))
        value += 2;
}

void ParseImageDirection(const char* word, int32_t& value) { Lookup(kImageDirections, word, value); }

void ParseBlend(const char* word, int32_t& value) { Lookup(kBlends, word, value); }

void ParseTileOrder(const char* word, bool& ordered)
{
    // The bool goes through an integer because Lookup writes an int32_t; ordered changes only on a
    // match.
    int32_t value = ordered ? 1 : 0;
    if (Lookup(kTileOrders, word, value))
        ordered = value == 1;
}

void ParseOscillationAxis(const char* word, int32_t& value) { Lookup(kAxes, word, value); }
