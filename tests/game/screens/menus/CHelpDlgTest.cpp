/*
 * Pages through the help dialog and checks which page shows and which arrows can be used. Pages
 * are added with AddPage before the dialog is pushed, and stepping then shows one page at a time
 * and stops at both ends. State condenses pages and arrows into one string, which the tests
 * compare after each step. Closing leaves no report on the host.
 */
#include "game/screens/menus/CHelpDlg.h"

#include "GameScreenFixture.h"
#include "engine/layers/CQGButtonLayer.h"

namespace {

class HelpDialog : public GameScreenFixture {
protected:
    CHelpDlg* Open(int pages)
    {
        // The index wraps with i % 3, so a count above three would reuse these files from the
        // start.
        const char* files[] = {"Data\\HelpAHowToPlay.xml", "Data\\HelpAHintCoin.xml", "Data\\HelpACursor.xml"};
        auto* dialog = new CHelpDlg;
        for (int i = 0; i < pages; ++i)
            EXPECT_TRUE(dialog->AddPage(files[i % 3]));
        PushDialog(dialog);
        return dialog;
    }
    void Press(CHelpDlg* dialog, CQGLayer* widget)
    {
        ASSERT_NE(widget, nullptr);
        // A click on a disabled arrow would do nothing and could pass unnoticed, so the press
        // insists on a usable widget first.
        ASSERT_TRUE(widget->IsVisibleAndEnabled());
        const QGPoint p = Centre(widget);
        Click(p.x, p.y);
        (void)dialog;
    }
    // Which pages show, and whether the arrows are enabled.
    static std::string State(const CHelpDlg* dialog)
    {
        // One mark for each page, then one for each arrow, with '-' for disabled. "X.. ->" means
        // the first of three pages shows, previous is disabled and next is enabled; "..X <-" is
        // the last page.
        std::string s;
        for (const CQGLayer* page : dialog->m_pages)
            s += page->IsVisible() ? 'X' : '.';
        s += dialog->m_previous->IsEnabled() ? " <" : " -";
        s += dialog->m_next->IsEnabled() ? ">" : "-";
        return s;
    }
};

} // namespace

TEST_F(HelpDialog, ArrowsStepBetweenTheFirstAndTheLastPageWithoutWrapping)
{
    CHelpDlg* dialog = Open(3);
    ASSERT_NE(dialog->m_previous, nullptr);
    ASSERT_NE(dialog->m_next, nullptr);
    EXPECT_EQ(State(dialog), "X.. ->");
    Press(dialog, dialog->m_next);
    EXPECT_EQ(State(dialog), ".X. <>");
    Press(dialog, dialog->m_next);
    EXPECT_EQ(State(dialog), "..X <-");
    // Sent as a command because Press would fail on the disabled arrow; true shows that it counts
    // as handled even when the page stays.
    EXPECT_TRUE(dialog->OnCommand(BTN_RIGHTARROW)); // at the end: nothing moves
    EXPECT_EQ(State(dialog), "..X <-");
    Press(dialog, dialog->m_previous);
    Press(dialog, dialog->m_previous);
    EXPECT_EQ(State(dialog), "X.. ->");
    // Every page sits where the background is.
    for (const CQGLayer* page : dialog->m_pages) {
        // Pages have to follow the background's position, or the text would stand beside its
        // frame.
        EXPECT_EQ(page->GetX(), dialog->m_background->GetX());
        EXPECT_EQ(page->GetY(), dialog->m_background->GetY());
    }
}

TEST_F(HelpDialog, OnePageDisablesBothArrowsAndCloseReturnsNoResult)
{
    CHelpDlg* dialog = Open(1);
    // A single page is both first and last, so both arrows are off.
    EXPECT_EQ(State(dialog), "X --");
    EXPECT_FALSE(dialog->OnCommand(BTN_YES));
    Press(dialog, dialog->m_background->FindChild(BTN_CLOSE));
    Frames(500);
    EXPECT_EQ(engine->GetScreenCount(), 1);
    EXPECT_TRUE(host->IsActive());
    EXPECT_TRUE(host->reports.empty());
}

TEST_F(HelpDialog, PagesPastTheTenthAreIgnored)
{
    auto* dialog = new CHelpDlg;
    for (int i = 0; i < CHelpDlg::kMaxPages; ++i)
        EXPECT_TRUE(dialog->AddPage("Data\\HelpAHowToPlay.xml"));
    EXPECT_FALSE(dialog->AddPage("Data\\HelpAHintCoin.xml"));
    EXPECT_EQ(dialog->GetPageCount(), CHelpDlg::kMaxPages);
    PushDialog(dialog);
    // Nineteen steps run past the end on purpose; the page index counts from 0 and stops at
    // kMaxPages - 1.
    for (int i = 1; i < 20; ++i)
        dialog->OnCommand(BTN_RIGHTARROW);
    EXPECT_EQ(dialog->GetCurrentPage(), CHelpDlg::kMaxPages - 1);
    // A dialog never shown still frees its pages (checked by the leak sanitizer).
    auto* unshown = new CHelpDlg;
    unshown->AddPage("Data\\HelpAHowToPlay.xml");
    delete unshown;
}

TEST_F(HelpDialog, TheHiddenObjectPagesReadToo)
{
    auto* dialog = new CHelpDlg;
    dialog->AddPage("Data\\HelpASHowToPlay.xml");
    dialog->AddPage("Data\\HelpASHintCoin.xml");
    PushDialog(dialog);
    // AddPage's results are not looked at above, so a page that could not be read shows up here as
    // null content.
    for (const CQGLayer* page : dialog->m_pages)
        EXPECT_NE(page->GetContent(), nullptr);
    EXPECT_EQ(State(dialog), "X. ->");
}
