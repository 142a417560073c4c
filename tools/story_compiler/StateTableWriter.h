#pragma once
// Writes the initial states: "Data\Scripts\InitialStates.xml" marks the states as loaded, turns
// automatic hints on and holds the story-wide names' rows, then includes each scene's rows,
// "Data\Scripts\States\<code>.xml" (popups, objects, items and flags with a state=, in file order).
#include "tools/story_compiler/StoryWriter.h"

class StateTableWriter : public StoryWriter {
public:
    static constexpr const char* kPath = "Data\\Scripts\\InitialStates.xml";
    static constexpr const char* kSceneFolder = "Data\\Scripts\\States\\";

    const char* Name() const override { return "initial states"; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;
};
