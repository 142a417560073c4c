/*
 * Derives an object's visibility, drawing transform and screen bounds from its state and stored
 * position. The two fields of m_position serve as a pixel offset in position states, while the
 * first holds the bits of a float angle in rotation states, so the state must be tested before
 * they are read. Rotation states rely on matrices cached by UpdateRotationMatrix, which has to run
 * again after the angle, rectangle or pivot changes.
 */
#include "game/content/CAdventureObject.h"

#include "game/content/SceneNumbers.h"

#include "engine/display/CQGBitMask.h"
#include "game/content/ObjectState.h"

#include <bit>
#include <numbers>

namespace {

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

} // namespace

CAdventureObject::CAdventureObject() = default;
CAdventureObject::~CAdventureObject() = default;

bool CAdventureObject::IsActive() const { return IsActiveState(m_state); }

bool CAdventureObject::IsParentVisible() const { return m_parentObject == nullptr || m_parentObject->IsVisible(); }

bool CAdventureObject::IsVisible() const
{
    if (m_mask)
        return false;
    if (m_parentPopup != nullptr && m_parentPopup->m_state != VISIBLE)
        return false;
    if (!IsVisibleState(m_state) && !IsActiveState(m_state))
        return false;
    // This climbs the chain of parent objects, so one hidden ancestor hides everything below it;
    // the chain must end in null.
    return IsParentVisible();
}

// A stored angle that is not a number (a damaged save) turns nothing.
float CAdventureObject::GetAngle() const { return FiniteSceneNumber(std::bit_cast<float>(m_position.first)); }

void CAdventureObject::GetTransform(CQGMatrix& matrix) const
{
    // The cached matrix already contains the move to the screen, so no translation by the
    // rectangle is added.
    if (IsRotationState(m_state)) {
        matrix = m_drawMatrix;
        return;
    }
    matrix = CQGMatrix();
    if (IsPositionState(m_state))
        matrix.Translate(static_cast<float>(m_rect.left + ClampSceneCoordinate(m_position.first)),
                         static_cast<float>(m_rect.top + ClampSceneCoordinate(m_position.second)));
    else
        matrix.Translate(static_cast<float>(m_rect.left), static_cast<float>(m_rect.top));
}

void CAdventureObject::GetScreenRect(QGRect& rect) const
{
    rect = m_rect;
    if (IsPositionState(m_state)) {
        // Offsets from a save are clamped like the file's coordinates, so the sums stay in range.
        const int32_t dx = ClampSceneCoordinate(m_position.first), dy = ClampSceneCoordinate(m_position.second);
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    } else if (IsRotationState(m_state)) {
        // m_drawMatrix expects picture coordinates, so the screen rectangle is first shifted to
        // put its corner at the origin.
        CQGMatrix local;
        local.Translate(static_cast<float>(-m_rect.left), static_cast<float>(-m_rect.top));
        CQGMatrix turned;
        CQGMatrix::Multiply(turned, m_drawMatrix, local);
        float minX = 0, minY = 0;
        turned.TransformRect(m_rect, rect, minX, minY);
    }
}

void CAdventureObject::UpdateRotationMatrix(float extraDegrees)
{
    const float angle = GetAngle();
    const float centreX = static_cast<float>(m_rect.left) + m_pivot.x;
    const float centreY = static_cast<float>(m_rect.top) + m_pivot.y;
    m_drawMatrix = CQGMatrix();
    // The pivot goes to the origin, the turn follows, then the pivot returns to its screen place.
    // With the corner at (200, 100) and pivot (30, 40), picture point (30, 40) lands on (230, 140)
    // at any angle.
    m_drawMatrix.Translate(-m_pivot.x, -m_pivot.y);
    m_drawMatrix.Rotate(Radians(-angle));
    if (extraDegrees != 0)
        m_drawMatrix.Rotate(Radians(-extraDegrees));
    m_drawMatrix.Translate(centreX, centreY);
    m_hitMatrix = CQGMatrix();
    // Undoes the stored turn about the same centre. The result is still in screen coordinates, so
    // the rectangle's corner must be subtracted to get a picture pixel.
    m_hitMatrix.Translate(-centreX, -centreY);
    m_hitMatrix.Rotate(Radians(angle));
    m_hitMatrix.Translate(centreX, centreY);
}
