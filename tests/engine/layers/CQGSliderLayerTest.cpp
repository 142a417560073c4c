/*
 * Drives a slider and a scroll bar with simulated mouse input and direct calls, and compares their
 * state with the notifications they send. Each fixture class builds its widget at a fixed place,
 * so screen coordinates in the tests are that place plus a local offset. The order of the log
 * entries matters as much as their values, and tests clear the log to drop what their set-up
 * reported.
 */
#include "WidgetFixture.h"

#include "engine/layers/CQGScrollBarLayer.h"
#include "engine/layers/CQGSliderLayer.h"

using Strings = std::vector<std::string>;

namespace {

constexpr int kKnobId = 70;
constexpr int kUpId = 71;
constexpr int kDownId = 72;
constexpr int kSliderId = 700;
constexpr int kBarId = 701;

} // namespace

class Slider : public WidgetFixture {
protected:
    // A slider at (100, 200) with a 20 x 20 knob of two frames.
    CQGSliderLayer* AddSlider(int travel)
    {
        // Two frames of 20 pixels plus 2 make the width of 42.
        AddImage(kKnobId, 42, 20, "knob");
        auto* slider = new CQGSliderLayer(kKnobId, travel, 0);
        slider->SetId(kSliderId);
        slider->SetNotifyTarget(true, false, 0);
        Add(slider, 100, 200);
        Frame();
        return slider;
    }
};

// In each entry the number before the last is the knob's place in percent of the travel, and the
// last is 0 for the press, 1 for a move and 2 for the release. The press is at x 110, so moving to
// 160 shifts the knob by 50 of 200 pixels, which is 25 percent.
TEST_F(Slider, KnobDragReportsPressDragAndReleaseWithinZeroToHundred)
{
    auto* slider = AddSlider(200);
    ASSERT_NE(slider->GetKnob(), nullptr);
    Press(110, 210);
    EXPECT_EQ(log, Strings{"notify 700 2 0 0"}); // the press reports first, before any move
    EXPECT_EQ(slider->GetKnob()->GetCursorKind(), 4);

    log.clear();
    MoveTo(160, 210);
    EXPECT_EQ(slider->GetKnob()->GetX(), 50);
    MoveTo(900, 250); // past the end, and off the line
    EXPECT_EQ(slider->GetKnob()->GetX(), 200);
    EXPECT_EQ(slider->GetKnob()->GetY(), 0);
    MoveTo(0, 210); // past the start
    EXPECT_EQ(slider->GetKnob()->GetX(), 0);
    MoveTo(210, 210);
    Release(210, 210);
    EXPECT_EQ(log, (Strings{"notify 700 2 25 1", "notify 700 2 100 1", "notify 700 2 0 1", "notify 700 2 50 1",
                            "notify 700 2 50 2"}));
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(slider->GetKnob()->GetCursorKind(), 2);
}

TEST_F(Slider, NoTravelReportsZeroWithoutDividing)
{
    auto* slider = AddSlider(0);
    Press(110, 210);
    MoveTo(300, 210);
    Release(300, 210);
    EXPECT_EQ(slider->GetKnob()->GetX(), 0);
    // The percentage would be a division by the travel of 0; the value stays 0 instead, yet press,
    // move and release are still each reported.
    EXPECT_EQ(log, (Strings{"notify 700 2 0 0", "notify 700 2 0 1", "notify 700 2 0 2"}));
}

class ScrollBar : public WidgetFixture {
protected:
    // A bar of 20 x 200 at (500, 100) with 16 x 20 arrows: the track is 160 pixels high.
    CQGScrollBarLayer* AddBar()
    {
        AddImage(kUpId, 4 * 16 + 6, 20, "up");
        AddImage(kDownId, 4 * 16 + 6, 20, "down");
        auto* bar = new CQGScrollBarLayer(QGRect{0, 0, 20, 200}, kUpId, kDownId, 0, 0);
        bar->SetId(kBarId);
        bar->SetNotifyTarget(true, false, 0);
        Add(bar, 500, 100);
        Frame();
        return bar;
    }
};

// A page is 16 items, so a range of 40 gives a thumb of 160 * 16 / 40 = 64 pixels and a last
// position of 40 - 16 = 24. There the thumb starts at 160 * 24 / 40 = 96 and ends exactly at the
// track's end, 160.
TEST_F(ScrollBar, ThumbLengthAndPositionFollowTheRange)
{
    auto* bar = AddBar();
    EXPECT_EQ(bar->GetTrackRect(), (QGRect{2, 20, 18, 180}));
    EXPECT_FALSE(bar->GetThumb()->IsVisible());
    EXPECT_FALSE(bar->GetUpArrow()->IsEnabled());
    EXPECT_FALSE(bar->GetDownArrow()->IsEnabled());
    EXPECT_EQ(bar->GetDownArrow()->GetY(), 180);

    bar->SetRange(40);
    EXPECT_EQ(bar->GetThumbLength(), 64);
    EXPECT_TRUE(bar->GetThumb()->IsVisible());
    EXPECT_TRUE(bar->GetUpArrow()->IsEnabled());
    bar->SetPosition(100);
    EXPECT_EQ(bar->GetPosition(), 24);
    EXPECT_EQ(bar->GetThumb()->GetY(), 96);
    // The first entry comes from SetRange, the second from SetPosition, which reports the clamped
    // 24 and not the 100 asked for.
    EXPECT_EQ(log, (Strings{"notify 701 2 0 0", "notify 701 2 24 0"}));
}

TEST_F(ScrollBar, PositionIsReportedEvenWhenItDoesNotChange)
{
    auto* bar = AddBar();
    bar->SetRange(40);
    log.clear();
    Click(508, 112); // the up arrow at position 0
    EXPECT_EQ(bar->GetPosition(), 0);
    // The arrow's own command comes before the bar's report.
    EXPECT_EQ(log, (Strings{"command 71", "notify 701 2 0 0"}));

    log.clear();
    bar->SetPosition(24);
    Click(508, 290); // the down arrow at the last position
    EXPECT_EQ(bar->GetPosition(), 24);
    EXPECT_EQ(log, (Strings{"notify 701 2 24 0", "command 72", "notify 701 2 24 0"}));
}

TEST_F(ScrollBar, ShorterRangeClampsAndReportsThePosition)
{
    auto* bar = AddBar();
    bar->SetRange(15); // from the top: nothing to report
    EXPECT_FALSE(bar->GetThumb()->IsVisible());
    EXPECT_EQ(log, Strings{});

    bar->SetRange(40);
    bar->SetPosition(24);
    log.clear();
    // Ten items fit on a page of 16, so the position falls from 24 to 0, and this change is
    // reported.
    bar->SetRange(10);
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_FALSE(bar->GetThumb()->IsVisible());
    EXPECT_FALSE(bar->GetUpArrow()->IsEnabled());
    EXPECT_EQ(log, Strings{"notify 701 2 0 0"});

    // Fewer items than a page never give a negative position.
    bar->SetPosition(5);
    // The last position would be 10 - 16 = -6; the lower limit of 0 wins.
    EXPECT_EQ(bar->GetPosition(), 0);

    bar->SetRange(40);
    bar->SetPosition(24);
    log.clear();
    bar->SetRange(30); // still scrolls: the position is clamped to 14
    EXPECT_EQ(bar->GetPosition(), 14);
    EXPECT_EQ(log, Strings{"notify 701 2 14 0"});
}

// Each click moves by a page of 16 towards the pointer. After the first, the thumb covers bar y
// 84..148, so the second click at bar y 150 is still below it and goes to 24, not 32. The click at
// bar y 25 is above the thumb and goes back to 8.
TEST_F(ScrollBar, TrackClickPagesAndThumbClickDoesNot)
{
    auto* bar = AddBar();
    bar->SetRange(40);
    Frame();
    log.clear();
    // The thumb covers track y 20..84 (screen 120..184).
    Click(510, 250);
    EXPECT_EQ(bar->GetPosition(), 16);
    Click(510, 250);
    EXPECT_EQ(bar->GetPosition(), 24);
    Click(510, 125);
    EXPECT_EQ(bar->GetPosition(), 8);
    EXPECT_EQ(log, (Strings{"notify 701 2 16 0", "notify 701 2 24 0", "notify 701 2 8 0"}));
    log.clear();
    // At position 8 the thumb starts 32 pixels down the track, so y is 62, inside the thumb. The
    // bar returns false and leaves the press unhandled.
    EXPECT_FALSE(bar->OnLButtonDown(0, 10, 20 + bar->ThumbOffset() + 10));
}

TEST_F(ScrollBar, ThumbDragStaysWithinTheLastPage)
{
    auto* bar = AddBar();
    bar->SetRange(40);
    Frame();
    log.clear();
    Press(510, 130);
    EXPECT_EQ(engine->GetDragLayer(), bar->GetThumb());
    MoveTo(510, 170); // 40 pixels: a quarter of the track
    EXPECT_EQ(bar->GetThumb()->GetY(), 40);
    // 40 of 160 track pixels stand for 40 * 40 / 160 = 10 items.
    EXPECT_EQ(bar->GetPosition(), 10);
    MoveTo(510, 900);
    EXPECT_EQ(bar->GetThumb()->GetY(), 96);
    EXPECT_EQ(bar->GetPosition(), 24);
    Release(510, 900);
    EXPECT_EQ(bar->GetPosition(), 24);
    // The press adds no entry; the release repeats the last position.
    EXPECT_EQ(log, (Strings{"notify 701 2 10 0", "notify 701 2 24 0", "notify 701 2 24 0"}));
}

TEST_F(ScrollBar, ReportCarriesTheLowSixteenBits)
{
    auto* bar = AddBar();
    bar->SetRange(70000);
    log.clear();
    bar->SetPosition(69990);
    // The last position is 70000 - 16 = 69984. The report below holds 69984 - 65536 = 4448, so
    // above 65535 the full position must be read with GetPosition.
    EXPECT_EQ(bar->GetPosition(), 69984);
    EXPECT_EQ(log, Strings{"notify 701 2 4448 0"});
}
