// The picture writers, read back with the engine's own decoders.
#include "tools/art/PictureFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "platform/File.h"
#include "tests/engine/base/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

using namespace qg::tools;

class PictureFileTest : public ::testing::Test {
protected:
    // Three blocks of 8 x 8 (a JPEG keeps each whole): opaque orange, blue at alpha 128 beside
    // it, transparent below.
    static Canvas Sample()
    {
        Canvas c(16, 16);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                c.Set(x, y, x < 8 ? Colour{230, 120, 20, 255} : Colour{20, 60, 220, 128});
        return c;
    }

    // The engine's decoding of a written file, by its extension.
    static bool Decode(const fs::path& path, CQGImage& image)
    {
        std::vector<uint8_t> bytes;
        if (!qg::platform::ReadWholeNativeFile(path.string(), bytes))
            return false;
        return image.Decode(bytes.data(), bytes.size(), GetImageFileType(path.string().c_str()));
    }

    // Blue, green, red and (for 32 bits) alpha of a decoded pixel.
    static std::vector<int> Bgra(const CQGImage& image, int x, int y)
    {
        const uint8_t* p = image.Row(y) + x * image.BytesPerPixel();
        std::vector<int> v(p, p + image.BytesPerPixel());
        return v;
    }

    TempProgramFolder folder{true};
    const fs::path root = folder.Host("");
};

TEST_F(PictureFileTest, EachTypeReadsBackAtItsSizeWithItsColoursInOrder)
{
    const Canvas canvas = Sample();
    struct Case {
        PictureType type;
        const char* name;
        int bits;
        int tolerance; // JPEG is lossy
    } cases[] = {
        {PictureType::Png, "p.png", 32, 0},
        {PictureType::Tga, "t.tga", 32, 0},
        {PictureType::Bmp, "b.bmp", 24, 0},
        {PictureType::Jpeg, "j.jpg", 24, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(SavePicture(canvas, (root / "sub" / c.name).string(), c.type, &error)) << error;
        CQGImage image;
        ASSERT_TRUE(Decode(root / "sub" / c.name, image));
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        ASSERT_EQ(image.bitsPerPixel, c.bits);
        const std::vector<int> orange = Bgra(image, 3, 3);
        EXPECT_NEAR(orange[0], 20, c.tolerance);
        EXPECT_NEAR(orange[1], 120, c.tolerance);
        EXPECT_NEAR(orange[2], 230, c.tolerance);
        if (c.bits == 32) {
            EXPECT_EQ(orange[3], 255);
            EXPECT_EQ(Bgra(image, 12, 3), (std::vector<int>{220, 60, 20, 128}));
            EXPECT_EQ(Bgra(image, 3, 12)[3], 0);
        }
    }
    // A plain JPEG shows the picture over black.
    CQGImage jpeg;
    ASSERT_TRUE(Decode(root / "sub" / "j.jpg", jpeg));
    EXPECT_NEAR(Bgra(jpeg, 12, 3)[0], 110, 40);
    EXPECT_LT(Bgra(jpeg, 3, 12)[2], 40);
}

// A LoadAlpha picture is a JPEG with its colours as they are and the grey companion
// "_<name>.png" beside it; merged the way the engine merges them, the alpha comes back.
TEST_F(PictureFileTest, AJpegWithAlphaGetsTheCompanionTheEngineMerges)
{
    EXPECT_EQ(AlphaCompanionPath("a/b/Hand.jpg"), "a/b/_Hand.png");
    std::string error;
    ASSERT_TRUE(SavePicture(Sample(), (root / "Hand.jpg").string(), PictureType::JpegWithAlpha, &error)) << error;
    CQGImage picture, alpha;
    ASSERT_TRUE(Decode(root / "Hand.jpg", picture));
    ASSERT_TRUE(Decode(root / "_Hand.png", alpha));
    ASSERT_EQ(alpha.bitsPerPixel, 8);
    MergeAlphaImage(&picture, &alpha);
    ASSERT_EQ(picture.bitsPerPixel, 32);
    EXPECT_EQ(Bgra(picture, 3, 3)[3], 255);
    EXPECT_EQ(Bgra(picture, 12, 3)[3], 128);
    EXPECT_EQ(Bgra(picture, 12, 12)[3], 0);
    // The blue is not darkened by its own alpha.
    EXPECT_NEAR(Bgra(picture, 12, 3)[0], 220, 40);
}

TEST_F(PictureFileTest, RefusesAWrongExtensionAndAnEmptyPictureAndWritesNothing)
{
    std::string error;
    EXPECT_FALSE(SavePicture(Sample(), (root / "a.png").string(), PictureType::Jpeg, &error));
    EXPECT_NE(error.find(".jpg"), std::string::npos) << error;
    EXPECT_FALSE(SavePicture(Canvas(0, 5), (root / "b.png").string(), PictureType::Png, &error));
    EXPECT_TRUE(fs::is_empty(root));
    // The extension is compared without case.
    EXPECT_TRUE(SavePicture(Sample(), (root / "C.PNG").string(), PictureType::Png, &error)) << error;
}

} // namespace
