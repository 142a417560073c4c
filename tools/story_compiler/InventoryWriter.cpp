#include "tools/story_compiler/InventoryWriter.h"

#include "tools/story_compiler/XmlWriter.h"

namespace {

const char* Colour(const StoryOptions& options)
{
    auto it = options.find("colour");
    if (it == options.end())
        return "";
    if (it->second == "red")
        return ":#c03028";
    if (it->second == "yellow")
        return ":#e0c030";
    if (it->second == "blue")
        return ":#3050c0";
    return "";
}

// Items are drawn in the light of a warm room, so that one drawing suits every scene.
const char* const kItemLight = ":#5a4632:#fff0d8";

} // namespace

void InventoryWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>&)
{
    XmlWriter xml(kGeneratedNote);
    xml.Open("Inventory");
    XmlWriter images(kGeneratedNote);
    images.Open("Layer");
    for (const StoryScene& scene : model.scenes)
        for (const StoryName& name : scene.names) {
            if (name.kind != "item")
                continue;
            xml.Leaf("Item", {{"ID", name.name}, {"ImageID", HandImage(name.name)}, {"Display", name.text}});
            // The item's drawing from the looks table, in the bar and in the hand alike, never its
            // name; without a table (or a look in it) a plain badge in its colour.
            const auto look = name.options.find("look");
            const bool drawn = look != name.options.end() && model.drawnLooks.count(look->second);
            const std::string colour = Colour(name.options);
            output.AddPicture({name.name, "Resources/Data/Adventures/Art/Items/" + name.name + ".png", 64, 64,
                               drawn ? "drawn:" + look->second + kItemLight : "icon" + colour, "", "png"});
            output.AddPicture({HandImage(name.name), "Resources/Data/Adventures/Art/Hand/" + name.name + ".jpg", 96, 96,
                               drawn ? "drawn:" + look->second + kItemLight : "object" + colour, "", "jpeg+alpha"});
            images.Leaf("Image", {{"ID", name.name}, {"Src", "\\Data\\Adventures\\Art\\Items\\" + name.name + ".png"}});
            images.Leaf("Image", {{"ID", HandImage(name.name)},
                                  {"Src", "\\Data\\Adventures\\Art\\Hand\\" + name.name + ".jpg"},
                                  {"LoadAlpha", "true"}});
        }
    output.Add(kPath, xml.Text());
    output.Add(kImagesPath, images.Text());
}
