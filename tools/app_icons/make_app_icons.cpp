// make_app_icons SVG FOLDER SIZE...: the desktop's icons of the game, the SVG drawing rendered as
// FOLDER/SIZE.png for each size (square, the drawing centred).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/File.h"
#include "tools/art/PictureFile.h"
#include "tools/art/SvgPicture.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_app_icons SVG FOLDER SIZE...\n");
        return 2;
    }
    const std::string svg = argv[1], folder = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "make_app_icons: bad size %s\n", argv[i]);
            return 2;
        }
        qg::tools::Canvas canvas(size, size);
        std::string error;
        if (!qg::tools::RenderSvg(svg, size, size, canvas, &error)) {
            std::fprintf(stderr, "make_app_icons: %s\n", error.c_str());
            return 1;
        }
        const std::string path = folder + "/" + std::to_string(size) + ".png";
        // Installed for every account of the machine.
        if (!qg::platform::WriteNativeFileAtomic(path, qg::tools::EncodePng(canvas), qg::platform::FileAccess::Shared)) {
            std::fprintf(stderr, "make_app_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
