/*
 * Builds the transforms of layer file records and frees what the particle records own. Stock items
 * and groups share one scheme: move the pivot to the origin, scale, turn, move back, then shift to
 * the position. Groups can also save their state and later return to it, so the save must come
 * first. A particle engine owns a linked list of emitters, and each emitter owns its key lists.
 */
#include "engine/layers/CQGLayerItem.h"

#include "engine/animation/CQGParticleStateVisual.h"

namespace {

// Negative, so a positive angle in a record turns the opposite way to a positive angle of the
// matrix.
constexpr float kDegreesToRadians = -3.1415927f / 180.0f;

void DeleteKeys(std::vector<CQGParticleStateVisual*>& keys)
{
    for (CQGParticleStateVisual* key : keys)
        delete key;
    keys.clear();
}

} // namespace

void CQGLayerItemStock::BuildTransform(int alignment)
{
    transform = CQGMatrix();
    if (xScale != 1.0f || yScale != 1.0f || rotation != 0) {
        const float halfWidth = static_cast<float>(width) * 0.5f;
        const float halfHeight = static_cast<float>(height) * 0.5f;
        // Alignment 1 keeps the centre in place: at width 100 and scale 2, 0 to 100 becomes -50 to
        // 50, then -100 to 100, then -50 to 150.
        if (alignment == 1)
            transform.Translate(-halfWidth, -halfHeight);
        else if (alignment == 2)
            transform.Translate(halfWidth, halfHeight);
        if (xScale != 1.0f || yScale != 1.0f)
            transform.Scale(xScale, yScale);
        if (rotation != 0)
            transform.Rotate(rotation * kDegreesToRadians);
        if (alignment == 1)
            transform.Translate(halfWidth, halfHeight);
        else if (alignment == 2)
            transform.Translate(-halfWidth, -halfHeight);
    }
    transform.Translate(static_cast<float>(x), static_cast<float>(y));
}

void CQGLayerItemGroup::SetTransform(int pivotX, int pivotY, int x, int y, float xScale, float yScale,
                                     float rotation, int newAlpha)
{
    transform = CQGMatrix();
    if (xScale != 1.0f || yScale != 1.0f || rotation != 0) {
        transform.Translate(static_cast<float>(-pivotX), static_cast<float>(-pivotY));
        if (xScale != 1.0f || yScale != 1.0f)
            transform.Scale(xScale, yScale);
        if (rotation != 0)
            transform.Rotate(rotation * kDegreesToRadians);
        transform.Translate(static_cast<float>(pivotX), static_cast<float>(pivotY));
    }
    transform.Translate(static_cast<float>(x), static_cast<float>(y));
    alpha = newAlpha;
}

void CQGLayerItemGroup::SaveInitialState()
{
    initialVisible = visible;
    initialTransform = transform;
    initialAlpha = alpha;
}

void CQGLayerItemGroup::RestoreInitialState()
{
    visible = initialVisible;
    transform = initialTransform;
    alpha = initialAlpha;
}

CQGLayerItemParticleEmitter::~CQGLayerItemParticleEmitter()
{
    DeleteKeys(visualKeys);
    DeleteKeys(alphaKeys);
    DeleteKeys(scaleKeys);
    DeleteKeys(rotationKeys);
    DeleteKeys(colourKeys);
}

CQGLayerItemParticleEngine::~CQGLayerItemParticleEngine()
{
    while (emitters) {
        // The link is read before the delete, since it goes with the emitter.
        CQGLayerItemParticleEmitter* next = emitters->next;
        delete emitters;
        emitters = next;
    }
}

void CQGLayerItemParticleEngine::AddEmitter(CQGLayerItemParticleEmitter* emitter)
{
    emitter->next = nullptr;
    // Walking the links themselves lets an empty list and a filled one be handled alike.
    CQGLayerItemParticleEmitter** link = &emitters;
    while (*link)
        link = &(*link)->next;
    *link = emitter;
}
