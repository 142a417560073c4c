// On a real X display of 1024 x 768 (run by ctest under Xvfb): the real program, started over
// the built program folder with a player who exists already, is played by real mouse events. It
// shows the main menu's picture after its splash; after a click on Play and on the opening's
// Skip the first scene's picture; after a click on the coat the pocket's picture over it; and
// after a click on the fuse in the pocket the fuse's icon in the inventory bar. The window's
// pixels are read back from the X server at a few points and compared with the pictures' own
// pixels; every step waits for its picture, never for a fixed time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/QGGeometry.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/CUserListData.h"
#include "platform/Paths.h"
#include "tests/engine/runtime/XTestDisplay.h"
#include "tests/game/screens/XvfbProgram.h"

namespace {

namespace fs = std::filesystem;
using xvfb_program::OwnXServer;
using xvfb_program::ProgramRun;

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

// A point of the screen and the colour a picture puts there.
struct Probe {
    int x;
    int y;
    uint32_t rgb;
};

// The picture drawn with its top left at (left, top), seen at the given points of the screen;
// points where the picture is not opaque say nothing about it and are left out.
std::vector<Probe> PictureAt(CQGImage& picture, int left, int top, const std::vector<std::pair<int, int>>& points)
{
    std::vector<Probe> probes;
    for (const auto& [px, py] : points) {
        const int x = px - left, y = py - top;
        if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight())
            continue;
        if (picture.BytesPerPixel() == 4 && picture.Row(y)[4 * x + 3] != 255)
            continue;
        probes.push_back({px, py, PictureRgb(picture, x, y)});
    }
    return probes;
}

std::vector<Probe> PictureAt(CQGImage& picture, const std::vector<std::pair<int, int>>& points)
{
    return PictureAt(picture, 0, 0, points);
}

// Waits (up to seconds) until every probe shows its colour (or, with shown false, until one no
// longer does); last tells what was seen.
bool Shows(XTestDisplay& x, const std::vector<Probe>& probes, int seconds, std::string& last, bool shown = true)
{
    for (int i = 0; i < seconds * 5; ++i) {
        bool all = !probes.empty();
        last.clear();
        for (const Probe& probe : probes) {
            const uint32_t seen = x.Pixel(probe.x, probe.y);
            char text[64];
            std::snprintf(text, sizeof text, "(%d,%d) %06x want %06x; ", probe.x, probe.y, seen, probe.rgb);
            last += text;
            all = all && Near(seen, probe.rgb);
        }
        if (all == shown)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// Where the automatic-hint question's No button shows, if it does. The question is drawn
// through the hall's opening zoom, which may have stopped anywhere on its way from none to 1.4
// about the letter: at a share t of the way a point u of the question shows at
// (u - focus) * (1 + 0.4 t) + focus + t * shift. The button (the first of its picture's four
// states, 161 x 44) lies at (532, 440) in the question's own place.
std::optional<QGPoint> ShownNoButton(XTestDisplay& x, CQGImage& button)
{
    constexpr float kFocusX = 460, kFocusY = 490, kShiftX = 52, kShiftY = -106;
    constexpr int kLeft = 532, kTop = 440, kWidth = 161, kHeight = 44;
    for (int step = 0; step <= 40; ++step) {
        const float t = static_cast<float>(step) / 40, scale = 1 + 0.4f * t;
        const auto shownX = [&](float u) { return (u - kFocusX) * scale + kFocusX + t * kShiftX; };
        const auto shownY = [&](float u) { return (u - kFocusY) * scale + kFocusY + t * kShiftY; };
        bool all = true;
        // Points of the button's face, away from its edge and from the word on it.
        for (const auto& [bx, by] : std::vector<std::pair<int, int>>{{20, 12}, {20, 32}, {40, 22}, {120, 22}, {140, 12}, {140, 32}}) {
            const int sx = static_cast<int>(std::lround(shownX(static_cast<float>(kLeft + bx))));
            const int sy = static_cast<int>(std::lround(shownY(static_cast<float>(kTop + by))));
            // The screen pixel shows the picture at the point it comes from.
            const int px = static_cast<int>(std::lround((static_cast<float>(sx) - kFocusX - t * kShiftX) / scale + kFocusX)) - kLeft;
            const int py = static_cast<int>(std::lround((static_cast<float>(sy) - kFocusY - t * kShiftY) / scale + kFocusY)) - kTop;
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight || !Near(x.Pixel(sx, sy), PictureRgb(button, px, py))) {
                all = false;
                break;
            }
        }
        if (all)
            return QGPoint{static_cast<int>(std::lround(shownX(kLeft + kWidth / 2.0f))),
                           static_cast<int>(std::lround(shownY(kTop + kHeight / 2.0f)))};
    }
    return std::nullopt;
}

// On a failed step: the screen as it was, saved beside the test's working folder.
std::string SavedScreen(XTestDisplay& x, const char* step)
{
    const std::string path = (fs::current_path() / ("xvfb_play_" + std::string(step) + ".ppm")).string();
    return x.SaveScreen(path.c_str(), 1024, 768) ? " (the screen is in " + path + ")" : std::string();
}

} // namespace

TEST(XvfbPlay, TheRealProgramIsPlayedFromTheMenuToAnItemInTheBar)
{
    if (!std::getenv("QG_XVFB"))
        GTEST_SKIP() << "runs under Xvfb only";
    XTestDisplay x;
    ASSERT_TRUE(x.CanClickAndRead());
    std::unique_ptr<CQGImage> menu = StagedPicture("Data/Menu/MainMenuBack.bmp");
    std::unique_ptr<CQGImage> hall = StagedPicture("Data/Adventures/Art/BMB/BMB_BACK.jpg");
    std::unique_ptr<CQGImage> pocket = StagedPicture("Data/Adventures/Art/BMB/BMB_COATPOCKETBACK.png");
    std::unique_ptr<CQGImage> fuse = StagedPicture("Data/Adventures/Art/Items/INV_FUSE.png");
    std::unique_ptr<CQGImage> button = StagedPicture("Data/UI/Button160.png");
    ASSERT_TRUE(menu && hall && pocket && fuse && button);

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

    const ProgramRun run(root);
    ASSERT_TRUE(run.Started());

    std::string last;
    // The main menu: away from the title, the buttons, the pendulum and the corner logo.
    EXPECT_TRUE(Shows(x, PictureAt(*menu, {{40, 40}, {60, 620}, {990, 300}}), 90, last)) << last << SavedScreen(x, "menu");
    x.Click(512, 296);

    // The story's opening, captions on black, until its Skip takes.
    const std::vector<Probe> black = {{40, 40, 0}, {60, 620, 0}, {990, 300, 0}};
    EXPECT_TRUE(Shows(x, black, 30, last)) << last << SavedScreen(x, "opening");
    bool skipped = false;
    for (int round = 0; round < 10 && !skipped; ++round) {
        x.Click(920, 722);
        skipped = Shows(x, black, 2, last, false);
    }
    EXPECT_TRUE(skipped) << last << SavedScreen(x, "skip");

    // The automatic-hint question comes up once the hall has faded in. The hall opens with a
    // zoom on the letter (focus (460, 490), to 1.4 at the centre) that stands still under the
    // question wherever it had come to, and the question is drawn through it: the No button is
    // looked for along the zoom's way and clicked where it shows. A click on the scene then ends
    // the zoom. The zoom keeps the inventory bar up along the bottom.
    // Away from the scene's objects, its exits' sparkles, the button strip and the bar.
    const std::vector<Probe> hallShown = PictureAt(*hall, {{30, 400}, {560, 300}, {700, 600}});
    bool shown = false, answered = false;
    for (int round = 0; round < 20 && !shown; ++round) {
        x.WarpTo(5, 5); // off the buttons, which light up under the pointer
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (const std::optional<QGPoint> no = answered ? std::nullopt : ShownNoButton(x, *button)) {
            x.Click(no->x, no->y);
            answered = true;
        } else {
            x.Click(600, 330); // a clear spot of the hall: ends the zoom, or does nothing
        }
        x.WarpTo(5, 5); // the game draws its own pointer: away from the points looked at
        shown = Shows(x, hallShown, 2, last);
    }
    EXPECT_TRUE(answered) << SavedScreen(x, "question");
    ASSERT_TRUE(shown) << last << SavedScreen(x, "hall");

    // The coat opens its pocket over the hall: the pocket's picture at (362, 234), away from the
    // key and the fuse in it.
    const std::vector<Probe> pocketShown = PictureAt(*pocket, 362, 234, {{512, 284}, {432, 404}, {592, 354}, {512, 494}});
    ASSERT_GE(pocketShown.size(), 3u);
    const std::vector<Probe> hallUnderPocket = PictureAt(*hall, {{512, 284}, {432, 404}, {592, 354}});
    bool opened = false;
    for (int round = 0; round < 3 && !opened; ++round) {
        // A click that did not take leaves the hall as it was; one that did is not repeated.
        if (round == 0 || Shows(x, hallUnderPocket, 1, last))
            x.Click(170, 350);
        opened = Shows(x, pocketShown, 10, last);
    }
    ASSERT_TRUE(opened) << last << SavedScreen(x, "pocket");

    // The fuse, taken from the pocket, flies into the bar's first cell (the cells lie at
    // x 187 + 65 k, y 678 while the bar is up); the pointer then rests on the bar, which keeps
    // it up.
    x.Click(540, 405);
    x.WarpTo(600, 720);
    const int iconLeft = 187 + (64 - fuse->GetWidth()) / 2, iconTop = 678 + (64 - fuse->GetHeight()) / 2;
    std::vector<std::pair<int, int>> cell;
    for (int dy = 8; dy < 64; dy += 8)
        for (int dx = 8; dx < 64; dx += 8)
            cell.emplace_back(iconLeft + dx, iconTop + dy);
    const std::vector<Probe> fuseInTheBar = PictureAt(*fuse, iconLeft, iconTop, cell);
    ASSERT_GE(fuseInTheBar.size(), 3u);
    EXPECT_TRUE(Shows(x, fuseInTheBar, 15, last)) << last << SavedScreen(x, "bar");
}

// The X server goes away under the running program (a session that ends, a server that
// crashes): the program ends with a message, rather than waiting for the lost display for ever
// and keeping the one-copy lock from the next start.
TEST(XvfbPlay, TheProgramEndsWhenItsDisplayIsLost)
{
    const char* binary = std::getenv("QG_XVFB_SERVER");
    if (!std::getenv("QG_XVFB") || !binary)
        GTEST_SKIP() << "runs under Xvfb only, with an X server of its own";
    std::unique_ptr<CQGImage> menu = StagedPicture("Data/Menu/MainMenuBack.bmp");
    ASSERT_TRUE(menu);
    OwnXServer server(binary);
    ASSERT_FALSE(server.Name().empty());

    const fs::path root = fs::temp_directory_path() / ("qg_xvfb_lost_" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* sub : {"data", "config", "runtime"})
        fs::create_directories(root / sub);
    fs::permissions(root / "runtime", fs::perms::owner_all);
    ProgramRun run(root, server.Name());
    ASSERT_TRUE(run.Started());
    {
        // Closed before the server goes: a connection to a lost server would end this test too.
        XTestDisplay x(server.Name().c_str());
        ASSERT_TRUE(x.CanClickAndRead());
        std::string last;
        ASSERT_TRUE(Shows(x, PictureAt(*menu, {{40, 40}, {60, 620}, {990, 300}}), 90, last)) << last;
    }
    server.Kill();
    int status = 0;
    ASSERT_TRUE(run.Ended(60, status)) << "the program still runs a minute after its display went";
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
