#pragma once
// The parts of a subtitle layer file the voices are made from and timed by: its pages
// (STRING_CHARACTER_TEXT) and their timing (INT_CHARACTER_TIMING: when each page is fully shown,
// in ms, then when the last one ends).
#include <string>
#include <vector>

namespace qg::tools {

// The pages' texts; false with a message when the file does not parse or has no pages.
bool ReadSubtitlePages(const std::string& text, std::vector<std::string>& pages, std::string& error);
// The timing's values; false when the file has none.
bool ReadSubtitleTiming(const std::string& text, std::vector<int>& timing);
// The file with its timing constant holding these values (added before the layer's end when it
// had none); the rest of the file stays as it was written.
std::string WithSubtitleTiming(const std::string& text, const std::vector<int>& timing);

} // namespace qg::tools
