// Reads arbitrary bytes as "highscores.dat". Nothing may crash or hang; what was read must
// write a file that passes its check and reads back to the same file, and the story rows stay
// in order of minutes through an insertion and a sort.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/CQGStream.h"
#include "game/content/CHighScoreData.h"

namespace {

std::string Written(CHighScoreData& scores)
{
    CQGStream stream;
    stream.OpenWriteMemory();
    scores.Serialize(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetBufferLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHighScoreData first;
    {
        CQGStream stream;
        stream.OpenReadMemory(data, size);
        first.Serialize(stream);
    }
    const std::string bytes = Written(first);
    CHighScoreData second;
    {
        CQGStream stream;
        stream.OpenReadMemory(bytes.data(), bytes.size());
        second.Serialize(stream);
        if (!stream.IsChecksumValid() || Written(second) != bytes)
            std::abort();
    }

    second.SortStoryEntries();
    second.InsertStoryEntry(size > 0 ? data[0] : 0, "new", size > 1 ? data[1] * 3 : 0, 50);
    second.DetachPlayer(size > 0 ? data[0] : 0, "gone", 1);
    const auto& rows = second.GetStoryRows();
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].minutes > rows[i].minutes)
            std::abort();
    return 0;
}
