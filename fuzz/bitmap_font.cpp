// Reads a bitmap font's metrics text from arbitrary bytes, then measures, wraps and draws with
// it into an image. Nothing may crash, hang or read outside the glyph sheet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageRegistry.h"
#include "engine/display/CQGImageText.h"

namespace {

// Knows a single image, id 55, and gives null for other ids. It does not own the sheet, which has
// to outlive the font's use of it.
class OneSheet : public CQGImageRegistry {
public:
    CQGImage* FindImage(int id) override { return id == 55 ? sheet : nullptr; }
    void RemoveOffscreenImage(CQGImage*) override {}
    CQGImage* sheet = nullptr;
};

// The caller owns the image. AllocatePixels takes no arguments, so the size and depth have to be
// set before it.
CQGImage* NewImage(int width, int height)
{
    auto* image = new CQGImage;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = 32;
    image->AllocatePixels();
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQGImage* sheet = [] {
        CQGImage* image = NewImage(89, 22);
        image->Clear(0xFFFFFFFF);
        return image;
    }();
    // Shared by all inputs and not cleared between them, so drawing lands on what earlier inputs
    // left.
    static CQGImage* target = NewImage(96, 48);
    static OneSheet registry;
    registry.sheet = sheet;

    CQGImageText font;
    font.images = &registry;
    if (!font.LoadBitmapFontResource(reinterpret_cast<const char*>(data), size))
        return 0;

    // Text made of the characters the ranges hold, then the input itself.
    std::string text;
    // The cap is tested before a step that may add two characters, so the text can reach 65.
    // Separators are added even where the range's codes are unusable, so a huge count still ends
    // after about 320 steps.
    for (const auto& range : font.glyphTable->Ranges())
        for (int k = 0; k < range.count && text.size() < 64; ++k) {
            const int c = range.firstChar + k;
            // A zero would end the text early at c_str(), and codes above 255 do not fit in a
            // char.
            if (c > 0 && c < 256)
                text.push_back(char(c));
            // Every fifth step adds a separator, in turn a colon (k = 4, 14) and a space (k = 9,
            // 19).
            if (k % 5 == 4)
                text.push_back(k % 2 ? ' ' : ':');
        }
    text += "\t9 7.\n10";
    const std::string input(reinterpret_cast<const char*>(data), size < 300 ? size : 300);
    for (const std::string* t : {static_cast<const std::string*>(&text), &input}) {
        const char* s = t->c_str();
        font.MeasureWidth(s);
        font.MeasureMaxLineWidth(s);
        font.CountFittingChars(s, 50);
        int length = 0;
        font.GetCharAdvances(s, length);
        font.DrawWrappedAt(nullptr, 0, 0, s, 12, 40, 200, true);
        // The scope lasts to the end of the loop body, so it covers the two draws below but not
        // the wrapped call above or the next text's measuring.
        CQGImageText::TargetScope into(font, target);
        font.DrawText(nullptr, 10, 10, ALIGN_CENTER, s, -1, 255);
        font.DrawWrappedAt(nullptr, 0, 0, s, 12, 40, 48, false);
    }
    return 0;
}
