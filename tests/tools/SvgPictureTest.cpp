// Clip art rendered through librsvg into a canvas.
#include "tools/art/SvgPicture.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/base/TempProgramFolder.h"

namespace {

using namespace qg::tools;

// A 40 x 20 drawing: its left half opaque red, its right half blue at half alpha.
const char* const kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/>)"
    R"(<rect x="20" y="0" width="20" height="20" fill="#0000ff" fill-opacity="0.5"/></svg>)";

// Gives each test a folder of its own with the drawing already written as art.svg.
class SvgPictureTest : public ::testing::Test {
protected:
    void SetUp() override { folder.Write("art.svg", kDrawing); }
    std::string Path() const { return folder.Host("art.svg").string(); }
    TempProgramFolder folder{true};
};

TEST_F(SvgPictureTest, ContainKeepsProportionsAndStraightensAlpha)
{
    // Starts at 1 x 1, so the width checked below shows that rendering resizes the canvas.
    Canvas c(1, 1);
    std::string error;
    ASSERT_TRUE(RenderSvg(Path(), 80, 80, c, &error)) << error;
    ASSERT_EQ(c.Width(), 80);
    // 80 x 40, centred: clear above and below.
    EXPECT_EQ(c.At(10, 5).a, 0);
    // The scale is the smaller of 80 / 40 and 80 / 20, which is 2, so the picture covers rows 20
    // to 59.
    EXPECT_EQ(c.At(10, 75).a, 0);
    EXPECT_EQ(c.At(10, 40), (Colour{255, 0, 0, 255}));
    // Column 70 is 35 in the drawing, inside the blue half.
    const Colour half = c.At(70, 40);
    // Half of 255 is 127.5, so rounding either way has to pass.
    EXPECT_NEAR(half.a, 128, 1);
    EXPECT_EQ(half.b, 255) << "colour under partial alpha comes back unpremultiplied";
    float w = 0, h = 0;
    ASSERT_TRUE(SvgSize(Path(), w, h, &error));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
}

TEST_F(SvgPictureTest, StretchFillsTheArea)
{
    Canvas c(1, 1);
    // The height is scaled by 4 instead of 2, so rows 2 and 77, clear in the test above, are
    // painted. The error text may be left out with a null pointer.
    ASSERT_TRUE(RenderSvg(Path(), 80, 80, c, nullptr, SvgFit::Stretch));
    EXPECT_EQ(c.At(10, 2), (Colour{255, 0, 0, 255}));
    EXPECT_EQ(c.At(10, 77), (Colour{255, 0, 0, 255}));
    EXPECT_NEAR(c.At(70, 77).a, 128, 1);
}

TEST_F(SvgPictureTest, BadFilesAreRefusedWithTheirName)
{
    folder.Write("broken.svg", "<svg xmlns=");
    Canvas c(1, 1);
    // One file exists but breaks off inside a tag; the other was not written at all.
    for (const std::string& path : {folder.Host("broken.svg").string(), folder.Host("missing.svg").string()}) {
        std::string error;
        EXPECT_FALSE(RenderSvg(path, 10, 10, c, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(c.At(5, 5).a, 0);
    }
}

} // namespace
