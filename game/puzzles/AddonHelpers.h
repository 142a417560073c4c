#pragma once
// The helpers every puzzle shares: the game's one shuffle, a modulo that never goes negative,
// writing a part's state into the scene and the state table, raising the puzzle's CUSTOM
// events, finding an effect of the host layer and drawing a scaled digit or word centred on a
// point.
#include "engine/base/RandomNumbers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CAdventureObject;
class CGameAdventureAddon;
class CQGAnimationEffect;
class CQGFrameProcessor;
class CQGImage;
class CQGImageText;
class CQGLayer;

// For k = 1 .. n - 1 in order, swaps element k with element RandomNumber() % (k + 1).
template <class T> void ShuffleWithRandomNumbers(std::vector<T>& items)
{
    for (size_t k = 1; k < items.size(); ++k) {
        const size_t j = static_cast<size_t>(RandomNumber()) % (k + 1);
        if (j != k)
            std::swap(items[k], items[j]);
    }
}

// a mod m in 0 .. m - 1 (m above 0).
int PositiveModulo(int a, int m);
// a mod m in [0, m) (m above 0).
float PositiveModulo(float a, float m);

// The item in the player's hand, -1 when none or without an inventory bar.
int32_t GetHeldItem(const CGameAdventureAddon& addon);
// The object's current state (when the scene has the object) and the state table's entry of
// the id.
void SetObjectState(CGameAdventureAddon& addon, CAdventureObject* object, int32_t id, int32_t state);
// The object's position offset (when the scene has the object) and the profile's stored position
// of the id.
void SetObjectPosition(CGameAdventureAddon& addon, CAdventureObject* object, int32_t id, int32_t x, int32_t y);
// Raises CUSTOM on the id with the item in hand; when it reports a change, or always with
// refreshAlways, re-applies the state to the scene; a change also marks the frame for redraw.
// Returns what the event reported.
bool RaiseCustomEvent(CGameAdventureAddon& addon, int32_t id, bool refreshAlways = false);
// The host layer's frame processor of the id, null when none or without a layer.
CQGFrameProcessor* FindHostFrameProcessor(CGameAdventureAddon& addon, int32_t id);
// Starts the host layer's animation (sprite or effect) of the id; nothing when it has none.
void StartHostAnimation(CGameAdventureAddon& addon, int32_t id);
// A new effect at the end of the layer's processors, showing the image of imageId (or the owned
// image when given) by its top left corner at (x, y), with the keyframes given as rows of
// duration ms, alpha and visible (0 or 1); it deletes itself when done. Not yet started.
CQGAnimationEffect* AddKeyframedEffect(CQGLayer& layer, int32_t id, int32_t imageId, std::unique_ptr<CQGImage> image,
                                       int x, int y, const int (*rows)[3], int count);
// Draws text centred on (x, y), scaled by (sx, sy) about its centre, glyph by glyph into the
// image (onto the layer when image is null), at alpha 255.
void DrawScaledCentredText(CQGImageText& font, CQGLayer* layer, CQGImage* image, const char* text, int x, int y,
                           float sx, float sy);
