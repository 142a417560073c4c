#pragma once
// Runs one of the build machine's programs (the synthesizer, the speech engine) and waits for it.
#include <string>
#include <vector>

namespace qg::tools {

// Runs argv[0], found on PATH, with the arguments, its output and errors going to errorLog (a
// file it overwrites; or nowhere when empty). Its exit status; -1 when it could not be started.
int RunProgram(const std::vector<std::string>& argv, const std::string& errorLog = {});

} // namespace qg::tools
