#include "tools/demo_art/DemoLooks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/File.h"
#include "tools/art/CanvasText.h"
#include "tools/art/Treatment.h"
#include "tools/demo_art/DrawnLooks.h"
#include "tools/demo_art/LookTable.h"
#include "tools/demo_art/RenderCache.h"

namespace {

using namespace qg::tools;

ArtEntry Entry(const std::string& look, int w, int h, const std::string& label = "", const std::string& id = "IMG_TEST")
{
    ArtEntry e;
    e.id = id;
    e.path = "Resources/Data/Test/" + id + ".png";
    e.look = look;
    e.width = w;
    e.height = h;
    e.label = label;
    return e;
}

bool AllOpaque(const Canvas& c)
{
    for (size_t i = 3; i < c.Rgba().size(); i += 4)
        if (c.Rgba()[i] != 255)
            return false;
    return true;
}

class DemoLooksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string missing;
        ASSERT_TRUE(LoadDejaVuFaces(QG_DEJAVU_DIR, &missing)) << missing;
    }
};

// Backdrops, cards and frames cover every pixel; what stands in a scene is transparent around
// its shape, so that only the shape is hit.
TEST_F(DemoLooksTest, BackdropsAreOpaqueAndObjectsTransparentAroundTheirShape)
{
    for (const char* look : {"room", "outdoor", "card", "frame", "flat", "gradient", "mask"}) {
        SCOPED_TRACE(look);
        EXPECT_TRUE(AllOpaque(DrawArtEntry(Entry(look, 120, 90, "Label"))));
    }
    for (const char* look : {"object", "round", "icon", "ring"}) {
        SCOPED_TRACE(look);
        const Canvas c = DrawArtEntry(Entry(look, 64, 64, "Fuse"));
        EXPECT_EQ(c.At(0, 0).a, 0);
        EXPECT_EQ(c.At(63, 63).a, 0);
        // The ring's middle is open; the others are solid there.
        EXPECT_EQ(c.At(32, 32).a, std::string(look) == "ring" ? 0 : 255);
        EXPECT_EQ(c.At(32, 4).a, 255);
    }
    // An outline is open inside; a piece of cells is empty where its shape has no cell.
    const Canvas outline = DrawArtEntry(Entry("outline", 64, 64));
    EXPECT_EQ(outline.At(1, 32).a, 255);
    EXPECT_EQ(outline.At(32, 32).a, 0);
    const Canvas piece = DrawArtEntry(Entry("cells", 114, 150, ".X/XX/XX"));
    EXPECT_EQ(piece.At(32, 25).a, 0);   // the empty place
    EXPECT_EQ(piece.At(82, 25).a, 255); // the top cell
    EXPECT_EQ(piece.At(32, 125).a, 255);
    EXPECT_EQ(piece.At(3, 125).a, 0); // the margin
    const Canvas mask = DrawArtEntry(Entry("mask", 10, 10));
    EXPECT_EQ(mask.At(5, 5), (Colour{255, 255, 255, 255}));
}

// A zoom view's backdrop lies 4 pixels inside its frame, so its last 4 columns and rows are
// clipped: the art leaves them empty. The 300 x 300 view is round like its frame.
TEST_F(DemoLooksTest, ZoomBackdropsLeaveTheClippedEdgesEmptyAndTheCircleRound)
{
    struct Case {
        int w, h;
        bool round;
    } cases[] = {{300, 300, true}, {266, 500, false}, {640, 480, false}, {500, 480, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Canvas zoom = DrawArtEntry(Entry("zoom", c.w, c.h, "Coat pocket"));
        EXPECT_EQ(zoom.At(c.w / 2, c.h / 2).a, 255);
        EXPECT_EQ(zoom.At(c.w - 2, c.h / 2).a, 0);
        EXPECT_EQ(zoom.At(c.w / 2, c.h - 2).a, 0);
        EXPECT_EQ(zoom.At(c.w - 8, c.h / 2).a, 255);
        EXPECT_EQ(zoom.At(8, 8).a, c.round ? 0 : 255);
    }
}

// The pieces that carry a puzzle's clue draw it from their label: a pattern's dark and light
// cells and headings, a figure's lines and dots (a bowed line passing beside a dot on its
// chord), a glow fading to clear, and a card left blank without a label.
TEST_F(DemoLooksTest, CluePiecesDrawWhatTheirLabelsSay)
{
    ArtEntry pattern = Entry("pattern", 60, 40, "AX./-.X");
    pattern.params = {"#f0f0f0", "#101010"};
    const Canvas board = DrawArtEntry(pattern);
    EXPECT_EQ(board.At(30, 10), (Colour{16, 16, 16, 255}));   // X: dark
    EXPECT_EQ(board.At(50, 10), (Colour{240, 240, 240, 255})); // .: light
    EXPECT_EQ(board.At(10, 30).a, 0);                          // -: no cell
    EXPECT_EQ(board.At(50, 30), (Colour{16, 16, 16, 255}));
    bool heading = false; // "A" is written in its cell, on clear
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x)
            heading = heading || board.At(x, y).a > 0;
    EXPECT_TRUE(heading);

    ArtEntry figure = Entry("figure", 100, 100, "10,50-90,50 50,50,6 10,20~90,20 50,20,4");
    figure.params = {"#00000000", "#ffffff"};
    const Canvas chart = DrawArtEntry(figure);
    EXPECT_EQ(chart.At(2, 2).a, 0);      // a clear ground stays clear
    EXPECT_EQ(chart.At(25, 50).a, 255);  // on the straight line
    EXPECT_EQ(chart.At(50, 50).a, 255);  // the dot
    EXPECT_EQ(chart.At(25, 80).a, 0);
    EXPECT_EQ(chart.At(30, 20).a, 0);    // the bowed line leaves the chord...
    EXPECT_EQ(chart.At(50, 20).a, 255);  // ...where only the dot is drawn
    EXPECT_GT(chart.At(50, 28).a, 200); // below it, bent by a fifth of its length
    EXPECT_GT(chart.At(30, 26).a, 200);

    const Canvas glow = DrawArtEntry(Entry("glow", 40, 40));
    EXPECT_GT(glow.At(20, 20).a, 200);
    EXPECT_EQ(glow.At(1, 1).a, 0);
    EXPECT_LT(glow.At(20, 37).a, glow.At(20, 20).a);

    // A blank card has nothing written on its middle; a short label is written large there.
    const Canvas blank = DrawArtEntry(Entry("card", 100, 100, ""));
    const Canvas three = DrawArtEntry(Entry("card", 100, 100, "3"));
    int blankInk = 0, threeInk = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) {
            blankInk += blank.At(x, y).r < 150;
            threeInk += three.At(x, y).r < 150;
        }
    EXPECT_EQ(blankInk, 0);
    EXPECT_GT(threeInk, 100);
}

TEST_F(DemoLooksTest, ThePictureDependsOnItsIdLabelAndColoursAndOnNothingElse)
{
    const Canvas a = DrawArtEntry(Entry("room", 200, 150, "Hall", "IMG_A"));
    EXPECT_EQ(a.Rgba(), DrawArtEntry(Entry("room", 200, 150, "Hall", "IMG_A")).Rgba());
    EXPECT_NE(a.Rgba(), DrawArtEntry(Entry("room", 200, 150, "Hall", "IMG_B")).Rgba());
    EXPECT_NE(a.Rgba(), DrawArtEntry(Entry("room", 200, 150, "", "IMG_A")).Rgba());
    ArtEntry red = Entry("flat", 8, 8);
    red.params = {"#ff0000"};
    EXPECT_EQ(DrawArtEntry(red).At(1, 1), (Colour{255, 0, 0, 255}));
}

// The drawn looks as the build makes them: every row of the table renders from its SVG at a
// hidden object's size, with the drawing inside the picture and the room clear around it, an
// outline of dark ink at its edge, and the same bytes every time.
TEST_F(DemoLooksTest, EveryRowOfTheLooksTableRendersAsATreatedDrawing)
{
    DrawnLooks looks;
    std::string error;
    ASSERT_TRUE(looks.Load(std::string(QG_SOURCE_DIR) + "/demo/looks.txt", std::string(QG_SOURCE_DIR) + "/demo/art", &error))
        << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(qg::platform::ReadWholeNativeFile(std::string(QG_SOURCE_DIR) + "/demo/looks.txt", bytes));
    std::vector<LookRow> rows;
    ASSERT_TRUE(ParseLookTable(std::string(bytes.begin(), bytes.end()), rows, &error)) << error;
    ASSERT_GT(rows.size(), 40u);
    for (const LookRow& row : rows) {
        if (row.source.find("/patterns/") != std::string::npos)
            continue; // wallpaper tiles fill their square
        ArtEntry e = Entry("drawn", 60, 60);
        e.params = {row.name};
        Canvas c(1, 1);
        ASSERT_TRUE(DrawWithLooks(e, looks, c, &error)) << row.name << ": " << error;
        int opaque = 0, dark = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const Colour p = c.At(x, y);
                opaque += p.a > 200;
                dark += p.a > 100 && p.r + p.g + p.b < 150;
            }
        EXPECT_GT(opaque, 80) << row.name << ": the drawing is too faint or too small";
        EXPECT_GT(dark, 2) << row.name << ": no outline";
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(c.At(i, 0).a + c.At(0, i).a + c.At(i, 59).a + c.At(59, i).a, 0) << row.name << " touches its edge";
    }
    ArtEntry umbrella = Entry("drawn", 80, 120);
    umbrella.params = {"umbrella", "#203040", "#ffd0a0"};
    Canvas first(1, 1), again(1, 1), plain(1, 1);
    ASSERT_TRUE(DrawWithLooks(umbrella, looks, first, &error));
    ASSERT_TRUE(DrawWithLooks(umbrella, looks, again, &error));
    EXPECT_EQ(first.Rgba(), again.Rgba());
    umbrella.params = {"umbrella"};
    ASSERT_TRUE(DrawWithLooks(umbrella, looks, plain, &error));
    EXPECT_NE(first.Rgba(), plain.Rgba()) << "the room's palette and light change the drawing";
    umbrella.params = {"no_such_look"};
    EXPECT_FALSE(DrawWithLooks(umbrella, looks, plain, &error));
    EXPECT_NE(error.find("no_such_look"), std::string::npos) << error;
}

// The treatment pulls loud clip art toward the room and turns black line art into the room's
// dark ink, so that neither glares nor leaves a hole in the picture.
TEST_F(DemoLooksTest, TheTreatmentCalmsColoursAndRecoloursBlackLines)
{
    Canvas art(20, 10);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 17; ++x)
            art.Set(x, y, x < 10 ? Colour{255, 0, 0, 255} : Colour{0, 0, 0, 255});
    Treatment t;
    t.palette = {40, 80, 40, 255};
    t.light = {255, 255, 255, 255};
    t.shade = 0;
    const Canvas out = ApplyTreatment(art, t);
    const Colour red = out.At(6, 5), black = out.At(13, 5);
    EXPECT_LT(red.r, 240);
    EXPECT_GT(red.g, 20);
    EXPECT_GT(black.r + black.g + black.b, 0) << "black lines take the palette's dark shade";
    EXPECT_GT(black.g, black.r) << "toward the green room";
    EXPECT_GT(out.At(2, 5).a, 100) << "the outline rings the drawing";
    EXPECT_EQ(out.At(0, 0).a, 0);
}

// The render cache gives back exactly what was put in, under the key only.
TEST_F(DemoLooksTest, TheRenderCacheKeepsADrawingUnderItsKey)
{
    const std::string folder = ::testing::TempDir() + "/render-cache-test";
    const RenderCache cache(folder);
    Canvas c(3, 2);
    c.Set(1, 1, {10, 20, 30, 40});
    cache.Put("key one", c);
    Canvas back(1, 1);
    ASSERT_TRUE(cache.Get("key one", back));
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Rgba(), c.Rgba());
    EXPECT_FALSE(cache.Get("key two", back));
    EXPECT_FALSE(RenderCache("").Get("key one", back));
}

// The built story's manifest: every picture of a hidden-object room but its backdrop is drawn
// from the looks table and carries no text, so no object to find shows its own name, and each
// room is painted with its decoys.
TEST_F(DemoLooksTest, NoPictureOfAHiddenObjectRoomCarriesItsName)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(qg::platform::ReadWholeNativeFile(QG_STORY_ART, bytes));
    std::vector<ArtEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseArtManifest(std::string(bytes.begin(), bytes.end()), entries, &error)) << error;
    int rooms = 0, drawn = 0;
    for (const ArtEntry& e : entries) {
        if (e.path.find("/Scenes/Art/") == std::string::npos)
            continue;
        if (e.id.size() > 5 && e.id.compare(e.id.size() - 5, 5, "_BACK") == 0) {
            EXPECT_EQ(e.look, "painted") << e.id;
            size_t decoys = 0;
            for (size_t at = e.label.find('@'); at != std::string::npos; at = e.label.find('@', at + 1))
                ++decoys;
            EXPECT_GE(decoys, 25u) << e.id << ": decoys and furniture";
            ++rooms;
            continue;
        }
        EXPECT_EQ(e.look, "drawn") << e.id;
        EXPECT_EQ(e.label, "") << e.id;
        ++drawn;
    }
    EXPECT_EQ(rooms, 4);
    EXPECT_GT(drawn, 50);
}

} // namespace
