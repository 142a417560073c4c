#pragma once
// Writes "Data\ActiveItems.xml", by which the travel map marks scenes that still hold something
// to do: per adventure scene the objects the player can take (those that are ACTIVE at the start
// or that an event makes ACTIVE), under the Popup they lie in; and for a close-up whose puzzle
// shows the skip button until it is solved, the condition that it is not yet.
#include "tools/story_compiler/StoryWriter.h"

class ActiveItemsWriter : public StoryWriter {
public:
    static constexpr const char* kPath = "Data\\ActiveItems.xml";

    const char* Name() const override { return "active items"; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;
};
