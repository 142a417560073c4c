/*
 * Measures, wraps and draws 8-bit text with one font. Width measuring, wrapping and drawing all
 * rest on CharAdvance, which needs the pen position so far because a tab's advance depends on it.
 * The drawing calls end in DrawTextLine, which takes its start from LineStartX and LineStartY and
 * hands each glyph to DrawGlyph; that picks the atlas page or sheet and the image or layer to draw
 * on. Cut-out lines share the buffer m_line, so one line must be finished before the next is cut.
 * Looking up a glyph can render it, so even measuring can change the font.
 */
#include "engine/display/CQGImageText.h"

#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageRegistry.h"
#include "platform/FontEngine.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Compares directly instead of calling isspace, so neither the locale nor a negative char matters.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The line without white space at either end, in a buffer reused from call to call.
const char* Trimmed(std::string& buffer, const char* begin, const char* end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    // The returned pointer is good only until the buffer is assigned again. A line of nothing but
    // blanks comes out empty.
    buffer.assign(begin, end);
    return buffer.c_str();
}

// Where char is signed, 0xE9 would otherwise arrive as -23 instead of 233.
int Byte(char c)
{
    return static_cast<unsigned char>(c);
}

CQGMatrix Translation(float x, float y)
{
    CQGMatrix m;
    m.Translate(x, y);
    return m;
}

} // namespace

CQGImageText::CQGImageText() : glyphTable(std::make_unique<CQGGlyphTable>()) {}

// The advance buffer, the line buffer and the target image are not taken over, so the copy starts
// drawing onto a layer even if the other font is inside a TargetScope. The images pointer is
// shared.
CQGImageText::CQGImageText(const CQGImageText& other, std::unique_ptr<qg::platform::Font> face)
    : glyphSheetId(other.glyphSheetId), glyphTable(std::make_unique<CQGGlyphTable>(*other.glyphTable)),
      lineHeight(other.lineHeight), widthTrim(other.widthTrim), charSpacing(other.charSpacing),
      spaceWidth(other.spaceWidth), cellTrim(other.cellTrim), tabStopCount(other.tabStopCount),
      images(other.images), platformFont(std::move(face)), colour(other.colour), glyphBitmap(other.glyphBitmap),
      trueType(other.trueType), currentPage(other.currentPage), currentRow(other.currentRow),
      currentX(other.currentX), rowsPerPage(other.rowsPerPage), ascent(other.ascent), baseOffset(other.baseOffset),
      dropShadow(other.dropShadow), maxCharWidth(other.maxCharWidth)
{
    std::memcpy(tabStops, other.tabStops, sizeof tabStops);
    std::memcpy(tabAlign, other.tabAlign, sizeof tabAlign);
    for (const auto& page : other.pages)
        pages.push_back(page->CopyPixels());
    if (other.shadowScratch)
        shadowScratch = other.shadowScratch->CopyPixels();
    if (other.glyphScratch)
        glyphScratch = other.glyphScratch->CopyPixels();
}

// Defined here because the header only declares CQGImage and Font, and the unique_ptr members need
// the full types to delete them.
CQGImageText::~CQGImageText() = default;

int CQGImageText::CharAdvance(const char* text, int i, int x)
{
    const int c = Byte(text[i]);
    // At the terminator there is no next character to read, so 0 stands in.
    const int n = text[i] ? Byte(text[i + 1]) : 0;
    switch (c) {
    case ' ': {
        int advance = spaceWidth;
        // A space at index 0 has no character before it and gets the plain space width. Otherwise,
        // with a space width of 5 and an extra of -1 from that character, the advance is 4.
        if (i > 0) {
            const int p = Byte(text[i - 1]);
            CQGGlyphInfo g;
            if (trueType) {
                if (p > 32 && GetGlyph(p, n, g) && g.width > 0)
                    advance += g.extra;
            } else if (GetGlyph(p, n, g)) {
                advance += g.extra;
            }
        }
        return advance;
    }
    case '\t':
        return GetTabAdvance(text + i + 1, x);
    case '\r':
    case '\n':
        return 0;
    default: {
        CQGGlyphInfo g;
        if (GetGlyph(c, n, g))
            return charSpacing + g.width + g.extra;
        return 0;
    }
    }
}

// The running sum doubles as the pen position, so tabs count from the start of the text. A tab
// comes back here through MeasureToTabEnd, but that range stops before the next tab, so the
// nesting goes one level deep.
int CQGImageText::SumAdvances(const char* text, int end, bool& tooLong)
{
    tooLong = false;
    int sum = 0;
    for (int i = 0; i < end; ++i) {
        if (i >= kMaxChars) {
            tooLong = true;
            return 0;
        }
        sum += CharAdvance(text, i, sum);
    }
    return sum;
}

int CQGImageText::MeasureWidth(const char* text, char stop)
{
    if (!text || !*text)
        return 0;
    int end = 0;
    while (text[end] && text[end] != stop)
        ++end;
    bool tooLong = false;
    const int sum = SumAdvances(text, end, tooLong);
    if (tooLong)
        return 0;
    // The last character's spacing is not part of the visible width: three 10-pixel glyphs with
    // spacing 1 and trim 0 sum to 33 and measure 32.
    return sum - charSpacing - widthTrim;
}

int CQGImageText::MeasureToTabEnd(const char* rest)
{
    if (!rest || !*rest)
        return 0;
    int end = 0;
    while (rest[end] && rest[end] != '\t' && rest[end] != '\n' && rest[end] != '\r')
        ++end;
    // Two tabs in a row leave nothing to measure. Subtracting spacing and trim anyway would give a
    // nonzero width and shift a centred or right-aligned stop.
    if (end == 0)
        return 0;
    bool tooLong = false;
    const int sum = SumAdvances(rest, end, tooLong);
    if (tooLong)
        return 0;
    return sum - charSpacing - widthTrim;
}

int CQGImageText::MeasureMaxLineWidth(const char* text)
{
    if (!text)
        return 0;
    int widest = 0;
    const char* line = text;
    while (true) {
        const char* end = std::strchr(line, '\n');
        if (!end)
            end = line + std::strlen(line);
        // Trimming also drops the carriage return of a CR LF pair and any tabs at the start of the
        // line.
        const int w = MeasureWidth(Trimmed(m_line, line, end), 0);
        if (w > widest)
            widest = w;
        if (!*end)
            break;
        line = end + 1;
    }
    return widest;
}

// Null text still has the height of one line. Two lines with spacing 20 and line height 16 give
// 36.
int CQGImageText::MeasureTextHeight(const char* text, int spacing)
{
    int feeds = 0;
    for (const char* p = text; p && *p; ++p)
        feeds += *p == '\n';
    return feeds * spacing + lineHeight;
}

int CQGImageText::CountFittingChars(const char* text, int width)
{
    if (!text)
        return 0;
    int sum = 0;
    int i = 0;
    for (; text[i]; ++i) {
        if (i > kMaxChars)
            return kMaxChars + 1;
        const int advance = CharAdvance(text, i, sum);
        // The sum includes the spacing after the last character, unlike MeasureWidth: two 10-pixel
        // glyphs with spacing 1 and trim 0 measure 21 but need a width of 22 here.
        if (sum + advance > width)
            return i;
        sum += advance;
    }
    return i;
}

const int* CQGImageText::GetCharAdvances(const char* text, int& length)
{
    length = text ? int(std::strlen(text)) : 0;
    // An empty text returns the buffer with its old contents, or null if it was never filled;
    // length 0 tells the caller to read nothing.
    if (length == 0)
        return advances.empty() ? nullptr : advances.data();
    if (length > kMaxChars)
        return nullptr;
    // The buffer never shrinks, so entries past length are left over from longer texts.
    if (int(advances.size()) < length)
        advances.resize(size_t(length));
    int x = 0;
    for (int i = 0; i < length; ++i) {
        const int c = Byte(text[i]);
        int advance = 0;
        if (c == ' ') {
            advance = CharAdvance(text, i, x);
        } else {
            CQGGlyphInfo g;
            if (GetGlyph(c, Byte(text[i + 1]), g))
                advance = charSpacing + g.width + g.extra;
        }
        advances[size_t(i)] = advance;
        x += advance;
    }
    return advances.data();
}

bool CQGImageText::HasGlyph(int c)
{
    // Lets a negative char value through as its byte, which the range test then refuses if it is
    // 128 or more.
    c &= 0xFF;
    if (c < 32 || c >= 128)
        return false;
    if (c == ' ')
        return true;
    if (!trueType)
        return glyphTable->HasGlyph(c);
    bool storedEmpty = false;
    if (glyphTable->HasGlyph(c, &storedEmpty))
        return true;
    // An empty record means rendering already failed for this character, so it is not tried again.
    if (storedEmpty)
        return false;
    CQGGlyphInfo g;
    return RenderGlyph(c, g);
}

void CQGImageText::FilterToGlyphs(CQGString& text)
{
    std::string kept;
    for (const char* p = text.c_str(); *p; ++p)
        if (HasGlyph(Byte(*p)))
            kept.push_back(*p);
    // Characters are only ever removed, so an equal length means the text is unchanged and needs
    // no assignment.
    if (int(kept.size()) != text.GetLength())
        text = kept.c_str();
}

int CQGImageText::GetTabAdvance(const char* rest, int x)
{
    // The count is a public field, so it is held to the array's size before it is used as a bound.
    const int count = tabStopCount < 0 ? 0 : (tabStopCount > kMaxTabStops ? kMaxTabStops : tabStopCount);
    for (int k = 0; k < count; ++k) {
        const int stop = tabStops[k];
        // The first stop beyond x in stored order wins, not the nearest, so stops should be stored
        // in ascending order.
        if (stop <= x)
            continue;
        // With the stop at 100, x at 30 and a rest 40 wide, the advance is 70 for left, 50 for
        // centre and 30 for right. A rest too wide for its place gives a negative advance and
        // moves the pen back. Any other alignment value passes on to the next stop.
        switch (tabAlign[k]) {
        case 0:
            return stop - x;
        case 1:
            return stop - MeasureToTabEnd(rest) / 2 - x;
        case 2:
            return stop - x - MeasureToTabEnd(rest);
        default:
            break;
        }
    }
    return 0;
}

// The top and bottom alignments are centred horizontally. Halving truncates, so a width of 101
// starts at -50.
int CQGImageText::LineStartX(int align, int width) const
{
    switch (align) {
    case ALIGN_CENTER:
    case ALIGN_TOP:
    case ALIGN_BOTTOM:
        return -(width / 2);
    case ALIGN_RIGHT:
    case ALIGN_RIGHT_TOP:
    case ALIGN_RIGHT_BOTTOM:
        return -width;
    default:
        return 0;
    }
}

// Here n is the number of lines, h the line height and s the spacing. For n 3, h 16 and s 20, the
// centred block starts at -((18 + 57) / 2) = -37 and the bottom-aligned one at -18 - 57 = -75.
// With n 0 each alignment gives 0, which DrawWrapped uses to hang its text from the anchor.
int CQGImageText::LineStartY(int align, int n, int s) const
{
    const int h = lineHeight;
    switch (align) {
    case ALIGN_CENTER:
    case ALIGN_LEFT:
    case ALIGN_RIGHT:
        if (n < 2)
            return -((n * h) / 2);
        return -(((h + s) / 2 + n * (s - 1)) / 2);
    case ALIGN_BOTTOM:
    case ALIGN_LEFT_BOTTOM:
    case ALIGN_RIGHT_BOTTOM:
        if (n < 2)
            return -(n * h);
        return -((h + s) / 2) - n * (s - 1);
    default:
        return 0;
    }
}

void CQGImageText::DrawGlyph(CQGTextDrawTarget* layer, const CQGGlyphInfo& g,
                             const CQGMatrix& place, int alpha)
{
    const int h = lineHeight;
    if (trueType) {
        // No rows per page means no atlas yet, and the division below would be by zero.
        if (rowsPerPage <= 0)
            return;
        // Cells are numbered across pages: with 12 rows per page, cell 17 is row 5 of page 1.
        const int page = g.cell / rowsPerPage;
        if (page < 0 || page >= int(pages.size()))
            return;
        const int top = (g.cell % rowsPerPage) * h;
        const QGRect source{g.x, top, g.x + g.width, top + h};
        CQGImage* image = pages[size_t(page)].get();
        if (m_targetImage)
            CQGImage::DrawImage(m_targetImage, image, source, &place, alpha);
        else if (layer)
            layer->DrawTextImage(image, source, place, alpha);
        return;
    }
    // Rows far below any sheet (a metrics text may ask for them) are not drawn.
    const int64_t top = int64_t(g.cell) * h;
    if (top < 0 || top + h > INT32_MAX)
        return;
    const QGRect source{g.x, int(top), g.x + g.width - cellTrim, int(top) + h};
    // With a target image, a given layer still serves to find the sheet; without one the registry
    // does, and an unknown sheet draws nothing.
    if (m_targetImage) {
        if (layer) {
            layer->DrawTextImageByIdIntoImage(glyphSheetId, m_targetImage, source, place, alpha);
        } else if (images) {
            if (CQGImage* sheet = images->FindImage(glyphSheetId))
                CQGImage::DrawImage(m_targetImage, sheet, source, &place, alpha);
        }
    } else if (layer) {
        layer->DrawTextImageById(glyphSheetId, source, place, alpha);
    }
}

int CQGImageText::DrawTextLine(int n, CQGTextDrawTarget* layer, const CQGMatrix& matrix,
                               int align, const char* text, int maxWidth, int alpha, int yOffset,
                               int spacing)
{
    if (!text || !*text)
        return 0;
    // The pen starts at the line's start x, so the width limit and tab stops count from the
    // anchor, not from the line's left end.
    int x = LineStartX(align, MeasureWidth(text, 0));
    const int startY = LineStartY(align, n, spacing);
    int i = 0;
    // A text of more than 2000 characters measured 0 above, so it starts at the anchor whatever
    // its horizontal alignment.
    for (; i <= kMaxChars && text[i]; ++i) {
        const int c = Byte(text[i]);
        const int advance = CharAdvance(text, i, x);
        // Blanks only move the pen, so they never trip the width limit.
        if (c != ' ' && c != '\t') {
            CQGGlyphInfo g;
            if (GetGlyph(c, Byte(text[i + 1]), g)) {
                if (maxWidth != -1 && x + advance > maxWidth)
                    return i;
                CQGMatrix place;
                // The pen position is combined with the matrix instead of being added to its
                // result, so the gaps between glyphs scale and turn with the text.
                CQGMatrix::Multiply(place, matrix,
                                    Translation(float(x), float(yOffset + startY)));
                if (trueType && baseOffset != 0)
                    place.Translate(0, float(baseOffset));
                DrawGlyph(layer, g, place, alpha);
            }
        }
        x += advance;
    }
    return i;
}

int CQGImageText::DrawText(CQGTextDrawTarget* layer, int x, int y, int align, const char* text,
                           int maxWidth, int alpha)
{
    return DrawTextLine(1, layer, Translation(float(x), float(y)), align, text, maxWidth, alpha,
                        0, 0);
}

int CQGImageText::DrawTextTransformed(CQGTextDrawTarget* layer, const CQGMatrix& matrix,
                                      int align, const char* text, int alpha)
{
    return DrawTextLine(1, layer, matrix, align, text, -1, alpha, 0, 0);
}

void CQGImageText::DrawMultiline(CQGTextDrawTarget* layer, const CQGMatrix& matrix, int align,
                                 const char* text, int spacing, int alpha)
{
    if (!text)
        return;
    // A trailing line feed counts as a line here and so shifts centred and bottom-aligned blocks,
    // although the loop below draws nothing for it.
    int n = 1;
    for (const char* p = text; *p; ++p)
        n += *p == '\n';
    const char* line = text;
    // Empty lines draw nothing but still use up a step of k, which keeps the lines after them in
    // place.
    for (int k = 0; *line; ++k) {
        const char* end = std::strchr(line, '\n');
        if (!end)
            end = line + std::strlen(line);
        DrawTextLine(n, layer, matrix, align, Trimmed(m_line, line, end), -1, alpha, k * spacing,
                     spacing);
        if (!*end)
            break;
        line = end + 1;
    }
}

void CQGImageText::DrawMultilineAt(CQGTextDrawTarget* layer, int x, int align, const char* text,
                                   int spacing)
{
    DrawMultiline(layer, Translation(float(x), 0), align, text, spacing, 255);
}

bool CQGImageText::NextWrappedLine(int& start, const char* text, int width, int& count,
                                   bool& endsAtLineFeed)
{
    count = 0;
    endsAtLineFeed = false;
    if (!text)
        return false;
    // Only spaces are skipped, so a tab at the start of a line keeps its advance.
    while (text[start] == ' ')
        ++start;
    if (!text[start])
        return false;
    if (width < 0) {
        count = -1;
        return true;
    }
    int x = 0;
    int breakPoint = -1;
    do {
        const char c = text[start + count];
        if (!c)
            return true;
        if (count > 0) {
            const char previous = text[start + count - 1];
            // The break lies before a run of spaces, and the next call skips the run. With every
            // character 10 wide and a width of 75, "one two three" passes the limit at the second
            // space and breaks at 7, giving "one two".
            if (c == ' ' && previous != ' ')
                breakPoint = count;
            else if (previous == ':' || previous == ';')
                breakPoint = count;
        }
        // Tested before the advance is added, so a feed ends the line even when the width is used
        // up. A feed right at the start gives count 0, a blank line.
        if (c == '\n') {
            endsAtLineFeed = true;
            return true;
        }
        x += CharAdvance(text, start + count, x);
        ++count;
        if (count > kMaxChars)
            return false;
    } while (x <= width);
    // The character that passed the width has been counted already, so a break inside a word takes
    // it back off. If the first character alone is too wide, the count is 0.
    if (breakPoint >= 0)
        count = breakPoint;
    else
        count -= 1;
    return true;
}

// Measuring only skips the drawing, so it returns the same count, blank lines included. A negative
// width returns 0.
int CQGImageText::DrawWrapped(CQGTextDrawTarget* layer, const CQGMatrix& matrix, int align,
                              const char* text, int spacing, int width, int maxHeight,
                              bool measureOnly, int alpha)
{
    int start = 0;
    int count = 0;
    bool lineFeed = false;
    if (!NextWrappedLine(start, text, width, count, lineFeed) || count < 0)
        return 0;
    int lines = 0;
    // Drawn while y <= maxHeight: the block may end one line below the box, and the content is
    // laid out with that.
    for (int y = 0; y <= maxHeight;) {
        if (!measureOnly && count > 0) {
            // DrawTextLine needs a terminated string, so the line is copied out of the text.
            m_line.assign(text + start, size_t(count));
            DrawTextLine(0, layer, matrix, align, m_line.c_str(), width + 1, alpha, y, spacing);
        }
        const int before = start;
        start += count;
        // The feed is not part of count and must be stepped over before the next call overwrites
        // the flag; otherwise the same feed would be found again.
        if (lineFeed)
            ++start;
        const bool more = NextWrappedLine(start, text, width, count, lineFeed);
        y += spacing;
        ++lines;
        // A spacing of 0 or less never reaches the height; stop once a line makes no progress.
        if (!more || (spacing <= 0 && start == before))
            break;
    }
    return lines;
}

int CQGImageText::DrawWrappedAt(CQGTextDrawTarget* layer, int x, int y, const char* text,
                                int spacing, int width, int maxHeight, bool measureOnly)
{
    return DrawWrapped(layer, Translation(float(x), float(y)), ALIGN_LEFT_TOP, text, spacing,
                       width, maxHeight, measureOnly, 255);
}
