/*
 * Turns direction words into NavigateDirection values and those values into default screen strips.
 * Both functions use one table in which the row index is the enum value, so a new direction needs
 * its row at the matching place.
 */
#include "game/content/CAdventureNavigation.h"

#include <iterator>
#include <strings.h>

namespace {

struct DirectionRow {
    const char* name;
    QGRect strip;
};

// The strips assume a 1024 by 768 screen: the right one is 1024 - 924 = 100 wide, the lower one
// 768 - 648 = 120 high.
const QGRect kLeftStrip{0, 0, 100, 768};
const QGRect kUpStrip{0, 0, 1024, 100};
const QGRect kRightStrip{924, 0, 1024, 768};
const QGRect kDownStrip{0, 648, 1024, 768};
const QGRect kCorner{0, 0, 100, 100};

// In NavigateDirection order.
const DirectionRow kDirections[] = {
    {"LEFT", kLeftStrip},       {"UP", kUpStrip},           {"RIGHT", kRightStrip},     {"DOWN", kDownStrip},
    {"LEFT_UP", kLeftStrip},    {"LEFT_DOWN", kDownStrip},  {"RIGHT_UP", kRightStrip},  {"RIGHT_DOWN", kRightStrip},
    {"ZOOM", kCorner},          {"PUZZLE", kCorner},
};

} // namespace

NavigateDirection ParseNavigateDirection(const char* text)
{
    if (text != nullptr)
        for (int i = 0; i < static_cast<int>(std::size(kDirections)); ++i)
            if (strcasecmp(text, kDirections[i].name) == 0)
                return static_cast<NavigateDirection>(i);
    return NAVIGATE_UP;
}

QGRect GetDefaultNavigationRect(NavigateDirection direction)
{
    const int index = static_cast<int>(direction);
    // An out-of-range value gets the strip of UP, the same fallback as parsing.
    if (index < 0 || index >= static_cast<int>(std::size(kDirections)))
        return kUpStrip;
    return kDirections[index].strip;
}
