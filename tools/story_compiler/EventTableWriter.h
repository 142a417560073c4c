#pragma once
// Writes the event table: "Data\Scripts\EventTable.xml" with the named conditions, then the
// named functions, then an Include of each scene's events, "Data\Scripts\Events\<code>.xml".
// Definitions thus precede every use in document order.
#include "tools/story_compiler/StoryWriter.h"
#include "tools/story_compiler/XmlWriter.h"

class EventTableWriter : public StoryWriter {
public:
    static constexpr const char* kPath = "Data\\Scripts\\EventTable.xml";
    static constexpr const char* kSceneFolder = "Data\\Scripts\\Events\\";

    const char* Name() const override { return "event table"; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;

    // The commands of a body as elements of the open element.
    static void WriteCommands(XmlWriter& xml, const std::vector<StoryCommand>& body);
    static XmlAttributes GuardAttributes(const StoryGuard& guard);
};
