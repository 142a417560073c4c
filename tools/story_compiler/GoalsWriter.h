#pragma once
// Writes "Data\Goals.xml": the goals in story order with their questions and answers.
#include "tools/story_compiler/StoryWriter.h"

class GoalsWriter : public StoryWriter {
public:
    static constexpr const char* kPath = "Data\\Goals.xml";

    const char* Name() const override { return "goals"; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;
};
