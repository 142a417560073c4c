/*
 * Watches the angles of four scene objects and, once they agree, plays them back to 0 degrees. A
 * rotation comes in through OnObjectRotated, which stores the angle in the matching object and
 * then calls TestAlignment. That compares the discs in pairs, derives one duration from the disc
 * farthest from 0 and has StartSettling put an effect per disc into the host's layer. Skip takes
 * the same path without the comparison. OnAttach must run first, since it looks up the objects and
 * ids the other methods use.
 */
#include "game/puzzles/CAddonRotatingDiscs.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/puzzles/AddonHelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kHoldMs = 500;
constexpr int kShortestSettleMs = 50;
constexpr float kMsPerDegree = 20.0f;

} // namespace

float CAddonRotatingDiscs::DistanceToZero(float degrees)
{
    const float a = PositiveModulo(degrees, 360.0f);
    return std::min(std::fabs(a), std::fabs(360.0f - a));
}

float CAddonRotatingDiscs::SignedAngle(float degrees)
{
    // 350 becomes -10, so the picture turns 10 degrees back to 0 instead of 350; exactly 180 fails
    // the strict comparison and becomes -180.
    const float a = PositiveModulo(degrees, 360.0f);
    return std::fabs(a - 360.0f) > std::fabs(a) ? a : a - 360.0f;
}

float CAddonRotatingDiscs::AngularGap(float a, float b)
{
    // 358 and 2 differ by 356 as plain numbers, but the smaller of 356 and 4 is the gap, which is
    // within kAlignedWithin.
    const float d = std::fabs(PositiveModulo(a, 360.0f) - PositiveModulo(b, 360.0f));
    return std::min(d, 360.0f - d);
}

int CAddonRotatingDiscs::SettleTime(float maxDistance)
{
    // A farthest disc at 30 degrees gives 600 ms and one at 180 gives 3600; 2 degrees would give
    // 40 and is raised to 50.
    return std::max(kShortestSettleMs, static_cast<int>(std::fabs(maxDistance * kMsPerDegree)));
}

void CAddonRotatingDiscs::OnAttach()
{
    for (int d = 0; d < kDiscs; ++d) {
        m_discIds[d] = GetResourceId(("SJC_WOODPUZZLEPIECE" + std::to_string(d + 1)).c_str());
        m_discs[d] = m_host->FindObject(m_discIds[d]);
    }
    m_stickId = GetResourceId("SJC_ANI_STICK");
    m_finalId = GetResourceId("SJC_ANI_FINAL_ROTATE");
    m_completedId = GetResourceId("SJC_DISCPUZZLE_COMPLETE");
}

void CAddonRotatingDiscs::OnObjectRotated(int32_t objectId, float& degrees)
{
    for (int d = 0; d < kDiscs; ++d) {
        if (m_discs[d] && m_discIds[d] == objectId) {
            // The field is an int32_t, so it takes the float's bit pattern and not a rounded
            // number.
            m_discs[d]->m_position.first = std::bit_cast<int32_t>(degrees);
            m_discs[d]->UpdateRotationMatrix(0);
        }
    }
    TestAlignment(false);
}

bool CAddonRotatingDiscs::TestAlignment(bool force)
{
    float farthest = 0.0f;
    for (const CAdventureObject* disc : m_discs)
        if (disc)
            farthest = std::max(farthest, DistanceToZero(disc->GetAngle()));
    if (!force) {
        for (int a = 0; a < kDiscs; ++a)
            for (int b = a + 1; b < kDiscs; ++b)
                if (m_discs[a] && m_discs[b] &&
                    AngularGap(m_discs[a]->GetAngle(), m_discs[b]->GetAngle()) > kAlignedWithin)
                    return false;
    }
    const int duration = SettleTime(farthest);
    // Counting down inserts disc 0 last, directly before the stick and so above the other discs.
    for (int d = kDiscs - 1; d >= 0; --d)
        StartSettling(d, duration);
    RaiseCustomEvent(*this, m_completedId);
    return true;
}

void CAddonRotatingDiscs::StartSettling(int disc, int durationMs)
{
    const CAdventureObject* object = m_discs[disc];
    CQGLayer* layer = m_host->GetLayer();
    if (!object || !layer)
        return;
    auto effect = std::make_unique<CQGAnimationEffect>();
    effect->SetImageId(object->m_imageId, nullptr);
    const CQGImageInfo info = layer->GetImageInfo(object->m_imageId);
    effect->SetContentSize(info.width, info.height);
    // Turned about the disc's own pivot.
    effect->SetPivot(static_cast<int>(object->m_pivot.x), static_cast<int>(object->m_pivot.y));
    effect->SetOffset(object->m_rect.left, object->m_rect.top);
    std::vector<CQGKeyframe> keys(3);
    keys[0].rotation = SignedAngle(object->GetAngle());
    keys[0].duration = kHoldMs;
    keys[1].rotation = 0;
    keys[1].ease = EASE_QUAD_INOUT;
    keys[1].duration = durationMs;
    keys[2].visible = false;
    effect->SetKeyframes(std::move(keys));
    effect->SetDeleteWhenDone(true);
    // The effects share one duration, so a single report from disc 0 stands for all of them.
    if (disc == 0) {
        effect->SetId(m_finalId);
        effect->SetNotifyTarget(true, false);
        // The scene learns of the end through the last keyframe's report.
        effect->SetKeyframeEvents(true);
    }
    // Under the stick, disc 4 lowest; at the end when the scene has no stick.
    CQGFrameProcessor* stick = layer->FindFrameProcessor(m_stickId);
    layer->InsertFrameProcessorBefore(std::move(effect), stick)->Start();
}

bool CAddonRotatingDiscs::Skip()
{
    TestAlignment(true);
    return true;
}
