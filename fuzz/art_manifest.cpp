// Art manifests: the parser, then the looks of the small pictures it accepts.
#include "tools/art/PuzzlePainter.h"
#include "tools/demo_art/ArtManifest.h"
#include "tools/demo_art/DemoLooks.h"

#include <cstdint>
#include <string>
#include <vector>

volatile int g_sink;

// The coloured window's pane layout is worked out once a process, the first time a pane is drawn
// (seconds under the fuzzer's instrumentation): here, rather than inside whichever input first
// asks for a pane.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_sink = qg::tools::PaintPuzzleArt("pane 1", 8, 8, {}).At(4, 4).a;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<qg::tools::ArtEntry> entries;
    std::string error;
    qg::tools::ParseArtManifest(std::string(reinterpret_cast<const char*>(data), size), entries, &error);
    int sum = static_cast<int>(error.size());
    for (const qg::tools::ArtEntry& e : entries)
        if (e.width * e.height <= 4096)
            sum += qg::tools::DrawArtEntry(e).At(e.width / 2, e.height / 2).a;
    g_sink = sum;
    return 0;
}
