/*
 * Turns font files into a list of registered faces and makes sized, styled fonts of them with
 * FreeType. The engine records the name, weight and slant of each face; a request is matched
 * against those records, and the chosen face is opened afresh for the new font. That font scales
 * its line metrics from the face's design units and, per character, loads an outline, slants or
 * thickens it when the family lacks the style, then renders it to grey levels. Engine and fonts
 * share one FreeType library and, for faces from memory, the font's bytes.
 */
#include "platform/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace qg::platform {
namespace {

// Folds ASCII letters only, whatever the locale; bytes of UTF-8 sequences pass unchanged.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// FreeType's 26.6 fixed point to whole pixels, halves up.
int Round26(FT_Pos v)
{
    // 96 (1.5 pixels) gives 2, while -96 gives -1, as the shift rounds down after the half is
    // added.
    return int((v + 32) >> 6);
}

// The widest and tallest glyph drawn, in ems of the font's size.
constexpr FT_Pos kMaxGlyphEms = 8;

// Design units to pixels, to the nearest for values from 0 up: 1901 units at 16 pixels and 2048
// units per em give (30416 + 1024) / 2048 = 15. The product is 64 bits wide so it can't overflow,
// and a face without an em size yields 0 instead of a division by zero.
int ScaleUnits(long units, int pixelHeight, int unitsPerEm)
{
    if (unitsPerEm <= 0)
        return 0;
    return int((int64_t(units) * pixelHeight + unitsPerEm / 2) / unitsPerEm);
}

// A registered face: held in memory (fonts added from memory) or read from its file when a
// font is made of it (system fonts, so a folder scan keeps no file in memory).
struct FaceEntry {
    // Null for a face read from its file; Open chooses its source by this.
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::string path;
    // Position within the file, as a collection holds several faces.
    long index = 0;
    std::string family;    // as the face names it
    std::string familyKey; // lower case
    int weight = 400;
    bool italic = false;
};

// Owns its FreeType face and a share of the bytes beneath it, so it outlives the removal of its
// entry from the registry.
class FreeTypeFont final : public Font {
public:
    FreeTypeFont(FT_Face face, std::shared_ptr<const std::vector<uint8_t>> bytes,
                 std::string family, bool emboldened, bool slanted)
        : m_face(face), m_bytes(std::move(bytes)), m_family(std::move(family)),
          m_embolden(emboldened), m_slant(slanted)
    {
    }
    // The body runs before the members are destroyed, so the face is closed while its bytes still
    // exist.
    ~FreeTypeFont() override { FT_Done_Face(m_face); }

    // Works from design units and pixelHeight alone, and must run before GetTextMetrics is of use;
    // CreateFont calls it once.
    void ComputeMetrics(int pixelHeight)
    {
        const int upem = m_face->units_per_EM;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        // FreeType marks a missing OS/2 table with version 0xFFFF. A table with both Windows
        // heights at 0 would give lines of no height, so it is passed over too.
        if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
            m_metrics.ascent = ScaleUnits(os2->usWinAscent, pixelHeight, upem);
            m_metrics.descent = ScaleUnits(os2->usWinDescent, pixelHeight, upem);
            m_metrics.averageCharWidth = ScaleUnits(os2->xAvgCharWidth, pixelHeight, upem);
        } else {
            m_metrics.ascent = ScaleUnits(m_face->ascender, pixelHeight, upem);
            // The descender is negative below the baseline, while our descent counts downwards as
            // a positive number.
            m_metrics.descent = ScaleUnits(-m_face->descender, pixelHeight, upem);
            m_metrics.averageCharWidth = pixelHeight / 2;
        }
        m_metrics.height = m_metrics.ascent + m_metrics.descent;
        int widest = ScaleUnits(m_face->bbox.xMax - m_face->bbox.xMin, pixelHeight, upem) + 1;
        // A fifth of the line height, rounded up, for the sideways reach of the shear in Load: a
        // height of 19 adds 4.
        if (m_slant)
            widest += (m_metrics.height + 4) / 5;
        // Matches the one pixel that Load adds to each outline and pen advance.
        if (m_embolden) {
            widest += 1;
            m_metrics.averageCharWidth += 1;
        }
        m_metrics.maxCharWidth = std::max(widest, 1);
    }

    const FontTextMetrics& GetTextMetrics() const override { return m_metrics; }

    uint32_t GetGlyphIndex(char32_t codePoint) override
    {
        const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
        // FreeType answers 0 for a character without a glyph; callers get kMissingGlyph instead.
        return index == 0 ? kMissingGlyph : index;
    }

    bool GetGlyphMetrics(char32_t codePoint, GlyphBitmapMetrics& metrics) override
    {
        // Still renders the glyph, since the box is read from the finished bitmap; it costs about
        // as much as RenderGlyphGrey.
        return Load(codePoint, metrics, nullptr);
    }

    bool RenderGlyphGrey(char32_t codePoint, GlyphBitmapMetrics& metrics,
                         std::vector<uint8_t>& bitmap) override
    {
        return Load(codePoint, metrics, &bitmap);
    }

    std::vector<KerningPairInfo> GetKerningPairs(const std::vector<char32_t>& among) override
    {
        std::vector<KerningPairInfo> pairs;
        // Tells only of kerning that FT_Get_Kerning can deliver; otherwise the list stays empty.
        if (!FT_HAS_KERNING(m_face))
            return pairs;
        // Tries every ordered pair, so the work grows with the square of the list: 200 characters
        // make 40000 lookups.
        for (char32_t a : among) {
            const FT_UInt ia = FT_Get_Char_Index(m_face, a);
            if (!ia)
                continue;
            for (char32_t b : among) {
                const FT_UInt ib = FT_Get_Char_Index(m_face, b);
                FT_Vector v{};
                if (ib && FT_Get_Kerning(m_face, ia, ib, FT_KERNING_DEFAULT, &v) == 0 && v.x)
                    pairs.push_back({uint32_t(a), uint32_t(b), Round26(v.x)});
            }
        }
        return pairs;
    }

    const std::string& GetFamily() const override { return m_family; }

private:
    // Shared by both glyph calls; a null bitmap asks for metrics only. The style changes must come
    // before the size check and the rendering, which both see the altered outline. On false,
    // metrics may be partly written and must not be used.
    bool Load(char32_t codePoint, GlyphBitmapMetrics& metrics, std::vector<uint8_t>* bitmap)
    {
        const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
        if (index == 0)
            return false;
        // Embedded bitmaps are ignored, because slant and weight can only be applied to an
        // outline.
        if (FT_Load_Glyph(m_face, index, FT_LOAD_NO_BITMAP) != 0)
            return false;
        FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;
        if (m_slant) {
            // 16.16 fixed point: 0x0366A is about 0.21, so a point 10 pixels above the baseline
            // moves some 2 pixels right, and one on the baseline stays.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        // 64 is one pixel in 26.6 units, applied across only, so the glyph's height holds. The
        // slot's advance is not changed by this, hence the extra pixel in cellIncX.
        if (m_embolden)
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
        // A damaged font can give a glyph an outline thousands of ems across: rendering it took
        // seconds and gigabytes. No real glyph spans more than a few ems.
        FT_BBox box{};
        // The control box encloses all the outline's points and needs no curve solving, so it is a
        // cheap upper bound.
        FT_Outline_Get_CBox(&slot->outline, &box);
        // At least 1, so the limit can't fall to zero. At 20 pixels per em a glyph may span 8 * 20
        // * 64 = 10240 units, or 160 pixels.
        const FT_Pos em = std::max<FT_Pos>(std::max(m_face->size->metrics.x_ppem, m_face->size->metrics.y_ppem), 1);
        if (box.xMax - box.xMin > kMaxGlyphEms * em * 64 || box.yMax - box.yMin > kMaxGlyphEms * em * 64)
            return false;
        metrics.cellIncX = Round26(slot->advance.x) + (m_embolden ? 1 : 0);
        metrics.cellIncY = 0;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        const FT_Bitmap& b = slot->bitmap;
        // A blank such as a space still succeeds and keeps its advance; the four zero bytes are
        // its single padded row.
        if (b.width == 0 || b.rows == 0 || !b.buffer) {
            metrics.blackBoxWidth = 1;
            metrics.blackBoxHeight = 1;
            metrics.originX = 0;
            metrics.originY = 0;
            if (bitmap)
                bitmap->assign(4, 0);
            return true;
        }
        metrics.blackBoxWidth = int(b.width);
        metrics.blackBoxHeight = int(b.rows);
        metrics.originX = slot->bitmap_left;
        metrics.originY = slot->bitmap_top;
        if (bitmap) {
            // Rounds up to a multiple of 4: width 5 gives 8, width 8 stays 8.
            const int stride = (metrics.blackBoxWidth + 3) & ~3;
            bitmap->assign(size_t(stride) * size_t(b.rows), 0);
            for (unsigned y = 0; y < b.rows; ++y) {
                // FreeType's pitch need not equal our stride, so rows are copied one at a time.
                // The signed cast keeps a negative pitch from wrapping.
                const uint8_t* src = b.buffer + ptrdiff_t(y) * b.pitch;
                uint8_t* dst = bitmap->data() + size_t(y) * size_t(stride);
                // Maps 0..255 onto 0..64, rounded: 255 gives 64 and 128 gives 32.
                for (unsigned x = 0; x < b.width; ++x)
                    dst[x] = uint8_t((src[x] * kGlyphGreyLevels + 127) / 255);
            }
        }
        return true;
    }

    FT_Face m_face;
    std::shared_ptr<const std::vector<uint8_t>> m_bytes; // the face reads from these
    std::string m_family;
    bool m_embolden;
    bool m_slant;
    FontTextMetrics m_metrics;
};

class FreeTypeFontEngine final : public FontEngine {
public:
    // When this fails, m_ready stays false: no face is ever registered and CreateFont returns
    // null.
    FreeTypeFontEngine() { m_ready = FT_Init_FreeType(&m_library) == 0; }
    ~FreeTypeFontEngine()
    {
        if (m_ready)
            FT_Done_FreeType(m_library);
    }

    int AddFontFromMemory(const void* data, size_t size) override
    {
        if (!m_ready || !data || size == 0)
            return 0;
        auto bytes = std::make_shared<const std::vector<uint8_t>>(
            static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return AddFaces(std::move(bytes), std::string());
    }

    void RemoveFontFromMemory(const void* data, size_t size) override
    {
        if (!data)
            return;
        const auto* begin = static_cast<const uint8_t*>(data);
        // Matches by content, not address, so a caller may pass another copy; the size test comes
        // first to keep the comparison within both buffers. Identical data registered twice is
        // forgotten in one call.
        std::erase_if(m_faces, [&](const FaceEntry& e) {
            return e.bytes && e.bytes->size() == size && std::equal(begin, begin + size, e.bytes->begin());
        });
    }

    std::vector<std::string> GetFamilies() const override
    {
        std::vector<std::string> families;
        for (const auto& e : m_faces)
            families.push_back(e.family);
        return families;
    }

    int AddFontFolder(const char* folder) override
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!m_ready || !folder || !fs::is_directory(folder, ec))
            return 0;
        std::vector<fs::path> files;
        // An error while walking ends the scan without throwing; files found up to then are still
        // registered.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            const std::string ext = Lower(it->path().extension().string());
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc")
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end()); // the same registration order on every run
        int added = 0;
        for (const auto& path : files)
            added += AddFaces(nullptr, path.string());
        return added;
    }

    void AddSystemFonts() override
    {
        if (m_systemAdded)
            return;
        // Set before the scan, so missing or empty folders are not searched again.
        m_systemAdded = true;
        AddFontFolder("/usr/share/fonts");
        AddFontFolder("/usr/local/share/fonts");
    }

    bool HasFamily(const char* family) override
    {
        // Looks only at what is registered now and does not trigger the system scan, so an
        // installed family can be unknown until AddSystemFonts has run.
        return family && Find(Lower(family)) != nullptr;
    }

    void SetFallbackFamily(const char* family) override { m_fallback = family ? family : ""; }

    std::unique_ptr<Font> CreateFont(const FontRequest& request) override
    {
        if (!m_ready || request.pixelHeight <= 0 || request.pixelHeight > 4096)
            return nullptr;
        const std::string key = Lower(request.family);
        // The scan is put off until a family is missing. It may reallocate m_faces, so the entry
        // pointer is taken only afterwards.
        if (!Find(key))
            AddSystemFonts();
        const FaceEntry* entry = Best(key, request);
        if (!entry && !m_fallback.empty()) {
            // As a system font mapper would: the fallback family, else any face there is.
            entry = Best(Lower(m_fallback), request);
            if (!entry && !m_faces.empty())
                entry = Best(m_faces.front().familyKey, request);
        }
        if (!entry)
            return nullptr;
        FT_Face face = Open(entry->bytes.get(), entry->path, entry->index);
        if (!face)
            return nullptr;
        // Width 0 means the same as the height. The size sets the em, not the line height, which
        // comes from ComputeMetrics.
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(request.pixelHeight)) != 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        // Thickens only when the face falls short: a request for 700 met by a 400 face is
        // emboldened, one met by a 600 face is not.
        const bool embolden = request.weight >= 600 && entry->weight < 600;
        const bool slant = request.italic && !entry->italic;
        // From here the font owns the face and closes it.
        auto font = std::make_unique<FreeTypeFont>(face, entry->bytes, entry->family, embolden,
                                                   slant);
        font->ComputeMetrics(request.pixelHeight);
        return font;
    }

private:
    FT_Face Open(const std::vector<uint8_t>* bytes, const std::string& path, long index)
    {
        FT_Face face = nullptr;
        // FreeType does not copy memory data, so the bytes must outlive the face.
        const FT_Error error =
            bytes ? FT_New_Memory_Face(m_library, bytes->data(), FT_Long(bytes->size()), index, &face)
                  : FT_New_Face(m_library, path.c_str(), index, &face);
        return error == 0 ? face : nullptr;
    }

    // Registers the faces of one font, held in bytes or else read from path.
    int AddFaces(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& path)
    {
        // Index -1 opens the file just to learn how many faces it holds.
        FT_Face probe = Open(bytes.get(), path, -1);
        if (!probe)
            return 0;
        const long count = probe->num_faces;
        FT_Done_Face(probe);
        int added = 0;
        for (long i = 0; i < count; ++i) {
            // A face that won't open is skipped; the rest of the collection is still registered.
            FT_Face face = Open(bytes.get(), path, i);
            if (!face)
                continue;
            // Faces without a name could not be requested, and those without outlines would be
            // refused by Load.
            if (face->family_name && FT_IS_SCALABLE(face)) {
                FaceEntry e;
                e.bytes = bytes;
                e.path = path;
                e.index = i;
                e.family = face->family_name;
                e.familyKey = Lower(e.family);
                const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
                // A weight class of 0 counts as unset, leaving the bold flag to decide between 700
                // and 400.
                if (os2 && os2->version != 0xFFFF && os2->usWeightClass)
                    e.weight = os2->usWeightClass;
                else
                    e.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
                e.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
                m_faces.push_back(std::move(e));
                ++added;
            }
            FT_Done_Face(face);
        }
        return added;
    }

    // The pointer is good only until m_faces next changes.
    const FaceEntry* Find(const std::string& key) const
    {
        for (const auto& e : m_faces)
            if (e.familyKey == key)
                return &e;
        return nullptr;
    }

    // The family's face nearest in slant, then in weight; the first registered on a tie.
    const FaceEntry* Best(const std::string& key, const FontRequest& request) const
    {
        const FaceEntry* best = nullptr;
        int bestScore = 0;
        for (const auto& e : m_faces) {
            if (e.familyKey != key)
                continue;
            // The slant penalty outweighs ordinary weight differences: for italic 700, an italic
            // 400 face scores 300 and an upright 700 face 10000, so the italic wins and is
            // emboldened.
            const int score =
                (e.italic != request.italic ? 10000 : 0) + std::abs(e.weight - request.weight);
            if (!best || score < bestScore) {
                best = &e;
                bestScore = score;
            }
        }
        return best;
    }

    FT_Library m_library = nullptr;
    bool m_ready = false;
    bool m_systemAdded = false;
    std::string m_fallback = kDefaultFallbackFamily;
    // Registration order matters: it settles ties in Best and picks the last-resort family in
    // CreateFont.
    std::vector<FaceEntry> m_faces;
};

} // namespace

FontEngine& FontEngine::Instance()
{
    // Never destroyed: fonts held by process-wide objects may be released after any static
    // destructor, and their faces need the library.
    static FreeTypeFontEngine* engine = new FreeTypeFontEngine;
    return *engine;
}

} // namespace qg::platform
