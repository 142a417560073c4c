#pragma once
// Writes "Data\JournalData.xml": the journal's 15 postcards and 18 brochures, each with a
// background and stamp of the three (cycling), a text and, for those the story hands out, the
// condition that the flag set beside its acquisition (an <object>_TAKEN flag) is TRUE; the others
// count as collected. The story's COND_JOURNAL_* conditions become the named conditions. Every
// brochure's photo (IMG_BROCHURE_<suffix>, 200 x 150) goes into the art manifest.
#include "tools/story_compiler/StoryWriter.h"

class JournalDataWriter : public StoryWriter {
public:
    static constexpr const char* kPath = "Data\\JournalData.xml";

    const char* Name() const override { return "journal data"; }
    void Write(const StoryModel& model, StoryOutput& output, std::vector<std::string>& errors) override;
};
