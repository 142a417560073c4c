// The real program over a program folder that lacks or has damaged what the game needs: no
// archives and no loose files, an archive cut short, the story's state table gone, a layer file
// of the main menu unreadable. Each ends in the loading error and a non-zero exit, at once
// without a display, and saves nothing; on a display the error box waits for the player, and a
// request to end from outside still ends the program. Without the loose Data folder the packed
// archive alone is enough to play.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "tests/engine/runtime/XTestDisplay.h"
#include "tests/game/program/RealProgram.h"
#include "tests/game/program/SavedFolderCheck.h"

namespace {

using namespace real_program;

const char kLoadingError[] = "There was a problem loading the game.";

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TextOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// A program folder of its own beside the built one (on the same disk, so the executable is a
// link, not a copy), holding what the case gives it; removed at the end.
class DamagedFolder {
public:
    explicit DamagedFolder(const std::string& name)
        : m_folder(fs::path(QG_BINARY_DIR) / "damaged-program" / (name + "_" + std::to_string(getpid())))
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        for (const char* file : {"mossbrook", "SplashLogo1.PNG", "SplashLogo2.PNG", "MenuLogo.PNG"})
            Link(file);
    }
    ~DamagedFolder() { fs::remove_all(m_folder); }

    const fs::path& Path() const { return m_folder; }
    void Link(const char* file) const
    {
        std::error_code error;
        fs::create_hard_link(fs::path(QG_PROGRAM_DIR) / file, m_folder / file, error);
        if (error)
            fs::copy_file(fs::path(QG_PROGRAM_DIR) / file, m_folder / file);
    }
    // Resources.vqr packed again after change has had its way with the extracted entries.
    bool Repack(const std::function<void(const fs::path&)>& change) const
    {
        const fs::path unpacked = m_folder / "unpacked";
        if (!Run(std::string(QG_VQR_TOOL) + " extract " + QG_PROGRAM_DIR "/Resources.vqr " + unpacked.string() +
                 " > /dev/null"))
            return false;
        change(unpacked);
        const bool packed = Run(std::string(QG_VQR_TOOL) + " pack " + (m_folder / "Resources.vqr").string() + " " +
                                unpacked.string() + " > /dev/null");
        fs::remove_all(unpacked);
        return packed;
    }

private:
    fs::path m_folder;
};

// The extracted entry whose path below folder is relative, compared without case.
fs::path Entry(const fs::path& folder, const std::string& relative)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (Lower(fs::relative(entry.path(), folder).string()) == Lower(relative))
            return entry.path();
    return {};
}

// Resources.vqr cut to 1 / share of its size, or (share 0) by its last 100 bytes, inside its
// directory.
bool CutArchive(DamagedFolder& folder, int share)
{
    const auto size = fs::file_size(fs::path(QG_PROGRAM_DIR) / "Resources.vqr");
    fs::copy_file(fs::path(QG_PROGRAM_DIR) / "Resources.vqr", folder.Path() / "Resources.vqr");
    fs::resize_file(folder.Path() / "Resources.vqr", share > 0 ? size / share : size - 100);
    folder.Link("Resources2.vqr");
    folder.Link("Resources3.vqr");
    return true;
}

struct DamageCase {
    const char* name;
    std::function<bool(DamagedFolder&)> make;
};

std::vector<DamageCase> DamageCases()
{
    return {
        {"NoArchivesAndNoLooseFiles", [](DamagedFolder&) { return true; }},
        {"AnArchiveCutToHalf", [](DamagedFolder& folder) { return CutArchive(folder, 2); }},
        {"AnArchiveWithItsDirectoryCut", [](DamagedFolder& folder) { return CutArchive(folder, 0); }},
        {"NoStateTable",
         [](DamagedFolder& folder) {
             folder.Link("Resources2.vqr");
             folder.Link("Resources3.vqr");
             return folder.Repack([](const fs::path& unpacked) { fs::remove(Entry(unpacked, "data/scripts/initialstates.xml")); });
         }},
        {"AMenuLayerFileUnreadable",
         [](DamagedFolder& folder) {
             folder.Link("Resources2.vqr");
             folder.Link("Resources3.vqr");
             return folder.Repack([](const fs::path& unpacked) {
                 std::ofstream(Entry(unpacked, "data/mainmenufrontstory.xml"), std::ios::trunc) << "<Layer><Image";
             });
         }},
    };
}

} // namespace

TEST(DamagedProgramFolder, EndsInTheLoadingErrorAndANonZeroExitWithoutADisplay)
{
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        DamagedFolder folder(c.name);
        ASSERT_TRUE(c.make(folder));
        const fs::path root = fs::temp_directory_path() / ("qg_damaged_" + std::to_string(getpid()));
        MakeHome(root);
        ASSERT_TRUE(PutPlayerInPlace(SavesOf(root), "Tess"));
        const std::vector<uint8_t> list = FileBytes(SavesOf(root) / "list.usr");
        const fs::path said = folder.Path() / "stderr.txt";
        ProgramRun run(root, {.videoDriver = "offscreen", .programFolder = folder.Path().string(), .errorOutput = said,
            .softwareDrawing = true});
        int status = 0;
        ASSERT_TRUE(run.Ended(120, status)) << "the program runs on over a damaged folder";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "status " << status;
        EXPECT_NE(TextOf(said).find(kLoadingError), std::string::npos) << TextOf(said);
        // Nothing was saved over the player's files.
        EXPECT_EQ(FileBytes(SavesOf(root) / "list.usr"), list);
        EXPECT_FALSE(fs::exists(SavesOf(root) / "highscores.dat"));
        EXPECT_FALSE(fs::exists(SavesOf(root) / "0.usr"));
    }
}

TEST(DamagedProgramFolder, TheErrorBoxWaitsOnADisplayAndARequestToEndStillEndsTheProgram)
{
#ifndef QG_XVFB_SERVER
    GTEST_SKIP() << "needs Xvfb";
#else
    OwnXServer server(QG_XVFB_SERVER);
    ASSERT_FALSE(server.Name().empty());
    DamagedFolder folder("BoxAndSignal");
    ASSERT_TRUE(DamageCases()[3].make(folder));
    const fs::path root = fs::temp_directory_path() / ("qg_damaged_box_" + std::to_string(getpid()));
    MakeHome(root);
    const fs::path said = folder.Path() / "stderr.txt";
    ProgramRun run(root, {.display = server.Name(), .programFolder = folder.Path().string(), .errorOutput = said,
        .softwareDrawing = true});
    // The start says what is missing just before the box opens.
    for (int i = 0; i < 1200 && TextOf(said).find("is missing or damaged") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(TextOf(said).find("InitialStates.xml is missing or damaged"), std::string::npos) << TextOf(said);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    ASSERT_FALSE(run.Ended(0, status)) << "the box did not wait for the player";
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.Ended(20, status)) << "the box kept the program from ending";
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
}

TEST(DamagedProgramFolder, WithoutTheLooseDataFolderTheArchiveAloneIsEnough)
{
#ifndef QG_XVFB_SERVER
    GTEST_SKIP() << "needs Xvfb";
#else
    OwnXServer server(QG_XVFB_SERVER);
    ASSERT_FALSE(server.Name().empty());
    DamagedFolder folder("NoDataFolder");
    for (const char* file : {"Resources.vqr", "Resources2.vqr", "Resources3.vqr"})
        folder.Link(file);
    const fs::path root = fs::temp_directory_path() / ("qg_no_data_" + std::to_string(getpid()));
    MakeHome(root);
    ASSERT_TRUE(PutPlayerInPlace(SavesOf(root), "Tess"));
    const fs::path said = folder.Path() / "stderr.txt";
    ProgramRun run(root, {.display = server.Name(), .programFolder = folder.Path().string(), .errorOutput = said,
        .softwareDrawing = true});
    XTestDisplay x(server.Name().c_str());
    ASSERT_TRUE(x.CanPing() && x.CanClickAndRead());
    unsigned long window = 0;
    for (int i = 0; i < 1200 && window == 0; ++i) {
        window = x.WindowOfProcess(run.Pid());
        if (window == 0 || !x.Ping(window, 100))
            window = 0, std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(window, 0u) << TextOf(said);
    // Into the story: the menu's Play, then the opening's Skip.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    x.Click(512, 296);
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        x.Click(920, 722);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(x.Ping(window, 5000));
    run.Signal(SIGTERM);
    int status = 0;
    ASSERT_TRUE(run.Ended(60, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string text = TextOf(said);
    EXPECT_EQ(text.find("does not compile"), std::string::npos) << text;
    EXPECT_EQ(text.find("is missing or damaged"), std::string::npos) << text;
    EXPECT_EQ(text.find("no initial states"), std::string::npos) << text;
#endif
}
