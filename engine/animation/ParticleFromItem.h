#pragma once
// Particle engines and emitters made from the records of a layer file, as the layer builder
// makes them. Values from content that would divide by zero or wrap are brought into range.
#include <cstdint>

class CQGLayer;
class CQGLayerItemParticleEmitter;
class CQGLayerItemParticleEngine;
class CQGParticleEmitter;
class CQGParticleEngine;

// Milliseconds between emissions for a rate per second: 1000 / rate truncated, within
// 0..65535 (0 emits once per update); a rate of 0 or less gives the longest interval.
uint16_t ParticleEmissionInterval(float emitRate);

// A configured emitter attached to engine and layer; the caller owns it.
CQGParticleEmitter* BuildParticleEmitter(const CQGLayerItemParticleEmitter& item, CQGParticleEngine* engine,
                                         CQGLayer* layer);

// Adds to the emitter one visual key per life at which any of the item's alpha, scale,
// rotation or colour keys sits (and at 0 and 1000), each channel sampled there.
void MergeParticleSequences(const CQGLayerItemParticleEmitter& item, CQGParticleEmitter& emitter);

// A new engine added to the layer (which owns it), with its emitters in reverse document
// order; started, or pre-warmed when it has no start delay, when the item says "Running".
// Null without a layer.
CQGParticleEngine* BuildParticleEngine(CQGLayer* layer, const CQGLayerItemParticleEngine& item);
