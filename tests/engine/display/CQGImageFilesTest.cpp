#include "engine/display/CQGImageFiles.h"

#include "engine/display/CQGImage.h"
#include "platform/Resources.h"
#include "tests/engine/display/ImageFixtures.h"
#include "tests/engine/display/PngFixture.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <sys/resource.h>
#include <unistd.h>

using pngfix::Bytes;

namespace {

void Le16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(Bytes& b, uint32_t v)
{
    Le16(b, v);
    Le16(b, v >> 16);
}

// A BMP file: the 14-byte file header, a 40-byte info header, then the given row bytes.
Bytes Bmp(int32_t w, int32_t h, uint16_t bits, const Bytes& rows, uint32_t compression = 0)
{
    Bytes b = {'B', 'M'};
    Le32(b, static_cast<uint32_t>(54 + rows.size()));
    Le32(b, 0);
    Le32(b, 54);
    Le32(b, 40);
    Le32(b, static_cast<uint32_t>(w));
    Le32(b, static_cast<uint32_t>(h));
    Le16(b, 1);
    Le16(b, bits);
    Le32(b, compression);
    for (int i = 0; i < 5; ++i)
        Le32(b, 0);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

Bytes TgaHeader(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor = 0, uint8_t idLength = 0)
{
    Bytes b = {idLength, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Le16(b, w);
    Le16(b, h);
    b.push_back(depth);
    b.push_back(descriptor);
    b.insert(b.end(), idLength, 'i');
    return b;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path TempPath(const char* name)
{
    return std::filesystem::temp_directory_path() /
           (std::string("qg_imagefiles_") + std::to_string(::getpid()) + "_" + name);
}

TEST(ImageFiles, FileTypeByExtension)
{
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"a.bmp", 1}, {"Photo.Jpg", 2}, {"x.jpeg", 0}, {"c.PNG", 4}, {"d.tga", 3}, {".bmp", 1},
        {"bmp", 0},   {"", 0},          {"a.tif", 0},  {"a.bmp.png", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetImageFileType(c.name), c.type) << c.name;
    EXPECT_EQ(GetImageFileType(nullptr), 0);
}

TEST(ImageFiles, Bmp24IsBottomUpWithPaddedRows)
{
    // 3 x 2: rows of 9 pixel bytes and 3 padding bytes; the file's first row is the bottom one.
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE};
    CQGImage image;
    const Bytes file = Bmp(3, 2, 24, rows);
    ASSERT_TRUE(image.Decode(file.data(), file.size(), kImageFileBmp));
    EXPECT_EQ(image.decoded, 1);
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(GetPixel(image, 0, 0), (Bgra{11, 12, 13, 0}));
    EXPECT_EQ(GetPixel(image, 2, 0), (Bgra{17, 18, 19, 0}));
    EXPECT_EQ(GetPixel(image, 0, 1), (Bgra{1, 2, 3, 0}));
    EXPECT_EQ(GetPixel(image, 2, 1), (Bgra{7, 8, 9, 0}));
}

TEST(ImageFiles, Bmp32KeepsTheFourthByte)
{
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8};
    CQGImage image;
    const Bytes file = Bmp(1, 2, 32, rows);
    ASSERT_TRUE(image.Decode(file.data(), file.size(), kImageFileBmp));
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(GetPixel(image, 0, 0), (Bgra{5, 6, 7, 8}));
    EXPECT_EQ(GetPixel(image, 0, 1), (Bgra{1, 2, 3, 4}));
}

TEST(ImageFiles, BmpRefusals)
{
    const Bytes rows(24, 1);
    Bytes noMagic = Bmp(3, 2, 24, rows);
    noMagic[0] = 'X';
    Bytes bigHeader = Bmp(3, 2, 24, rows);
    bigHeader[14] = 0xFF;
    bigHeader[15] = 0xFF;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"8-bit", Bmp(3, 2, 8, rows)},
        {"16-bit", Bmp(3, 2, 16, rows)},
        {"48-bit", Bmp(3, 2, 48, Bytes(48, 1))},
        {"run-length", Bmp(3, 2, 24, rows, 1)},
        {"rows missing", Bmp(3, 2, 24, Bytes(rows.begin(), rows.begin() + 20))},
        {"top-down", Bmp(3, -2, 24, rows)},
        {"zero width", Bmp(0, 2, 24, rows)},
        {"huge", Bmp(100000, 100000, 24, rows)},
        {"no BM", noMagic},
        {"header past the data", bigHeader},
        {"header only", [] { Bytes b = Bmp(3, 2, 24, {}); b.resize(30); return b; }()},
    };
    for (const auto& c : cases) {
        CQGImage image;
        EXPECT_FALSE(image.Decode(c.file.data(), c.file.size(), kImageFileBmp)) << c.name;
        EXPECT_EQ(image.decoded, 0) << c.name;
    }
    // The last row may lack its padding.
    CQGImage image;
    const Bytes shortPad = Bmp(3, 2, 24, Bytes(rows.begin(), rows.begin() + 21));
    EXPECT_TRUE(image.Decode(shortPad.data(), shortPad.size(), kImageFileBmp));
}

TEST(ImageFiles, TgaRawHonoursTheOriginBit)
{
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8}; // two 32-bit pixels, one per row
    for (uint8_t descriptor : {uint8_t{0}, uint8_t{0x20}}) {
        CQGImage image;
        const Bytes file = Concat(TgaHeader(2, 1, 2, 32, descriptor, 3), pixels);
        ASSERT_TRUE(image.Decode(file.data(), file.size(), kImageFileTga));
        const bool topFirst = descriptor != 0;
        EXPECT_EQ(GetPixel(image, 0, topFirst ? 0 : 1), (Bgra{1, 2, 3, 4}));
        EXPECT_EQ(GetPixel(image, 0, topFirst ? 1 : 0), (Bgra{5, 6, 7, 8}));
    }
    CQGImage image;
    const Bytes shortRaw = Concat(TgaHeader(2, 1, 2, 32), Bytes(7, 0));
    EXPECT_FALSE(image.Decode(shortRaw.data(), shortRaw.size(), kImageFileTga));
    const Bytes depth16 = Concat(TgaHeader(2, 1, 2, 16), Bytes(4, 0));
    EXPECT_FALSE(image.Decode(depth16.data(), depth16.size(), kImageFileTga));
}

// 10 x 2, 24-bit, top row first: a raw packet of 8 pixels, then a run of 5 that starts at
// x = 8 and carries 3 pixels into the next row, then a raw packet of the last 7.
Bytes RunAcrossRowEnd()
{
    Bytes b = TgaHeader(10, 10, 2, 24, 0x20);
    b.push_back(7);
    for (uint8_t i = 0; i < 8; ++i)
        b.insert(b.end(), {i, i, i});
    b.push_back(0x84);
    b.insert(b.end(), {0xA0, 0xB0, 0xC0});
    b.push_back(6);
    for (uint8_t i = 0; i < 7; ++i)
        b.insert(b.end(), {uint8_t(50 + i), uint8_t(50 + i), uint8_t(50 + i)});
    return b;
}

TEST(ImageFiles, TgaRunCarriesAcrossTheRowEnd)
{
    const Bytes file = RunAcrossRowEnd();
    CQGImage image;
    ASSERT_TRUE(image.Decode(file.data(), file.size(), kImageFileTga));
    const Bgra run{0xA0, 0xB0, 0xC0, 0};
    EXPECT_EQ(GetPixel(image, 7, 0), (Bgra{7, 7, 7, 0}));
    EXPECT_EQ(GetPixel(image, 8, 0), run);
    EXPECT_EQ(GetPixel(image, 9, 0), run);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(GetPixel(image, x, 1), run) << x;
    EXPECT_EQ(GetPixel(image, 3, 1), (Bgra{50, 50, 50, 0}));
    EXPECT_EQ(GetPixel(image, 9, 1), (Bgra{56, 56, 56, 0}));

    // Without the origin bit the first decoded row is the bottom one.
    Bytes bottomUp = file;
    bottomUp[17] = 0;
    ASSERT_TRUE(image.Decode(bottomUp.data(), bottomUp.size(), kImageFileTga));
    EXPECT_EQ(GetPixel(image, 8, 1), run);
    EXPECT_EQ(GetPixel(image, 0, 0), run);
}

TEST(ImageFiles, TgaRunLengthMustUseEveryByte)
{
    const Bytes good = RunAcrossRowEnd();
    Bytes footer = Concat(good, Bytes(26, 0));
    Bytes oneMissing(good.begin(), good.end() - 1);
    // A raw packet that asks for more pixels than the data holds.
    Bytes rawPastEnd = TgaHeader(10, 2, 1, 32);
    rawPastEnd.push_back(1);
    rawPastEnd.insert(rawPastEnd.end(), {1, 2, 3, 4, 5, 6, 7});
    // A run whose packet outlasts the image leaves its value unread.
    Bytes runPastEnd = TgaHeader(10, 2, 1, 8);
    runPastEnd.insert(runPastEnd.end(), {0x82, 9});
    for (const Bytes* bad : {&footer, &oneMissing, &rawPastEnd, &runPastEnd}) {
        CQGImage image;
        EXPECT_FALSE(image.Decode(bad->data(), bad->size(), kImageFileTga));
    }
    Bytes exactRun = TgaHeader(10, 2, 1, 8);
    exactRun.insert(exactRun.end(), {0x81, 9});
    CQGImage image;
    ASSERT_TRUE(image.Decode(exactRun.data(), exactRun.size(), kImageFileTga));
    EXPECT_EQ(image.bitsPerPixel, 8);
    EXPECT_EQ(image.Row(0)[1], 9);
}

TEST(ImageFiles, SaveThenDecodeGivesThePicture)
{
    for (int bits : {24, 32}) {
        auto original = MakeImage(5, 3, bits);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                SetPixel(*original, x, y, Bgra{uint8_t(x * 40), uint8_t(y * 80), uint8_t(x + y), uint8_t(200 + x)});
        const auto bmpPath = TempPath("round.bmp");
        ASSERT_TRUE(original->SaveBmp(bmpPath.c_str())) << bits;
        const Bytes bmp = ReadFile(bmpPath);
        EXPECT_EQ(bmp.size(), 54u + 16 * 3); // 15 bytes of pixels padded to 16
        CQGImage back;
        ASSERT_TRUE(back.Decode(bmp.data(), bmp.size(), GetImageFileType(bmpPath.c_str())));
        EXPECT_EQ(back.bitsPerPixel, 24);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                Bgra expected = GetPixel(*original, x, y);
                expected[3] = 0;
                EXPECT_EQ(GetPixel(back, x, y), expected) << bits << " " << x << "," << y;
            }
        std::filesystem::remove(bmpPath);
    }

    auto colour = MakeImage(4, 3, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(*colour, x, y, Bgra{uint8_t(x), uint8_t(y), uint8_t(x * y), uint8_t(10 * x + y)});
    const auto tgaPath = TempPath("round.tga");
    ASSERT_TRUE(colour->SaveTga(tgaPath.c_str()));
    const Bytes tga = ReadFile(tgaPath);
    EXPECT_EQ(tga.size(), 18u + 4 * 3 * 4);
    CQGImage back;
    ASSERT_TRUE(back.Decode(tga.data(), tga.size(), kImageFileTga));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(back, x, y), GetPixel(*colour, x, y));

    // An 8-bit mask is written as white whose alpha is the mask.
    auto mask = MakeImage(2, 2, 8);
    mask->Row(0)[0] = 10, mask->Row(0)[1] = 20, mask->Row(1)[0] = 30, mask->Row(1)[1] = 40;
    ASSERT_TRUE(mask->SaveTga(tgaPath.c_str()));
    const Bytes maskFile = ReadFile(tgaPath);
    ASSERT_TRUE(back.Decode(maskFile.data(), maskFile.size(), kImageFileTga));
    EXPECT_EQ(back.bitsPerPixel, 32);
    EXPECT_EQ(GetPixel(back, 0, 0), (Bgra{255, 255, 255, 10}));
    EXPECT_EQ(GetPixel(back, 1, 1), (Bgra{255, 255, 255, 40}));
    std::filesystem::remove(tgaPath);
}

TEST(ImageFiles, SaveFailuresAreReported)
{
    auto rgb = MakeImage(2, 2, 24);
    const auto path = TempPath("fail.tga");
    EXPECT_FALSE(rgb->SaveTga(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
    auto mask = MakeImage(2, 2, 8);
    EXPECT_FALSE(mask->SaveBmp(path.c_str()));
    const std::string noFolder = (TempPath("missing") / "x.bmp").string();
    EXPECT_FALSE(rgb->SaveBmp(noFolder.c_str()));
    EXPECT_FALSE(MakeImage(2, 2, 32)->SaveTga(noFolder.c_str()));

    // Writes that fail part-way (a file size limit below the picture) are reported, and
    // nothing is left behind under the name.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto big = MakeImage(64, 64, 32);
    auto bigMask = MakeImage(64, 64, 8);
    const auto bigPath = TempPath("big.out");
    const bool tga = big->SaveTga(bigPath.c_str());
    const bool tgaMask = bigMask->SaveTga(bigPath.c_str());
    const bool bmp = big->SaveBmp(bigPath.c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(tga);
    EXPECT_FALSE(tgaMask);
    EXPECT_FALSE(bmp);
    EXPECT_FALSE(std::filesystem::exists(bigPath));
    // Nor is a temporary file left beside it.
    const std::string prefix = bigPath.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(bigPath.parent_path()))
        EXPECT_NE(entry.path().filename().string().rfind(prefix, 0), 0u) << entry.path();
}

TEST(ImageFiles, MergeAlphaImage)
{
    auto picture = MakeImage(2, 2, 24);
    auto alpha = MakeImage(2, 2, 8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            SetPixel(*picture, x, y, Bgra{uint8_t(x + 1), uint8_t(y + 1), 9, 0});
            alpha->Row(y)[x] = static_cast<uint8_t>(100 + 10 * x + y);
        }
    MergeAlphaImage(picture.get(), alpha.get());
    EXPECT_EQ(picture->bitsPerPixel, 32);
    EXPECT_EQ(picture->ownsPixels, 1);
    EXPECT_EQ(GetPixel(*picture, 0, 0), (Bgra{1, 1, 9, 100}));
    EXPECT_EQ(GetPixel(*picture, 1, 1), (Bgra{2, 2, 9, 111}));

    // Wrong depths or a companion of another size leave the picture as decoded.
    auto twice = MakeImage(2, 2, 32);
    MergeAlphaImage(twice.get(), alpha.get());
    EXPECT_EQ(twice->bitsPerPixel, 32);
    auto rgb = MakeImage(2, 2, 24);
    auto wide = MakeImage(3, 2, 8);
    MergeAlphaImage(rgb.get(), wide.get());
    EXPECT_EQ(rgb->bitsPerPixel, 24);
    auto notMask = MakeImage(2, 2, 24);
    MergeAlphaImage(rgb.get(), notMask.get());
    EXPECT_EQ(rgb->bitsPerPixel, 24);
}

pngfix::Image PngOf(uint8_t colourType, uint32_t w, uint32_t h)
{
    pngfix::Image im;
    im.width = w;
    im.height = h;
    im.colourType = colourType;
    im.raw = pngfix::Pattern(pngfix::RowBytes(w, 8, colourType) * h, colourType + 1);
    im.filters = {0, 1, 2, 3, 4};
    return im;
}

TEST(ImageFiles, PngDepthsAndChannelOrder)
{
    const struct {
        uint8_t colourType;
        int bits;
    } cases[] = {{0, 8}, {3, 8}, {2, 24}, {6, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.colourType));
        const pngfix::Image im = PngOf(c.colourType, 7, 5);
        const Bytes file = pngfix::Encode(im);
        CQGImage image;
        ASSERT_TRUE(image.Decode(file.data(), file.size(), kImageFilePng));
        ASSERT_EQ(image.bitsPerPixel, c.bits);
        const unsigned channels = pngfix::Channels(c.colourType);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const uint8_t* s = &im.raw[(size_t(y) * 7 + size_t(x)) * channels];
                const Bgra got = GetPixel(image, x, y);
                if (channels == 1)
                    EXPECT_EQ(got[0], s[0]);
                else
                    for (unsigned k = 0; k < channels; ++k)
                        EXPECT_EQ(got[k], s[k < 3 ? 2 - k : k]);
            }
    }
    pngfix::Image deep = PngOf(2, 3, 3);
    deep.depth = 16;
    deep.raw = pngfix::Pattern(pngfix::RowBytes(3, 16, 2) * 3, 4);
    const Bytes file16 = pngfix::Encode(deep);
    CQGImage image;
    EXPECT_FALSE(image.Decode(file16.data(), file16.size(), kImageFilePng));
    Bytes notPng = pngfix::Encode(PngOf(0, 2, 2));
    notPng[1] = 'Q';
    EXPECT_FALSE(image.Decode(notPng.data(), notPng.size(), kImageFilePng));
}

// --- JPEG ---------------------------------------------------------------------------------

enum class JpegScans { Sequential, Progressive };

// A flat picture is the most compressible a real file can be: one colour.
Bytes EncodeJpeg(int w, int h, int components, int quality = 90, JpegScans scans = JpegScans::Sequential,
                 bool flat = false)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = components;
    c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (scans == JpegScans::Progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(w) * size_t(components));
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w * components; ++x)
            row[size_t(x)] = flat ? 128 : static_cast<uint8_t>(x * 9 + c.next_scanline * 17);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    Bytes file(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return file;
}

// libjpeg's own memory source as the referee: RGB rows top-down.
Bytes ReferenceJpegRgb(const Bytes& file, int& w, int& h)
{
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    w = static_cast<int>(d.output_width);
    h = static_cast<int>(d.output_height);
    Bytes rgb(size_t(w) * size_t(h) * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = rgb.data() + size_t(d.output_scanline) * size_t(w) * 3;
        jpeg_read_scanlines(&d, &r, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return rgb;
}

TEST(ImageFiles, JpegRowsAreBgrTopDown)
{
    const Bytes file = EncodeJpeg(19, 11, 3);
    int w = 0, h = 0;
    const Bytes rgb = ReferenceJpegRgb(file, w, h);
    CQGImage image;
    ASSERT_TRUE(image.Decode(file.data(), file.size(), GetImageFileType("photo.JPG")));
    ASSERT_EQ(image.width, 19);
    ASSERT_EQ(image.height, 11);
    EXPECT_EQ(image.bitsPerPixel, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            EXPECT_EQ(GetPixel(image, x, y), (Bgra{s[2], s[1], s[0], 0})) << x << "," << y;
        }
}

// The frame header's size fields, for files that declare more than their data holds.
void SetJpegSize(Bytes& file, unsigned width, unsigned height)
{
    for (size_t i = 0; i + 9 <= file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
            file[i + 5] = uint8_t(height >> 8);
            file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8);
            file[i + 8] = uint8_t(width);
            return;
        }
    ADD_FAILURE() << "no frame header";
}

TEST(ImageFiles, JpegFailuresAndTruncation)
{
    CQGImage image;
    // Only the end-of-image marker missing: every row is there, so the picture decodes.
    const Bytes tall = EncodeJpeg(16, 160, 3);
    ASSERT_EQ(tall[tall.size() - 2], 0xFF);
    const Bytes noEnd(tall.begin(), tall.end() - 2);
    EXPECT_TRUE(image.Decode(noEnd.data(), noEnd.size(), kImageFileJpeg));
    EXPECT_EQ(image.height, 160);

    // Data that ends before the last rows, or a header declaring far more rows than the data
    // holds (a few hundred bytes claiming tens of megapixels), is damaged: refused, not filled in.
    const Bytes cut(tall.begin(), tall.begin() + static_cast<ptrdiff_t>(tall.size() * 2 / 3));
    Bytes huge = EncodeJpeg(1024, 8, 3, 10);
    SetJpegSize(huge, 1024, 16384);
    for (const Bytes* damaged : {&cut, static_cast<const Bytes*>(&huge)}) {
        EXPECT_FALSE(image.Decode(damaged->data(), damaged->size(), kImageFileJpeg)) << damaged->size();
        EXPECT_EQ(image.decoded, 0);
    }

    Bytes garbage = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};
    EXPECT_FALSE(image.Decode(garbage.data(), garbage.size(), kImageFileJpeg));
    const Bytes headerOnly(tall.begin(), tall.begin() + 2);
    EXPECT_FALSE(image.Decode(headerOnly.data(), headerOnly.size(), kImageFileJpeg));
    Bytes noSoi = tall;
    noSoi[1] = 0xD9;
    EXPECT_FALSE(image.Decode(noSoi.data(), noSoi.size(), kImageFileJpeg));
    const Bytes grey = EncodeJpeg(8, 8, 1);
    EXPECT_FALSE(image.Decode(grey.data(), grey.size(), kImageFileJpeg));
    EXPECT_EQ(image.decoded, 0);
}

// Files whose frame declares tens of megapixels while their coded data stops almost at once
// hold no such picture: they are refused before the decoder sets aside the picture or, for a
// progressive file, its whole-picture coefficients. The most compressible real pictures, flat
// ones, still decode in both forms.
TEST(ImageFiles, JpegDeclaringFarMoreThanItsDataHoldsIsRefusedAtOnce)
{
    const Bytes found = ReadFile(std::filesystem::path(QG_TEST_DATA_DIR) / "declares-57-megapixels.jpg");
    ASSERT_EQ(found.size(), 170u);
    Bytes progressive = EncodeJpeg(64, 64, 3, 10, JpegScans::Progressive, true);
    SetJpegSize(progressive, 5896, 9728);
    for (const Bytes* file : {&found, static_cast<const Bytes*>(&progressive)}) {
        CQGImage image;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(image.Decode(file->data(), file->size(), kImageFileJpeg)) << file->size();
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << file->size();
    }
    for (JpegScans scans : {JpegScans::Sequential, JpegScans::Progressive}) {
        const Bytes flat = EncodeJpeg(2048, 1536, 3, 10, scans, true);
        CQGImage image;
        EXPECT_TRUE(image.Decode(flat.data(), flat.size(), kImageFileJpeg)) << flat.size();
        EXPECT_EQ(image.height, 1536);
        EXPECT_EQ(GetPixel(image, 2047, 1535), (Bgra{128, 128, 128, 0}));
    }
}

TEST(ImageFiles, UnknownTypeTriesEachDecoder)
{
    const Bytes bmp = Bmp(1, 1, 24, {1, 2, 3, 0});
    const Bytes jpeg = EncodeJpeg(4, 4, 3);
    const Bytes png = pngfix::Encode(PngOf(6, 3, 2));
    const Bytes tga = Concat(TgaHeader(2, 1, 1, 32), {1, 2, 3, 4});
    const struct {
        const char* name;
        const Bytes* file;
        int bits;
    } cases[] = {{"bmp", &bmp, 24}, {"jpeg", &jpeg, 24}, {"png", &png, 32}, {"tga", &tga, 32}};
    for (const auto& c : cases) {
        CQGImage image;
        EXPECT_TRUE(image.Decode(c.file->data(), c.file->size(), GetImageFileType("picture.jpeg"))) << c.name;
        EXPECT_EQ(image.bitsPerPixel, c.bits) << c.name;
        EXPECT_EQ(image.decoded, 1) << c.name;
    }
    // A damaged PNG is not taken for a TGA, though its first bytes would pass for one.
    Bytes broken = png;
    broken[broken.size() / 2] ^= 0x55;
    CQGImage image;
    EXPECT_FALSE(image.Decode(broken.data(), broken.size(), kImageFileUnknown));
    EXPECT_EQ(image.decoded, 0);
}

TEST(ImageFiles, LoadFromResourceByType)
{
    // A bitmap resource has no file header.
    const Bytes bmpFile = Bmp(1, 1, 24, {7, 8, 9, 0});
    const Bytes bitmap(bmpFile.begin() + 14, bmpFile.end());
    const Bytes png = pngfix::Encode(PngOf(6, 2, 2));
    const Bytes broken = {1, 2, 3};
    using qg::platform::ResourceType;
    const qg::platform::ResourceEntry table[] = {
        {ResourceType::Bitmap, 50, bitmap.data(), bitmap.size()},
        {ResourceType::Png, 51, png.data(), png.size()},
        {ResourceType::Png, 50, png.data(), png.size()},
        {ResourceType::Jpg, 52, broken.data(), broken.size()},
        {ResourceType::Png, 52, png.data(), png.size()},
    };
    qg::platform::SetResourceTable(table, std::size(table));
    CQGImage image;
    ASSERT_TRUE(image.LoadFromResource(nullptr, 50));
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(GetPixel(image, 0, 0), (Bgra{7, 8, 9, 0}));
    ASSERT_TRUE(image.LoadFromResource(nullptr, 51));
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(image.decoded, 1);
    // The first type found is the one decoded.
    EXPECT_FALSE(image.LoadFromResource(nullptr, 52));
    EXPECT_FALSE(image.LoadFromResource(nullptr, 99));
    EXPECT_EQ(image.decoded, 0);
    qg::platform::SetResourceTable(nullptr, 0);
}

} // namespace
