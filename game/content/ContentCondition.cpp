/*
 * Turns an element's Condition attribute into one of three cases, none, compiled or broken, and
 * evaluates it on request.
 */
#include "game/content/ContentCondition.h"

#include "engine/base/ConditionAttribute.h"
#include "engine/condition/CQGCondition.h"

#include <cstdio>

CContentCondition::CContentCondition() = default;
// Defined here, where CQGCondition is a complete type, as the unique_ptr needs to delete it.
CContentCondition::~CContentCondition() = default;
CContentCondition::CContentCondition(CContentCondition&&) noexcept = default;
CContentCondition& CContentCondition::operator=(CContentCondition&&) noexcept = default;

CContentCondition CContentCondition::Read(const CQGXMLElement& element, const char* what)
{
    CContentCondition result;
    result.m_condition.reset(ReadConditionAttribute(element));
    if (result.m_condition)
        return result;
    // A null condition alone does not tell an absent attribute from a failed compile, so the raw
    // text decides; an empty one counts as none.
    const char* text = element.GetAttribute("Condition");
    if (text != nullptr && *text != '\0') {
        result.m_broken = true;
        std::fprintf(stderr, "%s: Condition \"%s\" does not compile; never true\n", what, text);
    }
    return result;
}

bool CContentCondition::Holds(const CQGConditionContext& context) const
{
    // Tested first because a broken condition also has a null pointer, which the next test would
    // take as holding.
    if (m_broken)
        return false;
    return m_condition == nullptr || m_condition->Evaluate(context);
}
