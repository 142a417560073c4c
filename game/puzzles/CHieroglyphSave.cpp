/*
 * Reads and writes a word search in progress as one run of bytes that ends in a checksum. Read and
 * Write go through the same fields in the same order and widths, so a change to one needs the same
 * change in the other. Read parses into local objects, tests each group against limits, some of
 * them set by the grid read before it, and moves everything into the record at the very end.
 * IsValidSelection is the geometric test it applies to each found line.
 */
#include "game/puzzles/CHieroglyphSave.h"

#include "engine/base/CQGStream.h"

bool IsValidSelection(const WordSelection& s, int size)
{
    // Direction is tested before anything else because it indexes kWordSteps in the next check.
    if (s.direction < 0 || s.direction > WORD_SINGLE || s.length < 1 || s.length > size)
        return false;
    if (s.columnStep != kWordSteps[s.direction][0] || s.rowStep != kWordSteps[s.direction][1])
        return false;
    // A single cell has zero steps, so a greater length would only repeat the same cell; a real
    // direction needs at least two cells.
    if ((s.direction == WORD_SINGLE) != (s.length == 1))
        return false;
    auto inside = [size](int c, int r) { return c >= 0 && c < size && r >= 0 && r < size; };
    // Direction 1 steps (1, 1), so a start of (2, 3) with length 4 must end at (5, 6). With both
    // ends on the square, the cells between them are on it too.
    return inside(s.startColumn, s.startRow) && inside(s.endColumn, s.endRow) &&
           s.endColumn == s.startColumn + (s.length - 1) * s.columnStep &&
           s.endRow == s.startRow + (s.length - 1) * s.rowStep;
}

bool CHieroglyphSave::Read(const uint8_t* data, size_t size, int32_t profileNumber)
{
    CQGStream stream;
    stream.OpenReadMemory(data, size);
    int32_t signature = 0, profile = 0;
    stream.SerializeInt16(signature);
    const int32_t version = stream.ReadByte();
    stream.SerializeInt16(profile);
    const int32_t wordSet = stream.ReadByte();
    if (signature != kSignature || version != kVersion || (profile & 0xFFFF) != (profileNumber & 0xFFFF) ||
        wordSet >= kWordSets)
        return false;

    // Before the grid is kept, only Serialize and its getters run on it, and these need neither an
    // alphabet nor a word list.
    auto grid = std::make_unique<CWordGrid>(CQGString(), nullptr);
    grid->Serialize(stream);
    const int placed = static_cast<int>(grid->GetPlacedWords().size());
    // The grid itself accepts sizes up to 64 and any count that is not negative; this puzzle
    // narrows both. The word count then bounds the found words and selections below.
    if (grid->WasRefused() || grid->GetColumns() != kSize || grid->GetRows() != kSize || placed < 1 ||
        placed > CWordGrid::kMaxPlaced)
        return false;

    int32_t count = 0;
    stream.SerializeInt16(count);
    if (count < 0 || count > placed)
        return false;
    std::set<int32_t> foundWords;
    for (int i = 0; i < count; ++i) {
        int32_t index = 0;
        stream.SerializeInt32(index);
        // With 3 placed words only 0 to 2 pass. A repeated index fails because insert reports that
        // nothing was added.
        if (index < 0 || index >= placed || !foundWords.insert(index).second)
            return false;
    }

    stream.SerializeInt16(count);
    if (count < 0 || count > placed)
        return false;
    std::vector<WordSelection> selections(static_cast<size_t>(count));
    for (WordSelection& s : selections) {
        for (int32_t* field : {&s.startColumn, &s.startRow, &s.endColumn, &s.endRow, &s.columnStep, &s.rowStep, &s.length})
            stream.SerializeInt16(*field);
        stream.SerializeInt32(s.direction);
        if (!IsValidSelection(s, kSize))
            return false;
    }

    stream.SerializeInt16(count);
    if (count < 0 || count > kSize * kSize)
        return false;
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < count; ++i) {
        int32_t column = 0, row = 0;
        stream.SerializeInt16(column);
        stream.SerializeInt16(row);
        if (column < 0 || column >= kSize || row < 0 || row >= kSize)
            return false;
        // A repeated cell is merged by the set, not refused as a repeated word index is.
        cells.emplace(column, row);
    }

    stream.SerializeChecksum();
    if (!stream.IsChecksumValid())
        return false;

    // No check is left from here on, so the record changes completely or not at all.
    m_wordSet = wordSet;
    m_grid = std::move(grid);
    m_foundWords = std::move(foundWords);
    m_foundSelections = std::move(selections);
    m_foundCells = std::move(cells);
    return true;
}

void CHieroglyphSave::Write(CQGStream& stream, int32_t profileNumber)
{
    int32_t signature = kSignature;
    stream.SerializeInt16(signature);
    stream.WriteByte(static_cast<uint8_t>(kVersion));
    stream.SerializeInt16(profileNumber);
    stream.WriteByte(static_cast<uint8_t>(m_wordSet));
    if (m_grid)
        m_grid->Serialize(stream);
    int32_t count = static_cast<int32_t>(m_foundWords.size());
    stream.SerializeInt16(count);
    for (int32_t index : m_foundWords)
        stream.SerializeInt32(index);
    count = static_cast<int32_t>(m_foundSelections.size());
    stream.SerializeInt16(count);
    // Works on a copy because the serialize calls take the fields by reference.
    for (WordSelection s : m_foundSelections) {
        for (int32_t* field : {&s.startColumn, &s.startRow, &s.endColumn, &s.endRow, &s.columnStep, &s.rowStep, &s.length})
            stream.SerializeInt16(*field);
        stream.SerializeInt32(s.direction);
    }
    count = static_cast<int32_t>(m_foundCells.size());
    stream.SerializeInt16(count);
    for (auto [column, row] : m_foundCells) {
        stream.SerializeInt16(column);
        stream.SerializeInt16(row);
    }
    stream.SerializeChecksum();
}
