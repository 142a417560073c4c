// Writes a small demo animation file: a body of two parts that fades in while it slides to
// the right, and a single-part badge that holds still above it.
//   vqan_writer OUTPUT
#include <cstdio>
#include <string>

#include "VqanWriter.h"

using namespace qg::tools;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vqan_writer OUTPUT\n");
        return 2;
    }
    VqanFile file;
    file.lastFrame = 49;
    file.framesPerSecond = 25;
    file.imageSlotCount = 2;

    VqanTrack body;
    body.parts = {{0, kVqanIdentity}, {1, {1, 0, 24, 0, 1, 8}}};
    body.keys = {{1, 50, 0, {1, 0, 0, 0, 1, 0}}, {0, 0, 255, {1, 0, 120, 0, 1, 0}}};
    VqanTrack badge;
    badge.parts = {{1, kVqanIdentity}};
    badge.keys = {{0, 50, 255, {1, 0, 40, 0, 1, -30}}};
    file.tracks = {body, badge};

    const std::vector<uint8_t> bytes = WriteVqan(file);
    // Through a temporary beside it, so a failed run leaves no half file.
    const std::string temp = std::string(argv[1]) + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr) {
        std::perror(temp.c_str());
        return 1;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !ok || std::rename(temp.c_str(), argv[1]) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "vqan_writer: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
