/*
 * Turns the particle records of a layer file into live engines and emitters. BuildParticleEngine
 * creates the engine, gives it to the layer, then has BuildParticleEmitter fill one emitter per
 * record and hands each to the engine, which owns it from then on. On the way numbers are clamped
 * to the width of their fields, rotation ranges become radians, and separate alpha, scale,
 * rotation and colour keys are merged into combined visual keys. Starting comes last, once
 * emitters, clip and delay are in place, because pre-warming already runs the emitters.
 */
#include "engine/animation/ParticleFromItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "engine/animation/CQGParticleEngine.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerItem.h"

namespace {

// Negative values become 0 and large ones 65535 instead of wrapping: 70000 would otherwise turn
// into 4464.
uint16_t Clamp16(int value)
{
    return uint16_t(std::clamp(value, 0, 0xFFFF));
}

// The sign is flipped as well as the unit: 90 degrees gives about -1.571.
float DegreesToRadians(float degrees)
{
    return degrees * -std::numbers::pi_v<float> / 180;
}

enum Channel { kAlpha, kScale, kRotation, kColour };

// a + (b - a) x (u - la) / (lb - la) for one channel of two keys.
void Interpolate(const CQGParticleStateVisual& a, const CQGParticleStateVisual& b, int u, Channel channel,
                 CQGParticleStateVisual& out)
{
    // A zero span, as when both keys are the same one, gives b's value and avoids the division.
    // Otherwise, alpha 0 at life 200 and 100 at life 600 sampled at 300 has span 400 and pos 100,
    // hence 25.
    const int span = b.life - a.life;
    const int pos = u - a.life;
    switch (channel) {
    case kAlpha:
        out.alpha = span ? int(a.alpha + (int64_t(b.alpha) - a.alpha) * pos / span) : b.alpha;
        break;
    case kScale:
        out.scale = span ? a.scale + (b.scale - a.scale) * float(pos) / float(span) : b.scale;
        break;
    case kRotation:
        out.rotation = span ? a.rotation + (b.rotation - a.rotation) * float(pos) / float(span) : b.rotation;
        break;
    case kColour: {
        int32_t colour = 0;
        // Each colour byte is interpolated on its own; on the packed number, a change in one byte
        // would spill into its neighbour.
        for (int shift = 0; shift < 24; shift += 8) {
            const int from = a.colour >> shift & 0xFF, to = b.colour >> shift & 0xFF;
            const int value = span ? from + int(int64_t(to - from) * pos / span) : to;
            colour |= std::clamp(value, 0, 255) << shift;
        }
        out.colour = colour;
        break;
    }
    }
}

// Needs at least one key, in ascending life order. Before the first key and after the last it
// blends with the default looks at 0 and 1000, so a single alpha key of 0 at life 500 gives 255 at
// 0, 0 at 500 and 255 again at 1000.
void SampleParticleChannel(const std::vector<const CQGParticleStateVisual*>& keys, int u,
                           CQGParticleStateVisual& visual, Channel channel)
{
    CQGParticleStateVisual start; // the defaults at life 0
    CQGParticleStateVisual end;   // and at 1000
    end.life = 1000;
    auto after = std::find_if(keys.begin(), keys.end(), [u](const CQGParticleStateVisual* k) { return k->life >= u; });
    // Of several keys at exactly this life the first one counts here; a later sample blends from
    // the last of them, which makes a jump possible.
    if (after != keys.end() && (*after)->life == u) {
        Interpolate(**after, **after, u, channel, visual);
    } else if (after != keys.end()) {
        const CQGParticleStateVisual& before = after == keys.begin() ? start : **(after - 1);
        Interpolate(before, **after, u, channel, visual);
    } else {
        Interpolate(*keys.back(), end, u, channel, visual);
    }
}

std::vector<const CQGParticleStateVisual*> SortedKeys(const std::vector<CQGParticleStateVisual*>& keys)
{
    std::vector<const CQGParticleStateVisual*> sorted;
    for (const CQGParticleStateVisual* k : keys)
        if (k)
            sorted.push_back(k);
    // Stable, so keys with equal life keep the order of the file, on which the choice between
    // duplicates in SampleParticleChannel depends.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CQGParticleStateVisual* a, const CQGParticleStateVisual* b) { return a->life < b->life; });
    return sorted;
}

} // namespace

uint16_t ParticleEmissionInterval(float emitRate)
{
    // Written as a negation so that a NaN rate is caught here too. A rate of 30 goes on to give 33
    // ms, and one of 2000 gives 0.
    if (!(emitRate > 0))
        return 0xFFFF;
    return uint16_t(std::min(1000.0 / double(emitRate), 65535.0));
}

void MergeParticleSequences(const CQGLayerItemParticleEmitter& item, CQGParticleEmitter& emitter)
{
    // The order must match the Channel enum, since the loop index below is cast to it.
    const std::vector<const CQGParticleStateVisual*> channels[4] = {
        SortedKeys(item.alphaKeys), SortedKeys(item.scaleKeys), SortedKeys(item.rotationKeys),
        SortedKeys(item.colourKeys)};
    // The set keeps the lives ascending and unique: alpha keys at 0 and 500 with a scale key at
    // 250 give samples at 0, 250, 500 and 1000.
    std::set<int> samples{0, 1000};
    for (const auto& keys : channels)
        for (const CQGParticleStateVisual* k : keys)
            samples.insert(k->life);
    for (int u : samples) {
        // A channel without keys is skipped in the loop and keeps the default of a fresh visual.
        CQGParticleStateVisual visual;
        visual.life = u;
        for (int c = 0; c < 4; ++c)
            if (!channels[c].empty())
                SampleParticleChannel(channels[c], u, visual, Channel(c));
        emitter.AddVisualKey(u, visual.alpha, visual.scale, visual.rotation, uint32_t(visual.colour) & 0xFFFFFF);
    }
}

CQGParticleEmitter* BuildParticleEmitter(const CQGLayerItemParticleEmitter& item, CQGParticleEngine* engine,
                                         CQGLayer* layer)
{
    auto* e = new CQGParticleEmitter(Clamp16(item.emitterLife));
    e->m_offsetX = item.x;
    e->m_offsetY = item.y;
    e->m_interval = ParticleEmissionInterval(item.emitRate);
    e->m_particleLifeMin = Clamp16(item.particleLifeLow);
    // A high life of 0 counts as not given, and the low one then serves as both ends of the range.
    e->m_particleLifeMax = Clamp16(item.particleLifeHigh != 0 ? item.particleLifeHigh : item.particleLifeLow);
    e->m_offsetRelative = item.offsetRelative;
    e->m_maxParticles = std::max(item.maxParticles, 0);
    e->m_clusterCount = std::max(item.clusterCount, 0);
    e->m_smoothEngineMotion = item.smoothEngineMotion;
    e->m_startDelay = Clamp16(item.startDelay);
    e->m_blend = item.blend;
    e->m_imageId = item.imageId;
    // A tile's rectangle is kept for each: counts past 16 bits are no sheet anyone drew.
    e->m_tileCount = std::clamp(item.tileCount, 1, 0xFFFF);
    // Without a column count the tiles lie in a single row.
    e->m_tileColumns = item.tileColumns > 0 ? std::min(item.tileColumns, 0xFFFF) : e->m_tileCount;
    // Rounded up so that a partly filled last row counts: 10 tiles in 4 columns give 13 / 4 = 3
    // rows.
    e->m_tileRows = (e->m_tileCount + e->m_tileColumns - 1) / e->m_tileColumns;
    e->m_tileOrder = item.tileOrder ? PARTICLE_TILES_ORDERED : PARTICLE_TILES_RANDOM;

    e->m_shape = item.shape == PARTICLE_SHAPE_RING ? PARTICLE_SHAPE_RING : PARTICLE_SHAPE_NORMAL;
    e->m_accelerationMin = item.accelerationLow;
    e->m_accelerationMax = item.accelerationHigh;
    e->m_velocityMin = item.velocityLow;
    e->m_velocityMax = item.velocityHigh;
    if (e->m_shape == PARTICLE_SHAPE_RING) {
        e->m_ringRadius = item.radius;
        e->m_startMin = CQGVector2(float(item.xStartLow), float(item.yStartLow));
        e->m_ringAngleStep = item.angle;
        e->m_vectorAngle = item.vectorAngle;
    } else {
        e->m_startMin = CQGVector2(float(item.xStartLow), float(item.yStartLow));
        e->m_startMax = CQGVector2(float(item.xStartHigh), float(item.yStartHigh));
        if (item.xSpread != 0 || item.ySpread != 0)
            e->SetSpread(item.xSpread, item.ySpread);
    }

    e->m_alphaMin = std::clamp(item.alphaLow, -CQGParticleEmitter::kMaxAlpha, CQGParticleEmitter::kMaxAlpha);
    e->m_alphaMax = std::clamp(item.alphaHigh, -CQGParticleEmitter::kMaxAlpha, CQGParticleEmitter::kMaxAlpha);
    e->m_scaleMin = item.scaleLow;
    e->m_scaleMax = item.scaleHigh;
    e->m_colourMin = uint32_t(item.colourLow) & 0xFFFFFF;
    e->m_colourMax = uint32_t(item.colourHigh) & 0xFFFFFF;
    e->m_rotationMin = DegreesToRadians(item.rotationLow);
    e->m_rotationMax = DegreesToRadians(item.rotationHigh);

    // Combined keys take precedence; the separate channels are looked at only when there are none.
    if (!item.visualKeys.empty()) {
        for (const CQGParticleStateVisual* k : SortedKeys(item.visualKeys))
            e->AddVisualKey(k->life, k->alpha, k->scale, k->rotation, uint32_t(k->colour) & 0xFFFFFF);
    } else if (!item.alphaKeys.empty() || !item.scaleKeys.empty() || !item.rotationKeys.empty() ||
               !item.colourKeys.empty()) {
        MergeParticleSequences(item, *e);
    }

    if (item.velocityRotation) {
        e->m_velocityRotation = true;
        e->m_rotationOffset = DegreesToRadians(item.rotationOffset);
        e->m_staticVisuals = false;
    }
    if (item.externalForce.x != 0 || item.externalForce.y != 0)
        e->m_externalForce = item.externalForce;
    if (item.oscillationAxis != 0) {
        e->m_oscillationAxis = item.oscillationAxis;
        e->m_oscillationPeriod = std::max(item.oscillationPeriod, 0);
        if (e->m_oscillationPeriod > 0) {
            // A quarter of the period, in seconds. The speed must fall to zero in that time after
            // covering the distance: period 2000 and distance 50 give q = 0.5, deceleration -400
            // and start speed 200, and 200 x 0.5 - 400 x 0.5 x 0.5 / 2 is 50. A period of 0 skips
            // this, as it would divide by zero.
            const float q = float(e->m_oscillationPeriod) / 4000;
            e->m_oscillationDeceleration = -2 * float(item.oscillationDistance) / (q * q);
            e->m_oscillationStartSpeed = -q * e->m_oscillationDeceleration;
        }
        e->m_staticVisuals = false;
    }

    e->Attach(engine, layer);
    if (item.gravityAcceleration != 0) {
        e->m_gravityPoint = CQGVector2(float(item.gravityXOrigin), float(item.gravityYOrigin));
        e->m_gravityAcceleration = item.gravityAcceleration;
    }
    return e;
}

CQGParticleEngine* BuildParticleEngine(CQGLayer* layer, const CQGLayerItemParticleEngine& item)
{
    if (!layer)
        return nullptr;
    auto owned = std::make_unique<CQGParticleEngine>(item.engineLife);
    // Kept because ownership moves to the layer below while the engine is still being filled in.
    CQGParticleEngine* engine = owned.get();
    engine->SetId(item.id);
    engine->m_position = CQGVector2(float(item.x), float(item.y));
    if (item.fadeOutDuration > 0) {
        // The fade-out is added after the item's life: life 3000 with a fade-out of 500 runs to
        // 3500 and starts fading at 3000.
        engine->m_life = item.engineLife + item.fadeOutDuration;
        engine->m_fadeOutStart = item.engineLife;
        engine->m_fadeOutDuration = item.fadeOutDuration;
    }
    engine->m_threeDOnly = item.threeDOnly;
    layer->AddFrameProcessor(std::move(owned), true);
    for (const CQGLayerItemParticleEmitter* e = item.emitters; e; e = e->next)
        engine->AddEmitterAtHead(BuildParticleEmitter(*e, engine, layer));
    const QGRect& clip = item.clipRect;
    // A side of -1000 marks the rectangle as not given; one such side is enough to leave drawing
    // unclipped.
    if (clip.left != -1000 && clip.top != -1000 && clip.right != -1000 && clip.bottom != -1000)
        engine->SetClipRect(&clip);
    engine->m_startDelay = item.startDelay;
    if (item.running) {
        if (item.startDelay < 1)
            engine->Prewarm(false, item.fadeInDuration, 5000);
        else
            engine->SetRunning(true, false);
    }
    return engine;
}
