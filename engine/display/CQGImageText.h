#pragma once
// One font of the engine and everything done with text in it: measuring, word wrapping, tab
// stops and drawing glyph by glyph through a matrix onto a layer or into an image. A font is
// either TrueType (glyphs rendered on first use into 256-pixel-wide atlas pages) or a bitmap
// font (glyphs are cells of a glyph sheet image described by a metrics text). Text is 8-bit
// Windows-1252, NUL-terminated. Window thread only: measuring may render glyphs and the
// advance buffer is shared.
//
// Every measure and draw uses one advance rule for character c at index i followed by n:
// a space is the space width plus the extra of the character before it looked up with n
// (bitmap fonts: the kerning of that pair; TrueType: that glyph's advance remainder, only for
// a previous character above 32 with a glyph); a tab moves to the next tab stop; carriage
// return and line feed are 0; other characters are spacing + width + extra of their glyph,
// or 0 without one. Texts longer than 2000 characters measure 0 and draw 2001 characters.

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGString.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGGlyphTable.h"
#include "engine/display/CQGTextDrawTarget.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQGImage;
class CQGImageRegistry;

namespace qg::platform {
class Font;
}

class CQGImageText {
public:
    static constexpr int kMaxChars = 2000;
    static constexpr int kMaxTabStops = 10;
    static constexpr int kPageSize = 256; // atlas page width, and the most pixels of a page's rows
    static constexpr int kBuiltinSheetId = 55;

    // A font with an empty glyph table: it measures and draws nothing until it is made.
    CQGImageText();
    virtual ~CQGImageText();
    // A font with the metrics, tab stops, glyph records, pages and scratch pictures of another
    // (copied, not shared), drawing with face: a platform font is one object of the platform and
    // is not copied.
    CQGImageText(const CQGImageText& other, std::unique_ptr<qg::platform::Font> face);
    CQGImageText(const CQGImageText&) = delete;
    CQGImageText& operator=(const CQGImageText&) = delete;

    // --- measuring

    // The advances from the start up to the stop character (0: the end), minus the character
    // spacing and the width trim. 0 for an empty text or more than 2000 characters.
    int MeasureWidth(const char* text, char stop = 0);
    // The widest line, lines split at line feeds and trimmed of white space.
    int MeasureMaxLineWidth(const char* text);
    // Line feeds x spacing + line height.
    int MeasureTextHeight(const char* text, int spacing);
    // Index of the first character whose advance would take the sum past the width; the length
    // when all fit; 2001 past index 2000.
    int CountFittingChars(const char* text, int width);
    // One advance per character (tabs, carriage returns and line feeds as glyphless
    // characters); the array is the font's and valid until the next call. Null for 2001
    // characters or more.
    const int* GetCharAdvances(const char* text, int& length);
    // The advance rule for the character at index i, with x the pen so far (for tabs).
    int CharAdvance(const char* text, int i, int x);

    // --- glyph checks and tabs

    // False below 32 and for 128..255; true for the space; else whether the font has c
    // (TrueType: rendered now when not yet cached).
    bool HasGlyph(int c);
    // Keeps, in order, the characters HasGlyph accepts.
    void FilterToGlyphs(CQGString& text);
    // Advance from x to the first tab stop beyond x, placing rest (the text after the tab)
    // left (0), centred (1) or right (2) of it; 0 when no stop lies beyond x.
    int GetTabAdvance(const char* rest, int x);
    // The width of rest up to its first tab, line feed, carriage return or end.
    int MeasureToTabEnd(const char* rest);

    // --- drawing. While a TargetScope points the font at an image, glyphs go into that image,
    // else onto the layer; a null layer with no target image draws nothing. Alpha 0..255,
    // alignment 0..8.

    // Points the font's drawing into image (null: onto the layer) for its lifetime, then back
    // where it drew before, so that scopes nest.
    class TargetScope {
    public:
        TargetScope(CQGImageText& font, CQGImage* image) : m_font(font), m_previous(font.m_targetImage)
        {
            font.m_targetImage = image;
        }
        ~TargetScope() { m_font.m_targetImage = m_previous; }
        TargetScope(const TargetScope&) = delete;
        TargetScope& operator=(const TargetScope&) = delete;

    private:
        CQGImageText& m_font;
        CQGImage* m_previous;
    };
    // The image glyphs go into now; null onto the layer.
    CQGImage* GetTargetImage() const { return m_targetImage; }

    int DrawText(CQGTextDrawTarget* layer, int x, int y, int align, const char* text,
                 int maxWidth, int alpha);
    int DrawTextTransformed(CQGTextDrawTarget* layer, const CQGMatrix& matrix, int align,
                            const char* text, int alpha);
    // One line of a block of lineCount lines: the core of all drawing. Stops before the first
    // glyph that would end past maxWidth (-1: no limit) and returns its index; else the number
    // of characters processed.
    int DrawTextLine(int lineCount, CQGTextDrawTarget* layer, const CQGMatrix& matrix, int align,
                     const char* text, int maxWidth, int alpha, int yOffset, int spacing);
    // Lines split at line feeds, trimmed, drawn spacing apart.
    void DrawMultiline(CQGTextDrawTarget* layer, const CQGMatrix& matrix, int align,
                       const char* text, int spacing, int alpha);
    void DrawMultilineAt(CQGTextDrawTarget* layer, int x, int align, const char* text,
                         int spacing);
    // Word-wrapped into width, lines drawn while y <= maxHeight. Returns the line count.
    int DrawWrapped(CQGTextDrawTarget* layer, const CQGMatrix& matrix, int align,
                    const char* text, int spacing, int width, int maxHeight, bool measureOnly,
                    int alpha);
    int DrawWrappedAt(CQGTextDrawTarget* layer, int x, int y, const char* text, int spacing,
                      int width, int maxHeight, bool measureOnly);
    // One wrapping step: skips blanks from start (false at the end of the text), then counts
    // the characters of the line that fits into width, breaking after a blank run or after ':'
    // or ';', inside a word when nothing else fits, and at a line feed (not counted; the flag
    // says so). A negative width gives count -1.
    bool NextWrappedLine(int& start, const char* text, int width, int& count,
                         bool& endsAtLineFeed);

    // The x and y where a line starts relative to the anchor (exact integer rules the content
    // layout depends on).
    int LineStartX(int align, int width) const;
    int LineStartY(int align, int lineCount, int spacing) const;

    // --- fonts and glyphs

    // Creates a TrueType font from a registered face. False when the platform gives no font
    // or its line height exceeds a page; the font then stays empty.
    bool CreateTrueTypeFont(bool bold, const char* faceName, int pointSize, int baseOffset,
                            bool italic, bool underline, uint32_t colour, int dropShadow);
    // A bitmap font from a metrics file whose glyph sheet is the image sheetId. The file is read
    // through the resource manager (archive first, then the disk; the program folder is put
    // in front of a path not inside it).
    bool LoadBitmapFontFile(const char* path, int sheetId);
    // The built-in font from the text of its metrics resource (null: the resource is missing);
    // its sheet is image 55.
    bool LoadBitmapFontResource(const char* text, size_t size);
    // Reads "H:", "S:" and "K:" lines; lines before the first "H:" and of other kinds are
    // skipped, each "H:" starts a new table.
    bool ParseBitmapFont(const char* text, size_t size);

    // Renders c into the atlas and stores its record; a character the face lacks (or that
    // would not fit a page) is stored as an all-zero record and gives false.
    bool RenderGlyph(int c, CQGGlyphInfo& out);
    bool AddGlyphPage();
    // TrueType: c below 33 has none, a stored record counts when its width is above 0, an
    // unstored c is rendered now. Bitmap: the table's FindGlyph.
    bool GetGlyph(int c, int next, CQGGlyphInfo& out);

    bool IsTrueType() const { return trueType; }

    // --- state, public because layers and the game read and set it directly

    int glyphSheetId = 0;
    std::vector<int> advances; // GetCharAdvances' buffer
    std::unique_ptr<CQGGlyphTable> glyphTable;
    int lineHeight = 0;
    int widthTrim = 0;
    int charSpacing = 0;
    int spaceWidth = 0;
    int cellTrim = 0; // bitmap: pixels cut off the right of each cell; TrueType: the cell gap
    int tabStopCount = 0;
    int tabStops[kMaxTabStops] = {};
    int tabAlign[kMaxTabStops] = {}; // 0 left, 1 centre, 2 right
    // Where bitmap sheets are found when drawing into an image without a layer.
    CQGImageRegistry* images = nullptr;

    // TrueType only.
    std::unique_ptr<qg::platform::Font> platformFont;
    uint32_t colour = 0; // red | green << 8 | blue << 16
    std::vector<uint8_t> glyphBitmap;
    bool trueType = false;
    int currentPage = 0;
    int currentRow = 0;
    int currentX = 0;
    std::vector<std::unique_ptr<CQGImage>> pages;
    int rowsPerPage = 0;
    int ascent = 0;
    int baseOffset = 0;
    int dropShadow = 0;
    int maxCharWidth = 0;
    std::unique_ptr<CQGImage> shadowScratch;
    std::unique_ptr<CQGImage> glyphScratch; // a glyph's cell copied out of its page

private:
    int SumAdvances(const char* text, int end, bool& tooLong);
    void DrawGlyph(CQGTextDrawTarget* layer, const CQGGlyphInfo& glyph, const CQGMatrix& place,
                   int alpha);
    // Grows a scratch picture to at least width x height.
    static bool EnsureScratch(std::unique_ptr<CQGImage>& scratch, int width, int height);

    std::string m_line; // one line cut out of a text, reused so measuring does not allocate
    CQGImage* m_targetImage = nullptr; // not owned; set by a TargetScope
};
