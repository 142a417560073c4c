/*
 * Drives the application object through start, main loop and exit on the headless platform, which
 * records windows, message boxes and queued messages instead of showing them. The app and its
 * first screen write to one shared log, so a test can check the order of events across both. Most
 * tests call Prepare and then Init, as the entry point would; the second-copy test runs QGWinMain
 * itself. Tests that loop over cases clear the recorded boxes and the globals they depend on,
 * since these outlast each app.
 */
#include "engine/runtime/CQGApp.h"

#include <algorithm>
#include <fstream>

#include "EngineFixture.h"

namespace {

// Logs the calls the application makes to the game, and lets a test refuse to quit through
// allowQuit.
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
    // A valid distributor file is written for every test, because Init fails without one; tests
    // about other failures then get past that check.
    void SetUp() override
    {
        EngineFixture::SetUp();
        WriteDistributor("DEMO\r\n");
        SetCommandLine(CQGString("mossbrook"));
    }
    void WriteDistributor(const std::string& bytes)
    {
        // Binary mode keeps the line ends exactly as the test gives them.
        std::ofstream(root / "program" / "Data" / "Distributor.txt", std::ios::binary) << bytes;
    }
    // The entry point's work before Init.
    void Prepare(TestApp& app)
    {
        // An arbitrary show command that the start test looks for again when the window is shown.
        // The names are built before the window classes are registered because the class names are
        // among them.
        app.m_showCommand = 5;
        app.BuildNamesAndFolders();
        ASSERT_TRUE(RegisterWindowClasses());
    }
};

// With the instance lock already held, the new copy asks the running one to come forward. If that
// is answered, it exits with 0 and no box; if not, it shows one error box and returns the failure
// code.
TEST_F(App, SecondCopyRaisesTheFirstOrSays72)
{
    struct Case {
        bool firstAnswers;
        size_t boxes;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        headless::ClearMessageBoxes();
        headless::ClearQueuedMessages();
        // Raise requests are not cleared between rows, so only those past this count belong to the
        // current row.
        const size_t asked = headless::RaiseRequests().size();
        headless::SetInstanceLock(qg::platform::InstanceLock::AlreadyRunning);
        headless::SetRaiseAnswer(c.firstAnswers);
        TestApp app(log);
        // A handover to the running copy is no failure; the box is.
        EXPECT_EQ(QGWinMain(CQGString("mossbrook"), 5), c.firstAnswers ? 0 : kFailedStartExitCode);
        std::vector<std::string> raised;
        for (size_t i = asked; i < headless::RaiseRequests().size(); ++i)
            raised.push_back(headless::RaiseRequests()[i].className + "|" + headless::RaiseRequests()[i].title);
        EXPECT_EQ(raised, std::vector<std::string>{"MossbrookTestWindow|Mossbrook Test"});
        ASSERT_EQ(headless::MessageBoxes().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(headless::MessageBoxes()[0].text, "Unable to initialize the game.\nPlease close any games you already have running and try again.");
            EXPECT_EQ(headless::MessageBoxes()[0].caption, "Mossbrook Test");
            EXPECT_EQ(headless::MessageBoxes()[0].flags, kMbIconError);
        }
        // The quit message is queued in both cases, whether or not a box was shown.
        ASSERT_EQ(headless::QueuedMessages().size(), 1u);
        EXPECT_EQ(headless::QueuedMessages()[0].message, WM_QUIT);
        EXPECT_TRUE(WindowRequests().empty()); // no window was made
        EXPECT_TRUE(log.empty());
    }
}

// Only the first line counts, and later lines are never searched for an id: "\r\nDEMO" fails
// although DEMO follows, while "ACME-7\r\nignored\r\n" gives "ACME-7" without the carriage return.
// A NUL at the start makes the line empty too; that row passes a length of 5 because the literal
// alone would end at the NUL.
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
        headless::ClearMessageBoxes();
        // Removes the file left by SetUp or by the previous row, so that the missing case really
        // has none.
        std::filesystem::remove(root / "program" / "Data" / "Distributor.txt");
        if (c.bytes != "-")
            WriteDistributor(c.bytes);
        TestApp app(log);
        Prepare(app);
        EXPECT_EQ(app.Init(), c.starts) << c.name;
        if (c.starts) {
            EXPECT_TRUE(headless::MessageBoxes().empty()) << c.name;
            EXPECT_EQ(g_appNames.distributorId, c.id) << c.name;
            // The game is initialised before its first screen is created.
            EXPECT_EQ(log, (std::vector<std::string>{"init game", "first screen"})) << c.name;
        } else {
            ASSERT_EQ(headless::MessageBoxes().size(), 1u) << c.name;
            EXPECT_EQ(headless::MessageBoxes()[0].text, "There was a problem loading the game.\n\nPlease re-install the game and try again.");
            EXPECT_EQ(headless::MessageBoxes()[0].flags, kMbIconError);
            EXPECT_TRUE(log.empty()) << c.name; // the game was never initialised
        }
        g_appNames = CQGAppNames{};
    }
}

// The hidden window is the first one Init creates, so making all window creation fail stops the
// start there.
TEST_F(App, HiddenWindowFailureGives71)
{
    headless::SetWindowCreationFails(true);
    TestApp app(log);
    Prepare(app);
    EXPECT_FALSE(app.Init());
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, "Unable to create the main game window.");
}

TEST_F(App, StartsRunsAndQuitsOnTheCloseRequest)
{
    // Stored before Init so that the start picks them up: 0 makes the window request below a
    // windowed one, and 40 must still be in the store after the exit.
    store.dwords[{QGSettingsRoot::CurrentUser, kMainKey, "FullScreen"}] = 0;
    store.dwords[{QGSettingsRoot::CurrentUser, kMainKey, "MusicVolume"}] = 40;
    TestApp app(log);
    Prepare(app);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(g_appNames.versionText, "v.2.3.4.5");
    // The hidden window is requested first, then the game window.
    ASSERT_EQ(WindowRequests().size(), 2u);
    EXPECT_TRUE(WindowRequests()[0].hidden);
    EXPECT_EQ(WindowRequests()[0].className, "MossbrookTestWindowHidden");
    EXPECT_EQ(WindowRequests()[1].className, "MossbrookTestWindow");
    EXPECT_EQ(WindowRequests()[1].title, "Mossbrook Test");
    EXPECT_FALSE(WindowRequests()[1].fullScreen);
    EXPECT_EQ(headless::ShowCommands(), std::vector<int>{5});
    EXPECT_EQ(g_engine, &app.m_engine);
    EXPECT_EQ(app.m_engine.Inspect().switchState, 1) << "the first screen is being switched to";

    QGWindowHandle game = app.m_gameWnd->m_hwnd;
    // The mouse moves stand ahead of the close request in the queue and keep the loop busy for 120
    // frames, 1920 ms of game time, long enough for the first screen to be shown.
    for (int i = 0; i < 120; ++i)
        qg::platform::PostMessage(game, WM_MOUSEMOVE, 0, MakeLParam(i, i));
    qg::platform::PostMessage(game, WM_CLOSE, 0, 0);
    // Forgets the writes made during the start, so that the first one checked below comes from the
    // run or the exit.
    store.writes.clear();
    EXPECT_EQ(app.Run(), 0);

    // The fade to the first screen ran (120 frames of 16 ms) before the close.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("first show")), 1);
    // The exit order matters: the game is asked first, then the screen is closed and deleted, and
    // the state is saved last.
    const std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"can quit?", "first close", "first deleted", "save game"}));
    EXPECT_EQ(store.dwords[std::make_tuple(QGSettingsRoot::CurrentUser, kMainKey, std::string("MusicVolume"))], 40u);
    EXPECT_EQ(store.writes.front(), "SoundsVolume");
    EXPECT_EQ(app.m_gameWnd->m_hwnd, kNoWindow);
    EXPECT_EQ(app.m_hiddenWnd->m_hwnd, kNoWindow);
    EXPECT_FALSE(g_engineRunning);
}

// The question comes only when there was a warning, hardware was off at the start and it is on at
// exit. Answering no turns the setting off again, yes keeps it.
TEST_F(App, HardwareTurnedOnWhilePlayingDespiteWarningsIsQuestionedAtExit)
{
    // Constant 201 of the global content is the question.
    std::ofstream(root / "program" / "Data" / "GlobalStory.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?><Layer><String ID=\"IDS_3DHARDWARE_CONFIRM\" Display=\"Keep it on?\"/></Layer>";
    struct Case {
        const char* warning;
        bool onAtStart;
        // The last two rows have No waiting as the answer though no box is expected, so the
        // setting staying on shows that nothing was asked.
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
        headless::ClearMessageBoxes();
        headless::SetMessageBoxAnswer(c.answer);
        TestApp app(log);
        Prepare(app);
        ASSERT_TRUE(app.Init());
        EXPECT_EQ(g_hardwareConfirmText, "Keep it on?");
        // The 3D path is in use at exit.
        app.m_engine.GetDisplay()->m_direct3DActive = true;
        // Set after Init, so the exit sees this row's values and not what the start worked out.
        g_direct3DAtStart = c.onAtStart;
        g_settings.initWarning3D = CQGString(c.warning);
        g_settings.hardwareAcceleration = true;
        ASSERT_TRUE(app.RequestQuit());
        app.Shutdown();
        ASSERT_EQ(headless::MessageBoxes().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(headless::MessageBoxes()[0].text, "Keep it on?");
            EXPECT_EQ(headless::MessageBoxes()[0].flags, kMbYesNo | kMbIconQuestion);
        }
        EXPECT_EQ(g_settings.hardwareAcceleration, c.keptOn);
        // The warning is a global and would otherwise carry over into later tests.
        g_settings.initWarning3D = CQGString();
    }
}

// A refusal must change nothing: the engine stays initialised, the window stays open and no quit
// message is queued. The same app then agrees, which shows that an earlier refusal does not block
// a later quit.
TEST_F(App, QuitRequestRefusedByTheGameLeavesItRunning)
{
    TestApp app(log);
    Prepare(app);
    ASSERT_TRUE(app.Init());
    app.allowQuit = false;
    EXPECT_FALSE(app.RequestQuit());
    EXPECT_TRUE(app.m_engine.IsInitialised());
    EXPECT_NE(app.m_gameWnd->m_hwnd, kNoWindow);
    EXPECT_TRUE(headless::QueuedMessages().empty());
    app.allowQuit = true;
    EXPECT_TRUE(app.RequestQuit());
    EXPECT_FALSE(app.m_engine.IsInitialised());
    // Exactly one quit message is queued, and it comes from the accepted request.
    ASSERT_EQ(headless::QueuedMessages().size(), 1u);
    EXPECT_EQ(headless::QueuedMessages()[0].message, WM_QUIT);
}

} // namespace
