// The engine's resource media: content files read through the resource manager end up in the
// display's registries, the platform's font engine and the sound controller.
#include "engine/runtime/CQGEngineResourceMedia.h"

#include "engine/base/CQGFontDescription.h"
#include "engine/base/CQGResourceArchive.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/Audio.h"
#include "platform/FontEngine.h"
#include "tests/engine/base/TempProgramFolder.h"
#include "tests/engine/display/MediaFileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace media_bytes;

namespace {

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives an empty string when the file cannot be opened, since the stream iterator then equals the
// end at once. The font test relies on that to skip itself instead of failing.
std::string ReadHostFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators read the raw bytes; formatted reading would drop bytes that look
    // like white space and damage a font file.
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 16-bit stereo PCM at 44100 Hz, ms long, of a constant level.
std::string Wav(int ms)
{
    // Multiplying before dividing keeps whole frames exact for any multiple of 10 ms: 50 ms gives
    // 50 * 441 / 10 = 2205 frames.
    const uint32_t frames = uint32_t(ms) * 441 / 10;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header, so it is the 36 remaining header bytes plus
    // 4 bytes per frame. For 50 ms that is 36 + 8820 = 8856.
    PutLe(out, 36 + frames * 4, 4);
    out += "WAVEfmt ";
    // The format fields must agree with one another: 2 channels of 16 bits make a 4-byte frame,
    // and 44100 frames a second make the byte rate 44100 * 4.
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 2, 2);
    PutLe(out, 44100, 4);
    PutLe(out, 44100 * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, frames * 4, 4);
    // Two samples per frame at 2 bytes each fill exactly the frames * 4 bytes announced in the
    // data chunk.
    for (uint32_t i = 0; i < frames * 2; ++i)
        PutLe(out, 1000, 2);
    return out;
}

// The built-in font's metrics, which the bitmap-font test packs as a content file.
const char* const kBitmapMetrics = "H:11,0,0,10,2,1\r\n"
                                   "S:0x2c,2,5,3,5,7,5,7,7,8,8,8,8,8,8\r\n"
                                   "S:0x76,7\r\n"
                                   "K:0x2e,0x31,-1,0x34,-1,0x37,-1,0x39,-1\r\n"
                                   "K:0x37,0x2e,-1,0x30,-1,0x34,-2,0x35,-1,0x38,-1,0x39,-1\r\n";

// Gives each test its own engine, program folder and freshly filled name registry. Tests place
// content in the folder, load it through the manager and look at the result in the display or the
// sound controller.
class EngineMedia : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is reached through free functions and not through the engine, so it is
        // emptied first; otherwise names registered by an earlier test could still hold ids here.
        ResetResourceNameRegistry();
        FillResourceNameRegistry();
        engine = std::make_unique<CQGEngine>();
        manager = engine->GetResourceManager();
        display = engine->GetDisplay();
        // The cast is unchecked and holds only while the engine gives its manager a
        // CQGEngineResourceMedia.
        media = static_cast<CQGEngineResourceMedia*>(manager->GetMedia());
        ASSERT_EQ(CQGResourceManager::GetEngineManager(), manager);
    }
    void TearDown() override
    {
        // The global must not outlive the engine it points to. It is compared first so that a
        // pointer to some other engine is left alone.
        if (g_engine == engine.get())
            g_engine = nullptr;
        // Harmless when a test has already destroyed the engine itself, as resetting an empty
        // pointer does nothing.
        engine.reset();
        ResetResourceNameRegistry();
    }

    // Packs (relative path, bytes) pairs into an archive of the program folder and opens it.
    void Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        // Entries are named from the program folder with a leading backslash: Data\a.png is packed
        // as \Data\a.png, while the tests ask for it by its full path in the folder.
        std::vector<CQGArchiveInput> inputs;
        for (const auto& [path, bytes] : files)
            inputs.push_back({"\\" + path, std::vector<uint8_t>(bytes.begin(), bytes.end())});
        std::vector<uint8_t> archive;
        std::string error;
        // A failed assertion leaves only this helper; the calling test carries on without the
        // archive.
        ASSERT_TRUE(BuildArchive(inputs, archive, &error)) << error;
        folder.Write(name, std::string(archive.begin(), archive.end()));
        // Exactly this name goes to the first archive slot, and any other name goes to the second.
        if (name == "Resources.vqr")
            manager->OpenFirstArchive(folder.Path(name).c_str());
        else
            manager->OpenSecondArchive(folder.Path(name).c_str());
    }

    // Expects an id even when the picture cannot be loaded, because naming and loading are
    // separate results. A failed load therefore shows as a null return, which the tests of bad
    // files count on.
    CQGImage* Registered(const std::string& relative, const char* name, bool loadAlpha = false, int32_t key = -1)
    {
        const int32_t id = manager->RegisterImage(folder.Path(relative).c_str(), name, loadAlpha, key, kImageLoadNow);
        EXPECT_NE(id, kNoResourceId);
        return display->GetImage(id);
    }

    // Declared before the engine so that it is destroyed after it, and the files stay in place for
    // as long as the engine exists.
    TempProgramFolder folder;
    std::unique_ptr<CQGEngine> engine;
    // These three pointers are borrowed from the engine and dangle as soon as it is reset.
    CQGResourceManager* manager = nullptr;
    CQGDisplay* display = nullptr;
    CQGEngineResourceMedia* media = nullptr;
};

} // namespace

TEST_F(EngineMedia, PicturesOfTheArchiveAreRegisteredUnderTheirIds)
{
    const std::string png = Png8(2, 1, 6, {255, 0, 0, 255, 0, 0, 255, 128}); // red, then half-clear blue
    const std::string bmp = Bmp24(3, 2, [](int x, int y) { return uint32_t(x * 0x40 + y * 0x400000); });
    Archive("Resources.vqr", {{"Data\\Pictures\\a.png", png}, {"Data\\Pictures\\b.bmp", bmp}});

    CQGImage* a = Registered("Data\\Pictures\\a.png", "IMG_MEDIA_A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 2);
    EXPECT_EQ(a->bitsPerPixel, 32);
    // The file stores red, green, blue, alpha, while Pixel returns alpha in the top byte, then
    // red, green and blue. The bytes 0, 0, 255, 128 of the second pixel thus become 0x800000FF.
    EXPECT_EQ(a->Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(a->Pixel(1, 0), 0x800000FFu);
    EXPECT_EQ(display->GetImage(GetResourceId("IMG_MEDIA_A")), a);

    CQGImage* b = Registered("Data\\Pictures\\b.bmp", "IMG_MEDIA_B", false, 0x0000FF);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 3);
    EXPECT_EQ(b->height, 2);
    EXPECT_EQ(b->bitsPerPixel, 24);
    // Rows hold 3 bytes per pixel in the order blue, green, red, so pixel 1 starts at byte 3 and
    // has its red at byte 5. The generator gives 0x400040 for (1, 1).
    EXPECT_EQ(b->Row(1)[3], 0x40); // pixel (1, 1): blue 0x40, red 0x40
    EXPECT_EQ(b->Row(1)[5], 0x40);
    EXPECT_EQ(b->hasColourKey, 1);
    // The key goes in with red in the low byte and is kept with red in the high byte, so 0x0000FF
    // turns into 0xFF0000.
    EXPECT_EQ(b->colourKey, 0xFF0000u);
}

TEST_F(EngineMedia, MissingAndBrokenFilesAreReportedAsFailures)
{
    // The data opens like a PNG and then breaks off into text, so the file is found and
    // recognisable but cannot be decoded.
    Archive("Resources.vqr", {{"Data\\broken.png", "\x89PNG but nothing after"}});
    EXPECT_EQ(Registered("Data\\absent.png", "IMG_MEDIA_ABSENT"), nullptr);
    EXPECT_EQ(Registered("Data\\broken.png", "IMG_MEDIA_BROKEN"), nullptr);
    EXPECT_FALSE(media->CreateImage(900, nullptr, 0, 4, -1));
    EXPECT_FALSE(media->MergeAlphaImage(900, Data("x"), 1, 4)); // no image to merge into

    EXPECT_FALSE(engine->LoadImageFile(folder.Path("Data\\absent.png").c_str(), 901));
    EXPECT_FALSE(engine->LoadImageFile(folder.Path("Data\\broken.png").c_str(), 901));
    // Neither failed load may leave a half-made image behind under the id.
    EXPECT_EQ(display->GetImage(901), nullptr);
    EXPECT_FALSE(manager->LoadFontFile("FONT_MEDIA_ABSENT", folder.Path("Data\\absent.ttf").c_str()));
    // Here the file exists but is no font, unlike the line before, where nothing is found.
    EXPECT_FALSE(manager->LoadFontFile("FONT_MEDIA_BROKEN", folder.Path("Data\\broken.png").c_str()));
}

TEST_F(EngineMedia, TheLoadAlphaCompanionGivesA24BitPictureItsAlpha)
{
    // Each of the four pixels gets its own colour, from 0x102030 to 0x102033, so a swapped row or
    // column would show.
    const auto pixel = [](int x, int y) { return uint32_t(0x102030 + x + y * 2); };
    const std::string picture = Bmp24(2, 2, pixel);
    // The companion has the picture's name with an underscore in front and the extension png. Its
    // grey levels become the alpha values row by row: 85 is 0x55 at (1, 0) and 170 is 0xAA at (0,
    // 1).
    Archive("Resources.vqr", {{"Data\\Scene\\door.bmp", picture},
                              {"Data\\Scene\\_door.png", Png8(2, 2, 0, {0, 85, 170, 255})},
                              {"Data\\Scene\\lonely.bmp", picture},
                              {"Data\\Scene\\odd.bmp", picture},
                              {"Data\\Scene\\_odd.png", "not a picture"}});

    CQGImage* door = Registered("Data\\Scene\\door.bmp", "IMG_MEDIA_DOOR", true);
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(door->bitsPerPixel, 32);
    EXPECT_EQ(door->Pixel(0, 0), 0x00102030u);
    EXPECT_EQ(door->Pixel(1, 0), 0x55102031u);
    EXPECT_EQ(door->Pixel(0, 1), 0xAA102032u);
    EXPECT_EQ(door->Pixel(1, 1), 0xFF102033u);

    // One picture has no companion and the other has one that cannot be decoded. Both still load
    // and simply stay at 24 bits.
    for (const char* name : {"lonely", "odd"}) {
        CQGImage* plain =
            Registered(std::string("Data\\Scene\\") + name + ".bmp", (std::string("IMG_MEDIA_") + name).c_str(), true);
        ASSERT_NE(plain, nullptr) << name;
        EXPECT_EQ(plain->bitsPerPixel, 24) << name;
    }
}

TEST_F(EngineMedia, ABitmapFontComesFromItsSheetAndMetricsInTheArchive)
{
    // The sheet is one solid colour, so the widths checked below cannot come from the picture and
    // must come from the metrics.
    const std::string sheet = Png8(89, 22, 6, std::vector<uint8_t>(89 * 22 * 4, 0xFF));
    Archive("Resources.vqr", {{"Data\\Fonts\\digits.png", sheet}, {"Data\\Fonts\\digits.txt", kBitmapMetrics}});

    ASSERT_TRUE(manager->CreateBitmapFont("FONT_MEDIA_DIGITS", folder.Path("Data\\Fonts\\digits.png").c_str(),
                                          folder.Path("Data\\Fonts\\digits.txt").c_str(), false, -1));
    const int32_t id = GetResourceId("FONT_MEDIA_DIGITS");
    CQGImageText* font = display->GetFont(id);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsTrueType());
    // The sheet is registered as an image under the font's own id; images and fonts are looked up
    // separately, so the two do not collide.
    EXPECT_EQ(font->glyphSheetId, id);
    ASSERT_NE(display->GetImage(id), nullptr);
    EXPECT_EQ(display->GetImage(id)->width, 89);
    EXPECT_EQ(font->lineHeight, 11);
    // The S line lists widths from code 0x2c upwards, which makes 1 five wide and 0 seven wide, 12
    // together.
    EXPECT_EQ(font->MeasureWidth("10"), 12);
    // The widths 8 and 3 add up to 11, and the K line for 0x37 followed by 0x2e takes one off.
    EXPECT_EQ(font->MeasureWidth("7."), 10);
    EXPECT_EQ(font->MeasureWidth("1 0"), 5 + 10 + 7);

    // Once made, the id is kept: a second call does not replace the font.
    EXPECT_TRUE(manager->CreateBitmapFont("FONT_MEDIA_DIGITS", "elsewhere.png", "elsewhere.txt", false, -1));
    EXPECT_EQ(display->GetFont(id), font);
}

TEST_F(EngineMedia, ATrueTypeFontFileFromTheArchiveIsInstalledAndMeasures)
{
    const std::string sans = ReadHostFile(kSansPath);
    if (sans.empty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Archive("Resources.vqr", {{"Data\\Fonts\\sans.ttf", sans}});

    ASSERT_TRUE(manager->LoadFontFile("FONT_MEDIA_FILE", folder.Path("Data\\Fonts\\sans.ttf").c_str()));
    EXPECT_TRUE(manager->LoadFontFile("FONT_MEDIA_FILE", folder.Path("Data\\Fonts\\sans.ttf").c_str()));
    // The family name comes from inside the font file, not from the resource name or the path, and
    // the descriptions below must use it.
    EXPECT_TRUE(qg::platform::FontEngine::Instance().HasFamily("DejaVu Sans"));

    CQGFontDescription description;
    description.faceName = "DejaVu Sans";
    description.pointSize = 14;
    description.colour = 0x3060C0;
    ASSERT_TRUE(manager->CreateFont("FONT_MEDIA_SANS", description));
    CQGImageText* font = display->GetFont(GetResourceId("FONT_MEDIA_SANS"));
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->IsTrueType());
    EXPECT_EQ(font->colour, 0x3060C0u);
    // Sizes are checked against loose bounds, since exact values depend on how the font is
    // rendered.
    EXPECT_GT(font->lineHeight, 14);
    const int hell = font->MeasureWidth("Hell");
    EXPECT_GT(hell, 20);
    EXPECT_GT(font->MeasureWidth("Hello"), hell);
    EXPECT_TRUE(font->HasGlyph('W'));

    // A bold face of the same family is a font of its own id.
    description.bold = true;
    ASSERT_TRUE(manager->CreateFont("FONT_MEDIA_SANS_BOLD", description));
    CQGImageText* bold = display->GetFont(GetResourceId("FONT_MEDIA_SANS_BOLD"));
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, font);
    EXPECT_GE(bold->MeasureWidth("Hello"), font->MeasureWidth("Hello"));
}

TEST_F(EngineMedia, SoundsAndMusicAreReadFromTheArchives)
{
    // Sound needs an initialised audio platform before anything is loaded; the headless output
    // does without a real device.
    ASSERT_TRUE(qg::platform::GetAudio().Init(qg::platform::MakeHeadlessAudioOutput()));
    Archive("Resources.vqr", {{"Data\\Sounds\\ding.wav", Wav(50)}});
    Archive("Resources2.vqr", {{"Data\\Sounds\\filler.wav", Wav(20)}, {"Data\\Music\\tune.wav", Wav(100)}});

    // Neither file lies on the disk: the archives serve both.
    EXPECT_TRUE(engine->GetSound()->LoadSample(7, folder.Path("Data\\Sounds\\ding.wav").c_str(), false));
    EXPECT_FALSE(engine->GetSound()->LoadSample(8, folder.Path("Data\\Sounds\\none.wav").c_str(), false));
    ASSERT_TRUE(manager->LoadMusic("OGG_MEDIA_TUNE", folder.Path("Data\\Music\\tune.wav").c_str(), true));
    EXPECT_NE(engine->GetSound()->GetStream(GetResourceId("OGG_MEDIA_TUNE")), 0u);
    // Outside the archive the engine path (backslashes, any case) still finds the host file.
    folder.Write("Data\\Music\\Loose.wav", Wav(30));
    ASSERT_TRUE(manager->LoadMusic("OGG_MEDIA_LOOSE", folder.Path("DATA\\music\\loose.WAV").c_str(), false));
    EXPECT_NE(engine->GetSound()->GetStream(GetResourceId("OGG_MEDIA_LOOSE")), 0u);
    EXPECT_FALSE(manager->LoadMusic("OGG_MEDIA_NONE", folder.Path("Data\\Music\\none.wav").c_str(), false));
    g_musicLoadFailed = false; // set by the missing one; the application would report it at exit
    // The engine goes before the audio platform is freed, so that its sound controller can still
    // release what it loaded there.
    engine.reset();
    qg::platform::GetAudio().Free();
}

TEST_F(EngineMedia, GlobalContentGoesThroughTheHooks)
{
    // Unset hooks do nothing.
    manager->LoadGlobalXmlFiles();

    std::vector<std::string> calls;
    // The hooks hold a reference to the local list, so the engine has to be destroyed inside this
    // test, before the list goes out of scope.
    media->loadGlobalLayerContent = [&](const char* path) { calls.push_back(std::string("content ") + path); };
    media->loadGlobalStrings = [&](const char* path) { calls.push_back(std::string("strings ") + path); };
    media->freeGlobalContent = [&] { calls.push_back("free"); };
    manager->LoadGlobalXmlFiles();
    const std::string base = folder.Path("Data\\");
    // The layer content comes first, and both the strings and the items file pass through the
    // strings hook.
    EXPECT_EQ(calls, (std::vector<std::string>{"content " + base + "GlobalStory.xml",
                                               "strings " + base + "GlobalStrings.xml",
                                               "strings " + base + "GlobalItems.xml"}));
    calls.clear();
    engine.reset(); // the manager frees the global content as it goes, while the media still lives
    EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
}

TEST_F(EngineMedia, LoadImageFileAsIdTakesPathsInsideTheProgramFolder)
{
    // LoadImageFileAsId takes no engine argument and works through this global; TearDown clears it
    // again.
    g_engine = engine.get();
    // The picture is a plain file in the folder with no archive open. Three bytes per pixel and no
    // alpha make it a 24-bit image.
    folder.Write("MenuLogo.PNG", Png8(3, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(LoadImageFileAsId("MenuLogo.PNG", 328));
    ASSERT_TRUE(LoadImageFileAsId("\\MenuLogo.PNG", 329));
    ASSERT_NE(display->GetImage(328), nullptr);
    ASSERT_NE(display->GetImage(329), nullptr);
    EXPECT_EQ(display->GetImage(328)->width, 3);
    EXPECT_EQ(display->GetImage(329)->bitsPerPixel, 24);
    EXPECT_EQ(display->GetImage(328)->hasColourKey, 0);
    EXPECT_FALSE(LoadImageFileAsId("MenuLogo.JPG", 330));
    EXPECT_EQ(display->GetImage(330), nullptr);
}
