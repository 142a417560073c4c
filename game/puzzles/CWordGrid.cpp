/*
 * Deals the letter square of a word search and stores it. A deal runs Clear, PlaceWords and then
 * Fill: placement relies on blanks to tell free cells from letters, and Fill with an alphabet
 * leaves none. PlaceWords hands each normalised candidate to PlaceWord, which tries cells, letter
 * offsets and directions through TryPlace until one fits. The words are kept as written, and
 * GetWord normalises them again on request.
 */
#include "game/puzzles/CWordGrid.h"

#include "engine/base/CQGStream.h"
#include "engine/base/RandomNumbers.h"
#include "game/puzzles/AddonHelpers.h"
#include "game/puzzles/CWordList.h"

#include <cstring>
#include <string_view>

// Indexed by WordDirection, so the order must match the enum. Directions 0 to 7 go round in a
// circle, which makes (d + 4) % 8 the opposite of d.
const int kWordSteps[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {0, 0}};

int WordDirectionOf(int columnStep, int rowStep)
{
    for (int d = 0; d < 9; ++d) {
        if (kWordSteps[d][0] == columnStep && kWordSteps[d][1] == rowStep)
            return d;
    }
    return WORD_SINGLE;
}

namespace {

constexpr char kBlank = ' ';

// CAT and CATTLE overlap: with both placed, the shorter word could be read in two places.
bool Overlaps(const CQGString& a, const CQGString& b)
{
    const std::string_view x(a.c_str()), y(b.c_str());
    return x.find(y) != std::string_view::npos || y.find(x) != std::string_view::npos;
}

} // namespace

CWordGrid::CWordGrid(const CQGString& alphabet, const CWordList* list) : m_list(list), m_alphabet(alphabet)
{
    Clear();
}

void CWordGrid::Clear()
{
    // Blanks the full 64 x 64 buffer, not only the cells in use; the array has no initial value of
    // its own.
    std::memset(m_letters, kBlank, sizeof m_letters);
    m_placed.clear();
}

std::vector<int> CWordGrid::GetDirections() const
{
    std::vector<int> directions{WORD_RIGHT, WORD_DOWN};
    if (m_reversed) {
        directions.push_back(WORD_LEFT);
        directions.push_back(WORD_UP);
    }
    if (m_diagonal) {
        directions.push_back(WORD_UP_RIGHT);
        directions.push_back(WORD_DOWN_RIGHT);
    }
    // Directions that are both backward and diagonal need both flags, so the list holds 2, 4, 4 or
    // 8 entries.
    if (m_reversed && m_diagonal) {
        directions.push_back(WORD_UP_LEFT);
        directions.push_back(WORD_DOWN_LEFT);
    }
    return directions;
}

int CWordGrid::PlaceWords(const std::vector<const CQGString*>& candidates)
{
    const size_t wanted = std::min<size_t>(candidates.size(), kMaxPlaced);
    std::vector<CQGString> placedNormal;
    for (const CQGString* candidate : candidates) {
        // Counts all of m_placed, including words from an earlier call, which placedNormal does
        // not know; a new deal therefore starts with Clear.
        if (m_placed.size() >= wanted)
            break;
        const CQGString word = NormalizeWord(candidate->c_str());
        bool overlaps = false;
        for (const CQGString& placed : placedNormal)
            overlaps = overlaps || Overlaps(word, placed);
        if (overlaps || !PlaceWord(word))
            continue;
        m_placed.push_back(*candidate);
        placedNormal.push_back(word);
    }
    // An index into the placed words holds only from here on, since the shuffle moves them.
    ShuffleWithRandomNumbers(m_placed);
    return static_cast<int>(m_placed.size());
}

bool CWordGrid::PlaceWord(const CQGString& word)
{
    // On the 9 x 9 square the longest word that can be placed has 8 letters.
    const int length = word.GetLength();
    // An empty word has no letter to land on a cell.
    if (length == 0 || (length >= m_columns && length >= m_rows))
        return false;
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            cells.emplace_back(c, r);
    ShuffleWithRandomNumbers(cells);
    std::vector<int> directions = GetDirections();
    ShuffleWithRandomNumbers(directions);
    const int r = RandomNumber() % length;

    std::vector<std::pair<int, int>> occupied, empty;
    // Both lists keep the shuffled order of the cells.
    for (const auto& cell : cells)
        (m_letters[cell.first][cell.second] == kBlank ? empty : occupied).push_back(cell);

    // Occupied cells come first, and each letter of the word is tried on them, so words cross
    // where they can. With 5 letters and r = 3 the offsets run 3, 4, 0, 1, 2.
    for (int d = 0; d < length; ++d) {
        const int offset = (d + r) % length;
        for (const auto& [c, row] : occupied)
            for (int direction : directions)
                if (TryPlace(c, row, word, offset, direction))
                    return true;
    }
    // One offset is enough here: wherever the word might lie, its letter r falls either on an
    // empty cell or on an occupied one already tried.
    for (const auto& [c, row] : empty)
        for (int direction : directions)
            if (TryPlace(c, row, word, r, direction))
                return true;
    return false;
}

bool CWordGrid::TryPlace(int column, int row, const CQGString& word, int offset, int direction)
{
    const int length = word.GetLength();
    const int dx = kWordSteps[direction][0];
    const int dy = kWordSteps[direction][1];
    // Steps back from the given cell to the first letter: at column 3 with offset 2, running left,
    // the word starts in column 5, and 4 letters end in column 2.
    const int sc = column - offset * dx;
    const int sr = row - offset * dy;
    const int ec = sc + (length - 1) * dx;
    const int er = sr + (length - 1) * dy;
    auto inside = [this](int c, int r) { return c >= 0 && c < m_columns && r >= 0 && r < m_rows; };
    // A straight run with both ends on the square lies on it entirely.
    if (!inside(sc, sr) || !inside(ec, er))
        return false;
    // All cells are checked before the first is written, so a refused word leaves no letters
    // behind.
    for (int i = 0; i < length; ++i) {
        const char here = m_letters[sc + i * dx][sr + i * dy];
        if (here != kBlank && here != word[i])
            return false;
    }
    for (int i = 0; i < length; ++i)
        m_letters[sc + i * dx][sr + i * dy] = word[i];
    return true;
}

void CWordGrid::Fill()
{
    const int n = m_alphabet.GetLength();
    // Without an alphabet the blanks stay; the remainder below would divide by zero.
    if (n == 0)
        return;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (m_letters[c][r] == kBlank)
                m_letters[c][r] = m_alphabet[RandomNumber() % n];
}

CQGString CWordGrid::GetWord(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_placed.size()))
        return CQGString();
    return NormalizeWord(m_placed[static_cast<size_t>(index)].c_str());
}

void CWordGrid::Serialize(CQGStream& stream)
{
    if (stream.IsWriting()) {
        stream.SerializeInt16(m_columns);
        stream.SerializeInt16(m_rows);
        // Row by row, although the array is indexed column first; the reading loop has to keep the
        // same order.
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_columns; ++c)
                stream.WriteByte(static_cast<uint8_t>(m_letters[c][r]));
        int32_t count = static_cast<int32_t>(m_placed.size());
        stream.SerializeInt16(count);
        for (CQGString& word : m_placed)
            stream.SerializeString(word);
        stream.WriteByte(m_reversed ? 1 : 0);
        stream.WriteByte(m_diagonal ? 1 : 0);
        return;
    }
    if (!stream.IsReading())
        return;
    int32_t columns = 0, rows = 0;
    stream.SerializeInt16(columns);
    stream.SerializeInt16(rows);
    if (columns < 1 || columns > kMaxSize || rows < 1 || rows > kMaxSize) {
        m_refused = true;
        return;
    }
    // Filled apart from the members and copied at the end, so a refusal leaves size, letters and
    // words as they were. Cells outside the stored size stay blank.
    char letters[kMaxSize][kMaxSize];
    std::memset(letters, kBlank, sizeof letters);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            letters[c][r] = static_cast<char>(stream.ReadByte());
    int32_t count = 0;
    stream.SerializeInt16(count);
    if (count < 0) {
        m_refused = true;
        return;
    }
    std::vector<CQGString> placed(static_cast<size_t>(count));
    for (CQGString& word : placed)
        stream.SerializeString(word);
    m_reversed = stream.ReadByte() == 1;
    m_diagonal = stream.ReadByte() == 1;
    m_columns = columns;
    m_rows = rows;
    std::memcpy(m_letters, letters, sizeof m_letters);
    m_placed = std::move(placed);
    m_refused = false;
}
