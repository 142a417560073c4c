#pragma once
// Where a click takes an object of a hidden-object scene: the first point of its rectangle (on a
// 3-pixel lattice) that the scene's own hit test gives to it, as a player finds a spot of the
// picture to click. Shared by the tests that drive hidden-object scenes.
#include <functional>
#include <optional>

#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CXMLGameScene.h"

// A point may also have to pass free(x, y): not under a layer over the scene, say.
inline std::optional<QGPoint> PointTakenBy(CQGLayer& layer, CXMLGameScene& scene, const CSceneObject& object,
                                           const CPopupScene* popup = nullptr,
                                           const std::function<bool(int, int)>& free = nullptr)
{
    const QGRect& r = object.m_rect;
    for (int y = r.top; y < r.bottom; y += 3)
        for (int x = r.left; x < r.right; x += 3)
            if (scene.HitTest(layer, popup, x, y) == &object && (!free || free(x, y)))
                return QGPoint{x, y};
    return std::nullopt;
}
