/*
 * Checks how the game's names and folders are worked out at start-up. The first two tests feed
 * titles and paths straight to the string helpers. The FolderChain tests set up a choice of shell
 * folders in a temporary tree, run BuildNamesAndFolders on an app that does nothing else, and read
 * the results from g_appNames. That global outlives each app, so it is reset wherever a test
 * builds the names more than once.
 */
#include "engine/runtime/CQGAppNames.h"

#include <cstdio>
#include <filesystem>

#include "RuntimeFixture.h"
#include "engine/runtime/CQGApp.h"
#include "engine/layers/CQGScreen.h"
#include "platform/Paths.h"

namespace {

// Characters are dropped, not replaced, and the blanks around them stay: "Tea & Toast 2 (Deluxe)"
// loses the ampersand and keeps both blanks, giving "Tea  Toast 2 Deluxe". An empty title gives an
// empty name.
TEST(ProductFolderName, KeepsBlanksLettersAndDigitsOnly)
{
    struct Case {
        const char* title;
        const char* folder;
    } cases[] = {
        {"Mossbrook", "Mossbrook"},
        {"Mossbrook: The Lost Key!", "Mossbrook The Lost Key"},
        {"Tea & Toast 2 (Deluxe)", "Tea  Toast 2 Deluxe"},
        {"C:\\Games/Odd*Name?", "CGamesOddName"},
        {"Caf\xE9 \xC6sir", "Caf\xE9 \xC6sir"}, // Windows-1252 letters stay
        {"A\xD7" "B\xF7" "C\xA9", "ABC"},       // multiplication, division and copyright signs go
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildProductFolderName(CQGString(c.title)), c.folder) << c.title;
}

// Both kinds of slash separate folders, and the folder keeps its last slash. Only the last
// extension is removed, so "Moss.brook.exe" gives "Moss.brook". A drive colon ends the base name's
// prefix but does not count as a folder: "D:game.exe" gives "game" and an empty folder.
TEST(ExecutableNames, BaseNameAndFolder)
{
    struct Case {
        const char* path;
        const char* base;
        const char* folder;
    } cases[] = {
        {"/opt/game/program/mossbrook", "mossbrook", "/opt/game/program/"},
        {"C:\\Games\\Moss.brook.exe", "Moss.brook", "C:\\Games\\"},
        {"D:game.exe", "game", ""},
        {"plain", "plain", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExecutableBaseName(CQGString(c.path)), c.base) << c.path;
        EXPECT_EQ(FolderOfPath(CQGString(c.path)), c.folder) << c.path;
    }
}

// The overrides are empty because these tests call only BuildNamesAndFolders.
class TestApp : public CQGGameApp {
public:
    std::unique_ptr<CQGScreen> CreateFirstScreen() override { return nullptr; }
    void OnSplashFinished() override {}
    void InitGame() override {}
    void SaveGameState() override {}
};

using FolderChain = RuntimeFixture;

// Each row lists which shell folders exist; the shared and per-user folders take the first
// available one of their chains. The per-user folder falls back to the program folder; the
// shared folder, where saves go, never does, nor to the settings folder.
TEST_F(FolderChain, SharedAndPerUserFoldersFallBackInOrder)
{
    // The rows show the order of choice: 35 then 46 for the shared folder, 28 then 26 for the
    // per-user one, and 5 alone for documents, which otherwise falls back to the program folder.
    struct Case {
        std::vector<int> available;
        int sharedFrom; // folder id, 0 for the program folder, -1 for none (saves are refused)
        int perUserFrom;
        int documentsFrom;
    } cases[] = {
        {{35, 46, 26, 28, 5}, 35, 28, 5},
        {{46, 26}, 46, 26, 0},
        {{26}, -1, 26, 0},
        {{28}, -1, 28, 0},
        {{}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        folders.clear();
        for (int id : c.available)
            folders[id] = MakeFolder("shell" + std::to_string(id));
        UseFolders();
        TestApp app;
        app.BuildNamesAndFolders();
        std::string program = qg::platform::ToEnginePath((root / "program").string()) + "\\";
        // Builds the path a row should give. The maker and product folders are added only below a
        // shell folder, never below the program folder, and documents are expected without them.
        auto expected = [&](int id, bool sub) {
            if (id == -1)
                return std::string();
            if (id == 0)
                return program;
            std::string base = qg::platform::ToEnginePath(folders[id]) + "\\";
            return sub ? base + "TolvoGrib\\Mossbrook Test\\" : base;
        };
        EXPECT_EQ(std::string(g_appNames.sharedFolder.c_str()), expected(c.sharedFrom, true));
        EXPECT_EQ(std::string(g_appNames.perUserFolder.c_str()), expected(c.perUserFrom, true));
        EXPECT_EQ(std::string(g_appNames.documentsFolder.c_str()), expected(c.documentsFrom, false));
        EXPECT_EQ(GetSharedFolder(), g_appNames.sharedFolder);
        // The product folder must exist on disk too, not just be named. Rows with no shared folder
        // have nothing to look for.
        if (c.sharedFrom > 0) {
            EXPECT_TRUE(std::filesystem::is_directory(folders[c.sharedFrom] + "/TolvoGrib/Mossbrook Test"));
        }
        g_appNames = CQGAppNames{};
    }
}

// Folder 35 exists here, but a shell folder counts only if the product folder can be made inside
// it, so the choice moves on to 46.
TEST_F(FolderChain, ProductFolderThatCannotBeCreatedIsSkipped)
{
    folders[35] = MakeFolder("common");
    folders[46] = MakeFolder("documents");
    UseFolders();
    // A file where the maker folder should go makes the product folder impossible.
    std::filesystem::create_directories(root / "common");
    { std::FILE* f = std::fopen((root / "common" / "TolvoGrib").c_str(), "w"); std::fclose(f); }
    TestApp app;
    app.BuildNamesAndFolders();
    EXPECT_EQ(std::string(g_appNames.sharedFolder.c_str()),
              qg::platform::ToEnginePath(folders[46]) + "\\TolvoGrib\\Mossbrook Test\\");
}

TEST_F(FolderChain, NamesComeFromTheStringTableElseTheExecutable)
{
    {
        TestApp app;
        app.BuildNamesAndFolders();
        EXPECT_EQ(g_appNames.title, "Mossbrook Test");
        EXPECT_EQ(g_appNames.productFolderName, "Mossbrook Test");
        EXPECT_EQ(g_appNames.makerFolderName, "TolvoGrib");
        EXPECT_EQ(app.m_windowClassName, "MossbrookTestWindow");
        EXPECT_EQ(app.m_hiddenWindowClassName, "MossbrookTestWindowHidden");
        EXPECT_EQ(g_appNames.executableBaseName, "mossbrook");
    }
    // Cleared so that the second half cannot pass on names left by the first.
    g_appNames = CQGAppNames{};
    // Without a string table, the title and the product folder name both become the executable's
    // base name.
    qg::platform::SetStringTable(nullptr, 0);
    TestApp app;
    app.BuildNamesAndFolders();
    EXPECT_EQ(g_appNames.title, "mossbrook");
    EXPECT_EQ(g_appNames.productFolderName, "mossbrook");
}

} // namespace
