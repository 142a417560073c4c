// On a real X display of 1024 x 768 (run by ctest under Xvfb): the real program, started over
// the built program folder with a player who exists already, shows the main menu's picture
// after its splash, and after a click on Play and on the opening's Skip the first scene's
// picture. The window's pixels are read back from the X server at a few points and compared
// with the pictures' own pixels.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/CUserListData.h"
#include "platform/Paths.h"
#include "tests/engine/runtime/XTestDisplay.h"

namespace {

namespace fs = std::filesystem;

// A picture of the archive's staging folder, decoded as the game decodes it.
std::unique_ptr<CQGImage> StagedPicture(const char* relative)
{
    std::ifstream in(fs::path(QG_ARCHIVE_STAGE) / "Resources" / relative, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = std::make_unique<CQGImage>();
    if (bytes.empty() || !image->Decode(bytes.data(), bytes.size(), GetImageFileType(relative)))
        return nullptr;
    return image;
}

uint32_t PictureRgb(CQGImage& image, int x, int y)
{
    const uint8_t* p = image.Row(y) + image.BytesPerPixel() * x; // blue, green, red[, alpha]
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 6)
            return false;
    return true;
}

// Waits (up to seconds) until every point shows the picture's pixel there.
bool ShowsPicture(XTestDisplay& x, CQGImage& picture, const std::vector<std::pair<int, int>>& points, int seconds,
                  std::string& last)
{
    for (int i = 0; i < seconds * 5; ++i) {
        bool all = true;
        last.clear();
        for (const auto& [px, py] : points) {
            const uint32_t seen = x.Pixel(px, py);
            const uint32_t want = PictureRgb(picture, px, py);
            char text[64];
            std::snprintf(text, sizeof text, "(%d,%d) %06x want %06x; ", px, py, seen, want);
            last += text;
            all = all && Near(seen, want);
        }
        if (all)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

} // namespace

TEST(XvfbPlay, TheRealProgramShowsTheMenuAndAfterPlayTheFirstScene)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    XTestDisplay x;
    ASSERT_TRUE(x.CanClickAndRead());
    std::unique_ptr<CQGImage> menu = StagedPicture("Data/Menu/MainMenuBack.bmp");
    std::unique_ptr<CQGImage> hall = StagedPicture("Data/Adventures/Art/BMB/BMB_BACK.jpg");
    ASSERT_TRUE(menu && hall);

    const fs::path root = fs::temp_directory_path() / ("qg_xvfb_play_" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* sub : {"data", "config", "runtime"})
        fs::create_directories(root / sub);
    fs::permissions(root / "runtime", fs::perms::owner_all);
    // A player exists: Play goes straight into the story.
    const fs::path saves = root / "data" / "TolvoGrib" / "Mossbrook Manor";
    fs::create_directories(saves);
    g_appNames.sharedFolder = qg::platform::ToEnginePath(saves.string() + "/").c_str();
    {
        CUserListData players;
        players.SetCurrentUser(players.AddUser(CQGString("Tess")));
        ASSERT_TRUE(players.Save());
    }
    g_appNames = CQGAppNames{};

    const std::string program = std::string(QG_PROGRAM_DIR) + "/mossbrook";
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);

    std::string last;
    // Away from the title, the buttons, the pendulum and the corner logo.
    EXPECT_TRUE(ShowsPicture(x, *menu, {{40, 40}, {60, 620}, {990, 300}}, 90, last)) << last;
    x.Click(512, 296);
    // The story's opening is skipped; the automatic-hint question dims the scene once it is
    // up: answered No, it goes. The hall opens zoomed on the letter (focus (460, 490) at 1.4),
    // so the question's No button shows where the zoom puts (612, 462); a click on the scene
    // then ends the zoom. The zoom keeps the inventory bar up along the bottom. A slow machine
    // may need a second round.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    x.Click(920, 722);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    bool shown = false;
    for (int round = 0; round < 5 && !shown; ++round) {
        x.Click(725, 345);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        x.Click(612, 462);
        // Away from the scene's objects, its exits' sparkles, the button strip and the bar.
        shown = ShowsPicture(x, *hall, {{30, 400}, {560, 300}, {700, 600}}, 4, last);
    }
    EXPECT_TRUE(shown) << last;

    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(child, &status, WNOHANG) != child; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    fs::remove_all(root);
}
