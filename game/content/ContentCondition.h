#pragma once
// A record's "Condition" attribute as the game's content loaders keep it: absent (the record
// always holds), compiled, or written but not compiling. A condition that does not compile never
// holds, so a typo closes an exit or hides an entry instead of opening it; it is reported on
// standard error when read.
#include "engine/base/CQGXMLElement.h"
#include "engine/condition/CQGConditionContext.h"

#include <memory>

class CQGCondition;

class CContentCondition {
public:
    CContentCondition();
    ~CContentCondition();
    CContentCondition(CContentCondition&&) noexcept;
    CContentCondition& operator=(CContentCondition&&) noexcept;

    // Reads element's Condition; what names the file kind in the report ("Adventure", ...).
    static CContentCondition Read(const CQGXMLElement& element, const char* what);

    // True without a condition, false for one that did not compile, else its value.
    bool Holds(const CQGConditionContext& context) const;
    // A Condition was written (compiled or not).
    bool IsWritten() const { return m_condition != nullptr || m_broken; }
    bool IsBroken() const { return m_broken; }

private:
    std::unique_ptr<CQGCondition> m_condition;
    bool m_broken = false;
};
