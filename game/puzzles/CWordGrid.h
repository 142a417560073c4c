#pragma once
// The square of letters of a word search: places words over the allowed directions, crossing
// only on equal letters, fills the rest with random letters of its alphabet, and stores
// itself. Every random choice draws one value from the process-wide generator, so a seed
// repeats a deal exactly.
#include "engine/base/CQGSerializable.h"
#include "engine/base/CQGString.h"

#include <cstdint>
#include <utility>
#include <vector>

class CWordList;

enum WordDirection : int32_t {
    WORD_RIGHT = 0,
    WORD_DOWN_RIGHT = 1,
    WORD_DOWN = 2,
    WORD_DOWN_LEFT = 3,
    WORD_LEFT = 4,
    WORD_UP_LEFT = 5,
    WORD_UP = 6,
    WORD_UP_RIGHT = 7,
    WORD_SINGLE = 8, // one cell; selections only
};
// Column and row steps of the nine directions, rows growing downwards.
extern const int kWordSteps[9][2];
// The direction of a pair of steps (-1, 0, +1 each); WORD_SINGLE for (0, 0).
int WordDirectionOf(int columnStep, int rowStep);

class CWordGrid : public CQGSerializable {
public:
    static constexpr int kMaxSize = 64;
    static constexpr int kMaxPlaced = 6;

    // 9 x 9 blank cells, both direction flags off. The list is not owned and may be null.
    CWordGrid(const CQGString& alphabet, const CWordList* list);

    void Clear();
    // Places up to six candidates in order, skipping one that contains or is contained in a
    // word already placed; the placed words are then shuffled. Returns how many were placed.
    int PlaceWords(const std::vector<const CQGString*>& candidates);
    // One normalised word; false when it does not fit anywhere (or is empty, or as long as both
    // sides of the square).
    bool PlaceWord(const CQGString& word);
    // The word through (column, row) with its letter at offset there, running in direction.
    bool TryPlace(int column, int row, const CQGString& word, int offset, int direction);
    // Every blank cell gets a random letter of the alphabet.
    void Fill();
    // The normalised form of placed word index.
    CQGString GetWord(int index) const;
    // The directions words may take, before shuffling.
    std::vector<int> GetDirections() const;

    // Writes, or reads when the stream reads. A read whose size lies outside 1..64, or whose
    // word count is negative, stores nothing and marks the grid refused.
    void Serialize(CQGStream& stream) override;
    bool WasRefused() const { return m_refused; }

    char GetLetter(int column, int row) const { return m_letters[column][row]; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    const std::vector<CQGString>& GetPlacedWords() const { return m_placed; }
    void SetAlphabet(const CQGString& alphabet) { m_alphabet = alphabet; }
    void SetWordList(const CWordList* list) { m_list = list; }

    bool m_reversed = false;
    bool m_diagonal = false;

private:
    const CWordList* m_list;
    CQGString m_alphabet;
    int32_t m_columns = 9;
    int32_t m_rows = 9;
    char m_letters[kMaxSize][kMaxSize];
    std::vector<CQGString> m_placed;
    bool m_refused = false;
};
