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
            const std::string colour = Colour(name.options);
            output.AddPicture({name.name, "Resources/Data/Adventures/Art/Items/" + name.name + ".png", 64, 64,
                               "icon" + colour, name.text, "png"});
            output.AddPicture({HandImage(name.name), "Resources/Data/Adventures/Art/Hand/" + name.name + ".jpg", 96, 96,
                               "object" + colour, name.text, "jpeg+alpha"});
            images.Leaf("Image", {{"ID", name.name}, {"Src", "\\Data\\Adventures\\Art\\Items\\" + name.name + ".png"}});
            images.Leaf("Image", {{"ID", HandImage(name.name)},
                                  {"Src", "\\Data\\Adventures\\Art\\Hand\\" + name.name + ".jpg"},
                                  {"LoadAlpha", "true"}});
        }
    output.Add(kPath, xml.Text());
    output.Add(kImagesPath, images.Text());
}
