#pragma once
// The word search's side save, kept in the scene save file of its scene: the word set, the
// letter square with its placed words, and what was found. Read whole and checked before
// anything of it is used; a save that fails any check is refused as a whole.
#include "game/puzzles/CWordGrid.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CQGStream;

// One selected line of cells: direction WORD_SINGLE for a single cell.
struct WordSelection {
    int32_t startColumn = 0;
    int32_t startRow = 0;
    int32_t endColumn = 0;
    int32_t endRow = 0;
    int32_t direction = WORD_SINGLE;
    int32_t columnStep = 0;
    int32_t rowStep = 0;
    int32_t length = 1;
    friend bool operator==(const WordSelection&, const WordSelection&) = default;
};

class CHieroglyphSave {
public:
    static constexpr int32_t kSignature = 18503; // "HG"
    static constexpr int32_t kVersion = 1;
    static constexpr int kSceneIndex = 58;
    static constexpr int kWordSets = 5;
    static constexpr int kSize = 9;

    // The bytes of a save file: true, with every field set, only when the signature, version,
    // profile (its low 16 bits: the reset profile -1 matches), word set, a 9 x 9 grid of one
    // to six placed words, the found words, selections (direction, steps, length and cells
    // agreeing, all on the grid) and cells, and the checksum all hold. On false the record is
    // left as it was.
    bool Read(const uint8_t* data, size_t size, int32_t profileNumber);
    // The save's bytes for the profile.
    void Write(CQGStream& stream, int32_t profileNumber);

    int32_t m_wordSet = 0;
    std::unique_ptr<CWordGrid> m_grid;
    std::set<int32_t> m_foundWords;
    std::vector<WordSelection> m_foundSelections;
    std::set<std::pair<int, int>> m_foundCells;
};

// Whether the record is one line of cells on a size x size square, its steps those of its
// direction.
bool IsValidSelection(const WordSelection& selection, int size);
