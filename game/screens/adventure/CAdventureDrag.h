#pragma once
// The drag of a draggable object of an adventure scene: a position object follows the pointer
// inside the play area, a rotation object turns about its pivot with it. A press released
// within 300 ms is a click that carries the object until the next press. Where the object is
// put down is worked out from the position the profile holds for it.
#include <cstdint>

#include "engine/base/QGGeometry.h"
#include "engine/condition/CQGConditionContext.h"

class CAdventureObject;
class CGameAdventureAddon;

class CAdventureDrag {
public:
    // Picks the object up under the pointer at (x, y) at time now (ms); returns the rectangle
    // the pointer is held in while it drags.
    const QGRect& Begin(CAdventureObject& object, int x, int y, int now);
    // The object being dragged or carried; null when none.
    CAdventureObject* GetObject() const { return m_object; }
    const QGRect& GetClamp() const { return m_clamp; }
    // How far a position object has followed the pointer from the pick-up.
    QGPoint GetShift() const { return QGPoint{m_dx, m_dy}; }
    // True when a release at time now ends a click (the object is then carried).
    bool IsClick(int now) const;
    // Moves or turns the object with the pointer; true when it changed.
    bool Follow(int x, int y);
    // The pointer's angle about the object's pivot since the pick-up, in [0, 360).
    float GetAngle(int x, int y) const;
    // The angle of the last turn Follow saw.
    float GetLastAngle() const { return m_angle; }
    // Puts the object down with the pointer at (x, y): the position to store in place of the
    // stored one (the puzzle, when there is one, hears the move or the turn first). The drag ends.
    CQGConditionPosition Drop(int x, int y, CQGConditionPosition stored, CGameAdventureAddon* puzzle);

private:
    CAdventureObject* m_object = nullptr;
    int m_startTime = 0;
    int m_startX = 0;
    int m_startY = 0;
    float m_angle = 0.0f;
    int m_dx = 0;
    int m_dy = 0;
    float m_startAngle = 0.0f;
    QGRect m_clamp{};
};
