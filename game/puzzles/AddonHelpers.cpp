/*
 * Joins the puzzles to their surroundings: the host's scene and state table, the inventory bar,
 * the layer's animations and the font. The setters write a scene object and the stored entry
 * together, so the two stay in step, and RaiseCustomEvent then lets the game react to what was
 * written. Host, bar, layer and object pointers may be null, and the part that needs the missing
 * one is skipped.
 */
#include "game/puzzles/AddonHelpers.h"

#include "engine/animation/CQGAnimation.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/CQGMatrix.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/content/EventVocabulary.h"

#include <algorithm>
#include <cmath>
#include <vector>

int PositiveModulo(int a, int m)
{
    // The remainder takes the sign of a: -1 % 6 is -1, and adding 6 gives 5.
    const int r = a % m;
    return r < 0 ? r + m : r;
}

float PositiveModulo(float a, float m)
{
    float r = std::fmod(a, m);
    if (r < 0)
        r += m;
    // A tiny negative remainder can round up to m itself when m is added, as -1e-9f + 360.0f gives
    // 360.0f; that counts as 0 to keep the result below m.
    return r >= m ? 0.0f : r;
}

int32_t GetHeldItem(const CGameAdventureAddon& addon)
{
    return addon.m_inventoryBar ? addon.m_inventoryBar->GetHeldItem() : -1;
}

void SetObjectState(CGameAdventureAddon& addon, CAdventureObject* object, int32_t id, int32_t state)
{
    // The two writes are independent: an object missing from the scene still gets its stored
    // state, and an id of -1 changes the object alone.
    if (object)
        object->m_state = state;
    if (addon.m_host && id != -1)
        addon.m_host->SetState(id, state);
}

void SetObjectPosition(CGameAdventureAddon& addon, CAdventureObject* object, int32_t id, int32_t x, int32_t y)
{
    if (object)
        object->m_position = CQGConditionPosition{x, y};
    if (addon.m_host && id != -1)
        addon.m_host->SetPosition(id, CQGConditionPosition{x, y});
}

bool RaiseCustomEvent(CGameAdventureAddon& addon, int32_t id, bool refreshAlways)
{
    if (!addon.m_host)
        return false;
    const bool changed = addon.m_host->FireEvent(EVENT_CUSTOM, id, GetHeldItem(addon));
    // Refreshed after the event, so that the scene takes up the states the event has set. A
    // refresh forced by refreshAlways does not set the redraw flag; a caller that needs it sets it
    // itself, as CAddonCoinFlip::TestSolved does.
    if (changed || refreshAlways)
        addon.m_host->RefreshScene();
    if (changed)
        g_needsRedraw = true;
    return changed;
}

CQGFrameProcessor* FindHostFrameProcessor(CGameAdventureAddon& addon, int32_t id)
{
    CQGLayer* layer = addon.m_host ? addon.m_host->GetLayer() : nullptr;
    return layer ? layer->FindFrameProcessor(id) : nullptr;
}

void StartHostAnimation(CGameAdventureAddon& addon, int32_t id)
{
    // A null processor fails both casts, so an unknown id does nothing.
    CQGFrameProcessor* processor = FindHostFrameProcessor(addon, id);
    if (auto* sprite = dynamic_cast<CQGAnimation*>(processor))
        sprite->Start();
    else if (auto* effect = dynamic_cast<CQGAnimationEffect*>(processor))
        effect->Start();
}

CQGAnimationEffect* AddKeyframedEffect(CQGLayer& layer, int32_t id, int32_t imageId, std::unique_ptr<CQGImage> image,
                                       int x, int y, const int (*rows)[3], int count)
{
    auto owned = std::make_unique<CQGAnimationEffect>();
    owned->SetId(id);
    owned->SetAlignment(5); // placed by its top left corner
    owned->SetOffset(x, y);
    // The effect takes over the image, so the unique_ptr has to let go of it here.
    if (image)
        owned->SetImagePointer(image.release(), true);
    else
        owned->SetImageId(imageId, nullptr);
    // A negative count is raised to 0 first; cast to size_t as it is, it would ask for an enormous
    // vector.
    std::vector<CQGKeyframe> keys(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        keys[i].duration = rows[i][0];
        keys[i].alpha = rows[i][1];
        keys[i].visible = rows[i][2] != 0;
    }
    owned->SetKeyframes(std::move(keys));
    owned->SetDeleteWhenDone(true);
    // The layer owns the effect from here on. Because it is deleted when done, the returned
    // pointer must not be used after the effect has ended.
    return layer.AddFrameProcessor(std::move(owned), true);
}

void DrawScaledCentredText(CQGImageText& font, CQGLayer* layer, CQGImage* image, const char* text, int x, int y,
                           float sx, float sy)
{
    if (!text || (!layer && !image))
        return;
    // Offset by minus half the text's size, then scaled, then moved to the point.
    CQGMatrix matrix;
    // For a text 40 wide and 20 high, scaled by 2 at (100, 50), the top left corner goes from
    // (-20, -10) to (-40, -20) to (60, 30), which leaves the centre on the point.
    matrix.Translate(-static_cast<float>(font.MeasureWidth(text)) / 2.0f, -static_cast<float>(font.lineHeight) / 2.0f);
    matrix.Scale(sx, sy);
    matrix.Translate(static_cast<float>(x), static_cast<float>(y));
    // Without an image, into whatever the font draws into now.
    const CQGImageText::TargetScope into(font, image ? image : font.GetTargetImage());
    if (layer) {
        CQGLayerTextTarget target(layer);
        font.DrawTextLine(1, &target, matrix, 5, text, -1, 255, 0, 0);
    } else {
        font.DrawTextLine(1, nullptr, matrix, 5, text, -1, 255, 0, 0);
    }
}
