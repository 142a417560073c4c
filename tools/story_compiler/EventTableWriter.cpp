/*
 * Turns the story model's conditions, functions and scene events into XML. Write fills one main
 * table and, for a scene with events of its own, a second document that the main table includes;
 * command bodies in both go through WriteCommands, and guards through GuardAttributes. The main
 * document stays open while the scenes are gone through, since a scene file also adds its Include
 * there, and it is handed to the output last.
 */
#include "tools/story_compiler/EventTableWriter.h"

XmlAttributes EventTableWriter::GuardAttributes(const StoryGuard& guard)
{
    // A written-out condition wins over a named one: with both set, ConditionID is dropped. With
    // neither, the list is empty and the Event or Case carries no guard.
    if (!guard.condition.empty())
        return {{"Condition", guard.condition}};
    if (!guard.conditionId.empty())
        return {{"ConditionID", guard.conditionId}};
    return {};
}

void EventTableWriter::WriteCommands(XmlWriter& xml, const std::vector<StoryCommand>& body)
{
    for (const StoryCommand& c : body) {
        switch (c.kind) {
        case StoryCommand::TRANSITION: {
            XmlAttributes attributes{{"ID", c.target}, {"Next", c.state}};
            if (c.noHint)
                attributes.emplace_back("NoHint", "true");
            xml.Leaf("Transition", attributes);
            break;
        }
        case StoryCommand::POSITION:
            xml.Leaf("Position", {{"ID", c.target}, {"CopyID", c.source}});
            break;
        case StoryCommand::ACTION: {
            XmlAttributes attributes{{"Type", c.actionType}};
            attributes.insert(attributes.end(), c.attributes.begin(), c.attributes.end());
            xml.Leaf("Action", attributes);
            break;
        }
        case StoryCommand::CALL:
            xml.Leaf("Function", {{"ID", c.target}});
            break;
        case StoryCommand::IF:
            xml.Open("If");
            // The cases keep the model's order. A case body may hold further IF commands, which
            // this method writes by calling itself, so Open and Close must stay paired or later
            // commands would land inside the wrong element.
            for (const StoryCase& k : c.cases) {
                xml.Open("Case", GuardAttributes(k.guard));
                WriteCommands(xml, k.body);
                xml.Close();
            }
            xml.Close();
            break;
        }
    }
}

void EventTableWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>&)
{
    XmlWriter main(kGeneratedNote);
    main.Open("EventTable");
    if (!model.conditions.empty()) {
        main.Open("Conditions");
        for (const StoryCondition& condition : model.conditions)
            main.Leaf("Item", {{"ID", condition.name}, {"Condition", condition.condition}});
        main.Close();
    }
    if (!model.functions.empty()) {
        main.Open("Functions");
        for (const StoryFunction& function : model.functions) {
            main.Open("Item", {{"ID", function.name}});
            WriteCommands(main, function.body);
            main.Close();
        }
        main.Close();
    }
    for (const StoryScene& scene : model.scenes) {
        if (scene.IsStoryWide() || scene.events.empty())
            continue;
        // The same path serves as the Include's Src and as the output's file name, so the two
        // cannot drift apart.
        const std::string path = kSceneFolder + scene.code + ".xml";
        main.Leaf("Include", {{"Src", path}});
        XmlWriter events(kGeneratedNote);
        events.Open("EventTable");
        for (const StoryEvent& event : scene.events) {
            XmlAttributes attributes{{"Type", event.type}};
            if (!event.target.empty())
                attributes.emplace_back("TargetID", event.target);
            const XmlAttributes guard = GuardAttributes(event.guard);
            attributes.insert(attributes.end(), guard.begin(), guard.end());
            events.Open("Event", attributes);
            WriteCommands(events, event.body);
            events.Close();
        }
        output.Add(path, events.Text());
    }
    output.Add(kPath, main.Text());
}
