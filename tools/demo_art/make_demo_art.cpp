// Draws the pictures an art manifest lists (see README.md in this folder) below a staging
// folder.
//
//   make_demo_art [--fonts DIR] [--art DIR] MANIFEST STAGE_DIR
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
    std::string fonts = kDejaVuFolder, art;
    int arg = 1;
    for (; arg + 1 < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; arg += 2)
        if (std::strcmp(argv[arg], "--fonts") == 0)
            fonts = argv[arg + 1];
        else if (std::strcmp(argv[arg], "--art") == 0)
            art = argv[arg + 1];
        else
            break;
    if (argc != arg + 2) {
        std::fprintf(stderr, "usage: make_demo_art [--fonts DIR] [--art DIR] MANIFEST STAGE_DIR\n");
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
    for (const ArtEntry& e : entries) {
        Canvas picture(1, 1);
        if (!DrawArtEntry(e, art, picture, &error) || !SavePicture(picture, stage + "/" + e.path, e.type, &error)) {
            std::fprintf(stderr, "make_demo_art: %s:%d: %s\n", manifest.c_str(), e.line, error.c_str());
            return 1;
        }
    }
    return 0;
}
