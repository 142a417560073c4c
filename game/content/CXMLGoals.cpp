/*
 * Builds a tree of goals, questions and answers from XML in one pass and tells whether a goal or a
 * question has anything to offer. Load creates each record on the heap, fills in its text and
 * condition, and moves it into its parent's vector once its own children are read, so document
 * order is kept. The availability checks run down the same tree against the context passed in.
 * They store no result, so the answer follows the context from call to call.
 */
#include "game/content/CXMLGoals.h"

#include "engine/layers/CQGGlobalContent.h"
#include "game/content/ContentInclude.h"


namespace {

CQGString ReadText(const CQGXMLElement& element)
{
    return CQGString(ReadDisplayText(element, nullptr, nullptr));
}

} // namespace

CAnswerData::CAnswerData() = default;
CAnswerData::~CAnswerData() = default;
CQuestionData::CQuestionData() = default;
CQuestionData::~CQuestionData() = default;
CGoalData::CGoalData() = default;
CGoalData::~CGoalData() = default;

bool CQuestionData::IsAvailable(const CQGConditionContext& context) const
{
    if (!condition.Holds(context))
        return false;
    // Without answers the loop finds nothing, so such a question is unavailable even when its own
    // condition holds.
    for (const auto& answer : answers)
        if (answer->condition.Holds(context))
            return true;
    return false;
}

bool CGoalData::IsAvailable(const CQGConditionContext& context) const
{
    if (!condition.Holds(context))
        return false;
    // The first available question settles it: with two questions, the first having only failing
    // answers and the second one that holds, the second makes the goal available.
    for (const auto& question : questions)
        if (question->IsAvailable(context))
            return true;
    return false;
}

CXMLGoals::CXMLGoals() : CQGXMLBase("Goals") {}

CXMLGoals::~CXMLGoals() = default;

bool CXMLGoals::Load(const CQGXMLElement& root)
{
    if (!IsElementNamed(root, "Goals"))
        return true;
    for (int g = 0; g < root.GetChildCount(); ++g) {
        const CQGXMLElement goalElement = root.GetChild(g);
        if (!IsElementNamed(goalElement, "Goal"))
            continue;
        auto goal = std::make_unique<CGoalData>();
        goal->text = ReadText(goalElement);
        goal->condition = CContentCondition::Read(goalElement, "Goals");
        const char* display = goalElement.GetAttribute("DisplayWhenActivated");
        // Only the word "false", in any case, turns the flag off; an absent attribute or another
        // value such as "0" leaves it on.
        goal->displayWhenActivated = display == nullptr || strcasecmp(display, "false") != 0;
        for (int q = 0; q < goalElement.GetChildCount(); ++q) {
            const CQGXMLElement questionElement = goalElement.GetChild(q);
            if (!IsElementNamed(questionElement, "Question"))
                continue;
            auto question = std::make_unique<CQuestionData>();
            question->text = ReadText(questionElement);
            question->condition = CContentCondition::Read(questionElement, "Goals");
            for (int a = 0; a < questionElement.GetChildCount(); ++a) {
                const CQGXMLElement answerElement = questionElement.GetChild(a);
                if (!IsElementNamed(answerElement, "Answer"))
                    continue;
                auto answer = std::make_unique<CAnswerData>();
                answer->text = ReadText(answerElement);
                answer->condition = CContentCondition::Read(answerElement, "Goals");
                question->answers.push_back(std::move(answer));
            }
            goal->questions.push_back(std::move(question));
        }
        // Appends without clearing, so a second Load on the same object adds to the goals already
        // held.
        m_goals.push_back(std::move(goal));
    }
    return true;
}
