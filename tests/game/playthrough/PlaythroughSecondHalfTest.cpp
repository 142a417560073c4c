// The scripted playthrough's second half: the game started again over the folder the first half
// left at its save point, played on from the study through the conservatory, the library, the
// gallery's chart and safe, the boathouse, the window's skip and the finale, to the credits and
// what a player does after the story. It quits and starts again once more on the way, after the
// tablet's word search was left half done.
#include "Playthrough.h"

#include <map>
#include <set>

#include "engine/layers/CQGListBoxLayer.h"
#include "engine/layers/CQGSliderLayer.h"
#include "game/content/CHighScoreData.h"
#include "game/content/CUserListData.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/SceneCodes.h"
#include "game/puzzles/CAddonColoringPuzzle.h"
#include "game/puzzles/CAddonHieroglyph.h"
#include "game/puzzles/CAddonSafecracker.h"
#include "game/puzzles/CAddonSmallLogic.h"
#include "game/puzzles/CAddonStarPathPuzzle.h"
#include "game/puzzles/CAddonTileFlip.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/menus/CGameMenuScreen.h"
#include "game/screens/menus/CGamePauseScreen.h"
#include "game/screens/menus/CHelpDlg.h"
#include "game/screens/menus/CHighScoreDlg.h"
#include "game/screens/map_journal/CJournalLayer.h"
#include "game/screens/map_journal/CJournalScreen.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/menus/CMoreGamesScreen.h"
#include "game/screens/menus/COptionsDlg.h"
#include "game/screens/menus/CPostStoryDlg.h"
#include "game/screens/menus/CQuickSceneJumpDlg.h"
#include "game/screens/adventure/CSkipRechargeButton.h"
#include "game/screens/story/CStoryWinScreen.h"
#include "game/screens/menus/CUserListDlg.h"
#include "game/screens/menus/CUserNameDlg.h"
#include "tests/game/puzzles/PuzzleSolutions.h"
#include "tests/game/puzzles/WordSearchBoard.h"

namespace {

// Plays on from the saved profile with small helpers that pair an action with the check that it
// worked, so most failures show at the click that caused them. Puzzles are reached by const
// reference: the steps may read a layout or a solution, but change it only through input. The
// test's steps run in order and lean on each other, as paints and clocks gathered early are spent
// at the window and in the finale. As in the first half, code after a failed check counts on Fail
// not returning.
class SecondHalf : public PlaythroughSecondHalf {
protected:
    // The screen on top, once its fade-in is over.
    template <class Screen>
    Screen* ExpectTop(const char* what, int ms = 3000)
    {
        Screen* screen = ExpectScreen<Screen>(what, ms);
        Wait(500);
        return screen;
    }
    // The main menu's Play, into the current player's scene (or the question after the story).
    void Play()
    {
        // The longer wait leaves room for a game that has only just started. Where Play leads is
        // left to the caller to check: the study or the library while the story runs, and a
        // question once it is over.
        ExpectTop<CMenuScreen>("the main menu", 15000);
        ClickOn("BTN_MAIN_STORY");
    }
    // A zoom view closed by a click outside its frame.
    void CloseZoom()
    {
        CGameAdventureScreen* screen = AdventureScreen();
        // An id of -1 means that no zoom view is open. Testing this first matters, because
        // otherwise the click at the left edge would reach the scene and the check after it would
        // pass without anything having closed.
        if (!screen || screen->m_sceneLayer->GetOpenPopupId() == -1)
            Fail("no zoom view is open (" + TopScreenText() + ")");
        ClickAt(20, 400);
        Wait(800);
        if (screen->m_sceneLayer->GetOpenPopupId() != -1)
            Fail("the zoom view stays open");
    }
    // A journal entry collected: clicked, it arrives and waits, and a click sends it on.
    void Collect(const std::string& name)
    {
        ClickOn(name);
        CollectJournalItem();
        // This fits only entries whose state is their own name with _TAKEN added, as OSA_CATALOGUE
        // gives OSA_CATALOGUE_TAKEN. Letters that end in _READ need their own check.
        ExpectState(name + "_TAKEN", "TRUE");
    }
    // A close-up's reward clicked up and flown into the bar.
    void Take(const std::string& reward, const std::string& item)
    {
        ClickOn(reward);
        Wait(1500);
        ExpectHas(item);
    }
    // The scene's puzzle, read only, to learn its layout.
    template <class T>
    const T& PuzzleOf(const std::string& code) const
    {
        // The lookup gives null when the scene has no puzzle of type T. The reference belongs to
        // the scene shown now, so a step that comes back to a scene asks for it again instead of
        // keeping the old one.
        const T* puzzle = Puzzle<T>();
        if (!puzzle)
            Fail("no puzzle in " + code + " (" + TopScreenText() + ")");
        return *puzzle;
    }
    static std::string Numbered(const char* format, int n)
    {
        char name[64];
        // The format must hold exactly one integer placeholder: "BPJ_DOT%d_MASK" with 14 gives
        // "BPJ_DOT14_MASK". A result longer than 63 characters would be cut off, not written past
        // the buffer.
        std::snprintf(name, sizeof name, format, n);
        return name;
    }
    // A word of the tablet marked by a click on its first and its last letter.
    void MarkWord(const CAddonHieroglyph& tablet, const CQGString& word)
    {
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        // FindWord fills in the column and row of the word's two ends, and Cell turns each into a
        // screen point. The number of found words is noted before the clicks and must grow by
        // exactly one, so marking a word that is already found would fail.
        if (!FindWord(*tablet.GetWordGrid(), word, c0, r0, c1, r1))
            Fail(std::string("the word ") + word.c_str() + " is not on the tablet");
        const size_t before = tablet.GetFoundWords().size();
        for (const QGPoint p : {Cell(c0, r0), Cell(c1, r1)})
            ClickAt(p.x, p.y);
        Wait(300);
        if (tablet.GetFoundWords().size() != before + 1)
            Fail(std::string("the word ") + word.c_str() + " is not taken");
    }
    CGameAdventureScreen& Scene()
    {
        // Use this where a missing adventure scene is an error. AdventureScreen itself can give
        // null, for instance while a dialog is on top, and the failure then names the screen that
        // is there.
        CGameAdventureScreen* screen = AdventureScreen();
        if (!screen)
            Fail("no adventure scene on top (" + TopScreenText() + ")");
        return *screen;
    }
    int HeldItem() { return Scene().m_sceneLayer->GetHeldItem(); }
};

} // namespace

// Needs the folder of a finished first half. From there the script brings the sundial and the
// pocket watch, and gathers the other four clocks on the way. The three paints come from the
// planter, the logic grid and the coin box. Leaving out one of these steps therefore shows only at
// the window or in the finale.
TEST_F(SecondHalf, FromTheStudyToTheStorysEndAndAfter)
{
    Step("start again at the first half's save point", [&] {
        MakeGame();
        // The list is looked for after the game is made but before it runs. Later on, a list
        // written by the running game could hide that the first half left none.
        if (!fs::exists(SaveFile("list.usr")))
            Fail("the first half left no player list in " + root.string());
        RunGame();
        Play();
        ExpectScene("PAB", 8000);
        Wait(1500);
        ExpectHas("INV_FERRYTOKEN");
        ExpectHas("INV_BOXKEY");
        ExpectState("PAB_DIARY_READ", "TRUE");
    });

    Step("8 OSA: the tile floor", [&] {
        ClickExit("BMB");
        ExpectScene("BMB");
        Wait(1000);
        ClickExit("OSA");
        ExpectScene("OSA");
        Wait(1500);
        ClickOn("OSA_FLOOR");
        Wait(1500);
        for (int i = 0; i < CAddonTileFlip::kTiles; ++i)
            if (CAddonTileFlip::kTargetBlack[i]) {
                ClickOn("OSA_T" + std::to_string(i) + "_WHITE");
                Wait(100);
            }
        ExpectState("OSA_PUZZLE_COMPLETED", "TRUE");
        Wait(1000);
        Take("OSA_HOLLOW", "INV_HOURGLASS");
        // The zoom has to go before the catalogue is clicked, as that lies in the scene and not in
        // the close-up.
        CloseZoom();
        Collect("OSA_CATALOGUE");
    });

    Step("8 TSB: the planter's handles", [&] {
        ClickExit("TSB");
        ExpectScene("TSB");
        Wait(1500);
        // In an order that never leaves a handle over one still to be turned.
        const std::pair<const char*, float> turns[] = {
            {"TSB_HANDLE1a", 22.2f},  {"TSB_HANDLE2a", 79.7f},  {"TSB_HANDLE3a", 94.5f},  {"TSB_HANDLE4a", 172.1f},
            {"TSB_HANDLE1b", 192.2f}, {"TSB_HANDLE2b", 249.1f}, {"TSB_HANDLE3b", 297.3f}, {"TSB_HANDLE4b", 318.8f}};
        // Each handle is set once, to the angle where it must end. The list takes the four a
        // handles and then the four b handles, with angles rising from 22.2 to 318.8 degrees.
        // Sorting it by handle number would break the order that keeps the handles clear of each
        // other.
        for (const auto& [handle, angle] : turns)
            TurnTo(handle, angle);
        ExpectState("TSB_DIVIDEPUZZLE_COMPLETED", "TRUE");
        Take("TSB_PAINT", "INV_REDPAINT");
        ClickExit("DOWN");
        ExpectScene("OSA");
    });

    Step("8 WAF: the window needs paint", [&] {
        ClickExit("WAF");
        ExpectScene("WAF");
        Wait(1500);
        // The same pane is clickable only after all three paints are in; the later visit checks
        // that it has become ACTIVE_POINT. This early visit makes sure that the game refuses it
        // with a text.
        ClickOn("WAF_1_MASK");
        ExpectText("The panes need paint first.");
        ClickExit("DOWN");
        ExpectScene("OSA");
    });

    Step("9 OSC: two finds, then away and back", [&] {
        ClickExit("OSB");
        ExpectScene("OSB");
        Wait(1500);
        ClickExit("OSC");
        ExpectHog("OSC");
        Wait(3000);
        int found = 0;
        // The test for two finds stands first, so FindObjectsNamed, which clicks in the scene, is
        // not called again once both are made. The strikes are then counted from a freshly read
        // list, because the one in this loop dates from before the clicks.
        for (const FindListEntry& entry : FindList())
            if (found < 2 && !entry.struckOut && FindObjectsNamed(entry.name))
                ++found;
        Wait(1000);
        int struck = 0;
        for (const FindListEntry& entry : FindList())
            struck += entry.struckOut;
        if (struck != 2)
            Fail(std::to_string(struck) + " entries are struck out, want 2");
        ClickAt(512, 740); // the panel's way back
        ExpectScene("OSB");
        Wait(1500); // the nook's screen closes behind the library's fade-in
        // Leaving the nook with its list unfinished must write a file named after the scene's
        // index. On the way back the two strikes have to return from it, and the check further
        // down expects the file to be gone again.
        ExpectFile("<n>_A" + std::to_string(GetSceneIndex("OSC")) + ".sav");
        ClickExit("OSC");
        ExpectHog("OSC");
        Wait(3000);
        struck = 0;
        for (const FindListEntry& entry : FindList())
            struck += entry.struckOut;
        if (struck != 2)
            Fail("back in the nook, " + std::to_string(struck) + " entries are struck out, want 2");
        ExpectFile("<n>_A" + std::to_string(GetSceneIndex("OSC")) + ".sav", false);
        // This object lies in a close-up, so it is found on its own before FindAll works through
        // the rest of the list.
        FindInPopup("OSC_BOXOPENER");
        Wait(3500);
        FindAll();
        ExpectScene("OSB", 10000);
        Wait(2500);
        ExpectHas("INV_KETTLE");
        ExpectState("OSC_SOLVED", "1");
    });

    Step("9 OSD: the tablet's movie", [&] {
        ClickExit("OSD");
        ExpectScene("OSD");
        Wait(1500);
        // The movie may have begun on arrival, and then the state is already TRUE and a click
        // would be one too many. When it ends the game goes back to the library by itself, which
        // is why no exit is clicked here.
        if (Profile().GetState(Id("OSD_SHOW_MOVIE1")) != STATE_TRUE)
            ClickOn("OSD_TABLET_MASK");
        ExpectState("OSD_SHOW_MOVIE1", "TRUE");
        ExpectScene("OSB", 10000);
        Wait(1500);
    });

    Step("9 OSB: the kettle's steam and the desk lock", [&] {
        Use("INV_KETTLE", "OSB_WINDOW");
        ExpectState("OSB_STEAM787", "VISIBLE");
        ClickOn("OSB_DESK");
        Wait(1500);
        const int combination[3] = {2, 5, 8};
        // The tumblers get 2, 5 and 8 clicks, 15 in all, counted from where they stand when the
        // desk is first opened.
        for (int n = 1; n <= 3; ++n)
            for (int i = 0; i < combination[n - 1]; ++i) {
                ClickOn(Numbered("OSB_COMTUMBLER%d", n));
                Wait(150); // a turned tumbler is half-way round for a moment
            }
        ExpectState("OSB_COMBINATION_LOCK_COMPLETED", "TRUE");
        Wait(1000);
        Take("OSB_SCROLL", "INV_SCROLL");
        // The kettle must be gone from two places: its state in the profile and its slot in the
        // bar, where -1 means no slot. Testing only one would miss a bar that no longer agrees
        // with the profile.
        if (Profile().GetState(Id("INV_KETTLE")) == INVENTORY || Scene().m_inventoryBar->FindSlot(Id("INV_KETTLE")) != -1)
            Fail("the kettle is still in the bar");
        CloseZoom();
        Collect("OSB_PAINTING");
        Collect("OSB_POSTCARD");
    });

    Step("9 OSD: two words, then away", [&] {
        ClickExit("OSD");
        ExpectScene("OSD");
        Wait(1500);
        ClickOn("OSD_TABLET_MASK");
        ExpectText("Its words need a key.");
        Use("INV_SCROLL", "OSD_TABLET_MASK");
        ExpectState("OSD_CLUES", "VISIBLE");
        Wait(1500);
        const auto& tablet = PuzzleOf<CAddonHieroglyph>("OSD");
        if (!tablet.GetWordGrid())
            Fail("the tablet has no words");
        // The words are copied from the grid in their placed order, and the found words are kept
        // as indexes into that order. Marking entries 0 and 1 leaves entries 2 to 5 for the visit
        // after the restart.
        const std::vector<CQGString> words = tablet.GetWordGrid()->GetPlacedWords();
        if (words.size() != 6)
            Fail(std::to_string(words.size()) + " words on the tablet, want 6");
        MarkWord(tablet, words[0]);
        MarkWord(tablet, words[1]);
        ClickExit("DOWN");
        ExpectScene("OSB");
        Wait(1500);
        ExpectFile("<n>_A" + std::to_string(GetSceneIndex("OSD")) + ".sav");
    });

    Step("quit at the library and start again", [&] {
        Wait(1000);
        // The game is closed before the platform under it stops, and the platform is up again
        // before the new game starts. Everything checked from here on has therefore come from the
        // disk, including the half-done tablet.
        CloseGame();
        StopPlatform();
        BootPlatform();
        StartGame();
        Play();
        ExpectScene("OSB", 8000);
        Wait(1500);
        ExpectHas("INV_HOURGLASS");
        ExpectHas("INV_REDPAINT");
    });

    Step("9 OSD: the other four words and the star chart", [&] {
        ClickExit("OSD");
        ExpectScene("OSD");
        Wait(1500);
        const auto& tablet = PuzzleOf<CAddonHieroglyph>("OSD");
        if (tablet.GetFoundWords().size() != 2)
            Fail(std::to_string(tablet.GetFoundWords().size()) + " words found on the way back, want 2");
        const std::vector<CQGString> words = tablet.GetWordGrid()->GetPlacedWords();
        // The set is copied because MarkWord makes the tablet's own set grow while the loop runs.
        // The copy keeps to what was found before the restart, so with 0 and 1 in it exactly the
        // other four words are marked.
        std::set<int32_t> found = tablet.GetFoundWords();
        for (size_t i = 0; i < words.size(); ++i)
            if (!found.count(static_cast<int32_t>(i)))
                MarkWord(tablet, words[i]);
        ExpectState("OSD_PUZZLE_COMPLETED", "TRUE");
        Wait(8000);
        Take("OSD_STARCHART", "INV_STARCHART");
        ClickExit("DOWN");
        ExpectScene("OSB");
    });

    Step("9 SYD: the logic grid", [&] {
        ClickExit("SYD");
        ExpectScene("SYD");
        Wait(1500);
        const auto& logic = PuzzleOf<CAddonSmallLogic>("SYD");
        const int left = logic.GetGrid()->m_left, top = logic.GetGrid()->m_top;
        int clicks = 0;
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 9; ++column)
                for (int i = 0; i < CAddonSmallLogic::SolutionMark(column, row); ++i, ++clicks)
                    ClickAt(left + 20 * column + 10, top + 20 * row + 10);
        if (clicks != 90)
            Fail(std::to_string(clicks) + " clicks for the grid, want 90");
        ExpectState("SYD_LOGICPUZZLE_COMPLETED", "TRUE");
        Take("SYD_PAINT", "INV_YELLOWPAINT");
        ClickExit("DOWN");
        ExpectScene("OSB");
    });

    Step("9 the journal and the in-game menu", [&] {
        Wait(1000);
        ClickOn("BTN_JOURNAL");
        CJournalScreen* journal = ExpectTop<CJournalScreen>("the journal");
        const int page = journal->m_journalLayer->GetCurrentPage();
        ClickOn("BTN_RIGHTARROW");
        Wait(500);
        // Only a change of page is asked for, not a certain number. It needs a journal with a page
        // to the right of the one it opens on, which the entries gathered so far provide.
        if (journal->m_journalLayer->GetCurrentPage() == page)
            Fail("the journal's page does not turn");
        ClickOn("BTN_CLOSE");
        ExpectScene("OSB");
        Wait(500);

        // Help, high scores and options each close straight to the library and not to the menu
        // they were opened from. That is why the menu is opened anew for each of its buttons.
        ClickOn("BTN_MENU_PAUSE");
        ExpectTop<CGameMenuScreen>("the in-game menu");
        ClickOn("BTN_INSTRUCTIONS");
        ExpectTop<CHelpDlg>("the help");
        ClickOn("BTN_RIGHTARROW");
        ClickOn("BTN_RIGHTARROW");
        ClickOn("BTN_CLOSE");
        ExpectScene("OSB");
        Wait(500);

        ClickOn("BTN_MENU_PAUSE");
        ExpectTop<CGameMenuScreen>("the in-game menu");
        ClickOn("BTN_HIGHSCORES");
        CHighScoreDlg* scores = ExpectTop<CHighScoreDlg>("the high scores");
        if (scores->m_listBox->GetCount() != 10)
            Fail(std::to_string(scores->m_listBox->GetCount()) + " rows of high scores, want 10");
        ClickOn("BTN_CLOSE");
        ExpectScene("OSB");
        Wait(500);

        ClickOn("BTN_MENU_PAUSE");
        ExpectTop<CGameMenuScreen>("the in-game menu");
        ClickOn("BTN_OPTIONS");
        COptionsDlg* options = ExpectTop<COptionsDlg>("the options");
        auto* slider = dynamic_cast<CQGSliderLayer*>(options->m_layer->FindChild(SLIDER_MUSIC));
        if (!slider)
            Fail("no music slider");
        const int before = g_settings.musicVolume;
        const QGRect knob = slider->GetKnob()->GetDrawnRect();
        // The knob is taken 4 pixels inside its left edge at half height and let go 60 pixels left
        // of that edge, a pull of 64 pixels. A knob already at its left end would not move, so
        // this relies on the music not being turned all the way down before.
        Drag(knob.left + 4, (knob.top + knob.bottom) / 2, knob.left - 60, (knob.top + knob.bottom) / 2);
        if (g_settings.musicVolume == before)
            Fail("the music slider does not move");
        ClickOn("BTN_OK");
        ExpectScene("OSB");
        Wait(500);

        ClickOn("BTN_MENU_PAUSE");
        ExpectTop<CGameMenuScreen>("the in-game menu");
        ClickOn("BTN_CONTINUE");
        ExpectScene("OSB");
        Wait(500);
    });

    Step("10 BPJ: the star chart", [&] {
        TravelTo("BP");
        ExpectScene("BPG", 8000);
        Wait(1500);
        ClickExit("BPJ");
        ExpectScene("BPJ");
        Wait(1500);
        Use("INV_STARCHART", "BPJ_FRAME");
        ExpectState("BPJ_CHART", "VISIBLE");
        Wait(300);
        // A stroke that gets stuck at dot 1 starts over.
        for (int dot : {1, 4, 2, 3, 5, 1})
            ClickOn(Numbered("BPJ_DOT%d_MASK", dot));
        Wait(500);
        ExpectState("BPJ_LINE5", "INVISIBLE");
        for (int dot : {14, 5, 1, 4, 2, 3, 5, 7, 9, 11, 13, 10, 12, 9, 14, 6, 8, 14, 15, 16, 19, 22, 15, 20, 17, 21, 18, 15})
            ClickOn(Numbered("BPJ_DOT%d_MASK", dot));
        ExpectState("BPJ_STARPATHPUZZLE_COMPLETED", "TRUE");
        Wait(1500);
        ExpectHas("INV_HEARTGEAR");
        ClickExit("DOWN");
        ExpectScene("BPG");
    });

    Step("10 BPI: the wall safe", [&] {
        Wait(1000);
        ClickExit("BPI");
        ExpectScene("BPI");
        Wait(1500);
        const std::vector<int> order = ReadTheDoor(PuzzleOf<CAddonSafecracker>("BPI"));
        if (order.size() != 20)
            Fail("the door's labels make a path of " + std::to_string(order.size()) + " presses, want 20");
        for (int button : order)
            ClickOn("BPI_BTN" +
                    (button == CAddonSafecracker::kOpenButton ? std::string("OPEN") : std::to_string(button + 1)) + "_MASK");
        ExpectState("BPI_SAFECRACKERPUZZLE_COMPLETE", "TRUE");
        Wait(1000);
        Take("BPI_CLOCK", "INV_DIGITALCLOCK");
        ClickExit("DOWN");
        ExpectScene("BPG");
    });

    Step("11 SJB: the boat shelves and the bar's arrows", [&] {
        Wait(1000);
        TravelTo("SJ");
        ExpectScene("SJA", 8000);
        Wait(1500);
        ClickExit("SJB");
        ExpectHog("SJB");
        Wait(3000);
        FindAll();
        ExpectScene("SJA", 10000);
        Wait(2500);
        ExpectHas("INV_OILCAN");
        CGameAdventureUILayer& bar = *Scene().m_inventoryBar;
        // The eleven are the five items brought from the first half plus the hourglass, red paint,
        // yellow paint, heart gear, digital clock and oil can. Collecting or spending an item
        // earlier or later in the script changes this number and the scrolling tested below.
        if (bar.CountItems() != 11)
            Fail(std::to_string(bar.CountItems()) + " items in the bar, want 11");
        MovePointer(512, 760);
        Wait(1000);
        // The bar scrolled to show the oil can land in its eleventh cell: the left arrow takes
        // it back a cell, the right one forward again.
        const auto enabled = [&](const char* arrow) {
            CQGLayer* button = Widget(arrow);
            // A missing button counts as not enabled. That lets the tests below ask for exactly
            // one working arrow at each end of the bar's travel, which runs only from 0 to 1 with
            // eleven items and ten cells in view.
            return button && button->IsVisibleAndEnabled();
        };
        if (bar.GetScroll() != 1 || !enabled("BTN_LEFTARROW") || enabled("BTN_RIGHTARROW"))
            Fail("the bar is scrolled to " + std::to_string(bar.GetScroll()) + ", want 1 with only its left arrow enabled");
        ClickOn("BTN_LEFTARROW");
        Wait(500);
        if (bar.GetScroll() != 0 || !enabled("BTN_RIGHTARROW") || enabled("BTN_LEFTARROW"))
            Fail("after the left arrow the bar is scrolled to " + std::to_string(bar.GetScroll()) + ", want 0");
        ClickOn("BTN_RIGHTARROW");
        Wait(500);
        if (bar.GetScroll() != 1)
            Fail("the right arrow does not scroll the bar back");
    });

    Step("11 SJC: the prow's rings", [&] {
        ClickExit("SJC");
        ExpectScene("SJC");
        Wait(1500);
        Use("INV_OILCAN", "SJC_HINGE");
        ExpectState("SJC_WOODPUZZLEPIECE1", "ACTIVE_ROTATE");
        const std::pair<const char*, float> rings[] = {{"SJC_WOODPUZZLEPIECE1", 170},
                                                       {"SJC_WOODPUZZLEPIECE2", 128},
                                                       {"SJC_WOODPUZZLEPIECE3", 85},
                                                       {"SJC_WOODPUZZLEPIECE4", 42}};
        for (const auto& [ring, radius] : rings)
            TurnTo(ring, 0, radius);
        ExpectState("SJC_DISCPUZZLE_COMPLETE", "TRUE");
        // The rings settle, and when they have the carving shows.
        ExpectText("Carved beneath: 3 1 4.", 3000);
        ClickExit("DOWN");
        ExpectScene("SJA");
    });

    Step("11 SJA: the locker's keypad", [&] {
        Wait(1000);
        ClickOn("SJA_KEYPAD");
        Wait(1500);
        // These are the three digits carved under the rings. Each dial gets as many clicks as its
        // digit, so they must still stand at their starting values.
        const int code[3] = {3, 1, 4};
        for (int n = 1; n <= 3; ++n)
            for (int i = 0; i < code[n - 1]; ++i)
                ClickOn(Numbered("SJA_PADDIAL%dB", n));
        ExpectState("SJA_COMBINATION_LOCK_COMPLETED", "TRUE");
        Wait(1500);
        Take("SJA_LOCKER", "INV_PENDULUMCLOCK");
    });

    Step("11 GTD: the ferryman's coins", [&] {
        ClickExit("GTD");
        ExpectScene("GTD");
        Wait(1500);
        Use("INV_BOXKEY", "GTD_LID");
        ExpectState("GTD_COINFLIPPUZZLE_STARTED", "TRUE");
        // This is a sequence and not a set: coins 2, 4 and 6 come twice, and there are ten clicks
        // for seven coins.
        for (int n : {1, 3, 2, 4, 6, 2, 4, 5, 6, 7})
            ClickOn(Numbered("GTD_COIN%d_MASK", n));
        ExpectState("GTD_COINFLIPPUZZLE_COMPLETED", "TRUE");
        Take("GTD_PAINT", "INV_BLUEPAINT");
        ClickExit("DOWN");
        ExpectScene("SJA");
        Wait(1000);
        Collect("SJA_POSTCARD");
        Collect("SJA_TIDETABLE");
    });

    Step("11 the pause on focus loss", [&] {
        headless::InjectFocus(g_app->m_gameWnd->m_hwnd, false);
        Wait(300);
        // The focus is given back before the pause screen is looked for, so the pause must outlast
        // the return of the window and wait for a click. Having the scene on top afterwards is not
        // enough; IsActive shows that it runs again.
        headless::InjectFocus(g_app->m_gameWnd->m_hwnd, true);
        ExpectTop<CGamePauseScreen>("the pause screen");
        ClickAt(300, 300);
        ExpectScene("SJA");
        Wait(600);
        if (!Scene().IsActive())
            Fail("the boathouse does not play on after the pause");
    });

    Step("11 the ferry back to the conservatory", [&] {
        Use("INV_FERRYTOKEN", "SJA_BELLROPE");
        ExpectTop<CQuickSceneJumpDlg>("the quick-jump question");
        // The token is spent as soon as the question appears, so answering no does not bring it
        // back. From then on a plain click on the rope asks again, and the second round needs no
        // item.
        ExpectState("INV_FERRYTOKEN", "UTILIZED");
        ClickOn("BTN_NO");
        ExpectScene("SJA");
        Wait(500);
        ClickOn("SJA_BELLROPE");
        ExpectTop<CQuickSceneJumpDlg>("the quick-jump question");
        ClickOn("BTN_YES");
        ExpectScene("OSA", 8000);
        Wait(1500);
    });

    Step("12 WAF: painted a little, then skipped", [&] {
        ClickExit("WAF");
        ExpectScene("WAF");
        Wait(1500);
        for (const char* paint : {"INV_REDPAINT", "INV_YELLOWPAINT", "INV_BLUEPAINT"}) {
            // The three paints are used at one and the same spot, and each must be spent before
            // the panes take clicks. Only then can a colour be picked from its can.
            UseAt(paint, 600, 620);
            ExpectState(paint, "UTILIZED");
        }
        ExpectState("WAF_1_MASK", "ACTIVE_POINT");
        ClickOn("WAF_REDCAN_MASK");
        ExpectState("WAF_REDCANGLOW", "VISIBLE");
        int painted = 0;
        for (int n = 1; n <= CAddonColoringPuzzle::kRegions && painted < 2; ++n)
            if (CAddonColoringPuzzle::kStoredColouring[n - 1] == 1) {
                ClickOn("WAF_" + std::to_string(n) + "_MASK");
                ExpectState("WAF_RED" + std::to_string(n), "VISIBLE");
                ++painted;
            }
        ClickOn("WAF_LATCH_MASK");
        Wait(500);
        CSkipRechargeButton* skip = Scene().m_buttonLayer->m_skipButton;
        // The button recharges at its own pace, so it is asked every 5 seconds, at most 36 times,
        // which makes the 180 seconds. If it is ready at once, nothing is waited for.
        for (int t = 0; t < 180000 && skip->IsRecharging(); t += 5000)
            WaitInSteps(5000, 250);
        if (skip->IsRecharging())
            Fail("the skip button is not charged after 180 s");
        Wait(500);
        const int32_t played = Profile().GetPlaySeconds();
        ClickOn("BTN_SKIP");
        ExpectTop<CConfirmDlg>("the skip question");
        ClickOn("BTN_YES");
        ExpectScene("WAF");
        Wait(500);
        ExpectState("WAF_FINISHED", "TRUE");
        ExpectState("WAF_SKIPPED", "TRUE");
        // Skipping is paid for in play time, exactly 1800 seconds: 4000 before would be 5800
        // after. The first value is therefore read before the skip button is clicked.
        if (Profile().GetPlaySeconds() != played + 1800)
            Fail("play time is " + std::to_string(Profile().GetPlaySeconds()) + " s, want " +
                 std::to_string(played + 1800));
        Wait(2000);
        Take("WAF_CLOCK", "INV_MECHANICALCLOCK");
    });

    Step("13 the finale", [&] {
        ClickExit("DOWN");
        ExpectScene("OSA");
        Wait(1000);
        TravelTo("BP");
        ExpectScene("BPG", 8000);
        Wait(1500);
        ClickOn("BPG_DRAWERPUZZLE_MASK");
        ExpectState("BPG_DRW", "VISIBLE");
        const char* const clocks[6] = {"INV_SUNDIAL",       "INV_HOURGLASS",       "INV_POCKETWATCH",
                                       "INV_PENDULUMCLOCK", "INV_MECHANICALCLOCK", "INV_DIGITALCLOCK"};
        for (int n = 1; n <= 6; ++n) {
            // On the closed drawer, which opens and leaves the clock in the hand, then into it.
            Use(clocks[n - 1], Numbered("BPG_DRWDRAWER%d_MASK", n));
            if (HeldItem() != Id(clocks[n - 1]))
                Fail(std::string(clocks[n - 1]) + " is not in the hand at its open drawer");
            ClickOn(Numbered("BPG_DRWOPENDRAWER%d", n));
            Wait(300);
        }
        ExpectState("BPG_CLOCK_PUZZLE_COMPLETED", "TRUE");
        Wait(1000);

        // The winding key is tried first without the gear, to see it refused but not lost. It
        // stays in the hand, and a click on an empty spot sends it back to the bar. Only with the
        // gear in place does the same move end the story.
        Use("INV_WINDINGKEY", "BPG_HEARTWOOD");
        ExpectText("Not without its heart.");
        if (HeldItem() != Id("INV_WINDINGKEY"))
            Fail("the winding key is not kept in the hand");
        ClickAt(900, 120);
        Wait(1000);
        if (HeldItem() != -1)
            Fail("the winding key does not fly back");
        ExpectHas("INV_WINDINGKEY");

        Use("INV_HEARTGEAR", "BPG_HEARTWOOD");
        ExpectState("BPG_GEAR_IN", "TRUE");
        Wait(500);
        Use("INV_WINDINGKEY", "BPG_HEARTWOOD");
        ExpectTop<CStoryWinScreen>("the story's end", 15000);
        ExpectState("ID_STORY_COMPLETED", "TRUE");
        ExpectFile("highscores.dat");
        bool row = false;
        for (const CStoryScoreRow& each : GetHighScores()->GetStoryRows())
            row |= each.name == CQGString("Tess");
        if (!row)
            Fail("no story row of Tess in the high scores");
        CUserListData list;
        // A fresh list is loaded from the folder, so the mark is looked for in the file and not in
        // the list that the running game holds.
        list.Load();
        if (!list.GetGameCompleted())
            Fail("list.usr does not mark the game completed");
        // A full journal is the reason for the earlier postcards, paintings, tide table and
        // catalogue. A collecting step left out anywhere in the two halves shows up here.
        if (GetJournalPercent(Profile()) != 100)
            Fail("the journal is " + std::to_string(GetJournalPercent(Profile())) + " % complete, want 100");
        Wait(3000);
        ClickAt(512, 384);
        ExpectTop<CMenuScreen>("the main menu", 8000);
    });

    Step("14 after the story", [&] {
        Play();
        ExpectTop<CPostStoryDlg>("the question after the story");
        ClickOn("BTN_YES");
        ExpectScene("BPG", 8000);
        Wait(1500);
        ClickOn("BTN_MENU_PAUSE");
        ExpectTop<CGameMenuScreen>("the in-game menu");
        ClickOn("BTN_MAINMENU");
        ExpectTop<CConfirmDlg>("the question before the main menu");
        ClickOn("BTN_YES");
        ExpectTop<CMenuScreen>("the main menu", 8000);

        ClickOn("BTN_MAIN_CHANGE_NAME");
        CUserListDlg* players = ExpectTop<CUserListDlg>("the player list");
        ClickOn("BTN_NEW");
        ExpectTop<CUserNameDlg>("the new-player dialog");
        Type("Robin");
        ClickOn("BTN_OK");
        // The list is fetched anew each time it comes back on top, as the pointer from before the
        // other dialog need not point to the same screen.
        players = ExpectTop<CUserListDlg>("the player list");
        if (GetUserList()->GetEntries().size() != 2)
            Fail(std::to_string(GetUserList()->GetEntries().size()) + " players, want Tess and Robin");
        // Robin chosen in the list, then deleted.
        players->m_listBox->SetSelection(1);
        ClickOn("BTN_DELETE");
        ExpectTop<CConfirmDlg>("the question before deleting");
        ClickOn("BTN_YES");
        players = ExpectTop<CUserListDlg>("the player list");
        if (GetUserList()->GetEntries().size() != 1)
            Fail("Robin is not deleted");
        // With Robin gone, Tess is the only row, at index 0, and is chosen explicitly. The
        // comparison of states that follows is about her profile, so the current player is checked
        // by name too.
        players->m_listBox->SetSelection(0);
        ClickOn("BTN_OK");
        ExpectTop<CMenuScreen>("the main menu");
        if (Profile().GetName() != CQGString("Tess"))
            Fail(std::string("the player is ") + Profile().GetName().c_str() + ", want Tess");

        ClickOn("BTN_MORE_GAMES");
        ExpectTop<CMoreGamesScreen>("the more-games screen");
        ClickOn("BTN_CLOSE");
        ExpectTop<CMenuScreen>("the main menu");

        // By name: ids are handed out afresh in every run.
        const auto named = [] {
            std::map<std::string, int32_t> states;
            for (const auto& [id, value] : Profile().GetStates())
                states[GetIdName(id).c_str()] = value;
            return states;
        };
        // The copy is taken before the game quits, since the comparison needs the old states after
        // the profile that held them has been taken down.
        const std::map<std::string, int32_t> states = named();
        // Pressed and released by hand: the release ends the program's loop.
        const QGPoint quit = CentreOf("BTN_QUIT");
        const QGWindowHandle window = g_app->m_gameWnd->m_hwnd;
        MovePointer(quit.x, quit.y);
        Wait(50);
        headless::InjectMouseButton(window, 1, true, quit.x, quit.y);
        Wait(50);
        headless::InjectMouseButton(window, 1, false, quit.x, quit.y);
        // Pump comes back false once the program's loop has ended; true after 5 seconds means that
        // the game is still running. Only after that are the game, its object and the platform
        // taken down, in this order.
        if (Pump(5000))
            Fail("the game does not quit");
        g_app->Shutdown();
        game.reset();
        StopPlatform();
        BootPlatform();
        StartGame();
        ExpectTop<CMenuScreen>("the main menu");
        ExpectFile("<n>.usr");
        std::string changed;
        const std::map<std::string, int32_t> read = named();
        // This pass finds states that were lost or came back with another value, and the next one
        // finds states that were not there before. Either alone would miss a kind of change. All
        // differences are gathered into one message, such as a name with "VISIBLE -> none", so one
        // run shows them together.
        for (const auto& [name, value] : states)
            if (!read.count(name) || read.at(name) != value)
                changed += " " + name + " " + StateText(value) + " -> " +
                           (read.count(name) ? StateText(read.at(name)) : std::string("none"));
        for (const auto& [name, value] : read)
            if (!states.count(name))
                changed += " " + name + " none -> " + StateText(value);
        if (!changed.empty())
            Fail("the profile reads back with other states:" + changed);
        ExpectState("ID_STORY_COMPLETED", "TRUE");
        CloseGame();
    });
}
