#pragma once
// Writes "Data\Adventures\Inventory.xml": every item of the story with the picture that the hand
// holds (IMG_HAND_<item>) and its display text; and both pictures of each item into the art
// manifest: the bar's 64 x 64 icon under the item's own id and the 96 x 96 hand picture, a JPEG
// with its alpha beside it. "Data\Adventures\InventoryImages.xml" registers both pictures of
// every item under their ids; the inventory bar's layer file includes it.
#include "tools/story_compiler/StoryWriter.h"

class InventoryWriter : public StoryWriter {
public:
    static constexpr const char* kPath = "Data\\Adventures\\Inventory.xml";
    static constexpr const char* kImagesPath = "Data\\Adventures\\InventoryImages.xml";
    static std::string HandImage(const std::string& item) { return "IMG_HAND_" + item; }

    const char* Name() const override { return "inventory"; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;
};
