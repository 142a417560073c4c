/*
 * Turns the initial states held in the story model into state table rows. Write goes through the
 * scenes once: story-wide names go straight into the main table, and a scene with rows gets a
 * table of its own that the main table includes. HasRows decides whether that table is made and
 * WriteRow whether a name gets a row, both by HasState, so an included table has at least one row.
 */
#include "tools/story_compiler/StateTableWriter.h"

#include "tools/story_compiler/XmlWriter.h"

namespace {

void WriteRow(XmlWriter& xml, const std::string& name, const StoryInitialState& initial)
{
    if (!initial.HasState())
        return;
    XmlAttributes attributes{{"ID", name}, {"State", initial.state}};
    // Rotation wins over position: when both are given, x and y are left out of the row.
    if (!initial.rotation.empty())
        attributes.emplace_back("Rotation", initial.rotation);
    else if (!initial.x.empty())
        attributes.insert(attributes.end(), {{"x", initial.x}, {"y", initial.y}});
    xml.Leaf("Object", attributes);
}

// Looks at the same three lists that Write turns into rows. A list added there must be added here
// too, or its rows are lost in a scene where nothing else has a state.
bool HasRows(const StoryScene& scene)
{
    for (const StoryPopup& popup : scene.popups)
        if (popup.initial.HasState())
            return true;
    for (const StoryObject& object : scene.objects)
        if (object.initial.HasState())
            return true;
    for (const StoryName& name : scene.names)
        if (name.initial.HasState())
            return true;
    return false;
}

} // namespace

void StateTableWriter::Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>&)
{
    XmlWriter main(kGeneratedNote);
    main.Open("StateTable");
    main.Leaf("Object", {{"ID", "STATE_TABLE_LOADED"}, {"State", "TRUE"}});
    main.Leaf("Object", {{"ID", "ID_AUTOHINTS"}, {"State", "TRUE"}});
    for (const StoryScene& scene : model.scenes) {
        if (scene.IsStoryWide()) {
            for (const StoryName& name : scene.names)
                WriteRow(main, name.name, name.initial);
            continue;
        }
        if (!HasRows(scene))
            continue;
        const std::string path = kSceneFolder + scene.code + ".xml";
        main.Leaf("Include", {{"Src", path}});
        XmlWriter rows(kGeneratedNote);
        rows.Open("StateTable");
        for (const StoryPopup& popup : scene.popups)
            WriteRow(rows, popup.name, popup.initial);
        for (const StoryObject& object : scene.objects)
            WriteRow(rows, object.name, object.initial);
        for (const StoryName& name : scene.names)
            WriteRow(rows, name.name, name.initial);
        output.Add(path, rows.Text());
    }
    // Added last, because the loop keeps appending Include rows to this table.
    output.Add(kPath, main.Text());
}
