#pragma once
// An exit of an adventure scene: a screen rectangle that leads to another scene, to an adventure
// scene or to a hidden-object scene, open while its condition holds. The direction chooses the
// cursor and caption offset and, when the file gives no coordinates, the strip of the screen it
// covers.
#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "game/content/ContentCondition.h"

#include <cstdint>

enum NavigateDirection : int32_t {
    NAVIGATE_LEFT = 0,
    NAVIGATE_UP = 1,
    NAVIGATE_RIGHT = 2,
    NAVIGATE_DOWN = 3,
    NAVIGATE_LEFT_UP = 4,
    NAVIGATE_LEFT_DOWN = 5,
    NAVIGATE_RIGHT_UP = 6,
    NAVIGATE_RIGHT_DOWN = 7,
    NAVIGATE_ZOOM = 8,
    NAVIGATE_PUZZLE = 9,
};

// "LEFT" .. "PUZZLE" ignoring case; any other text, or none, is UP.
NavigateDirection ParseNavigateDirection(const char* text);
// The strip a direction covers without coordinates: the diagonal directions share the strips of
// LEFT, DOWN and RIGHT.
QGRect GetDefaultNavigationRect(NavigateDirection direction);

// What was last announced of an exit, so that NAV_ACTIVE and NAV_INACTIVE are raised only on a
// change, also across visits.
enum NavigationAnnouncement : int32_t {
    NAV_ANNOUNCED_NOTHING = 0,
    NAV_ANNOUNCED_ACTIVE = 1,
    NAV_ANNOUNCED_INACTIVE = 2,
};

struct CAdventureNavigation {
    QGRect m_rect{};
    NavigateDirection m_direction = NAVIGATE_UP;
    CQGString m_destination;    // the scene code it leads to
    bool m_isAdventure = false; // else it leads to a hidden-object scene
    bool m_enabled = false;     // the last value of the condition
    CContentCondition m_condition;
    int32_t m_lastAnnounced = NAV_ANNOUNCED_NOTHING;
};
