#pragma once
// What the adventure scene model asks of the layer that shows it: picture sizes and shapes, the
// drawing of objects, pictures rendered into images, the layer's frame processors and the
// sparkles on active objects. The scene layer implements it over its own content; tests
// implement it over small synthetic pictures. Window thread only.
//
// The model keeps pointers to the glints a view made. A view that goes away makes every model
// it made glints for forget them, so no model outlives a layer with pointers into it.
#include "engine/base/CQGMatrix.h"
#include "engine/base/QGGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAdventureObject;
class CQGAnimationEffect;
class CQGBitMask;
class CQGFrameProcessor;
class CQGImage;
class CXMLAdventure;

struct CAdventureImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

class CAdventureSceneView {
public:
    CAdventureSceneView();
    // Every model bound to this view forgets the glints it holds.
    virtual ~CAdventureSceneView();
    CAdventureSceneView(const CAdventureSceneView&) = delete;
    CAdventureSceneView& operator=(const CAdventureSceneView&) = delete;

    // --- Pictures, by image id as the layer resolves it (a registered image, or a packed cell
    // of its content).
    // The picture's size; 0 x 0 when the layer knows none.
    virtual CAdventureImageSize GetImageSize(int32_t imageId) = 0;
    // Alpha above 10 at the picture-local point or within radius of it; false when unknown.
    virtual bool HitTestImage(int32_t imageId, int x, int y, int radius) = 0;
    // A 1-bit mask of the pixels with alpha above 100; null when the picture is unknown.
    virtual std::unique_ptr<CQGBitMask> CreateHitMask(int32_t imageId) = 0;
    // A new 32-bit image holding a copy of the picture, at its size; null when unknown.
    virtual std::unique_ptr<CQGImage> CreateImageCopy(int32_t imageId) = 0;
    // Draws the picture into target through matrix (image coordinates) at alpha.
    virtual void DrawImageIntoImage(CQGImage& target, int32_t imageId, const CQGMatrix& matrix, int alpha) = 0;

    // --- Drawing the scene (layer coordinates).
    // An object at its top left corner (x, y); the layer may let its puzzle draw it instead.
    virtual void DrawSceneObject(const CAdventureObject& object, int x, int y) = 0;
    // A picture through matrix at alpha.
    virtual void DrawImage(int32_t imageId, const CQGMatrix& matrix, int alpha) = 0;

    // --- The layer's frame processors: the first with the id, or null.
    virtual CQGFrameProcessor* FindFrameProcessor(int32_t id) = 0;

    // --- Glints: effects the layer owns. Create makes one over the screen rectangle of an
    // object picture (null when the layer has none to give), placed and waiting to show; Show
    // moves it to a rectangle that differs from its own (with a new sparkle point) and starts it
    // again when it is not running, has played out or is fading; Hide stops what is chained to
    // it and lets it fade out, keeping it for reuse.
    virtual CQGAnimationEffect* CreateGlint(const QGRect& rect, int32_t imageId) = 0;
    virtual void ShowGlint(CQGAnimationEffect& glint, const QGRect& rect, int32_t imageId) = 0;
    virtual void HideGlint(CQGAnimationEffect& glint) = 0;

private:
    friend class CXMLAdventure;
    // Models that hold glints of this view; kept by CXMLAdventure.
    std::vector<CXMLAdventure*> m_glintModels;
};
