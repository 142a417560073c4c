// make_state_import: writes a state import file ("usr.vqp") for a player, coded as the game
// reads it.
//
//   make_state_import OUT NAME [IDENTIFIER:STATE ...]
//
// The file holds NAME on its first line and one pair a line after it, every byte XOR the key
// of NAME. It is written whole through a temporary file.
#include <cstdio>
#include <string>
#include <vector>

#include "game/content/StateImport.h"
#include "platform/File.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_state_import OUT NAME [IDENTIFIER:STATE ...]\n");
        return 2;
    }
    std::vector<std::string> lines;
    for (int i = 3; i < argc; ++i) {
        const std::string pair = argv[i];
        const size_t colon = pair.find(':');
        if (colon == 0 || colon == std::string::npos || colon + 1 == pair.size()) {
            std::fprintf(stderr, "make_state_import: %s is not IDENTIFIER:STATE\n", argv[i]);
            return 2;
        }
        lines.push_back(pair);
    }
    const std::vector<uint8_t> bytes = EncodeStateImport(CQGString(argv[2]), lines);
    if (!qg::platform::WriteNativeFileAtomic(argv[1], bytes)) {
        std::fprintf(stderr, "make_state_import: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
