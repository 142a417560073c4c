#pragma once
// The game's script, "Data\Scripts\EventTable.xml" with its includes: named conditions, named
// functions and the events, keyed by (event type, target). Loaded once through the content cache;
// running an event (Dispatch) writes states and positions at once and hands the queued actions to
// the profile's scene layers; the dry run (Simulate, CanInteract) tells the hint system whether a
// click or a drop would move the story on, and changes nothing.
#include "engine/base/CQGXMLBase.h"
#include "engine/condition/CQGConditionContext.h"
#include "game/content/CEventCommand.h"
#include "game/content/EventVocabulary.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CQGCondition;
class CUserData;

constexpr const char* kEventTablePath = "Data\\Scripts\\EventTable.xml";

// A dispatch nested this deep (an action whose layer raises an event whose action ...) is refused,
// and so is any beyond this many nested in one outermost dispatch (events that fan out).
constexpr int kMaxDispatchDepth = 16;
constexpr int kMaxNestedDispatches = 256;

struct CEventEntry {
    EventType type = EVENT_CLICK;
    int32_t target = -1;
    CEventGuard guard;
    const CEventCommandFunction* body = nullptr;
};

class CXMLEventTable : public CQGXMLBase {
public:
    CXMLEventTable();
    ~CXMLEventTable() override;

    // Walks the document in pre-order from the root; always true.
    bool Load(const CQGXMLElement& root) override;

    // Runs every entry of (type, target) whose guard holds, in file order, then the queued
    // actions. True when a state or position was written or an inventory action ran.
    bool Dispatch(CUserData& profile, int32_t type, int32_t target, const CQGConditionContext& context, bool closing);
    // Broadcasts the actions in order (while closing only ADD_INVENTORY; the rest are dropped).
    // True when the queue held an inventory action.
    static bool RunQueuedActions(CUserData& profile, std::deque<EventAction>& queue, bool closing);
    // A named condition on the context: false when the name was never defined, true when it was
    // defined without a condition.
    bool EvaluateCondition(int32_t id, const CQGConditionContext& context) const;

    // Whether a click (held -1) or a drop of held on the target would make progress; revealed,
    // when given, receives the objects that the run would make VISIBLE.
    bool Simulate(int32_t target, int32_t held, const CQGConditionContext& context, std::set<int32_t>* revealed) const;
    // Whether clicking the target, or dropping one of the items on it, would make progress; an
    // item that does is written to item. HELD is the profile's again afterwards.
    bool CanInteract(CUserData& profile, int32_t target, const std::vector<int32_t>& items, int32_t& item) const;

    // The entries of a key in file order; null when there are none.
    const std::vector<std::unique_ptr<CEventEntry>>* FindEntries(int32_t type, int32_t target) const;
    const CEventCommandFunction* FindFunction(int32_t id) const;

private:
    void Walk(const CQGXMLElement& element);
    void DefineConditions(const CQGXMLElement& element);
    void DefineFunctions(const CQGXMLElement& element);
    void BuildEvent(const CQGXMLElement& element);
    CEventGuard ReadGuard(const CQGXMLElement& element);
    const CEventCommandFunction* BuildFunction(const CQGXMLElement& element);
    const CEventCommandBase* BuildCommand(const CQGXMLElement& element);
    bool SimulateEntry(const CEventEntry& entry, int32_t held, const CQGConditionContext& context,
                       std::set<int32_t>* revealed) const;
    bool SimulateStage(EventType endType, const std::set<int32_t>& ids, int32_t held,
                       const CQGConditionContext& context, std::set<int32_t>* revealed) const;
    template <class T, class... Args>
    T* Own(Args&&... args);

    std::vector<std::unique_ptr<CQGCondition>> m_conditions;
    std::vector<std::unique_ptr<CEventCommandBase>> m_commands;
    std::map<int32_t, const CQGCondition*> m_namedConditions;
    // Named conditions whose text does not compile: guards that name them never hold.
    std::set<int32_t> m_brokenConditions;
    std::map<int32_t, const CEventCommandFunction*> m_namedFunctions;
    std::map<std::pair<int32_t, int32_t>, std::vector<std::unique_ptr<CEventEntry>>> m_events;
    int m_includeDepth = 0;
    int m_dispatchDepth = 0;
    int m_nestedDispatches = 0; // within the outermost dispatch running now
    bool m_refusalReported = false;
};
