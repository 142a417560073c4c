// Renders the built-in bitmap font's glyph sheet (PNG resource 55) from a free TrueType font,
// laid out as its metrics text (TXT resource 54) describes: one row per "S:" range, glyphs
// left to right at the widths given, each glyph centred in its cell less the cell trim, white
// on transparent. A row's glyphs share one size; one wider than its cell is narrowed to fit.
//
//   make_builtin_font --font FILE.ttf --metrics builtin_font_54.txt --png OUT.png
//                     [--family "DejaVu Sans"] [--raw OUT.bgra]
//
// --raw also writes the sheet's pixels as the engine holds them (blue, green, red, alpha, top
// row first, no header), for tests that need the sheet without a PNG decoder.

#include "PngWriter.h"
#include "platform/File.h"

#include "engine/display/CQGImageText.h"
#include "platform/FontEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "make_builtin_font: %s %s\n", what, detail.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fontPath, metricsPath, pngPath, rawPath, family = "DejaVu Sans";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--font")
            fontPath = argv[i + 1];
        else if (key == "--metrics")
            metricsPath = argv[i + 1];
        else if (key == "--png")
            pngPath = argv[i + 1];
        else if (key == "--raw")
            rawPath = argv[i + 1];
        else if (key == "--family")
            family = argv[i + 1];
        else
            return Fail("unknown argument", key);
    }
    if (fontPath.empty() || metricsPath.empty() || pngPath.empty())
        return Fail("usage:", "--font FILE --metrics FILE --png OUT [--family NAME] [--raw OUT]");

    const std::string metrics = ReadAll(metricsPath);
    if (metrics.empty())
        return Fail("cannot read", metricsPath);
    CQGImageText layout;
    layout.ParseBitmapFont(metrics.data(), metrics.size());
    const auto& ranges = layout.glyphTable->Ranges();
    const int h = layout.lineHeight;
    int width = 0;
    for (const auto& r : ranges)
        width = std::max(width, r.offsets.back() + r.widths.back());
    const int height = int(ranges.size()) * h;
    if (width <= 0 || height <= 0)
        return Fail("no glyph rows in", metricsPath);

    const std::string fontBytes = ReadAll(fontPath);
    auto& engine = qg::platform::FontEngine::Instance();
    if (engine.AddFontFromMemory(fontBytes.data(), fontBytes.size()) == 0)
        return Fail("not a font:", fontPath);

    auto makeFont = [&](int pixels) {
        qg::platform::FontRequest request;
        request.family = family;
        request.pixelHeight = pixels;
        request.weight = 700;
        return engine.CreateFont(request);
    };
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
    for (size_t r = 0; r < ranges.size(); ++r) {
        const auto& range = ranges[r];
        const int top = int(r) * h;
        const int baseline = top + h - 2; // room below for the comma
        // One size for the whole row, the largest up to 10 pixels at which every glyph's height
        // fits the line, so that the digits stand equally tall whatever their cells' widths.
        std::unique_ptr<qg::platform::Font> font;
        for (int pixels = 10; pixels >= 6 && !font; --pixels) {
            auto candidate = makeFont(pixels);
            if (!candidate)
                return Fail("no face of family", family);
            bool fits = true;
            for (int k = 0; k < range.count && fits; ++k) {
                qg::platform::GlyphBitmapMetrics m;
                fits = !candidate->GetGlyphMetrics(char32_t(range.firstChar + k), m) ||
                       (m.blackBoxHeight <= h && baseline - m.originY >= top);
            }
            if (fits || pixels == 6)
                font = std::move(candidate);
        }
        for (int k = 0; k < range.count; ++k) {
            const int c = range.firstChar + k;
            const int left = range.offsets[size_t(k)];
            const int cellWidth = range.widths[size_t(k)] - layout.cellTrim;
            if (cellWidth <= 0)
                continue;
            qg::platform::GlyphBitmapMetrics m;
            std::vector<uint8_t> bitmap;
            if (!font->RenderGlyphGrey(char32_t(c), m, bitmap))
                return Fail("the face has no glyph for", std::string(1, char(c)));
            const int stride = (m.blackBoxWidth + 3) & ~3;
            // A glyph wider than its cell is narrowed to it (columns averaged), never shrunk
            // in height.
            const int drawnWidth = std::min(m.blackBoxWidth, cellWidth);
            auto level = [&](int x, int y) {
                const int from = x * m.blackBoxWidth / drawnWidth;
                const int to = std::max(from + 1, (x + 1) * m.blackBoxWidth / drawnWidth);
                int sum = 0;
                for (int sx = from; sx < to; ++sx)
                    sum += bitmap[size_t(y * stride + sx)];
                return sum / (to - from);
            };
            const int gx = left + (cellWidth - drawnWidth) / 2;
            const int gy = std::max(top, std::min(baseline - m.originY, top + h - m.blackBoxHeight));
            for (int y = 0; y < m.blackBoxHeight && gy + y < top + h; ++y)
                for (int x = 0; x < drawnWidth; ++x) {
                    const int v = level(x, y);
                    uint8_t* p = &rgba[(size_t(gy + y) * size_t(width) + size_t(gx + x)) * 4];
                    p[0] = p[1] = p[2] = 255;
                    p[3] = uint8_t(v >= qg::platform::kGlyphGreyLevels ? 255 : v * 4);
                }
        }
    }

    if (!qg::platform::WriteNativeFileAtomic(pngPath, EncodePngRgba(rgba.data(), width, height)))
        return Fail("cannot write", pngPath);
    if (!rawPath.empty()) {
        std::vector<uint8_t> bgra(rgba);
        for (size_t i = 0; i < bgra.size(); i += 4)
            std::swap(bgra[i], bgra[i + 2]);
        if (!qg::platform::WriteNativeFileAtomic(rawPath, bgra))
            return Fail("cannot write", rawPath);
    }
    return 0;
}
