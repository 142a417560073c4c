/*
 * Checks a check box and a radio button: which strip frame a state shows, and what a click changes
 * and sends. A check box toggles itself, while radio buttons share a group object that holds
 * pointers to them and the selected id. The tests therefore also take the two sides apart in
 * either order, button first or group first.
 */
#include "WidgetFixture.h"

#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGLayerItem.h"
#include "engine/layers/CQGRadioButtonLayer.h"
#include "tests/engine/display/TextFixtures.h"

using Strings = std::vector<std::string>;

namespace {

constexpr int kBoxId = 50;

enum State { Normal, Hover, Pressed, Disabled };

} // namespace

class CheckBox : public WidgetFixture {
protected:
    // Frames of 20 x 20 side by side at (100, 100).
    CQGCheckBoxLayer* AddBox(int frames)
    {
        AddImage(kBoxId, frames * 22 - 2, 20, "box");
        auto* box = Add(new CQGCheckBoxLayer(kBoxId, frames, 0), 100, 100);
        Frame();
        return box;
    }
    // The frame drawn in a state the pointer puts the box in, -1 for none.
    int FrameShown(CQGCheckBoxLayer* box, State state)
    {
        box->SetEnabled(state != Disabled);
        if (state == Hover)
            MoveTo(105, 105);
        else if (state == Pressed)
            Press(105, 105);
        else
            Frame();
        int frame = -1;
        for (const Drawn& d : drawn)
            if (d.image == "box")
                frame = d.source.left / 22;
        // Slide off the box and let go there: no click, nothing hovered.
        const bool checked = box->IsChecked();
        MoveTo(300, 300);
        if (state == Pressed)
            Release(300, 300);
        EXPECT_EQ(box->IsChecked(), checked) << "a release off the box is no click";
        box->SetEnabled(true);
        return frame;
    }
};

TEST_F(CheckBox, FrameTableByCountAndState)
{
    // Four frames are normal and hover for unchecked, then the same for checked; six add a
    // disabled frame to each half. Pressed shares the hover frame. A short strip caps the index at
    // its last frame: with five frames, checked and disabled would want 5 and gets 4.
    struct Case {
        int frames;
        bool checked;
        bool disabledFrame;
        int normal, hover, pressed, disabled;
    } cases[] = {
        {2, false, true, 0, 0, 0, 0},
        {2, true, true, 1, 1, 1, 1}, // checked shows frame 1 in every state
        {4, false, true, 0, 1, 1, 0},
        {4, true, true, 2, 3, 3, 2},
        {6, false, true, 0, 1, 1, 2},
        {6, true, true, 3, 4, 4, 5},
        {6, true, false, 3, 4, 4, 3}, // the disabled frame switched off
        {6, false, false, 0, 1, 1, 0},
        // Strips shorter than the table expects stay inside the strip.
        {1, true, true, 0, 0, 0, 0},
        {3, true, true, 2, 2, 2, 2},
        {5, true, true, 3, 4, 4, 4},
    };
    for (const Case& c : cases) {
        auto* box = AddBox(c.frames);
        box->SetChecked(c.checked);
        box->SetDisabledFrameEnabled(c.disabledFrame);
        const std::string what = std::to_string(c.frames) + (c.checked ? " checked" : " unchecked");
        EXPECT_EQ(FrameShown(box, Normal), c.normal) << what;
        EXPECT_EQ(FrameShown(box, Hover), c.hover) << what;
        EXPECT_EQ(FrameShown(box, Pressed), c.pressed) << what;
        EXPECT_EQ(FrameShown(box, Disabled), c.disabled) << what;
        // The boxes of all rounds lie at the same place, so the old one is hidden to keep it from
        // being drawn or catching the pointer.
        box->SetVisible(false);
    }
}

TEST_F(CheckBox, EveryClickTogglesAndSendsTheCommand)
{
    auto* box = AddBox(2);
    Click(105, 105);
    EXPECT_TRUE(box->IsChecked());
    Click(105, 105);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(log, (Strings{"command 50", "command 50"}));
}

TEST_F(CheckBox, LabelIsLeftAlignedAtFullAlphaAlsoWhenDisabled)
{
    auto font = UniformFont(8, 12, 4);
    AddImage(0, 64, 64, "glyphs");
    auto* box = AddBox(2);
    // The 90 passed here must not dim the glyphs, not even on a disabled box.
    box->SetTextLabel("On", font.get(), 30, 10, 90);
    box->SetEnabled(false);
    Frame();
    std::vector<Drawn> glyphs;
    for (const Drawn& d : drawn)
        if (d.image == "glyphs")
            glyphs.push_back(d);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].alpha, 255);
    EXPECT_EQ(glyphs[1].alpha, 255);
    // The line starts at the label point, centred on it vertically.
    EXPECT_EQ(glyphs[0].x, 130);
    EXPECT_EQ(glyphs[0].y, 104);
}

class Radio : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        AddImage(60, 42, 20, "radio a");
        AddImage(61, 42, 20, "radio b");
        a = Add(new CQGRadioButtonLayer(&group, 60, 0), 100, 100);
        b = Add(new CQGRadioButtonLayer(&group, 61, 0), 100, 200);
        Frame();
    }
    // C++ destroys this member before those of WidgetFixture, so a button the base class still
    // holds at that point outlives its group.
    CQGRadioButtonGroup group;
    CQGRadioButtonLayer* a = nullptr;
    CQGRadioButtonLayer* b = nullptr;
};

TEST_F(Radio, ReclickingTheSelectedButtonResendsItsCommand)
{
    Click(105, 105);
    EXPECT_TRUE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
    Click(105, 105);
    EXPECT_TRUE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
    Click(105, 205);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(b->IsChecked());
    EXPECT_EQ(log, (Strings{"command 60", "command 60", "command 61"}));
    EXPECT_EQ(group.selectedId, 61);

    // Checked shows frame 1.
    bool checkedFrame = false;
    for (const Drawn& d : drawn)
        checkedFrame |= d.image == "radio b" && d.source.left == 22;
    EXPECT_TRUE(checkedFrame);
}

// The double click must still move the selection from 61 to 60, and the release after it must not
// add a plain command.
TEST_F(Radio, DoubleClickSendsOnlyTheDoubleClickCommand)
{
    Click(105, 205);
    log.clear();
    engine->OnLButtonDblClk(1, 105, 105);
    engine->OnLButtonUp(0, 105, 105);
    EXPECT_EQ(log, Strings{"dblclk 60"});
    EXPECT_TRUE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
}

TEST_F(Radio, GroupSelectRemoveAndHide)
{
    group.Select(61, false);
    EXPECT_TRUE(b->IsChecked());
    // Unchecking the button directly does not tell the group, which still counts 61 as selected.
    // Select with false then does nothing, while true applies the selection again.
    b->SetChecked(false);
    group.Select(61, false); // already selected: nothing
    EXPECT_FALSE(b->IsChecked());
    group.Select(61, true);
    EXPECT_TRUE(b->IsChecked());

    group.HideAll();
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());

    // A destroyed button leaves its group; the selection stays.
    std::unique_ptr<CQGLayer> taken = screen->TakeLayer(a);
    a->Destroy();
    taken.reset();
    EXPECT_EQ(group.buttons, std::vector<CQGRadioButtonLayer*>{b});
    EXPECT_EQ(group.selectedId, 61);
}

TEST_F(Radio, ButtonOutlivingItsGroupDoesNotReachBack)
{
    auto* group2 = new CQGRadioButtonGroup;
    auto* c = Add(new CQGRadioButtonLayer(group2, 60, 0), 300, 300);
    delete group2;
    EXPECT_EQ(c->GetGroup(), nullptr);
    Frame();
    Click(305, 305); // ASan watches
    EXPECT_EQ(log, Strings{"command 60"});
}
