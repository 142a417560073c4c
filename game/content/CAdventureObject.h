#pragma once
// One object of an adventure scene: where its image lies, its state from the profile and what
// that state makes of its drawing: the position states draw it at a stored offset, the rotation
// states turn it about its pivot by a stored angle.
#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"
#include "engine/condition/CQGConditionContext.h"

#include <cstdint>

class CAdventureObject {
public:
    virtual ~CAdventureObject() = default;

    // The matrix the image is drawn with: a translation to the rectangle's corner, moved by the
    // stored offset for the position states; the rotation matrix for the rotation states.
    void GetTransform(CQGMatrix& matrix) const;
    // The screen rectangle the object covers: moved by the offset for the position states, the
    // bounds of the turned image for the rotation states, else the rectangle itself.
    void GetScreenRect(QGRect& rect) const;
    // Rebuilds the drawing matrix from the stored angle, turned further by extraDegrees (a drag
    // in progress), and the hit matrix (without the extra angle), which maps a screen point back
    // into the unturned image.
    void UpdateRotationMatrix(float extraDegrees);
    // The stored angle of a rotation state, in degrees.
    float GetAngle() const;

    int32_t m_id = -1;
    int32_t m_imageId = -1;
    QGRect m_rect{};         // left, top from the scene file; right, bottom from the image size
    int32_t m_state = 0;     // ObjectState, copied from the profile
    CQGVector2 m_pivot{};    // turning point relative to the top left corner
    CQGConditionPosition m_position{0, 0}; // offset, or the angle's float bits in first
    CQGMatrix m_drawMatrix;
    CQGMatrix m_hitMatrix;
};
