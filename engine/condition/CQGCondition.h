#pragma once
// A compiled condition: an immutable tree evaluated against a context as often as needed.
// Evaluation only reads the context. Each node owns its children; deleting the root deletes the
// whole tree. Trees are built by CQGConditionCompiler.
#include <cstdint>
#include <memory>

#include "engine/condition/CConditionValue.h"
#include "engine/condition/CQGConditionContext.h"

enum CQGCompareOp : int32_t {
    COMPARE_EQUAL = 0,
    COMPARE_NOT_EQUAL = 1,
    COMPARE_LESS = 2,
    COMPARE_GREATER = 3,
    COMPARE_LESS_EQUAL = 4,
    COMPARE_GREATER_EQUAL = 5,
};

class CQGCondition {
public:
    virtual ~CQGCondition() = default;
    virtual bool Evaluate(const CQGConditionContext& context) const = 0;
};

class CNotCondition : public CQGCondition {
public:
    explicit CNotCondition(CQGCondition* child) : m_child(child) {}
    bool Evaluate(const CQGConditionContext& context) const override;

private:
    std::unique_ptr<CQGCondition> m_child;
};

class CBinopCondition : public CQGCondition {
public:
    CBinopCondition(CQGCondition* left, CQGCondition* right) : m_left(left), m_right(right) {}

protected:
    std::unique_ptr<CQGCondition> m_left;
    std::unique_ptr<CQGCondition> m_right;
};

// Evaluates the right side only when the left side is true.
class CAndCondition : public CBinopCondition {
public:
    using CBinopCondition::CBinopCondition;
    bool Evaluate(const CQGConditionContext& context) const override;
};

// Evaluates the right side only when the left side is false.
class COrCondition : public CBinopCondition {
public:
    using CBinopCondition::CBinopCondition;
    bool Evaluate(const CQGConditionContext& context) const override;
};

// Left against right, signed 32-bit; an op outside CQGCompareOp gives false. In global mode
// both operands are read with GetGlobalValue.
class CCompareCondition : public CQGCondition {
public:
    CCompareCondition(int32_t op, CConditionValue* left, CConditionValue* right, bool globalMode)
        : m_op(op), m_left(left), m_right(right), m_globalMode(globalMode)
    {
    }
    bool Evaluate(const CQGConditionContext& context) const override;
    int32_t Op() const { return m_op; }
    bool GlobalMode() const { return m_globalMode; }

private:
    int32_t m_op;
    std::unique_ptr<CConditionValue> m_left;
    std::unique_ptr<CConditionValue> m_right;
    bool m_globalMode;
};
