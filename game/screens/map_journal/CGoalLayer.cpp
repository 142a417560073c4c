/*
 * Lists the goals and questions available to the player and lets one question at a time unfold its
 * answer. BuildList evaluates the conditions once and keeps pointers into the goals content,
 * together with the answer chosen for each question. Draw lays the list out from the scroll
 * position and records the clickable rows as it goes; clicks and the cursor are tested against
 * those rows. The answer itself belongs to an animation effect, which Draw only positions. The
 * scroll range has to be recomputed whenever the list or the unfolded answer changes.
 */
#include "game/screens/map_journal/CGoalLayer.h"

#include <algorithm>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGLayerItem.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGScrollBarLayer.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLGoals.h"
#include "game/content/GameContent.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/LayerGroupItem.h"

namespace {

// Where the parts of the list start, and how far down a wrapped text may run.
constexpr int kGoalX = 30;
constexpr int kIconX = 70;
constexpr int kIconDy = 5;
constexpr int kQuestionX = 85;
constexpr int kAnswerX = 90;
constexpr int kWrapHeight = 1000;
// The scroll bar's value-changed event.
constexpr int kScrollValueChanged = 2;

bool IsEmpty(const QGRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give an inverted result, which IsEmpty catches: rows 90 to 110
// against a band from 120 to 400 give top 120 and bottom 110.
QGRect Intersect(const QGRect& a, const QGRect& b)
{
    return QGRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

} // namespace

void CGoalLayer::OnCreate()
{
    if (auto* bar = dynamic_cast<CQGScrollBarLayer*>(FindChild(ID_GOAL_SCROLLBAR))) {
        m_scrollBar = bar;
        bar->SetNotifyTarget(false, true, 0);
        m_listClip = QGRect{0, bar->GetBarRect().top, 1024, bar->GetBarRect().bottom};
        m_textWidth = bar->GetBarRect().left;
    }
    m_answerEffect = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_GOAL_ANSWER));
    if (m_answerEffect)
        m_answerEffect->SetClipRect(&m_listClip);

    // The fonts and the text width from the scroll bar must be in place before BuildList, which
    // measures the wrapped texts to set the scroll range.
    if (CQGDisplay* display = GetHost() ? GetHost()->GetDisplay() : nullptr) {
        m_goalFont = display->GetFont(FONT_LOCATION);
        m_questionFont = display->GetFont(FONT_MAIN_CHANGE_PLAYER);
    }
    m_goals = GetGameContent<CXMLGoals>(kGoalsPath);
    if (m_goals)
        BuildList(*m_goals);
    else
        UpdateScrollRange();
}

void CGoalLayer::BuildList(const CXMLGoals& goals)
{
    // The list, the answers and m_expanded are all tied to the previous build, so they are dropped
    // together and the running answer is stopped.
    m_list.clear();
    m_shownAnswers.clear();
    m_expanded = nullptr;
    if (m_answerEffect)
        m_answerEffect->Stop();
    if (CUserData* user = GetUserData()) {
        const CQGConditionContext context = user->GetConditionContext();
        for (const auto& goal : goals.GetGoals()) {
            if (!goal->IsAvailable(context))
                continue;
            ListedGoal listed{goal.get(), {}};
            for (const auto& question : goal->questions) {
                if (!question->IsAvailable(context))
                    continue;
                listed.questions.push_back(question.get());
                // The first answer whose condition holds wins, so their order in the content
                // matters. A question with none stays listed but gets no entry in m_shownAnswers.
                for (const auto& answer : question->answers)
                    if (answer->condition.Holds(context)) {
                        m_shownAnswers[question.get()] = answer.get();
                        break;
                    }
            }
            // A goal without an available question is still listed, as its text alone.
            m_list.push_back(std::move(listed));
        }
    }
    UpdateScrollRange();
    m_scrollPosition = 0;
    if (m_scrollBar)
        m_scrollBar->SetPosition(0);
}

void CGoalLayer::OnActivate()
{
    if (!GetHost())
        return;
    // Once in each list, however often the layer is activated.
    GetHost()->AddMouseMoveLayer(this);
    GetHost()->AddMouseButtonLayer(this);
}

void CGoalLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t, intptr_t)
{
    if (senderId == ID_GOAL_SCROLLBAR && event == kScrollValueChanged) {
        // The low 16 bits carry the position, which counts lines and not pixels; Draw multiplies
        // it by kLineHeight.
        m_scrollPosition = static_cast<int>(arg1 & 0xFFFF);
        g_needsRedraw = true;
    }
}

const CAnswerData* CGoalLayer::GetShownAnswer(const CQuestionData* question) const
{
    const auto found = m_shownAnswers.find(question);
    return found == m_shownAnswers.end() ? nullptr : found->second;
}

// Measuring and drawing go through the same call, so both wrap alike. Returns the number of lines,
// or 0 without a font.
int CGoalLayer::WrappedLines(CQGImageText* font, int x, int y, const char* text, int width, bool draw)
{
    if (!font)
        return 0;
    CQGLayerTextTarget target(this);
    return font->DrawWrappedAt(&target, x, y, text, kLineHeight, width, kWrapHeight, !draw);
}

int CGoalLayer::AnswerLines() const
{
    if (!m_answerEffect || !m_expanded || !GetShownAnswer(m_expanded))
        return 0;
    // Rounds up to whole lines: with a line height of 20, a content height of 45 gives (45 + 19) /
    // 20 = 3. A negative height counts as 0.
    return (std::max(0, m_answerEffect->GetContentHeight()) + kLineHeight - 1) / kLineHeight;
}

// The widths must match those in Draw, or the scroll range would no longer fit what is drawn.
int CGoalLayer::CountLines()
{
    int lines = 0;
    for (const ListedGoal& listed : m_list) {
        lines += WrappedLines(m_goalFont, kGoalX, 0, listed.goal->text.c_str(), m_textWidth - kGoalX, false);
        for (const CQuestionData* question : listed.questions)
            lines += WrappedLines(m_questionFont, kQuestionX, 0, question->text.c_str(), m_textWidth - kIconX, false);
    }
    return lines + AnswerLines();
}

void CGoalLayer::UpdateScrollRange()
{
    if (!m_scrollBar)
        return;
    // The bar's page is fixed; a band showing fewer lines than it still reaches the list's end.
    const int shown = std::max(1, (m_listClip.bottom - kListTop) / kLineHeight);
    // If the page were 10 lines and the band showed 8, 2 lines would be added to the count; a band
    // showing a page or more adds none.
    m_scrollBar->SetRange(CountLines() + std::max(0, CQGScrollBarLayer::kPage - shown));
}

void CGoalLayer::Draw()
{
    // Cleared before the early return too, so an empty list leaves no old rows to click.
    m_rows.clear();
    if (m_list.empty()) {
        DrawGroupMembers(*this, GRP_GOALS_EMPTY);
        return;
    }
    DrawGroupMembers(*this, GRP_GOALS_INSTRUCTIONS);
    SetClipRect(&m_listClip, true);
    // At scroll position 3 the list starts three line heights above kListTop, and the clip cuts
    // off what lies outside the band.
    int y = kListTop - m_scrollPosition * kLineHeight;
    for (const ListedGoal& listed : m_list) {
        y += kLineHeight * WrappedLines(m_goalFont, kGoalX, y, listed.goal->text.c_str(), m_textWidth - kGoalX, true);
        for (const CQuestionData* question : listed.questions) {
            const bool expanded = question == m_expanded;
            DrawImageById(expanded ? IMG_COLLAPSE_ICON : IMG_EXPAND_ICON, kIconX, y + kIconDy, nullptr, nullptr, 255,
                          nullptr);
            const int top = y;
            y += kLineHeight *
                 WrappedLines(m_questionFont, kQuestionX, y, question->text.c_str(), m_textWidth - kIconX, true);
            // A row scrolled out of the band is not there to be clicked.
            const QGRect row = Intersect(QGRect{kIconX, top, m_textWidth, y - 5}, m_listClip);
            if (!IsEmpty(row))
                m_rows.push_back(Row{row, question});
            if (expanded && m_answerEffect && GetShownAnswer(question)) {
                // The effect follows the scrolled list by being placed anew on each draw, and its
                // height pushes the following questions down.
                m_answerEffect->SetOffset(kAnswerX, y);
                y += m_answerEffect->GetContentHeight();
            }
        }
    }
    RestoreClipRect();
}

const CGoalLayer::Row* CGoalLayer::RowAt(int x, int y) const
{
    for (const Row& row : m_rows)
        if (x >= row.rect.left && x < row.rect.right && y >= row.rect.top && y < row.rect.bottom)
            return &row;
    return nullptr;
}

// A click on the open question closes it; one on another question replaces it, since m_expanded
// holds a single question.
bool CGoalLayer::OnLButtonDown(unsigned, int x, int y)
{
    const Row* row = RowAt(x, y);
    if (!row)
        return false;
    if (row->question == m_expanded) {
        m_expanded = nullptr;
        if (m_answerEffect)
            m_answerEffect->Stop();
    } else {
        m_expanded = row->question;
        if (m_answerEffect) {
            const CAnswerData* answer = GetShownAnswer(m_expanded);
            m_answerEffect->SetText(answer ? answer->text.c_str() : "");
            m_answerEffect->Start();
        }
    }
    // Comes after SetText and Start or Stop, because AnswerLines takes the effect's content height
    // into the range.
    UpdateScrollRange();
    UpdateCursor(x, y);
    g_needsRedraw = true;
    return true;
}

void CGoalLayer::OnMouseMove(unsigned, int x, int y) { UpdateCursor(x, y); }

// Tests against the rows of the last Draw. Over a row the cursor is a locked hand; elsewhere the
// host resets it.
void CGoalLayer::UpdateCursor(int x, int y)
{
    if (RowAt(x, y)) {
        SetCursorKind(CURSOR_HAND);
        if (GetHost()) {
            GetHost()->SetCursor(CURSOR_HAND);
            GetHost()->SetCursorLock(true);
        }
        return;
    }
    if (GetHost())
        GetHost()->ResetCursor();
    SetCursorKind(CURSOR_ARROW);
}
