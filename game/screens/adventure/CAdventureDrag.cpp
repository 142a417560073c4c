/*
 * Tracks one object from pick-up to drop. Begin records the pointer and returns the limits for it,
 * Follow turns pointer positions into a shift or an angle, and Drop combines that with the stored
 * position and ends the drag. The object's state decides whether it moves or turns.
 */
#include "game/screens/adventure/CAdventureDrag.h"

#include <cmath>
#include <cstring>

#include "game/content/CAdventureObject.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/content/ObjectState.h"

namespace {

// A press released sooner than this after the pick-up is a click: the object is carried.
constexpr int kCarryClickMs = 300;
// The play area a dragged object stays in.
constexpr int kDragLeft = 5;
constexpr int kDragTop = 5;
constexpr int kDragRight = 1019;
constexpr int kDragBottom = 718;
constexpr float kPi = 3.14159265358979323846f;

// Into [0, 360).
float NormalizeAngle(float degrees)
{
    // Negative input is lifted first because fmod keeps the sign: -30 becomes 330, and 750 becomes
    // 30.
    while (degrees < 0.0f)
        degrees += 360.0f;
    degrees = std::fmod(degrees, 360.0f);
    // A tiny negative input can round up to exactly 360.
    return degrees >= 360.0f ? 0.0f : degrees;
}

float PointerAngle(const CAdventureObject& object, int x, int y)
{
    // The pivot is relative to the top left corner of the object's rectangle.
    const float px = static_cast<float>(object.m_rect.left) + object.m_pivot.x;
    const float py = static_cast<float>(object.m_rect.top) + object.m_pivot.y;
    return std::atan2(static_cast<float>(y) - py, static_cast<float>(x) - px) * 180.0f / kPi;
}

} // namespace

const QGRect& CAdventureDrag::Begin(CAdventureObject& object, int x, int y, int now)
{
    m_startX = x;
    m_startY = y;
    m_startTime = now;
    m_dx = m_dy = 0;
    m_angle = 0.0f;
    m_object = &object;
    const QGRect& r = object.m_rect;
    if (IsRotationState(object.m_state)) {
        m_startAngle = NormalizeAngle(PointerAngle(object, x, y));
        m_clamp = QGRect{kDragLeft, kDragTop, kDragRight, kDragBottom};
    } else {
        const int ox = object.m_position.first;
        const int oy = object.m_position.second;
        // These limits hold the pointer, not the object. With position 0, a rectangle from 100 to
        // 200 and a press at x = 150, the pointer may go from 55 to 969, which puts the left edge
        // at 5 or the right edge at 1019.
        m_clamp = QGRect{x - ox - r.left + kDragLeft, y - oy - r.top + kDragTop, x - ox - r.right + kDragRight,
                         y - oy - r.bottom + kDragBottom};
        // An object larger than the play area cannot move along that axis at all.
        if (m_clamp.left > m_clamp.right)
            m_clamp.left = m_clamp.right = x;
        if (m_clamp.top > m_clamp.bottom)
            m_clamp.top = m_clamp.bottom = y;
    }
    return m_clamp;
}

// A release after 299 ms is a click, one after 300 ms is not.
bool CAdventureDrag::IsClick(int now) const { return now - m_startTime < kCarryClickMs; }

float CAdventureDrag::GetAngle(int x, int y) const
{
    if (!m_object)
        return 0.0f;
    // Normalizing keeps a turn across zero whole: from 350 to 10 is -340, which becomes 20.
    return NormalizeAngle(PointerAngle(*m_object, x, y) - m_startAngle);
}

bool CAdventureDrag::Follow(int x, int y)
{
    if (!m_object)
        return false;
    if (IsPositionState(m_object->m_state)) {
        const int dx = x - m_startX;
        const int dy = y - m_startY;
        if (dx == m_dx && dy == m_dy)
            return false;
        m_dx = dx;
        m_dy = dy;
        return true;
    }
    if (IsRotationState(m_object->m_state)) {
        const float angle = GetAngle(x, y);
        if (angle == m_angle)
            return false;
        m_angle = angle;
        m_object->UpdateRotationMatrix(m_angle);
        return true;
    }
    return false;
}

CQGConditionPosition CAdventureDrag::Drop(int x, int y, CQGConditionPosition stored, CGameAdventureAddon* puzzle)
{
    // Call during a drag only, since m_object must be set.
    CAdventureObject& object = *m_object;
    if (IsRotationState(object.m_state)) {
        // A turn's angle is stored as the float's bits in the first half.
        float previous = 0.0f;
        std::memcpy(&previous, &stored.first, sizeof previous);
        // The turn adds to the stored angle: 300 plus 90 gives 30.
        float angle = NormalizeAngle(previous + GetAngle(x, y));
        if (puzzle)
            puzzle->OnObjectRotated(object.m_id, angle);
        std::memcpy(&stored.first, &angle, sizeof angle);
    } else if (IsPositionState(object.m_state)) {
        // The shift is the one the last Follow saw; x and y matter only for a turn.
        int32_t px = stored.first + m_dx;
        int32_t py = stored.second + m_dy;
        if (puzzle)
            puzzle->OnObjectMoved(object.m_id, px, py);
        stored = CQGConditionPosition{px, py};
    }
    m_object = nullptr;
    m_dx = m_dy = 0;
    m_angle = 0.0f;
    return stored;
}
