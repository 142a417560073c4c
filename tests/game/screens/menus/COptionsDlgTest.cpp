/*
 * Tests the options dialog against the global settings and the current player's hint choice. Most
 * tests open the dialog over the host, work its boxes or sliders, and read back g_settings, the
 * user data or the notice on top. Since g_settings is shared by the whole test program, the
 * fixture copies it before each test and puts it back afterwards. What the display can do is held
 * in the dialog's m_facts, which a test may overwrite after opening to play through other
 * machines.
 */
#include "game/screens/menus/COptionsDlg.h"

#include <string>

#include "GameDataFixture.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGSliderLayer.h"
#include "engine/runtime/CQGGameSettings.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CNotifyDlg.h"

namespace {

class OptionsDialog : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        // Copied after the base set-up, so the copy includes whatever that step leaves in the
        // settings.
        savedSettings = g_settings;
    }
    void TearDown() override
    {
        GameDataFixture::TearDown();
        // Restored last, so that nothing the base tear-down does to the settings carries over into
        // the next test.
        g_settings = savedSettings;
    }
    COptionsDlg* Open(CQGScreen* owner = nullptr)
    {
        auto* dialog = new COptionsDlg(owner);
        PushDialog(dialog);
        return dialog;
    }
    // Clicks a box as the player would: it toggles itself, then the dialog hears its id.
    void Toggle(COptionsDlg* dialog, int32_t id)
    {
        Press(dialog->m_layer, id);
    }
    std::string NoticeOnTop()
    {
        // A top screen of another type gives "(none)" instead of a null pointer, so a missing
        // notice shows up as a readable mismatch.
        auto* notice = dynamic_cast<CNotifyDlg*>(engine->GetTopScreen());
        return notice ? notice->m_layerFile.c_str() : "(none)";
    }
    void CloseNotice()
    {
        auto* notice = dynamic_cast<CNotifyDlg*>(engine->GetTopScreen());
        // ASSERT_NE leaves this helper but not the calling test; here it keeps a null notice from
        // being dereferenced.
        ASSERT_NE(notice, nullptr);
        Press(notice->m_layer, BTN_OK);
    }

    CQGSettingsValues savedSettings;
};

// One display with the state of two boxes, and which boxes should then be shown. widePossible is
// separate from the size: the portrait full-screen row has it set and still expects no wide-screen
// box, because the screen is higher than it is wide.
struct VisibilityCase {
    const char* name;
    int width, height;
    bool widePossible;
    bool full, acceleration;
    bool wideShown, accelerationShown;
};

} // namespace

TEST(OptionsVisibility, WideScreenNeedsAWideFullAcceleratedScreenAndAccelerationHidesOnlyInPortraitFullScreen)
{
    const VisibilityCase cases[] = {
        {"1024x768 never shows wide screen", 1024, 768, false, true, true, false, true},
        {"wide, full, accelerated", 1280, 800, true, true, true, true, true},
        {"wide but windowed", 1280, 800, true, false, true, false, true},
        {"wide but not accelerated", 1280, 800, true, true, false, false, true},
        {"portrait full screen", 768, 1024, true, true, true, false, false},
        {"portrait window", 768, 1024, true, false, true, false, true},
        {"square counts as wide", 1024, 1024, true, true, true, true, true},
    };
    for (const VisibilityCase& c : cases) {
        COptionsDisplayFacts facts;
        facts.screenWidth = c.width;
        facts.screenHeight = c.height;
        facts.wideScreenPossible = c.widePossible;
        // Both results start as the opposite of what is expected, so a call that left one of them
        // unwritten would fail its row.
        bool wide = !c.wideShown, acceleration = !c.accelerationShown;
        COptionsDlg::Visibility(facts, c.full, c.acceleration, wide, acceleration);
        EXPECT_EQ(wide, c.wideShown) << c.name;
        EXPECT_EQ(acceleration, c.accelerationShown) << c.name;
    }
}

TEST_F(OptionsDialog, TheBoxesShowTheSettingsAndTheSlidersTheVolumes)
{
    g_settings.fullScreen = false;
    g_settings.customCursor = true;
    g_settings.musicVolume = 50;
    g_settings.soundsVolume = 140; // clamped
    g_settings.voiceOverVolume = 0;
    AddPlayer("Tess");
    GetUserData()->SetAutoHints(true);
    COptionsDlg* dialog = Open();
    EXPECT_FALSE(dialog->m_fullScreen->IsChecked());
    EXPECT_TRUE(dialog->m_customCursor->IsChecked());
    EXPECT_TRUE(dialog->m_autoHints->IsChecked());
    EXPECT_FALSE(dialog->m_wideScreen->IsVisible()) << "the test display is 1024 x 768";
    auto knobX = [&](int32_t id) {
        auto* slider = dynamic_cast<CQGSliderLayer*>(dialog->m_layer->FindChild(id));
        return slider->GetKnob()->GetX() - slider->GetKnob()->GetLeastX();
    };
    // The knob is measured from its leftmost point and has 260 pixels of travel: volume 50 gives
    // 130, 140 is cut to 100 and gives 260, and 0 gives 0.
    EXPECT_EQ(knobX(SLIDER_MUSIC), 130);
    EXPECT_EQ(knobX(SLIDER_SOUND), 260);
    EXPECT_EQ(knobX(SLIDER_VOICEOVER), 0);
    for (int32_t id : {RBTN_TIMED, RBTN_RELAXED})
        EXPECT_FALSE(dialog->m_layer->FindChild(id)->IsVisible());
}

TEST_F(OptionsDialog, SlidersSetTheirVolumeAtOnce)
{
    COptionsDlg* dialog = Open();
    // The notifications go straight to the dialog without a drag, with the new volume as third
    // argument. The settings are read while the dialog is still open, so the volumes must not wait
    // for OK.
    dialog->OnNotify(SLIDER_MUSIC, NOTIFY_VALUE_CHANGED, 37, 1, 0);
    dialog->OnNotify(SLIDER_SOUND, NOTIFY_VALUE_CHANGED, 12, 2, 0);
    dialog->OnNotify(SLIDER_VOICEOVER, NOTIFY_VALUE_CHANGED, 64, 0, 0);
    dialog->OnNotify(SLIDER_MUSIC, 1, 99, 1, 0); // not a value change
    EXPECT_EQ(g_settings.musicVolume, 37);
    EXPECT_EQ(g_settings.soundsVolume, 12);
    EXPECT_EQ(g_settings.voiceOverVolume, 64);
}

TEST_F(OptionsDialog, ChoicesTheDisplayCannotTakeAreSetBackWithTheirNotice)
{
    // One refused choice: the machine, the full-screen setting on opening, the box clicked, the
    // state that box must return to and the notice that explains it.
    struct Case {
        const char* name;
        int width, height, depth;
        bool windowFits, direct3D;
        bool fullBefore;
        int32_t box;
        bool checkedAfter;
        const char* notice;
    };
    const Case cases[] = {
        {"portrait without 3D", 768, 1024, 32, true, false, false, CHECKBOX_FULLSCREEN, false,
         "Data\\Notify3DPortraitError.xml"},
        {"15-bit desktop", 1024, 768, 15, true, true, true, CHECKBOX_FULLSCREEN, true, "Data\\NotifyFullScreenError.xml"},
        {"work area too small", 1024, 768, 32, false, true, true, CHECKBOX_FULLSCREEN, true,
         "Data\\NotifyFullScreenError.xml"},
        {"no 3D", 1024, 768, 32, true, false, true, CHECKBOX_3DACCELERATION, false, "Data\\Notify3DAccelError.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before opening, because the dialog fills its boxes from the settings at that moment.
        g_settings.fullScreen = c.fullBefore;
        COptionsDlg* dialog = Open();
        dialog->m_facts.screenWidth = c.width;
        dialog->m_facts.screenHeight = c.height;
        dialog->m_facts.desktopDepth = c.depth;
        dialog->m_facts.windowFits = c.windowFits;
        dialog->m_facts.direct3DPassed = c.direct3D;
        // The facts are replaced after the dialog was built from the real display, so the
        // acceleration box is put in a known state and the visibility worked out again before the
        // click.
        dialog->m_acceleration->SetChecked(false);
        dialog->UpdateVisibility();
        // The click turns the box over and the dialog has to turn it back. In the 15-bit row full
        // screen is on, the click asks for a window, and the box must end up checked again.
        Toggle(dialog, c.box);
        EXPECT_EQ(NoticeOnTop(), c.notice);
        CQGCheckBoxLayer* box = c.box == CHECKBOX_FULLSCREEN ? dialog->m_fullScreen : dialog->m_acceleration;
        EXPECT_EQ(box->IsChecked(), c.checkedAfter);
        CloseNotice();
        EXPECT_EQ(engine->GetTopScreen(), dialog);
        // After a refusal OK must find nothing to apply: the setting still equals fullBefore and
        // the dialog closes.
        Press(dialog->m_layer, BTN_OK);
        EXPECT_EQ(g_settings.fullScreen, c.fullBefore) << "nothing changed";
        EXPECT_EQ(engine->GetScreenCount(), 1);
    }
}

TEST_F(OptionsDialog, OkAppliesOnlyTheFirstChangeAndTellsTheOwnerOfHints)
{
    AddPlayer("Tess");
    g_settings.customCursor = false;
    GetUserData()->SetAutoHints(false);
    COptionsDlg* dialog = Open(host);
    Toggle(dialog, CHECKBOX_CUSTOMCURSOR);
    Toggle(dialog, CHECKBOX_AUTOHINTS);
    // Both boxes now differ from their settings. OK applies the cursor and stops there, so the
    // hints stay off and the owner hears nothing.
    Press(dialog->m_layer, BTN_OK);
    EXPECT_TRUE(g_settings.customCursor);
    EXPECT_FALSE(GetUserData()->GetAutoHints()) << "the hints wait for the next visit";
    EXPECT_TRUE(host->reports.empty());

    // On the second visit the cursor already matches its setting, which makes the hints the first
    // difference. Now OK stores them and the owner gets a report with the box's id as its message.
    dialog = Open(host);
    EXPECT_FALSE(dialog->m_autoHints->IsChecked());
    Toggle(dialog, CHECKBOX_AUTOHINTS);
    Press(dialog->m_layer, BTN_OK);
    EXPECT_TRUE(GetUserData()->GetAutoHints());
    EXPECT_EQ(host->reports, (std::vector<Report>{{CHECKBOX_AUTOHINTS, 0, 0, 0}}));
}
