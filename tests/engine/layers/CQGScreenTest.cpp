/*
 * Checks how a screen fades, dims while inactive, moves the focus round its text entries and
 * passes commands on. Where a test needs layers it adds LogLayers to its own BareScreen, then
 * compares what the fixture collected in log and draws. Times are handed to StepFade and
 * engine->Update as plain numbers, so the results don't depend on a real clock.
 */
#include <memory>
#include "LayerFixture.h"

#include "engine/layers/CQGTextEntryLayer.h"

using Strings = std::vector<std::string>;

class Screen : public LayerFixture {};

TEST_F(Screen, FadeInRoundsWithMulDivAndEndsOnce)
{
    BareScreen screen;
    screen.StartFadeIn(425, 0);
    // Starts as true so that the check after the loop proves StepFade wrote false: the end of a
    // fade-in must not report a closed screen.
    bool closed = true;
    EXPECT_TRUE(screen.StepFade(1000, closed)); // only takes the start
    // Alpha is t * 255 / 425 rounded to the nearest: 212 gives 127.2, so 127, while 213 gives
    // 127.8, so 128. Truncation would fail at 213. At 424 the fade still runs; 425 ends it.
    struct Step {
        int t, alpha;
        bool fading;
    } steps[] = {{212, 127, true}, {213, 128, true}, {424, 254, true}, {425, 255, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(screen.StepFade(1000 + s.t, closed), s.fading) << s.t;
        EXPECT_EQ(screen.GetFadeAlpha(), s.alpha) << s.t;
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(screen.GetFadeState(), CQGScreen::FADE_NONE);
    EXPECT_EQ(screen.fadeInDone, 1);
}

TEST_F(Screen, FadeOutReportsClosedAtTheFirstStepPastTheDuration)
{
    BareScreen screen;
    screen.StartFadeOut(425, 0);
    bool closed = false;
    EXPECT_TRUE(screen.StepFade(0, closed)); // only takes the start
    EXPECT_TRUE(screen.StepFade(424, closed));
    // One of 425 units is left, 0.6 in alpha, which rounds up to 1; the screen is not yet fully
    // dark one step before the end.
    EXPECT_EQ(screen.GetFadeAlpha(), 1);
    EXPECT_FALSE(screen.StepFade(425, closed));
    EXPECT_TRUE(closed);
    EXPECT_EQ(screen.GetFadeAlpha(), 0);
}

TEST_F(Screen, DeactivationDimsDisablesTheLayersAndIsNotRepeated)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"));
    // The first argument is the dim flag and the second the active state. Deactivating sets the
    // dim alpha to 28 at once, and the frame below adds 10.
    screen.SetActive(true, false);
    EXPECT_FALSE(screen.IsActive());
    EXPECT_EQ(screen.GetDimAlpha(), 28);
    engine->Update(0, 30); // the engine dims it a step a frame
    EXPECT_EQ(screen.GetDimAlpha(), 38);
    EXPECT_FALSE(layer->IsParentEnabled());
    EXPECT_TRUE(layer->IsClockPaused());
    EXPECT_TRUE(engine->Inspect().mouseRedispatch);

    screen.SetActive(false, false); // same active value: not even the dim flag changes
    EXPECT_TRUE(screen.DimsWhenInactive());
    screen.SetActive(false, true);
    EXPECT_TRUE(layer->IsParentEnabled());
    EXPECT_FALSE(layer->IsClockPaused());
    engine->Update(0, 30); // active again: the engine lets it go
    EXPECT_EQ(screen.GetDimAlpha(), 38);
}

TEST_F(Screen, InactiveScreenDimsOnlyWhatItsLayersDrew)
{
    BareScreen screen;
    auto* layer = AddTop(screen, new LogLayer(log, "a"), 100, 50);
    screen.SetActive(true, false);
    // Added to the 28 that SetActive set, this gives the fill alpha of 90 expected below.
    screen.RaiseDimAlpha(62); // as the engine's frames raise it

    screen.Render();
    EXPECT_TRUE(draws.empty()); // nothing drawn, nothing dimmed

    layer->drawRect = QGRect{0, 0, 20, 10};
    screen.Render();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].what, "clear");
    EXPECT_EQ(draws[1].what, "fill");
    // The layer's own rect (0, 0, 20, 10) moved by its position (100, 50): the dimming covers just
    // what was drawn, not the whole screen.
    EXPECT_EQ(draws[1].rect, (QGRect{100, 50, 120, 60}));
    EXPECT_EQ(draws[1].alpha, 90);
    screen.SetActive(false, true);
    engine->Update(0, 0); // the engine forgets the screen before it goes
}

// Takes its text in the constructor, so the text is already there when the entry joins a layer and
// may receive the focus; the selection then spans all of it.
class Entry : public CQGTextEntryLayer {
public:
    explicit Entry(const char* text) { SetText(text); }
};

TEST_F(Screen, FocusRingWrapsBothWaysAndStartsOnTheFirstEntry)
{
    BareScreen screen;
    auto* root = AddTop(screen, new LogLayer(log, "root"));
    Entry* entries[3] = {root->AddTextEntryChild(std::make_unique<Entry>("hello"), 0, 0),
                         root->AddTextEntryChild(std::make_unique<Entry>(""), 0, 0),
                         root->AddTextEntryChild(std::make_unique<Entry>("xy"), 0, 0)};
    // Joining the ring first is enough to get the focus, with no call to SetFocus. The five
    // letters of "hello" are selected and the caret stands at their end.
    EXPECT_TRUE(entries[0]->HasFocus());
    EXPECT_EQ(entries[0]->GetSelectionStart(), 0);
    EXPECT_EQ(entries[0]->GetSelectionEnd(), 5);
    EXPECT_EQ(entries[0]->GetCaret(), 5);

    // The steps build on each other from index 0: back wraps to 2, forward wraps to 0, then 1, 2
    // and 0 again.
    struct Step {
        bool next;
        int focused;
    } steps[] = {{false, 2}, {true, 0}, {true, 1}, {true, 2}, {true, 0}};
    for (const Step& s : steps) {
        s.next ? screen.FocusNext() : screen.FocusPrevious();
        EXPECT_EQ(screen.GetFocusedIndex(), s.focused);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(entries[i]->HasFocus(), i == s.focused);
    }

    // An inactive screen ignores focus moves, so the index stays at 0 where the last step left it.
    screen.SetActive(false, false);
    screen.FocusNext();
    EXPECT_EQ(screen.GetFocusedIndex(), 0);
}

TEST_F(Screen, RingOfOneKeepsTheFocusAndDestroyedLayersLeaveNoIndex)
{
    BareScreen screen;
    auto* root = AddTop(screen, new LogLayer(log, "root"));
    // The plain pointer is kept for the checks, as the unique_ptr gives the ownership away on the
    // next line.
    auto* only = new Entry("a");
    root->AddTextEntryChild(std::unique_ptr<Entry>(only), 0, 0);
    screen.FocusNext();
    EXPECT_TRUE(only->HasFocus());

    screen.DestroyLayers();
    EXPECT_EQ(screen.GetFocusedIndex(), -1);
    EXPECT_TRUE(screen.GetFocusRing().empty());
    // A new ring starts with its first entry focused again.
    auto* again = AddTop(screen, new LogLayer(log, "again"));
    auto* first = new Entry("b");
    again->AddTextEntryChild(std::unique_ptr<Entry>(first), 0, 0);
    EXPECT_TRUE(first->HasFocus());
    EXPECT_EQ(screen.GetFocusedIndex(), 0);
}

TEST_F(Screen, EntryTornDownOnItsOwnLeavesTheRing)
{
    BareScreen screen;
    auto* root = AddTop(screen, new LogLayer(log, "root"));
    auto* a = new Entry("a");
    auto* b = new Entry("b");
    root->AddTextEntryChild(std::unique_ptr<Entry>(a), 0, 0);
    root->AddTextEntryChild(std::unique_ptr<Entry>(b), 0, 0);
    // The deletion is deferred, so a frame is rendered before the ring is checked. The removed
    // entry was the focused one; the remaining entry moves down to index 0.
    root->DeleteChildLater(a);
    root->Render();
    ASSERT_EQ(screen.GetFocusRing().size(), 1u);
    EXPECT_EQ(screen.GetFocusRing()[0], b);
    screen.FocusNext(); // one entry: nothing moves, nothing freed is read
    EXPECT_EQ(screen.GetFocusedIndex(), 0);
}

TEST_F(Screen, CommandsReachTheScreenThenShownCommandLayersNewestFirst)
{
    BareScreen screen;
    auto* older = AddTop(screen, new LogLayer(log, "older"));
    auto* hidden = AddTop(screen, new LogLayer(log, "hidden"));
    auto* newer = AddTop(screen, new LogLayer(log, "newer"));
    for (LogLayer* l : {older, hidden, newer})
        screen.RegisterCommandLayer(l);
    // A registered layer is skipped while it is hidden, unless SetOnlyWhenShown(false) lifts that
    // rule further down.
    hidden->SetVisible(false);
    log.clear();

    EXPECT_FALSE(screen.DispatchCommand(5));
    EXPECT_EQ(log, (Strings{"newer command 5", "older command 5"}));

    log.clear();
    hidden->SetOnlyWhenShown(false);
    // A layer that handles the command ends the round, so older layers don't see command 6 and
    // DispatchCommand returns true.
    newer->handles = true;
    EXPECT_TRUE(screen.DispatchCommand(6));
    EXPECT_EQ(log, (Strings{"newer command 6"}));
    newer->handles = false;
    log.clear();
    screen.DispatchCommand(7);
    EXPECT_EQ(log, (Strings{"newer command 7", "hidden command 7", "older command 7"}));
}
