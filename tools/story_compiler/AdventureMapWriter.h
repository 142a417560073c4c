#pragma once
// Writes "Data\AdventureMap.xml" from the story-wide statements
//
//     hub PREFIX "Name" X Y unlock=COND [labels=COND]
//     section PREFIX X Y CODE...
//
// A hub's picture (IMG_MAP_HUB_<prefix>, 180 x 140, into the art manifest) lies at (X, Y) on the
// map; its marker is the picture's centre, its travel button's anchor 10 pixels below it and its
// label's centre 14 pixels above it. Its blueprint is the map layer's group GRP_MAP_BP_<prefix>
// with the labels GRP_MAP_BPL_<prefix>, shown while labels= holds (COND_MAP_LABELS by default). A
// section is a marker at (X, Y) on the blueprint with the scenes that lie there.
//
// It also writes "Data\Global\Maps.xml", the names every screen looks up: the hubs' names by
// their codes (STRING_ADVENTURE_MAP_LOCATIONS) and the scenes' titles by their codes
// (STRING_MAP_ADVENTURE_NAMES).
#include "tools/story_compiler/StoryWriter.h"

class AdventureMapWriter : public StoryWriter {
public:
    static constexpr const char* kPath = "Data\\AdventureMap.xml";
    static constexpr const char* kNamesPath = "Data\\Global\\Maps.xml";

    const char* Name() const override { return "adventure map"; }
    std::vector<std::string> Keywords() const override { return {"hub", "section"}; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;

private:
    static void WriteNames(const StoryModel& model, const std::vector<const StoryDirective*>& hubs,
                           StoryOutput& output);
};
