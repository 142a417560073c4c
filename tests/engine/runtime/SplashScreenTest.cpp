#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/runtime/CSplashScreen.h"
#include "engine/layers/LayerDisplayCalls.h"
#include "platform/OpenUrl.h"
#include "platform/Platform.h"

namespace {

CQGImage* SolidImage(int width, int height)
{
    auto* image = new CQGImage;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = 32;
    image->AllocatePixels();
    image->Clear(0xFF204080u);
    return image;
}

// Logo files by name ("SplashLogo1.PNG" ...) with their picture sizes; every try is logged.
class SplashFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ResetSplashMusic();
        SplashCalls& calls = GetSplashCalls();
        auto load = [this](const CQGString& path) {
            const std::string full = path.c_str();
            const std::string folder = GetProgramFolder().c_str();
            EXPECT_EQ(full.rfind(folder, 0), 0u) << full;
            const std::string name = full.substr(folder.size());
            tries.push_back(name);
            auto it = files.find(name);
            if (it == files.end())
                return false;
            logo.reset(SolidImage(it->second.x, it->second.y));
            return true;
        };
        calls.loadEncodedPicture = load;
        calls.loadImageFile = load;
        calls.removeImage = [this](int id) {
            if (id == kSplashLogoImageId)
                logo.reset();
            log.push_back("remove " + std::to_string(id));
        };
        calls.loadResourceImage = [](int) {};
        calls.builtinFont = [] { return nullptr; };
        calls.startMusic = [this] { log.push_back("music at " + std::to_string(Now())); };
        calls.finished = [this] {
            finishedAt = Now();
            log.push_back("finished");
        };
        GetLayerDisplayCalls().getImage = [this](int id) {
            return id == kSplashLogoImageId ? logo.get() : nullptr;
        };
    }
    void TearDown() override
    {
        ResetSplashCalls();
        ResetLayerDisplayCalls();
        ResetSplashMusic();
        EngineFixture::TearDown();
    }

    std::map<std::string, QGPoint> files;
    std::vector<std::string> tries;
    std::unique_ptr<CQGImage> logo;
    uint32_t finishedAt = 0;
};

TEST_F(SplashFixture, OnlyAnUnnumberedBitmapIsFoundAfterEveryOtherName)
{
    files["SplashLogo.BMP"] = {40, 20};
    auto screen = std::make_unique<CSplashScreen>(2);
    screen->Create();
    const std::vector<std::string> expected = {
        "SplashLogo2.JPG", "SplashLogo2.PNG", "SplashLogo2.BMP", "SplashLogo1.JPG", "SplashLogo1.PNG",
        "SplashLogo1.BMP", "SplashLogo.JPG",  "SplashLogo.PNG",  "SplashLogo.BMP",
    };
    EXPECT_EQ(tries, expected);
    EXPECT_FALSE(screen->m_gameSplash);
    EXPECT_EQ(screen->m_shownLogo, 0);
    ASSERT_EQ(screen->GetLayers().size(), 1u);
    auto* layer = static_cast<CSplashLayer*>(screen->GetLayers()[0].get());
    EXPECT_EQ(layer->m_nextLogoIndex, -1) << "the game's splash comes next";
    EXPECT_EQ(layer->m_remaining, 65535);

    // Nothing at all: the first screen already is the game's splash.
    files.clear();
    tries.clear();
    CSplashScreen none(2);
    none.Create();
    EXPECT_EQ(tries.size(), 9u);
    EXPECT_TRUE(none.m_gameSplash);

    CSplashScreen game(-1);
    tries.clear();
    game.Create();
    EXPECT_TRUE(tries.empty());
    EXPECT_TRUE(game.m_gameSplash);
}

TEST_F(SplashFixture, LogoIsCentredAcrossAndAThirdDown)
{
    std::vector<std::pair<std::string, QGRect>> draws;
    LayerDisplayCalls& c = GetLayerDisplayCalls();
    c.clearScreen = [&](uint32_t colour, const QGRect& r) {
        EXPECT_EQ(colour, 0u);
        draws.push_back({"clear", r});
    };
    c.drawImage = [&](int x, int y, CQGImage* image, int, const QGRect*, const QGRect*, const CQGMatrix*) {
        draws.push_back({"image", QGRect{x, y, x + image->width, y + image->height}});
        return QGRect{x, y, x + image->width, y + image->height};
    };
    files["SplashLogo1.PNG"] = {300, 150};
    CSplashScreen screen(2);
    screen.Create();
    auto* layer = static_cast<CSplashLayer*>(screen.GetLayers()[0].get());
    EXPECT_EQ(layer->m_logoX, 362);
    EXPECT_EQ(layer->m_logoY, 206);
    layer->Draw();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].first, "clear");
    EXPECT_EQ(draws[0].second, (QGRect{0, 0, 1024, 768}));
    EXPECT_EQ(draws[1].second, (QGRect{362, 206, 662, 356}));
}

TEST_F(SplashFixture, GameSplashWithoutVersionTextDrawsItsPictureAlone)
{
    std::unique_ptr<CQGImage> picture(SolidImage(1024, 768));
    GetLayerDisplayCalls().getImage = [&](int id) { return id == kGameSplashImageId ? picture.get() : nullptr; };
    std::vector<QGPoint> draws;
    GetLayerDisplayCalls().drawImage = [&](int x, int y, CQGImage* image, int, const QGRect*, const QGRect*,
                                           const CQGMatrix*) {
        EXPECT_EQ(image, picture.get());
        draws.push_back({x, y});
        return QGRect{x, y, x + image->width, y + image->height};
    };
    g_appNames.versionText = CQGString();
    CSplashScreen screen(-1);
    screen.Create();
    screen.GetLayers()[0]->Draw();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], (QGPoint{0, 0}));
}

// The whole chain on the engine and its fake clock: logos 2 and 0 lie in the folder.
TEST_F(SplashFixture, ChainShowsEachPictureForItsTimeThenFinishes)
{
    files["SplashLogo2.JPG"] = {200, 100};
    files["SplashLogo.PNG"] = {100, 50};
    Start();
    engine->SwitchScreen(std::make_unique<CSplashScreen>(2));

    struct Shown {
        uint32_t start = 0;
        uint32_t end = 0;
    };
    std::map<int, Shown> shown; // by logo number, -1 the game's splash
    std::vector<int> order;
    for (int frame = 0; frame < 2000 && finishedAt == 0; ++frame) {
        engine->Tick();
        for (int i = 0; i < engine->GetScreenCount(); ++i) {
            auto* splash = dynamic_cast<CSplashScreen*>(engine->GetScreen(i));
            if (!splash || splash->GetLayers().empty())
                continue;
            const auto* layer = static_cast<CSplashLayer*>(splash->GetLayers()[0].get());
            if (layer->m_remaining != 65535 && !shown.count(splash->m_shownLogo)) {
                shown[splash->m_shownLogo].start = Now();
                order.push_back(splash->m_shownLogo);
            }
            if (layer->m_remaining == 0 && shown[splash->m_shownLogo].end == 0)
                shown[splash->m_shownLogo].end = Now();
        }
    }
    ASSERT_NE(finishedAt, 0u);

    EXPECT_EQ(order, (std::vector<int>{2, 0, -1}));
    for (int n : order) {
        SCOPED_TRACE(n);
        const uint32_t span = shown[n].end - shown[n].start;
        EXPECT_GE(span, 2500u);
        EXPECT_LE(span, 2500u + 17) << "one frame at most beyond the 2500 ms";
    }
    EXPECT_LT(shown[2].end, shown[0].start);
    EXPECT_LT(shown[0].end, shown[-1].start);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().rfind("music at ", 0), 0u);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("music", 0) == 0; }),
              1)
        << "later splash screens leave the music playing";
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 1);
    EXPECT_GE(std::count(log.begin(), log.end(), "remove 202"), 2) << "each logo screen removes its picture";
}

class LogoButton : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The browser is opened through the backend, which records the addresses.
        ASSERT_TRUE(qg::platform::Init(qg::platform::Backend::Headless));
        qg::platform::headless::ClearOpenedUrls();
        GetLayerDisplayCalls().getImage = [this](int id) {
            return id == kLogoButtonImageId ? picture.get() : nullptr;
        };
        GetLayerDisplayCalls().drawImage = [](int x, int y, CQGImage* image, int, const QGRect*, const QGRect*,
                                              const CQGMatrix*) {
            return QGRect{x, y, x + image->width, y + image->height};
        };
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
        if (button.HitTest(60, 720)) {
            button.SetHover(true, 0);
            button.DispatchMouseButton(kMsgLButtonDown, 1, 60, 720);
            button.DispatchMouseButton(kMsgLButtonUp, 0, 60, 720);
        }
    }

    std::unique_ptr<CQGImage> picture{SolidImage(100, 40)};
};

TEST_F(LogoButton, WithoutAnAddressItIsDrawnButNeverHit)
{
    CLogoButton button(nullptr);
    DrawAndClick(button);
    EXPECT_TRUE(button.IsInert());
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
        qg::platform::headless::ClearOpenedUrls();
        CLogoButton button(c.address);
        DrawAndClick(button);
        EXPECT_FALSE(button.IsInert());
        EXPECT_EQ(button.GetDrawnRect(), (QGRect{10, 700, 110, 740}));
        EXPECT_EQ(qg::platform::IsWebAddress(c.address), c.opened);
        ASSERT_EQ(qg::platform::headless::OpenedUrls().size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(qg::platform::headless::OpenedUrls()[0], c.address);
        }
        button.Destroy();
    }
}

} // namespace
