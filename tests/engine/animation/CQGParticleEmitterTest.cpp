/*
 * Builds particle emitters from layer items and steps them by fixed amounts of time, so that ages,
 * positions and looks can be worked out by hand. An update advances the clock and the living
 * particles and emits what has fallen due, with each new particle aged by the time since its
 * emission. The particle list runs from newest to oldest, and many expectations rely on that
 * order. The drawing tests add an image sheet and record what reaches the display, or draw into an
 * image and read its pixels.
 */
#include "ParticleFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/animation/ParticleFromItem.h"
#include "engine/layers/CQGLayerItem.h"
#include "tests/engine/display/DrawRecorder.h"

namespace {

// The base item emits 20 times a second and gives particles a life of 1000 ms. Tests change the
// item first and then call Build.
class ParticleEmitter : public ParticleFixture {
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        item = std::make_unique<CQGLayerItemParticleEmitter>();
        item->emitRate = 20;
        item->particleLifeLow = 1000;
    }
    void TearDown() override
    {
        // The emitter was built on the fixture's layer, so it goes before the base class takes
        // that layer down.
        emitter.reset();
        ParticleFixture::TearDown();
    }
    // Each call replaces the previous emitter, so a reference from an earlier Build must not be
    // used afterwards. A changed item has no effect until it is built again.
    CQGParticleEmitter& Build()
    {
        emitter.reset(BuildParticleEmitter(*item, nullptr, layer.get()));
        return *emitter;
    }
    static CQGParticleStateVisual* Key(int life, int alpha, float scale = 1, float rotation = 0)
    {
        auto* k = new CQGParticleStateVisual;
        k->life = life;
        k->alpha = alpha;
        k->scale = scale;
        k->rotation = rotation;
        return k;
    }
    static std::vector<CQGVector2> Positions(const CQGParticleEmitter& e)
    {
        std::vector<CQGVector2> out;
        for (const CQGParticleState* p = e.Particles(); p; p = p->next)
            out.push_back(p->position);
        return out;
    }

    std::unique_ptr<CQGLayerItemParticleEmitter> item;
    std::unique_ptr<CQGParticleEmitter> emitter;
};

TEST_F(ParticleEmitter, RateTwentyOverOneStepOf120EmitsThreeClustersWithTheirAges)
{
    CQGParticleEmitter& e = Build();
    EXPECT_EQ(e.m_interval, 50);
    EXPECT_FALSE(e.Update(255, 0, true)); // time 0 is not after the first emission time
    EXPECT_TRUE(e.Update(255, 120, true));
    // 1000 / 20 is an interval of 50, so emissions at 0, 50 and 100 all fall into this step. At
    // time 120 they are 120, 70 and 20 ms old, and the next is due at 150.
    EXPECT_EQ(Ages(e), (std::vector<int>{20, 70, 120})); // newest first
    EXPECT_EQ(e.m_nextEmission, 150u);

    // A cluster count of 2 doubles each emission.
    item->clusterCount = 2;
    CQGParticleEmitter& twice = Build();
    twice.Update(255, 120, true);
    EXPECT_EQ(Ages(twice), (std::vector<int>{20, 20, 70, 70, 120, 120}));
}

TEST_F(ParticleEmitter, ParticlesWhoseLifeIsShorterThanTheirStartAgeAreNeverMade)
{
    item->particleLifeLow = 50;
    CQGParticleEmitter& e = Build();
    e.Update(255, 120, true);
    // The particles from 0 and 50 would start at ages 120 and 70, past their life of 50, so only
    // the one from 100 exists.
    EXPECT_EQ(Ages(e), (std::vector<int>{20}));
    // Aged past its life, it goes back to the pool.
    e.Update(255, 31, true);
    // At time 151 the old particle would be 51 ms old and is gone. The emission due at 150 has
    // produced a new one aged 1.
    EXPECT_EQ(Ages(e), (std::vector<int>{1}));
}

TEST_F(ParticleEmitter, FullMaxParticlesSkipsEmissionsButTheScheduleAdvances)
{
    item->maxParticles = 10;
    item->clusterCount = 10;
    item->particleLifeLow = 10000;
    CQGParticleEmitter& e = Build();
    e.Update(255, 10, true);
    EXPECT_EQ(e.LiveCount(), 10);
    e.Update(255, 50, true);
    EXPECT_EQ(e.LiveCount(), 10);
    // The emission due at 50 found no room and is dropped, yet the next one moves on to 100.
    // Skipped emissions therefore do not pile up and burst out when room appears.
    EXPECT_EQ(e.m_nextEmission, 100u);
}

TEST_F(ParticleEmitter, EmissionStopsAtTheEmitterLifeAndWaitsOutItsStartDelay)
{
    item->emitterLife = 100;
    item->startDelay = 30;
    CQGParticleEmitter& e = Build();
    EXPECT_FALSE(e.Update(255, 20, true));
    EXPECT_TRUE(e.m_inStartDelay);
    e.Update(255, 20, true); // 10 ms past the delay
    // The emitter's own clock starts when the delay ends: 20 + 20 - 30 = 10, so the particle
    // emitted at 0 is 10 ms old.
    EXPECT_EQ(Ages(e), (std::vector<int>{10}));
    e.Update(255, 500, true); // emissions at 50 only; 100 has reached the life
    EXPECT_EQ(e.LiveCount(), 2);

    // Reset empties the list, sets the clock to 0 and brings the start delay back.
    e.Reset();
    EXPECT_EQ(e.LiveCount(), 0);
    EXPECT_EQ(e.Particles(), nullptr);
    EXPECT_TRUE(e.m_inStartDelay);
    EXPECT_EQ(e.m_time, 0u);
}

TEST_F(ParticleEmitter, OrderedTilesCycleAndRandomTilesStayOnTheSheet)
{
    item->tileCount = 4;
    item->tileColumns = 4;
    item->tileOrder = true;
    item->clusterCount = 5;
    CQGParticleEmitter& e = Build();
    EXPECT_EQ(e.m_tileRows, 1);
    e.Update(255, 10, true);
    std::vector<int> tiles;
    for (const CQGParticleState* p = e.Particles(); p; p = p->next)
        tiles.push_back(p->tile);
    // The five particles took tiles 0, 1, 2, 3 and 0 again. The list shows them newest first.
    EXPECT_EQ(tiles, (std::vector<int>{0, 3, 2, 1, 0}));

    item->tileOrder = false;
    item->clusterCount = 50;
    CQGParticleEmitter& random = Build();
    random.Update(255, 10, true);
    for (const CQGParticleState* p = random.Particles(); p; p = p->next)
        ASSERT_TRUE(p->tile >= 0 && p->tile < 4);
}

TEST_F(ParticleEmitter, ForceOfOneHundredForOneSecondMovesARestingParticleOneHundredPixels)
{
    item->particleLifeLow = 5000;
    CQGParticleEmitter& e = Build();
    e.Update(255, 1, true);
    ASSERT_EQ(e.LiveCount(), 1);
    e.m_externalForce = CQGVector2(0, 100);
    // Emission is off for this step, otherwise newer particles would take the head of the list
    // read below.
    e.Update(255, 1000, false);
    const CQGParticleState* p = e.Particles();
    // The force changes the speed first and the new speed then applies to the whole step: 100 * 1
    // s = 100, not the 50 of exact integration.
    EXPECT_FLOAT_EQ(p->position.y, 100);
    EXPECT_FLOAT_EQ(p->velocity.y, 100);
    EXPECT_FLOAT_EQ(p->transform.ty(), 100); // a still look only moves the transform
    EXPECT_FLOAT_EQ(p->position.x, 0);
}

TEST_F(ParticleEmitter, PointGravityPullsTowardTheEnginePointPlusTheOffset)
{
    item->gravityXOrigin = 90;
    item->gravityAcceleration = 50;
    item->particleLifeLow = 5000;
    item->x = 10;
    CQGParticleEmitter& e = Build();
    e.Update(255, 1, true);
    const float start = e.Particles()->position.x; // emitted at the offset, 10
    e.Update(255, 1000, false);
    // The first millisecond gave a speed of 50 * 0.001 = 0.05. The next second adds 50 and moves
    // the particle by the new speed, 50.05.
    EXPECT_NEAR(e.Particles()->position.x - start, 50.05, 1e-3); // 50 plus the 1 ms of speed
}

TEST_F(ParticleEmitter, RingWithAStepOf90StartsToTheRightOfTheCentre)
{
    item->shape = PARTICLE_SHAPE_RING;
    item->radius = 10;
    item->xStartLow = 100;
    item->yStartLow = 50;
    item->angle = 90;
    item->clusterCount = 4;
    CQGParticleEmitter& e = Build();
    e.Update(255, 1, true);
    const std::vector<CQGVector2> p = Positions(e); // newest first: 0, 270, 180, 90 degrees
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[3], CQGVector2(110, 50));
    EXPECT_EQ(p[2], CQGVector2(100, 60));
    EXPECT_EQ(p[1], CQGVector2(90, 50));
    EXPECT_EQ(p[0], CQGVector2(100, 40));
    // Four steps of 90 make 360, which is wrapped back to 0.
    EXPECT_EQ(e.m_ringAngle, 0.0f);
}

TEST_F(ParticleEmitter, RingStepsOfAnySizeKeepTheAngleWithinOneTurn)
{
    // Four steps: 4 x 450 and 4 x -450 are whole turns; the huge ones must end at all.
    const struct {
        // An angle of -1 means that only the range is checked. Four steps of 100 make 400 and wrap
        // to 40. At 2.2e20 a float does not change when 360 is subtracted, so wrapping by repeated
        // subtraction would never finish.
        float step, angle;
    } cases[] = {{450, 0}, {-450, 0}, {100, 40}, {2.2e20f, -1}, {-2.2e20f, -1}};
    for (const auto& c : cases) {
        item->shape = PARTICLE_SHAPE_RING;
        item->radius = 10;
        item->angle = c.step;
        item->clusterCount = 4;
        CQGParticleEmitter& e = Build();
        e.Update(255, 1, true);
        EXPECT_EQ(Positions(e).size(), 4u) << c.step;
        EXPECT_GE(e.m_ringAngle, 0.0f) << c.step;
        EXPECT_LT(e.m_ringAngle, 360.0f) << c.step;
        if (c.angle >= 0) {
            EXPECT_EQ(e.m_ringAngle, c.angle) << c.step;
            // A remainder taken from a negative whole turn can be -0.0, which compares equal to 0,
            // so the sign is checked separately.
            EXPECT_FALSE(std::signbit(e.m_ringAngle)) << c.step;
        }
    }
}

TEST_F(ParticleEmitter, RingSpeedPointsOutwardAlongTheVectorAngle)
{
    item->shape = PARTICLE_SHAPE_RING;
    item->radius = 10;
    item->angle = 90;
    item->velocityLow = CQGVector2(30, 0);
    item->velocityHigh = CQGVector2(30, 0);
    item->vectorAngle = 90; // turned a quarter: tangential
    CQGParticleEmitter& e = Build();
    // Emission needs a time after the due time, so this zero-length step makes nothing. The
    // particle appears in the next one.
    e.Update(255, 0, true);
    e.Update(255, 1, true);
    const CQGParticleState* p = e.Particles();
    EXPECT_NEAR(p->velocity.x, 0, 1e-5);
    // The first particle sits at angle 0, where outward is to the right. The vector angle of 90
    // turns (30, 0) into (0, 30).
    EXPECT_NEAR(p->velocity.y, 30, 1e-5);
}

TEST_F(ParticleEmitter, VisualSequenceFadesEachParticleOverItsOwnLife)
{
    item->emitRate = 1;
    // Given in the wrong order on purpose, since blending needs keys of ascending life.
    item->visualKeys = {Key(1000, 0), Key(0, 255)}; // sorted when built
    CQGParticleEmitter& e = Build();
    ASSERT_EQ(e.m_visualKeys.size(), 2u);
    // Keys that change only the alpha leave the transform alone, so the visuals count as static.
    // Keys that change the scale do not.
    EXPECT_TRUE(e.m_staticVisuals);
    e.Update(255, 250, true);
    // A quarter of the way from 255 to 0 is 191.25, cut to 191.
    EXPECT_EQ(e.Particles()->alpha, 191);
    e.Update(255, 250, true);
    EXPECT_EQ(e.Particles()->alpha, 127);
    e.Update(255, 500, true);
    // At exactly 1000 the particle has reached its life but not passed it, and the emission due at
    // 1000 has not happened yet, so the head of the list is still the same particle.
    EXPECT_EQ(e.Particles()->alpha, 0);
}

TEST_F(ParticleEmitter, KeysThatDoNotCoverTheWholeLifeHoldTheirEnds)
{
    item->emitRate = 1;
    item->visualKeys = {Key(200, 100), Key(800, 200)};
    CQGParticleEmitter& e = Build();
    e.Update(255, 100, true);
    // Before the first key at 200 its alpha of 100 holds. At age 500, halfway to 800, it is 150,
    // and past the last key it stays at 200.
    EXPECT_EQ(e.Particles()->alpha, 100);
    e.Update(255, 400, true);
    EXPECT_EQ(e.Particles()->alpha, 150);
    e.Update(255, 400, true);
    EXPECT_EQ(e.Particles()->alpha, 200);
}

TEST_F(ParticleEmitter, ScaleKeysRebuildTheTransformAroundTheTileCentre)
{
    item->emitRate = 1;
    item->visualKeys = {Key(0, 255, 1), Key(1000, 255, 3)};
    CQGParticleEmitter& e = Build();
    EXPECT_FALSE(e.m_staticVisuals);
    // No image is set here to supply a tile size, so the centre is written directly.
    e.m_centreX = e.m_centreY = 8;
    e.Update(255, 500, true);
    const CQGParticleState* p = e.Particles();
    EXPECT_FLOAT_EQ(p->transform.a(), 2);
    // Halfway from 1 to 3 the scale is 2. Keeping the tile's centre on the particle at x = 0 moves
    // the origin by -8 * 2 = -16.
    EXPECT_FLOAT_EQ(p->transform.tx(), -16);
    EXPECT_FLOAT_EQ(p->scale, 1); // the particle's own scale stays
}

TEST_F(ParticleEmitter, ChannelSequencesAreMergedAtEveryKeyLife)
{
    item->alphaKeys = {Key(500, 0)};
    auto* colour = new CQGParticleStateVisual;
    colour->life = 250;
    colour->colour = 0x0000FF;
    item->colourKeys = {colour};
    CQGParticleEmitter& e = Build();
    ASSERT_EQ(e.m_visualKeys.size(), 4u); // 0, 250, 500, 1000
    const int lives[4] = {0, 250, 500, 1000};
    const int alphas[4] = {255, 128, 0, 255};
    // Each channel is filled in at the key lives of the other, and the ends at 0 and 1000 are full
    // alpha and white. At 500 the colour is 250 / 750, a third of the way from 0x0000FF to white:
    // 255 / 3 = 85 = 0x55 in the two rising channels.
    const int32_t colours[4] = {0xFFFFFF, 0x0000FF, 0x5555FF, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e.m_visualKeys[size_t(i)].life, lives[i]);
        EXPECT_EQ(e.m_visualKeys[size_t(i)].alpha, alphas[i]) << i;
        EXPECT_EQ(e.m_visualKeys[size_t(i)].colour, colours[i]) << i;
    }
}

TEST_F(ParticleEmitter, OscillationGoesOutToTheDistanceAndBackEachHalfPeriod)
{
    item->emitRate = 1;
    item->oscillationAxis = 1;
    item->oscillationPeriod = 1000;
    item->oscillationDistance = 20;
    CQGParticleEmitter& e = Build();
    // The transform changes with time even without keys, so these visuals cannot be static.
    EXPECT_FALSE(e.m_staticVisuals);
    e.Update(255, 250, true);
    // A quarter of the 1000 ms period reaches the full distance. At 500 the look is back at the
    // centre, and at 750 it is 20 to the other side.
    EXPECT_NEAR(e.Particles()->transform.tx(), 20, 1e-4);
    e.Update(255, 250, true);
    EXPECT_NEAR(e.Particles()->transform.tx(), 0, 1e-4);
    e.Update(255, 250, true);
    EXPECT_NEAR(e.Particles()->transform.tx(), -20, 1e-4);
    EXPECT_EQ(e.Particles()->position.x, 0.0f); // only the look moves
}

TEST_F(ParticleEmitter, VelocityRotationTurnsParticlesAlongTheirMotion)
{
    item->emitRate = 1;
    item->velocityRotation = true;
    item->velocityLow = item->velocityHigh = CQGVector2(0, -10);
    CQGParticleEmitter& up = Build();
    up.Update(255, 10, true);
    EXPECT_FLOAT_EQ(up.Particles()->transform.a(), 1); // moving up: not turned

    item->velocityLow = item->velocityHigh = CQGVector2(10, 0);
    CQGParticleEmitter& right = Build();
    right.Update(255, 10, true);
    // A quarter turn clockwise on screen maps the tile's up (0, -1) onto (1, 0).
    const CQGMatrix& m = right.Particles()->transform;
    // Taking the difference of two mapped points removes the translation, so only the rotation is
    // compared.
    const CQGVector2 origin = m.TransformPoint(0, 0), up1 = m.TransformPoint(0, -1);
    EXPECT_NEAR(up1.x - origin.x, 1, 1e-5);
    EXPECT_NEAR(up1.y - origin.y, 0, 1e-5);
}

TEST_F(ParticleEmitter, RotationRangeInDegreesBecomesANegatedRadianRange)
{
    item->rotationLow = 0;
    item->rotationHigh = 90;
    item->clusterCount = 40;
    CQGParticleEmitter& e = Build();
    e.Update(255, 1, true);
    bool turned = false;
    for (const CQGParticleState* p = e.Particles(); p; p = p->next) {
        ASSERT_GE(p->rotation, -std::numbers::pi_v<float> / 2);
        ASSERT_LE(p->rotation, 0.0f);
        // Shows that the range has not shrunk to zero, which the two bounds alone would accept.
        turned |= p->rotation < -0.1f;
    }
    EXPECT_TRUE(turned);
}

TEST_F(ParticleEmitter, SpreadsHandOutEachEvenlySpacedStartOncePerRound)
{
    item->xStartHigh = 100;
    item->xSpread = 3;
    item->clusterCount = 6;
    CQGParticleEmitter& e = Build();
    e.Update(255, 1, true);
    std::vector<float> xs;
    for (const CQGVector2& p : Positions(e))
        xs.push_back(p.x);
    // Three values over 0 to 100 are 0, 50 and 100, and six particles make two rounds. The order
    // within a round is not fixed, so each half is sorted before comparing.
    std::vector<float> first(xs.begin(), xs.begin() + 3), second(xs.begin() + 3, xs.end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, (std::vector<float>{0, 50, 100}));
    EXPECT_EQ(second, first);
}

// Content values that would divide by zero or never end an update.
TEST_F(ParticleEmitter, DegenerateContentStaysFiniteAndBounded)
{
    // 1000 / 5000 is 0 in whole numbers. Catching up in steps of 0 would never end, so three
    // updates make three particles.
    item->emitRate = 5000; // interval 0: once per update
    CQGParticleEmitter& fast = Build();
    EXPECT_EQ(fast.m_interval, 0);
    for (int i = 0; i < 3; ++i)
        fast.Update(255, 16, true);
    EXPECT_EQ(fast.LiveCount(), 3);

    item->emitRate = 0; // no rate: the longest interval
    CQGParticleEmitter& slow = Build();
    EXPECT_EQ(slow.m_interval, 65535);
    slow.Update(255, 10, true);
    slow.Update(255, -5000, true); // a clock that ran backwards emits nothing more
    EXPECT_EQ(slow.LiveCount(), 1);
    // The negative step is ignored and the clock stays at 10, instead of wrapping around as an
    // unsigned value.
    EXPECT_EQ(slow.m_time, 10u);

    item->emitRate = 20;
    item->xStartHigh = 100;
    // A single spread value has no gap to divide the range by, so the start stays at the low end,
    // 0. Zero columns take the tile count, and a life of 70000 is held at 65535.
    item->xSpread = 1;
    item->tileCount = 3;
    item->tileColumns = 0;
    item->oscillationAxis = 2;
    item->oscillationPeriod = 0;
    item->emitterLife = 70000;
    CQGParticleEmitter& e = Build();
    EXPECT_EQ(e.m_tileColumns, 3);
    EXPECT_EQ(e.m_life, 65535);
    e.Update(255, 120, true);
    for (const CQGParticleState* p = e.Particles(); p; p = p->next) {
        EXPECT_EQ(p->position.x, 0.0f);
        // An oscillation period of 0 must not put an infinity or a NaN into the transform.
        EXPECT_TRUE(std::isfinite(p->transform.ty()));
    }
}

TEST_F(ParticleEmitter, HugeAlphasAndTileCountsAreHeldWhereTheirArithmeticFits)
{
    const int most = CQGParticleEmitter::kMaxAlpha;
    item->emitRate = 1;
    item->alphaLow = item->alphaHigh = INT32_MAX;
    item->visualKeys = {Key(0, 967334976), Key(1000, INT32_MIN)};
    item->tileCount = INT32_MAX;
    item->tileColumns = 0;
    CQGParticleEmitter& e = Build();
    EXPECT_EQ(e.m_alphaMin, most);
    EXPECT_EQ(e.m_alphaMax, most);
    ASSERT_EQ(e.m_visualKeys.size(), 2u);
    EXPECT_EQ(e.m_visualKeys[0].alpha, most);
    EXPECT_EQ(e.m_visualKeys[1].alpha, -most);
    EXPECT_EQ(e.m_tileCount, 0xFFFF);
    // Zero columns take the held tile count, which leaves a single row.
    EXPECT_EQ(e.m_tileRows, 1);
    e.Update(255, 500, true);
    // Halfway between the largest and the smallest held alpha the blend is 0, which it reaches
    // only if the difference of the two does not overflow.
    EXPECT_EQ(e.Particles()->alpha, 0);

    // Channel keys are merged before they are held.
    item = std::make_unique<CQGLayerItemParticleEmitter>();
    item->particleLifeLow = 1000;
    item->alphaKeys = {Key(500, INT32_MAX)};
    item->tileCount = 3;
    item->tileColumns = INT32_MAX;
    CQGParticleEmitter& merged = Build();
    // The single alpha key at 500 gains keys at 0 and 1000. The merged value at 500 is then held
    // at the limit like a direct key.
    ASSERT_EQ(merged.m_visualKeys.size(), 3u);
    EXPECT_EQ(merged.m_visualKeys[1].alpha, most);
    EXPECT_EQ(merged.m_tileColumns, 0xFFFF);
    EXPECT_EQ(merged.m_tileRows, 1);
}

TEST_F(ParticleEmitter, CopyKeepsTheSettingsAndClocksButNoParticles)
{
    item->xSpread = 2;
    item->xStartHigh = 10;
    item->visualKeys = {Key(0, 255), Key(1000, 0)};
    CQGParticleEmitter& e = Build();
    e.Update(255, 120, true);
    CQGParticleEmitter copy(e);
    EXPECT_EQ(copy.LiveCount(), 0);
    EXPECT_EQ(copy.Particles(), nullptr);
    EXPECT_EQ(copy.m_time, e.m_time);
    EXPECT_EQ(copy.m_visualKeys.size(), 2u);
    // The spread table must be a separate buffer, so that one emitter cannot disturb the other's
    // rounds.
    EXPECT_NE(copy.m_xSpread.data(), e.m_xSpread.data());
    copy.Update(255, 100, true);
    // The copied clock goes from 120 to 220 and emits at 150 and 200. The source emitter keeps its
    // own three.
    EXPECT_EQ(copy.LiveCount(), 2);
    EXPECT_EQ(e.LiveCount(), 3);
}

TEST_F(ParticleEmitter, PoolGrowsPastAThousandLiveParticlesAndGetsThemBack)
{
    item->clusterCount = 1500;
    item->particleLifeLow = 10000;
    CQGParticleEmitter& e = Build();
    e.Update(255, 1, true);
    EXPECT_EQ(e.LiveCount(), 1500);
    EXPECT_GE(g_particleStatePool.BlockCount(), 15);
    // The pool is shared by emitters, so only the change in its free count is compared, and it is
    // read after the particles were taken.
    const int free = g_particleStatePool.FreeCount();
    e.Reset();
    EXPECT_EQ(g_particleStatePool.FreeCount(), free + 1500);
}

// Drawing through the layer's helpers, watched at the engine's display.
struct DrawnImage {
    int x, y, alpha;
    // When this is false, source is just an empty rectangle and says nothing about the image.
    bool hasSource;
    QGRect source;
    CQGMatrix matrix;
};

// Sets up a white sheet 34 pixels wide, with two tiles and a gap of 2 between them, and emits one
// pair of particles at (100, 50). The recorder keeps the image draws that reach the display.
class ParticleEmitterDraw : public ParticleEmitter {
protected:
    void SetUp() override
    {
        ParticleEmitter::SetUp();
        // Two 16 x 16 tiles.
        sheet = engine->GetDisplay()->RegisterImage(900, std::unique_ptr<CQGImage>(SolidImage(34, 16, 0xFFFFFFFF)));
        recorder = std::make_unique<DrawRecorder>(*engine->GetDisplay());
        recorder->onDraw = [this](const CQGDrawCall& call) {
            if (call.kind == CQGDrawCall::Kind::Image)
                drawn.push_back({call.x, call.y, call.alpha, call.source.has_value(), call.source.value_or(QGRect{}),
                                 CQGMatrix(call.matrix ? &*call.matrix : nullptr)});
        };
        item->imageId = 900;
        item->tileCount = 2;
        item->tileColumns = 2;
        item->tileOrder = true;
        item->clusterCount = 2;
        item->emitRate = 1;
        item->xStartLow = item->xStartHigh = 100;
        item->yStartLow = item->yStartHigh = 50;
        item->alphaLow = item->alphaHigh = 200;
    }
    void TearDown() override
    {
        // The recorder watches the engine's display, so it must go before the base class takes the
        // fixture down.
        recorder.reset();
        ParticleEmitter::TearDown();
    }
    CQGImage* sheet = nullptr; // the display's
    std::unique_ptr<DrawRecorder> recorder;
    std::vector<DrawnImage> drawn;
};

TEST_F(ParticleEmitterDraw, SoftwarePathDrawsEachTileThroughItsTransformAtTheEngineAlpha)
{
    CQGParticleEmitter& e = Build();
    EXPECT_EQ(e.m_centreX, 8.0f);
    e.Update(128, 10, true);
    e.Draw(nullptr);
    ASSERT_EQ(drawn.size(), 2u);
    // The second tile starts after 16 pixels and the gap of 2, at 18.
    EXPECT_EQ(drawn[0].source, (QGRect{18, 0, 34, 16})); // newest first: tile 1
    EXPECT_EQ(drawn[1].source, (QGRect{0, 0, 16, 16}));
    for (const DrawnImage& d : drawn) {
        // 200 * 128 / 255 is 100 in whole numbers. The position is carried by the matrix alone:
        // the centre of 8 makes 100 and 50 into 92 and 42, while x stays 0.
        EXPECT_EQ(d.alpha, 200 * 128 / 255);
        EXPECT_EQ(d.x, 0);
        EXPECT_FLOAT_EQ(d.matrix.tx(), 92);
        EXPECT_FLOAT_EQ(d.matrix.ty(), 42);
    }
}

TEST_F(ParticleEmitterDraw, OffsetRelativeParticlesFollowTheEngineAndFlatOnesAreSkipped)
{
    CQGParticleEngine owner(0);
    owner.m_position = CQGVector2(300, 200);
    item->offsetRelative = true;
    item->x = 10;
    item->y = 20;
    emitter.reset(BuildParticleEmitter(*item, &owner, layer.get()));
    emitter->Update(255, 10, true);
    emitter->Draw(nullptr);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].matrix.tx(), 100 - 8 + 10 + 300);
    EXPECT_FLOAT_EQ(drawn[0].matrix.ty(), 50 - 8 + 20 + 200);
    owner.m_position = CQGVector2(0, 0);
    drawn.clear();
    emitter->Draw(nullptr);
    // The engine moved without an update in between, so its position is read when drawing: 100 - 8
    // + 10 + 0 = 102.
    EXPECT_FLOAT_EQ(drawn[0].matrix.tx(), 102);

    item->offsetRelative = false;
    item->scaleLow = item->scaleHigh = 0;
    // Replaces the emitter that points at owner before owner goes out of scope. A scale of 0
    // leaves the particles alive with nothing to draw.
    CQGParticleEmitter& flat = Build();
    flat.Update(255, 10, true);
    drawn.clear();
    flat.Draw(nullptr);
    EXPECT_TRUE(drawn.empty());
}

// The software path scales a tile's colours by the particle's as the 3D batch's vertex colour
// does: a white tile in the content colour red (255, 0, 0) comes out red, on screen and into an
// image alike.
TEST_F(ParticleEmitterDraw, AContentColourTintsTheTileOnTheSoftwarePath)
{
    item->colourLow = item->colourHigh = 0x0000FF; // red | green << 8 | blue << 16
    item->alphaLow = item->alphaHigh = 255;
    std::vector<uint32_t> drawnColours;
    // Replaces the fixture's callback for this test. A tinted tile arrives as an image of its own
    // without a source rectangle, and any other draw is noted as 0 and fails the comparison.
    recorder->onDraw = [&](const CQGDrawCall& call) {
        if (call.kind == CQGDrawCall::Kind::Image)
            drawnColours.push_back(call.image && !call.source ? call.image->Pixel(8, 8) : 0);
    };
    CQGParticleEmitter& e = Build();
    e.Update(255, 10, true);
    e.Draw(nullptr);
    EXPECT_EQ(drawnColours, (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u}));

    std::unique_ptr<CQGImage> target(SolidImage(200, 100, 0xFF000000));
    e.Draw(target.get());
    // The tile covers x from 92 up to 108, so 100 lies inside it and 80 stays background.
    EXPECT_EQ(target->Pixel(100, 50), 0xFFFF0000u);
    EXPECT_EQ(target->Pixel(80, 50), 0xFF000000u);
    // The sheet itself is left white.
    EXPECT_EQ(sheet->Pixel(8, 8), 0xFFFFFFFFu);
}

TEST_F(ParticleEmitterDraw, IntoAnImageDrawsThroughTheImageHelpers)
{
    item->alphaLow = item->alphaHigh = 255;
    CQGParticleEmitter& e = Build();
    e.Update(255, 10, true);
    std::unique_ptr<CQGImage> target(SolidImage(200, 100, 0xFF000000));
    e.Draw(target.get());
    // Drawing into an image bypasses the display, so the recorder sees nothing and the result is
    // read from the target's pixels.
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(target->Pixel(100, 50), 0xFFFFFFFFu);
    EXPECT_EQ(target->Pixel(80, 50), 0xFF000000u);
}

} // namespace
