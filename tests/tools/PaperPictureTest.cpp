// The story's paper things: their writing is written, wraps inside the paper, and a painting
// that names a drawing shows it or fails with the drawing's name.
#include "tools/art/PaperPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/base/TempProgramFolder.h"

namespace {

using namespace qg::tools;

class PaperPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadDejaVuFaces(QG_DEJAVU_DIR)); }

    // Pixels of the area nearer the ink colour than the paper's: the writing.
    static int InkPixels(const Canvas& c, Colour ink, Colour paper, int left, int top, int right, int bottom)
    {
        auto distance = [](Colour p, Colour q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b); };
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (distance(c.At(x, y), ink) < distance(c.At(x, y), paper))
                    ++n;
        return n;
    }
};

TEST_F(PaperPictureTest, WrappedLinesStayInsideTheirWidth)
{
    const std::string text = "the manor is yours, and so is its trouble: it will be sold unless the clock runs again\\n>Hester";
    const auto lines = WrapText(text, FontFace::Serif, 16, 200);
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_LE(MeasureText(line, FontFace::Serif, 16), 200) << line;
    EXPECT_EQ(lines.back(), ">Hester") << "a written \\n starts a line of its own";
    // A single word longer than the width still comes out whole, on its own line.
    EXPECT_EQ(WrapText("Mossbrook", FontFace::Serif, 16, 10), std::vector<std::string>{"Mossbrook"});
}

// Each kind that carries words writes them in its ink; without words a letter stays blank
// where a note still shows strokes of writing.
TEST_F(PaperPictureTest, WritingIsInkOnThePaper)
{
    const Colour ink{20, 30, 120, 255};
    struct Case {
        PaperKind kind;
        int w, h;
        const char* text;
        bool expectInk;
    } cases[] = {
        {PaperKind::Letter, 300, 400, "Dear one,\\nthe manor is yours.\\n>Hester", true},
        {PaperKind::Letter, 300, 400, "", false},
        {PaperKind::Telegram, 300, 180, "POWER BACK STOP", true},
        {PaperKind::Note, 160, 120, "Built 1791", true},
        {PaperKind::Note, 160, 120, "", true},
        {PaperKind::Ticket, 120, 60, "47\\nCLOAKROOM", true},
    };
    for (const Case& k : cases) {
        PaperPicture p;
        p.kind = k.kind;
        p.width = k.w;
        p.height = k.h;
        p.ink = ink;
        p.text = k.text;
        Canvas c(1, 1);
        std::string error;
        ASSERT_TRUE(DrawPaper(p, c, &error)) << error;
        ASSERT_EQ(c.Width(), k.w);
        const int written = InkPixels(c, ink, p.paper, 10, 10, k.w - 10, k.h - 10);
        if (k.expectInk)
            EXPECT_GT(written, 40) << static_cast<int>(k.kind) << " " << k.text;
        else
            EXPECT_LT(written, 10) << static_cast<int>(k.kind);
        EXPECT_EQ(c.At(k.w / 2, k.h / 2).a, 255) << "paper is opaque";
    }
}

TEST_F(PaperPictureTest, PaintingShowsItsDrawingInsideTheFrame)
{
    TempProgramFolder folder(true);
    folder.Write("red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)");
    PaperPicture p;
    p.kind = PaperKind::Painting;
    p.width = 160;
    p.height = 120;
    p.drawing = folder.Host("red.svg").string();
    Canvas c(1, 1);
    std::string error;
    ASSERT_TRUE(DrawPaper(p, c, &error)) << error;
    const Colour middle = c.At(80, 66);
    EXPECT_GT(middle.r, 180);
    EXPECT_LT(middle.g, 90) << "the drawing, warmed by the varnish, fills the middle";
    const Colour rail = c.At(80, 4);
    EXPECT_GT(rail.r, rail.b + 40) << "a gilt frame round it";

    p.drawing = folder.Host("missing.svg").string();
    EXPECT_FALSE(DrawPaper(p, c, &error));
    EXPECT_NE(error.find("missing.svg"), std::string::npos) << error;
}

} // namespace
