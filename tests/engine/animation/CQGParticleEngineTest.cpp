/*
 * Drives particle engines on a layer by a hand-moved game clock and checks emission, fading,
 * pausing, ownership of particles and drawing. Most tests set up an engine, either directly with
 * AddEngine or from a layer item through BuildParticleEngine, start it with SetRunning and step it
 * with At, which updates the layer and through it the engine. Results are read from the engine's
 * fields, the front emitter's particle list and the shared notice log. The drawing tests also open
 * a display first, then render the layer and inspect either pixels or the recorded device's draws.
 */
#include <memory>
#include "ParticleFixture.h"

#include "engine/animation/ParticleFromItem.h"
#include "engine/layers/CQGLayerItem.h"

using qg::platform::VideoDestinationBlend;
using qg::platform::VideoPrimitive;
using qg::platform::VideoRect;

namespace {

// Sender id 77 ties AddEngine to FinishedNotices: an engine given another id would finish without
// being counted.
class ParticleEngine : public ParticleFixture {
protected:
    // An engine on the layer (which owns it) with one still emitter, notifying the screen.
    CQGParticleEngine* AddEngine(int life, CQGParticleEmitter* emitter = StillEmitter())
    {
        // The raw pointer stays usable after the move below because the layer keeps the engine, so
        // a test must not delete it or use it once the layer is gone.
        auto* e = new CQGParticleEngine(life);
        e->SetId(77);
        // The first argument passes back the current layer setting, so this changes the screen
        // setting and nothing else.
        e->SetNotifyTarget(e->NotifiesLayer(), true);
        layer->AddFrameProcessor(std::unique_ptr<CQGParticleEngine>(e), true);
        // Passing nullptr gives an engine with no emitters. The default argument is evaluated at
        // each call, so engines never share an emitter.
        if (emitter) {
            emitter->Attach(e, layer.get());
            e->AddEmitterAtHead(emitter);
        }
        return e;
    }
    int FinishedNotices() const
    {
        // Notices to the layer and to the screen share one log and the receiver is not checked, so
        // an engine notifying both would count twice for one finish.
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.event == NOTIFY_PARTICLES_FINISHED && notice.sender == 77;
        return n;
    }
    // The engine must have at least one emitter, since front() on an empty list is undefined.
    const CQGParticleEmitter& First(const CQGParticleEngine* e) { return *e->Emitters().front(); }
};

TEST_F(ParticleEngine, StartDelayHoldsEverythingBackThenCountsFromItsEnd)
{
    CQGParticleEngine* e = AddEngine(0);
    // The delay is counted from the first update, not from SetRunning: first update at 1000 plus
    // 500 gives 1500, so 1499 is the last millisecond without particles.
    e->m_startDelay = 500;
    e->SetRunning(true, false);
    At(1000);
    At(1499);
    EXPECT_EQ(First(e).LiveCount(), 0);
    At(1500);
    EXPECT_EQ(e->m_startTime, 1500);
    At(1600);
    // The list is newest first. Ages 50 and 100 at 1600 mean births at 1550 and 1500, so the first
    // particle appears right as the delay ends.
    EXPECT_EQ(Ages(First(e)), (std::vector<int>{50, 100}));
}

TEST_F(ParticleEngine, FadeOutEmitsUntilItsEndThenFinishesOnce)
{
    auto item = std::make_unique<CQGLayerItemParticleEngine>();
    item->id = 77;
    item->engineLife = 3000;
    item->fadeOutDuration = 1000;
    auto* emitterItem = new CQGLayerItemParticleEmitter;
    emitterItem->emitRate = 20;
    // Particles live 10 s, longer than the whole test, so a change in the live count before the
    // finish can come from emission alone.
    emitterItem->particleLifeLow = 10000;
    item->AddEmitter(emitterItem);
    CQGParticleEngine* e = BuildParticleEngine(layer.get(), *item);
    e->SetNotifyTarget(e->NotifiesLayer(), true);
    // The fade-out is added to the item's life rather than taken from it: 3000 + 1000 = 4000, with
    // the fade starting at 3000.
    EXPECT_EQ(e->m_life, 4000);
    EXPECT_EQ(e->m_fadeOutStart, 3000);
    e->SetRunning(true, false);

    At(0);
    At(3000);
    EXPECT_EQ(e->m_alpha, 255);
    At(3500);
    // The faded part is truncated before it is subtracted: 255 * 500 / 1000 gives 127, leaving
    // 128. At 3999 it is 254, leaving 1.
    EXPECT_EQ(e->m_alpha, 128);
    const int before = First(e).LiveCount();
    At(3999);
    EXPECT_EQ(e->m_alpha, 1);
    EXPECT_GT(First(e).LiveCount(), before); // still emitting
    EXPECT_EQ(FinishedNotices(), 0);
    At(4000);
    EXPECT_EQ(FinishedNotices(), 1);
    EXPECT_FALSE(e->IsRunning());
    // The finish at 4000 drops particles that still had seconds to live; it does not wait for them
    // as an engine without a fade-out does.
    EXPECT_EQ(First(e).LiveCount(), 0);
    // Further updates after the finish must not send the notice again.
    At(4100);
    At(5000);
    EXPECT_EQ(FinishedNotices(), 1);
}

// A life of 0 sets no time limit, yet with no emitters there is no particle to wait for, so the
// first update already finishes the engine.
TEST_F(ParticleEngine, EngineWithoutEmittersFinishesAtItsFirstUpdate)
{
    CQGParticleEngine* e = AddEngine(0, nullptr);
    e->SetRunning(true, false);
    At(10);
    EXPECT_EQ(FinishedNotices(), 1);
    EXPECT_FALSE(e->IsRunning());
}

TEST_F(ParticleEngine, EngineLifeEndsEmissionAndTheEngineFinishesWhenTheLastParticleDies)
{
    CQGParticleEmitter* emitter = StillEmitter();
    emitter->m_particleLifeMin = emitter->m_particleLifeMax = 300;
    CQGParticleEngine* e = AddEngine(1000, emitter);
    e->SetRunning(true, false);
    At(0);
    At(900);
    At(1000);
    const int alive = First(e).LiveCount();
    EXPECT_GT(alive, 0);
    At(1100);
    EXPECT_LT(First(e).LiveCount(), alive); // dying, none new
    EXPECT_EQ(FinishedNotices(), 0);
    // A particle born after 900 would be under 300 ms old here, so finishing now also shows that
    // the update at 1000, where the life is reached, emitted nothing.
    At(1200);
    EXPECT_EQ(FinishedNotices(), 1);
}

TEST_F(ParticleEngine, StoppedEmissionLetsTheParticlesDieAndStartingAgainGoesOnAtFullAlpha)
{
    CQGParticleEmitter* emitter = StillEmitter();
    emitter->m_particleLifeMin = emitter->m_particleLifeMax = 300;
    CQGParticleEngine* e = AddEngine(0, emitter);
    e->StartEmitting(); // a stopped engine starts
    EXPECT_TRUE(e->IsEmitting());
    At(0);
    At(200);
    const int alive = First(e).LiveCount();
    EXPECT_GT(alive, 0);
    const int startTime = e->m_startTime;

    e->StopEmitting();
    EXPECT_FALSE(e->IsEmitting());
    EXPECT_TRUE(e->IsRunning());
    // The oldest particle was born at 0 and is 250 ms old, still under its life of 300, so an
    // unchanged count proves that emission has stopped.
    At(250);
    EXPECT_EQ(First(e).LiveCount(), alive); // none new, none old enough to die

    // Started again it goes on from where it was, at full alpha; while emitting it is left alone.
    e->SetAlpha(100);
    e->StartEmitting();
    EXPECT_TRUE(e->IsEmitting());
    EXPECT_EQ(e->m_alpha, 255);
    EXPECT_EQ(e->m_startTime, startTime);
    e->SetAlpha(100);
    e->StartEmitting();
    EXPECT_EQ(e->m_alpha, 100);
    e->SetAlpha(255);
    At(300);
    EXPECT_LT(Ages(First(e)).front(), 100); // younger than any from before the stop

    e->StopEmitting();
    // Even a particle born at 300 is 400 ms old by now, so all have died and the engine can
    // finish.
    At(700);
    EXPECT_EQ(FinishedNotices(), 1);
    EXPECT_FALSE(e->IsRunning());
}

TEST_F(ParticleEngine, PausedTimeDoesNotCount)
{
    CQGParticleEngine* e = AddEngine(0);
    e->SetRunning(true, false);
    At(1000);
    At(1100);
    engine->SetGameTime(1100);
    e->Pause(true);
    At(2000);
    At(3100);
    // The back of the list is the oldest particle. Updates during the pause leave it at 100, its
    // age when the pause began.
    EXPECT_EQ(Ages(First(e)).back(), 100);
    engine->SetGameTime(3100);
    e->Pause(false);
    // Resuming moves the start time forward by the length of the pause: 1000 + (3100 - 1100) =
    // 3000. Ages then go on without a jump.
    EXPECT_EQ(e->m_startTime, 3000);
    At(3200);
    EXPECT_EQ(Ages(First(e)).back(), 200);

    // Suspension stops the clock the same way, and the two overlap into one pause.
    engine->SetGameTime(3200);
    e->Suspend(true);
    engine->SetGameTime(3300);
    e->Pause(true);
    e->Suspend(false);
    engine->SetGameTime(3500);
    e->Pause(false);
    // The clock stood still from the suspension at 3200 until the pause ended at 3500, so the
    // start moves by 300 from 3000. Adding the two spans separately would count any overlap twice.
    EXPECT_EQ(e->m_startTime, 3300);
}

TEST_F(ParticleEngine, RunningItemWithoutDelayIsPrewarmedAndFadesIn)
{
    auto item = std::make_unique<CQGLayerItemParticleEngine>();
    item->running = true;
    item->fadeInDuration = 1000;
    item->x = 40;
    item->y = 30;
    auto* emitterItem = new CQGLayerItemParticleEmitter;
    emitterItem->emitRate = 10;
    emitterItem->particleLifeLow = 20000;
    item->AddEmitter(emitterItem);
    CQGParticleEngine* e = BuildParticleEngine(layer.get(), *item);
    EXPECT_TRUE(e->IsRunning());
    EXPECT_GT(First(e).LiveCount(), 0); // before the first update
    // Particles are placed at the item's own position, here with no offset from the emitter.
    EXPECT_EQ(First(e).Particles()->position, CQGVector2(40, 30));
    At(0);
    At(500);
    // The fade-in truncates: 255 * 500 / 1000 gives 127, where the fade-out shows 128 at its
    // middle.
    EXPECT_EQ(e->m_alpha, 127);
    At(1000);
    EXPECT_EQ(e->m_alpha, 255);
    // A completed fade-in clears its duration, which marks it as done.
    EXPECT_EQ(e->m_fadeInDuration, 0);

    // With a start delay it only starts: no particles, no fade-in.
    item->startDelay = 200;
    CQGParticleEngine* delayed = BuildParticleEngine(layer.get(), *item);
    EXPECT_TRUE(delayed->IsRunning());
    EXPECT_EQ(First(delayed).LiveCount(), 0);
    EXPECT_EQ(delayed->m_fadeInDuration, 0);
}

TEST_F(ParticleEngine, EmittersRunInReverseDocumentOrderAndTheClipNeedsAllFourSides)
{
    auto item = std::make_unique<CQGLayerItemParticleEngine>();
    for (int x : {1, 2, 3}) {
        auto* emitterItem = new CQGLayerItemParticleEmitter;
        emitterItem->x = x;
        emitterItem->emitRate = 1;
        item->AddEmitter(emitterItem);
    }
    // A negative height stands for a side that is not set, so the engine gets no clip at all
    // rather than a partial one.
    item->clipRect = QGRect{0, 0, 100, -1000};
    CQGParticleEngine* e = BuildParticleEngine(layer.get(), *item);
    ASSERT_EQ(e->Emitters().size(), 3u);
    // Each emitter is put at the head of the engine's list, so items 1, 2, 3 end up as 3, 2, 1.
    EXPECT_EQ(e->Emitters()[0]->m_offsetX, 3);
    EXPECT_EQ(e->Emitters()[2]->m_offsetX, 1);
    EXPECT_EQ(e->ClipRect(), nullptr);
    item->clipRect = QGRect{0, 0, 100, 50};
    EXPECT_EQ(*BuildParticleEngine(layer.get(), *item)->ClipRect(), (QGRect{0, 0, 100, 50}));

    // A copy reverses them again and has no particles of its own.
    e->SetRunning(true, false);
    At(0);
    At(10);
    CQGParticleEngine copy(*e);
    ASSERT_EQ(copy.Emitters().size(), 3u);
    EXPECT_EQ(copy.Emitters()[0]->m_offsetX, 1);
    EXPECT_EQ(copy.Emitters()[0]->LiveCount(), 0);
    // The copied emitters must point to the copy; a pointer left at the source would tie them to
    // the wrong engine's state.
    EXPECT_EQ(copy.Emitters()[0]->m_engine, &copy);
    EXPECT_TRUE(copy.IsRunning());
}

TEST_F(ParticleEngine, EndlessOnlyWithoutALifeAndWithAnEndlessEmitter)
{
    struct Case {
        int engineLife;
        std::vector<int> emitterLives;
        bool endless;
    };
    // An emitter life of 0 means no limit, and one such emitter is enough. An engine life
    // overrides it, and an empty emitter list is not endless.
    const Case cases[] = {{0, {0}, true}, {0, {500, 0}, true}, {1000, {0}, false}, {0, {500, 800}, false},
                          {0, {}, false}};
    for (const Case& c : cases) {
        CQGParticleEngine e(c.engineLife);
        for (int life : c.emitterLives)
            e.AddEmitterAtHead(new CQGParticleEmitter(life));
        EXPECT_EQ(e.IsEndless(), c.endless) << c.engineLife;
    }
}

TEST_F(ParticleEngine, StoppingAndTheLayersResetGiveTheParticlesBack)
{
    CQGParticleEngine* e = AddEngine(0);
    e->SetRunning(true, false);
    At(0);
    At(500);
    const int live = First(e).LiveCount();
    EXPECT_GT(live, 0);
    // The pool is global, so the test compares the free count before and after instead of
    // expecting a fixed number.
    const int free = g_particleStatePool.FreeCount();
    layer->ResetFrameProcessors(FRAME_PROCESSOR_PARTICLES);
    EXPECT_FALSE(e->IsRunning());
    EXPECT_EQ(g_particleStatePool.FreeCount(), free + live);

    // A restart of a running engine rewinds its emitters only.
    e->SetRunning(true, false);
    At(600);
    At(700);
    e->SetRunning(true, true);
    EXPECT_TRUE(e->IsRunning());
    // The engine stays running while its emitter loses its particles and goes back into its start
    // delay, as at a first start.
    EXPECT_EQ(First(e).LiveCount(), 0);
    EXPECT_TRUE(First(e).m_inStartDelay);
}

TEST_F(ParticleEngine, SoftwarePathDrawsParticlePixels)
{
    OpenDisplay(false);
    engine->GetDisplay()->RegisterImage(900, std::unique_ptr<CQGImage>(SolidImage(8, 8, 0xFFFF0000)));
    CQGParticleEmitter* emitter = StillEmitter();
    emitter->m_imageId = 900;
    // Equal minimum and maximum take the randomness out, so the particle's pixel is known.
    emitter->m_startMin = emitter->m_startMax = CQGVector2(100, 100);
    CQGParticleEngine* e = AddEngine(0, emitter);
    e->SetRunning(true, false);
    At(0);
    At(10);
    layer->Render();
    const uint8_t* at = engine->GetDisplay()->m_drawTarget + 100 * engine->GetDisplay()->m_drawPitch + 100 * 4;
    EXPECT_EQ(at[2], 255); // red, laid out blue, green, red
    EXPECT_EQ(at[0], 0);
    // Ten pixels to the right lies beyond the 8-pixel tile centred on the particle, whose half
    // width is 4.
    const uint8_t* outside = at + 10 * 4;
    EXPECT_EQ(outside[2], 0);

    // A 3D-only engine draws nothing here.
    e->m_threeDOnly = true;
    // The red pixel from the first render has to be wiped, or the check below would read it again.
    engine->GetDisplay()->ClearScreen(0, nullptr);
    layer->Render();
    EXPECT_EQ(at[2], 0);
}

// A content colour (red | green << 8 | blue << 16) on a white tile: the software path's pixel
// and the 3D batch's vertex colour give the same red, green and blue.
class ParticleColour : public ParticleEngine, public ::testing::WithParamInterface<bool> {};

TEST_P(ParticleColour, BothPathsDrawAContentColourAlike)
{
    const bool threeD = GetParam();
    const uint8_t red = 0xFF, green = 0x80, blue = 0x20;
    OpenDisplay(threeD);
    engine->GetDisplay()->RegisterImage(900, std::unique_ptr<CQGImage>(SolidImage(8, 8, 0xFFFFFFFF)));
    CQGParticleEmitter* emitter = StillEmitter();
    emitter->m_imageId = 900;
    // The content colour is 0x2080FF here, red in the low byte, while the vertex colour expected
    // below is 0xFFFF8020, red above green above blue. A path that skips the swap exchanges red
    // and blue.
    emitter->m_colourMin = emitter->m_colourMax = red | green << 8 | blue << 16;
    emitter->m_startMin = emitter->m_startMax = CQGVector2(100, 100);
    CQGParticleEngine* e = AddEngine(0, emitter);
    e->SetRunning(true, false);
    At(0);
    At(10);
    device->draws.clear();
    layer->Render();
    if (threeD) {
        ASSERT_EQ(device->draws.size(), 1u);
        const uint32_t diffuse = device->draws[0].vertices[0].diffuse; // alpha, red, green, blue
        EXPECT_EQ(diffuse, 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
    } else {
        const uint8_t* at = engine->GetDisplay()->m_drawTarget + 100 * engine->GetDisplay()->m_drawPitch + 100 * 4;
        EXPECT_EQ(at[0], blue);
        EXPECT_EQ(at[1], green);
        EXPECT_EQ(at[2], red);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ParticleColour, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "ThreeD" : "Software"); });

TEST_F(ParticleEngine, ThreeDPathSendsOneBatchPerEmitterWithinTheEngineClip)
{
    OpenDisplay(true);
    engine->GetDisplay()->RegisterImage(900, std::unique_ptr<CQGImage>(SolidImage(34, 34, 0xFFFFFFFF)));
    layer->MoveTo(10, 20);
    CQGParticleEmitter* emitter = StillEmitter();
    emitter->m_imageId = 900;
    emitter->m_tileCount = 4;
    emitter->m_tileColumns = 2;
    emitter->m_tileRows = 2;
    emitter->m_blend = PARTICLE_BLEND_SCREEN;
    emitter->m_startMin = emitter->m_startMax = CQGVector2(100, 100);
    CQGParticleEngine* e = AddEngine(0, emitter);
    ASSERT_NE(First(e).m_batchImage, nullptr);
    const QGRect clip{0, 0, 200, 200};
    e->SetClipRect(&clip);
    e->SetRunning(true, false);
    At(0);
    At(120);
    // With one emission each 50 ms, the births at 0, 50 and 100 give three particles at 120.
    ASSERT_EQ(First(e).LiveCount(), 3);
    device->draws.clear();
    layer->Render();

    ASSERT_EQ(device->draws.size(), 1u);
    const auto& d = device->draws[0];
    EXPECT_EQ(d.primitive, VideoPrimitive::TriangleList);
    // Three particles at two triangles each make 3 * 6 = 18 vertices, all in one draw.
    EXPECT_EQ(d.vertices.size(), 18u);
    EXPECT_EQ(d.destinationBlend, VideoDestinationBlend::One);
    // The clip is relative to the layer: 0..200 moved by (10, 20) gives 10..210 across and 20..220
    // down.
    EXPECT_EQ(d.viewport, (VideoRect{10, 20, 210, 220}));
    // The tile's bottom-left corner: centred on the particle, moved by the layer's position.
    EXPECT_EQ(d.vertices[0].x, 100 - 8 + 10 - 0.5f);
    EXPECT_EQ(d.vertices[0].y, 100 + 8 + 20 - 0.5f);
    EXPECT_EQ(d.vertices[0].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(layer->GetClipRect(), nullptr); // the engine's clip is put back
}

} // namespace
