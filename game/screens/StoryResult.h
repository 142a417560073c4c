#pragma once
// The story's result as the high scores and the after-story question see it.
#include <cstdint>

// How much of the journal the profile has filled, 0..100, from "Data\JournalData.xml"; 0 when
// the file cannot be read or there is no profile.
int32_t GetJournalPercent();

// Records the profile's result in the high scores: its play time up to now and its journal.
// Nothing unless the profile's story is completed.
void RecordStoryResult();
