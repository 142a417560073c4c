/*
 * Checks a list box whose first rows can be pinned while the others scroll beneath them:
 * selection, scrolling, clicks, row removal, arrow layout and the disabled look. Make builds a
 * list on the fixture's screen, and Shown draws it and reads the row numbers back from the icon
 * cells that were drawn. Commands the list sends up are collected by the screen. Arrow clicks are
 * imitated by calling OnCommand with the arrow's id.
 */
#include "LayerFixture.h"

#include <cstdint>
#include <string>

#include "engine/display/CQGImage.h"
#include "engine/layers/CQGListBoxLayer.h"

namespace {

// The value 40 serves twice, as the strip's image id and as the number of cells in its 10 x 4
// grid, so changing it alters both.
constexpr int kIcons = 40;
constexpr int kUp = 41;
constexpr int kDown = 42;

// Arrows are plain layers here; what the list does with them is the same.
class ArrowList : public CQGListBoxLayer {
public:
    using CQGListBoxLayer::CQGListBoxLayer;
    std::vector<int> madeArrows;

protected:
    std::unique_ptr<CQGLayer> CreateArrowButton(int imageId, int stripDirection) override
    {
        // Image and direction are packed into one number: image 41 with direction 1 is stored as
        // 411.
        madeArrows.push_back(imageId * 10 + stripDirection);
        auto arrow = std::make_unique<CQGLayer>();
        // The arrow's id is its image id, which is why the tests scroll with OnCommand(kUp) and
        // OnCommand(kDown).
        arrow->SetId(imageId);
        return arrow;
    }
};

class CommandScreen : public BareScreen {
public:
    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return false;
    }
    bool OnCommandDblClk(int id) override
    {
        // A double click is stored as the negated id, so one vector tells both kinds of command
        // apart.
        commands.push_back(-id);
        return false;
    }
    std::vector<int> commands;
};

} // namespace

// Rows 100 wide and 10 high; row i has icon i of a 10 x 4 strip of 8 x 8 cells, so the icon
// cells drawn tell which rows are shown, in display order.
class ListBox : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // Cells are 8 wide with gutters of 2, and the last one has no gutter after it: 10 * 10 - 2
        // is 98.
        Strip(kIcons, 10 * 10 - 2, 4 * 10 - 2);
        // 4 frames of 14 x 10 stacked for each arrow.
        Strip(kUp, 14, 4 * 12 - 2);
        Strip(kDown, 14, 4 * 12 - 2);
    }

    // A strip of the size, without pixels, registered with the engine's display.
    void Strip(int id, int width, int height)
    {
        auto strip = std::make_unique<CQGImage>();
        strip->width = width;
        strip->height = height;
        engine->GetDisplay()->RegisterImage(id, std::move(strip));
    }

    void TearDown() override
    {
        // The screen is a member and outlives TearDown, so its layers are destroyed here while the
        // engine they joined is still up.
        screen.DestroyLayers();
        LayerFixture::TearDown();
    }

    ArrowList* Make(int pinned, int visible, int rows, bool arrows = true)
    {
        auto* list = AddTop(screen, new ArrowList(100, 10, visible, pinned), 0, 0);
        list->SetId(7);
        list->SetIconStrip(kIcons, 10, kIcons);
        if (arrows)
            list->SetScrollButtons(kUp, kDown, 1, 1);
        for (int i = 0; i < rows; ++i)
            list->AddItem(("row " + std::to_string(i)).c_str(), i * 100, i);
        return list;
    }

    // The rows drawn, top to bottom.
    std::vector<int> Shown(ArrowList* list)
    {
        draws.clear();
        list->Draw();
        std::vector<int> rows;
        for (const DrawCall& d : draws)
            if (d.what == "image")
                rows.push_back(d.rect.top / 10 * 10 + d.rect.left / 10);
        return rows;
    }

    CommandScreen screen;
};

TEST_F(ListBox, PinnedRowsStayWhileTheRestScrollsWithTheSelection)
{
    ArrowList* list = Make(2, 5, 10);
    EXPECT_EQ(list->GetSelection(), 0) << "the first row added is selected";
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(list->GetUpArrow()->IsEnabled() && list->GetDownArrow()->IsEnabled());

    // Row 4 is on the last line. Scrolling down by one puts row 5 there, and the selection follows
    // to 5.
    list->SetSelection(4);
    EXPECT_FALSE(list->OnCommand(kUp)) << "already at the top";
    EXPECT_TRUE(list->OnCommand(kDown));
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(list->GetSelection(), 5) << "the highlight stays on its screen row";

    // Three lines are left under the two pinned ones, so the first scrolling row goes from 2 to at
    // most 10 - 3 = 7. One step was made above and these four use up the rest.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(list->OnCommand(kDown));
    EXPECT_FALSE(list->OnCommand(kDown)) << "the last row is on the last line";
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 7, 8, 9}));
    EXPECT_EQ(list->GetSelection(), 9);
    EXPECT_FALSE(list->OnCommand(99));

    // A pinned selection does not move when the rows scroll.
    list->SetSelection(1);
    EXPECT_TRUE(list->OnCommand(kUp));
    EXPECT_EQ(list->GetSelection(), 1);
}

TEST_F(ListBox, SetSelectionClampsAndScrollsARowBelowTheViewToTheLastLine)
{
    ArrowList* list = Make(2, 5, 10);
    list->SetSelection(-5);
    EXPECT_EQ(list->GetSelection(), 0);
    // The value is clamped to row 9, and the view scrolls just far enough to put that row on the
    // last line, which makes 7 the first scrolling row.
    list->SetSelection(100);
    EXPECT_EQ(list->GetSelection(), 9);
    EXPECT_EQ(list->GetFirstRow(), 7);
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 7, 8, 9}));
    list->SetSelection(3); // above the view: no scroll
    EXPECT_EQ(list->GetFirstRow(), 7);
    draws.clear();
    list->Draw();
    for (const DrawCall& d : draws)
        EXPECT_NE(d.what, "clear") << "a selection out of view is not drawn over a shown row";

    // With no rows there is nothing to clamp to, and the selection stays -1.
    ArrowList* empty = Make(0, 5, 0);
    empty->SetSelection(3);
    EXPECT_EQ(empty->GetSelection(), -1);
}

TEST_F(ListBox, ClicksSelectShownRowsOnly)
{
    ArrowList* list = Make(2, 5, 10);
    list->SetSelection(9); // scrolled: 0, 1, 7, 8, 9
    struct Case {
        int x, y;
        bool handled;
        int selected;
    } cases[] = {
        {50, 15, true, 1},  // the pinned row 1, not a scrolled one
        {50, 25, true, 7},  {50, 49, true, 9},
        {1, 25, false, 9},  {98, 25, false, 9}, // the margins
        {2, 5, true, 0},    {97, 35, true, 8},
        {50, 55, false, 8}, // below the visible rows
        {50, -3, false, 8},
    };
    for (const Case& c : cases) {
        list->SetSelection(c.handled ? 9 : list->GetSelection());
        screen.commands.clear();
        EXPECT_EQ(list->OnLButtonDown(0, c.x, c.y), c.handled) << c.x << "," << c.y;
        EXPECT_EQ(list->GetSelection(), c.handled ? c.selected : list->GetSelection());
        // An accepted click sends the list's id once, even when it lands on the row already
        // selected, as at y 49.
        EXPECT_EQ(screen.commands, c.handled ? std::vector<int>{7} : std::vector<int>{}) << c.x << "," << c.y;
    }
    EXPECT_TRUE(list->OnLButtonDblClk(0, 50, 5));
    EXPECT_EQ(screen.commands, (std::vector<int>{-7}));
}

TEST_F(ListBox, AClickOnALineBelowTheLastRowSelectsNothing)
{
    // Scrolled by two, then a row above the view goes: the last line is left empty.
    ArrowList* list = Make(0, 5, 7);
    list->SetSelection(6);
    // Seven rows on five lines put the first row at 2. Removing row 0 leaves six and the view
    // stays at 2, so y 45 points at index 2 + 4 = 6, one past the end, and has to be refused.
    ASSERT_EQ(list->GetFirstRow(), 2);
    list->RemoveItem(0);
    EXPECT_EQ(Shown(list), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_FALSE(list->OnLButtonDown(0, 50, 45));
    EXPECT_TRUE(list->GetSelection() >= 0 && list->GetSelection() < list->GetCount());

    ArrowList* few = Make(0, 5, 3, false);
    EXPECT_FALSE(few->OnLButtonDown(0, 50, 35));
    EXPECT_EQ(few->GetSelection(), 0);
}

TEST_F(ListBox, RemovingRowsKeepsTheSelectionOnARow)
{
    // Rows are recognised by value, since indexes shift on removal: with row 2 selected and row 0
    // removed, the selection becomes index 1 but still holds 200. When the selected row itself
    // goes, the next one takes its place, or the previous one if it was last.
    struct Case {
        const char* what;
        int pinned, rows, select, remove;
        int selectedValue; // the selected row's value afterwards, -1 for none
        int first;
    } cases[] = {
        {"a row above the selection", 0, 4, 2, 0, 200, 0},
        {"a row below the selection", 0, 4, 1, 3, 100, 0},
        {"the selected last row", 0, 4, 3, 3, 200, 0},
        {"the only row", 0, 1, 0, 0, -1, 0},
        {"the last row of a scrolled list", 0, 8, 7, 7, 600, 2},
        {"a pinned row above a pinned selection", 2, 8, 1, 0, 100, 2},
        {"the first row while it is selected", 0, 3, 0, 0, 100, 0},
    };
    for (const Case& c : cases) {
        ArrowList* list = Make(c.pinned, 5, c.rows);
        list->SetSelection(c.select);
        list->RemoveItem(c.remove);
        if (c.selectedValue < 0) {
            EXPECT_EQ(list->GetSelection(), -1) << c.what;
        } else {
            ASSERT_GE(list->GetSelection(), 0) << c.what;
            ASSERT_LT(list->GetSelection(), list->GetCount()) << c.what;
            EXPECT_EQ(list->GetItemValue(list->GetSelection()), c.selectedValue) << c.what;
        }
        EXPECT_EQ(list->GetFirstRow(), c.first) << c.what;
    }
    ArrowList* list = Make(0, 5, 6);
    list->Clear();
    EXPECT_EQ(list->GetSelection(), -1);
    EXPECT_FALSE(list->GetUpArrow()->IsEnabled() || list->GetDownArrow()->IsEnabled());
}

TEST_F(ListBox, ArrowsSitRightOfTheRowsAndWidenTheFrame)
{
    ArrowList* list = Make(0, 5, 3);
    EXPECT_EQ(list->madeArrows, (std::vector<int>{kUp * 10 + 1, kDown * 10 + 1}));
    EXPECT_EQ(list->GetUpArrow()->GetX(), 103);
    EXPECT_EQ(list->GetUpArrow()->GetY(), 3);
    // Five rows of 10 and 2 for the frame make a height of 52, and the 10 high arrow ends 1 above
    // the bottom. Across, the 14 wide arrow at 103 ends at 117, and 1 more gives 118.
    EXPECT_EQ(list->GetDownArrow()->GetY(), 52 - 10 - 1);
    EXPECT_EQ(list->GetSeparatorX(), 102);
    EXPECT_EQ(list->GetFrameRect(), (QGRect{0, 0, 118, 52}));
    EXPECT_FALSE(list->GetUpArrow()->IsEnabled()) << "3 rows fit";
    for (int i = 3; i < 6; ++i)
        list->AddItem("more", i, -1);
    EXPECT_TRUE(list->GetUpArrow()->IsEnabled());

    // A strip of no icons gives no cells to divide by.
    auto* plain = AddTop(screen, new ArrowList(100, 10, 5, 0), 0, 0);
    ASSERT_EQ(plain->GetIconImageId(), -1);
    // The strip is refused and the image id stays -1, so DrawRowIcon returns the x it was given,
    // unchanged.
    plain->SetIconStrip(0, 0, kIcons);
    EXPECT_EQ(plain->GetIconImageId(), -1);
    EXPECT_EQ(plain->DrawRowIcon(3, 0, 2, 255), 3);
    // One of more columns than an int doubles to has icons of no width.
    plain->SetIconStrip(INT32_MAX, INT32_MAX, kIcons);
    EXPECT_EQ(plain->GetIconImageId(), kIcons);
    EXPECT_LE(plain->DrawRowIcon(3, 0, 2, 255), 6);
}

TEST_F(ListBox, ADisabledListDrawsNoSelectionAndItsTextAtTheDisabledAlpha)
{
    ArrowList* list = Make(0, 5, 3, false);
    list->SetTextLook(nullptr, 0, 0, 90);
    draws.clear();
    list->Draw();
    ASSERT_FALSE(draws.empty());
    // The highlight is drawn before the icons, so it lies under them.
    EXPECT_EQ(draws[0].what, "clear") << "the selection";
    EXPECT_EQ(draws[0].rect, (QGRect{0, 0, 100, 10}));
    EXPECT_EQ(draws[1].alpha, 255);

    list->SetEnabled(false);
    draws.clear();
    list->Draw();
    // Three draws for three rows: the highlight is gone, and the icons take the alpha of 90 as
    // well.
    ASSERT_EQ(draws.size(), 3u);
    for (const DrawCall& d : draws) {
        EXPECT_EQ(d.what, "image");
        EXPECT_EQ(d.alpha, 90);
    }
}
