#include "tools/art/PuzzlePainter.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/puzzles/CAddonColoringPuzzle.h"
#include "tests/tools/StoryFixture.h"
#include "tools/story_compiler/AdventureSceneWriter.h"
#include "tools/story_compiler/StoryCompiler.h"

namespace {

using namespace qg::tools;

std::set<std::pair<int, int>> TableNeighbours()
{
    std::set<std::pair<int, int>> pairs;
    for (int n = 0; n < CAddonColoringPuzzle::kRegions; ++n)
        for (int k = 0; k < 8 && CAddonColoringPuzzle::kNeighbours[n][k] >= 0; ++k) {
            const int m = CAddonColoringPuzzle::kNeighbours[n][k] - 1;
            pairs.insert({std::min(n, m) + 1, std::max(n, m) + 1});
        }
    return pairs;
}

// The panes a player paints must show the puzzle's neighbours: two panes touch exactly when the
// puzzle counts them as neighbours, so the rule "no two neighbours alike" can be seen.
TEST(PuzzlePainter, WindowPanesTouchExactlyTheirNeighbours)
{
    const std::vector<int>& map = WindowPaneMap();
    ASSERT_EQ(map.size(), size_t(kWindowWidth * kWindowHeight));
    std::set<std::pair<int, int>> touching;
    std::vector<int> area(kWindowPanes + 1, 0);
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kWindowWidth; ++x) {
            const int a = map[y * kWindowWidth + x];
            ++area[a];
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (x + dx >= kWindowWidth || y + dy >= kWindowHeight)
                    continue;
                const int b = map[(y + dy) * kWindowWidth + x + dx];
                if (a && b && a != b)
                    touching.insert({std::min(a, b), std::max(a, b)});
            }
        }
    const std::set<std::pair<int, int>> table = TableNeighbours();
    for (const auto& [a, b] : table)
        EXPECT_TRUE(touching.count({a, b})) << "panes " << a << " and " << b << " are neighbours but do not touch";
    for (const auto& [a, b] : touching)
        EXPECT_TRUE(table.count({a, b})) << "panes " << a << " and " << b << " touch but are no neighbours";
    // Each pane large enough to click and paint, and its box holding all of it.
    for (int n = 1; n <= kWindowPanes; ++n) {
        EXPECT_GE(area[n], 600) << "pane " << n;
        const PaneBox box = WindowPaneBox(n);
        int inside = 0;
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x)
                inside += map[y * kWindowWidth + x] == n;
        EXPECT_EQ(inside, area[n]) << "pane " << n;
        // A click at the middle of a pane's box lands on the pane (the scripted plays click there).
        EXPECT_EQ(map[(box.top + box.height / 2) * kWindowWidth + box.left + box.width / 2], n) << "pane " << n;
    }
}

// A pane's picture and its mask cover the same pixels: a click lands on the pane it paints.
TEST(PuzzlePainter, PaneMaskIsThePane)
{
    for (int n : {1, 5, 18, 37}) {
        const PaneBox box = WindowPaneBox(n);
        const Canvas pane = PaintPuzzleArt("pane " + std::to_string(n), box.width, box.height, {{200, 40, 40, 255}});
        const Canvas mask = PaintPuzzleArt("panemask " + std::to_string(n), box.width, box.height, {});
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                ASSERT_EQ(pane.At(x, y).a > 0, mask.At(x, y).a > 0) << "pane " << n << " at " << x << "," << y;
    }
}

// The story places each pane, its mask and its three colours on the pane's box over the glass
// at (250, 90), so that the pictures the painter cuts to the box line up.
TEST(PuzzlePainter, TheStoryPlacesEachPaneOnItsBox)
{
    StoryCompiler compiler;
    compiler.SetGrammar(StoryGrammar());
    ASSERT_TRUE(compiler.Compile(QG_SOURCE_DIR "/demo/story")) << Problems(compiler);
    const std::string* scene = compiler.Output().Find(AdventureSceneWriter::Path("WAF"));
    ASSERT_NE(scene, nullptr);
    for (int n = 1; n <= kWindowPanes; ++n) {
        const PaneBox box = WindowPaneBox(n);
        for (const std::string& name : {"WAF_" + std::to_string(n) + "_MASK", "WAF_RED" + std::to_string(n),
                                       "WAF_YELLOW" + std::to_string(n), "WAF_BLUE" + std::to_string(n)}) {
            const std::string placed = "ID=\"" + name + "\" x=\"" + std::to_string(250 + box.left) + "\" y=\"" +
                                       std::to_string(90 + box.top) + "\"";
            EXPECT_NE(scene->find(placed), std::string::npos) << placed;
            const StoryPicture* picture = compiler.Output().FindPicture(name);
            ASSERT_NE(picture, nullptr) << name;
            EXPECT_EQ(picture->width, box.width) << name;
            EXPECT_EQ(picture->height, box.height) << name;
        }
    }
}

TEST(PuzzlePainter, KnowsItsKinds)
{
    EXPECT_TRUE(IsPuzzleArt("coin heads"));
    EXPECT_TRUE(IsPuzzleArt("backdrop safe"));
    EXPECT_FALSE(IsPuzzleArt("backdrop attic"));
    EXPECT_FALSE(IsPuzzleArt("umbrella"));
    EXPECT_FALSE(IsPuzzleArt(""));
}

} // namespace
