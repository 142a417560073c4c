/*
 * Checks how the links file is read, when the menu may offer its button, and which links a press
 * opens. The first fixture runs the engine over a temporary program folder, so each test writes
 * its own links file and reads the opened addresses back from the headless platform. The second
 * uses the demo's data and follows the page from opening to the return to the main menu.
 */
#include "game/screens/menus/CMoreGamesScreen.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CMenuScreen.h"
#include "platform/OpenUrl.h"
#include "platform/Platform.h"

namespace {

namespace headless = qg::platform::headless;

// The engine over a program folder of its own, without archives, so the links file is read from
// the disk.
class MoreGamesLinks : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qglinksXXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer and the string then
        // holds the real path.
        folder = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder / "Data");
        // The program folder is a process-wide setting, so the old value is copied here and put
        // back in TearDown.
        savedFolder = GetProgramFolder().c_str();
        // Has to happen before Start, so that the engine comes up with the temporary folder.
        SetProgramFolder((folder.string() + "/").c_str());
        Start();
        // The browser is opened through the backend, which records the addresses.
        headless::ClearOpenedUrls();
    }
    void TearDown() override
    {
        // The engine shuts down first, while its folder still exists; then the setting is restored
        // and the folder deleted.
        EngineFixture::TearDown();
        SetProgramFolder(savedFolder.c_str());
        std::filesystem::remove_all(folder);
    }
    // Binary mode keeps "\r\n" and "\n" exactly as the cases write them, and the temporary stream
    // closes at the end of the statement, so the file is complete before it is read.
    void WriteLinks(const std::string& text) { std::ofstream(folder / "Data" / "moreGamesURLs.txt", std::ios::binary) << text; }

    std::filesystem::path folder;
    std::string savedFolder;
};

} // namespace

TEST_F(MoreGamesLinks, TheButtonNeedsFourNonEmptyLinesAndBlankLinesBetweenDoNotCount)
{
    // Breaks between addresses are skipped, but a break at the very start makes the answer false
    // even with four addresses after it. The last address needs no line end.
    const struct {
        const char* name;
        const char* text; // null: no file
        bool shown;
    } cases[] = {
        {"four lines", "http://a.example/1\nhttp://a.example/2\nhttp://a.example/3\nhttp://a.example/4\n", true},
        {"a fifth is ignored", "http://a/1\r\nhttp://a/2\r\nhttp://a/3\r\nhttp://a/4\r\nhttp://a/5\r\n", true},
        {"blank lines between", "http://a/1\n\n\r\nhttp://a/2\n\nhttp://a/3\nhttp://a/4", true},
        {"three lines", "http://a/1\nhttp://a/2\nhttp://a/3\n", false},
        {"a leading break", "\nhttp://a/1\nhttp://a/2\nhttp://a/3\nhttp://a/4\n", false},
        {"no file", nullptr, false},
    };
    for (const auto& c : cases) {
        // Clears the file of the case before, without which "no file" would read old links;
        // removing a file that is not there is no error.
        std::filesystem::remove(folder / "Data" / "moreGamesURLs.txt");
        if (c.text)
            WriteLinks(c.text);
        EXPECT_EQ(HasMoreGamesLinks(), c.shown) << c.name;
    }
    WriteLinks("http://a/1\n\nhttp://a/2\nhttp://a/3\nhttp://a/4\nhttp://a/5\n");
    // Reads past the blank line, so index 1 holds the second address, and index 3 the fourth; the
    // fifth is dropped.
    const std::array<CQGString, 4> links = CMoreGamesScreen::ReadLinks();
    EXPECT_EQ(std::string(links[1].c_str()), "http://a/2");
    EXPECT_EQ(std::string(links[3].c_str()), "http://a/4");
}

TEST_F(MoreGamesLinks, OnlyWebAddressesAreOpenedAndEveryCommandIsReportedUnhandled)
{
    // Lines two and four are a file address and a local path, so buttons two and four must open
    // nothing.
    WriteLinks("https://games.example/one\nfile:///etc/passwd\nhttp://games.example/three\nC:\\Windows\\notepad.exe\n");
    CMoreGamesScreen screen;
    screen.m_links = CMoreGamesScreen::ReadLinks();
    // Relies on the four button ids being consecutive.
    for (int id = BTN_MORE_GAME_1; id <= BTN_MORE_GAME_4; ++id)
        EXPECT_FALSE(screen.OnCommand(id));
    EXPECT_FALSE(screen.OnCommand(BTN_OK));
    EXPECT_EQ(headless::OpenedUrls(),
              (std::vector<std::string>{"https://games.example/one", "http://games.example/three"}));
}

namespace {

class MoreGamesScreen : public GameScreenFixture {};

} // namespace

TEST_F(MoreGamesScreen, TheDemoPageReadsItsFourLinksAndCloseReturnsToAFreshMenu)
{
    EXPECT_TRUE(HasMoreGamesLinks());
    auto* screen = new CMoreGamesScreen;
    engine->SwitchScreen(std::unique_ptr<CQGScreen>(screen));
    Frames(1000);
    ASSERT_EQ(engine->GetTopScreen(), screen);
    EXPECT_EQ(std::string(screen->m_links[0].c_str()), "https://example.org/mossbrook/more-1");
    // The result is false although the command takes effect, so it cannot be used to tell whether
    // the page is closing.
    EXPECT_FALSE(screen->OnCommand(BTN_CLOSE));
    Frames(1500);
    EXPECT_NE(dynamic_cast<CMenuScreen*>(engine->GetTopScreen()), nullptr);
}
