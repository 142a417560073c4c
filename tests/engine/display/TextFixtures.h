#pragma once
// Fonts and a recording layer for the text renderer's tests.

#include "engine/display/CQGImageText.h"

#include <memory>
#include <string>
#include <vector>

// The built-in font's metrics text, as the program carries it.
inline const std::string& BuiltinFontMetrics()
{
    static const std::string text = "H:11,0,0,10,2,1\n"
                                    "S:0x2c,2,5,3,5,7,5,7,7,8,8,8,8,8,8\n"
                                    "S:0x76,7\n"
                                    "K:0x2e,0x31,-1,0x34,-1,0x37,-1,0x39,-1\n"
                                    "K:0x34,0x37,-1,0x39,-1\n"
                                    "K:0x36,0x37,-1\n"
                                    "K:0x37,0x2e,-1,0x30,-1,0x34,-2,0x35,-1,0x38,-1,0x39,-1\n"
                                    "K:0x39,0x37,-1\n";
    return text;
}

// A bitmap font with every printable ASCII character `width` wide, line height h, space
// width `space`, and the extra lines appended.
inline std::unique_ptr<CQGImageText> UniformFont(int width, int h, int space,
                                                 const std::string& extra = "")
{
    std::string text = "H:" + std::to_string(h) + ",0,0," + std::to_string(space) + ",1,0\nS:0x21";
    for (int c = 0x21; c < 0x7f; ++c)
        text += "," + std::to_string(width);
    text += "\n" + extra;
    auto font = std::make_unique<CQGImageText>();
    font->ParseBitmapFont(text.data(), text.size());
    return font;
}

// Records every glyph a font draws onto it.
class RecordingLayer : public CQGTextDrawTarget {
public:
    struct Glyph {
        int imageId;
        CQGImage* image;
        QGRect source;
        CQGMatrix matrix;
        int alpha;
        CQGImage* into;
    };
    void DrawTextImage(CQGImage* image, const QGRect& source, const CQGMatrix& matrix,
                       int alpha) override
    {
        glyphs.push_back({-1, image, source, matrix, alpha, nullptr});
    }
    void DrawTextImageById(int id, const QGRect& source, const CQGMatrix& matrix,
                           int alpha) override
    {
        glyphs.push_back({id, nullptr, source, matrix, alpha, nullptr});
    }
    void DrawTextImageByIdIntoImage(int id, CQGImage* target, const QGRect& source,
                                    const CQGMatrix& matrix, int alpha) override
    {
        glyphs.push_back({id, nullptr, source, matrix, alpha, target});
    }
    std::vector<Glyph> glyphs;
};
