/*
 * Builds the event script from XML and runs it, for real or as a dry run. Load walks the elements
 * once and turns them into guards and command lists that the table owns; names are resolved during
 * that walk, so a definition has to come before its use. Dispatch runs the matching entries on the
 * profile and then broadcasts the actions they queued, which can raise further events; nested
 * calls share the depth and nesting counters. Simulate and CanInteract put the same entries
 * through Simulate instead of Execute and follow what a run starts one stage further.
 */
#include "game/content/CXMLEventTable.h"

#include "engine/base/ConditionAttribute.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "engine/condition/CQGCondition.h"
#include "engine/layers/CQGGlobalContent.h"
#include "game/content/CUserData.h"
#include "game/content/ContentInclude.h"

#include <cstdio>
#include <cstring>

namespace {

int32_t IdAttribute(const CQGXMLElement& element, const char* name)
{
    return GetResourceId(element.GetAttribute(name));
}

EventAction ReadAction(const CQGXMLElement& element)
{
    // Two pairs of attributes have a precedence: Value wins over Display and DisplayID, and ItemID
    // wins over ID. An element with both ItemID and ID therefore keeps only the item in action.id.
    EventAction action;
    action.type = ParseActionType(element.GetAttribute("Type"));
    if (const char* value = element.GetAttribute("Value"))
        action.value = value;
    else if (element.HasAttribute("Display") || element.HasAttribute("DisplayID"))
        action.value = ReadDisplayText(element, nullptr, nullptr);
    if (element.HasAttribute("ItemID"))
        action.id = IdAttribute(element, "ItemID");
    else if (element.HasAttribute("ID"))
        action.id = IdAttribute(element, "ID");
    ReadIntAttribute(element, "x", action.x);
    ReadIntAttribute(element, "y", action.y);
    ReadIntAttribute(element, "Rotation", action.rotation);
    ReadFloatAttribute(element, "Scale", action.scale);
    ReadIntAttribute(element, "DelayMS", action.delay);
    ReadBoolAttribute(element, "Notify", action.notify);
    ReadBoolAttribute(element, "LockInventory", action.lockInventory);
    ReadBoolAttribute(element, "CaptureClicks", action.captureClicks);
    ReadBoolAttribute(element, "MustFinish", action.mustFinish);
    return action;
}

} // namespace

CXMLEventTable::CXMLEventTable() : CQGXMLBase("EventTable") {}

CXMLEventTable::~CXMLEventTable() = default;

// Moves the new command into m_commands and hands out a plain pointer. The pointer stays good when
// the vector grows, since only the unique_ptr moves and not the command, so several functions can
// share one command.
template <class T, class... Args>
T* CXMLEventTable::Own(Args&&... args)
{
    auto command = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = command.get();
    m_commands.push_back(std::move(command));
    return raw;
}

bool CXMLEventTable::Load(const CQGXMLElement& root)
{
    Walk(root);
    return true;
}

// An include is walked at the place where it stands, so its definitions are known to whatever
// follows it and can replace earlier ones.
void CXMLEventTable::Walk(const CQGXMLElement& element)
{
    if (IsElementNamed(element, "Conditions")) {
        DefineConditions(element);
    } else if (IsElementNamed(element, "Functions")) {
        DefineFunctions(element);
    } else if (IsElementNamed(element, "Event")) {
        BuildEvent(element);
    } else if (IsElementNamed(element, "Include")) {
        CContentInclude include(this, element, m_includeDepth);
        // Leaves before the child loop too, so nothing below an Include that did not load is
        // walked.
        if (!include.IsLoaded())
            return;
        Walk(include.GetRoot());
    }
    // Runs for handled elements as well, so a Conditions, Functions, Event or Include block nested
    // in another one is still picked up.
    const int count = element.GetChildCount();
    for (int i = 0; i < count; ++i)
        Walk(element.GetChild(i));
}

void CXMLEventTable::DefineConditions(const CQGXMLElement& element)
{
    const int count = element.GetChildCount();
    for (int i = 0; i < count; ++i) {
        const CQGXMLElement item = element.GetChild(i);
        if (!IsElementNamed(item, "Item"))
            continue;
        // A null result has two readings, told apart below by the Condition text: with text the
        // condition is broken, without text the name is defined as having no condition.
        CQGCondition* condition = ReadConditionAttribute(item);
        const int32_t id = IdAttribute(item, "ID");
        // Kept apart from the name map, so that a later item with the same ID replaces the map
        // entry without destroying a condition that guards built earlier still point to.
        if (condition != nullptr)
            m_conditions.emplace_back(condition);
        const char* text = item.GetAttribute("Condition");
        if (condition == nullptr && text != nullptr && *text != '\0') {
            m_brokenConditions.insert(id);
            std::fprintf(stderr, "EventTable: named condition \"%s\" (\"%s\") does not compile; never true\n",
                         item.GetAttribute("ID") ? item.GetAttribute("ID") : "", text);
        } else {
            // The last definition of a name counts: a good one lifts the mark that a broken one of
            // the same ID left.
            m_brokenConditions.erase(id);
        }
        m_namedConditions[id] = condition;
    }
}

void CXMLEventTable::DefineFunctions(const CQGXMLElement& element)
{
    const int count = element.GetChildCount();
    for (int i = 0; i < count; ++i) {
        const CQGXMLElement item = element.GetChild(i);
        if (!IsElementNamed(item, "Item"))
            continue;
        // Entered after its body is built, so a call of its own name inside refers to an earlier
        // definition (or to nothing) and no function can reach itself.
        const CEventCommandFunction* function = BuildFunction(item);
        m_namedFunctions[IdAttribute(item, "ID")] = function;
    }
}

void CXMLEventTable::BuildEvent(const CQGXMLElement& element)
{
    const char* typeText = element.GetAttribute("Type");
    // The combined type makes two separate entries from one element, one under EVENT_CLICK and one
    // under EVENT_DROP, each with a guard and body of its own, because the map is keyed by a
    // single type.
    std::vector<EventType> types;
    if (typeText != nullptr && std::strcmp(typeText, kClickDropType) == 0)
        types = {EVENT_CLICK, EVENT_DROP};
    else
        types = {ParseEventType(typeText)};
    const int32_t target = IdAttribute(element, "TargetID");
    for (EventType type : types) {
        auto entry = std::make_unique<CEventEntry>();
        entry->type = type;
        entry->target = target;
        entry->guard = ReadGuard(element);
        entry->body = BuildFunction(element);
        // Appending keeps entries of the same key in file order, which is the order Dispatch runs
        // them in.
        m_events[{type, target}].push_back(std::move(entry));
    }
}

// An inline Condition that compiles wins over ConditionID. Without one the name is looked up, and
// the guard keeps the condition's pointer rather than its ID, so a later redefinition of the name
// does not change guards already built.
CEventGuard CXMLEventTable::ReadGuard(const CQGXMLElement& element)
{
    CEventGuard guard;
    if (CQGCondition* condition = ReadConditionAttribute(element)) {
        m_conditions.emplace_back(condition);
        guard.condition = condition;
        return guard;
    }
    const char* name = element.GetAttribute("ConditionID");
    if (name == nullptr || *name == '\0') {
        // A condition that does not compile must not leave its commands unguarded either.
        const char* text = element.GetAttribute("Condition");
        if (text != nullptr && *text != '\0') {
            guard.unresolved = true;
            std::fprintf(stderr, "EventTable: Condition \"%s\" does not compile; never true\n", text);
        }
        return guard;
    }
    const int32_t id = GetResourceId(name);
    auto it = m_namedConditions.find(id);
    // Tested before the map entry is used: a broken name is also in m_namedConditions, with a null
    // pointer that would otherwise pass for "no condition".
    if (m_brokenConditions.count(id) != 0) {
        // Reported where it is defined.
        guard.unresolved = true;
    } else if (it == m_namedConditions.end()) {
        // Not defined (yet): the guarded commands must not run unguarded.
        guard.unresolved = true;
        std::fprintf(stderr, "EventTable: ConditionID \"%s\" is not defined before its use; never true\n", name);
    } else {
        guard.condition = it->second;
    }
    return guard;
}

// Children that yield no command are left out, so unknown elements and calls of undefined
// functions shorten the list instead of putting a null into it.
const CEventCommandFunction* CXMLEventTable::BuildFunction(const CQGXMLElement& element)
{
    auto* function = Own<CEventCommandFunction>();
    const int count = element.GetChildCount();
    for (int i = 0; i < count; ++i)
        if (const CEventCommandBase* command = BuildCommand(element.GetChild(i)))
            function->Append(command);
    return function;
}

const CEventCommandBase* CXMLEventTable::BuildCommand(const CQGXMLElement& element)
{
    if (IsElementNamed(element, "Transition"))
        return Own<CEventCommandTransition>(IdAttribute(element, "ID"), ParseObjectState(element.GetAttribute("Next")),
                                            !IsAttributeTrue(element, "NoHint"));
    if (IsElementNamed(element, "Position"))
        return Own<CEventCommandPosition>(IdAttribute(element, "ID"), IdAttribute(element, "CopyID"));
    if (IsElementNamed(element, "Action"))
        return Own<CEventCommandAction>(ReadAction(element));
    if (IsElementNamed(element, "Function")) {
        // The call becomes a pointer to the function itself, with no copy and no lookup at run
        // time. Calls built before a redefinition go on using the older body, which m_commands
        // keeps alive.
        auto it = m_namedFunctions.find(IdAttribute(element, "ID"));
        return it == m_namedFunctions.end() ? nullptr : it->second;
    }
    if (IsElementNamed(element, "If")) {
        auto* command = Own<CEventCommandIf>();
        const int count = element.GetChildCount();
        for (int i = 0; i < count; ++i) {
            const CQGXMLElement child = element.GetChild(i);
            if (!IsElementNamed(child, "Case"))
                continue;
            // Cases are added in file order, each with its own guard and body; children of other
            // names are passed over.
            CEventCommandIf::Case c;
            c.guard = ReadGuard(child);
            c.body = BuildFunction(child);
            command->AddCase(c);
        }
        return command;
    }
    return nullptr;
}

const std::vector<std::unique_ptr<CEventEntry>>* CXMLEventTable::FindEntries(int32_t type, int32_t target) const
{
    auto it = m_events.find({type, target});
    return it == m_events.end() ? nullptr : &it->second;
}

const CEventCommandFunction* CXMLEventTable::FindFunction(int32_t id) const
{
    auto it = m_namedFunctions.find(id);
    return it == m_namedFunctions.end() ? nullptr : it->second;
}

bool CXMLEventTable::Dispatch(CUserData& profile, int32_t type, int32_t target, const CQGConditionContext& context,
                              bool closing)
{
    // Only the outermost call resets the counters, so the limit on nested events and the single
    // report cover everything that one event sets off.
    if (m_dispatchDepth == 0) {
        m_nestedDispatches = 0;
        m_refusalReported = false;
    } else if (m_dispatchDepth >= kMaxDispatchDepth || ++m_nestedDispatches > kMaxNestedDispatches) {
        // Depth is tested first and ends the test, so a refusal for depth does not count as a
        // nested dispatch. With 16 dispatches active the next is refused; otherwise the 257th
        // nested one is.
        if (!m_refusalReported)
            std::fprintf(stderr, "EventTable: event %s on %s raised %s inside other events; ignored\n",
                         GetEventTypeName(type), GetResourceName(target).c_str(),
                         m_dispatchDepth >= kMaxDispatchDepth ? "too deep" : "too often");
        m_refusalReported = true;
        return false;
    }
    ++m_dispatchDepth;
    CEventExecution execution(profile, context);
    // Each guard is tested just before its own body, after the bodies of the earlier entries have
    // run.
    if (const auto* entries = FindEntries(type, target))
        for (const auto& entry : *entries)
            if (entry->guard.Holds(context))
                entry->body->Execute(execution);
    // Runs before the depth is lowered, so that events raised by the broadcast actions count as
    // nested in this one.
    const bool inventory = RunQueuedActions(profile, execution.queue, closing);
    --m_dispatchDepth;
    return inventory || !execution.changedStates.empty() || !execution.changedPositions.empty();
}

bool CXMLEventTable::RunQueuedActions(CUserData& profile, std::deque<EventAction>& queue, bool closing)
{
    bool inventory = false;
    while (!queue.empty()) {
        // A copy, since pop_front destroys the element. The action is off the queue before the
        // broadcast starts.
        const EventAction action = queue.front();
        queue.pop_front();
        // Set before the closing test, so an inventory action that closing drops still makes the
        // result true.
        if (IsInventoryAction(action.type))
            inventory = true;
        if (!closing || action.type == ACTION_ADD_INVENTORY)
            profile.BroadcastEventAction(action);
    }
    return inventory;
}

bool CXMLEventTable::EvaluateCondition(int32_t id, const CQGConditionContext& context) const
{
    auto it = m_namedConditions.find(id);
    // A broken name has a null entry as well, so without the second test it would come out true in
    // the return below.
    if (it == m_namedConditions.end() || m_brokenConditions.count(id) != 0)
        return false;
    return it->second == nullptr || it->second->Evaluate(context);
}

bool CXMLEventTable::Simulate(int32_t target, int32_t held, const CQGConditionContext& context,
                              std::set<int32_t>* revealed) const
{
    bool progress = false;
    for (int32_t type : {EVENT_CLICK, EVENT_DROP})
        if (const auto* entries = FindEntries(type, target))
            for (const auto& entry : *entries)
                progress = SimulateEntry(*entry, held, context, revealed) || progress;
    return progress;
}

bool CXMLEventTable::SimulateEntry(const CEventEntry& entry, int32_t held, const CQGConditionContext& context,
                                   std::set<int32_t>* revealed) const
{
    if (!entry.guard.Holds(context))
        return false;
    CEventSimulation simulation(context, held, revealed);
    // For a click (held -1) the body's result is enough; for a dropped item simulation.found must
    // be set too, so a run that would progress without regard to the item does not count.
    const bool body = entry.body->Simulate(simulation);
    const bool direct = body && (held == -1 || simulation.found);
    // Follow what the run starts, one level deep; the first stage that makes progress decides.
    const std::pair<EventType, const std::set<int32_t>*> stages[] = {
        {EVENT_ANIMATION_END, &simulation.animations},
        {EVENT_MOVIE_END, &simulation.movies},
        {EVENT_TIMER_END, &simulation.timers},
        {EVENT_SUBTITLE_END, &simulation.subtitles},
    };
    // Example: a click only starts animation 7, so direct is false. If an entry for
    // EVENT_ANIMATION_END on 7 makes progress, the click counts after all. If no stage progresses,
    // the entry's own result stands.
    for (const auto& [endType, ids] : stages)
        if (SimulateStage(endType, *ids, held, context, revealed))
            return held == -1 || simulation.found;
    return direct;
}

bool CXMLEventTable::SimulateStage(EventType endType, const std::set<int32_t>& ids, int32_t held,
                                   const CQGConditionContext& context, std::set<int32_t>* revealed) const
{
    // One simulation serves all ids of the stage. What it collects in turn is not followed, which
    // ends the search after this level.
    CEventSimulation simulation(context, held, revealed);
    bool progress = false;
    for (int32_t id : ids) {
        const auto* entries = FindEntries(endType, id);
        if (entries == nullptr)
            continue;
        for (const auto& entry : *entries) {
            if (!entry->guard.Holds(context))
                continue;
            const bool body = entry->body->Simulate(simulation);
            if (body && (held == -1 || simulation.found))
                progress = true;
        }
    }
    return progress;
}

bool CXMLEventTable::CanInteract(CUserData& profile, int32_t target, const std::vector<int32_t>& items,
                                 int32_t& item) const
{
    // Clicking is tried first, without an item; when that is enough, or when nothing works, item
    // is left as the caller passed it.
    const CQGConditionContext context = profile.GetConditionContext();
    if (Simulate(target, -1, context, nullptr))
        return true;
    const int32_t heldId = GetResourceId("HELD");
    const int32_t heldBefore = profile.GetGlobal(heldId);
    bool found = false;
    for (int32_t candidate : items) {
        // Guards may ask for HELD, so each candidate is put there for its trial. The loop is left
        // by break, not return, so that the old value is written back on success too.
        profile.SetGlobal(heldId, candidate);
        if (Simulate(target, candidate, context, nullptr)) {
            item = candidate;
            found = true;
            break;
        }
    }
    profile.SetGlobal(heldId, heldBefore);
    return found;
}
