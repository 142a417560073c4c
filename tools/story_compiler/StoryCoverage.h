#pragma once
// What of the game's vocabulary the story exercises: every event type and action type used at
// least once, every puzzle type placed in a scene, every item both obtainable and used, and the
// object-state kinds the scenes go through. The compiler prints it at build time; a gap is a
// part of the game that no play of the story reaches.
#include "tools/story_compiler/StoryModel.h"

#include <string>
#include <vector>

class StoryCoverage {
public:
    // puzzleTypes: the type names the puzzle factory makes.
    StoryCoverage(const StoryModel& model, const std::vector<std::string>& puzzleTypes);

    // Names of what the story leaves out, each list in the vocabulary's own order.
    const std::vector<std::string>& MissingEventTypes() const { return m_missingEvents; }
    const std::vector<std::string>& MissingActionTypes() const { return m_missingActions; }
    const std::vector<std::string>& UnplacedPuzzles() const { return m_unplacedPuzzles; }
    const std::vector<std::string>& UnobtainableItems() const { return m_unobtainable; }
    const std::vector<std::string>& UnusedItems() const { return m_unused; }
    const std::vector<std::string>& MissingStates() const { return m_missingStates; }
    bool IsComplete() const;

    // The report: one line per kind, "all N ..." or what is missing.
    std::vector<std::string> Report() const;

    // The object states the story should take objects through: COUNTER_1 to COUNTER_3, the
    // visible, invisible and active states, INVENTORY, UTILIZED, TRUE and FALSE.
    static const std::vector<int>& CoveredStates();

private:
    void Walk(const std::vector<StoryCommand>& body);
    void Guard(const std::string& condition);

    std::vector<bool> m_events, m_actions, m_states;
    std::vector<std::string> m_obtained, m_used;
    std::vector<std::string> m_missingEvents, m_missingActions, m_unplacedPuzzles, m_unobtainable, m_unused,
        m_missingStates;
    size_t m_puzzleCount = 0, m_itemCount = 0;
};
