// Font bytes as the program installs them from its archives: byte 0 picks the pixel height, byte
// 1 asks for bold (bit 0) and italic (bit 1), the rest is the font file. Every face it adds is
// made into a font whose metrics, glyphs and kerning are read, then the faces are forgotten.
#include "platform/FontEngine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qg::platform;

namespace {

volatile unsigned g_sink;

void Exercise(Font& font)
{
    const FontTextMetrics& m = font.GetTextMetrics();
    if (m.height != m.ascent + m.descent || m.maxCharWidth < 1)
        std::abort();
    // Printable ASCII, a Latin-1 letter, the euro sign, an unassigned code point.
    std::vector<char32_t> chars;
    for (char32_t c = 32; c < 127; ++c)
        chars.push_back(c);
    chars.insert(chars.end(), {0xE9, 0x20AC, 0x10FFFF});
    std::vector<uint8_t> bitmap;
    unsigned sum = 0;
    for (char32_t c : chars) {
        font.GetGlyphIndex(c);
        GlyphBitmapMetrics box;
        if (!font.RenderGlyphGrey(c, box, bitmap))
            continue;
        const size_t stride = (static_cast<size_t>(box.blackBoxWidth) + 3) & ~size_t{3};
        if (box.blackBoxWidth < 1 || box.blackBoxHeight < 1 || bitmap.size() != stride * size_t(box.blackBoxHeight))
            std::abort();
        for (uint8_t level : bitmap) {
            if (level > kGlyphGreyLevels)
                std::abort();
            sum += level;
        }
        GlyphBitmapMetrics only;
        if (!font.GetGlyphMetrics(c, only) || only.blackBoxWidth != box.blackBoxWidth ||
            only.blackBoxHeight != box.blackBoxHeight)
            std::abort();
    }
    for (const KerningPairInfo& pair : font.GetKerningPairs({'A', 'B', 'V', 'a', 'o', '1', 0xE9}))
        sum += static_cast<unsigned>(pair.amount);
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    FontEngine& engine = FontEngine::Instance();
    engine.SetFallbackFamily(""); // only the faces of this input
    const size_t before = engine.GetFamilies().size();
    if (engine.AddFontFromMemory(data + 2, size - 2) > 0) {
        const std::vector<std::string> families = engine.GetFamilies();
        for (size_t i = before; i < families.size() && i < before + 4; ++i) {
            FontRequest request;
            request.family = families[i];
            request.pixelHeight = 1 + data[0] % 96;
            request.weight = data[1] & 1 ? 700 : 400;
            request.italic = (data[1] & 2) != 0;
            if (std::unique_ptr<Font> font = engine.CreateFont(request))
                Exercise(*font);
        }
        engine.RemoveFontFromMemory(data + 2, size - 2);
    }
    if (engine.GetFamilies().size() != before)
        std::abort();
    return 0;
}
