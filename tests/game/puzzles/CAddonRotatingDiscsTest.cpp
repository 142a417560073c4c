/*
 * Checks how four concentric discs are judged aligned and how they then settle to zero. A release
 * goes through OnObjectRotated, which compares the discs' angles in degrees around the circle;
 * when they agree, the puzzle raises its completion event and puts one animation effect per disc
 * on the host's layer, just before the stick. Skip takes the same ending without asking for
 * alignment. The fixture keeps a real layer so that the effects can be read back, and ResetLayer
 * clears it between releases because effects pile up there.
 */
#include "game/puzzles/CAddonRotatingDiscs.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

// Discs are counted from 0 in the code and from 1 in the object names.
std::string Disc(int d) { return "SJC_WOODPUZZLEPIECE" + std::to_string(d + 1); }

TEST(RotatingDiscsAngles, WrapAroundTheCircle)
{
    // Angles outside 0 to 360 are reduced first: 725 - 720 = 5. Past the half circle the signed
    // angle turns negative, 200 - 360 = -160, while exactly 180 stays positive.
    const struct {
        float angle, toZero, signedAngle;
    } cases[] = {
        {0, 0, 0},       {4, 4, 4},          {358, 2, -2},        {200, 160, -160}, {180, 180, -180},
        {90, 90, 90},    {-10, 10, -10},     {-370, 10, -10},     {725, 5, 5},      {359.5f, 0.5f, -0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CAddonRotatingDiscs::DistanceToZero(c.angle), c.toZero) << c.angle;
        EXPECT_FLOAT_EQ(CAddonRotatingDiscs::SignedAngle(c.angle), c.signedAngle) << c.angle;
    }
    EXPECT_FLOAT_EQ(CAddonRotatingDiscs::AngularGap(2, 358), 4);
    EXPECT_FLOAT_EQ(CAddonRotatingDiscs::AngularGap(358, 2), 4);
    // The plain difference is 190, so the shorter way round is 360 - 190 = 170.
    EXPECT_FLOAT_EQ(CAddonRotatingDiscs::AngularGap(10, 200), 170);
    EXPECT_FLOAT_EQ(CAddonRotatingDiscs::AngularGap(-5, 5), 10);
}

TEST(RotatingDiscsAngles, SettlingTakesTwentyMsADegreeAndAtLeastFifty)
{
    // The product is cut, not rounded: 3.99 * 20 = 79.8 gives 79. The minimum takes over below 2.5
    // degrees, as 2.4 * 20 = 48 shows.
    const struct {
        float farthest;
        int ms;
    } cases[] = {{4, 80}, {0, 50}, {2.4f, 50}, {2.6f, 52}, {90, 1800}, {180, 3600}, {3.99f, 79}};
    for (const auto& c : cases)
        EXPECT_EQ(CAddonRotatingDiscs::SettleTime(c.farthest), c.ms) << c.farthest;
}

// The host with a layer of its own, so that the settling effects can be looked at.
class LayerHost : public PuzzleTestHost {
public:
    CQGLayer* GetLayer() override { return &layer; }
    CQGLayer layer;
};

class RotatingDiscs : public testing::Test {
protected:
    void SetUp() override
    {
        // The squares shrink from 400 to 100 px around the same centre, (512, 384).
        for (int d = 0; d < CAddonRotatingDiscs::kDiscs; ++d) {
            CAdventureObject& disc = host.AddObject(Disc(d).c_str(), ACTIVE_ROTATE);
            const int size = 400 - 100 * d;
            disc.m_rect = QGRect{312 + 50 * d, 184 + 50 * d, 712 - 50 * d, 584 - 50 * d};
            // The half pixel makes the pivot fractional, so the effect's whole-number pivot can be
            // seen to be cut: 200.5 becomes 200 for the first disc.
            disc.m_pivot = CQGVector2(size / 2.0f + 0.5f, size / 2.0f);
        }
        ResetLayer();
        host.Attach(puzzle);
    }
    // Only the stick on the layer.
    void ResetLayer()
    {
        while (auto* node = host.layer.GetFrameProcessors().GetHead())
            host.layer.DeleteFrameProcessor(node->item);
        auto stick = std::make_unique<CQGAnimationEffect>();
        stick->SetId(GetResourceId("SJC_ANI_STICK"));
        host.layer.AddFrameProcessor(std::move(stick), true);
    }
    // A disc keeps its angle as the bits of a float in the integer m_position.first, hence the
    // bit_cast; a plain conversion would store another angle. The puzzle isn't told, so nothing is
    // judged until the next Turn. The list must hold four angles.
    void SetAngles(const std::vector<float>& angles)
    {
        for (int d = 0; d < CAddonRotatingDiscs::kDiscs; ++d)
            host.FindObject(GetResourceId(Disc(d).c_str()))->m_position.first = std::bit_cast<int32_t>(angles[d]);
    }
    // Turns the disc as the scene layer does on release; the angle it would store.
    float Turn(int d, float angle)
    {
        // The argument is this function's own copy, so returning it afterwards shows whether the
        // call changed it.
        puzzle.OnObjectRotated(GetResourceId(Disc(d).c_str()), angle);
        return angle;
    }
    // Gives the effects in list order, leaving out the stick. An entry of another type would
    // appear as a null pointer.
    std::vector<CQGAnimationEffect*> Settling()
    {
        std::vector<CQGAnimationEffect*> effects;
        for (auto* node = host.layer.GetFrameProcessors().GetHead(); node; node = node->next)
            if (node->item->GetId() != GetResourceId("SJC_ANI_STICK"))
                effects.push_back(dynamic_cast<CQGAnimationEffect*>(node->item));
        return effects;
    }
    int Completions() const { return host.CountEvents("SJC_DISCPUZZLE_COMPLETE"); }

    LayerHost host;
    CAddonRotatingDiscs puzzle;
};

TEST_F(RotatingDiscs, DiscsWithinFiveDegreesAcrossZeroSettle)
{
    SetAngles({0, 0, 0, 0});
    Turn(0, 2);
    Turn(1, 358);
    Turn(2, 3); // 358 and 3 are 5 apart
    EXPECT_EQ(Completions(), 3); // every aligned release completes again
    // Drops the effects of the three earlier releases, so that the four counted below come from
    // the last one alone.
    ResetLayer();
    EXPECT_FLOAT_EQ(Turn(3, 1), 1.0f); // the caller's angle is left alone
    EXPECT_FLOAT_EQ(host.FindObject(GetResourceId(Disc(3).c_str()))->GetAngle(), 1.0f);
    EXPECT_EQ(Completions(), 4);

    // Four effects just before the stick, disc 4 lowest, disc 1's reporting its end to the layer.
    const std::vector<CQGAnimationEffect*> effects = Settling();
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_EQ(host.layer.GetFrameProcessors().GetTail()->item->GetId(), GetResourceId("SJC_ANI_STICK"));
    // Disc 2 stands at 358, which settles from -2 and so turns 2 degrees instead of 358.
    const float from[4] = {1, 3, -2, 2}; // discs 4, 3, 2, 1
    // Effect n belongs to disc index 3 - n. All four share the durations set by the farthest disc,
    // here 3 * 20 = 60 ms, so a single one reporting its end to the layer is enough.
    for (int n = 0; n < 4; ++n) {
        const CQGAnimationEffect& e = *effects[n];
        const CAdventureObject& disc = *host.FindObject(GetResourceId(Disc(3 - n).c_str()));
        ASSERT_EQ(e.GetKeyframeCount(), 3) << n;
        EXPECT_FLOAT_EQ(e.GetKeyframe(0).rotation, from[n]) << n;
        EXPECT_EQ(e.GetKeyframe(0).duration, 500);
        EXPECT_TRUE(e.GetKeyframe(0).visible);
        EXPECT_FLOAT_EQ(e.GetKeyframe(1).rotation, 0);
        EXPECT_EQ(e.GetKeyframe(1).duration, 60); // 3 degrees from 0 at the most
        EXPECT_EQ(e.GetKeyframe(1).ease, EASE_QUAD_INOUT);
        EXPECT_FALSE(e.GetKeyframe(2).visible);
        EXPECT_EQ(e.GetAlignment(), 9);
        EXPECT_EQ(e.GetPivot().x, static_cast<int>(disc.m_pivot.x));
        EXPECT_EQ(e.GetOffsetX(), disc.m_rect.left);
        EXPECT_EQ(e.GetOffsetY(), disc.m_rect.top);
        EXPECT_EQ(e.GetImageId(), disc.m_imageId);
        EXPECT_TRUE(e.IsDisposable());
        EXPECT_TRUE(e.IsRunning());
        EXPECT_EQ(e.NotifiesLayer(), n == 3) << n;
        EXPECT_EQ(e.GetId() == GetResourceId("SJC_ANI_FINAL_ROTATE"), n == 3) << n;
    }
}

TEST_F(RotatingDiscs, SixDegreesApartIsNotAligned)
{
    SetAngles({0, 0, 0, 0});
    Turn(3, 6);
    EXPECT_EQ(Completions(), 0);
    EXPECT_TRUE(Settling().empty());
    Turn(3, 5);
    EXPECT_EQ(Completions(), 1);
    // 354 lies 6 degrees from 0 the other way round, so the count stays at 1.
    Turn(3, 354);
    EXPECT_EQ(Completions(), 1);
    // Each pair counts: 358 and 4 are 6 apart, though each is near the others.
    SetAngles({2, 358, 4, 1});
    // Disc 4 is put back at the angle it already had; the release is what makes the puzzle judge
    // the angles.
    Turn(3, 1);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(RotatingDiscs, AlignedAwayFromZeroSettlesTheShorterWay)
{
    SetAngles({90, 90, 90, 90});
    Turn(0, 90);
    std::vector<CQGAnimationEffect*> effects = Settling();
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_FLOAT_EQ(effects[0]->GetKeyframe(0).rotation, 90);
    EXPECT_EQ(effects[0]->GetKeyframe(1).duration, 1800);

    // Without this the first release's effects would still be listed and the count would be eight.
    ResetLayer();
    SetAngles({200, 200, 200, 200});
    Turn(0, 200);
    effects = Settling();
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_FLOAT_EQ(effects[0]->GetKeyframe(0).rotation, -160);
    EXPECT_EQ(effects[0]->GetKeyframe(1).duration, 3200);
}

TEST_F(RotatingDiscs, SkipSettlesDiscsFarApart)
{
    SetAngles({40, 130, 250, 310});
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(Completions(), 1);
    const std::vector<CQGAnimationEffect*> effects = Settling();
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_FLOAT_EQ(effects[3]->GetKeyframe(0).rotation, 40);
    EXPECT_FLOAT_EQ(effects[0]->GetKeyframe(0).rotation, -50);
    // The distances from 0 are 40, 130, 110 and 50, and the largest sets the time for all: 130 *
    // 20 = 2600.
    EXPECT_EQ(effects[0]->GetKeyframe(1).duration, 2600); // disc 2 stands 130 from 0
}

TEST(RotatingDiscsContent, WithoutTheStickOrTheDiscs)
{
    // No stick: the effects go to the end of the list.
    LayerHost host;
    host.AddObject("SJC_WOODPUZZLEPIECE2", ACTIVE_ROTATE);
    CAddonRotatingDiscs puzzle;
    host.Attach(puzzle);
    EXPECT_TRUE(puzzle.Skip());
    ASSERT_NE(host.layer.GetFrameProcessors().GetHead(), nullptr);
    // Head and tail are the same node: the one disc present got an effect and the three absent
    // ones got none.
    EXPECT_EQ(host.layer.GetFrameProcessors().GetHead(), host.layer.GetFrameProcessors().GetTail());
    EXPECT_EQ(host.CountEvents("SJC_DISCPUZZLE_COMPLETE"), 1);
    // No layer at all, and no discs: the completion still goes out.
    PuzzleTestHost bare;
    CAddonRotatingDiscs alone;
    bare.Attach(alone);
    float angle = 12;
    alone.OnObjectRotated(GetResourceId("SJC_WOODPUZZLEPIECE1"), angle);
    EXPECT_TRUE(alone.Skip());
    // The count covers both calls: with no discs to disagree, the release completes as well as the
    // skip.
    EXPECT_EQ(bare.CountEvents("SJC_DISCPUZZLE_COMPLETE"), 2);
}

} // namespace
