/*
 * Answers what must be known before the game starts: whether an argument asks for help or the
 * version, what text to print for it, and whether the environment names a display. FindInfoRequest
 * yields the request that InfoText turns into text, with the version taken from VersionText.
 * Nothing is printed here; the text is returned.
 */
#include "platform/CommandLine.h"

#include "platform/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qg::platform {
namespace {

// A variable set to an empty string counts as not set.
bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

InfoRequest FindInfoRequest(int argc, const char* const* argv)
{
    // Whole arguments are compared in exact case.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        if (std::strcmp(argv[i], "--help") == 0)
            return InfoRequest::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return InfoRequest::Version;
    }
    return InfoRequest::None;
}

std::string VersionText()
{
    uint16_t parts[4] = {};
    GetFileVersion(parts);
    char text[48];
    // Four 16-bit parts take at most 2 + 4 * 5 + 3 = 25 characters, so 48 bytes hold them with the
    // NUL.
    std::snprintf(text, sizeof text, "v.%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
    return text;
}

std::string InfoText(InfoRequest request, std::string_view title, std::string_view program)
{
    std::string name(title), prog(program);
    if (request == InfoRequest::Version)
        return name + " " + VersionText() + "\n";
    if (request != InfoRequest::Help)
        return {};
    return "Usage: " + prog + " [SWITCH]...\n" + "Starts " + name +
           ", a hidden-object adventure. Switches are matched in any letter case.\n"
           "\n"
           "  -no3d                          draw without hardware acceleration (kept for later\n"
           "                                 starts; holding Shift or Ctrl at start does the same)\n"
           "  -ScreenWidth N -ScreenHeight N full screen at N x N pixels in place of the desktop size\n"
           "  -Widescreen                    keep the desktop size and scale the picture with bars\n"
           "  --help                         print this text and exit\n"
           "  --version                      print the version and exit\n";
}

bool DisplayNamed() { return EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

} // namespace qg::platform
