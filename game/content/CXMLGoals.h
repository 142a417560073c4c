#pragma once
// The goals, "Data\Goals.xml": goals in story order, each with questions the player may ask and
// each question with answers, every level guarded by an optional condition. A goal is available
// when its condition holds and one of its questions has an answer to give.
#include "engine/base/CQGString.h"
#include "engine/base/CQGXMLBase.h"
#include "engine/condition/CQGConditionContext.h"
#include "game/content/ContentCondition.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr const char* kGoalsPath = "Data\\Goals.xml";

struct CAnswerData {
    CAnswerData();
    ~CAnswerData();
    CQGString text;
    CContentCondition condition; // one that does not compile never holds
};

struct CQuestionData {
    CQuestionData();
    ~CQuestionData();
    // The condition is none or holds, and an answer has no condition or one that holds.
    bool IsAvailable(const CQGConditionContext& context) const;
    int32_t GetAnswerCount() const { return static_cast<int32_t>(answers.size()); }

    CQGString text;
    CContentCondition condition; // one that does not compile never holds
    std::vector<std::unique_ptr<CAnswerData>> answers;
};

struct CGoalData {
    CGoalData();
    ~CGoalData();
    // The condition is none or holds, and a question is available.
    bool IsAvailable(const CQGConditionContext& context) const;
    int32_t GetQuestionCount() const { return static_cast<int32_t>(questions.size()); }

    bool displayWhenActivated = true; // announced when it becomes available
    CQGString text;
    CContentCondition condition; // one that does not compile never holds
    std::vector<std::unique_ptr<CQuestionData>> questions;
};

class CXMLGoals : public CQGXMLBase {
public:
    CXMLGoals();
    ~CXMLGoals() override;

    // Reads the Goal children of a "Goals" root; any other root loads nothing. Always true.
    bool Load(const CQGXMLElement& root) override;

    const std::vector<std::unique_ptr<CGoalData>>& GetGoals() const { return m_goals; }

private:
    std::vector<std::unique_ptr<CGoalData>> m_goals;
};
