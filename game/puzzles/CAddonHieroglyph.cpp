/*
 * Deals, restores, draws and judges a letter grid in which words are marked along straight lines.
 * OnAttach resolves the ids, then takes an unfinished grid from the side save or deals a new one;
 * OnClose writes that save if play is still on. Mouse input sets a start and an end cell,
 * BuildSelection turns them into a line, and CheckSelection hands matches to MarkFound, which
 * starts RunCompletion on the last word. Letters and found strokes are kept painted in
 * m_boardImage, so a change to them needs a RedrawBoard before Draw can show it.
 */
#include "game/puzzles/CAddonHieroglyph.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/CQGStream.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureObject.h"
#include "game/content/ObjectState.h"
#include "game/puzzles/AddonHelpers.h"
#include "game/content/CSaveFolder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The row number goes into the side save as the word set, so reordering the rows would give a
// restored tablet a different word list.
constexpr const char* kWordSets[CHieroglyphSave::kWordSets][6] = {
    {"CAT", "DOG", "HORUS", "ANUBIS", "OSIRIS", "SET"},
    {"PYRAMID", "PAPYRUS", "SCROLL", "ISIS", "THOTH", "NILE"},
    {"MUMMY", "CURSE", "SCARAB", "PHAROAH", "JACKAL", "HIPPO"},
    {"TOLVO", "GRIB", "GAMES", "OSTREL", "THEBES", "MEMPHIS"},
    {"CAIRO", "KARNAK", "LUXOR", "TANIS", "IMHOTEP", "GIZA"},
};

// Start, middle and end piece of an outline by direction.
constexpr const char* kPieceNames[9][3] = {
    {"IMG_WORDSEARCH_TIP_W", "IMG_WORDSEARCH_MID_H", "IMG_WORDSEARCH_TIP_E"},
    {"IMG_WORDSEARCH_TIP_NW", "IMG_WORDSEARCH_MID_D1", "IMG_WORDSEARCH_TIP_SE"},
    {"IMG_WORDSEARCH_TIP_N", "IMG_WORDSEARCH_MID_V", "IMG_WORDSEARCH_TIP_S"},
    {"IMG_WORDSEARCH_TIP_NE", "IMG_WORDSEARCH_MID_D2", "IMG_WORDSEARCH_TIP_SW"},
    {"IMG_WORDSEARCH_TIP_E", "IMG_WORDSEARCH_MID_H", "IMG_WORDSEARCH_TIP_W"},
    {"IMG_WORDSEARCH_TIP_SE", "IMG_WORDSEARCH_MID_D1", "IMG_WORDSEARCH_TIP_NW"},
    {"IMG_WORDSEARCH_TIP_S", "IMG_WORDSEARCH_MID_V", "IMG_WORDSEARCH_TIP_N"},
    {"IMG_WORDSEARCH_TIP_SW", "IMG_WORDSEARCH_MID_D2", "IMG_WORDSEARCH_TIP_NE"},
    {"IMG_WORDSEARCH_CIRCLE", "IMG_WORDSEARCH_CIRCLE", "IMG_WORDSEARCH_CIRCLE"},
};

// The pieces drawn one cell higher: their picture reaches up into the cell above.
bool IsRaisedPiece(const char* name)
{
    // A std::string makes == compare the characters; comparing the bare pointers would not.
    const std::string n(name);
    return n == "IMG_WORDSEARCH_MID_D1" || n == "IMG_WORDSEARCH_MID_D2" || n == "IMG_WORDSEARCH_TIP_SE" ||
           n == "IMG_WORDSEARCH_TIP_SW";
}

// Zero counts as negative here, unlike in Step. BuildSelection can bear that because it multiplies
// the sign by a distance that is 0 in the same case.
int Sign(int v) { return v <= 0 ? -1 : 1; }
int Step(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Keyframes as duration / alpha / visible.
constexpr int kBoardKeys[2][3][3] = {{{0, 255, 0}, {2500, 255, 1}, {0, 255, 0}}, {{0, 255, 0}, {500, 255, 1}, {0, 255, 0}}};
// The first index of these tables is 0 for a solved puzzle and 1 for a skipped one, which waits
// 2000 less. A row's duration is the time taken to reach it, so this picture appears at 2500, just
// as the board's ends, and stays for 1000.
constexpr int kMidKeys[2][4][3] = {{{0, 255, 0}, {2500, 255, 0}, {1000, 255, 1}, {0, 255, 0}},
                                   {{0, 255, 0}, {500, 255, 0}, {1000, 255, 1}, {0, 255, 0}}};
// Appears at 2500 + 1000 = 3500, when the middle picture ends, and stays until 7500.
constexpr int kSinkKeys[2][5][3] = {{{0, 255, 0}, {2500, 255, 0}, {1000, 255, 0}, {4000, 255, 1}, {0, 255, 0}},
                                    {{0, 255, 0}, {500, 255, 0}, {1000, 255, 0}, {4000, 255, 1}, {0, 255, 0}}};
// The first four rows are the hidden wait, 2500 + 1000 + 1000 = 4500, and AddEffect relies on that
// number when it lifts them. The slide then takes 3000 and ends at 7500, together with the sinking
// picture.
constexpr int kParchmentKeys[2][7][3] = {
    {{0, 255, 0}, {2500, 255, 0}, {1000, 255, 0}, {1000, 255, 0}, {3000, 255, 1}, {1000, 255, 1}, {0, 255, 0}},
    {{0, 255, 0}, {500, 255, 0}, {1000, 255, 0}, {1000, 255, 0}, {3000, 255, 1}, {1000, 255, 1}, {0, 255, 0}}};
// Comes into view at 4000, which is 500 before the parchment starts to slide.
constexpr int kCoverKeys[2][5][3] = {{{0, 255, 0}, {4000, 255, 0}, {3000, 255, 1}, {1000, 255, 1}, {0, 255, 0}},
                                     {{0, 255, 0}, {2000, 255, 0}, {3000, 255, 1}, {1000, 255, 1}, {0, 255, 0}}};
// Holds for 500 and fades over 750; solved and skipped endings share it.
constexpr int kScrollKeys[3][3] = {{0, 255, 1}, {500, 255, 1}, {750, 0, 1}};
// Rises over 250 and fades over 750.
constexpr int kFoundFlashKeys[3][3] = {{0, 0, 1}, {250, 255, 1}, {750, 0, 1}};
// Stays transparent for 500, rises, holds and fades, ending at 2250. That is inside the 2500 for
// which the board picture of a solved puzzle stays up.
constexpr int kCompletionFlashKeys[5][3] = {{0, 0, 1}, {500, 0, 1}, {500, 255, 1}, {500, 255, 1}, {750, 0, 1}};

} // namespace

// Constructor and destructor are defined here because m_boardImage is a unique_ptr to a class the
// header only declares, and destroying it needs the complete type.
CAddonHieroglyph::CAddonHieroglyph() = default;
CAddonHieroglyph::~CAddonHieroglyph() = default;

// A set number outside the table gives an empty list rather than an out-of-range read.
std::vector<CQGString> CAddonHieroglyph::GetWordSet(int set)
{
    std::vector<CQGString> words;
    if (set < 0 || set >= CHieroglyphSave::kWordSets)
        return words;
    for (const char* word : kWordSets[set])
        words.emplace_back(word);
    return words;
}

// Has to run before any use of m_ids, whose single ids start at -1 and whose piece tables start at
// 0.
void CAddonHieroglyph::ResolveIds()
{
    m_ids.keyUp = GetResourceId("OSD_KEYUP");
    m_ids.keyMid = GetResourceId("OSD_KEYMID");
    m_ids.keySink = GetResourceId("OSD_KEYSINK");
    m_ids.clues = GetResourceId("OSD_CLUES");
    m_ids.paper = GetResourceId("OSD_PAPER");
    m_ids.cover = GetResourceId("OSD_COVER");
    m_ids.invScroll = GetResourceId("INV_SCROLL");
    // The names count from 1 and the array from 0, so showMovie[0] is OSD_SHOW_MOVIE1.
    for (int i = 0; i < 4; ++i)
        m_ids.showMovie[i] = GetResourceId(("OSD_SHOW_MOVIE" + std::to_string(i + 1)).c_str());
    m_ids.startMovie = GetResourceId("OSD_START_MOVIE");
    m_ids.needScroll = GetResourceId("OSD_NEED_SCROLL");
    m_ids.completed = GetResourceId("OSD_PUZZLE_COMPLETED");
    m_ids.parchmentEffect = GetResourceId("OSD_ANI_MOVIE_PARCHMENT");
    m_ids.soundSelect = GetResourceId("IDR_OGG_WORDSEARCH_SELECT_LETTERS");
    m_ids.soundWrong = GetResourceId("IDR_OGG_WORDSEARCH_WRONG_WORD");
    m_ids.soundFind = GetResourceId("IDR_OGG_WORDSEARCH_FIND_WORD");
    m_ids.soundMovie = GetResourceId("IDR_OGG_HIEROGLYPH_MOVIE");
    m_ids.alphabet = GetResourceId("STRING_WORDSEARCH_ALPHABET");
    m_ids.font = GetResourceId("FONT_HIEROGLYPH");
    m_ids.tileFound = GetResourceId("IMG_HIEROGLYPH_TILE_FOUND");
    m_ids.tileHighlight = GetResourceId("IMG_HIEROGLYPH_TILE_HIGHLIGHT");
    m_ids.foundLine = GetResourceId("IMG_HIEROGLYPH_FOUND_LINE");
    // Both piece tables share the indices of kPieceNames; the light variant has the same name with
    // _LIGHT added.
    for (int d = 0; d < 9; ++d) {
        for (int p = 0; p < 3; ++p) {
            m_ids.pieces[d][p] = GetResourceId(kPieceNames[d][p]);
            m_ids.lightPieces[d][p] = GetResourceId((std::string(kPieceNames[d][p]) + "_LIGHT").c_str());
        }
    }
}

// Sets up one visit. The found sets are cleared first because ReadSideSave replaces them only on
// success and NewGame does not touch them.
void CAddonHieroglyph::OnAttach()
{
    ResolveIds();
    m_selecting = false;
    m_foundWords.clear();
    m_foundSelections.clear();
    m_foundCells.clear();
    m_completionLayer = 0;
    m_completionRaised = false;
    const char* alphabet = m_host->GetConstantText(m_ids.alphabet);
    // A null text becomes an empty string. This alphabet is given to a restored grid; a newly
    // dealt one gets its letters in NewGame.
    m_alphabet = alphabet ? alphabet : "";
    m_letterFont = m_host->GetFont(m_ids.font);
    m_scrollFont = m_host->GetFont(m_ids.font);

    int w = 0, h = 0;
    m_host->GetImageSize(m_ids.keyMid, w, h);
    m_grid = std::make_unique<CGrid>();
    m_grid->m_columns = CHieroglyphSave::kSize;
    m_grid->m_rows = CHieroglyphSave::kSize;
    m_grid->m_cellWidth = kCellWidth;
    m_grid->m_cellHeight = kCellHeight;
    // Centres the 9 by 9 cells on the picture: 9 * 50 / 2 = 225 across and 9 * 54 / 2 = 243 down.
    // The result is relative to the board, not to the screen.
    m_grid->m_left = w / 2 - 225;
    m_grid->m_top = h / 2 - 243;

    // A private copy that RedrawBoard can paint on. Without a layer it is not made here, and
    // RedrawBoard returns early on a null target.
    if (CQGLayer* layer = m_host->GetLayer())
        m_boardImage = layer->CreateImageCopyById(m_ids.keyUp);
    m_clues = m_host->FindObject(m_ids.clues);

    // NewGame paints the board itself, so a redraw is needed here just for a restored grid.
    if (ReadSideSave())
        RedrawBoard(m_boardImage.get());
    else
        NewGame();
    // The save is deleted once it has been tried, whether or not it was accepted. A puzzle
    // finished on this visit therefore leaves none behind, since OnClose writes one in
    // MODE_PLAYING alone.
    GameSaveFolder().Delete(m_host->GetSaveFilePath(CHieroglyphSave::kSceneIndex));
}

// Prefers the state of the found scene object and asks the host by id when there is no such
// object.
bool CAddonHieroglyph::IsCluesVisible() const
{
    return (m_clues ? m_clues->m_state : m_host->GetState(m_ids.clues)) == VISIBLE;
}

// Replaces the word list. The word grid is given a bare pointer to it, so both callers build or
// re-point the grid straight afterwards.
void CAddonHieroglyph::MakeWords(int set)
{
    m_wordSet = set;
    m_words = GetWordSet(set);
    m_wordList = std::make_unique<CWordList>(m_words);
}

void CAddonHieroglyph::NewGame()
{
    m_mode = MODE_PLAYING;
    m_modeTime = m_host->GetElapsed();
    // With the scroll neither in the inventory nor shown, the puzzle starts out as done and
    // OnUpdate asks for the start movie. A grid is dealt all the same.
    if (m_host->GetState(m_ids.invScroll) != INVENTORY && !IsCluesVisible()) {
        m_mode = MODE_DONE;
        m_startMoviePending = true;
    }
    // The highest movie flag that is true decides the set, because the loop stops once set is no
    // longer 0. With flags 1 and 3 true the set is 3; with none it is 0.
    int set = 0;
    for (int i = 3; i >= 0 && set == 0; --i) {
        if (m_host->GetState(m_ids.showMovie[i]) == STATE_TRUE)
            set = i + 1;
    }
    MakeWords(set);
    m_wordGrid = std::make_unique<CWordGrid>(CQGString("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), m_wordList.get());
    m_wordGrid->m_diagonal = true;
    m_wordGrid->m_reversed = false;
    std::vector<const CQGString*> candidates;
    m_wordList->GetCandidates(candidates);
    m_wordGrid->PlaceWords(candidates);
    m_wordGrid->Fill();
    // Depends on m_mode being set above: in MODE_DONE this paints the bare stone without letters.
    RedrawBoard(m_boardImage.get());
}

// Decodes into a local save and changes members only after both checks have passed, so a false
// result leaves the state clean for NewGame.
bool CAddonHieroglyph::ReadSideSave()
{
    std::vector<uint8_t> bytes;
    if (!GameSaveFolder().Read(m_host->GetSaveFilePath(CHieroglyphSave::kSceneIndex), bytes))
        return false;
    CHieroglyphSave save;
    if (!save.Read(bytes.data(), bytes.size(), m_host->GetProfileNumber()))
        return false;
    MakeWords(save.m_wordSet);
    m_wordGrid = std::move(save.m_grid);
    // A dealt grid gets its alphabet and word list through the constructor; a restored one has to
    // be given them here, the list being the one MakeWords has just built.
    m_wordGrid->SetAlphabet(m_alphabet);
    m_wordGrid->SetWordList(m_wordList.get());
    m_foundWords = std::move(save.m_foundWords);
    m_foundSelections = std::move(save.m_foundSelections);
    m_foundCells = std::move(save.m_foundCells);
    m_mode = MODE_PLAYING;
    m_modeTime = m_host->GetElapsed();
    return true;
}

void CAddonHieroglyph::WriteSideSave()
{
    if (!m_wordGrid)
        return;
    CHieroglyphSave save;
    save.m_wordSet = m_wordSet;
    // The grid is lent to the save, not copied. m_wordGrid is null until it is moved back at the
    // end, so nothing in between may use it, and an early return would lose the tablet.
    save.m_grid = std::move(m_wordGrid);
    save.m_foundWords = m_foundWords;
    save.m_foundSelections = m_foundSelections;
    save.m_foundCells = m_foundCells;
    CQGStream stream;
    stream.OpenWriteMemory();
    save.Write(stream, m_host->GetProfileNumber());
    // A failed write leaves the file as it was; the next visit refuses an older one by its
    // contents or deals afresh.
    GameSaveFolder().Write(m_host->GetSaveFilePath(CHieroglyphSave::kSceneIndex),
                       std::span<const uint8_t>(stream.GetBuffer(), stream.GetBufferLength()), "word search save");
    // Closed only after the write, because the span above points into the stream's own buffer.
    stream.Close();
    m_wordGrid = std::move(save.m_grid);
}

// The word grid goes before the word list it was given a pointer to. The found sets stay until the
// next OnAttach.
void CAddonHieroglyph::FreeAll()
{
    m_boardImage.reset();
    m_wordGrid.reset();
    m_wordList.reset();
    m_grid.reset();
    m_words.clear();
}

void CAddonHieroglyph::OnClose()
{
    // The save has to be written before FreeAll drops the grid.
    if (m_mode == MODE_PLAYING)
        WriteSideSave();
    FreeAll();
}

void CAddonHieroglyph::CellUnder(int x, int y, int& column, int& row) const
{
    // Takes off the board's screen position, since m_left and m_top of the grid count from the
    // board's corner. m_grid must exist.
    m_grid->CellAt(x - kBoardX, y - kBoardY, column, row);
}

// Weighs three candidate ends: straight up or down, straight across, and diagonal. The start must
// lie inside the square, which GetSelection checks beforehand.
WordSelection CAddonHieroglyph::BuildSelection(int sc, int sr, int ec, int er, int size)
{
    const int rowDist = std::abs(er - sr);
    const int colDist = std::abs(ec - sc);
    int dc = 0, dr = 0;
    // Finds the diagonal cell level with the pointed cell, in its row or its column, whichever is
    // the shorter way. From (2,2) towards (6,5) the distances are 4 columns and 3 rows, giving
    // (5,5).
    if (rowDist < colDist) {
        dc = sc + Sign(ec - sc) * rowDist;
        dr = er;
    } else {
        dc = ec;
        dr = sr + Sign(er - sr) * colDist;
    }
    // How far the pointed cell is from that diagonal cell: 1 in the example, from (5,5) to (6,5).
    const int diagDist = std::abs(ec - dc) + std::abs(er - dr);
    int endC = 0, endR = 0;
    // colDist is the miss of the vertical line, rowDist that of the horizontal one, and the
    // smallest miss wins. In the example 1 beats 4 and 3, so the end is (5,5). On a tie with the
    // diagonal the straight line is taken: (4,3) from (2,2) becomes (4,2).
    if (colDist <= rowDist && colDist <= diagDist) {
        endC = sc;
        endR = er;
    } else if (diagDist < rowDist) {
        endC = dc;
        endR = dr;
    } else {
        endC = ec;
        endR = sr;
    }
    WordSelection s;
    s.startColumn = sc;
    s.startRow = sr;
    s.columnStep = Step(endC - sc);
    s.rowStep = Step(endR - sr);
    s.direction = WordDirectionOf(s.columnStep, s.rowStep);
    auto inside = [size](int c, int r) { return c >= 0 && c < size && r >= 0 && r < size; };
    // Walks back along the line, which keeps the direction; clamping column and row separately
    // could bend it. On 9 cells, (2,2) towards (12,12) ends at (8,8) with length 7. The walk is
    // sure to stop because the start is inside.
    while (!inside(endC, endR)) {
        endC -= s.columnStep;
        endR -= s.rowStep;
    }
    // Also reached from an edge cell when the pointer is beyond that edge. The steps are zeroed so
    // that loops over the length stay on the start cell.
    if (endC == sc && endR == sr) {
        s.direction = WORD_SINGLE;
        s.columnStep = s.rowStep = 0;
    }
    s.endColumn = endC;
    s.endRow = endR;
    // The longer of the two distances serves straight and diagonal lines alike; the 1 counts the
    // start cell.
    s.length = std::max(std::abs(endC - sc), std::abs(endR - sr)) + 1;
    return s;
}

bool CAddonHieroglyph::GetSelection(WordSelection& selection) const
{
    const int size = CHieroglyphSave::kSize;
    if (!m_selecting || m_startColumn < 0 || m_startColumn >= size || m_startRow < 0 || m_startRow >= size)
        return false;
    selection = BuildSelection(m_startColumn, m_startRow, m_endColumn, m_endRow, size);
    return true;
}

// Leaving the area drops an open selection without judging it, so no wrong-word sound is played.
void CAddonHieroglyph::SetHover(bool inside, unsigned /*flags*/)
{
    if (!inside && m_selecting) {
        m_selecting = false;
        g_needsRedraw = true;
    }
}

bool CAddonHieroglyph::OnLButtonDown(unsigned /*flags*/, int x, int y)
{
    if (m_mode != MODE_PLAYING || !m_grid)
        return false;
    // A selection still open at a press means the first press was short; this press sets its end.
    if (m_selecting) {
        CellUnder(x, y, m_endColumn, m_endRow);
        WordSelection selection;
        // Has to be read before m_selecting is cleared, because GetSelection fails without it.
        // Clearing it before EndDrag and CheckSelection makes any later OnDragEnd return at once.
        const bool valid = GetSelection(selection);
        m_selecting = false;
        m_host->EndDrag();
        if (valid)
            CheckSelection(selection);
        g_needsRedraw = true;
        return true;
    }
    // Without the scroll on show a press starts nothing and raises the event for the missing
    // scroll instead.
    if (!IsCluesVisible()) {
        RaiseCustomEvent(*this, m_ids.needScroll);
        return false;
    }
    if (!m_grid->Contains(x - kBoardX, y - kBoardY))
        return false;
    CellUnder(x, y, m_startColumn, m_startRow);
    // Start and end are the same cell at first, so the selection shows as a single circle until
    // the pointer moves.
    m_endColumn = m_startColumn;
    m_endRow = m_startRow;
    m_selecting = true;
    m_pressTime = m_host->GetElapsed();
    // The drag area is far larger than the board, so the pointer may run past the edge while
    // BuildSelection holds the end inside.
    m_host->BeginDrag(QGRect{0, 0, 1024, 768});
    g_needsRedraw = true;
    return true;
}

bool CAddonHieroglyph::OnDrag(unsigned /*flags*/, int x, int y)
{
    if (m_mode != MODE_PLAYING || !m_selecting)
        return false;
    WordSelection before, after;
    // Taken before CellUnder overwrites the end cell. Comparing the snapped ends means that
    // pointer movement which leaves the line unchanged causes neither sound nor redraw.
    GetSelection(before);
    CellUnder(x, y, m_endColumn, m_endRow);
    GetSelection(after);
    if (after.endColumn != before.endColumn || after.endRow != before.endRow) {
        m_host->PlaySound(m_ids.soundSelect);
        g_needsRedraw = true;
    }
    return true;
}

bool CAddonHieroglyph::OnDragEnd(unsigned /*flags*/, int x, int y)
{
    if (!m_selecting)
        return false;
    // Measured from the press that opened the selection: a release after 300 ms judges the word,
    // one after 299 ms leaves it open.
    if (m_host->GetElapsed() - m_pressTime >= kLongPressMs) {
        CellUnder(x, y, m_endColumn, m_endRow);
        WordSelection selection;
        const bool valid = GetSelection(selection);
        m_selecting = false;
        if (valid)
            CheckSelection(selection);
        g_needsRedraw = true;
    } else {
        // A short press keeps the selection open: the next press ends it.
        m_host->BeginDrag(QGRect{0, 0, 1024, 768});
    }
    return true;
}

// Reads the letters from start to end and compares them both ways with the placed words not yet
// found, so a line reading TAC finds CAT.
void CAddonHieroglyph::CheckSelection(const WordSelection& selection)
{
    CQGString text;
    for (int i = 0; i < selection.length; ++i)
        text.AppendChar(m_wordGrid->GetLetter(selection.startColumn + i * selection.columnStep,
                                              selection.startRow + i * selection.rowStep));
    std::string reverse(text.c_str());
    std::reverse(reverse.begin(), reverse.end());
    const bool palindrome = reverse == text.c_str();
    bool matched = false;
    const int placed = static_cast<int>(m_wordGrid->GetPlacedWords().size());
    // There is no break after a match, so equal words placed twice are marked together. The mode
    // test ends the loop once MarkFound has completed the puzzle.
    for (int i = 0; i < placed && m_mode == MODE_PLAYING; ++i) {
        if (m_foundWords.count(i))
            continue;
        const CQGString word = m_wordGrid->GetWord(i);
        if (word == text || (!palindrome && reverse == word.c_str())) {
            matched = true;
            MarkFound(i, selection);
        }
    }
    // Words already found are passed over above, so marking one again sounds like a wrong word.
    m_host->PlaySound(matched ? m_ids.soundFind : m_ids.soundWrong);
}

// Records the word, its stroke and its cells before testing for completion, because RunCompletion
// paints and flashes from these records.
void CAddonHieroglyph::MarkFound(int index, const WordSelection& selection)
{
    m_foundSelections.push_back(selection);
    m_foundWords.insert(index);
    // The set keeps a cell shared by crossing words once.
    for (int i = 0; i < selection.length; ++i)
        m_foundCells.emplace(selection.startColumn + i * selection.columnStep, selection.startRow + i * selection.rowStep);
    const bool complete = m_foundWords.size() == m_wordGrid->GetPlacedWords().size();
    if (complete)
        RunCompletion(false);
    for (int i = 0; i < selection.length; ++i)
        StartTileFlash(selection.startColumn + i * selection.columnStep, selection.startRow + i * selection.rowStep,
                       false);
    // RunCompletion has already repainted the board in the other case.
    if (!complete)
        RedrawBoard(m_boardImage.get());
}

bool CAddonHieroglyph::OnUpdate()
{
    if (m_startMoviePending) {
        // Cleared before the event is raised, so the request goes out once.
        m_startMoviePending = false;
        RaiseCustomEvent(*this, m_ids.startMovie);
    }
    return m_mode == MODE_COMPLETING;
}

// Plays the ending without marking the remaining words as found.
bool CAddonHieroglyph::Skip()
{
    RunCompletion(true);
    return true;
}

// Builds the closing pictures and starts their effects in one call. The mode stays at
// MODE_COMPLETING until the end because RedrawBoard paints no letters in MODE_DONE.
void CAddonHieroglyph::RunCompletion(bool skipped)
{
    m_mode = MODE_COMPLETING;
    m_modeTime = m_host->GetElapsed();
    m_selecting = false;
    if (!m_completionRaised) {
        m_completionRaised = true;
        RaiseCustomEvent(*this, m_ids.completed);
    }
    CQGLayer* layer = m_host->GetLayer();
    if (layer && m_wordGrid) {
        const int k = skipped ? 1 : 0;
        // The scroll fades out as it was, words and strokes included.
        if (m_clues) {
            if (std::unique_ptr<CQGImage> scroll = layer->CreateImageCopyById(m_clues->m_imageId)) {
                // The copy supplies a picture of the right size; it is wiped because DrawScroll
                // paints the scroll itself again. The negative offsets move the scroll's screen
                // corner to the picture's (0,0).
                scroll->Clear(0);
                DrawScroll(layer, scroll.get(), -m_clues->m_rect.left, -m_clues->m_rect.top);
                AddEffect(layer, -1, -1, std::move(scroll), m_clues->m_rect.left, m_clues->m_rect.top, kScrollKeys, 3,
                          false);
            }
        }
        RedrawBoard(m_boardImage.get());
        std::unique_ptr<CQGImage> mid = layer->CreateImageCopyById(m_ids.keyMid);
        std::unique_ptr<CQGImage> sink = layer->CreateImageCopyById(m_ids.keySink);
        // The two lower pictures are painted with slightly smaller lettering through
        // m_boardTransform. It and m_completionLayer are put back afterwards, since the later
        // board redraws use them too.
        const CQGMatrix saved = m_boardTransform;
        m_boardTransform = CQGMatrix();
        m_boardTransform.Translate(9, 6);
        m_boardTransform.Scale(0.98f, 0.98f);
        // A non-zero value stops RedrawBoard from copying the normal board over this picture.
        m_completionLayer = 1;
        RedrawBoard(mid.get());
        m_boardTransform = CQGMatrix();
        m_boardTransform.Translate(12, 8);
        m_boardTransform.Scale(0.975f, 0.975f);
        m_completionLayer = 2;
        RedrawBoard(sink.get());
        m_completionLayer = 0;
        m_boardTransform = saved;

        CAdventureObject* keyUp = m_host->FindObject(m_ids.keyUp);
        const int kx = keyUp ? keyUp->m_rect.left : kBoardX;
        const int ky = keyUp ? keyUp->m_rect.top : kBoardY;
        // The board image stays the puzzle's; the effect draws a copy.
        if (m_boardImage) {
            if (std::unique_ptr<CQGImage> board = layer->CreateImageCopyById(m_ids.keyUp)) {
                RedrawBoard(board.get());
                AddEffect(layer, -1, -1, std::move(board), kx, ky, kBoardKeys[k], 3, false);
            }
        }
        if (mid)
            AddEffect(layer, -1, -1, std::move(mid), kx, ky, kMidKeys[k], 4, false);
        if (sink)
            AddEffect(layer, -1, -1, std::move(sink), kx, ky, kSinkKeys[k], 5, false);
        // Two flashes are laid over each other on every found cell. A skipped board lasts just
        // 500, the time for which this flash is still transparent, so none are started then.
        if (!skipped) {
            for (auto [c, r] : m_foundCells) {
                StartTileFlash(c, r, true);
                StartTileFlash(c, r, true);
            }
        }
        // The one effect here that notifies. Its id is also how AddEffect recognises it.
        AddEffect(layer, m_ids.parchmentEffect, m_ids.paper, {}, 141, 122, kParchmentKeys[k], 7, true);
        AddEffect(layer, -1, m_ids.cover, {}, 141, 100, kCoverKeys[k], 5, false);
        // The delay equals the time the board picture stays, so the sound starts as the middle
        // picture appears.
        layer->PlaySoundDelayed(m_ids.soundMovie, skipped ? 500 : 2500);
    } else {
        m_host->PlaySoundDelayed(m_ids.soundMovie, skipped ? 500 : 2500);
    }
    RedrawBoard(m_boardImage.get());
    g_needsRedraw = true;
    m_mode = MODE_DONE;
    m_modeTime = m_host->GetElapsed();
}

// Takes over the image if one is given; otherwise imageId names the picture. count must match the
// number of rows in the table, and the keyframes have to be final before Start.
void CAddonHieroglyph::AddEffect(CQGLayer* layer, int id, int imageId, std::unique_ptr<CQGImage> image, int x, int y,
                                 const int (*rows)[3], int count, bool notify)
{
    CQGAnimationEffect* effect = AddKeyframedEffect(*layer, id, imageId, std::move(image), x, y, rows, count);
    // The parchment slides down from 480 pixels above over its fifth keyframe.
    if (id == m_ids.parchmentEffect && id != -1) {
        std::vector<CQGKeyframe> keys(*effect->GetKeyframes());
        for (int i = 0; i < 4 && i < count; ++i)
            keys[size_t(i)].y = -480;
        if (count > 4)
            keys[4].yEase = 2;
        effect->SetKeyframes(std::move(keys));
        // Hides the parchment while it is still above the opening.
        const QGRect clip{140, 112, 586, 608};
        effect->SetClipRect(&clip);
    }
    effect->SetNotifyTarget(notify, false);
    effect->SetKeyframeEvents(notify);
    effect->Start();
}

// Centres the flash on the cell: half a cell is 25 by 27, and half the picture size is then taken
// off.
void CAddonHieroglyph::StartTileFlash(int column, int row, bool completion)
{
    CQGLayer* layer = m_host->GetLayer();
    if (!layer || !m_grid)
        return;
    const CQGImageInfo info = layer->GetImageInfo(m_ids.tileHighlight);
    const int cx = kBoardX + m_grid->m_left + column * kCellWidth + kCellWidth / 2;
    const int cy = kBoardY + m_grid->m_top + row * kCellHeight + kCellHeight / 2;
    AddEffect(layer, -1, m_ids.tileFound, {}, cx - info.width / 2, cy - info.height / 2,
              completion ? kCompletionFlashKeys : kFoundFlashKeys, completion ? 5 : 3, false);
}

// Repaints background, letters and found strokes in that order, so that strokes lie over letters.
// Without a target, layer or grid it does nothing.
void CAddonHieroglyph::RedrawBoard(CQGImage* target)
{
    CQGLayer* layer = m_host ? m_host->GetLayer() : nullptr;
    if (!target || !layer || !m_wordGrid || !m_grid)
        return;
    if (m_completionLayer == 0)
        target->CopyFromImage(m_ids.keyUp);
    if (m_mode == MODE_DONE)
        return;
    if (m_letterFont) {
        const CQGImageText::TargetScope into(*m_letterFont, target);
        CQGLayerTextTarget text(layer);
        for (int r = 0; r < m_wordGrid->GetRows(); ++r) {
            for (int c = 0; c < m_wordGrid->GetColumns(); ++c) {
                const char letter[2] = {m_wordGrid->GetLetter(c, r), 0};
                CQGMatrix place;
                // The middle of the cell: column 0, row 1 lies 25 right of m_left and 81 below
                // m_top.
                place.Translate(static_cast<float>(static_cast<int>(m_grid->m_left + (c + 0.5) * kCellWidth)),
                                static_cast<float>(static_cast<int>(m_grid->m_top + (r + 0.5) * kCellHeight)));
                CQGMatrix matrix;
                CQGMatrix::Multiply(matrix, m_boardTransform, place);
                m_letterFont->DrawTextLine(1, &text, matrix, 0, letter, -1, 255, 0, 0);
            }
        }
    }
    for (const WordSelection& selection : m_foundSelections)
        DrawSelectionPieces(layer, target, selection, true, &m_boardTransform, 0, 0);
}

// With a target the pieces go into that picture; without one they go straight to the layer, and dx
// and dy must then add the board's screen position.
void CAddonHieroglyph::DrawSelectionPieces(CQGLayer* layer, CQGImage* target, const WordSelection& s, bool light,
                                           const CQGMatrix* transform, int dx, int dy)
{
    for (int i = 0; i < s.length; ++i) {
        // A line of five cells uses parts 0, 1, 1, 1, 2, and one of two cells uses 0 and 2.
        const int part = s.length == 1 ? 0 : i == 0 ? 0 : i == s.length - 1 ? 2 : 1;
        // Keeps the index within the nine rows of the piece tables.
        const int direction = std::clamp(s.direction, 0, 8);
        const int id = light ? m_ids.lightPieces[direction][part] : m_ids.pieces[direction][part];
        const int c = s.startColumn + i * s.columnStep;
        const int r = s.startRow + i * s.rowStep;
        const int x = m_grid->m_left + kCellWidth * c + dx;
        const int y = m_grid->m_top + kCellHeight * r - (IsRaisedPiece(kPieceNames[direction][part]) ? kCellHeight : 0) + dy;
        if (target) {
            CQGMatrix place;
            if (m_completionLayer != 0)
                place.Scale(1.02f, 1.02f);
            place.Translate(static_cast<float>(x), static_cast<float>(y));
            CQGMatrix matrix;
            if (transform)
                CQGMatrix::Multiply(matrix, *transform, place);
            else
                matrix = place;
            layer->DrawImageByIdIntoImageTransformed(id, target, matrix, nullptr, 255);
        } else {
            layer->DrawImageById(id, x, y, nullptr, nullptr, 255, nullptr);
        }
    }
}

// The numbers in here are screen positions; dx and dy shift them for painting into a picture.
void CAddonHieroglyph::DrawScroll(CQGLayer* layer, CQGImage* target, int dx, int dy)
{
    if (!m_clues || !m_wordGrid)
        return;
    if (target)
        layer->DrawImageByIdIntoImage(m_clues->m_imageId, target, m_clues->m_rect.left + dx, m_clues->m_rect.top + dy,
                                      nullptr, 255);
    else
        layer->DrawImageById(m_clues->m_imageId, m_clues->m_rect.left, m_clues->m_rect.top, nullptr, nullptr, 255,
                             nullptr);
    if (!m_scrollFont)
        return;
    const CQGImageText::TargetScope into(*m_scrollFont, target);
    CQGLayerTextTarget text(layer);
    const CQGImageInfo line = layer->GetImageInfo(m_ids.foundLine);
    const auto& placed = m_wordGrid->GetPlacedWords();
    // The position in the placed list is the same index that m_foundWords stores, which ties each
    // line of the scroll to its found state.
    for (size_t i = 0; i < placed.size(); ++i) {
        const bool found = m_foundWords.count(static_cast<int32_t>(i)) != 0;
        const int y = 156 + 50 * static_cast<int>(i);
        m_scrollFont->DrawText(&text, 754 + dx, y + dy, 5, placed[i].c_str(), -1, found ? 128 : 255);
        // The width test also prevents a division by zero. A word 146 wide over a line picture 100
        // wide gives (146 + 4) / 100 = 1.5, and the stroke starts 2 pixels left of the text.
        if (found && line.width > 0) {
            CQGMatrix matrix;
            matrix.Scale(static_cast<float>(m_scrollFont->MeasureWidth(placed[i].c_str()) + 4) / line.width, 1.0f);
            matrix.Translate(static_cast<float>(752 + dx), static_cast<float>(167 + 50 * static_cast<int>(i) + dy));
            if (target)
                layer->DrawImageByIdIntoImageTransformed(m_ids.foundLine, target, matrix, nullptr, 255);
            else
                layer->DrawImageById(m_ids.foundLine, 0, 0, nullptr, &matrix, 255, nullptr);
        }
    }
}

// Shows nothing once play is over; the effects started by RunCompletion take the place of the
// board. The open selection is drawn live on top, so it never gets into m_boardImage.
void CAddonHieroglyph::Draw()
{
    CQGLayer* layer = m_host->GetLayer();
    if (m_mode != MODE_PLAYING || !layer)
        return;
    if (m_boardImage)
        layer->DrawImage(m_boardImage.get(), kBoardX, kBoardY, 255, nullptr, nullptr, nullptr);
    if (IsCluesVisible())
        DrawScroll(layer, nullptr, 0, 0);
    WordSelection selection;
    if (GetSelection(selection))
        DrawSelectionPieces(layer, nullptr, selection, false, nullptr, kBoardX, kBoardY);
}
