/*
 * Checks the safecracker puzzle: twenty buttons, four to a row, that must be pressed along a path
 * made from random numbers. The path tests look at the generator alone, through WalkPath, MakePath
 * and the fallback. The fixture then builds a door whose labels give the direction and distance to
 * the next button, and presses its masks. The puzzle answers through object states and events, and
 * the host's m_answer plays the event table that puts the buttons back up after a reset.
 */
#include "game/puzzles/CAddonSafecracker.h"

#include "engine/base/RandomNumbers.h"
#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

using Path = CAddonSafecracker::Path;
constexpr int kOpen = CAddonSafecracker::kOpenButton;

// Every button once, each step within a row or a column, ending at the open button.
void ExpectRookPath(const Path& path, const std::string& what)
{
    // Twenty distinct numbers with 0 the smallest and 19 the largest can only be each button once.
    std::set<int> seen(path.begin(), path.end());
    EXPECT_EQ(seen.size(), 20u) << what;
    EXPECT_EQ(*seen.begin(), 0) << what;
    EXPECT_EQ(*seen.rbegin(), 19) << what;
    EXPECT_EQ(path.back(), kOpen) << what;
    for (int i = 0; i + 1 < 20; ++i) {
        // Button b lies in row b / 4 and column b % 4. Exactly one of the two must match: neither
        // would be a diagonal step, both would be the same button. From 5 to 13 the column stays 1
        // and the row goes from 1 to 3.
        const bool sameRow = path[i] / 4 == path[i + 1] / 4;
        const bool sameColumn = path[i] % 4 == path[i + 1] % 4;
        EXPECT_TRUE(sameRow != sameColumn) << what << " step " << i;
    }
}

TEST(SafecrackerPath, EveryWalkIsARookPathToTheOpenButton)
{
    int walked = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedRandomNumbers(seed);
        Path path{};
        // A walk may fail, and its path is then not looked at; MakePath below has to give a valid
        // path for every seed.
        if (CAddonSafecracker::WalkPath(path)) {
            ++walked;
            ExpectRookPath(path, "seed " + std::to_string(seed));
        }
        // Seeding again starts MakePath from the same random numbers as the single walk.
        SeedRandomNumbers(seed);
        ExpectRookPath(CAddonSafecracker::MakePath(), "made, seed " + std::to_string(seed));
    }
    EXPECT_GT(walked, 0); // the walks do find paths, not only the fallback
}

TEST(SafecrackerPath, TheFallbackIsARookPathAndTakenWhenNoWalkSucceeds)
{
    ExpectRookPath(CAddonSafecracker::kFallbackPath, "fallback");
    // With 0 as its argument MakePath returns the fallback itself.
    EXPECT_EQ(CAddonSafecracker::MakePath(0), CAddonSafecracker::kFallbackPath);
}

// The demo's door: 80 px buttons 100 apart in four columns, words "U", "R", "D", "L".
class Safecracker : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 20; ++i) {
            const std::string n = i == kOpen ? "OPEN" : std::to_string(i + 1);
            const int x = 250 + 100 * (i % 4), y = 100 + 100 * (i / 4);
            // A button is three objects: the mask that takes the click, with the rectangle the
            // label is placed by, and the pictures for up and down.
            host.AddObject(("BPI_BTN" + n + "_MASK").c_str(), ACTIVE_POINT).m_rect = QGRect{x, y, x + 80, y + 80};
            host.AddObject(("BPI_BTN" + n + "UP").c_str(), VISIBLE);
            host.AddObject(("BPI_BTN" + n + "DOWN").c_str(), INVISIBLE);
        }
        const char* words[4][2] = {{"BPI_STRING_UP", "U"}, {"BPI_STRING_RIGHT", "R"}, {"BPI_STRING_DOWN", "D"},
                                   {"BPI_STRING_LEFT", "L"}};
        for (auto& [name, text] : words)
            host.m_texts[GetResourceId(name)] = text;
        // The table has to be in place before Attach, which raises BPI_RESET.
        InstallTable();
        SeedRandomNumbers(7);
        host.Attach(puzzle);
    }
    // The event table's reset: every button back up and pressable.
    void Restore()
    {
        for (int i = 0; i < 20; ++i) {
            host.SetStateByName(Name(i, "_MASK").c_str(), ACTIVE_POINT);
            host.SetStateByName(Name(i, "UP").c_str(), VISIBLE);
            host.SetStateByName(Name(i, "DOWN").c_str(), INVISIBLE);
        }
        host.RefreshScene();
    }
    void InstallTable()
    {
        // Returning true marks the event as answered; events with other targets get false. Both
        // resets restore the door at once here, without a pause.
        host.m_answer = [this](const RaisedEvent& e) {
            if (e.target != GetResourceId("BPI_RESET") && e.target != GetResourceId("BPI_RESET_PAUSE"))
                return false;
            Restore();
            return true;
        };
    }
    static std::string Name(int button, const char* part)
    {
        return "BPI_BTN" + (button == kOpen ? std::string("OPEN") : std::to_string(button + 1)) + part;
    }
    void Press(int button) { EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId(Name(button, "_MASK").c_str()), 0, 0)); }
    int Pressed() const
    {
        int n = 0;
        for (int i = 0; i < 20; ++i)
            n += host.State(Name(i, "DOWN").c_str()) == VISIBLE ? 1 : 0;
        return n;
    }

    PuzzleTestHost host;
    CAddonSafecracker puzzle;
};

TEST_F(Safecracker, LabelsLeadFromEachButtonToTheNext)
{
    EXPECT_EQ(host.CountEvents("BPI_RESET"), 1);
    const Path& path = puzzle.GetPath();
    for (int i = 0; i + 1 < 20; ++i) {
        const int from = path[i], to = path[i + 1];
        // In the order up, right, down, left, with rows counted downwards. From button 0 to button
        // 8 the direction is 2 and the distance 2, so the label reads "2D".
        const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        const int d = puzzle.GetDirection(from), n = puzzle.GetDistance(from);
        // Stops the test before a bad direction could index past the table. Five rows allow a
        // distance of 4 at most.
        ASSERT_TRUE(d >= 0 && d < 4 && n >= 1 && n <= 4) << from;
        EXPECT_EQ(from % 4 + steps[d][0] * n, to % 4) << from;
        EXPECT_EQ(from / 4 + steps[d][1] * n, to / 4) << from;
        EXPECT_EQ(std::string(puzzle.LabelText(from).c_str()), std::to_string(n) + "URDL"[d]) << from;
    }
    EXPECT_STREQ(puzzle.LabelText(kOpen).c_str(), "");
}

TEST_F(Safecracker, TheLabelMovesTheOtherWayWhenPressed)
{
    // Button 1 is column 0, row 0; its mask's centre is (290, 140).
    EXPECT_EQ(puzzle.LabelPoint(0), (QGPoint{288, 138}));
    // The shift differs from button to button: (-2, -2) for button 1, (0, 2) here.
    EXPECT_EQ(puzzle.LabelPoint(18), (QGPoint{290 + 200 + 0, 140 + 400 + 2})); // column 2, row 4
    host.FindObject(GetResourceId("BPI_BTN1DOWN"))->m_state = VISIBLE;
    // Pressed, button 1's shift turns from (-2, -2) into (2, 2).
    EXPECT_EQ(puzzle.LabelPoint(0), (QGPoint{292, 142}));
}

TEST_F(Safecracker, ThePathPressedInOrderOpensTheDoorOnTheLastPress)
{
    const Path path = puzzle.GetPath();
    for (int i = 0; i < 20; ++i) {
        Press(path[i]);
        EXPECT_EQ(host.CountEvents("BPI_SAFECRACKERPUZZLE_COMPLETE"), i == 19 ? 1 : 0) << i;
        EXPECT_EQ(host.State(Name(path[i], "DOWN").c_str()), VISIBLE);
        // A pressed button loses its mask, so it can't be pressed twice in one run.
        EXPECT_EQ(host.State(Name(path[i], "_MASK").c_str()), INVISIBLE);
    }
    EXPECT_EQ(host.CountEvents("BPI_RESET_PAUSE"), 0);
    EXPECT_EQ(host.m_sounds.size(), 20u);
}

TEST_F(Safecracker, AWrongPressSpringsTheDoorBack)
{
    const Path path = puzzle.GetPath();
    // In each case the last press is the wrong one. A run may begin at a button in the middle, and
    // each next step is accepted, but the open button refuses because only five of the twenty were
    // pressed.
    struct {
        const char* what;
        std::vector<int> presses;
    } cases[] = {
        {"the open button first", {kOpen}},
        {"a button out of turn", {path[0], path[2]}},
        {"from the middle, up to the open button", {path[15], path[16], path[17], path[18], path[19]}},
    };
    for (const auto& c : cases) {
        const int before = host.CountEvents("BPI_RESET_PAUSE");
        for (size_t i = 0; i + 1 < c.presses.size(); ++i)
            Press(c.presses[i]);
        // The presses before the last one must all have been accepted.
        EXPECT_EQ(host.CountEvents("BPI_RESET_PAUSE"), before) << c.what;
        // Until the table restores them, no button answers.
        host.m_answer = nullptr;
        Press(c.presses.back());
        EXPECT_EQ(host.CountEvents("BPI_RESET_PAUSE"), before + 1) << c.what;
        // All twenty masks go, also those of buttons that were never pressed.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(host.State(Name(i, "_MASK").c_str()), INVISIBLE) << c.what << " " << i;
        // With -1 no press is remembered, so the next one begins a new run.
        EXPECT_EQ(puzzle.GetLastPressed(), -1) << c.what;
        EXPECT_EQ(host.CountEvents("BPI_SAFECRACKERPUZZLE_COMPLETE"), 0) << c.what;
        // Does by hand what the table was kept from doing; the next case needs its masks back.
        Restore();
        InstallTable();
    }
    // After a reset the path starts over from its first button.
    for (int button : path)
        Press(button);
    EXPECT_EQ(host.CountEvents("BPI_SAFECRACKERPUZZLE_COMPLETE"), 1);
}

TEST_F(Safecracker, SkipPressesEveryButton)
{
    EXPECT_TRUE(puzzle.Skip());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(host.State(Name(i, "DOWN").c_str()), VISIBLE) << i;
        EXPECT_EQ(host.State(Name(i, "UP").c_str()), INVISIBLE) << i;
        EXPECT_EQ(host.State(Name(i, "_MASK").c_str()), INVISIBLE) << i;
    }
    // Pressing all twenty at once still raises the completion a single time.
    EXPECT_EQ(host.CountEvents("BPI_SAFECRACKERPUZZLE_COMPLETE"), 1);
}

TEST(SafecrackerContent, MissingButtonsAreLeftAlone)
{
    PuzzleTestHost host;
    CAddonSafecracker puzzle;
    host.Attach(puzzle);
    puzzle.Draw();
    // Without its mask a button has no centre to measure from, and the label point falls back to
    // the origin.
    EXPECT_EQ(puzzle.LabelPoint(3), (QGPoint{0, 0}));
    EXPECT_FALSE(puzzle.OnObjectClick(GetResourceId("BPI_BTN1_MASK"), 0, 0));
    EXPECT_EQ(host.CountEvents("BPI_SAFECRACKERPUZZLE_COMPLETE"), 0);
    // Skip completes even with no buttons to press, so the player isn't held up by absent content.
    EXPECT_TRUE(puzzle.Skip());
    EXPECT_EQ(host.CountEvents("BPI_SAFECRACKERPUZZLE_COMPLETE"), 1);
}

} // namespace
