/*
 * Checks who owns the display's images and fonts, and what its lookups and draws give back. Images
 * and fonts are kept under ids: creating one under a taken id returns the existing entry, while
 * RegisterImage replaces and deletes it. Content pictures may sit undecoded in m_encodedImages
 * until GetImage asks for them. Offscreen images are only listed by the display and stay their
 * creator's to delete. The draw tests open the display and begin a scene first, then read the
 * draws the recording device kept.
 */
#include "DisplayFixture.h"
#include "MediaFileBytes.h"

#include "engine/base/CQGFontDescription.h"
#include "engine/base/CQGTextFile.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/display/CQGImageText.h"
#include "platform/Resources.h"

#include <cstring>
#include <fstream>
#include <iterator>


using namespace media_bytes;
using Draw = qg::platform::RecordingVideoDevice::Draw;

namespace {

// Counts its own deletions, so tests see which side freed an image.
class CountedImage : public CQGImage {
public:
    explicit CountedImage(int* deletions) : m_deletions(deletions) {}
    ~CountedImage() override { ++*m_deletions; }

private:
    // Not owned. The counter must outlive the image, because the destructor writes to it.
    int* m_deletions;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Checker(int width, int height)
{
    return Bmp24(width, height, [](int x, int y) { return (x + y) % 2 ? 0xFF0000u : 0x0000FFu; });
}

class DisplayRegistries : public DisplayFixture {
protected:
    // The table is set through a free function and so outlasts the fixture, while the tests point
    // it at their own local arrays. It is cleared here so that no later test reads an array that
    // is gone.
    void TearDown() override
    {
        qg::platform::SetResourceTable(nullptr, 0);
        DisplayFixture::TearDown();
    }
};

} // namespace

TEST_F(DisplayRegistries, CreateImageRefusesWhatDoesNotDecode)
{
    const std::string bmp = Checker(3, 2);
    const std::string junk = "BM not really a bitmap";
    // Null data, zero length, a bitmap signature with junk behind it, and a good bitmap announced
    // as PNG. Each must give null and leave no entry behind, so the id stays free for a later
    // attempt.
    EXPECT_EQ(display->CreateImage(1, nullptr, 10, kImageFileBmp, -1), nullptr);
    EXPECT_EQ(display->CreateImage(1, Data(bmp), 0, kImageFileBmp, -1), nullptr);
    EXPECT_EQ(display->CreateImage(1, Data(junk), junk.size(), kImageFileBmp, -1), nullptr);
    EXPECT_EQ(display->CreateImage(1, Data(bmp), bmp.size(), kImageFilePng, -1), nullptr);
    EXPECT_EQ(display->GetImage(1), nullptr);
    EXPECT_TRUE(display->m_images.empty());
}

TEST_F(DisplayRegistries, CreateImageRegistersOnceAndSwapsTheColourKey)
{
    const std::string bmp = Checker(3, 2);
    // The key comes in with red in the lowest byte: 0x112233 means red 0x33, green 0x22, blue
    // 0x11. It is stored with blue lowest, which gives 0x332211. Passing -1 means no key.
    CQGImage* image = display->CreateImage(4, Data(bmp), bmp.size(), kImageFileBmp, 0x112233);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(display->GetImage(4), image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->bitsPerPixel, 24);
    EXPECT_EQ(image->display, display.get());
    EXPECT_EQ(image->hasColourKey, 1);
    EXPECT_EQ(image->colourKey, 0x332211u); // blue | green << 8 | red << 16

    // The id is taken: neither other pictures nor junk are decoded again.
    const std::string other = Checker(7, 7);
    EXPECT_EQ(display->CreateImage(4, Data(other), other.size(), kImageFileBmp, -1), image);
    EXPECT_EQ(display->CreateImage(4, Data("xx"), 2, kImageFileBmp, -1), image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->hasColourKey, 1);

    // Unlike the wrong type PNG, the unknown type does not stop a bitmap from being decoded.
    CQGImage* plain = display->CreateImage(5, Data(bmp), bmp.size(), kImageFileUnknown, -1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->hasColourKey, 0);
}

// Content pictures wait undecoded until first looked up; then they are what CreateImage gives.
TEST_F(DisplayRegistries, ContentPicturesDecodeOnFirstLookUp)
{
    const std::string png = Png8(3, 2, 2, {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(display->CreateImageOnFirstUse(4, Data(png), png.size(), kImageFilePng, 0x112233));
    ASSERT_EQ(display->m_images.count(4), 1u);
    // Looks into m_images directly, because GetImage would decode the picture and so destroy the
    // state under test.
    EXPECT_EQ(display->m_images[4]->pixels, nullptr) << "nothing decoded before the first look-up";
    EXPECT_EQ(display->m_encodedImages.count(4), 1u);
    CQGImage* image = display->GetImage(4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(display->m_encodedImages.count(4), 0u);
    CQGImage* eager = display->CreateImage(5, Data(png), png.size(), kImageFilePng, 0x112233);
    ASSERT_NE(eager, nullptr);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->display, display.get());
    EXPECT_EQ(image->colourKey, eager->colourKey);
    EXPECT_EQ(image->hasColourKey, 1);
    ASSERT_NE(image->pixels, nullptr);
    // Three pixels of three bytes make the 9 bytes compared; anything a row holds beyond its
    // pixels is left out.
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(0, std::memcmp(image->Row(y), eager->Row(y), 9));

    // What does not hold together as a file is refused at once, as CreateImage refuses it;
    // one damaged inside draws nothing.
    const std::string cut = png.substr(0, 40); // into the image data
    EXPECT_FALSE(display->CreateImageOnFirstUse(6, Data(cut), cut.size(), kImageFilePng, -1));
    EXPECT_EQ(display->m_images.count(6), 0u);
    const std::string bmp = Checker(3, 2);
    EXPECT_TRUE(display->CreateImageOnFirstUse(9, Data(bmp), bmp.size(), kImageFileBmp, -1));
    EXPECT_EQ(display->m_encodedImages.count(9), 0u) << "a bitmap is only copied: decoded at once";
    // Only the JPEG start and end markers are right. That is enough to be accepted now, so the
    // damage shows at the first look-up, which still returns an image, with width 0 and no pixels.
    const std::string jpeg = std::string("\xFF\xD8") + "not a picture inside" + "\xFF\xD9";
    EXPECT_TRUE(display->CreateImageOnFirstUse(7, Data(jpeg), jpeg.size(), kImageFileJpeg, -1));
    CQGImage* damaged = display->GetImage(7);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->width, 0);
    EXPECT_EQ(damaged->pixels, nullptr);

    // Removing a picture never looked up lets its bytes go too.
    ASSERT_TRUE(display->CreateImageOnFirstUse(8, Data(png), png.size(), kImageFilePng, -1));
    display->RemoveImage(8);
    EXPECT_EQ(display->m_encodedImages.count(8), 0u);
}

TEST_F(DisplayRegistries, RegisteringReplacesAndRemovingDeletes)
{
    // A local counter, so both images have to be deleted before the test body ends; the
    // replacement and the removal below see to that.
    int deletions = 0;
    auto* first = new CountedImage(&deletions);
    auto* second = new CountedImage(&deletions);
    display->RegisterImage(7, std::unique_ptr<CQGImage>(first));
    EXPECT_EQ(deletions, 0);
    display->RegisterImage(7, std::unique_ptr<CQGImage>(second));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(display->GetImage(7), second);

    display->RemoveImage(8); // not registered: nothing changes
    EXPECT_EQ(display->m_images.size(), 1u);
    EXPECT_EQ(deletions, 1);
    display->RemoveImage(7);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(display->GetImage(7), nullptr);
    EXPECT_TRUE(display->m_images.empty());
}

TEST_F(DisplayRegistries, ResourceImagesAreRegisteredEvenWhenMissing)
{
    const std::string png = Png8(2, 2, 6, std::vector<uint8_t>(16, 0x80));
    // The 16 bytes of the PNG are 2 x 2 pixels with four channels, which is why 32 bits are
    // expected below. Id 81 is left out of the table on purpose.
    const qg::platform::ResourceEntry table[] = {
        {qg::platform::ResourceType::Png, 80, Data(png), png.size()},
    };
    qg::platform::SetResourceTable(table, 1);
    CQGImage* image = display->LoadResourceImage(80);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->bitsPerPixel, 32);
    EXPECT_EQ(display->LoadResourceImage(80), image);

    // Tried once: the empty image stands under the id from then on.
    CQGImage* missing = display->LoadResourceImage(81);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->width, 0);
    EXPECT_EQ(display->GetImage(81), missing);
    EXPECT_EQ(display->LoadResourceImage(81), missing);
}

TEST_F(DisplayRegistries, OffscreenImagesBelongToTheirCreator)
{
    // The caller gets the ownership; m_offscreenImages holds a plain pointer, which the image's
    // release must take out or the list would dangle.
    std::unique_ptr<CQGImage> target = display->CreateOffscreenImage(16, 8, 32);
    ASSERT_NE(target->pixels, nullptr);
    EXPECT_EQ(target->offscreen, 1);
    EXPECT_EQ(target->display, display.get());
    ASSERT_EQ(display->m_offscreenImages.size(), 1u);
    target.reset(); // its release leaves the list
    EXPECT_TRUE(display->m_offscreenImages.empty());

    // Shutting down detaches the survivors; their creator still deletes them, once.
    int deletions = 0;
    // Built by hand with the fields an offscreen image carries, and put in the list directly,
    // because CreateOffscreenImage could not return a counting one. The image made by the ordinary
    // call goes through the same shutdown next to it.
    auto* survivor = new CountedImage(&deletions);
    survivor->width = survivor->height = 4;
    survivor->bitsPerPixel = 32;
    survivor->AllocatePixels();
    survivor->offscreen = 1;
    survivor->display = display.get();
    display->m_offscreenImages.push_back(survivor);
    std::unique_ptr<CQGImage> made = display->CreateOffscreenImage(4, 4, 8);
    display->RegisterImage(3, std::unique_ptr<CQGImage>(SolidImage(2, 2, 0xFF000000)));
    display->Shutdown();
    EXPECT_EQ(deletions, 0);
    EXPECT_TRUE(display->m_offscreenImages.empty());
    EXPECT_TRUE(display->m_images.empty());
    // With the back pointer cleared, a later delete has no display to reach back to. The
    // registered image under id 3 is the opposite case: it goes with the shutdown.
    EXPECT_EQ(survivor->display, nullptr);
    EXPECT_EQ(made->display, nullptr);
    delete survivor;
    made.reset();
    EXPECT_EQ(deletions, 1);
}

TEST_F(DisplayRegistries, DrawImageClampsAlphaAndReturnsTheTouchedRect)
{
    OpenOk(false);
    ASSERT_TRUE(display->m_direct3DActive);
    ASSERT_TRUE(display->BeginScene(true, false));
    display->RegisterImage(2, std::unique_ptr<CQGImage>(SolidImage(40, 20, 0xFF336699)));
    CQGImage* image = display->GetImage(2);
    // Drops whatever opening and beginning the scene drew, so the counts below cover only the
    // calls under test.
    device->draws.clear();

    // Alpha at or below 0 draws nothing and returns a rect of no size at the requested position,
    // not at 0, 0.
    EXPECT_EQ(display->DrawImage(image, 30, 40, 0), (QGRect{30, 40, 30, 40}));
    EXPECT_EQ(display->DrawImage(image, 30, 40, -5), (QGRect{30, 40, 30, 40}));
    EXPECT_TRUE(device->draws.empty());

    // 300 is clamped to 255, seen in the top byte of the vertex colour. The rect is the position
    // plus 40 x 20.
    EXPECT_EQ(display->DrawImage(image, 30, 40, 300), (QGRect{30, 40, 70, 60}));
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].vertices[0].diffuse >> 24, 255u);

    // A source rect and a matrix: half of the picture scaled by 2.
    CQGMatrix scale;
    scale.Scale(2, 2);
    const QGRect half{0, 0, 20, 20};
    // The matrix acts on the picture and the position is added afterwards: 20 x 20 grows to 40 x
    // 40 and lands at 10..50. Were the position scaled too, it would start at 20.
    EXPECT_EQ(display->DrawImage(image, 10, 10, 255, &scale, &half), (QGRect{10, 10, 50, 50}));

    // Clipped away entirely, or not registered: nothing drawn, the empty rect at x, y.
    device->draws.clear();
    const QGRect elsewhere{500, 500, 600, 600};
    EXPECT_EQ(display->DrawImage(image, 30, 40, 255, nullptr, nullptr, &elsewhere), (QGRect{30, 40, 30, 40}));
    EXPECT_EQ(display->DrawImageById(99, 5, 6), (QGRect{5, 6, 5, 6}));
    EXPECT_TRUE(device->draws.empty());
    EXPECT_EQ(display->DrawImageById(2, 0, 0, &elsewhere), (QGRect{0, 0, 0, 0}));
    EXPECT_EQ(display->DrawImageById(2, 1, 2), (QGRect{1, 2, 41, 22}));
}

TEST_F(DisplayRegistries, OnlyOpaquePicturesAtFullAlphaDrawWithoutBlending)
{
    OpenOk(false);
    ASSERT_TRUE(display->BeginScene(true, false));
    const std::string bmp = Checker(8, 8);
    CQGImage* opaque = display->CreateImage(1, Data(bmp), bmp.size(), kImageFileBmp, -1);
    CQGImage* keyed = display->CreateImage(2, Data(bmp), bmp.size(), kImageFileBmp, 0xFF);
    display->RegisterImage(3, std::unique_ptr<CQGImage>(SolidImage(8, 8, 0x80FFFFFF)));
    CQGImage* alpha = display->GetImage(3);
    CQGImage* rippled = display->CreateImage(4, Data(bmp), bmp.size(), kImageFileBmp, 0xFF);
    rippled->bumpEnabled = 1;
    ASSERT_TRUE(opaque && keyed && rippled);

    struct Case {
        CQGImage* image;
        int alpha;
        bool blended;
    };
    // Blending is needed by a colour key, by a 32-bit picture, or by any alpha below 255, even
    // 254. The rippled image has both a key and alpha 200 and still draws unblended, so
    // bumpEnabled outranks the other conditions.
    const Case cases[] = {
        {opaque, 255, false}, {opaque, 254, true}, {keyed, 255, true},
        {alpha, 255, true},   {rippled, 200, false},
    };
    for (const Case& c : cases) {
        device->draws.clear();
        ASSERT_TRUE(Drawn(display->DrawImage(c.image, 0, 0, c.alpha)));
        ASSERT_FALSE(device->draws.empty());
        EXPECT_EQ(device->draws.back().alphaBlend, c.blended) << "image " << c.image->bitsPerPixel << " bits, key "
                                                             << int(c.image->hasColourKey) << ", alpha " << c.alpha;
    }
    // The blend is switched off again after a blended draw.
    device->draws.clear();
    // The keyed image blends even at full alpha, so the blend has just been on when the opaque one
    // is drawn.
    ASSERT_TRUE(Drawn(display->DrawImage(keyed, 0, 0, 255)));
    display->DrawImageToScreen(CQGMatrix(), opaque, QGRect{0, 0, 8, 8}, 255, nullptr);
    ASSERT_FALSE(device->draws.empty());
    EXPECT_FALSE(device->draws.back().alphaBlend);
}

TEST_F(DisplayRegistries, TheBuiltinFontIsMadeOnceFromItsResources)
{
    // The program's own resources: the glyph sheet the build draws and the metrics text.
    static const std::string sheet = ReadAll(std::string(QG_BINARY_DIR) + "/game/resources/png55.png");
    static const std::string raw = ReadAll(std::string(QG_BINARY_DIR) + "/game/resources/png55.bgra");
    static const std::string metrics =
        ReadAll(std::string(QG_TEST_DATA_DIR) + "/../../../../game/resources/builtin_font_54.txt");
    ASSERT_FALSE(sheet.empty()) << "the glyph sheet tool did not run";
    ASSERT_FALSE(metrics.empty());
    const qg::platform::ResourceEntry table[] = {
        {qg::platform::ResourceType::Png, 55, Data(sheet), sheet.size()},
    };
    qg::platform::SetResourceTable(table, 1);
    // Answers for the metrics text alone; the glyph sheet comes from the resource table, under 55,
    // which is also the font's id.
    SetBuiltInResourceLookup([](const char* type, int id, const uint8_t** data, size_t* size) {
        if (std::string(type) != "TXT" || id != 54)
            return false;
        *data = Data(metrics);
        *size = metrics.size();
        return true;
    });
    CQGImageText* font = display->GetBuiltinFont();
    EXPECT_EQ(display->GetBuiltinFont(), font);
    // The second call above already returned the kept font, so the lookup is no longer needed. It
    // is taken away before the assertion, which would leave the test on failure, and TearDown
    // clears only the resource table.
    SetBuiltInResourceLookup(nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(display->GetFont(55), font);
    EXPECT_EQ(font->glyphSheetId, 55);
    EXPECT_EQ(font->images, display.get());
    EXPECT_EQ(font->lineHeight, 11);
    EXPECT_EQ(font->MeasureWidth("10"), 12);
    EXPECT_EQ(font->MeasureWidth("7."), 10);

    CQGImage* glyphs = display->GetImage(55);
    ASSERT_NE(glyphs, nullptr);
    ASSERT_EQ(glyphs->width, 89);
    ASSERT_EQ(glyphs->height, 22);
    ASSERT_EQ(glyphs->bitsPerPixel, 32);
    ASSERT_EQ(raw.size(), size_t(89 * 22 * 4));
    // The raw file is tightly packed, 89 * 4 = 356 bytes a row, top row first. Going through
    // Row(y) keeps the comparison independent of how the image lays out its rows.
    for (int y = 0; y < 22; ++y)
        EXPECT_EQ(std::memcmp(glyphs->Row(y), raw.data() + y * 89 * 4, 89 * 4), 0) << "row " << y;
}

TEST_F(DisplayRegistries, WithoutItsResourcesTheBuiltinFontIsEmpty)
{
    // No table and no lookup are set here. The font is still made and kept, so callers get a font
    // that measures 0 rather than null, and an empty image stands under 55.
    CQGImageText* font = display->GetBuiltinFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(display->GetBuiltinFont(), font);
    EXPECT_EQ(font->MeasureWidth("10"), 0);
    ASSERT_NE(display->GetImage(55), nullptr);
    EXPECT_EQ(display->GetImage(55)->width, 0);
}

TEST_F(DisplayRegistries, FontsAreAddedOncePerIdAndDeletedWithTheDisplay)
{
    // A face that is not there still leaves a registered, empty font.
    CQGFontDescription missing;
    missing.faceName = "No Such Face At All";
    missing.pointSize = 0;
    // True here does not mean that the face was found, only that a font now stands under the id;
    // the second call returns true as well and changes nothing.
    EXPECT_TRUE(display->AddTrueTypeFont(missing, 300));
    CQGImageText* empty = display->GetFont(300);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->MeasureWidth("abc"), 0);
    EXPECT_TRUE(display->AddTrueTypeFont(missing, 300));
    EXPECT_EQ(display->GetFont(300), empty);

    // A descriptor that cannot be read gives an empty bitmap font under the id, kept as is.
    EXPECT_TRUE(display->AddBitmapFont("/nonexistent/metrics.txt", 301));
    CQGImageText* bitmap = display->GetFont(301);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->glyphSheetId, 301);
    EXPECT_TRUE(display->AddBitmapFont("/other.txt", 301));
    EXPECT_EQ(display->GetFont(301), bitmap);
    // Both kinds of font share one set of ids, so a TrueType font cannot displace the bitmap font
    // already there.
    EXPECT_TRUE(display->AddTrueTypeFont(missing, 301));
    EXPECT_EQ(display->GetFont(301), bitmap);
    EXPECT_EQ(display->GetFont(302), nullptr);

    // The font pointers fetched above are dead after this call.
    display->Shutdown(); // LeakSanitizer sees whether the fonts went with it
    EXPECT_TRUE(display->m_fonts.empty());
}
