// Draws the pictures an art manifest lists (see README.md in this folder) below a staging
// folder.
//
//   make_demo_art [--fonts DIR] MANIFEST STAGE_DIR
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tools/art/CanvasText.h"
#include "tools/art/PictureFile.h"
#include "tools/demo_art/ArtManifest.h"
#include "tools/demo_art/DemoLooks.h"

int main(int argc, char** argv)
{
    using namespace qg::tools;
    std::string fonts = kDejaVuFolder;
    int arg = 1;
    if (argc == 5 && std::strcmp(argv[1], "--fonts") == 0) {
        fonts = argv[2];
        arg = 3;
    }
    if (argc != arg + 2) {
        std::fprintf(stderr, "usage: make_demo_art [--fonts DIR] MANIFEST STAGE_DIR\n");
        return 2;
    }
    const std::string manifest = argv[arg], stage = argv[arg + 1];
    std::vector<uint8_t> bytes;
    if (!qg::platform::ReadWholeNativeFile(manifest, bytes)) {
        std::fprintf(stderr, "make_demo_art: cannot read %s\n", manifest.c_str());
        return 1;
    }
    std::vector<ArtEntry> entries;
    std::string error;
    if (!ParseArtManifest(std::string(bytes.begin(), bytes.end()), entries, &error)) {
        std::fprintf(stderr, "make_demo_art: %s:%s\n", manifest.c_str(), error.c_str());
        return 1;
    }
    std::string missing;
    if (!LoadDejaVuFaces(fonts, &missing)) {
        std::fprintf(stderr, "make_demo_art: cannot read the font %s\n", missing.c_str());
        return 1;
    }
    for (const ArtEntry& e : entries)
        if (!SavePicture(DrawArtEntry(e), stage + "/" + e.path, e.type, &error)) {
            std::fprintf(stderr, "make_demo_art: %s:%d: %s\n", manifest.c_str(), e.line, error.c_str());
            return 1;
        }
    return 0;
}
