#pragma once
// The build's check of the sounds it staged, read back with the game's own decoder: every
// sound decodes and none clips, every looping stream joins its end to its start without a
// click or a jump in level, and every voice clip lasts as long as its subtitle's timing says.
#include <string>
#include <vector>

namespace qg::tools {

// Checks the staging folder (its Resources and Resources2), with the looping streams named by
// the stream list (Global\Music.xml). One message for each fault found; none when all is well.
std::vector<std::string> CheckStagedSounds(const std::string& stage, const std::string& streamList);

} // namespace qg::tools
