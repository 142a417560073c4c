/*
 * Drives a button widget with pointer events and compares the recorded draws and commands with
 * fixed numbers. A test registers a strip image, adds the button and draws a frame, which gives
 * the button the drawn rect the pointer is matched against. Pointer events then go through the
 * engine, which keeps track of the hovered and the capturing layer. Results are read from the list
 * of draws, the command log and the button's getters, so a change made through a setter needs
 * another frame before its drawing is checked.
 */
#include "WidgetFixture.h"

#include <cstdint>

#include "engine/layers/CQGButtonLayer.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/Audio.h"
#include "tests/engine/display/TextFixtures.h"

using Strings = std::vector<std::string>;

namespace {

constexpr int kStripId = 40;

} // namespace

class Button : public WidgetFixture {
protected:
    // A button of four 50 x 20 frames side by side at (100, 100), drawn once.
    CQGButtonLayer* AddButton(int frames = 4, int x = 100, int y = 100)
    {
        // There is a 2 pixel gutter between neighbours and none after the last, so four frames
        // need 4 * 50 + 3 * 2 = 206 pixels.
        AddImage(kStripId, frames * 50 + (frames - 1) * 2, 20, "strip");
        auto* button = Add(new CQGButtonLayer(kStripId, frames, 0, false), x, y);
        Frame();
        return button;
    }
    // Turns the recorded strip draws back into frame indices. Frames start every 52 pixels, so a
    // source left of 104 gives 104 / 52 = 2. A result with one entry also proves that the strip
    // was drawn just once.
    std::vector<int> FramesDrawn() const
    {
        std::vector<int> frames;
        for (const Drawn& d : drawn)
            if (d.image == "strip")
                frames.push_back(d.source.left / 52);
        return frames;
    }
    // Gives one entry for each glyph, not for each label: "OK" drawn once gives two alphas, drawn
    // twice it would give four.
    std::vector<int> GlyphAlphas() const
    {
        std::vector<int> alphas;
        for (const Drawn& d : drawn)
            if (d.image == "glyphs")
                alphas.push_back(d.alpha);
        return alphas;
    }
};

TEST_F(Button, StripSizesFollowTheDirectionAndTheGutters)
{
    // The rect in frame2 is the one expected for index 2, whatever the number of frames. In the
    // first row the width is (206 - 3 * 2) / 4 = 50 and frame 2 starts at 2 * (50 + 2) = 104. In
    // the second the height is (64 - 2 * 2) / 3 = 20 and the start is 2 * 22 = 44. An unknown
    // direction leaves only the gutters: 2 * (0 + 2) = 4.
    struct Case {
        int width, height, frames, direction;
        int frameWidth, frameHeight;
        QGRect frame2;
    } cases[] = {
        {206, 20, 4, 0, 50, 20, {104, 0, 154, 20}},  // side by side
        {30, 64, 3, 1, 30, 20, {0, 44, 30, 64}},     // one below the other
        {50, 20, 1, 0, 50, 20, {104, 0, 154, 20}},   // one frame; the index is not clamped
        {206, 20, 4, 2, 0, 0, {4, 0, 4, 0}},         // unknown direction: no frame
    };
    for (const Case& c : cases) {
        CQGImage* sheet = AddImage(kStripId, c.width, c.height, "strip");
        auto* button = Add(new CQGButtonLayer(kStripId, c.frames, c.direction, false));
        EXPECT_EQ(button->GetFrameWidth(), c.frameWidth) << c.width << "x" << c.height;
        EXPECT_EQ(button->GetFrameHeight(), c.frameHeight) << c.width << "x" << c.height;
        EXPECT_EQ(button->GetFrameRect(2), c.frame2) << c.width << "x" << c.height;
        EXPECT_EQ(sheet->gutterPadded, c.direction <= 1) << c.width << "x" << c.height;
        // The strip's image id is the widget id too, which is why clicks are logged as "command
        // 40".
        EXPECT_EQ(button->GetId(), kStripId);
        EXPECT_EQ(button->GetCursorKind(), 2);
    }

    // No image, or no strip wanted: no frame at all, and nothing is drawn.
    auto* missing = Add(new CQGButtonLayer(99, 4, 0, false));
    auto* noStrip = Add(new CQGButtonLayer(kStripId, 4, 0, true));
    EXPECT_EQ(missing->GetFrameWidth(), 0);
    EXPECT_EQ(noStrip->GetFrameWidth(), 0);
}

TEST_F(Button, StatesChooseTheirFrames)
{
    auto* button = AddButton(4);
    EXPECT_EQ(FramesDrawn(), std::vector<int>{0});
    MoveTo(110, 110);
    EXPECT_EQ(FramesDrawn(), std::vector<int>{1});
    Press(110, 110);
    EXPECT_EQ(FramesDrawn(), std::vector<int>{2});
    Release(110, 110);
    button->SetEnabled(false);
    Frame();
    EXPECT_EQ(FramesDrawn(), std::vector<int>{3});
    // With its disabled frame switched off, a disabled button falls back to frame 0 although the
    // strip has a frame 3.
    button->SetDisabledFrameEnabled(false);
    Frame();
    EXPECT_EQ(FramesDrawn(), std::vector<int>{0});
}

TEST_F(Button, AStateWithoutItsFrameDrawsTheNormalFrameAndItsLabelOnce)
{
    auto font = UniformFont(8, 12, 4);
    AddImage(0, 64, 64, "glyphs"); // the font's glyph sheet
    // A strip of one frame lacks frames 1, 2 and 3 for hover, pressed and disabled, so all three
    // have to fall back to frame 0.
    auto* button = AddButton(1);
    button->SetLabel("OK", font.get(), 25, 10, 2, 2, 100, 0);

    MoveTo(110, 110);
    // Checked first because frame 0 is also the normal frame: without a real hover the next
    // expectations would prove nothing.
    ASSERT_TRUE(button->IsHovered());
    EXPECT_EQ(FramesDrawn(), std::vector<int>{0});
    EXPECT_EQ(GlyphAlphas(), (std::vector<int>{255, 255}));

    Press(110, 110);
    EXPECT_EQ(FramesDrawn(), std::vector<int>{0});
    EXPECT_EQ(GlyphAlphas(), (std::vector<int>{255, 255}));
    Release(110, 110);

    // Disabled without a disabled frame: frame 0, the label once at its disabled alpha.
    button->SetEnabled(false);
    Frame();
    EXPECT_EQ(FramesDrawn(), std::vector<int>{0});
    EXPECT_EQ(GlyphAlphas(), (std::vector<int>{100, 100}));
}

TEST_F(Button, PressPlaysTheClickSound)
{
    // The engine's own controller, on the headless output.
    CQGSoundController& sound = *engine->GetSound();
    // Both steps are asserted, as a controller without output or sound could leave the channel at
    // 0 and let the silent case pass for the wrong reason.
    ASSERT_TRUE(sound.OpenOutput(nullptr));
    ASSERT_TRUE(sound.LoadClickSound());
    AddButton();
    FadeScreenTo(*screen, 200);
    Press(110, 110);
    EXPECT_EQ(sound.GetSoundChannel(kButtonClickSoundId), 0u); // an ignored press is silent
    FadeScreenTo(*screen, 255);
    Press(110, 110);
    qg::platform::AudioHandle channel = sound.GetSoundChannel(kButtonClickSoundId);
    EXPECT_NE(channel, 0u);
    EXPECT_EQ(qg::platform::GetAudio().ChannelIsActive(channel), qg::platform::kChannelPlaying);
    sound.CloseOutput();
}

TEST_F(Button, PressAtPartialAlphaIsNotHandledAndGivesNoClick)
{
    auto* button = AddButton();
    MoveTo(110, 110);
    struct Case {
        int screenAlpha, layerAlpha;
    } cases[] = {{200, 255}, {255, 254}, {128, 128}};
    for (const Case& c : cases) {
        FadeScreenTo(*screen, c.screenAlpha);
        button->SetAlpha(c.layerAlpha);
        // Called directly with button coordinates, (110, 110) minus (100, 100), to see the return
        // value; the next call takes screen coordinates through the engine to see that no capture
        // is left behind.
        EXPECT_FALSE(button->OnLButtonDown(1, 10, 10));
        engine->OnLButtonDown(1, 110, 110);
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(engine->GetCaptureLayer(), nullptr);
    }

    // Pressed at full alpha, released while the screen fades: no click.
    FadeScreenTo(*screen, 255);
    button->SetAlpha(255);
    engine->OnLButtonDown(1, 110, 110);
    EXPECT_TRUE(button->IsPressed());
    // Alpha counts again on release: at 250 the press ends without a command, yet the capture must
    // still be given up.
    FadeScreenTo(*screen, 250);
    engine->OnLButtonUp(0, 110, 110);
    EXPECT_EQ(log, Strings{});
    EXPECT_EQ(engine->GetCaptureLayer(), nullptr);
}

TEST_F(Button, ReleaseOverTheButtonClicksAndMovingOffFirstDoesNot)
{
    auto* button = AddButton();
    Press(110, 110);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(engine->GetCaptureLayer(), button);
    Release(111, 111);
    EXPECT_EQ(log, Strings{"command 40"});
    EXPECT_EQ(engine->GetCaptureLayer(), nullptr);

    log.clear();
    Press(110, 110);
    // Leaving ends the hover but not the press. The release at (400, 400) ends that without a
    // command, while coming back first, as in the last part, still clicks.
    MoveTo(400, 400);
    EXPECT_FALSE(button->IsHovered());
    Release(400, 400);
    EXPECT_EQ(log, Strings{});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(engine->GetCaptureLayer(), nullptr);
    EXPECT_EQ(engine->GetHoveredLayer(), nullptr);

    // Moving back before the release clicks after all.
    Press(110, 110);
    MoveTo(400, 400);
    MoveTo(120, 110);
    Release(120, 110);
    EXPECT_EQ(log, Strings{"command 40"});
}

TEST_F(Button, HidingOrDisablingDropsThePressAndTheCapture)
{
    auto* button = AddButton();
    for (int hide = 0; hide < 2; ++hide) {
        Press(110, 110);
        ASSERT_EQ(engine->GetCaptureLayer(), button);
        if (hide)
            button->SetVisible(false);
        else
            button->SetEnabled(false);
        EXPECT_FALSE(button->IsPressed());
        EXPECT_FALSE(button->IsHovered());
        EXPECT_EQ(engine->GetCaptureLayer(), nullptr);
        EXPECT_EQ(engine->GetHoveredLayer(), nullptr);
        // Both are set back whichever was changed, and a frame is drawn so that the next press
        // finds the button on screen.
        button->SetVisible(true);
        button->SetEnabled(true);
        Frame();
    }
    // The pointer is over a visible, enabled button here, so a press that had survived would now
    // click.
    Release(110, 110);
    EXPECT_EQ(log, Strings{});
}

TEST_F(Button, HoverGlowRisesHoldsFallsAndEndsOncePerEntry)
{
    AddImage(41, 90, 40, "glow");
    auto* button = AddButton();
    // The glow is larger than the frame, so its offset is negative: (50 - 90) / 2 = -20 and (20 -
    // 40) / 2 = -10.
    button->SetHoverGlow(41, 0, 0, "", nullptr, 0, 0);
    // Centred on the 50 x 20 frame.
    EXPECT_EQ(button->GetHoverGlowPoint(), (QGPoint{-20, -10}));
    EXPECT_TRUE(button->IsInList(CQGLayer::List::Update));

    engine->SetGameTime(1000);
    MoveTo(110, 110); // enters at layer time 1000
    const QGRect hitArea = button->GetOwnDrawnRect();
    // Times in t are milliseconds from entry. The glow waits 800, rises over 300, holds from 1100
    // to 2500 and falls over 300. At 950 the rise gives 150 / 300 * 255 = 127.5, expected as 128,
    // and the fall mirrors it at 2650 with 255 - 128 = 127.
    struct Step {
        int t, alpha;
        bool running;
    } steps[] = {
        {0, 0, true},      {799, 0, true},     {800, 0, true},     {950, 128, true},  {1099, 254, true},
        {1100, 255, true}, {2500, 255, true},  {2650, 127, true},  {2799, 1, true},   {2800, 0, false},
    };
    for (const Step& s : steps) {
        engine->SetGameTime(1000 + s.t);
        // The update that ends the pulse at 2800 still returns true although nothing is running
        // any more; the later one at 3000 returns false.
        EXPECT_TRUE(button->OnUpdate()) << s.t;
        EXPECT_EQ(button->GetGlowAlpha(), s.alpha) << s.t;
        EXPECT_EQ(button->IsGlowPulsing(), s.running) << s.t;
        Frame();
        EXPECT_EQ(button->GetOwnDrawnRect(), hitArea) << "the glow never widens the hit area";
    }
    engine->SetGameTime(1000 + 3000);
    EXPECT_FALSE(button->OnUpdate());
    EXPECT_EQ(button->GetGlowAlpha(), 0);

    // Leaving and entering again starts a new pulse.
    MoveTo(400, 400);
    MoveTo(110, 110);
    engine->SetGameTime(engine->GetGameTime() + 1500);
    button->OnUpdate();
    EXPECT_EQ(button->GetGlowAlpha(), 255);
    Frame();
    int glowDraws = 0;
    for (const Drawn& d : drawn)
        glowDraws += d.image == "glow" && d.alpha == 255;
    EXPECT_EQ(glowDraws, 1);
}

TEST_F(Button, InflateMarginWidensTheHitArea)
{
    auto* button = AddButton();
    button->SetInflateMargin(10);
    // Margin 10 turns (100, 100, 150, 120) into (90, 90, 160, 130), so (159, 129) is still inside
    // and x = 89 is not.
    Frame();
    EXPECT_EQ(button->GetOwnDrawnRect(), (QGRect{90, 90, 160, 130}));
    Press(91, 91);
    Release(159, 129);
    EXPECT_EQ(log, Strings{"command 40"});
    log.clear();
    Click(89, 100);
    EXPECT_EQ(log, Strings{});

    // Nothing drawn stays nothing to click.
    auto* empty = Add(new CQGButtonLayer(99, 4, 0, false), 500, 500);
    empty->SetInflateMargin(10);
    Frame();
    EXPECT_EQ(empty->GetOwnDrawnRect(), QGRect{});
}

TEST_F(Button, OverlappingButtonIsDrawnLastWhileHovered)
{
    auto* button = AddButton();
    button->SetOverlapsOthers(true);
    MoveTo(110, 110);
    EXPECT_TRUE(button->IsDrawnLast());
    MoveTo(400, 400);
    EXPECT_FALSE(button->IsDrawnLast());
}

TEST_F(Button, RotatedLabelTurnsAboutItsPoint)
{
    auto font = UniformFont(8, 12, 4);
    auto* button = AddButton();
    button->SetLabel("AB", font.get(), 25, 10, 2, 3, 255, 90);
    const CQGMatrix& m = button->GetLabelMatrix();
    // A quarter turn: the text's x axis runs down the screen, about the label point.
    CQGVector2 along = m.TransformPoint(1, 0);
    // The tolerance is needed because the cosine of 90 degrees does not come out as exactly 0 in
    // floating point.
    EXPECT_NEAR(along.x, 25, 1e-5);
    EXPECT_NEAR(along.y, 11, 1e-5);
    CQGVector2 centre = m.TransformPoint(0, 0);
    EXPECT_FLOAT_EQ(centre.x, 25);
    EXPECT_FLOAT_EQ(centre.y, 10);
}

TEST_F(Button, GlowingLabelIsRenderedOnceIntoTwoPictures)
{
    auto font = UniformFont(8, 12, 4);
    AddImage(0, 64, 64, "glyphs");
    auto* button = AddButton();
    // The pictures need both a glow and a label; a glow set first is kept until SetLabel supplies
    // the text.
    button->SetLabelGlow(0xFFCC00, 3, 2);
    EXPECT_EQ(button->GetLabelImage(), nullptr); // no label yet
    button->SetLabel("OK", font.get(), 25, 10, 2, 2, 90, 0);
    ASSERT_NE(button->GetLabelImage(), nullptr);
    ASSERT_NE(button->GetLabelGlowImage(), nullptr);
    const int width = button->GetLabelImage()->GetWidth(), height = button->GetLabelImage()->GetHeight();
    EXPECT_EQ(width, font->MeasureWidth("OK") + font->widthTrim);
    EXPECT_EQ(height, 12);
    // Size 3 adds a border on each side, so the glow picture is 2 * 3 = 6 larger both ways and
    // starts 3 further left and up.
    EXPECT_EQ(button->GetLabelGlowImage()->GetWidth(), width + 6);
    EXPECT_EQ(button->GetLabelGlowImage()->GetHeight(), height + 6);
    // Both pictures are centred on the label point.
    EXPECT_FLOAT_EQ(button->GetLabelMatrix().tx(), static_cast<float>(25 - width / 2));
    EXPECT_FLOAT_EQ(button->GetLabelMatrix().ty(), 4);
    EXPECT_FLOAT_EQ(button->GetLabelGlowMatrix().tx(), static_cast<float>(25 - width / 2 - 3));
    EXPECT_FLOAT_EQ(button->GetLabelGlowMatrix().ty(), 1);

    // Frames draw the cached pictures, never glyphs: normal the label, hover the glow, and
    // pressed the glow moved by the pressed offset.
    auto pictures = [this] {
        std::vector<std::string> seen;
        for (const Drawn& d : drawn)
            if (d.image != "strip")
                seen.push_back(d.image + " " + std::to_string(d.x) + "," + std::to_string(d.y) + " " +
                               std::to_string(d.alpha));
        return seen;
    };
    const std::string labelAt = std::to_string(100 + 25 - width / 2) + ",104";
    const std::string glowAt = std::to_string(100 + 25 - width / 2 - 3) + ",101";
    const std::string pressedGlowAt = std::to_string(100 + 25 - width / 2 - 1) + ",103";
    Frame();
    EXPECT_EQ(pictures(), std::vector<std::string>{"offscreen " + labelAt + " 255"});
    MoveTo(110, 110);
    EXPECT_EQ(pictures(), std::vector<std::string>{"offscreen " + glowAt + " 255"});
    Press(110, 110);
    EXPECT_EQ(pictures(), std::vector<std::string>{"offscreen " + pressedGlowAt + " 255"});
    Release(110, 110);
    button->SetEnabled(false);
    Frame();
    EXPECT_EQ(pictures(), std::vector<std::string>{"offscreen " + labelAt + " 90"});

    // A glow too wide for any picture leaves the label without one.
    button->SetLabelGlow(0xFFCC00, INT32_MAX, 2);
    ASSERT_NE(button->GetLabelImage(), nullptr);
    EXPECT_EQ(button->GetLabelGlowImage(), nullptr);

    button->SetLabelGlow(0, 0, 0);
    EXPECT_EQ(button->GetLabelImage(), nullptr);
    EXPECT_EQ(button->GetLabelGlowImage(), nullptr);
}
