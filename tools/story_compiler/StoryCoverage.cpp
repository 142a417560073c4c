/*
 * Measures how much of the game's vocabulary a story model uses. The constructor does all the
 * work: it goes through functions, scenes and named conditions, where Walk records what commands
 * do and Guard which held items conditions ask for, and then compares those marks with the full
 * vocabularies to fill the missing lists. Report and IsComplete only read the lists. The measure
 * is static: a command counts because it is written in the story, whether or not a play can get to
 * it.
 */
#include "tools/story_compiler/StoryCoverage.h"

#include "game/content/EventVocabulary.h"
#include "game/content/ObjectState.h"
#include "game/content/SceneCodes.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

// ACTION_CUSTOM is taken as the highest action type, so m_actions has a slot for each value up to
// it. A type added after it would be indexed past the end unless this changes too.
constexpr int kActionTypeCount = ACTION_CUSTOM + 1;

// Keeps the order of first sight and drops duplicates: marking A, B, A leaves A B. The item count
// relies on this, since an item declared in two scenes must count once.
void Mark(std::vector<std::string>& list, const std::string& name)
{
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

bool Has(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// "coverage: all 17 event types are used" or "coverage: 2 of 17 event types are not used: A B".
std::string Line(const char* noun, size_t total, const std::vector<std::string>& missing, const char* done,
                 const char* gap)
{
    if (missing.empty())
        return "coverage: all " + std::to_string(total) + " " + noun + " " + done;
    std::string line = "coverage: " + std::to_string(missing.size()) + " of " + std::to_string(total) + " " + noun +
                       " " + gap + ":";
    for (const std::string& name : missing)
        line += " " + name;
    return line;
}

} // namespace

const std::vector<int>& StoryCoverage::CoveredStates()
{
    static const std::vector<int> states = [] {
        std::vector<int> s = {COUNTER_1, COUNTER_2, COUNTER_3};
        // Relies on the states from VISIBLE to STATE_FALSE being consecutive in the enum; a state
        // inserted between them joins the coverage by itself.
        for (int state = VISIBLE; state <= STATE_FALSE; ++state)
            s.push_back(state);
        return s;
    }();
    return states;
}

StoryCoverage::StoryCoverage(const StoryModel& model, const std::vector<std::string>& puzzleTypes)
    : m_events(kEventTypeCount), m_actions(kActionTypeCount), m_states(kObjectStateCount)
{
    std::vector<std::string> items, placed;
    // The name is tested before it is parsed, so only known states index m_states; an unknown name
    // is passed over here.
    const auto initial = [&](const StoryInitialState& state) {
        if (state.HasState() && IsObjectStateName(state.state.c_str()))
            m_states[ParseObjectState(state.state.c_str())] = true;
    };
    // Function bodies count even when nothing calls the function.
    for (const StoryFunction& function : model.functions)
        Walk(function.body);
    for (const StoryScene& scene : model.scenes) {
        for (const StoryName& name : scene.names) {
            if (name.kind == "item")
                Mark(items, name.name);
            initial(name.initial);
        }
        const int index = GetSceneIndex(scene.code.c_str());
        // The index is compared with kSceneCount before SceneCodeTable is read, so a code that
        // yields kSceneCount or more is treated as not hidden-object.
        const bool hog = index < kSceneCount && SceneCodeTable[index].kind == SCENE_HOG;
        for (const StoryObject& object : scene.objects) {
            initial(object.initial);
            // A hidden-object scene's reward goes into the bar when the scene is finished.
            if (auto item = object.options.find("item"); hog && item != object.options.end()) {
                Mark(m_obtained, item->second);
                m_states[INVENTORY] = true;
            }
        }
        for (const StoryPopup& popup : scene.popups)
            initial(popup.initial);
        for (const StoryDirective& directive : scene.directives)
            if (directive.keyword == "addon" && !directive.words.empty())
                Mark(placed, directive.words[0]);
        for (const StoryEvent& event : scene.events) {
            // One story event of this type stands for two event types, click and drop, so it is
            // handled before the lookup by name and marks both.
            if (event.type == kClickDropType) {
                m_events[EVENT_CLICK] = m_events[EVENT_DROP] = true;
            } else if (IsEventTypeName(event.type.c_str())) {
                m_events[ParseEventType(event.type.c_str())] = true;
            }
            Guard(event.guard.condition);
            Walk(event.body);
        }
    }
    for (const StoryCondition& condition : model.conditions)
        Guard(condition.condition);

    // Everything below reads the finished marks, so it must stay after the loops above. Going
    // through the types by number gives the lists the order of the vocabulary.
    for (int type = 0; type < kEventTypeCount; ++type)
        if (!m_events[type])
            m_missingEvents.push_back(GetEventTypeName(type));
    // Types with an empty name are skipped, as there would be nothing to print for them.
    for (int type = 0; type < kActionTypeCount; ++type)
        if (*GetActionTypeName(type) != '\0' && !m_actions[type])
            m_missingActions.push_back(GetActionTypeName(type));
    m_puzzleCount = puzzleTypes.size();
    for (const std::string& type : puzzleTypes) {
        // Case is ignored here, so an addon written "abc" places the type "ABC". Item names, in
        // contrast, are compared exactly.
        const bool found = std::any_of(placed.begin(), placed.end(),
                                       [&](const std::string& p) { return strcasecmp(p.c_str(), type.c_str()) == 0; });
        if (!found)
            m_unplacedPuzzles.push_back(type);
    }
    m_itemCount = items.size();
    // Only declared items are looked up. m_obtained and m_used may also hold other names, such as
    // the target of any transition to INVENTORY or UTILIZED, and those have no effect on the
    // result.
    for (const std::string& item : items) {
        if (!Has(m_obtained, item))
            m_unobtainable.push_back(item);
        if (!Has(m_used, item))
            m_unused.push_back(item);
    }
    for (int state : CoveredStates())
        if (!m_states[state])
            m_missingStates.push_back(GetObjectStateName(state));
}

void StoryCoverage::Guard(const std::string& condition)
{
    // An item is used where something reacts to it in the hand: "HELD == ITEM".
    const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // For "HELD == KEY" the match is at 0, the spaces end at 5 where "==" stands, the name starts
    // at 8 and ends at 11, so KEY is marked as used. The search then resumes after the word, so a
    // condition that names several items marks each of them.
    for (size_t at = condition.find("HELD"); at != std::string::npos; at = condition.find("HELD", at + 4)) {
        // HELD as the tail of a longer name, as in "UPHELD", does not count. A longer name that
        // starts with it, such as "HELD_X", fails the "==" test below.
        if (at > 0 && isName(condition[at - 1]))
            continue;
        size_t i = at + 4;
        while (i < condition.size() && condition[i] == ' ')
            ++i;
        // Only equality with the item on the right counts; "HELD != KEY" marks nothing.
        if (condition.compare(i, 2, "==") != 0)
            continue;
        i += 2;
        while (i < condition.size() && condition[i] == ' ')
            ++i;
        size_t end = i;
        while (end < condition.size() && isName(condition[end]))
            ++end;
        if (end > i)
            Mark(m_used, condition.substr(i, end - i));
    }
}

// Records the states, actions and items of a list of commands, calling itself for the bodies
// inside IF commands, so nesting of any depth is covered. Names that are not in the vocabulary are
// passed over without an error.
void StoryCoverage::Walk(const std::vector<StoryCommand>& body)
{
    for (const StoryCommand& command : body) {
        switch (command.kind) {
        case StoryCommand::TRANSITION:
            if (IsObjectStateName(command.state.c_str())) {
                const ObjectState state = ParseObjectState(command.state.c_str());
                m_states[state] = true;
                // Reaching UTILIZED counts as using the target and reaching INVENTORY as obtaining
                // it.
                if (state == UTILIZED)
                    Mark(m_used, command.target);
                else if (state == INVENTORY)
                    Mark(m_obtained, command.target);
            }
            break;
        case StoryCommand::ACTION: {
            if (!IsActionTypeName(command.actionType.c_str()))
                break;
            const ActionType type = ParseActionType(command.actionType.c_str());
            m_actions[type] = true;
            const std::string item = command.Attribute("ItemID");
            // These actions name the item in ItemID and have no state of their own in the command,
            // so the matching state is marked here as if a transition had been written.
            if (type == ACTION_ADD_INVENTORY || type == ACTION_ADDHOLD_INVENTORY) {
                Mark(m_obtained, item);
                m_states[INVENTORY] = true;
            } else if (type == ACTION_REMOVE_INVENTORY) {
                Mark(m_used, item);
                m_states[UTILIZED] = true;
            }
            break;
        }
        case StoryCommand::IF:
            // Every case is walked, whichever would hold in play, and its guard is searched for
            // held items like an event's guard.
            for (const StoryCase& c : command.cases) {
                Guard(c.guard.condition);
                Walk(c.body);
            }
            break;
        default:
            break;
        }
    }
}

// Tests the same six lists that Report prints; a new kind of gap has to be added to both.
bool StoryCoverage::IsComplete() const
{
    return m_missingEvents.empty() && m_missingActions.empty() && m_unplacedPuzzles.empty() && m_unobtainable.empty() &&
           m_unused.empty() && m_missingStates.empty();
}

std::vector<std::string> StoryCoverage::Report() const
{
    // The action total is one less than the number of slots, which leaves room for one type
    // without a name; the constructor skips nameless types in the same way. Items have two lines
    // with the same total, because an item can be obtainable and still never used.
    return {
        Line("event types", kEventTypeCount, m_missingEvents, "are used", "are not used"),
        Line("action types", kActionTypeCount - 1, m_missingActions, "are used", "are not used"),
        Line("puzzle types", m_puzzleCount, m_unplacedPuzzles, "are placed", "are not placed"),
        Line("items", m_itemCount, m_unobtainable, "can be obtained", "cannot be obtained"),
        Line("items", m_itemCount, m_unused, "are used", "are never used"),
        Line("object-state kinds", CoveredStates().size(), m_missingStates, "are reached", "are never reached"),
    };
}
