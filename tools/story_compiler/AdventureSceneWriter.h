#pragma once
// Writes "Data\Adventures\<code>_Scene.xml" for every adventure scene of the story: its objects
// (nested as the story nests them, zoom views as Popup elements), its exits, ambient animations
// and puzzle; and the picture of every object into the art manifest, at the object's size, so
// that its rectangle in the game is the one the story gives. A scene's first object is its
// backdrop (1024 x 768 unless sized; any other object without size= gets 64 x 64); a popup's
// first object is the zoom view's backdrop.
#include "tools/story_compiler/StoryWriter.h"

class AdventureSceneWriter : public StoryWriter {
public:
    static std::string Path(const std::string& code) { return "Data\\Adventures\\" + code + "_Scene.xml"; }
    // Where a scene's pictures are staged: "Resources/Data/Adventures/Art/<code>/".
    static std::string ArtFolder(const std::string& code) { return "Resources/Data/Adventures/Art/" + code + "/"; }
    // The condition text of a guard: its own, or the named condition's; "" for none.
    static std::string GuardText(const StoryModel& model, const StoryGuard& guard);

    const char* Name() const override { return "adventure scenes"; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;
};
