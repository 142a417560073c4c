// The looks table: the parser, then a painted room of the accepted rows (none renders: the art
// folder is empty) over a label made of the same bytes.
#include "tools/demo_art/DrawnLooks.h"
#include "tools/demo_art/LookTable.h"
#include "tools/demo_art/PaintedRoom.h"

#include <cstdint>
#include <string>
#include <vector>

volatile int g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<qg::tools::LookRow> rows;
    std::string error;
    qg::tools::ParseLookTable(text, rows, &error);
    qg::tools::DrawnLooks looks;
    for (const qg::tools::LookRow& row : rows)
        looks.Add(row);
    looks.SetArtFolder("/nonexistent");
    qg::tools::ArtEntry room;
    room.look = "painted";
    room.width = 48;
    room.height = 32;
    room.label = text.substr(0, 400);
    qg::tools::Canvas out(1, 1);
    g_sink = static_cast<int>(rows.size() + error.size()) + qg::tools::DrawPaintedRoom(room, looks, out, &error);
    return 0;
}
