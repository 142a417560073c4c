#pragma once
// What the command line asks before the game starts: the answers to --help and --version, and
// whether there is a display to open at all.
#include <string>
#include <string_view>

namespace qg::platform {

enum class InfoRequest { None, Help, Version };

// --help or --version among the arguments (argv[0] excluded); the first one found wins.
InfoRequest FindInfoRequest(int argc, const char* const* argv);

// The text printed for the request, ending in a newline; title is the game's name.
std::string InfoText(InfoRequest request, std::string_view title, std::string_view program);

// The version as the program shows it, "v.1.2.3.4".
std::string VersionText();

// True when a display is named: an SDL video driver asked for, or an X or Wayland display.
bool DisplayNamed();

} // namespace qg::platform
