#pragma once
// One object of an adventure scene and the zoom view (popup) it may belong to: where its image
// lies, its state from the profile and what that state makes of its drawing: the position states
// draw it at a stored offset, the rotation states turn it about its pivot by a stored angle.
// Nesting in the scene file gives an object a parent popup (shown only inside that zoom view)
// and a parent object (shown only while that one is visible).
#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"
#include "engine/condition/CQGConditionContext.h"

#include <cstdint>
#include <memory>

class CQGAnimationEffect;
class CQGBitMask;

// A zoom view of the scene; VISIBLE means open.
struct CAdventurePopup {
    int32_t m_id = -1;
    int32_t m_x = 0; // kept from the file; drawing places the view by its first object
    int32_t m_y = 0;
    int32_t m_state = 0;
};

class CAdventureObject {
public:
    CAdventureObject();
    virtual ~CAdventureObject();
    CAdventureObject(const CAdventureObject&) = delete;
    CAdventureObject& operator=(const CAdventureObject&) = delete;

    // The state is one of ACTIVE .. ACTIVE_ROTATE.
    bool IsActive() const;
    // Drawn and shown: its popup (if any) is open, its parent object (if any) is visible, its
    // state is a visible or active one, and it is no mask.
    bool IsVisible() const;
    // No parent object, or the parent object is visible.
    bool IsParentVisible() const;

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
    bool m_mask = false;     // never drawn nor visible, but hit by the shape of its image
    CQGVector2 m_pivot{};    // turning point relative to the top left corner
    CQGConditionPosition m_position{0, 0}; // offset, or the angle's float bits in first
    bool m_infoSeen = false; // an ACTIVE_INFO object's text was read
    CQGMatrix m_drawMatrix;
    CQGMatrix m_hitMatrix;
    std::unique_ptr<CQGBitMask> m_hitMask; // made on first use by the drop test
    CQGAnimationEffect* m_glint = nullptr; // the scene layer's sparkle on it; not owned
    int32_t m_glowId = -1;
    int32_t m_glowX = 0;
    int32_t m_glowY = 0;
    CAdventurePopup* m_parentPopup = nullptr;
    CAdventureObject* m_parentObject = nullptr;
};
