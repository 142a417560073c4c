#pragma once
// Writes "Data\Adventures\<code>_Layer.xml" for every adventure scene of the story: the layer
// the scene is played on. It takes the shared adventure content, registers every object's
// picture under the object's name (the scene file's pictures, drawn into the scene's art
// folder), and holds the scene's effects (fx): sprites, effects of an object's picture, particle
// engines and movies; effects a puzzle makes at run time ("runtime") are left out. The scene's
// `string`, `strings`, `point` and `picture` statements give the constants and pictures its
// puzzle looks up by id.
#include "tools/story_compiler/StoryWriter.h"

class SceneLayerWriter : public StoryWriter {
public:
    static std::string Path(const std::string& code) { return "Data\\Adventures\\" + code + "_Layer.xml"; }

    const char* Name() const override { return "scene layers"; }
    std::vector<std::string> Keywords() const override { return {"string", "strings", "point", "rect", "picture"}; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;
};
