#pragma once
// Fonts: TrueType faces registered by family name (from memory or from the system's font
// folders) and rasterised into 8-bit grey glyph bitmaps with the metrics the text renderer
// lays its glyph atlas out with. Sizes are in pixels at 96 dots per inch; the vertical
// metrics follow the Windows convention (ascent and descent from the face's Windows ascent
// and descent), so a line is as high as the font's designers meant it to be on that system.
// Window thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qg::platform {

constexpr int kFontDotsPerInch = 96;
// The face a request for a family that is not installed gets (the install script provides it).
constexpr const char* kDefaultFallbackFamily = "DejaVu Sans";
// GetGlyphIndex's answer for a character the face has no glyph for.
constexpr uint32_t kMissingGlyph = 0xFFFF;
// Grey levels of a glyph bitmap run 0 (empty) to this (fully covered).
constexpr int kGlyphGreyLevels = 64;

// What a font object asks of the face.
struct FontRequest {
    std::string family;    // family name, compared without regard to case
    int pixelHeight = 0;   // character (em) height in pixels, above 0
    int weight = 400;      // 400 normal, 700 bold; bold is synthesised when the family has none
    bool italic = false;   // slanted when the family has no italic face
    bool underline = false; // kept for the caller; glyph bitmaps never carry the underline
};

struct FontTextMetrics {
    int height = 0;  // ascent + descent: the distance between two lines
    int ascent = 0;  // baseline below the top of a line
    int descent = 0;
    int maxCharWidth = 0;     // at least as wide as the widest glyph's bitmap
    int averageCharWidth = 0;
};

// One glyph's box and placement, in pixels. The bitmap is blackBoxWidth x blackBoxHeight,
// its top-left corner originX right of the pen and originY above the baseline.
struct GlyphBitmapMetrics {
    int blackBoxWidth = 0;
    int blackBoxHeight = 0;
    int originX = 0;
    int originY = 0;
    int cellIncX = 0; // pen advance
    int cellIncY = 0;
};

struct KerningPairInfo {
    uint32_t first = 0;  // code points
    uint32_t second = 0;
    int amount = 0;      // pixels added between the two
};

// A face at one size and style, as made by FontEngine::CreateFont.
class Font {
public:
    virtual ~Font() = default;
    virtual const FontTextMetrics& GetTextMetrics() const = 0;
    // The face's glyph index for a code point, or kMissingGlyph.
    virtual uint32_t GetGlyphIndex(char32_t codePoint) = 0;
    // Metrics and the bitmap of a code point, rows padded to a multiple of 4 bytes, levels
    // 0..kGlyphGreyLevels. An empty glyph (a blank) gives a 1 x 1 box of level 0. False when
    // the face cannot render the code point.
    virtual bool RenderGlyphGrey(char32_t codePoint, GlyphBitmapMetrics& metrics,
                                 std::vector<uint8_t>& bitmap) = 0;
    // Only the metrics of RenderGlyphGrey.
    virtual bool GetGlyphMetrics(char32_t codePoint, GlyphBitmapMetrics& metrics) = 0;
    // The face's kerning pairs among the given code points, in pixels at this size.
    virtual std::vector<KerningPairInfo> GetKerningPairs(const std::vector<char32_t>& among) = 0;
    // The family actually used (another one when the request's family was not registered).
    virtual const std::string& GetFamily() const = 0;
};

// The process's registry of faces.
class FontEngine {
public:
    static FontEngine& Instance();

    // Registers every face of a font file held in memory (the bytes are copied). Returns the
    // number of faces added; 0 for data that is no font.
    virtual int AddFontFromMemory(const void* data, size_t size) = 0;
    // Forgets the faces registered from memory holding these bytes; fonts already made of them
    // keep drawing.
    virtual void RemoveFontFromMemory(const void* data, size_t size) = 0;
    // The family names of the registered faces, in registration order (a family once per face).
    virtual std::vector<std::string> GetFamilies() const = 0;
    // Registers every TrueType and OpenType file below the folder; returns the faces added.
    // Only the faces' names are kept: a file is read when a font is made of it.
    virtual int AddFontFolder(const char* folder) = 0;
    // Registers the system's font folders once (the first time a family is not found).
    virtual void AddSystemFonts() = 0;
    virtual bool HasFamily(const char* family) = 0;
    // The family a request falls back to when its own is not installed (kDefaultFallbackFamily
    // until set; "" for none). When the fallback is not installed either, any registered face
    // is used, so that text is drawn in some face rather than not at all.
    virtual void SetFallbackFamily(const char* family) = 0;
    // Null when the family is not registered and there is no fallback (or no face at all), or
    // the size is not above 0 or above 4096 pixels.
    virtual std::unique_ptr<Font> CreateFont(const FontRequest& request) = 0;

protected:
    ~FontEngine() = default;
};

} // namespace qg::platform
