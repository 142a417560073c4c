/*
 * Tests the chain of splash screens and the clickable logo button on an engine with a controlled
 * clock. The splash tests write logo files into a temporary program folder, create a screen with
 * the first number to try, and read back the number shown and the picture the display holds. One
 * test lets the engine run the whole chain and notes when each picture starts and ends. The button
 * tests have a fixture of their own, whose headless platform records addresses instead of opening
 * a browser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "../layers/LayerFixture.h"
#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CLogoButton.h"
#include "engine/runtime/CQGApp.h"
#include "engine/runtime/CSplashScreen.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/OpenUrl.h"
#include "platform/Platform.h"
#include "tests/engine/base/TempProgramFolder.h"
#include "tests/engine/display/DrawRecorder.h"
#include "tests/engine/display/MediaFileBytes.h"

namespace {

CQGImage* SolidImage(int width, int height)
{
    // AllocatePixels takes no arguments, so the size and depth must be set before it, and Clear
    // needs the pixels it makes. The caller owns the result.
    auto* image = new CQGImage;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = 32;
    image->AllocatePixels();
    image->Clear(0xFF204080u);
    return image;
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A tenth of a second of stereo silence as a WAV file.
std::string SilentWav()
{
    // 4410 frames at 44100 per second are 0.1 s; two channels of 16 bits make 4 bytes a frame, so
    // 17640 bytes.
    const uint32_t bytes = 4410 * 4;
    std::string wav = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus
    // 17640 of samples is 17676.
    media_bytes::PutLe(wav, 36 + bytes, 4);
    wav += "WAVEfmt ";
    // The format block is 16 bytes long: PCM (1), 2 channels, 44100 frames a second, 176400 bytes
    // a second, 4 bytes a frame and 16 bits a sample. The rate and frame size must agree with the
    // byte count above.
    media_bytes::PutLe(wav, 16, 4);
    media_bytes::PutLe(wav, 1, 2);
    media_bytes::PutLe(wav, 2, 2);
    media_bytes::PutLe(wav, 44100, 4);
    media_bytes::PutLe(wav, 44100 * 4, 4);
    media_bytes::PutLe(wav, 4, 2);
    media_bytes::PutLe(wav, 16, 2);
    wav += "data";
    media_bytes::PutLe(wav, bytes, 4);
    wav.append(bytes, '\0');
    return wav;
}

// Only the end of the splash chain does anything here; the other overrides are there to satisfy
// the base class. It holds a reference to the fixture's log, so it must not outlive the fixture.
class SplashApp : public CQGGameApp {
public:
    explicit SplashApp(std::vector<std::string>& log) : m_log(log) {}
    std::unique_ptr<CQGScreen> CreateFirstScreen() override { return nullptr; }
    // Tests look for the prefix "finished", so a change to this text must be made there too.
    void OnSplashFinished() override { m_log.push_back("finished at " + std::to_string(qg::platform::TimeGetTime())); }
    void InitGame() override {}
    void SaveGameState() override {}

private:
    std::vector<std::string>& m_log;
};

// A started engine whose program folder holds the logo files a test writes, the splash music as
// stream 203, and an application that logs the end of the chain.
class SplashFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Done here and again in TearDown, so no test starts with the splash music state of the
        // one before.
        ResetSplashMusic();
        // Made before the engine, so the engine's display is the one made last.
        app = std::make_unique<SplashApp>(log);
        Start();
        // The file has to be on disk before LoadStream is given its path.
        folder.Write("Music.wav", SilentWav());
        ASSERT_TRUE(engine->GetSound()->LoadStream(kSplashMusicId, folder.Host("Music.wav").c_str(), 0, 0, true));
    }
    void TearDown() override
    {
        // The engine may be missing when SetUp failed early. Screens are deleted first, while the
        // application and the display they may use still exist.
        if (engine)
            engine->DeleteAllScreens(false);
        app.reset();
        ResetSplashMusic();
        EngineFixture::TearDown();
    }

    // A logo file in the program folder: ".JPG" is the 16 x 8 test picture, the others are made
    // at the size given.
    void Logo(const std::string& name, int width = 16, int height = 8)
    {
        // The last four characters choose the format, in upper case only: "SplashLogo.PNG" gives
        // ".PNG", and anything unknown is written as a bitmap. A name shorter than four characters
        // would make substr throw.
        const std::string extension = name.substr(name.size() - 4);
        if (extension == ".JPG")
            folder.Write(name, ReadAll(std::string(QG_TEST_DATA_DIR) + "/logo_16x8.jpg"));
        else if (extension == ".PNG")
            folder.Write(name, media_bytes::Png8(width, height, 2, std::vector<uint8_t>(size_t(width * height * 3), 90)));
        else
            folder.Write(name, media_bytes::Bmp24(width, height, [](int, int) { return 0x204080u; }));
    }
    void RemoveLogos()
    {
        // Matches on the start of the name, so Music.wav stays in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Host("")))
            if (entry.path().filename().string().rfind("SplashLogo", 0) == 0)
                std::filesystem::remove(entry.path());
    }
    // The size of the logo picture the display holds, (0, 0) when none.
    QGPoint LogoSize() const
    {
        CQGImage* logo = engine->GetDisplay()->FindImage(kSplashLogoImageId);
        return logo ? QGPoint{logo->width, logo->height} : QGPoint{0, 0};
    }
    // Looks at the first layer only, and gives null when there is none or it is of another type.
    // The screen owns the layer, so the pointer is good only as long as the screen is.
    static CSplashLayer* LayerOf(CQGScreen& screen)
    {
        return screen.GetLayers().empty() ? nullptr : dynamic_cast<CSplashLayer*>(screen.GetLayers()[0].get());
    }
    // Counts the entries the chain test writes itself when it sees the music playing; nothing else
    // in these tests logs them.
    int MusicStarts() const
    {
        return int(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("music", 0) == 0; }));
    }

    TempProgramFolder folder;
    std::unique_ptr<SplashApp> app;
};

// Logo numbers are tried from the first index down, and each number as JPG, PNG, then BMP; the
// picture found is the one whose size the display holds.
TEST_F(SplashFixture, TheHighestLogoNumberAndItsFirstFormatAreShown)
{
    struct Case {
        const char* name;
        // The size given for a JPG must be 16 x 8, because Logo ignores it and copies the fixed
        // test picture.
        std::vector<std::pair<std::string, QGPoint>> files;
        int firstIndex;
        int shown; // -1: the game's own splash
        QGPoint size;
    };
    // With first index 2 and only SplashLogo.BMP present, numbers 2 and 1 find nothing and the
    // unnumbered file counts as number 0. SplashLogo3.PNG is not found from index 2, since the
    // search only goes down, and the game's own splash is shown.
    const Case cases[] = {
        {"only an unnumbered bitmap", {{"SplashLogo.BMP", {40, 20}}}, 2, 0, {40, 20}},
        {"the higher number first", {{"SplashLogo2.BMP", {30, 10}}, {"SplashLogo1.JPG", {16, 8}}}, 2, 2, {30, 10}},
        {"none above the first index", {{"SplashLogo2.BMP", {30, 10}}, {"SplashLogo1.JPG", {16, 8}}}, 1, 1, {16, 8}},
        {"JPG before PNG and BMP",
         {{"SplashLogo1.BMP", {30, 10}}, {"SplashLogo1.PNG", {24, 12}}, {"SplashLogo1.JPG", {16, 8}}},
         2,
         1,
         {16, 8}},
        {"PNG before BMP", {{"SplashLogo1.BMP", {30, 10}}, {"SplashLogo1.PNG", {24, 12}}}, 2, 1, {24, 12}},
        {"nothing at all", {}, 2, -1, {0, 0}},
        {"a number above the first index", {{"SplashLogo3.PNG", {24, 12}}}, 2, -1, {0, 0}},
        {"the game's splash looks for none", {{"SplashLogo.PNG", {24, 12}}}, -1, -1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveLogos();
        for (const auto& [name, size] : c.files)
            Logo(name, size.x, size.y);
        {
            // Lives in its own block so that its destructor has run before the picture is looked
            // for again below.
            CSplashScreen screen(c.firstIndex);
            // Called directly and not by the engine, so no frame passes and the layer's time stays
            // at kNotStarted.
            screen.Create();
            EXPECT_EQ(screen.GetShownLogo(), c.shown);
            EXPECT_EQ(screen.IsGameSplash(), c.shown < 0);
            EXPECT_EQ(LogoSize(), c.size);
            ASSERT_EQ(screen.GetLayers().size(), 1u);
            CSplashLayer* layer = LayerOf(screen);
            ASSERT_NE(layer, nullptr);
            if (c.shown >= 0) {
                // A screen showing logo 2 hands on 1, and one showing logo 0 hands on -1, which
                // makes the next screen the game's splash.
                EXPECT_EQ(layer->GetNextLogoIndex(), c.shown - 1) << "the next screen tries the numbers below";
            }
            EXPECT_EQ(layer->GetRemaining(), CSplashLayer::kNotStarted);
        }
        EXPECT_EQ(LogoSize(), (QGPoint{0, 0})) << "the screen removes its picture";
    }
}

TEST_F(SplashFixture, LogoIsCentredAcrossAndAThirdDown)
{
    Logo("SplashLogo1.BMP", 300, 150);
    CSplashScreen screen(2);
    screen.Create();
    CSplashLayer* layer = LayerOf(screen);
    ASSERT_NE(layer, nullptr);
    // Across, (1024 - 300) / 2 = 362; down, (768 - 150) / 3 = 206.
    EXPECT_EQ(layer->GetLogoPosition(), (QGPoint{362, 206}));
    DrawRecorder recorder(*engine->GetDisplay());
    layer->Draw();
    // The background is cleared to black over the whole 1024 x 768 area first, since the logo
    // covers only part of it. The count is asserted because the lines below index the calls.
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].kind, CQGDrawCall::Kind::Clear);
    EXPECT_EQ(recorder.calls[0].colour, 0u);
    EXPECT_EQ(recorder.calls[0].rect, (QGRect{0, 0, 1024, 768}));
    const CQGDrawCall& logo = recorder.calls[1];
    EXPECT_EQ(logo.kind, CQGDrawCall::Kind::Image);
    EXPECT_EQ(logo.image, engine->GetDisplay()->FindImage(kSplashLogoImageId));
    EXPECT_EQ((QGRect{logo.x, logo.y, logo.x + logo.image->width, logo.y + logo.image->height}),
              (QGRect{362, 206, 662, 356}));
}

TEST_F(SplashFixture, GameSplashWithoutVersionTextDrawsItsPictureAlone)
{
    // The display takes ownership of the picture; the returned pointer is kept only to compare it
    // with the one drawn.
    CQGImage* picture =
        engine->GetDisplay()->RegisterImage(kGameSplashImageId, std::unique_ptr<CQGImage>(SolidImage(1024, 768)));
    // The text is a global, so it is emptied before the screen is created.
    g_appNames.versionText = CQGString();
    CSplashScreen screen(-1);
    screen.Create();
    DrawRecorder recorder(*engine->GetDisplay());
    screen.GetLayers()[0]->Draw();
    // No clear comes before it, unlike with a logo: the picture is as large as the screen and
    // starts at (0, 0).
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].kind, CQGDrawCall::Kind::Image);
    EXPECT_EQ(recorder.calls[0].image, picture);
    EXPECT_EQ((QGPoint{recorder.calls[0].x, recorder.calls[0].y}), (QGPoint{0, 0}));
}

// The whole chain on the engine and its fake clock: logos 2 and 0 lie in the folder.
TEST_F(SplashFixture, ChainShowsEachPictureForItsTimeThenFinishes)
{
    Logo("SplashLogo2.JPG");
    Logo("SplashLogo.PNG", 100, 50);
    CQGSoundController* sound = engine->GetSound();
    // Starts at 2. Number 1 has no file, so the chain is expected to go from 2 to 0 and then to
    // the game's splash, -1.
    engine->SwitchScreen(std::make_unique<CSplashScreen>(2));

    // An end of 0 means that the picture's time has not run out yet.
    struct Shown {
        uint32_t start = 0;
        uint32_t end = 0;
        QGPoint logo;
    };
    std::map<int, Shown> shown; // by logo number, -1 the game's splash
    std::vector<int> order;
    auto finished = [&] { return std::any_of(log.begin(), log.end(), [](auto& e) { return e.rfind("finished", 0) == 0; }); };
    // The limit ends the loop if the chain never finishes; the assertion after it then fails.
    for (int frame = 0; frame < 2000 && !finished(); ++frame) {
        engine->Tick();
        // Each start of the music is logged, and the music stopped again, so a second start
        // would show.
        if (sound->GetMusicChannel() != 0 && sound->GetMusicChannel() == sound->GetStream(kSplashMusicId)) {
            log.push_back("music at " + std::to_string(Now()));
            sound->StopMusic(0);
        }
        // Goes through the whole stack and not just the top, so a splash screen is noticed
        // wherever it lies.
        for (int i = 0; i < engine->GetScreenCount(); ++i) {
            auto* splash = dynamic_cast<CSplashScreen*>(engine->GetScreen(i));
            const CSplashLayer* layer = splash ? LayerOf(*splash) : nullptr;
            if (!layer)
                continue;
            // The start is the first frame in which the time is running. Without the count check,
            // it would move on with each frame and the span would come out too short.
            if (layer->GetRemaining() != CSplashLayer::kNotStarted && !shown.count(splash->GetShownLogo())) {
                shown[splash->GetShownLogo()].start = Now();
                shown[splash->GetShownLogo()].logo = LogoSize();
                order.push_back(splash->GetShownLogo());
            }
            // Takes only the first frame with no time left, since the screen may stay in the stack
            // for more frames after that.
            if (layer->GetRemaining() == 0 && shown[splash->GetShownLogo()].end == 0)
                shown[splash->GetShownLogo()].end = Now();
        }
    }
    ASSERT_TRUE(finished());

    EXPECT_EQ(order, (std::vector<int>{2, 0, -1}));
    for (int n : order) {
        SCOPED_TRACE(n);
        const uint32_t span = shown[n].end - shown[n].start;
        // The time is checked once a frame, so it cannot end early but may end up to one frame
        // late, giving 2500 to 2517 ms.
        EXPECT_GE(span, 2500u);
        EXPECT_LE(span, 2500u + 17) << "one frame at most beyond the 2500 ms";
    }
    // Strictly less: one picture's time is over before the next one's begins, so they do not
    // overlap.
    EXPECT_LT(shown[2].end, shown[0].start);
    EXPECT_LT(shown[0].end, shown[-1].start);
    // Each logo screen removes its picture, so the next one loads its own.
    EXPECT_EQ(shown[2].logo, (QGPoint{16, 8}));
    EXPECT_EQ(shown[0].logo, (QGPoint{100, 50}));
    EXPECT_EQ(shown[-1].logo, (QGPoint{0, 0}));
    ASSERT_FALSE(log.empty());
    // The music has to be the first thing logged, well before the end of the chain.
    EXPECT_EQ(log.front().rfind("music at ", 0), 0u);
    EXPECT_EQ(MusicStarts(), 1) << "later splash screens leave the music playing";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("finished", 0) == 0; }),
              1);
}

class LogoButton : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The browser is opened through the backend, which records the addresses.
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
        qg::platform::headless::ClearOpenedUrls();
        // The size fixes the numbers used below: attached at (10, 700), a 100 x 40 picture covers
        // x 10 to 110 and y 700 to 740, with its middle at (60, 720).
        engine->GetDisplay()->RegisterImage(kLogoButtonImageId, std::unique_ptr<CQGImage>(SolidImage(100, 40)));
    }
    void TearDown() override
    {
        qg::platform::headless::ClearOpenedUrls();
        qg::platform::Shutdown();
        LayerFixture::TearDown();
    }
    // Attached at (10, 700), drawn once, then hovered and clicked in its middle when it can be hit.
    void DrawAndClick(CLogoButton& button)
    {
        button.Attach(engine.get(), nullptr, nullptr, 10, 700);
        button.Activate(0);
        button.Render();
        // A button that cannot be hit gets no mouse messages at all, so callers check HitTest
        // themselves as well.
        if (button.HitTest(60, 720)) {
            button.SetHover(true, 0);
            // A click is a press followed by a release at the same point, with the button state
            // going from 1 to 0.
            button.DispatchMouseButton(kMsgLButtonDown, 1, 60, 720);
            button.DispatchMouseButton(kMsgLButtonUp, 0, 60, 720);
        }
    }
};

TEST_F(LogoButton, WithoutAnAddressItIsDrawnButNeverHit)
{
    CLogoButton button(nullptr);
    DrawAndClick(button);
    EXPECT_TRUE(button.IsInert());
    // Render has run, yet the rectangle stays empty, which fits with the same point not being hit.
    EXPECT_EQ(button.GetDrawnRect(), QGRect{});
    EXPECT_FALSE(button.HitTest(60, 720));
    EXPECT_TRUE(qg::platform::headless::OpenedUrls().empty());
    button.Destroy();
}

TEST_F(LogoButton, OpensOnlyWebAddresses)
{
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://partner.example.com/games", true},
        {"HTTP://partner.example.com", true},
        {"file:///usr/bin/xterm", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Emptied for each case, so the count below belongs to this address alone.
        qg::platform::headless::ClearOpenedUrls();
        CLogoButton button(c.address);
        DrawAndClick(button);
        // A refused address still gives a button that is drawn and takes clicks; the refusal shows
        // only in nothing being opened. Only a null address makes the button inert.
        EXPECT_FALSE(button.IsInert());
        EXPECT_EQ(button.GetDrawnRect(), (QGRect{10, 700, 110, 740}));
        EXPECT_EQ(qg::platform::IsWebAddress(c.address), c.opened);
        ASSERT_EQ(qg::platform::headless::OpenedUrls().size(), c.opened ? 1u : 0u);
        if (c.opened) {
            // The address is handed on exactly as given, with "HTTP" still in upper case.
            EXPECT_EQ(qg::platform::headless::OpenedUrls()[0], c.address);
        }
        button.Destroy();
    }
}

} // namespace
