// Presenting a frame that differs from the last one only in part: the device draws (3D path) or
// uploads (software path) only that part, and what the output shows must equal, bit for bit,
// the same frame drawn whole on a fresh device. A frame equal to the last one shows nothing.
#include "DisplayFixture.h"

#include "platform/VideoPresentation.h"

#include <cstdlib>
#include <functional>

namespace {

using qg::platform::VideoPresentStats;

CQGImage* Pattern(int width, int height, uint8_t seed, bool alphaRamp)
{
    auto* image = new CQGImage;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = 32;
    image->AllocatePixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image->Row(y) + 4 * x;
            p[0] = uint8_t(seed + x * 3);
            p[1] = uint8_t(y * 255 / (height - 1));
            p[2] = uint8_t((x ^ y) + seed);
            p[3] = alphaRamp ? uint8_t(x * 255 / (width - 1)) : 255;
        }
    return image;
}

// What may differ between the two frames of a case.
struct Scene {
    int glintX = 300;
    int glintAlpha = 200;
    float angle = 0.3f;
    bool sparkle = false;
    int dim = 90;
    int backgroundX = 0;
};

void DrawScene(CQGDisplay& display, const Scene& scene)
{
    ASSERT_TRUE(display.BeginScene(true, false));
    display.ClearScreen(0x203040, nullptr);
    display.DrawImage(display.GetImage(1), scene.backgroundX, 0, 255); // two tiles wide
    display.DrawImage(display.GetImage(2), scene.glintX, 200, scene.glintAlpha);
    CQGMatrix turn;
    turn.Translate(-32, -32);
    turn.Rotate(scene.angle);
    display.DrawImage(display.GetImage(2), 700, 500, 255, &turn);
    if (scene.sparkle)
        display.DrawImage(display.GetImage(3), 100, 600, 180);
    display.FillRectAlpha(scene.dim, QGRect{400, 100, 600, 300}, 0x00FF80);
    const QGRect clip{0, 0, 860, 768};
    display.DrawImage(display.GetImage(3), 820, 40, 255, nullptr, nullptr, &clip);
    display.DrawLine(CQGVector2{50, 700}, CQGVector2{500, 650}, 0xFF00FF, 200, 3);
    display.EndScene(true);
    display.Present();
}

class PresentChanges : public DisplayFixture {
protected:
    std::unique_ptr<CQGDisplay> Make(bool threeD)
    {
        qg::platform::HeadlessVideoConfig config;
        config.has3D = threeD;
        auto made = std::make_unique<CQGDisplay>();
        made->SetVideoDevice(qg::platform::CreateHeadlessVideoDevice(config));
        EXPECT_EQ(Open(false, false, made.get()), 0);
        EXPECT_EQ(made->m_direct3DActive, threeD);
        made->RegisterImage(1, std::unique_ptr<CQGImage>(Pattern(600, 300, 7, false)));
        made->RegisterImage(2, std::unique_ptr<CQGImage>(Pattern(64, 64, 90, true)));
        made->RegisterImage(3, std::unique_ptr<CQGImage>(Pattern(80, 40, 200, true)));
        return made;
    }

    static qg::platform::VideoPresentation& Presentation(CQGDisplay& display)
    {
        qg::platform::VideoPresentation* presentation = qg::platform::PresentationOf(display.Device());
        EXPECT_NE(presentation, nullptr);
        return *presentation;
    }

    static std::vector<uint32_t> Shown(CQGDisplay& display)
    {
        std::vector<uint32_t> pixels(1024 * 768);
        EXPECT_TRUE(Presentation(display).ReadShown({0, 0, 1024, 768}, pixels.data(), 1024 * 4));
        return pixels;
    }

    static void ExpectSame(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want)
    {
        int differing = 0, first = -1;
        // The spare byte of the software path's pixels is not shown.
        for (size_t i = 0; i < got.size(); ++i)
            if ((got[i] ^ want[i]) & 0xFFFFFF && differing++ == 0)
                first = int(i);
        EXPECT_EQ(differing, 0) << "first at " << first % 1024 << ", " << first / 1024 << ": " << std::hex
                                << got[size_t(std::max(first, 0))] << " against " << want[size_t(std::max(first, 0))];
    }
};

struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
    bool small = true;
};

const Change kChanges[] = {
    {"glint moved", [](Scene& s) { s.glintX = 340; }},
    {"glint faded", [](Scene& s) { s.glintAlpha = 120; }},
    {"turned", [](Scene& s) { s.angle = 0.5f; }},
    {"sparkle came", [](Scene& s) { s.sparkle = true; }},
    {"dim deeper", [](Scene& s) { s.dim = 160; }},
    {"background moved", [](Scene& s) { s.backgroundX = 40; }, false},
};

TEST_F(PresentChanges, APartlyChangedFrameShowsWhatAWholeRedrawShows)
{
    for (const bool threeD : {true, false})
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(change.name) + (threeD ? " (3D)" : " (software)"));
            Scene before, after;
            change.apply(after);

            auto partly = Make(threeD);
            DrawScene(*partly, before); // after the open's clear
            DrawScene(*partly, before);
            DrawScene(*partly, after);
            const VideoPresentStats stats = Presentation(*partly).PresentStats();
            if (change.small) {
                EXPECT_LT(stats.lastRedrawnPixels, 1024 * 768 / 4); // only the changed part
            }

            auto whole = Make(threeD);
            DrawScene(*whole, after);
            ExpectSame(Shown(*partly), Shown(*whole));
        }
}

TEST_F(PresentChanges, AnUnchangedFrameShowsNothingUntilTheWholePictureIsAskedFor)
{
    for (const bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "3D" : "software");
        auto shown = Make(threeD);
        DrawScene(*shown, Scene{});
        DrawScene(*shown, Scene{}); // the first frame also drew the open's clear
        const VideoPresentStats before = Presentation(*shown).PresentStats();
        DrawScene(*shown, Scene{});
        DrawScene(*shown, Scene{});
        VideoPresentStats stats = Presentation(*shown).PresentStats();
        EXPECT_EQ(stats.shown, before.shown);
        EXPECT_EQ(stats.unchanged, before.unchanged + 2);
        // An uncovered window needs the picture again though nothing changed.
        Presentation(*shown).ShowWholeNext();
        shown->Present();
        stats = Presentation(*shown).PresentStats();
        EXPECT_EQ(stats.shown, before.shown + 1);
        EXPECT_EQ(stats.lastRedrawnPixels, 1024 * 768);
    }
}

// The engine-drawn pointer is drawn over the frame at present and taken off again after it: a
// pointer at rest over a frame at rest shows nothing new, and one that moved leaves no trace.
TEST_F(PresentChanges, TheEngineDrawnPointerMovesWithoutATraceAndRestsWithoutAPresent)
{
    settings.customCursor = true;
    auto placePointer = [](CQGDisplay& display, int x, int y) {
        display.m_cursorImageId = 9;
        display.m_cursorRect = QGRect{x, y, x + 32, y + 32};
    };
    auto moved = Make(true);
    moved->RegisterImage(9, std::unique_ptr<CQGImage>(SolidImage(32, 32, 0xFFFF00FFu)));
    placePointer(*moved, 310, 210); // over the glint
    DrawScene(*moved, Scene{});
    DrawScene(*moved, Scene{});
    const VideoPresentStats before = Presentation(*moved).PresentStats();
    DrawScene(*moved, Scene{});
    EXPECT_EQ(Presentation(*moved).PresentStats().unchanged, before.unchanged + 1);
    placePointer(*moved, 500, 400);
    DrawScene(*moved, Scene{});
    EXPECT_EQ(Presentation(*moved).PresentStats().shown, before.shown + 1);

    auto fresh = Make(true);
    fresh->RegisterImage(9, std::unique_ptr<CQGImage>(SolidImage(32, 32, 0xFFFF00FFu)));
    placePointer(*fresh, 500, 400);
    DrawScene(*fresh, Scene{});
    ExpectSame(Shown(*moved), Shown(*fresh));
}

// A picture whose pixels change between two of its draws in one frame: the first draw keeps
// what it was given (the 3D device holds its draws back until the frame ends).
TEST_F(PresentChanges, AnImageChangedBetweenTwoDrawsOfOneFrameShowsBothStates)
{
    for (const bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "3D" : "software");
        auto drawn = Make(threeD);
        DrawScene(*drawn, Scene{}); // a last frame to compare with
        CQGImage* changing = drawn->GetImage(3);
        ASSERT_TRUE(drawn->BeginScene(true, false));
        drawn->ClearScreen(0x102030, nullptr);
        drawn->DrawImage(changing, 100, 100, 255);
        changing->Clear(0xFF00FF00u);
        changing->ReleaseTextures();
        drawn->DrawImage(changing, 300, 100, 255);
        drawn->EndScene(true);
        drawn->Present();

        auto expected = Make(threeD);
        expected->RegisterImage(4, std::unique_ptr<CQGImage>(SolidImage(80, 40, 0xFF00FF00u)));
        ASSERT_TRUE(expected->BeginScene(true, false));
        expected->ClearScreen(0x102030, nullptr);
        expected->DrawImage(expected->GetImage(3), 100, 100, 255);
        expected->DrawImage(expected->GetImage(4), 300, 100, 255);
        expected->EndScene(true);
        expected->Present();
        ExpectSame(Shown(*drawn), Shown(*expected));
    }
}

} // namespace
