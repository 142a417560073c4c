/*
 * Operands hold only ids, a kind or a constant; state is looked up in the context on each call, so
 * one tree can be evaluated against changing tables.
 */
#include "engine/condition/CConditionValue.h"

int32_t CConditionVar::GetValue(const CQGConditionContext& context) const
{
    return context.ReadVariable(m_nameId);
}

int32_t CConditionVar::GetGlobalValue(const CQGConditionContext&) const
{
    return m_nameId;
}

int32_t CConditionVarAttribute::GetValue(const CQGConditionContext& context) const
{
    return context.ReadAttribute(m_nameId, m_kind);
}

int32_t CConditionVarAttribute::GetGlobalValue(const CQGConditionContext&) const
{
    return 0;
}

int32_t CConditionGlobal::GetValue(const CQGConditionContext&) const
{
    // A comparison built by FinishCompare doesn't reach this, because a global on either side
    // selects global mode.
    return 0;
}

int32_t CConditionGlobal::GetGlobalValue(const CQGConditionContext& context) const
{
    return context.ReadGlobal(m_nameId);
}

int32_t CConditionConst::GetValue(const CQGConditionContext&) const
{
    return m_value;
}

int32_t CConditionConst::GetGlobalValue(const CQGConditionContext&) const
{
    return m_value;
}
