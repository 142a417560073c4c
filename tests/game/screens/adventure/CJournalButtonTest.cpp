/*
 * Checks that the journal button lights up for a given time and draws its hover frame while lit.
 * The first test goes through the button layer that owns the button. The second puts a counting
 * button straight into the host and reads its counters after forced redraws.
 */
#include "game/screens/adventure/CJournalButton.h"

#include <memory>

#include "AdventureSceneFixture.h"
#include "engine/base/QGFrameFlags.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"

namespace {

class JournalButton : public AdventureSceneFixture {};

// Counts which frame the button draws.
class RecordingJournalButton : public CJournalButton {
public:
    using CJournalButton::CJournalButton;
    void DrawFrameNormal() override
    {
        // The base class still draws, so counting changes nothing in what the button does.
        ++normal;
        CJournalButton::DrawFrameNormal();
    }
    void DrawFrameHover() override
    {
        ++hover;
        CJournalButton::DrawFrameHover();
    }
    int normal = 0;
    int hover = 0;
};

} // namespace

TEST_F(JournalButton, TheBarsJournalButtonLightsUpForTheGivenTime)
{
    auto* bar = host->AddLayer(std::make_unique<CGameAdventureButtonLayer>("Data\\GameButtons.xml"));
    host->ActivateLayers(engine->GetGameTime());
    Frame(20);
    auto* button = dynamic_cast<CJournalButton*>(bar->FindChild(BTN_JOURNAL));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(bar->m_journalButton, button);
    EXPECT_FALSE(button->IsHighlighted());

    bar->SetJournalHighlight(750);
    // At 700 of 750 ms the button is still lit; 60 ms more pass the end, and the countdown stops
    // at 0, not below.
    Frames(700);
    EXPECT_TRUE(button->IsHighlighted());
    Frames(60);
    EXPECT_FALSE(button->IsHighlighted());
    EXPECT_EQ(button->m_highlightCountdown, 0);
}

TEST_F(JournalButton, WhileLitItDrawsItsHoverFrameInsteadOfTheNormalOne)
{
    const int32_t strip = Picture("IMG_TEST_JOURNAL_STRIP", 358, 44);
    auto* button = host->base->AddChild(std::make_unique<RecordingJournalButton>(strip, 4, 0), 832, 4);
    host->ActivateLayers(engine->GetGameTime());
    // A redraw is asked for before each counted frame, so that the counters do not depend on
    // something else having changed.
    g_needsRedraw = true;
    Frame(20);
    EXPECT_GT(button->normal, 0);
    EXPECT_EQ(button->hover, 0);

    button->Highlight(100);
    button->normal = 0;
    g_needsRedraw = true;
    Frame(20);
    EXPECT_GT(button->hover, 0);
    EXPECT_EQ(button->normal, 0);
    // The 100 ms of light are well over after this, so the normal frame has to be back.
    Frames(200);
    button->hover = 0;
    g_needsRedraw = true;
    Frame(20);
    EXPECT_EQ(button->hover, 0);
    EXPECT_GT(button->normal, 0);
}
