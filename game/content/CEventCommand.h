#pragma once
// The commands of the event table: a function (a list of commands), a state transition, a
// position copy, an action for the scene layers and an If with its cases. Every command object
// is owned by the table that loaded it; functions only list them, so one named function can
// serve several events.
#include "engine/condition/CQGConditionContext.h"
#include "game/content/EventAction.h"
#include "game/content/ObjectState.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

class CQGCondition;
class CUserData;

// A guard of an entry or case: absent (always holds), a condition, or one that cannot hold: a
// reference to a named condition not defined when it was read, or a condition that does not
// compile.
struct CEventGuard {
    const CQGCondition* condition = nullptr;
    bool unresolved = false; // never holds

    bool Holds(const CQGConditionContext& context) const;
};

// What one dispatch works on: the profile's live state (which the condition context reads), the
// actions queued for the layers, and what was written.
struct CEventExecution {
    CEventExecution(CUserData& userData, const CQGConditionContext& conditionContext)
        : profile(userData), conditions(conditionContext)
    {
    }
    CUserData& profile;
    const CQGConditionContext& conditions;
    std::deque<EventAction> queue;
    std::map<int32_t, int32_t> changedStates;
    std::map<int32_t, CQGConditionPosition> changedPositions;
};

// The dry run of one entry: nothing is written; the sets collect what the run would start.
struct CEventSimulation {
    CEventSimulation(const CQGConditionContext& conditionContext, int32_t heldItem, std::set<int32_t>* revealedSet)
        : conditions(conditionContext), held(heldItem), revealed(revealedSet)
    {
    }
    const CQGConditionContext& conditions;
    int32_t held;        // the item assumed in hand, -1 for a plain click
    bool found = false;  // a Transition would make the held item UTILIZED
    std::set<int32_t> animations; // START_ANIMATION with Notify
    std::set<int32_t> timers;     // START_TIMER
    std::set<int32_t> movies;     // START_MOVIE with Notify
    std::set<int32_t> subtitles;  // START_SUBTITLE with Notify
    std::set<int32_t>* revealed;  // receives the targets of Transitions to VISIBLE, when given
};

class CEventCommandBase {
public:
    virtual ~CEventCommandBase() = default;
    virtual void Execute(CEventExecution& execution) const = 0;
    // True for the leaf commands; a function and an If give the AND over all their parts.
    virtual bool Check() const { return true; }
    // Whether the command would make progress (the hint dry run).
    virtual bool Simulate(CEventSimulation& simulation) const = 0;
};

class CEventCommandFunction : public CEventCommandBase {
public:
    void Append(const CEventCommandBase* command) { m_commands.push_back(command); }
    const std::vector<const CEventCommandBase*>& GetCommands() const { return m_commands; }

    void Execute(CEventExecution& execution) const override;
    bool Check() const override;
    // OR over all commands; every one is simulated.
    bool Simulate(CEventSimulation& simulation) const override;

private:
    std::vector<const CEventCommandBase*> m_commands;
};

class CEventCommandTransition : public CEventCommandBase {
public:
    CEventCommandTransition(int32_t target, int32_t next, bool countsForHints)
        : m_target(target), m_next(next), m_countsForHints(countsForHints)
    {
    }
    int32_t GetTarget() const { return m_target; }
    int32_t GetNext() const { return m_next; }
    bool CountsForHints() const { return m_countsForHints; }

    // Writes the state even when it does not change.
    void Execute(CEventExecution& execution) const override;
    bool Simulate(CEventSimulation& simulation) const override;

private:
    int32_t m_target;
    int32_t m_next;
    bool m_countsForHints;
};

class CEventCommandPosition : public CEventCommandBase {
public:
    CEventCommandPosition(int32_t target, int32_t source) : m_target(target), m_source(source) {}

    void Execute(CEventExecution& execution) const override;
    bool Simulate(CEventSimulation&) const override { return true; }

private:
    int32_t m_target;
    int32_t m_source;
};

class CEventCommandAction : public CEventCommandBase {
public:
    explicit CEventCommandAction(const EventAction& action) : m_action(action) {}
    const EventAction& GetAction() const { return m_action; }

    // The inventory kinds set their item's state first (not counted as a changed state); every
    // action is then queued for the layers.
    void Execute(CEventExecution& execution) const override;
    bool Simulate(CEventSimulation& simulation) const override;

private:
    EventAction m_action;
};

class CEventCommandIf : public CEventCommandBase {
public:
    struct Case {
        CEventGuard guard;
        const CEventCommandFunction* body = nullptr;
    };
    void AddCase(const Case& c) { m_cases.push_back(c); }
    const std::vector<Case>& GetCases() const { return m_cases; }

    // The body of the first case whose guard holds.
    void Execute(CEventExecution& execution) const override;
    bool Check() const override;
    // OR over every case whose guard holds, not only the first.
    bool Simulate(CEventSimulation& simulation) const override;

private:
    std::vector<Case> m_cases;
};
