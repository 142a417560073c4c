/*
 * Draws UTF-8 labels by blending grey glyph bitmaps into a canvas. LoadDejaVuFaces has to succeed
 * first; until it does, FontOf returns null, measuring gives 0 and drawing does nothing. After
 * that a label is decoded to code points, and each glyph moves a pen by its cellIncX, the same
 * step that MeasureText adds up for fitting and centring. Fonts are cached by face and pixel
 * height and stay owned by the cache.
 */
#include "tools/art/CanvasText.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/File.h"
#include "platform/FontEngine.h"

namespace qg::tools {
namespace {

using qg::platform::FontEngine;

struct FaceName {
    const char* file;
    const char* family;
    int weight;
};

const FaceName& NameOf(FontFace face)
{
    // Indexed by the FontFace value, so the rows must keep the enum's order.
    static const FaceName names[] = {
        {"DejaVuSans.ttf", "DejaVu Sans", 400},  {"DejaVuSans-Bold.ttf", "DejaVu Sans", 700},
        {"DejaVuSerif.ttf", "DejaVu Serif", 400}, {"DejaVuSerif-Bold.ttf", "DejaVu Serif", 700},
        {"DejaVuSansMono.ttf", "DejaVu Sans Mono", 400},
    };
    return names[static_cast<int>(face)];
}

bool g_loaded = false;

qg::platform::Font* FontOf(FontFace face, int pixelHeight)
{
    if (!g_loaded || pixelHeight <= 0)
        return nullptr;
    // Made after the font engine, so destroyed before it.
    static std::map<std::pair<int, int>, std::unique_ptr<qg::platform::Font>> fonts;
    auto& font = fonts[{static_cast<int>(face), pixelHeight}];
    // A request that yields no font leaves the slot empty, so the next call tries again.
    if (!font) {
        qg::platform::FontRequest request;
        request.family = NameOf(face).family;
        request.pixelHeight = pixelHeight;
        request.weight = NameOf(face).weight;
        font = FontEngine::Instance().CreateFont(request);
    }
    return font.get();
}

// Code points of UTF-8 text; a byte that starts no valid sequence stands for itself (Latin-1).
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following
        // bytes. C3 A9 gives 3, then 3 * 64 + 41 = 233.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        // After a broken or cut-off sequence only one byte is consumed, so decoding resumes at the
        // very next one.
        if (!ok || extra == 0) {
            out.push_back(b);
            ++i;
        } else {
            out.push_back(c);
            i += size_t(extra) + 1;
        }
    }
    return out;
}

void DrawRun(Canvas& canvas, qg::platform::Font& font, const std::vector<char32_t>& text, Colour colour, float x,
             float baseline)
{
    qg::platform::GlyphBitmapMetrics m;
    std::vector<uint8_t> bitmap;
    float pen = x;
    for (char32_t c : text) {
        // A glyph that cannot be rendered takes no room; the pen stays put.
        if (!font.RenderGlyphGrey(c, m, bitmap))
            continue;
        // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 has a stride of 8.
        const int stride = (m.blackBoxWidth + 3) & ~3;
        const int left = static_cast<int>(pen) + m.originX;
        const int top = static_cast<int>(baseline) - m.originY;
        for (int row = 0; row < m.blackBoxHeight; ++row)
            for (int col = 0; col < m.blackBoxWidth; ++col) {
                const int level = bitmap[size_t(row) * size_t(stride) + size_t(col)];
                if (level > 0)
                    canvas.Blend(left + col, top + row, colour, level / float(qg::platform::kGlyphGreyLevels));
            }
        pen += m.cellIncX;
    }
}

} // namespace

bool LoadDejaVuFaces(const std::string& folder, std::string* missing)
{
    for (FontFace face : {FontFace::Sans, FontFace::SansBold, FontFace::Serif, FontFace::SerifBold, FontFace::Mono}) {
        const std::string path = folder + "/" + NameOf(face).file;
        std::vector<uint8_t> bytes;
        if (!qg::platform::ReadWholeNativeFile(path, bytes) ||
            FontEngine::Instance().AddFontFromMemory(bytes.data(), bytes.size()) <= 0) {
            // The first failure ends the load with g_loaded untouched, though the faces before it
            // have already been added.
            if (missing)
                *missing = path;
            return false;
        }
    }
    g_loaded = true;
    return true;
}

int MeasureText(const std::string& utf8, FontFace face, int pixelHeight)
{
    qg::platform::Font* font = FontOf(face, pixelHeight);
    if (!font)
        return 0;
    int width = 0;
    qg::platform::GlyphBitmapMetrics m;
    for (char32_t c : CodePoints(utf8))
        if (font->GetGlyphMetrics(c, m))
            width += m.cellIncX;
    return width;
}

int FitTextHeight(const std::string& utf8, FontFace face, int pixelHeight, int maxWidth)
{
    int size = pixelHeight;
    // Steps down a pixel at a time and stops at 6 even if the text is still too wide; a starting
    // size of 6 or less comes back unchanged.
    while (size > 6 && MeasureText(utf8, face, size) > maxWidth)
        --size;
    return size;
}

void DrawText(Canvas& canvas, const std::string& utf8, const TextStyle& style, float x, float baseline)
{
    qg::platform::Font* font = FontOf(style.face, style.pixelHeight);
    if (!font)
        return;
    const std::vector<char32_t> text = CodePoints(utf8);
    if (style.shadow.a > 0)
        DrawRun(canvas, *font, text, style.shadow, x + style.shadowOffset, baseline + style.shadowOffset);
    DrawRun(canvas, *font, text, style.colour, x, baseline);
}

void DrawTextCentred(Canvas& canvas, const std::string& utf8, TextStyle style, float cx, float cy, int maxWidth)
{
    if (maxWidth > 0)
        style.pixelHeight = FitTextHeight(utf8, style.face, style.pixelHeight, maxWidth);
    qg::platform::Font* font = FontOf(style.face, style.pixelHeight);
    if (!font)
        return;
    // With ascent 12, descent 4 and cy 20 the baseline falls at 20 - 8 + 12 = 24.
    const auto& metrics = font->GetTextMetrics();
    const float width = static_cast<float>(MeasureText(utf8, style.face, style.pixelHeight));
    // The line's box (ascent over descent) centred on cy.
    const float baseline = cy - (metrics.ascent + metrics.descent) / 2.0f + metrics.ascent;
    // Floor moves a negative start left, where DrawRun's truncation alone would move it right.
    DrawText(canvas, utf8, style, std::floor(cx - width / 2), std::floor(baseline));
}

} // namespace qg::tools
