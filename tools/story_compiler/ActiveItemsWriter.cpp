/*
 * Walks the story model twice: first to gather the name of each target that a command turns
 * ACTIVE, then to list, scene by scene, the objects that start ACTIVE or are in that set. The
 * first pass must be complete before the second starts, because a scene's object may be activated
 * from a later scene or from a function.
 */
#include "tools/story_compiler/ActiveItemsWriter.h"

#include "game/content/SceneCodes.h"
#include "tools/story_compiler/XmlWriter.h"

#include <set>

namespace {

// Recurses into the cases of a command, so a transition counts however deep it is nested and
// whether or not its case can be reached. The set absorbs repeated targets.
void CollectActivated(const std::vector<StoryCommand>& body, std::set<std::string>& activated)
{
    for (const StoryCommand& command : body) {
        if (command.kind == StoryCommand::TRANSITION && command.state == "ACTIVE")
            activated.insert(command.target);
        for (const StoryCase& c : command.cases)
            CollectActivated(c.body, activated);
    }
}

// The guard of the close-up pattern's entry: ENTER_SCREEN of the scene showing the skip button.
std::string CloseupCondition(const StoryScene& scene)
{
    // The first matching event wins. Its body must be that single action, and an unguarded event
    // is passed over, since it has no condition to write.
    for (const StoryEvent& event : scene.events)
        if (event.type == "ENTER_SCREEN" && event.target == scene.code && event.body.size() == 1 &&
            event.body[0].kind == StoryCommand::ACTION && event.body[0].actionType == "SHOW_SKIP_BUTTON" &&
            !event.guard.condition.empty())
            return event.guard.condition;
    return "";
}

} // namespace

void ActiveItemsWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>&)
{
    std::set<std::string> activated;
    for (const StoryScene& scene : model.scenes)
        for (const StoryEvent& event : scene.events)
            CollectActivated(event.body, activated);
    for (const StoryFunction& function : model.functions)
        CollectActivated(function.body, activated);

    XmlWriter xml(kGeneratedNote);
    xml.Open("ActiveItems");
    for (const StoryScene& scene : model.scenes) {
        const int index = scene.IsStoryWide() ? kNoSceneIndex : GetSceneIndex(scene.code.c_str());
        // Keeps only indices from kHogSceneCount up to, but not including, kSceneCount; other
        // scenes get no element.
        if (index < kHogSceneCount || index >= kSceneCount)
            continue;
        const auto takeable = [&](const StoryObject& object) {
            return object.initial.state == "ACTIVE" || activated.count(object.name) != 0;
        };
        xml.Open("Scene", {{"ID", scene.code}});
        for (const StoryObject& object : scene.objects)
            if (object.parentPopup.empty() && takeable(object))
                xml.Leaf("Item", {{"ID", object.name}});
        for (const StoryPopup& popup : scene.popups) {
            // The Popup element is opened at its first takeable object, so a popup with none
            // leaves no empty element, and Close runs only if Open did.
            bool open = false;
            for (const StoryObject& object : scene.objects) {
                if (object.parentPopup != popup.name || !takeable(object))
                    continue;
                if (!open)
                    xml.Open("Popup", {{"ID", popup.name}});
                open = true;
                xml.Leaf("Item", {{"ID", object.name}});
            }
            if (open)
                xml.Close();
        }
        if (const std::string condition = CloseupCondition(scene); !condition.empty())
            xml.Leaf("Item", {{"Condition", condition}});
        xml.Close();
    }
    output.Add(kPath, xml.Text());
}
