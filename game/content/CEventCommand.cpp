/*
 * Runs the event table's commands in two ways. Execute writes states and positions to the profile
 * at once, records the changes and queues actions for the layers; Simulate walks the same command
 * tree without touching the profile and reports whether anything would make progress. Functions
 * and If cases pass the shared execution or simulation object down to their parts, so results from
 * nested commands gather in one place.
 */
#include "game/content/CEventCommand.h"

#include "engine/condition/CQGCondition.h"
#include "game/content/CUserData.h"

bool CEventGuard::Holds(const CQGConditionContext& context) const
{
    // Tested first, because an unresolved guard with a null condition would otherwise count as
    // absent and hold.
    if (unresolved)
        return false;
    return condition == nullptr || condition->Evaluate(context);
}

void CEventCommandFunction::Execute(CEventExecution& execution) const
{
    // List order matters: a state written by one command is seen by the guards of later ones. The
    // pointers are not owned and must not be null.
    for (const CEventCommandBase* command : m_commands)
        command->Execute(execution);
}

bool CEventCommandFunction::Check() const
{
    bool all = true;
    // The call stands left of && so that every command is checked even after one has failed.
    for (const CEventCommandBase* command : m_commands)
        all = command->Check() && all;
    return all;
}

bool CEventCommandFunction::Simulate(CEventSimulation& simulation) const
{
    bool any = false;
    // Simulate stands left of || so that later commands still add to the sets once progress is
    // found.
    for (const CEventCommandBase* command : m_commands)
        any = command->Simulate(simulation) || any;
    return any;
}

void CEventCommandTransition::Execute(CEventExecution& execution) const
{
    execution.profile.SetState(m_target, m_next);
    // If one dispatch writes a target twice, the map keeps the last value.
    execution.changedStates[m_target] = m_next;
}

bool CEventCommandTransition::Simulate(CEventSimulation& simulation) const
{
    // The -1 test keeps a plain click from matching a target whose id is also -1.
    if (m_next == UTILIZED && simulation.held != -1 && m_target == simulation.held)
        simulation.found = true;
    if (m_next == VISIBLE && simulation.revealed != nullptr)
        simulation.revealed->insert(m_target);
    return m_countsForHints;
}

void CEventCommandPosition::Execute(CEventExecution& execution) const
{
    const CQGConditionPosition position = execution.profile.GetPosition(m_source);
    execution.profile.SetPosition(m_target, position);
    execution.changedPositions[m_target] = position;
}

void CEventCommandAction::Execute(CEventExecution& execution) const
{
    // The item's state changes here, before the layers handle the queued action, so later guards
    // in this dispatch already see it.
    if (m_action.type == ACTION_ADD_INVENTORY || m_action.type == ACTION_ADDHOLD_INVENTORY)
        execution.profile.SetState(m_action.id, INVENTORY);
    else if (m_action.type == ACTION_REMOVE_INVENTORY)
        execution.profile.SetState(m_action.id, UTILIZED);
    execution.queue.push_back(m_action);
}

bool CEventCommandAction::Simulate(CEventSimulation& simulation) const
{
    switch (m_action.type) {
    case ACTION_ADD_INVENTORY:
    case ACTION_REMOVE_INVENTORY:
    case ACTION_ADDHOLD_INVENTORY:
    case ACTION_ACQUIRE_POSTCARD:
    case ACTION_ACQUIRE_BROCHURE:
    case ACTION_ACQUIRE_PAINTING:
    case ACTION_ACQUIRE_CLUE:
    case ACTION_ACQUIRE_OPENING_LETTER:
        return true;
    // Starting something is not progress in itself; the id is collected so the caller can learn
    // what the run would start.
    case ACTION_START_ANIMATION:
        if (m_action.notify)
            simulation.animations.insert(m_action.id);
        return false;
    case ACTION_START_MOVIE:
        if (m_action.notify)
            simulation.movies.insert(m_action.id);
        return false;
    // Timers are collected whether or not notify is set.
    case ACTION_START_TIMER:
        simulation.timers.insert(m_action.id);
        return false;
    case ACTION_START_SUBTITLE:
        if (m_action.notify)
            simulation.subtitles.insert(m_action.id);
        return false;
    default:
        return false;
    }
}

void CEventCommandIf::Execute(CEventExecution& execution) const
{
    for (const Case& c : m_cases) {
        if (c.guard.Holds(execution.conditions)) {
            if (c.body != nullptr)
                c.body->Execute(execution);
            // The first holding case ends the search even without a body. With guards false, true,
            // true only the second case is used, whereas Simulate tries the second and third.
            return;
        }
    }
}

bool CEventCommandIf::Check() const
{
    bool all = true;
    for (const Case& c : m_cases)
        all = (c.body == nullptr || c.body->Check()) && all;
    return all;
}

bool CEventCommandIf::Simulate(CEventSimulation& simulation) const
{
    bool any = false;
    // Guards read the unchanged state here, since simulated transitions write nothing.
    for (const Case& c : m_cases)
        if (c.guard.Holds(simulation.conditions) && c.body != nullptr)
            any = c.body->Simulate(simulation) || any;
    return any;
}
