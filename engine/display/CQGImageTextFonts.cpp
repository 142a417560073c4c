// Making fonts: TrueType fonts over the platform's font engine with their glyph atlas, and
// bitmap fonts from their metrics text.

#include "engine/base/CQGTextFile.h"
#include "engine/display/AlphaMaskOps.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "platform/Codepage1252.h"
#include "platform/FontEngine.h"
#include "platform/MulDiv.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

std::unique_ptr<CQGImage> NewImage(int width, int height)
{
    return CQGImage::NewOffscreen32(width, height);
}

} // namespace

// The old font is dropped first, then each check runs before trueType is set, so an early return
// leaves trueType false, no platform font and rowsPerPage at 0. GetGlyph then answers from the
// new, empty table. Codes 33 to 126 are rendered here; the others wait until GetGlyph is asked for
// them.
bool CQGImageText::CreateTrueTypeFont(bool bold, const char* faceName, int pointSize,
                                      int baseOffsetValue, bool italic, bool underline,
                                      uint32_t colourValue, int shadow)
{
    // Whatever happens below, the font is left either whole or empty.
    trueType = false;
    platformFont.reset();
    pages.clear();
    shadowScratch.reset();
    glyphBitmap.clear();
    glyphTable = std::make_unique<CQGGlyphTable>();
    currentPage = currentRow = currentX = 0;
    rowsPerPage = 0;

    // The shadow goes round the line, and a line taller than a page holds no row: a shadow
    // wider than half a page is refused before it is doubled.
    if (shadow > kPageSize / 2) {
        dropShadow = 0;
        return false;
    }
    dropShadow = std::max(shadow, 0);
    // A point is 1/72 inch, so 72 points come out as kFontDotsPerInch pixels.
    const int pixels = qg::platform::MulDiv(pointSize, qg::platform::kFontDotsPerInch, 72);
    qg::platform::FontRequest request;
    request.family = faceName ? faceName : "";
    request.pixelHeight = pixels < 0 ? -pixels : pixels;
    request.weight = bold ? 700 : 400;
    request.italic = italic;
    request.underline = underline;
    auto font = qg::platform::FontEngine::Instance().CreateFont(request);
    if (!font)
        return false;
    const qg::platform::FontTextMetrics& tm = font->GetTextMetrics();
    // The shadow adds its size twice to the line: a text height of 20 with shadow 3 gives 26, and
    // a page of 256 then holds 9 rows.
    const int height = tm.height + 2 * dropShadow;
    // Rows per page are 256 / line height: a taller line would give a page of no rows.
    if (tm.height <= 0 || height > kPageSize)
        return false;

    ascent = tm.ascent;
    baseOffset = baseOffsetValue;
    lineHeight = height;
    widthTrim = 0;
    charSpacing = 0;
    maxCharWidth = tm.maxCharWidth;
    glyphBitmap.assign(size_t(std::max(maxCharWidth, 1)) * size_t(lineHeight), 0);
    // Allocated ahead of the glyphs, so that running out of memory refuses the font while it still
    // counts as empty.
    if (dropShadow > 0 && !EnsureScratch(shadowScratch, maxCharWidth + 2 * dropShadow,
                                         lineHeight + 2 * dropShadow))
        return false;
    qg::platform::GlyphBitmapMetrics space;
    // The space never gets a cell, because GetGlyph refuses codes below 33 in a TrueType font; its
    // advance is kept here instead, widened by the shadow like the cells.
    spaceWidth = (font->GetGlyphMetrics(U' ', space) ? space.cellIncX : 0) + 2 * dropShadow;
    colour = colourValue;
    // From here the order matters: AddGlyphPage refuses while rowsPerPage is 0, and RenderGlyph
    // records a character as missing without trueType, the platform font and a page.
    rowsPerPage = kPageSize / lineHeight;
    platformFont = std::move(font);
    trueType = true;
    cellTrim = 1;
    AddGlyphPage();
    for (int c = 33; c <= 126; ++c) {
        CQGGlyphInfo g;
        RenderGlyph(c, g);
    }
    return true;
}

// Grows each side separately and never shrinks: 40 x 10 asked of a 20 x 30 buffer makes 40 x 30.
// Growing loses the old contents, and the result may be larger than asked, so callers pass their
// own width and height along.
bool CQGImageText::EnsureScratch(std::unique_ptr<CQGImage>& scratch, int width, int height)
{
    if (scratch && scratch->width >= width && scratch->height >= height)
        return true;
    const int w = std::max(width, scratch ? scratch->width : 0);
    const int h = std::max(height, scratch ? scratch->height : 0);
    scratch = NewImage(w, h);
    return scratch->pixels != nullptr;
}

bool CQGImageText::AddGlyphPage()
{
    if (rowsPerPage <= 0)
        return false;
    // Only as tall as its whole rows: 9 rows of 26 make a page 234 high.
    auto page = NewImage(kPageSize, rowsPerPage * lineHeight);
    if (!page->pixels)
        return false;
    // Without a shadow the page already holds the font colour at alpha 0, and a glyph only has to
    // supply coverage. With one it starts all zero, and RenderGlyph has the stamp set the colour
    // as well.
    page->Clear(dropShadow > 0 ? 0 : (colour & 0xFFFFFF));
    pages.push_back(std::move(page));
    return true;
}

// Places the character in the next free cell, at currentX in currentRow of currentPage, and
// records it in the glyph table. The position moves on only after the glyph is drawn.
bool CQGImageText::RenderGlyph(int c, CQGGlyphInfo& out)
{
    out = CQGGlyphInfo{};
    // A failure is recorded too, as an empty entry, so that a later lookup has something to find.
    const auto missing = [&] {
        glyphTable->AddGlyph(c, CQGGlyphInfo{});
        return false;
    };
    if (!trueType || !platformFont || pages.empty())
        return missing();
    const char32_t cp = qg::platform::Cp1252ToUnicode(static_cast<unsigned char>(c));
    if (platformFont->GetGlyphIndex(cp) == qg::platform::kMissingGlyph)
        return missing();
    qg::platform::GlyphBitmapMetrics m;
    if (!platformFont->RenderGlyphGrey(cp, m, glyphBitmap))
        return missing();

    const int d = dropShadow;
    // Only a positive origin widens the cell; a negative one is cut to 0, so the glyph can't reach
    // into the cell on its left. Black box 10, origin 2 and shadow 3 give a width of 18.
    const int left = m.originX > 0 ? m.originX : 0;
    const int width = m.blackBoxWidth + 2 * d + left;
    // A cell wider than a page cannot be placed anywhere.
    if (width > kPageSize)
        return missing();

    if (currentX + width > kPageSize) {
        ++currentRow;
        currentX = 0;
    }
    if (currentRow >= rowsPerPage) {
        // If no page can be made, currentRow stays past the last row, so the next glyph tries for
        // a page again.
        if (!AddGlyphPage())
            return missing();
        currentPage = int(pages.size()) - 1;
        currentRow = 0;
    }

    // Mask rows are padded to a multiple of 4 bytes: a black box 10 wide has a stride of 12.
    const int maskStride = (m.blackBoxWidth + 3) & ~3;
    // Grey levels become alpha in place. The top is set to 255 because multiplying could wrap a
    // byte to 0, as 64 x 4 = 256 does.
    for (uint8_t& level : glyphBitmap)
        level = level >= qg::platform::kGlyphGreyLevels ? 255 : uint8_t(level * 4);

    CQGImage* page = pages[size_t(currentPage)].get();
    page->ReleaseTextures();
    CQGAlphaStamp stamp;
    stamp.x = currentX + left;
    // originY counts up from the baseline: in row 2 of height 26, with ascent 16 and originY 12,
    // the glyph's top is at 52 + 16 - 12 = 56.
    stamp.y = currentRow * lineHeight + ascent - m.originY;
    stamp.mask = glyphBitmap.data();
    stamp.maskStride = maskStride;
    stamp.height = m.blackBoxHeight;
    stamp.colour = colour;
    stamp.setColour = d > 0;
    StampAlphaMask(stamp, m.blackBoxWidth, page);

    if (d > 0) {
        // Cut to the page, since the row copies below work on bare pointers and check no bounds.
        QGRect region{std::max(stamp.x, 0), std::max(stamp.y, 0),
                      std::min(stamp.x + m.blackBoxWidth, page->width),
                      std::min(stamp.y + m.blackBoxHeight, page->height)};
        const int rw = region.right - region.left;
        const int rh = region.bottom - region.top;
        if (rw > 0 && rh > 0 && EnsureScratch(shadowScratch, rw + 2 * d, rh + 2 * d) &&
            EnsureScratch(glyphScratch, rw, rh)) {
            CQGImage* scratch = shadowScratch.get();
            // The scratch is shared by all glyphs and may be larger than this one needs, so the
            // last shadow has to go first.
            scratch->Clear(0);
            BoxBlurAlpha(region, page->pixels, page->stride, 4, scratch->pixels, scratch->stride,
                         4, d);
            scratch->ReleaseTextures();
            // The glyph goes over its shadow from a copy of its cell alone: drawing from the
            // page would make a premultiplied copy of the whole page for every glyph.
            CQGImage* cell = glyphScratch.get();
            for (int y = 0; y < rh; ++y)
                std::memcpy(cell->Row(y), page->Row(region.top + y) + ptrdiff_t(region.left) * 4, size_t(rw) * 4);
            cell->ReleaseTextures();
            CQGImage::DrawImage(scratch, cell, QGRect{0, 0, rw, rh}, nullptr, 255);
            scratch->ReleaseTextures();
            CQGMatrix back;
            back.Translate(float(region.left), float(region.top));
            // The glyph sits in the scratch's top left corner, so drawing back at the region's
            // corner puts it where it was. A 10 x 12 glyph with shadow 3 covers 16 x 18 here.
            CQGImage::DrawImage(page, scratch, QGRect{0, 0, rw + 2 * d, rh + 2 * d}, &back, 255);
            page->ReleaseTextures();
        }
    }

    // Page and row in one number: with 9 rows per page, row 2 of page 1 is cell 11.
    out.cell = rowsPerPage * currentPage + currentRow;
    out.x = currentX;
    out.width = width;
    // Width plus extra is the font's own advance again: advance 14 and width 18 give -4.
    out.extra = m.cellIncX - width;
    glyphTable->AddGlyph(c, out);
    currentX += 1 + width;
    return true;
}

// A bitmap font answers from its table alone. A TrueType font renders a character on its first
// request, and one without width counts as not found.
bool CQGImageText::GetGlyph(int c, int next, CQGGlyphInfo& out)
{
    if (!trueType)
        return glyphTable->FindGlyph(c, next, out);
    if (c < 33)
        return false;
    if (glyphTable->FindGlyph(c, next, out))
        return out.width > 0;
    return RenderGlyph(c, out) && out.width > 0;
}

// Each line is a key letter, one separator and its values; lines with other keys are skipped. A
// further H line starts a new table, dropping the ranges and kerning read before it.
bool CQGImageText::ParseBitmapFont(const char* text, size_t size)
{
    trueType = false;
    platformFont.reset();
    pages.clear();
    glyphTable = std::make_unique<CQGGlyphTable>();
    bool header = false;
    const std::string_view all(text ? text : "", text ? size : 0);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        // The last line may lack its newline; pos then passes the end and the loop stops.
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const std::string_view values = line.size() > 2 ? line.substr(2) : std::string_view();
        switch (line[0]) {
        case 'H': {
            std::vector<int> v = CQGGlyphTable::ParseValues(values);
            // Values left out count as 0 and surplus ones are dropped, so the six reads below stay
            // in range.
            v.resize(6, 0);
            lineHeight = std::max(v[0], 0);
            widthTrim = v[1];
            charSpacing = v[2];
            spaceWidth = v[3];
            glyphTable = std::make_unique<CQGGlyphTable>(v[4]);
            cellTrim = v[5];
            header = true;
            break;
        }
        case 'S':
            // Ranges and kerning belong to the table an "H:" line made.
            if (header)
                glyphTable->AddRange(values);
            break;
        case 'K':
            if (header)
                glyphTable->AddKerning(values);
            break;
        default:
            break;
        }
    }
    return true;
}

bool CQGImageText::LoadBitmapFontFile(const char* path, int sheetId)
{
    glyphSheetId = sheetId;
    // Through the resource manager, so a descriptor packed into the archive is found.
    CQGTextFile file;
    if (!path || !file.Load(path))
        return false;
    return ParseBitmapFont(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

bool CQGImageText::LoadBitmapFontResource(const char* text, size_t size)
{
    glyphSheetId = kBuiltinSheetId;
    if (!text)
        return false;
    return ParseBitmapFont(text, size);
}
