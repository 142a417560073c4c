#include "engine/runtime/CQGApp.h"

#include <algorithm>
#include <fstream>

#include "EngineFixture.h"

namespace {

class TestApp : public CQGGameApp {
public:
    explicit TestApp(std::vector<std::string>& log) : m_log(log) {}
    std::unique_ptr<CQGScreen> CreateFirstScreen() override
    {
        m_log.push_back("first screen");
        return std::make_unique<LogScreen>(m_log, "first");
    }
    void OnSplashFinished() override {}
    void InitGame() override { m_log.push_back("init game"); }
    void SaveGameState() override { m_log.push_back("save game"); }
    bool CanQuit() override
    {
        m_log.push_back("can quit?");
        return allowQuit;
    }
    bool allowQuit = true;

private:
    std::vector<std::string>& m_log;
};

class App : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        WriteDistributor("DEMO\r\n");
        SetCommandLine(CQGString("mossbrook"));
    }
    void WriteDistributor(const std::string& bytes)
    {
        std::ofstream(root / "program" / "Data" / "Distributor.txt", std::ios::binary) << bytes;
    }
    // The entry point's work before Init.
    void Prepare(TestApp& app)
    {
        app.m_showCommand = 5;
        app.BuildNamesAndFolders();
        ASSERT_TRUE(RegisterWindowClasses());
    }
};

TEST_F(App, SecondCopyRaisesTheFirstOrSays72)
{
    struct Case {
        bool firstAnswers;
        size_t boxes;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        boxes.clear();
        messages.clear();
        std::vector<std::string> raised;
        SystemServices().acquireSingleCopy = [](const CQGString&) { return false; };
        SystemServices().raiseRunningCopy = [&](const CQGString& windowClass, const CQGString& title) {
            raised.push_back(std::string(windowClass.c_str()) + "|" + title.c_str());
            return c.firstAnswers;
        };
        TestApp app(log);
        // A handover to the running copy is no failure; the box is.
        EXPECT_EQ(QGWinMain(CQGString("mossbrook"), 5), c.firstAnswers ? 0 : kFailedStartExitCode);
        EXPECT_EQ(raised, std::vector<std::string>{"MossbrookTestWindow|Mossbrook Test"});
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes[0].text, "Unable to initialize the game.\nPlease close any games you already have running and try again.");
            EXPECT_EQ(boxes[0].caption, "Mossbrook Test");
            EXPECT_EQ(boxes[0].type, kMbIconError);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, WM_QUIT);
        EXPECT_TRUE(windowRequests.empty()); // no window was made
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(App, DistributorFileMissingOrWithAnEmptyFirstLineFailsWith103)
{
    struct Case {
        const char* name;
        std::string bytes; // "-" for no file
        bool starts;
        const char* id;
    } cases[] = {
        {"missing", "-", false, ""},
        {"empty", "", false, ""},
        {"empty first line", "\r\nDEMO\r\n", false, ""},
        {"blank line then more", "\nDEMO", false, ""},
        {"leading NUL", std::string("\0DEMO", 5), false, ""},
        {"one line", "DEMO", true, "DEMO"},
        {"CRLF", "ACME-7\r\nignored\r\n", true, "ACME-7"},
    };
    for (const Case& c : cases) {
        log.clear();
        boxes.clear();
        std::filesystem::remove(root / "program" / "Data" / "Distributor.txt");
        if (c.bytes != "-")
            WriteDistributor(c.bytes);
        TestApp app(log);
        Prepare(app);
        EXPECT_EQ(app.Init(), c.starts) << c.name;
        if (c.starts) {
            EXPECT_TRUE(boxes.empty()) << c.name;
            EXPECT_EQ(g_appNames.distributorId, c.id) << c.name;
            EXPECT_EQ(log, (std::vector<std::string>{"init game", "first screen"})) << c.name;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0].text, "There was a problem loading the game.\n\nPlease re-install the game and try again.");
            EXPECT_EQ(boxes[0].type, kMbIconError);
            EXPECT_TRUE(log.empty()) << c.name; // the game was never initialised
        }
        g_appNames = CQGAppNames{};
    }
}

TEST_F(App, HiddenWindowFailureGives71)
{
    SystemServices().createWindow = [](const QGWindowRequest&) { return kNoWindow; };
    TestApp app(log);
    Prepare(app);
    EXPECT_FALSE(app.Init());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to create the main game window.");
}

TEST_F(App, StartsRunsAndQuitsOnTheCloseRequest)
{
    store.dwords[{QGSettingsRoot::CurrentUser, kMainKey, "FullScreen"}] = 0;
    store.dwords[{QGSettingsRoot::CurrentUser, kMainKey, "MusicVolume"}] = 40;
    TestApp app(log);
    Prepare(app);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(g_appNames.versionText, "v.2.3.4.5");
    ASSERT_EQ(windowRequests.size(), 2u);
    EXPECT_TRUE(windowRequests[0].hidden);
    EXPECT_EQ(windowRequests[0].className, "MossbrookTestWindowHidden");
    EXPECT_EQ(windowRequests[1].className, "MossbrookTestWindow");
    EXPECT_EQ(windowRequests[1].title, "Mossbrook Test");
    EXPECT_FALSE(windowRequests[1].fullScreen);
    EXPECT_EQ(shows, std::vector<int>{5});
    EXPECT_EQ(g_engine, &app.m_engine);
    EXPECT_EQ(app.m_engine.Inspect().switchState, 1) << "the first screen is being switched to";

    QGWindowHandle game = app.m_gameWnd->m_hwnd;
    for (int i = 0; i < 120; ++i)
        messages.push_back(QGMessageRecord{game, WM_MOUSEMOVE, 0, MakeLParam(i, i)});
    messages.push_back(QGMessageRecord{game, WM_CLOSE, 0, 0});
    store.writes.clear();
    EXPECT_EQ(app.Run(), 0);

    // The fade to the first screen ran (120 frames of 16 ms) before the close.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("first show")), 1);
    const std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"can quit?", "first close", "first deleted", "save game"}));
    EXPECT_EQ(store.dwords[std::make_tuple(QGSettingsRoot::CurrentUser, kMainKey, std::string("MusicVolume"))], 40u);
    EXPECT_EQ(store.writes.front(), "SoundsVolume");
    EXPECT_EQ(app.m_gameWnd->m_hwnd, kNoWindow);
    EXPECT_EQ(app.m_hiddenWnd->m_hwnd, kNoWindow);
    EXPECT_FALSE(g_engineRunning);
}

TEST_F(App, HardwareTurnedOnWhilePlayingDespiteWarningsIsQuestionedAtExit)
{
    // Constant 201 of the global content is the question.
    std::ofstream(root / "program" / "Data" / "GlobalStory.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?><Layer><String ID=\"IDS_3DHARDWARE_CONFIRM\" Display=\"Keep it on?\"/></Layer>";
    struct Case {
        const char* warning;
        bool onAtStart;
        int answer;
        bool asked, keptOn;
    } cases[] = {
        {"Low video memory", false, kIdNo, true, false},
        {"Low video memory", false, kIdYes, true, true},
        {"", false, kIdNo, false, true},                 // no warnings: nothing to question
        {"Low video memory", true, kIdNo, false, true}, // on from the start: the player's own choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.warning) + (c.onAtStart ? " on at start" : "") + " answer " +
                     std::to_string(c.answer));
        boxes.clear();
        boxAnswer = c.answer;
        TestApp app(log);
        Prepare(app);
        ASSERT_TRUE(app.Init());
        EXPECT_EQ(g_hardwareConfirmText, "Keep it on?");
        // The 3D path is in use at exit.
        app.m_engine.GetDisplay()->m_direct3DActive = true;
        g_direct3DAtStart = c.onAtStart;
        g_settings.initWarning3D = CQGString(c.warning);
        g_settings.hardwareAcceleration = true;
        ASSERT_TRUE(app.RequestQuit());
        app.Shutdown();
        ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes[0].text, "Keep it on?");
            EXPECT_EQ(boxes[0].type, kMbYesNo | kMbIconQuestion);
        }
        EXPECT_EQ(g_settings.hardwareAcceleration, c.keptOn);
        g_settings.initWarning3D = CQGString();
    }
}

TEST_F(App, QuitRequestRefusedByTheGameLeavesItRunning)
{
    TestApp app(log);
    Prepare(app);
    ASSERT_TRUE(app.Init());
    app.allowQuit = false;
    EXPECT_FALSE(app.RequestQuit());
    EXPECT_TRUE(app.m_engine.IsInitialised());
    EXPECT_NE(app.m_gameWnd->m_hwnd, kNoWindow);
    EXPECT_TRUE(messages.empty());
    app.allowQuit = true;
    EXPECT_TRUE(app.RequestQuit());
    EXPECT_FALSE(app.m_engine.IsInitialised());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_QUIT);
}

} // namespace
