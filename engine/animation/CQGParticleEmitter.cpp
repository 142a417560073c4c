/*
 * Emits, moves and draws the particles of one emitter. The live ones form a singly linked list of
 * states borrowed from a shared pool, new ones at the head, which go back when they expire or when
 * the emitter is reset or destroyed. Attach works out the tile rectangles and the centre that the
 * transforms are built around, so it has to come before the first Update. Update ages and moves
 * the particles and leaves a finished transform in each, which Draw sends either to a Direct3D
 * particle batch or through the layer's image drawing.
 */
#include "engine/animation/CQGParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/animation/CQGParticleEngine.h"
#include "engine/animation/ParticleMath.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGHost.h"
#include "platform/MulDiv.h"
#include "platform/Random.h"

namespace {

constexpr int kBatchBlendOne = 2;
constexpr int kBatchBlendInverseSourceAlpha = 6;

bool Direct3DInUse(const CQGLayer* layer)
{
    const CQGHost* engine = layer && layer->GetHost() ? layer->GetHost() : GetEngineHost();
    return engine && engine->GetDisplay() && engine->GetDisplay()->m_direct3DActive;
}

// The registered image itself (not a cell of a packed sheet), or null.
CQGImage* RegisteredImage(CQGLayer* layer, int id)
{
    QGRect cell;
    bool isCell = false;
    CQGImage* image = layer->FindImageById(id, cell, isCell);
    return isCell ? nullptr : image;
}

bool IsZero(const CQGVector2& v)
{
    return v.x == 0 && v.y == 0;
}

} // namespace

CQGParticleEmitter::CQGParticleEmitter(int life) : m_life(uint16_t(life)) {}

// The settings and the clock are copied, but not the particle list, its count or the tint scratch
// image: two emitters holding one list would both give the same states back to the pool. Members
// are named one by one, so a new setting has to be added here or copies silently lose it.
CQGParticleEmitter::CQGParticleEmitter(const CQGParticleEmitter& other)
    : m_startDelay(other.m_startDelay), m_interval(other.m_interval), m_life(other.m_life),
      m_maxParticles(other.m_maxParticles), m_clusterCount(other.m_clusterCount),
      m_offsetRelative(other.m_offsetRelative), m_externalForce(other.m_externalForce),
      m_particleLifeMin(other.m_particleLifeMin), m_particleLifeMax(other.m_particleLifeMax),
      m_velocityRotation(other.m_velocityRotation), m_rotationOffset(other.m_rotationOffset),
      m_alphaMin(other.m_alphaMin), m_alphaMax(other.m_alphaMax), m_rotationMin(other.m_rotationMin),
      m_rotationMax(other.m_rotationMax), m_scaleMin(other.m_scaleMin), m_scaleMax(other.m_scaleMax),
      m_colourMin(other.m_colourMin), m_colourMax(other.m_colourMax), m_visualKeys(other.m_visualKeys),
      m_shape(other.m_shape), m_blend(other.m_blend), m_imageId(other.m_imageId), m_tileCount(other.m_tileCount),
      m_tileOrder(other.m_tileOrder), m_tileColumns(other.m_tileColumns), m_tileRows(other.m_tileRows),
      m_centreX(other.m_centreX), m_centreY(other.m_centreY), m_tileRects(other.m_tileRects),
      m_batchImage(other.m_batchImage), m_startMin(other.m_startMin), m_startMax(other.m_startMax),
      m_velocityMin(other.m_velocityMin), m_velocityMax(other.m_velocityMax),
      m_accelerationMin(other.m_accelerationMin), m_accelerationMax(other.m_accelerationMax),
      m_ringRadius(other.m_ringRadius), m_ringAngleStep(other.m_ringAngleStep), m_vectorAngle(other.m_vectorAngle),
      m_gravityPoint(other.m_gravityPoint), m_gravityAcceleration(other.m_gravityAcceleration),
      m_oscillationAxis(other.m_oscillationAxis), m_oscillationPeriod(other.m_oscillationPeriod),
      m_oscillationStartSpeed(other.m_oscillationStartSpeed),
      m_oscillationDeceleration(other.m_oscillationDeceleration), m_offsetX(other.m_offsetX),
      m_offsetY(other.m_offsetY), m_smoothEngineMotion(other.m_smoothEngineMotion),
      m_staticVisuals(other.m_staticVisuals), m_engine(other.m_engine), m_layer(other.m_layer),
      m_time(other.m_time), m_nextEmission(other.m_nextEmission), m_tileCounter(other.m_tileCounter),
      m_ringAngle(other.m_ringAngle), m_inStartDelay(other.m_inStartDelay), m_alpha(other.m_alpha),
      m_smoothingValid(other.m_smoothingValid), m_smoothingTime(other.m_smoothingTime),
      m_smoothingPosition(other.m_smoothingPosition), m_spreadCounter(other.m_spreadCounter),
      m_xSpread(other.m_xSpread), m_ySpread(other.m_ySpread)
{
}

CQGParticleEmitter::~CQGParticleEmitter()
{
    // The pool takes a whole chain by its first and last state, which is why m_tail has to stay
    // correct through every removal.
    g_particleStatePool.GiveBack(m_head, m_tail);
}

void CQGParticleEmitter::Attach(CQGParticleEngine* engine, CQGLayer* layer)
{
    m_engine = engine;
    m_layer = layer;
    if (!layer)
        return;
    m_tileColumns = std::max(m_tileColumns, 1);
    m_tileRows = std::max(m_tileRows, 1);
    const CQGImageInfo info = layer->GetImageInfo(m_imageId);
    // Fewer than two tiles means the whole picture is used, and an empty m_tileRects tells Draw
    // so.
    if (m_tileCount < 2) {
        m_tileRects.clear();
        m_centreX = float(info.width) / 2;
        m_centreY = float(info.height) / 2;
    } else {
        if (CQGImage* image = RegisteredImage(layer, m_imageId))
            CQGImage::PadFrameGutters(m_tileRows, image, m_tileColumns);
        m_tileRects.resize(size_t(m_tileCount));
        for (int i = 0; i < m_tileCount; ++i)
            m_tileRects[size_t(i)] = GetStripCellRect(i, m_tileColumns, m_tileRows, info.width, info.height);
        // The first tile's size gives the centre for all tiles, so they turn and scale about their
        // middle only if they are equally large.
        const QGRect& first = m_tileRects.front();
        m_centreX = float(first.right - first.left) / 2;
        m_centreY = float(first.bottom - first.top) / 2;
    }
    EnsureBatch();
}

// Called from Attach and again from each batched Draw, because Direct3D may become active only
// after the emitter was attached. Once m_batchImage is set, the call returns at once.
void CQGParticleEmitter::EnsureBatch()
{
    if (m_batchImage || !m_layer || !Direct3DInUse(m_layer))
        return;
    m_batchImage = RegisteredImage(m_layer, m_imageId);
    if (!m_batchImage)
        return;
    int64_t room = m_maxParticles;
    // Without a set limit, the room is the number of particles that can be alive together: a life
    // of 2000 ms in clusters of 3 every 50 ms gives 120. The sum below is done in 64 bits so that
    // the extra 10 cannot overflow.
    if (room <= 0)
        room = std::max(qg::platform::MulDiv(m_particleLifeMax, m_clusterCount, std::max<int>(m_interval, 1)), 0);
    CQGImage::InitParticleBatch(m_batchImage, m_tileColumns, m_tileRows, int(std::min<int64_t>(room + 10, INT32_MAX)));
}

void CQGParticleEmitter::Reset()
{
    m_time = 0;
    m_nextEmission = 0;
    m_tileCounter = 0;
    m_ringAngle = 0;
    m_inStartDelay = true;
    m_smoothingValid = false;
    g_particleStatePool.GiveBack(m_head, m_tail);
    // The states now belong to the pool, so both ends are cleared before anything can follow them.
    m_head = m_tail = nullptr;
    m_liveCount = 0;
}

// Life is counted in thousandths of the particle's life, so 500 is half way through. Rotation is
// given in degrees and stored as radians with the sign turned: 90 becomes minus half of pi.
void CQGParticleEmitter::AddVisualKey(int life, int alpha, float scale, float rotationDegrees, uint32_t colour)
{
    CQGParticleStateVisual key;
    key.life = life;
    key.alpha = std::clamp(alpha, -kMaxAlpha, kMaxAlpha);
    key.scale = scale;
    key.rotation = rotationDegrees * -std::numbers::pi_v<float> / 180;
    key.colour = int32_t(colour);
    // UpdateParticle searches the keys in order of life. A key with the same life as an existing
    // one goes behind it, which makes a sudden change of look possible.
    auto at = std::upper_bound(m_visualKeys.begin(), m_visualKeys.end(), life,
                               [](int l, const CQGParticleStateVisual& k) { return l < k.life; });
    m_visualKeys.insert(at, key);
    // Scaling or turning over time rules out the short cut of only shifting a transform built at
    // emission.
    if (scale != 1.0f || rotationDegrees != 0)
        m_staticVisuals = false;
}

void CQGParticleEmitter::SetSpread(int xCount, int yCount)
{
    // The vector's length is the number of evenly spaced start values on that axis; an empty one
    // makes EmitParticle draw plain random positions.
    m_xSpread.assign(size_t(std::max(xCount, 0)), 0.0f);
    m_ySpread.assign(size_t(std::max(yCount, 0)), 0.0f);
}

CQGVector2 CQGParticleEmitter::EnginePosition() const
{
    return m_engine ? m_engine->m_position : CQGVector2{};
}

// ---------------------------------------------------------------------------------------------
// Update

bool CQGParticleEmitter::Update(int alpha, int step, bool emitting)
{
    // Time never runs backwards here: a wrapped clock would emit for ages.
    step = std::max(step, 0);
    m_time += uint32_t(step);
    m_alpha = alpha;
    if (m_inStartDelay) {
        if (m_time < m_startDelay)
            return false;
        // The overshoot is kept: with a delay of 500 and a time of 520, emission begins 20 ms in.
        // From here on m_time counts from the end of the delay.
        m_time -= m_startDelay;
        m_inStartDelay = false;
    }
    // The existing particles move first. Those emitted below are advanced by their own age, and
    // would be moved twice if this came after the loop.
    UpdateParticles(step);
    if (emitting) {
        // Catches up on each emission that fell due. With an interval of 50 and a time of 120,
        // clusters leave for times 0, 50 and 100 with ages 120, 70 and 20, and the next is due at
        // 150.
        while (m_time > m_nextEmission) {
            // A life of 0 emits without end. Otherwise the end is exclusive: a life of 100 with an
            // interval of 50 emits at 0 and 50 only.
            if (m_life != 0 && m_nextEmission >= m_life)
                break;
            for (int i = 0; i < m_clusterCount; ++i)
                EmitParticle(int(m_time - m_nextEmission));
            if (m_interval == 0) {
                m_nextEmission = m_time; // once per update at most
                break;
            }
            m_nextEmission += m_interval;
        }
    }
    // Stored after the emissions, which still need the time and position of the previous update.
    if (!m_offsetRelative && m_smoothEngineMotion) {
        m_smoothingTime = m_time;
        m_smoothingPosition = EnginePosition();
        m_smoothingValid = true;
    }
    // True while particles live. It is also false during the start delay, so false alone does not
    // mean the emitter has finished.
    return m_head != nullptr;
}

void CQGParticleEmitter::UpdateParticles(int step)
{
    CQGParticleState* previous = nullptr;
    for (CQGParticleState* p = m_head; p;) {
        // Read before the state can go back to the pool, after which its link is no longer ours.
        CQGParticleState* next = p->next;
        p->age += step;
        // A life of 0 never expires, and a particle whose age equals its life is still kept for
        // this update.
        if (p->life > 0 && p->life < p->age) {
            if (previous)
                previous->next = next;
            else
                m_head = next;
            if (m_tail == p)
                m_tail = previous;
            g_particleStatePool.GiveBack(p, p);
            --m_liveCount;
        } else {
            UpdateParticle(p, step);
            previous = p;
        }
        p = next;
    }
}

// Deals out evenly spaced values in random order, so that n emissions cover the range without gaps
// or repeats: 5 values from 0 to 100 are 0, 25, 50, 75 and 100. The set is refilled and shuffled
// whenever the shared counter reaches a multiple of n. The vector must not be empty, as its size
// is the divisor.
float CQGParticleEmitter::ShuffledSpreadValue(std::vector<float>& values, float from, float to)
{
    const int n = int(values.size());
    if (m_spreadCounter % n == 0) {
        const float low = std::min(from, to), width = std::fabs(to - from);
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = n > 1 ? low + width * float(i) / float(n - 1) : low;
        for (int i = 0; i < n; ++i)
            std::swap(values[size_t(i)], values[size_t(qg::platform::Random() % n)]);
    }
    return values[size_t(m_spreadCounter % n)];
}

void CQGParticleEmitter::EmitParticle(int initialAge)
{
    const int life = RandomIntInRange(m_particleLifeMin, m_particleLifeMax);
    // An emission caught up on late may already have outlived its particle, which is then not
    // created.
    if (life != 0 && life < initialAge)
        return;
    // Particles above the limit are dropped, not postponed.
    if (m_maxParticles > 0 && m_liveCount >= m_maxParticles)
        return;

    CQGVector2 position, velocity, acceleration;
    if (m_shape == PARTICLE_SHAPE_RING) {
        if (m_ringAngleStep != 0) {
            // The angle is advanced before use: from 0 with a step of 90 the particles start at
            // 90, 180, 270 and 0.
            m_ringAngle += m_ringAngleStep;
            // The remainder, not a turn taken off at a time: a step from a layer file can be so
            // large that taking 360 off leaves the angle as it was.
            if (m_ringAngleStep > 0 && m_ringAngle >= 360) {
                m_ringAngle = std::fmod(m_ringAngle, 360.0f);
            } else if (m_ringAngleStep < 0 && m_ringAngle < 0) {
                // A whole number of turns leaves -0, which adding 0 makes 0 as adding 360 did.
                m_ringAngle = std::fmod(m_ringAngle, 360.0f);
                m_ringAngle = m_ringAngle < 0 ? m_ringAngle + 360 : m_ringAngle + 0.0f;
            }
        } else {
            // Without a step, the angle is random in tenths of a degree, from 0 to 359.9.
            m_ringAngle = float(qg::platform::Random() % 3600) / 10;
        }
        CQGVector2 d = AngleToVector(m_ringAngle);
        position = CQGVector2(m_startMin.x + float(m_ringRadius) * d.x, m_startMin.y + float(m_ringRadius) * d.y);
        // m_vectorAngle turns the movement but not the place on the ring: at 0 particles fly
        // outward, at 180 towards the centre.
        if (m_vectorAngle != 0)
            d = AngleToVector(m_vectorAngle + m_ringAngle);
        // A ring takes its speed from the x members of the velocity range; the y members are not
        // used.
        const float speed = RandomFloatInRange(m_velocityMin.x, m_velocityMax.x);
        const float a = RandomFloatInRange(m_accelerationMin, m_accelerationMax);
        velocity = CQGVector2(speed * d.x, speed * d.y);
        acceleration = CQGVector2(a * d.x, a * d.y);
    } else {
        position.x = m_xSpread.empty() ? RandomFloatInRange(m_startMin.x, m_startMax.x)
                                       : ShuffledSpreadValue(m_xSpread, m_startMin.x, m_startMax.x);
        position.y = m_ySpread.empty() ? RandomFloatInRange(m_startMin.y, m_startMax.y)
                                       : ShuffledSpreadValue(m_ySpread, m_startMin.y, m_startMax.y);
        // Advanced once per particle, after both axes have read it, so x and y sets of different
        // length each keep their own cycle.
        ++m_spreadCounter;
        velocity.x = RandomFloatInRange(m_velocityMin.x, m_velocityMax.x);
        velocity.y = RandomFloatInRange(m_velocityMin.y, m_velocityMax.y);
        // Acceleration acts along the velocity: 10 on a velocity of (30, 40) becomes (6, 8). A
        // particle at rest has no direction to follow, and skipping it also avoids dividing by a
        // length of 0.
        if (!IsZero(velocity)) {
            const float a = RandomFloatInRange(m_accelerationMin, m_accelerationMax);
            const float length = VectorLength(velocity);
            acceleration = CQGVector2(velocity.x * a / length, velocity.y * a / length);
        }
    }

    const int alpha = RandomIntInRange(m_alphaMin, m_alphaMax);
    const float rotation = RandomFloatInRange(m_rotationMin, m_rotationMax);
    const float scale = RandomFloatInRange(m_scaleMin, m_scaleMax);
    const uint32_t colour = RandomColorInRange(m_colourMin, m_colourMax);

    // The engine's position is fixed into the particle here, so it stays behind when the engine
    // moves on. Offset-relative particles get it in Draw instead and travel along.
    if (!m_offsetRelative) {
        const CQGVector2 engine = EnginePosition();
        CQGVector2 base = engine;
        // With the last update at 100, the present one at 200 and an emission due at 150, f is 0.5
        // and the particle starts half way along the engine's path. Equal times are excluded
        // because their difference is the divisor.
        if (m_smoothEngineMotion && m_smoothingValid && m_time != m_smoothingTime) {
            // Where the engine was at the emission time, between the last update and now.
            const float f = (float(m_nextEmission) - float(m_smoothingTime)) / (float(m_time) - float(m_smoothingTime));
            base = CQGVector2(m_smoothingPosition.x + (engine.x - m_smoothingPosition.x) * f,
                              m_smoothingPosition.y + (engine.y - m_smoothingPosition.y) * f);
        }
        position.x += base.x + float(m_offsetX);
        position.y += base.y + float(m_offsetY);
    }

    NewParticle(position, velocity, acceleration, life, alpha, scale, rotation, colour);
    // NewParticle has just put the state at the head. UpdateParticle moves a particle but does not
    // age it, so the age is set first, as the oscillation and the visual keys depend on it.
    m_head->age = initialAge;
    UpdateParticle(m_head, initialAge);
}

void CQGParticleEmitter::NewParticle(const CQGVector2& position, const CQGVector2& velocity,
                                     const CQGVector2& acceleration, int life, int alpha, float scale,
                                     float rotation, uint32_t colour)
{
    CQGParticleState* p = g_particleStatePool.Take();
    p->position = position;
    p->velocity = velocity;
    p->acceleration = acceleration;
    p->life = uint16_t(life);
    p->age = 0;
    if (m_tileCount < 2) {
        p->tile = 0;
    } else if (m_tileOrder == PARTICLE_TILES_ORDERED) {
        p->tile = m_tileCounter;
        m_tileCounter = (m_tileCounter + 1) % m_tileCount;
    } else {
        p->tile = qg::platform::Random() % m_tileCount;
    }
    p->scale = scale;
    p->rotation = rotation;
    p->baseAlpha = alpha;
    p->alpha = alpha;
    p->baseColour = colour;
    p->colour = colour;
    // With static visuals the full transform is built only here, and UpdateParticle shifts it
    // afterwards. The centre is moved to the origin first, so that scaling and rotation act about
    // the middle of the picture.
    if (m_staticVisuals) {
        p->transform = CQGMatrix();
        p->transform.Translate(-m_centreX, -m_centreY);
        if (scale != 1.0f)
            p->transform.Scale(scale, scale);
        if (rotation != 0)
            p->transform.Rotate(rotation);
        p->transform.Translate(position.x, position.y);
    }
    p->next = m_head;
    m_head = p;
    // The first particle of an empty list is its tail as well.
    if (!m_tail)
        m_tail = p;
    ++m_liveCount;
}

// Advances one particle by step milliseconds; velocity and acceleration are per second. The age
// must already be up to date.
void CQGParticleEmitter::UpdateParticle(CQGParticleState* p, int step)
{
    const float dt = float(step) / 1000;

    CQGVector2 a = p->acceleration;
    if (m_gravityAcceleration != 0) {
        const CQGVector2 engine = EnginePosition();
        const CQGVector2 d(engine.x + m_gravityPoint.x + float(m_offsetX) - p->position.x,
                           engine.y + m_gravityPoint.y + float(m_offsetY) - p->position.y);
        // The pull has the same strength at any distance. Exactly on the gravity point there is no
        // direction, and the length would be 0.
        if (!IsZero(d)) {
            const float length = VectorLength(d);
            a.x += d.x * m_gravityAcceleration / length;
            a.y += d.y * m_gravityAcceleration / length;
        }
    }
    a.x += m_externalForce.x;
    a.y += m_externalForce.y;

    CQGVector2 displacement(p->velocity.x * dt, p->velocity.y * dt);
    if (!IsZero(a)) {
        // Adding a * dt * dt equals moving by the new velocity: at speed 100 and acceleration 50,
        // a step of 100 ms moves 10.5 and leaves a speed of 105.
        displacement.x += a.x * dt * dt;
        displacement.y += a.y * dt * dt;
        p->velocity.x += a.x * dt;
        p->velocity.y += a.y * dt;
    }
    p->position.x += displacement.x;
    p->position.y += displacement.y;

    CQGVector2 oscillation;
    // The swing is computed afresh from the age and never added to the position, so it cannot
    // build up. The second half of the period mirrors the first: with a period of 1000, an age of
    // 700 gives 200 ms and a negative sign. It meets zero at the half only if the deceleration
    // fits, such as -400 for a start speed of 100.
    if (m_oscillationAxis != 0 && m_oscillationPeriod > 0) {
        int m = p->age % m_oscillationPeriod;
        float sign = 1;
        if (m > m_oscillationPeriod / 2) {
            m -= m_oscillationPeriod / 2;
            sign = -1;
        }
        const float t = float(m) / 1000;
        const float o = sign * (m_oscillationDeceleration * t * t / 2 + m_oscillationStartSpeed * t);
        (m_oscillationAxis == 1 ? oscillation.x : oscillation.y) = o;
    }

    float rotation = p->rotation;
    // Facing the movement replaces the particle's own rotation. Movement towards negative y gives
    // an angle of 0, so the picture has to be drawn pointing that way. A particle at rest faces
    // the ring's centre or, for other shapes, its acceleration.
    if (m_velocityRotation) {
        CQGVector2 direction = p->velocity;
        if (IsZero(direction))
            direction = m_shape == PARTICLE_SHAPE_RING
                            ? CQGVector2(m_startMin.x - p->position.x, m_startMin.y - p->position.y)
                            : a;
        rotation = std::atan2(-direction.x, -direction.y) + m_rotationOffset;
    }
    float scale = p->scale;

    const int keys = int(m_visualKeys.size());
    // Visual keys work in pairs, so a single key changes nothing here.
    if (keys >= 2) {
        const int life = p->life;
        // k is the age in thousandths of the life: 500 of 2000 ms is 250. It is raised to at least
        // 1 so that a key at 0 always lies before it and the search finds a pair. A particle
        // without an end stays at 1.
        int k = life > 0 ? qg::platform::MulDiv(p->age, 1000, life) : 0;
        if (k == 0)
            k = 1;
        // Keys that do not start at 0 or end at 1000 hold their first and last looks.
        int i = 0;
        while (i < keys && m_visualKeys[size_t(i)].life < k)
            ++i;
        const CQGParticleStateVisual* from;
        const CQGParticleStateVisual* to;
        int pos = 0, span = 0;
        if (i == 0 || i == keys) {
            from = to = &m_visualKeys[size_t(i == 0 ? 0 : keys - 1)];
        } else {
            from = &m_visualKeys[size_t(i - 1)];
            to = &m_visualKeys[size_t(i)];
            // The interval is turned back into milliseconds for finer steps than thousandths. For
            // keys at 0 and 500 and a life of 2000, span is 1000; at age 250, an alpha going from
            // 0 to 200 is 50.
            span = qg::platform::MulDiv(to->life - from->life, life, 1000);
            pos = std::clamp(p->age - qg::platform::MulDiv(from->life, life, 1000), 0, std::max(span, 0));
        }
        const int alpha = span > 0 ? from->alpha + qg::platform::MulDiv(to->alpha - from->alpha, pos, span) : to->alpha;
        // Key alpha scales the particle's own, with 255 as neutral: a key of 100 on a base of 128
        // gives 50.
        if (alpha == 255)
            p->alpha = p->baseAlpha;
        else
            p->alpha = p->baseAlpha == 255 ? alpha : alpha * p->baseAlpha / 255;
        if (!m_staticVisuals) {
            rotation += InterpolateFloat(from->rotation, to->rotation, pos, span);
            scale *= InterpolateFloat(from->scale, to->scale, pos, span);
        }
        // Key colours apply only to particles emitted white; one that drew another colour keeps
        // it.
        if (p->baseColour == 0xFFFFFF)
            p->colour = InterpolateColor(uint32_t(from->colour), uint32_t(to->colour), pos, span);
    }

    if (m_staticVisuals) {
        // Only this step's movement is appended, since scale and rotation are already part of the
        // matrix.
        p->transform.Translate(displacement.x, displacement.y);
    } else {
        p->transform = CQGMatrix();
        p->transform.Translate(-m_centreX, -m_centreY);
        if (scale != 1.0f)
            p->transform.Scale(scale, scale);
        if (rotation != 0)
            p->transform.Rotate(rotation);
        p->transform.Translate(p->position.x + oscillation.x, p->position.y + oscillation.y);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

// The 3D batch's vertex colour scales each texel's red, green and blue by the particle's
// colour. The software path does the same to a copy of the tile before drawing it, so both
// paths show a content colour alike. Null for white (nothing to change) and for pictures whose
// pixels cannot be read; the tile is then drawn as it is.
CQGImage* CQGParticleEmitter::TintedTile(const QGRect* tile, uint32_t colour)
{
    if ((colour & 0xFFFFFF) == 0xFFFFFF || !m_layer)
        return nullptr;
    QGRect cell{};
    bool isCell = false;
    CQGImage* image = m_layer->FindImageById(m_imageId, cell, isCell);
    if (!image || !image->pixels || (image->bitsPerPixel != 32 && image->bitsPerPixel != 24))
        return nullptr;
    QGRect source = isCell ? cell : QGRect{0, 0, image->width, image->height};
    // Tile rectangles count from the picture's own corner, so in a packed sheet they are shifted
    // by the cell's: a tile at 32 in a cell at 128 is read from 160. It is then cut to the cell,
    // so no neighbour shows.
    if (tile) {
        const int dx = isCell ? cell.left : 0, dy = isCell ? cell.top : 0;
        source = QGRect{std::max(source.left, tile->left + dx), std::max(source.top, tile->top + dy),
                        std::min(source.right, tile->right + dx), std::min(source.bottom, tile->bottom + dy)};
    }
    source = QGRect{std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, image->width),
                    std::min(source.bottom, image->height)};
    const int width = source.right - source.left, height = source.bottom - source.top;
    if (width <= 0 || height <= 0)
        return nullptr;
    // One scratch image serves all particles and is replaced only when the size changes. The
    // returned picture is therefore overwritten by the next call and has to be drawn before it.
    if (!m_tintScratch || m_tintScratch->width != width || m_tintScratch->height != height)
        m_tintScratch = CQGImage::NewOffscreen32(width, height);
    if (!m_tintScratch || !m_tintScratch->pixels)
        return nullptr;
    // Content colours are red | green << 8 | blue << 16; pixels lie blue, green, red, alpha.
    const int scale[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
    const int bytes = image->BytesPerPixel();
    // Read once: the byte stores below may alias the image's fields, which would otherwise be
    // read again for every pixel.
    const bool keyed = bytes == 3 && image->hasColourKey;
    const uint32_t colourKey = image->colourKey;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = image->Row(source.top + y) + size_t(source.left) * size_t(bytes);
        uint8_t* out = m_tintScratch->Row(y);
        for (int x = 0; x < width; ++x, in += bytes, out += 4) {
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t((in[c] * scale[c] + 127) / 255);
            // The key is compared with the source pixel, not the tinted one, which would no longer
            // match. The scratch image has no colour key, so a match becomes alpha 0.
            const bool isKey =
                keyed && (uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16) == colourKey;
            out[3] = bytes == 4 ? in[3] : isKey ? 0 : 255;
        }
    }
    m_tintScratch->ReleaseTextures();
    return m_tintScratch.get();
}

void CQGParticleEmitter::Draw(CQGImage* target)
{
    if (!m_head || !m_layer)
        return;
    // Drawing into a given image goes tile by tile even while Direct3D is active.
    const bool batch = !target && Direct3DInUse(m_layer);
    QGPoint screen{};
    int layerAlpha = 255;
    if (batch) {
        EnsureBatch();
        if (!m_batchImage || !CQGImage::BeginParticleBatch(m_batchImage))
            return;
        // The batch works in screen coordinates, so the layer's position and alpha are applied
        // here by hand.
        screen = m_layer->GetScreenPosition();
        layerAlpha = m_layer->GetEffectiveAlpha();
    }
    const CQGVector2 engine = EnginePosition();
    const bool tiled = m_tileCount >= 2 && !m_tileRects.empty();
    // New particles sit at the head, so older ones are drawn after newer ones.
    for (const CQGParticleState* p = m_head; p; p = p->next) {
        const CQGMatrix& t = p->transform;
        // Keys may hold negative alpha, which delays a fade: from -100 to 100 a particle stays
        // hidden until half way. A matrix with an empty row has been scaled to nothing.
        if (p->alpha <= 0 || (t.a() == 0 && t.b() == 0) || (t.c() == 0 && t.d() == 0))
            continue;
        // Alphas multiply in 255ths, so 128 under an emitter alpha of 128 gives 64.
        const int alpha = m_alpha != 255 ? p->alpha * m_alpha / 255 : p->alpha;
        const QGRect* source = tiled ? &m_tileRects[size_t(std::clamp(p->tile, 0, int(m_tileRects.size()) - 1))]
                                     : nullptr;
        CQGMatrix matrix = t;
        if (m_offsetRelative)
            matrix.Translate(float(m_offsetX) + engine.x, float(m_offsetY) + engine.y);
        if (batch) {
            matrix.Translate(float(screen.x), float(screen.y));
            CQGImage::AddParticleQuad(p->colour, matrix, m_batchImage, p->tile,
                                      layerAlpha == 255 ? alpha : alpha * layerAlpha / 255);
        } else if (CQGImage* tinted = TintedTile(source, p->colour)) {
            if (target)
                m_layer->CopyImageIntoImage(nullptr, tinted, target, matrix, alpha);
            else
                m_layer->DrawImage(tinted, 0, 0, alpha, nullptr, &matrix, nullptr);
        } else if (target) {
            m_layer->DrawImageByIdIntoImageTransformed(m_imageId, target, matrix, source, alpha);
        } else {
            m_layer->DrawImageById(m_imageId, 0, 0, source, &matrix, alpha, nullptr);
        }
    }
    if (batch) {
        const QGRect* clip = m_engine ? m_engine->ClipRect() : nullptr;
        QGRect moved{};
        // The engine's clip is in layer coordinates and moves with the layer's place on the
        // screen, as the quads did.
        if (clip)
            moved = QGRect{clip->left + screen.x, clip->top + screen.y, clip->right + screen.x, clip->bottom + screen.y};
        CQGImage::DrawParticleBatch(clip ? &moved : nullptr, m_batchImage,
                                    m_blend == PARTICLE_BLEND_SCREEN ? kBatchBlendOne : kBatchBlendInverseSourceAlpha);
    }
}
