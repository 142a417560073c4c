#pragma once
// How readable the texts of one frame are: the frame is drawn twice from the same state, once as
// it is and once with every glyph made transparent (the fonts' glyph pages and sheets, and the
// text pictures effects keep), so the second shows exactly what lies behind the text. The pixels
// that differ are grouped into text blocks (a line or a word, glyphs joined across their gaps);
// each block's contrast is the WCAG ratio between its strongest glyph pixels, where the glyph
// covers its pixel, and the pixels behind them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "platform/VideoDevice.h"

namespace text_contrast {

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
// WCAG AA for body text.
inline constexpr double kMinimumRatio = 4.5;

inline double Luminance(uint32_t argb)
{
    const auto channel = [](uint32_t c) {
        const double v = double(c & 0xFF) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

inline double Ratio(uint32_t a, uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline int Difference(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

struct Block {
    QGRect box{};
    double ratio = 0;  // median over the block's strongest glyph pixels
    uint32_t text = 0; // a strongest glyph pixel, and what lies behind it
    uint32_t behind = 0;
    int pixels = 0;
};

inline std::string Describe(const Block& b)
{
    std::ostringstream out;
    char colours[64];
    std::snprintf(colours, sizeof colours, "#%06x on #%06x", b.text & 0xFFFFFF, b.behind & 0xFFFFFF);
    out << "text at (" << b.box.left << ", " << b.box.top << ")-(" << b.box.right << ", " << b.box.bottom
        << "): contrast " << std::round(b.ratio * 100) / 100 << ", " << colours;
    return out.str();
}

// The text blocks of a frame from its two drawings.
inline std::vector<Block> Blocks(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& behind)
{
    constexpr int kChanged = 4;         // the two drawings differ only where a glyph lies
    constexpr int kJoinX = 6, kJoinY = 3; // glyphs and words of one line join across their gaps
    constexpr int kSmallest = 12;       // fewer changed pixels: a dot, not a text
    std::vector<uint8_t> changed(size_t(kWidth) * kHeight, 0), joined(changed.size(), 0);
    for (size_t i = 0; i < changed.size(); ++i)
        changed[i] = Difference(shown[i], behind[i]) >= kChanged;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (changed[size_t(y) * kWidth + size_t(x)])
                for (int yy = std::max(0, y - kJoinY); yy <= std::min(kHeight - 1, y + kJoinY); ++yy)
                    std::memset(&joined[size_t(yy) * kWidth + size_t(std::max(0, x - kJoinX))], 1,
                                size_t(std::min(kWidth - 1, x + kJoinX) - std::max(0, x - kJoinX) + 1));
    std::vector<int> label(changed.size(), -1);
    std::vector<Block> blocks;
    std::vector<size_t> stack;
    for (size_t start = 0; start < joined.size(); ++start) {
        if (!joined[start] || label[start] != -1)
            continue;
        const int id = int(blocks.size());
        std::vector<size_t> members;
        stack.push_back(start);
        label[start] = id;
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            if (changed[at])
                members.push_back(at);
            const int x = int(at % kWidth), y = int(at / kWidth);
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kWidth || ny[k] >= kHeight)
                    continue;
                const size_t next = size_t(ny[k]) * kWidth + size_t(nx[k]);
                if (joined[next] && label[next] == -1) {
                    label[next] = id;
                    stack.push_back(next);
                }
            }
        }
        Block block;
        block.pixels = int(members.size());
        blocks.push_back(block);
        if (int(members.size()) < kSmallest)
            continue;
        int strongest = 0;
        QGRect box{kWidth, kHeight, 0, 0};
        for (size_t at : members) {
            strongest = std::max(strongest, Difference(shown[at], behind[at]));
            const int x = int(at % kWidth), y = int(at / kWidth);
            box = QGRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                         std::max(box.bottom, y + 1)};
        }
        // The pixels the glyphs cover (their strokes), not their blended edges.
        std::vector<std::pair<double, size_t>> ratios;
        for (size_t at : members)
            if (Difference(shown[at], behind[at]) * 10 >= strongest * 6)
                ratios.emplace_back(Ratio(shown[at], behind[at]), at);
        std::sort(ratios.begin(), ratios.end());
        const auto& median = ratios[ratios.size() / 2];
        blocks.back().box = box;
        blocks.back().ratio = median.first;
        blocks.back().text = shown[median.second];
        blocks.back().behind = behind[median.second];
    }
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [](const Block& b) { return b.pixels < kSmallest; }),
                 blocks.end());
    return blocks;
}

// Every glyph of the program transparent while it lives, then as before.
class GlyphsHidden {
public:
    explicit GlyphsHidden(CQGEngine& engine) : m_engine(engine)
    {
        CQGDisplay& display = *engine.GetDisplay();
        for (auto& [id, font] : display.m_fonts) {
            if (!font)
                continue;
            for (auto& page : font->pages)
                Hide(page.get());
            if (!font->IsTrueType())
                Hide(display.GetImage(font->glyphSheetId));
        }
        DropTextPictures();
    }
    ~GlyphsHidden()
    {
        for (Saved& saved : m_saved) {
            for (int y = 0; y < saved.image->height; ++y)
                std::memcpy(saved.image->Row(y), &saved.rows[size_t(y) * size_t(saved.image->stride)],
                            size_t(saved.image->stride));
            saved.image->ReleaseTextures();
        }
        DropTextPictures();
    }

private:
    struct Saved {
        CQGImage* image;
        std::vector<uint8_t> rows;
    };
    void Hide(CQGImage* image)
    {
        if (!image || !image->pixels || image->stride <= 0)
            return;
        Saved saved{image, std::vector<uint8_t>(size_t(image->stride) * size_t(image->height))};
        for (int y = 0; y < image->height; ++y) {
            std::memcpy(&saved.rows[size_t(y) * size_t(image->stride)], image->Row(y), size_t(image->stride));
            std::memset(image->Row(y), 0, size_t(image->stride));
        }
        image->ReleaseTextures();
        m_saved.push_back(std::move(saved));
    }
    // The text pictures effects keep are made again, from the glyphs as they are now.
    void DropTextPictures()
    {
        for (int i = 0; i < m_engine.GetScreenCount(); ++i)
            for (const auto& layer : m_engine.GetScreen(i)->GetLayers())
                DropTextPictures(*layer);
    }
    static void DropTextPictures(CQGLayer& layer)
    {
        for (auto* node = layer.GetFrameProcessors().GetHead(); node; node = node->next)
            if (auto* effect = dynamic_cast<CQGAnimationEffect*>(node->item))
                effect->DropTextImage();
        for (auto& child : layer.GetChildren())
            DropTextPictures(*child);
    }

    CQGEngine& m_engine;
    std::vector<Saved> m_saved;
};

// The logical picture as the engine draws it now, read back from the device.
inline std::vector<uint32_t> Draw(CQGEngine& engine)
{
    g_needsRedraw = true;
    engine.Draw(false);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
    qg::platform::VideoDevice* device = engine.GetDisplay()->Device();
    if (!device || !device->ReadPixels({0, 0, kWidth, kHeight}, pixels.data(), kWidth * 4))
        pixels.clear();
    return pixels;
}

// The text blocks of the frame the engine would draw now.
inline std::vector<Block> Measure(CQGEngine& engine)
{
    const std::vector<uint32_t> shown = Draw(engine);
    std::vector<uint32_t> behind;
    {
        GlyphsHidden hidden(engine);
        behind = Draw(engine);
    }
    Draw(engine);
    if (shown.empty() || behind.size() != shown.size())
        return {};
    return Blocks(shown, behind);
}

} // namespace text_contrast
