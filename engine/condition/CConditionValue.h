#pragma once
// The operands of a comparison. A comparison reads both operands in local mode (GetValue) or,
// when either side is a global, in global mode (GetGlobalValue), where a plain name stands for
// its own id so that HELD == KEY compares the held item with the id of KEY.
#include <cstdint>

#include "engine/condition/CQGConditionContext.h"

class CConditionValue {
public:
    virtual ~CConditionValue() = default;
    virtual int32_t GetValue(const CQGConditionContext& context) const = 0;
    virtual int32_t GetGlobalValue(const CQGConditionContext& context) const = 0;
    virtual bool IsGlobal() const { return false; }
    virtual bool IsConstant() const { return false; }
};

// A state-table entry: its value locally, its name id in global mode.
class CConditionVar : public CConditionValue {
public:
    explicit CConditionVar(int32_t nameId) : m_nameId(nameId) {}
    int32_t GetValue(const CQGConditionContext& context) const override;
    int32_t GetGlobalValue(const CQGConditionContext& context) const override;
    int32_t NameId() const { return m_nameId; }

private:
    int32_t m_nameId;
};

// An object's R, X or Y; 0 in global mode.
class CConditionVarAttribute : public CConditionValue {
public:
    CConditionVarAttribute(int32_t nameId, int32_t kind) : m_nameId(nameId), m_kind(kind) {}
    int32_t GetValue(const CQGConditionContext& context) const override;
    int32_t GetGlobalValue(const CQGConditionContext& context) const override;
    int32_t NameId() const { return m_nameId; }
    int32_t Kind() const { return m_kind; }

private:
    int32_t m_nameId;
    int32_t m_kind;
};

// A condition global: 0 locally, its value (-1 when absent) in global mode.
class CConditionGlobal : public CConditionValue {
public:
    explicit CConditionGlobal(int32_t nameId) : m_nameId(nameId) {}
    int32_t GetValue(const CQGConditionContext& context) const override;
    int32_t GetGlobalValue(const CQGConditionContext& context) const override;
    bool IsGlobal() const override { return true; }
    int32_t NameId() const { return m_nameId; }

private:
    int32_t m_nameId;
};

// A number or a named constant: the same value in both modes.
class CConditionConst : public CConditionValue {
public:
    explicit CConditionConst(int32_t value) : m_value(value) {}
    int32_t GetValue(const CQGConditionContext& context) const override;
    int32_t GetGlobalValue(const CQGConditionContext& context) const override;
    bool IsConstant() const override { return true; }
    int32_t Value() const { return m_value; }

private:
    int32_t m_value;
};
