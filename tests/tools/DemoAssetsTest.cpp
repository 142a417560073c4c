// The demo's generated content as the game meets it: an engine started on the headless backend
// over the built program folder reads the global files, and every picture, sound, stream and
// font they name must be there, at the size the game's layouts assume.
#include <map>
#include <string>
#include <vector>

#include "engine/animation/CQGAnimationFile.h"
#include "engine/animation/CQGMovieDecoder.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/CQGXMLElement.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/display/CQGImageText.h"
#include "platform/File.h"
#include "platform/FontEngine.h"
#include "tests/engine/runtime/EngineFixture.h"
#include "tools/demo_art/ArtManifest.h"

namespace {

struct Size {
    int width, height;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << "x" << s.height; }

// The elements of one kind in a file of the source tree's demo/Data, with their attributes.
std::vector<std::map<std::string, std::string>> Elements(const std::string& file, const char* name,
                                                         std::initializer_list<const char*> attributes)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(qg::platform::ReadWholeNativeFile(std::string(QG_SOURCE_DIR) + "/demo/Data/" + file, bytes)) << file;
    bytes.push_back(0);
    CQGXMLElement document = CQGXMLElement::ParseDocument(reinterpret_cast<const char*>(bytes.data()));
    std::vector<std::map<std::string, std::string>> found;
    std::vector<CQGXMLElement> todo{document};
    while (!todo.empty()) {
        CQGXMLElement e = todo.back();
        todo.pop_back();
        if (e.GetName() && std::string(e.GetName()) == name) {
            std::map<std::string, std::string> values;
            for (const char* a : attributes)
                if (e.HasAttribute(a))
                    values[a] = e.GetAttribute(a);
            found.push_back(values);
        }
        for (int i = e.GetChildCount() - 1; i >= 0; --i)
            todo.push_back(e.GetChild(i));
    }
    return found;
}

class DemoAssets : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        savedFolder = GetProgramFolder().c_str();
        SetProgramFolder((std::string(QG_PROGRAM_DIR) + "/").c_str());
        Start();
        ASSERT_TRUE(engine);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        SetProgramFolder(savedFolder.c_str());
    }

    // A file of the archives (or the program folder), as the engine reads it.
    std::vector<uint8_t> Read(const std::string& relative)
    {
        uint32_t size = 0;
        uint8_t* data = engine->GetResourceManager()->ReadFile((std::string(GetProgramFolder().c_str()) + relative).c_str(), &size);
        std::vector<uint8_t> bytes(data, data + (data ? size : 0));
        CQGResourceManager::FreeBuffer(data);
        return bytes;
    }
    // The size a picture file decodes to; 0 x 0 when it does not.
    Size Decoded(const std::string& relative)
    {
        const std::vector<uint8_t> bytes = Read(relative);
        CQGImage image;
        if (bytes.empty() || !image.Decode(bytes.data(), bytes.size(), GetImageFileType(relative.c_str())))
            return {0, 0};
        return {image.width, image.height};
    }

    std::string savedFolder;
};

// The sizes the game's code and layouts take for granted.
const std::map<std::string, Size>& FixedSizes()
{
    static const std::map<std::string, Size> sizes = {
        {"IMG_NAVTEXT_POPUP", {142, 40}},
        {"IMG_INFOTEXT_POPUP", {142, 40}},
        {"IMG_HINT_ZOOM_RING", {160, 160}},
        {"IMG_TIMER_BACKGROUND", {78, 80}},
        {"IMG_TIMER_PROGRESSBAR", {64, 62}},
        {"BONUS_COINS_SMALL", {6 * 45, 45}},
        {"BONUS_COINS_LARGE", {6 * 135, 135}},
        {"IMG_ZOOM_CIRCLE", {300, 300}},
        {"IMG_ZOOM_VERT_RECT", {266, 500}},
        {"IMG_ZOOM_HORIZ_640_RECT", {640, 480}},
        {"IMG_ZOOM_HORIZ_500_RECT", {500, 480}},
        {"IMG_POPUP_SCENE_BORDER_TOP", {310, 5}},
        {"IMG_POPUP_SCENE_BORDER_LEFT", {5, 225}},
        {"IMG_POPUP_SCENE_BORDER_BOTTOM", {310, 5}},
        {"IMG_POPUP_SCENE_BORDER_RIGHT", {5, 235}},
        {"IMG_SP_SCREEN_FADE", {1024, 768}},
        {"IMG_NP_SCREEN_FADE", {1024, 768}},
        {"IMG_HS_SCREEN_FADE", {1024, 768}},
        {"IMG_OPT_SCREEN_FADE", {1024, 768}},
        {"IMG_ICON_ACTIVE", {32, 32}},
        {"IMG_ICON_YOU_ARE_HERE", {32, 32}},
    };
    return sizes;
}

TEST_F(DemoAssets, EveryImageOfTheGlobalFilesIsLoadedAtItsSize)
{
    std::map<std::string, bool> sized;
    for (const auto& [id, size] : FixedSizes())
        sized[id] = false;
    const auto images = Elements("Global/Images.xml", "Image", {"ID", "Src"});
    ASSERT_FALSE(images.empty());
    for (const auto& image : images) {
        const std::string& id = image.at("ID");
        SCOPED_TRACE(id);
        CQGImage* loaded = engine->GetDisplay()->GetImage(GetResourceId(id.c_str()));
        ASSERT_NE(loaded, nullptr) << image.at("Src");
        auto fixed = FixedSizes().find(id);
        if (fixed != FixedSizes().end()) {
            EXPECT_EQ((Size{loaded->width, loaded->height}), fixed->second);
            sized[id] = true;
        }
    }
    for (const auto& [id, found] : sized)
        EXPECT_TRUE(found) << id << " is not in Global\\Images.xml";
}

// Pictures the hand-written layer files take by path, at their fixed sizes.
TEST_F(DemoAssets, TheFixedInterfacePicturesHaveTheirSizes)
{
    struct Case {
        const char* path;
        Size size;
    } cases[] = {
        {"Data\\UI\\InventoryBar.png", {764, 100}},
        {"Data\\UI\\SkipButton.png", {4 * 100 + 3 * 2, 100}},
        {"Data\\UI\\HintCoin.png", {4 * 90 + 3 * 2, 90}},
        {"Data\\UI\\ArrowLeft.png", {4 * 56 + 3 * 2, 56}},
        {"Data\\UI\\HogPanel.png", {1024, 88}},
        {"Data\\UI\\FoundLine.png", {240, 8}},
        {"Data\\Journal\\Page1.jpg", {1024, 768}},
        {"Data\\Journal\\Stamp1.png", {60, 70}},
        {"Data\\Map\\MapBackground.jpg", {1024, 768}},
        {"Data\\Menu\\ClockCase.png", {180, 330}},
        {"Data\\Menu\\PendulumBob.png", {40, 200}},
        {"MenuLogo.PNG", {200, 120}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded(c.path), c.size) << c.path;
    // The corner logo is built into the program.
    CQGImage logo;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(qg::platform::ReadWholeNativeFile(std::string(QG_BINARY_DIR) + "/game/resources/png53.png", bytes));
    ASSERT_TRUE(logo.Decode(bytes.data(), bytes.size(), kImageFilePng));
    EXPECT_EQ((Size{logo.width, logo.height}), (Size{90, 90}));
}

// Every line of the hand-written manifest is in the first archive at its size, a LoadAlpha
// picture with its companion.
// The hand-written manifest of the fixed screens, and the one the story compiler writes for the
// scenes.
TEST_F(DemoAssets, ThePicturesOfTheFixedScreensAndTheScenesAreInTheArchive)
{
    std::vector<qg::tools::ArtEntry> entries;
    for (const std::string& manifest : {std::string(QG_SOURCE_DIR) + "/demo/fixed_art.txt", std::string(QG_STORY_ART)}) {
        std::vector<uint8_t> text;
        ASSERT_TRUE(qg::platform::ReadWholeNativeFile(manifest, text)) << manifest;
        std::vector<qg::tools::ArtEntry> read;
        std::string error;
        ASSERT_TRUE(qg::tools::ParseArtManifest(std::string(text.begin(), text.end()), read, &error)) << error;
        ASSERT_FALSE(read.empty()) << manifest;
        entries.insert(entries.end(), read.begin(), read.end());
    }
    for (const auto& e : entries) {
        ASSERT_EQ(e.path.rfind("Resources/", 0), 0u) << e.path;
        std::string path = e.path.substr(10);
        for (char& c : path)
            if (c == '/')
                c = '\\';
        EXPECT_EQ(Decoded(path), (Size{e.width, e.height})) << path;
        if (e.type == qg::tools::PictureType::JpegWithAlpha) {
            const std::string companion = qg::tools::AlphaCompanionPath(e.path.substr(10));
            EXPECT_FALSE(Read(companion).empty()) << companion;
        }
    }
}

// A sample is loaded whole under its id: playing it takes a channel of its own (an id that is
// also an ambient stream would otherwise play the stream). A stream is opened under its id.
TEST_F(DemoAssets, EverySoundAndStreamOfTheGlobalFilesOpens)
{
    CQGSoundController* sound = engine->GetSound();
    ASSERT_TRUE(sound->IsAvailable());
    const auto samples = Elements("Global/Sounds.xml", "Sound", {"ID", "Src"});
    ASSERT_FALSE(samples.empty());
    for (const auto& s : samples) {
        const int32_t id = GetResourceId(s.at("ID").c_str());
        sound->PlaySound(id, false);
        const CQGAudioHandle channel = sound->GetSoundChannel(id);
        EXPECT_TRUE(channel != 0 && channel != sound->GetStream(id)) << s.at("ID") << " " << s.at("Src");
        sound->StopSound(id);
    }
    const auto streams = Elements("Global/Music.xml", "Music", {"ID", "Src", "Loop"});
    ASSERT_FALSE(streams.empty());
    for (const auto& m : streams)
        EXPECT_NE(sound->GetStream(GetResourceId(m.at("ID").c_str())), 0u) << m.at("ID") << " " << m.at("Src");
    // The menu music plays on the music channel.
    sound->PlayStream(CQGStreamSlot::Music, GetResourceId("MUSIC_MAINMENU"), true, 0, 0, 0, 100, false);
    EXPECT_NE(sound->GetMusicChannel(), 0u);
}

// Each font is made from the DejaVu face it names (the files come with the archive, so no
// fallback face is taken), and each font file is a TrueType file of the archive.
TEST_F(DemoAssets, EveryFontIsMadeOfItsDejaVuFace)
{
    for (const auto& f : Elements("Global/Fonts.xml", "FontFile", {"ID", "Src"})) {
        std::string src = f.at("Src").substr(1);
        const std::vector<uint8_t> bytes = Read(src);
        ASSERT_GT(bytes.size(), 4u) << src;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0, 1, 0, 0})) << src;
    }
    const auto fonts = Elements("Global/Fonts.xml", "Font", {"ID", "Face"});
    ASSERT_GE(fonts.size(), 16u);
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.at("ID"));
        CQGImageText* font = engine->GetDisplay()->GetFont(GetResourceId(f.at("ID").c_str()));
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->platformFont, nullptr);
        EXPECT_EQ(font->platformFont->GetFamily(), f.at("Face"));
        EXPECT_GT(font->lineHeight, 0);
    }
}

// The two story movies are in the third archive and every frame decodes at the movie's size.
TEST_F(DemoAssets, TheStoryMoviesDecodeFrameByFrame)
{
    struct Case {
        const char* name;
        int width, height, frames;
    } cases[] = {{"OsdTablet.ivf", 320, 240, 60}, {"Heartwood.ivf", 640, 480, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t offset = 0;
        const std::string path = std::string(GetProgramFolder().c_str()) + "Data\\Movies\\" + c.name;
        EXPECT_GE(engine->GetResourceManager()->FindInThirdArchive(path.c_str(), offset), 0);
        std::vector<uint8_t> movie;
        ASSERT_TRUE(qg::platform::ReadWholeNativeFile(std::string(QG_BINARY_DIR) + "/archive-stage/Resources3/Data/Movies/" + c.name, movie));
        ASSERT_GE(movie.size(), 32u);
        auto le16 = [&](size_t at) { return movie[at] | movie[at + 1] << 8; };
        EXPECT_EQ(le16(12), c.width);
        EXPECT_EQ(le16(14), c.height);
        EXPECT_EQ(le16(16), 40); // frames a second
        EXPECT_EQ(le16(24), c.frames);
        CQGVpxDecoder decoder;
        ASSERT_TRUE(decoder.Init());
        int decoded = 0;
        for (size_t at = 32; at + 12 <= movie.size();) {
            const size_t size = le16(at) | size_t(le16(at + 2)) << 16;
            ASSERT_LE(at + 12 + size, movie.size());
            ASSERT_TRUE(decoder.Decode(movie.data() + at + 12, size, false));
            CQGYuvFrame frame;
            ASSERT_TRUE(decoder.GetFrame(frame));
            EXPECT_EQ(frame.width, c.width);
            EXPECT_EQ(frame.height, c.height);
            ++decoded;
            at += 12 + size;
        }
        EXPECT_EQ(decoded, c.frames);
        decoder.Destroy();
    }
}

// The menu's animation file reads, with a slot for each of its two pictures.
TEST_F(DemoAssets, ThePendulumAnimationReadsWithItsTwoPictures)
{
    const std::vector<uint8_t> bytes = Read("Data\\Menu\\Pendulum.ani");
    CQGAnimationFile file;
    ASSERT_TRUE(file.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(file.m_imageSlotCount, 2);
    ASSERT_EQ(file.m_tracks.size(), 2u);
    EXPECT_EQ(file.m_lastFrame, 49);
    // The pendulum turns about its hanging point, which stays where the case holds it.
    CQGAnimationTrack swing = file.m_tracks[0];
    for (int frame : {0, 12, 30}) {
        CQGAnimationFile::PoseTrack(frame, swing);
        const CQGVector2 hang = swing.pose.TransformPoint(20, 6);
        EXPECT_NEAR(hang.x, 90, 0.5) << frame;
        EXPECT_NEAR(hang.y, 160, 0.5) << frame;
    }
}

} // namespace
