#pragma once
// One emitter of a particle engine: it emits clusters of particles at a fixed interval, from a
// rectangle of start positions or from a ring, moves them under velocity, acceleration, an
// external force, an optional point of gravity and an optional oscillation, animates their
// looks along visual keys, and draws them as tiles of one image: through the layer's image
// drawing, or under the 3D path as one particle batch of that image.
//
// Angles are radians here (degrees x (-pi) / 180 when configured), times milliseconds,
// colours 0xRRGGBB. The configuring code sets the public fields, then calls Attach.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/CQGParticleStatePool.h"
#include "engine/animation/CQGParticleStateVisual.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"

class CQGImage;
class CQGLayer;
class CQGParticleEngine;

enum CQGParticleShape : int32_t { PARTICLE_SHAPE_NORMAL = 0, PARTICLE_SHAPE_RING = 1 };
enum CQGParticleBlend : int32_t { PARTICLE_BLEND_NORMAL = 0, PARTICLE_BLEND_SCREEN = 1 };
enum CQGParticleTileOrder : int32_t { PARTICLE_TILES_RANDOM = 0, PARTICLE_TILES_ORDERED = 1 };

class CQGParticleEmitter {
public:
    // Alpha 255, scale 1, colour 0xFFFFFF, static visuals, in start delay, everything else 0.
    explicit CQGParticleEmitter(int life);
    // Every setting and clock of other, its own spread arrays, and no particles.
    CQGParticleEmitter(const CQGParticleEmitter& other);
    CQGParticleEmitter& operator=(const CQGParticleEmitter&) = delete;
    // The particles go back to the pool.
    virtual ~CQGParticleEmitter();

    // Binds to the engine and layer: the tile rectangles and centre from the image, and the
    // 3D path's batch.
    void Attach(CQGParticleEngine* engine, CQGLayer* layer);
    // One step of step ms at engine alpha; true while particles live.
    bool Update(int alpha, int step, bool emitting);
    // Into target when given, else onto the layer.
    void Draw(CQGImage* target);
    // Clocks back to the start (start delay again) and every particle back to the pool.
    void Reset();
    // Alphas past this magnitude are held at it, so that the product of two stays in an int.
    static constexpr int kMaxAlpha = 0x7FFF;

    // A key at life permille; rotation in degrees. Keys stay in ascending life; the alpha is
    // held within +-kMaxAlpha.
    void AddVisualKey(int life, int alpha, float scale, float rotationDegrees, uint32_t colour);
    // Evenly spaced start values, shuffled: count per axis (0 random).
    void SetSpread(int xCount, int yCount);
    // ms between emissions; 0 emits once per update at most.
    void SetInterval(uint16_t interval) { m_interval = interval; }

    const CQGParticleState* Particles() const { return m_head; }
    int LiveCount() const { return m_liveCount; }

    // --- Settings.
    uint16_t m_startDelay = 0;
    uint16_t m_interval = 0; // ms between emissions; 0 emits once per update at most
    uint16_t m_life = 0;     // emits while the next emission time is below it; 0 no limit
    int32_t m_maxParticles = 0;
    int32_t m_clusterCount = 0;
    bool m_offsetRelative = false; // positions stay relative to the engine
    CQGVector2 m_externalForce;    // px / s^2
    uint16_t m_particleLifeMin = 0;
    uint16_t m_particleLifeMax = 0;
    bool m_velocityRotation = false;
    float m_rotationOffset = 0;
    int32_t m_alphaMin = 255;
    int32_t m_alphaMax = 255;
    float m_rotationMin = 0;
    float m_rotationMax = 0;
    float m_scaleMin = 1.0f;
    float m_scaleMax = 1.0f;
    uint32_t m_colourMin = 0xFFFFFF;
    uint32_t m_colourMax = 0xFFFFFF;
    std::vector<CQGParticleStateVisual> m_visualKeys; // ascending life, rotation in radians
    int32_t m_shape = PARTICLE_SHAPE_NORMAL;
    int32_t m_blend = PARTICLE_BLEND_NORMAL;
    int32_t m_imageId = 0;
    int32_t m_tileCount = 1;
    int32_t m_tileOrder = PARTICLE_TILES_RANDOM;
    int32_t m_tileColumns = 1;
    int32_t m_tileRows = 1;
    float m_centreX = 0;
    float m_centreY = 0;
    std::vector<QGRect> m_tileRects; // with 2 tiles or more
    CQGImage* m_batchImage = nullptr; // not owned
    CQGVector2 m_startMin;            // ring: the centre
    CQGVector2 m_startMax;
    CQGVector2 m_velocityMin; // ring: the speed range in x
    CQGVector2 m_velocityMax;
    float m_accelerationMin = 0;
    float m_accelerationMax = 0;
    int32_t m_ringRadius = 0;
    float m_ringAngleStep = 0; // degrees
    float m_vectorAngle = 0;   // degrees
    CQGVector2 m_gravityPoint;
    float m_gravityAcceleration = 0; // 0: no point gravity
    int32_t m_oscillationAxis = 0;   // 0 none, 1 x, 2 y
    int32_t m_oscillationPeriod = 0; // ms; 0 none
    float m_oscillationStartSpeed = 0;
    float m_oscillationDeceleration = 0;
    int32_t m_offsetX = 0; // relative to the engine
    int32_t m_offsetY = 0;
    bool m_smoothEngineMotion = false;
    bool m_staticVisuals = true; // false once scale or rotation may change after emission

    // --- State.
    CQGParticleEngine* m_engine = nullptr;
    CQGLayer* m_layer = nullptr;
    uint32_t m_time = 0; // since the start delay ended
    uint32_t m_nextEmission = 0;
    int32_t m_tileCounter = 0;
    float m_ringAngle = 0;
    bool m_inStartDelay = true;
    int32_t m_alpha = 255;
    bool m_smoothingValid = false;
    uint32_t m_smoothingTime = 0;
    CQGVector2 m_smoothingPosition;
    int32_t m_spreadCounter = 0;
    std::vector<float> m_xSpread;
    std::vector<float> m_ySpread;

private:
    void EnsureBatch();
    CQGImage* TintedTile(const QGRect* tile, uint32_t colour);
    void UpdateParticles(int step);
    void EmitParticle(int initialAge);
    void NewParticle(const CQGVector2& position, const CQGVector2& velocity, const CQGVector2& acceleration,
                     int life, int alpha, float scale, float rotation, uint32_t colour);
    void UpdateParticle(CQGParticleState* p, int step);
    float ShuffledSpreadValue(std::vector<float>& values, float from, float to);
    CQGVector2 EnginePosition() const;

    std::unique_ptr<CQGImage> m_tintScratch; // the software path's coloured copy of a tile
    CQGParticleState* m_head = nullptr; // newest first
    CQGParticleState* m_tail = nullptr;
    int32_t m_liveCount = 0;
};
