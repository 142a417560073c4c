/*
 * Checks the plain records that describe a layer's items: the matrices they build, the state a
 * group saves and restores, the values their fields start with, and who owns what they point to.
 * No engine or screen is needed. Matrices are judged by where they send sample points, not by
 * their elements, so a different way of composing the same transform still passes.
 */
#include <gtest/gtest.h>

#include "engine/animation/CQGParticleStateVisual.h"
#include "engine/layers/CQGLayerItem.h"

namespace {

void ExpectMaps(const CQGMatrix& m, float x, float y, float ex, float ey)
{
    const CQGVector2 p = m.TransformPoint(x, y);
    EXPECT_NEAR(p.x, ex, 1e-4f) << x << "," << y;
    EXPECT_NEAR(p.y, ey, 1e-4f) << x << "," << y;
}

} // namespace

TEST(LayerItem, GroupTransforms)
{
    CQGLayerItemGroup group;
    // The first two arguments are the pivot and the next two the offset. With pivot 10,10 and
    // scale 2 below, the pivot stays put and x 20 goes to 10 + (20 - 10) * 2 = 30.
    group.SetTransform(400, 300, 100, 50, 1, 1, 0, 255);
    ExpectMaps(group.transform, 0, 0, 100, 50); // the pivot matters only when scaled or turned
    group.SetTransform(10, 10, 0, 0, 2, 2, 0, 255);
    ExpectMaps(group.transform, 10, 10, 10, 10);
    ExpectMaps(group.transform, 20, 10, 30, 10);
    group.SetTransform(0, 0, 0, 0, 1, 1, 90, 200);
    ExpectMaps(group.transform, 1, 0, 0, 1); // clockwise on screen
    EXPECT_EQ(group.alpha, 200);
}

TEST(LayerItem, StaticItemTransforms)
{
    CQGLayerItemImage item;
    item.width = 100;
    item.height = 40;
    item.xScale = item.yScale = 2;
    // The argument picks the point that scaling leaves in place. For this 100 x 40 item, 1 holds
    // the centre 50,20, 0 holds the corner 0,0, and 2 holds -50,-20, minus half the size.
    item.BuildTransform(1);
    ExpectMaps(item.transform, 50, 20, 50, 20);
    ExpectMaps(item.transform, 0, 0, -50, -20);
    item.BuildTransform(0);
    ExpectMaps(item.transform, 0, 0, 0, 0);
    ExpectMaps(item.transform, 50, 20, 100, 40);
    item.BuildTransform(2);
    ExpectMaps(item.transform, -50, -20, -50, -20);

    CQGLayerItemText text;
    text.x = 7;
    text.y = -3;
    text.width = 33;
    // A text item is just moved to its position: 1,1 lands on 8,-2 whatever the alignment, and the
    // width of 33 has no part in it.
    for (int alignment : {0, 1, 2, 5}) {
        text.BuildTransform(alignment);
        ExpectMaps(text.transform, 1, 1, 8, -2);
    }
}

TEST(LayerItem, GroupStateComesBackOnReset)
{
    CQGLayerItemGroup group;
    group.SetTransform(0, 0, 5, 5, 1, 1, 0, 128);
    group.SaveInitialState();
    group.SetTransform(0, 0, 9, 9, 1, 1, 0, 255);
    group.visible = false;
    group.RestoreInitialState();
    EXPECT_EQ(group.alpha, 128);
    EXPECT_TRUE(group.visible);
    ExpectMaps(group.transform, 0, 0, 5, 5);
}

TEST(LayerItem, DefaultsAndTypeCodes)
{
    CQGLayerItemAnimationEffect effect;
    EXPECT_EQ(effect.type, LAYER_ITEM_ANIMATION_EFFECT);
    EXPECT_EQ(effect.id, -1);
    EXPECT_EQ(effect.keyframes, nullptr);
    EXPECT_EQ(effect.contentKind, 0);
    EXPECT_EQ(effect.clipRect, kNoClipRect);
    EXPECT_EQ(effect.glowWeight, 2);
    // Alphas and intervals start at -1, where 0 could be a real value, while the rotations below
    // start at 0.
    for (int v : {effect.alphaLowerStart, effect.alphaLowerEnd, effect.alphaUpperStart, effect.alphaUpperEnd,
                  effect.intervalStart, effect.intervalEnd})
        EXPECT_EQ(v, -1);
    for (float v : {effect.rotateLowerStart, effect.rotateLowerEnd, effect.rotateUpperStart, effect.rotateUpperEnd})
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(effect.startSoundOnce);
    EXPECT_EQ(effect.startSound, -1);

    EXPECT_EQ(CQGLayerItemButton().states, 3);
    EXPECT_EQ(CQGLayerItemCheckbox().states, 4);
    EXPECT_EQ(CQGLayerItemRadioButton().states, 0);
    EXPECT_EQ(CQGLayerItemRadioButtonGroup().group.selectedId, -1);
    EXPECT_EQ(CQGLayerItemText().alignment, 1);
    CQGLayerItemAnimation animation;
    EXPECT_EQ(animation.loops, -2);
    EXPECT_EQ(animation.moveStepTime, 100);
    EXPECT_EQ(animation.clipRect, kNoClipRect);
    EXPECT_EQ(animation.moveRect, QGRect{});
    CQGLayerItemParticleEmitter emitter;
    EXPECT_EQ(emitter.colourLow, 0xFFFFFF);
    EXPECT_EQ(emitter.clusterCount, 1);
    EXPECT_EQ(CQGLayerItemScrollBar().type, LAYER_ITEM_SCROLL_BAR);
    EXPECT_EQ(CQGLayerItemConstantArray().type, LAYER_ITEM_CONSTANT_ARRAY);
}

TEST(LayerItem, ParticleEngineRecordOwnsItsEmittersAndKeys)
{
    // LeakSanitizer reports whatever the destructors leave behind.
    CQGLayerItem* engine = new CQGLayerItemParticleEngine;
    auto* particles = static_cast<CQGLayerItemParticleEngine*>(engine);
    for (int i = 0; i < 3; ++i) {
        auto* emitter = new CQGLayerItemParticleEmitter;
        emitter->x = i;
        emitter->visualKeys.push_back(new CQGParticleStateVisual);
        emitter->alphaKeys.push_back(new CQGParticleStateVisual);
        emitter->colourKeys.push_back(new CQGParticleStateVisual);
        particles->AddEmitter(emitter);
    }
    // Emitters are linked in the order they were added: the first is the head and the third is two
    // steps on.
    EXPECT_EQ(particles->emitters->x, 0);
    EXPECT_EQ(particles->emitters->next->next->x, 2);
    // The record is deleted through its base type, so the base destructor must be virtual for the
    // emitters and their keys to be freed.
    delete engine;

    // An effect record shares its keyframes: they outlive it.
    const CQGKeyframeTable frames = MakeKeyframeTable({CQGKeyframe{}});
    auto* record = new CQGLayerItemAnimationEffect;
    record->keyframes = frames;
    delete record;
    EXPECT_EQ(frames.use_count(), 1);
}
