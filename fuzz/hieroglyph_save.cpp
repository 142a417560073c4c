// Reads the word search's side save from arbitrary bytes, for the current profile 1 and for the
// reset profile -1. Nothing may crash or hang; an accepted save must hold only what the checks
// promise, and written again it must read back the same.
#include "engine/base/CQGStream.h"
#include "game/puzzles/CHieroglyphSave.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int32_t profile : {1, -1}) {
        CHieroglyphSave save;
        if (!save.Read(data, size, profile))
            continue;
        const int placed = static_cast<int>(save.m_grid->GetPlacedWords().size());
        if (save.m_wordSet < 0 || save.m_wordSet >= CHieroglyphSave::kWordSets || placed < 1 || placed > 6)
            std::abort();
        for (int32_t index : save.m_foundWords)
            if (index < 0 || index >= placed)
                std::abort();
        for (const WordSelection& s : save.m_foundSelections)
            if (!IsValidSelection(s, CHieroglyphSave::kSize))
                std::abort();
        for (auto [c, r] : save.m_foundCells)
            if (c < 0 || c >= 9 || r < 0 || r >= 9)
                std::abort();
        CQGStream out;
        out.OpenWriteMemory();
        save.Write(out, profile);
        CHieroglyphSave again;
        if (!again.Read(out.GetBuffer(), out.GetBufferLength(), profile) || again.m_foundWords != save.m_foundWords ||
            again.m_foundSelections != save.m_foundSelections || again.m_foundCells != save.m_foundCells ||
            again.m_grid->GetPlacedWords() != save.m_grid->GetPlacedWords())
            std::abort();
    }
    return 0;
}
