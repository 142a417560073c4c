/*
 * Checks where an adventure glint sits and how long it waits. Each test builds a mask from alpha
 * values, seeds the random numbers and copies the scene's template effect into a glint, which
 * picks its position from a rectangle and that mask. Seeding comes before the glint is made
 * because its first position and wait are drawn while it is set up. Looping over seeds tests the
 * ranges rather than one lucky draw.
 */
#include "game/screens/adventure/CAdventureGlint.h"

#include <memory>

#include "GameScreenFixture.h"
#include "engine/base/RandomNumbers.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"

namespace {

class AdventureGlint : public GameScreenFixture {
protected:
    void SetUp() override
    {
        GameScreenFixture::SetUp();
        scene = host->AddLayer(std::make_unique<CQGLayer>("Data\\Adventures\\Common.xml"));
        ASSERT_NE(scene->GetContent(), nullptr);
        scene->Activate(engine->GetGameTime());
        glintTemplate = dynamic_cast<CQGAnimationEffect*>(scene->FindFrameProcessor(ANI_ADV_GLINT));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the template
        // without checking it. The cast gives null for a missing effect and for one of another
        // type.
        ASSERT_NE(glintTemplate, nullptr);
    }

    // A picture registered under a fresh id whose pixels are opaque where opaque(x, y) says.
    template <class F>
    int32_t Picture(const char* name, int width, int height, F opaque)
    {
        std::unique_ptr<CQGImage> imageOwned = CQGImage::NewOffscreen32(width, height);
        CQGImage* image = imageOwned.get();
        // Only the fourth byte of each 32-bit pixel, its alpha, is written; the colour stays as
        // NewOffscreen32 left it.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->Row(y)[4 * x + 3] = opaque(x, y) ? 255 : 0;
        const int32_t id = GetResourceId(name);
        engine->GetDisplay()->RegisterImage(id, std::move(imageOwned));
        return id;
    }

    CAdventureGlint* Glint(const QGRect& rect, int32_t mask)
    {
        auto* glint = new CAdventureGlint(*glintTemplate);
        // The rectangle and mask must be in place before PickPosition, which works from them. The
        // scene then owns the glint, and the caller gets a plain pointer.
        glint->m_objectRect = rect;
        glint->m_maskImage = mask;
        glint->PickPosition();
        scene->AddFrameProcessor(std::unique_ptr<CAdventureGlint>(glint), true);
        return glint;
    }

    CQGLayer* scene = nullptr;
    CQGAnimationEffect* glintTemplate = nullptr;
};

} // namespace

TEST_F(AdventureGlint, SitsOnlyOnOpaquePixelsAndFallsBackToTheCentre)
{
    const int32_t rightHalf = Picture("IMG_TEST_RIGHT_HALF", 100, 60, [](int x, int) { return x >= 50; });
    const int32_t clear = Picture("IMG_TEST_CLEAR", 100, 60, [](int, int) { return false; });
    const QGRect rect{200, 300, 300, 360};
    int onPicture = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SeedRandomNumbers(seed);
        CAdventureGlint* glint = Glint(rect, rightHalf);
        const int x = glint->GetOffsetX() - rect.left;
        // The fallback is the middle of the rectangle: (200 + 300) / 2 = 250 and (300 + 360) / 2 =
        // 330. A real hit on that very pixel counts as the centre too, which can only lower
        // onPicture.
        const bool centre = glint->GetOffsetX() == 250 && glint->GetOffsetY() == 330;
        // A hit may lie one pixel off the opaque part (the test's tolerance).
        EXPECT_TRUE(centre || x >= 49) << "seed " << seed << ": x " << x;
        EXPECT_GE(glint->GetOffsetY(), rect.top);
        EXPECT_LT(glint->GetOffsetY(), rect.bottom);
        onPicture += centre ? 0 : 1;
    }
    // With half the mask opaque, ten misses in a row have a chance of about 1 in 1024, so 40 of 50
    // leaves wide room.
    EXPECT_GT(onPicture, 40) << "ten tries at a half-opaque picture nearly always hit";

    CAdventureGlint* none = Glint(rect, clear);
    EXPECT_EQ(none->GetOffsetX(), 250);
    EXPECT_EQ(none->GetOffsetY(), 330);
}

TEST_F(AdventureGlint, AnEmptyWidthPutsEveryTryOnTheLeftEdge)
{
    // Only 10 of 100 rows are opaque, so tries can miss; the centre of the empty width, (40 + 40)
    // / 2, is 40 as well.
    const int32_t leftColumn = Picture("IMG_TEST_LEFT_COLUMN", 10, 100, [](int x, int y) { return x == 0 && y >= 90; });
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandomNumbers(seed);
        CAdventureGlint* glint = Glint(QGRect{40, 100, 40, 200}, leftColumn);
        EXPECT_EQ(glint->GetOffsetX(), 40) << seed;
    }
}

TEST_F(AdventureGlint, WaitsAtRandomFirstLongerBetweenShowingsAndMovesEachTime)
{
    const int32_t full = Picture("IMG_TEST_FULL", 400, 300, [](int, int) { return true; });
    const int templateWait = glintTemplate->GetKeyframe(1).duration;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedRandomNumbers(seed);
        CAdventureGlint* glint = Glint(QGRect{100, 100, 500, 400}, full);
        // Were the keyframes shared, setting this glint's wait would change the template and the
        // glints copied from it later.
        ASSERT_NE(glint->GetKeyframes(), glintTemplate->GetKeyframes());
        const int first = glint->GetKeyframe(1).duration;
        EXPECT_GE(first, 6000);
        EXPECT_LT(first, 15000);
        EXPECT_EQ(glintTemplate->GetKeyframe(1).duration, templateWait) << "the template keeps its own";

        const QGPoint before{glint->GetOffsetX(), glint->GetOffsetY()};
        glint->Start();
        // The first wait stays under 15000 ms, so 16000 leaves about a second for the rest of the
        // run.
        for (int t = 0; t < 16000 && glint->IsRunning(); t += 100)
            Frame(100);
        ASSERT_FALSE(glint->IsRunning());
        const int next = glint->GetKeyframe(1).duration;
        EXPECT_GE(next, 10000);
        EXPECT_LT(next, 15000);
        EXPECT_NE((QGPoint{glint->GetOffsetX(), glint->GetOffsetY()}), before) << seed;
    }
}
