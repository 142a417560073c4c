#pragma once
// The word search of scene OSD: a stone tablet of 9 x 9 letters and a scroll of six hidden
// words. A word is marked by dragging from its first letter to its last, or by clicking both
// ends (either way round); the end snaps to the nearest of the eight lines through the start
// and stops at the tablet's edge. Found words are outlined and dimmed on the scroll; the last
// one sinks the tablet away and raises the completion. An unfinished tablet survives leaving
// the scene through a side save in the scene's save file.
#include "game/content/CGameAdventureAddon.h"
#include "game/puzzles/CGrid.h"
#include "game/puzzles/CHieroglyphSave.h"
#include "game/puzzles/CWordGrid.h"
#include "game/puzzles/CWordList.h"

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGString.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CAdventureObject;
class CQGImage;
class CQGImageText;
class CQGLayer;

class CAddonHieroglyph : public CGameAdventureAddon {
public:
    static constexpr int kBoardX = 127;
    static constexpr int kBoardY = 117;
    static constexpr int kCellWidth = 50;
    static constexpr int kCellHeight = 54;
    static constexpr int kLongPressMs = 300;
    enum Mode : int32_t { MODE_PLAYING = 0, MODE_COMPLETING = 1, MODE_DONE = 2 };

    CAddonHieroglyph();
    ~CAddonHieroglyph() override;

    void OnAttach() override;
    void OnClose() override;
    void Draw() override;
    void SetHover(bool inside, unsigned flags) override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnDrag(unsigned flags, int x, int y) override;
    bool OnDragEnd(unsigned flags, int x, int y) override;
    bool OnUpdate() override;
    bool Skip() override;

    // The six words of a set 0..4, as shown and matched.
    static std::vector<CQGString> GetWordSet(int set);
    // The selection from start cell (sc, sr) towards the pointed cell (ec, er): snapped to one
    // of the eight lines through the start, then stepped back onto a square of size cells.
    static WordSelection BuildSelection(int sc, int sr, int ec, int er, int size);

    // The current selection; false when not selecting or the start is off the grid.
    bool GetSelection(WordSelection& selection) const;
    int32_t GetMode() const { return m_mode; }
    int32_t GetWordSetIndex() const { return m_wordSet; }
    bool IsSelecting() const { return m_selecting; }
    const CWordGrid* GetWordGrid() const { return m_wordGrid.get(); }
    const CGrid* GetGrid() const { return m_grid.get(); }
    const std::set<int32_t>& GetFoundWords() const { return m_foundWords; }
    const std::vector<WordSelection>& GetFoundSelections() const { return m_foundSelections; }
    const std::set<std::pair<int, int>>& GetFoundCells() const { return m_foundCells; }

private:
    void ResolveIds();
    bool IsCluesVisible() const;
    bool ReadSideSave();
    void WriteSideSave();
    void NewGame();
    void MakeWords(int set);
    // The cell under a screen point, relative to the board.
    void CellUnder(int x, int y, int& column, int& row) const;
    void CheckSelection(const WordSelection& selection);
    void MarkFound(int index, const WordSelection& selection);
    void RunCompletion(bool skipped);
    void FreeAll();

    // Drawing.
    void RedrawBoard(CQGImage* target);
    void DrawSelectionPieces(CQGLayer* layer, CQGImage* target, const WordSelection& selection, bool light,
                             const CQGMatrix* transform, int dx, int dy);
    void DrawScroll(CQGLayer* layer, CQGImage* target, int dx, int dy);
    void StartTileFlash(int column, int row, bool completion);
    void AddEffect(CQGLayer* layer, int id, int imageId, std::unique_ptr<CQGImage> image, int x, int y,
                   const int (*rows)[3], int count, bool notify);

    std::vector<CQGString> m_words;
    int32_t m_wordSet = 0;
    int32_t m_mode = MODE_PLAYING;
    int m_modeTime = 0;
    int32_t m_completionLayer = 0;
    CQGMatrix m_boardTransform;
    bool m_startMoviePending = false;
    bool m_completionRaised = false; // once per visit, solved or skipped
    std::unique_ptr<CGrid> m_grid;
    CQGString m_alphabet;
    std::unique_ptr<CWordList> m_wordList;
    std::unique_ptr<CWordGrid> m_wordGrid;
    std::set<int32_t> m_foundWords;
    std::vector<WordSelection> m_foundSelections;
    std::set<std::pair<int, int>> m_foundCells;
    std::unique_ptr<CQGImage> m_boardImage;
    CQGImageText* m_letterFont = nullptr;
    CQGImageText* m_scrollFont = nullptr;
    bool m_selecting = false;
    int m_startColumn = 0;
    int m_startRow = 0;
    int m_endColumn = 0;
    int m_endRow = 0;
    int m_pressTime = 0;
    CAdventureObject* m_clues = nullptr;

    struct Ids {
        int32_t keyUp = -1, keyMid = -1, keySink = -1, clues = -1, paper = -1, cover = -1;
        int32_t invScroll = -1, showMovie[4] = {-1, -1, -1, -1};
        int32_t startMovie = -1, needScroll = -1, completed = -1, parchmentEffect = -1;
        int32_t soundSelect = -1, soundWrong = -1, soundFind = -1, soundMovie = -1;
        int32_t alphabet = -1, font = -1, tileFound = -1, tileHighlight = -1, foundLine = -1;
        int32_t pieces[9][3] = {}, lightPieces[9][3] = {};
    } m_ids;
};
