// The goals screen over the demo's layer file: which goals and questions it lists, opening and
// closing answers, and a long list of wrapped texts scrolled to its end.
#include "game/screens/map_journal/CGoalLayer.h"

#include <memory>
#include <string>

#include "DemoContentFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGScrollBarLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLGoals.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/map_journal/CGoalScreen.h"

namespace {

// Pushes the goals screen as a dialog and drives its layer, either with the demo's goals or with
// goals parsed from a string by List. The layer's list and its expanded question are pointers into
// the CXMLGoals it was built from, so the fixture owns the parsed set for the length of the test.
class GoalsScreen : public DemoContentFixture {
protected:
    // Has to come before the other helpers: they reach the layer through screen, which is null
    // until it has been set here.
    CGoalLayer* Open()
    {
        screen = new CGoalScreen;
        PushDialog(screen);
        EXPECT_EQ(engine->GetTopScreen(), screen);
        return screen->m_goalLayer;
    }
    // Goals read from the body of a Goals element, listed in place of the content's.
    void List(const std::string& body)
    {
        goals = std::make_unique<CXMLGoals>();
        CQGXMLParseResult result;
        const std::string text = "<Goals>" + body + "</Goals>";
        // The parse writes result while Load's argument is evaluated, so the error can be checked
        // only afterwards. An error of 0 rules out that a typo in a test's XML passes for a goal
        // rightly left out.
        EXPECT_TRUE(goals->Load(CQGXMLElement::ParseDocument(text.c_str(), &result)));
        EXPECT_EQ(result.error, 0);
        // The layer now points into goals. A second List in one test would free the set those
        // pointers refer to before the list is rebuilt.
        screen->m_goalLayer->BuildList(*goals);
        Frame(20);
    }
    // Flattens the two levels into one vector in listed order. Questions get two leading spaces,
    // so one comparison checks the order and also which entries are goals and which are questions.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> texts;
        for (const CGoalLayer::ListedGoal& listed : screen->m_goalLayer->m_list) {
            texts.push_back(listed.goal->text.c_str());
            for (const CQuestionData* question : listed.questions)
                texts.push_back(std::string("  ") + question->text.c_str());
        }
        return texts;
    }
    // A click at a point of the goal layer.
    void ClickAt(int x, int y)
    {
        // Row rectangles are relative to the layer while Click takes screen coordinates, so the
        // layer's origin is added.
        const QGPoint origin = screen->m_goalLayer->GetScreenPosition();
        Click(origin.x + x, origin.y + y);
    }
    void ClickRow(size_t index)
    {
        // The rectangle is read afresh for each click, because opening or closing an answer moves
        // the rows below it. at() throws on a missing row, for instance one scrolled out of the
        // band. A row from 605 to 630 is clicked at y = 617.
        const QGRect r = screen->m_goalLayer->m_rows.at(index).rect;
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    CGoalScreen* screen = nullptr;
    std::unique_ptr<CXMLGoals> goals;
};

TEST_F(GoalsScreen, ListsTheOpenGoalsWithTheirAvailableQuestionsAndMarksThemSeen)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    CGoalLayer* layer = Open();
    // Opening the screen is enough to set this state; no goal has to be clicked.
    EXPECT_EQ(profile->GetState(ID_GOALS_HINT), STATE_TRUE);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Bring back the power", "  How do I open the fuse box?",
                                                  "  Where are the fuses?", "Fill the journal",
                                                  "  What is missing?"}));
    // Rows are made for questions alone: the five listed entries hold two goal texts, which leaves
    // three clickable rows.
    ASSERT_EQ(layer->m_rows.size(), 3u);
    // The answer is chosen from the current states when asked for, so the same question can give
    // another text later.
    EXPECT_STREQ(layer->GetShownAnswer(layer->m_list[0].questions[0])->text.c_str(), "A key hides in a coat pocket.");
    // Once the fuse box is open the same question has its other answer.
    Set("BMB_FUSEBOX_OPEN", STATE_TRUE);
    // Rebuilt from the content's own goals, so index 0 still names the fuse box question.
    layer->BuildList(*layer->m_goals);
    EXPECT_STREQ(layer->GetShownAnswer(layer->m_list[0].questions[0])->text.c_str(),
                 "Fit four fuses, then turn the wires.");
}

TEST_F(GoalsScreen, AGoalOrQuestionWithoutAnAnswerToGiveIsLeftOut)
{
    Open();
    // X is never set, so each X == TRUE condition fails. That covers a closed question, an open
    // question whose single answer is closed, a goal with no questions and a goal closed by its
    // own condition. Just the pair "Shown" and "Asked" has an answer to give.
    List(R"(<Goal Display="Shown"><Question Display="Asked"><Answer Display="Yes"/></Question>
              <Question Display="Closed" Condition="X == TRUE"><Answer Display="No"/></Question>
              <Question Display="Silent"><Answer Display="No" Condition="X == TRUE"/></Question></Goal>
            <Goal Display="No questions"/>
            <Goal Display="Later" Condition="X == TRUE"><Question Display="Q"><Answer Display="A"/></Question></Goal>)");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Shown", "  Asked"}));
}

TEST_F(GoalsScreen, WithNothingOpenOnlyTheNoticeShowsAndNothingIsClickable)
{
    CGoalLayer* layer = Open();
    // An empty Goals element is still valid XML, so the list is built normally and comes out with
    // no entries.
    List("");
    EXPECT_TRUE(layer->m_list.empty());
    EXPECT_TRUE(layer->m_rows.empty());
    ClickAt(300, 120);
    EXPECT_EQ(layer->m_expanded, nullptr);
}

TEST_F(GoalsScreen, AClickOpensAnAnswerUnderItsQuestionAnotherMovesItAndASecondClosesIt)
{
    Set("BMB_LETTER_READ", STATE_TRUE);
    CGoalLayer* layer = Open();
    ASSERT_NE(layer->m_answerEffect, nullptr);
    // The closed state is recorded first, as a count and a copied rectangle, because the rows and
    // the bar change with each click.
    const int closedRange = layer->m_scrollBar->GetCount();
    const QGRect secondRow = layer->m_rows.at(1).rect;

    ClickRow(0);
    // The layer remembers the open question, not the answer; which answer is shown follows from
    // the states.
    EXPECT_EQ(layer->m_expanded, layer->m_list[0].questions[0]);
    EXPECT_TRUE(layer->m_answerEffect->IsRunning());
    EXPECT_STREQ(layer->m_answerEffect->GetText().c_str(), "A key hides in a coat pocket.");
    // Lines are 30 apart and a row is 25 high, so 5 below the row's bottom is the start of the
    // next line. A row from 125 to 150 puts its answer at 155.
    EXPECT_EQ(layer->m_answerEffect->GetOffsetY(), layer->m_rows.at(0).rect.bottom + 5);
    EXPECT_GT(layer->m_scrollBar->GetCount(), closedRange);
    // The answer pushes the rows below it down.
    EXPECT_EQ(layer->m_rows.at(1).rect.top, secondRow.top + layer->m_answerEffect->GetContentHeight());

    ClickRow(1);
    EXPECT_EQ(layer->m_expanded, layer->m_list[0].questions[1]);
    EXPECT_STREQ(layer->m_answerEffect->GetText().c_str(), "One in the coat, three in the cloakroom.");
    // One answer is open at a time. The first has closed, and the new one lies below row 1, so
    // this row is back where it was with everything closed.
    EXPECT_EQ(layer->m_rows.at(1).rect.top, secondRow.top);

    // The same click that opened the answer closes it, and the bar must drop the lines the answer
    // had added.
    ClickRow(1);
    EXPECT_EQ(layer->m_expanded, nullptr);
    EXPECT_FALSE(layer->m_answerEffect->IsRunning());
    EXPECT_EQ(layer->m_scrollBar->GetCount(), closedRange);
}

TEST_F(GoalsScreen, ALongListOfWrappedGoalsScrollsToItsLastRow)
{
    CGoalLayer* layer = Open();
    const std::string longText =
        "Search every drawer, shelf and cupboard of the old house for the clockmaker's notes, which "
        "she hid before she went away, and bring them all to the gallery";
    std::string body;
    // Six goals with one question each: twelve entries, where each goal takes several lines.
    for (int i = 0; i < 6; ++i)
        body += "<Goal Display=\"" + longText + "\"><Question Display=\"Question " + std::to_string(i) +
                "\"><Answer Display=\"Answer\"/></Question></Goal>";
    List(body);
    // There is no image to draw to; the call serves for the line count it returns. Font, indent
    // and width have to agree with the layer's own layout, or the row positions expected below
    // would be wrong.
    const int goalLines = layer->m_goalFont->DrawWrappedAt(nullptr, 30, 0, longText.c_str(), 30,
                                                            layer->m_textWidth - 30, 1000, true);
    // With a single line nothing would wrap and the row position below would prove nothing about
    // wrapping.
    ASSERT_GE(goalLines, 2);
    // A wrapped goal pushes its question down by its lines.
    EXPECT_EQ(layer->m_rows.at(0).rect.top, CGoalLayer::kListTop + 30 * goalLines);
    // Twelve entries, but more lines than the band shows.
    const int lines = 6 * (goalLines + 1);
    // The band has room for (575 - 95) / 30 = 16 lines. With goals of two lines there are 6 * 3 =
    // 18, so the bar has somewhere to go.
    ASSERT_GT(lines, 16);

    CQGScrollBarLayer* bar = layer->m_scrollBar;
    bar->SetPosition(bar->MaxPosition());
    Frame(20);
    const QGRect band = layer->m_listClip;
    // The scroll position counts lines, not pixels or entries. With 18 lines and 16 visible the
    // end is at 2.
    EXPECT_EQ(layer->m_scrollPosition, lines - (band.bottom - CGoalLayer::kListTop) / 30);
    ASSERT_FALSE(layer->m_rows.empty());
    // A copy, since the click below opens an answer and the rows are laid out again.
    const CGoalLayer::Row last = layer->m_rows.back();
    EXPECT_EQ(last.question, layer->m_list.back().questions.back());
    EXPECT_LE(last.rect.bottom, band.bottom);
    ClickRow(layer->m_rows.size() - 1);
    EXPECT_EQ(layer->m_expanded, last.question);
    // The open answer adds its lines, so the bar brings it into view as well.
    EXPECT_GT(bar->GetCount(), lines);
}

TEST_F(GoalsScreen, OnlyRowsInsideTheListsBandTakeClicks)
{
    CGoalLayer* layer = Open();
    std::string body;
    for (int i = 0; i < 12; ++i)
        body += "<Goal Display=\"Goal " + std::to_string(i) + "\"><Question Display=\"Question " + std::to_string(i) +
                "\"><Answer Display=\"Answer\"/></Question></Goal>";
    List(body);
    const QGRect band = layer->m_listClip;
    ASSERT_EQ(band.bottom, 575);
    for (const CGoalLayer::Row& row : layer->m_rows) {
        EXPECT_GE(row.rect.top, band.top);
        EXPECT_LE(row.rect.bottom, band.bottom);
    }
    // Question 8 lies at 605 to 630, below the band but still on the panel.
    EXPECT_EQ(layer->m_rows.size(), 8u);
    ClickAt(200, 615);
    EXPECT_EQ(layer->m_expanded, nullptr);

    // Two lines down, question 0 lies above the band, over the instructions.
    layer->m_scrollBar->SetPosition(2);
    Frame(20);
    // Scrolling two lines moves question 0 up by 60, from 125 to 65, so its old row would span 65
    // to 90 and contain this point.
    ClickAt(200, 75);
    EXPECT_EQ(layer->m_expanded, nullptr);
    // This point is inside the band but on the text of goal 1, which now starts at 95. Goal texts
    // take no clicks.
    ClickAt(200, 100);
    EXPECT_EQ(layer->m_expanded, nullptr);
    // Rows are numbered from the first visible question, so row 0 is now the question of goal 1.
    ClickRow(0);
    EXPECT_EQ(layer->m_expanded, layer->m_list[1].questions[0]);
}

TEST_F(GoalsScreen, CloseGoesBackToTheScreenBelow)
{
    CGoalLayer* layer = Open();
    Press(layer, BTN_CLOSE);
    EXPECT_EQ(engine->GetTopScreen(), host);
    EXPECT_TRUE(host->IsActive());
}

} // namespace
