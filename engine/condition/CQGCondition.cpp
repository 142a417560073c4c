/*
 * Evaluates a condition tree by recursion: logical nodes combine their children's results, and
 * comparisons reduce two operands to a truth value.
 */
#include "engine/condition/CQGCondition.h"

bool CNotCondition::Evaluate(const CQGConditionContext& context) const
{
    return !m_child->Evaluate(context);
}

bool CAndCondition::Evaluate(const CQGConditionContext& context) const
{
    return m_left->Evaluate(context) && m_right->Evaluate(context);
}

bool COrCondition::Evaluate(const CQGConditionContext& context) const
{
    return m_left->Evaluate(context) || m_right->Evaluate(context);
}

bool CCompareCondition::Evaluate(const CQGConditionContext& context) const
{
    // One mode serves both sides. If a global holds 7 and the plain name opposite has id 7, global
    // mode finds them equal, whatever state that name has in the table.
    int32_t a = m_globalMode ? m_left->GetGlobalValue(context) : m_left->GetValue(context);
    int32_t b = m_globalMode ? m_right->GetGlobalValue(context) : m_right->GetValue(context);
    switch (m_op) {
    case COMPARE_EQUAL: return a == b;
    case COMPARE_NOT_EQUAL: return a != b;
    case COMPARE_LESS: return a < b;
    case COMPARE_GREATER: return a > b;
    case COMPARE_LESS_EQUAL: return a <= b;
    case COMPARE_GREATER_EQUAL: return a >= b;
    default: return false;
    }
}
