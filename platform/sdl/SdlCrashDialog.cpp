// The crash dialog on SDL: one window drawn in software into its surface, text through the
// font engine.
#include "platform/Codepage1252.h"
#include "platform/CrashDialog.h"
#include "platform/FontEngine.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qg::platform {

namespace {

constexpr int kTextPixels = 13;
// Space between the edge of the report box and its text, taken off on both sides in each
// direction.
constexpr int kReportPadding = 4;
// Room kept for a window manager's frame and title bar.
constexpr int kFrameSide = 8;
constexpr int kFrameTop = 40;

// Colours are 0xAARRGGBB with full alpha, the same layout as the pixels of Canvas.
constexpr uint32_t kFace = 0xFFE8E8E8;
constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kBoxBack = 0xFFFFFFFF;
constexpr uint32_t kShade = 0xFF808080;
constexpr uint32_t kTrack = 0xFFD4D4D4;
constexpr uint32_t kThumb = 0xFF9A9A9A;

// UTF-8 to code points; a byte that starts no valid sequence is a Windows-1252 character.
std::u32string Decode(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The number of bytes that must follow the lead byte. 0xC0, 0xC1 and those from 0xF5 up
        // never start valid UTF-8, so they give 0 and fall through to Windows-1252.
        const size_t extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
        // Keeps the lead byte's own data bits; each following byte adds six. For C3 A9, 0xC3 &
        // 0x1F is 3, and 3 << 6 | 0x29 is 0xE9.
        char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
        // The whole sequence has to lie inside the text, so one cut off at the end is read as
        // single characters and not past the end.
        bool valid = extra > 0 && i + extra < text.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        if (b < 0x80) {
            out += char32_t(b);
            ++i;
        } else if (valid) {
            out += c;
            i += extra + 1;
        } else {
            out += Cp1252ToUnicode(b);
            // Only this one byte is used up, so decoding starts afresh at the next: a lone 0xE9
            // before an "a" gives two characters and the "a" is not lost.
            ++i;
        }
    }
    return out;
}

// A picture in memory, stored row by row from the top and filled with the face colour at first.
// Its drawing methods cut what they draw to its edges, so callers may pass rectangles that reach
// outside.
class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), kFace) {}

    void Fill(const CrashDialogRect& r, uint32_t c)
    {
        for (int y = std::max(r.y, 0); y < std::min(r.Bottom(), height); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.Right(), width); ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = c;
    }
    // The lines lie inside the rectangle, so a thicker frame grows inwards and never over what is
    // next to it.
    void Frame(const CrashDialogRect& r, uint32_t c, int thickness = 1)
    {
        Fill({r.x, r.y, r.width, thickness}, c);
        Fill({r.x, r.Bottom() - thickness, r.width, thickness}, c);
        Fill({r.x, r.y, thickness, r.height}, c);
        Fill({r.Right() - thickness, r.y, thickness, r.height}, c);
    }
    // Coverage 0..kGlyphGreyLevels of ink over what is there, inside the clip only.
    void Blend(int x, int y, int level, uint32_t c, const CrashDialogRect& clip)
    {
        // The clip may itself reach past the picture, so both are tested before the pixel is
        // addressed.
        if (x < clip.x || y < clip.y || x >= clip.Right() || y >= clip.Bottom() || x < 0 || y < 0 || x >= width ||
            y >= height || level <= 0)
            return;
        uint32_t& p = pixels[size_t(y) * size_t(width) + size_t(x)];
        const int a = std::min(level, kGlyphGreyLevels);
        // Moves one colour channel from the old value towards the ink in proportion to the
        // coverage. White under black ink at half coverage goes from 255 to 128. The sums are
        // signed because the ink is often darker than what is there.
        auto mix = [&](int shift) {
            const int from = int(p >> shift & 0xFF), to = int(c >> shift & 0xFF);
            return uint32_t(from + (to - from) * a / kGlyphGreyLevels) << shift;
        };
        p = 0xFF000000 | mix(16) | mix(8) | mix(0);
    }

    int width, height;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
};

// Measures, wraps and draws with one font, all by the advances of the same cached glyphs, so a
// line takes the width it was wrapped for. The font may be null; nothing is rendered then.
class Text {
public:
    explicit Text(std::unique_ptr<Font> font) : m_font(std::move(font))
    {
        if (m_font)
            m_metrics = m_font->GetTextMetrics();
    }
    // At least 1, because Dialog divides by it.
    int LineHeight() const { return std::max(m_metrics.height, 1); }

    int Advance(char32_t c) { return Glyph(c).metrics.cellIncX; }

    // Greedy word wrap of every paragraph; a word wider than the line is broken.
    std::vector<std::u32string> Wrap(const std::u32string& text, int width)
    {
        // While a line is being built, x is its width in pixels and lastBreak the index of its
        // last space. If eight equal letters fit, "hello world" overflows at the "r": the line is
        // cut at the space to "hello", and "wo" starts the next one, to which the "r" is added.
        std::vector<std::u32string> lines;
        std::u32string line;
        int x = 0;
        size_t lastBreak = std::u32string::npos;
        for (char32_t c : text) {
            if (c == U'\r')
                continue;
            // A newline ends a line even if it is empty, so blank lines are kept. Empty text gives
            // one empty line.
            if (c == U'\n') {
                lines.push_back(line);
                line.clear();
                x = 0;
                lastBreak = std::u32string::npos;
                continue;
            }
            if (c == U'\t')
                c = U' ';
            const int advance = Advance(c);
            // A space may hang over the edge, so it does not start a new line. A character wider
            // than the whole width is still put on an empty line, or the wrap would produce empty
            // lines for it.
            if (x + advance > width && !line.empty() && c != U' ') {
                std::u32string rest;
                if (lastBreak != std::u32string::npos) {
                    // Taken before the line is shortened, and from one past the space, so the
                    // space at the break belongs to neither line.
                    rest = line.substr(lastBreak + 1);
                    line.resize(lastBreak);
                }
                lines.push_back(line);
                line = rest;
                x = 0;
                for (char32_t r : line)
                    x += Advance(r);
                // The break was at the last space, so the part carried over has none.
                lastBreak = std::u32string::npos;
            }
            // The size before the space is added is the space's own index.
            if (c == U' ')
                lastBreak = line.size();
            line += c;
            x += advance;
        }
        lines.push_back(line);
        return lines;
    }

    void Draw(Canvas& canvas, int x, int top, const std::u32string& line, uint32_t colour, const CrashDialogRect& clip)
    {
        // Glyphs are placed from the baseline, with originY counted upwards from it, so a glyph's
        // first row lies at the baseline less originY.
        const int baseline = top + m_metrics.ascent;
        for (char32_t c : line) {
            const CachedGlyph& g = Glyph(c);
            // Bitmap rows are padded to a multiple of four bytes: a glyph 5 pixels wide has rows
            // of 8 bytes, and one 8 wide also has 8.
            const int stride = (g.metrics.blackBoxWidth + 3) & ~3;
            for (int y = 0; y < g.metrics.blackBoxHeight; ++y)
                for (int gx = 0; gx < g.metrics.blackBoxWidth; ++gx)
                    canvas.Blend(x + g.metrics.originX + gx, baseline - g.metrics.originY + y,
                                 g.bitmap[size_t(y * stride + gx)], colour, clip);
            x += g.metrics.cellIncX;
        }
    }

    int Width(const std::u32string& line)
    {
        int w = 0;
        for (char32_t c : line)
            w += Advance(c);
        return w;
    }

private:
    struct CachedGlyph {
        GlyphBitmapMetrics metrics;
        std::vector<uint8_t> bitmap;
    };
    // Looks in the cache first and renders a glyph only once. A character the font cannot render
    // is stored with the picture of the question mark, so the failure is not repeated at every
    // draw.
    const CachedGlyph& Glyph(char32_t c)
    {
        auto it = m_glyphs.find(c);
        if (it != m_glyphs.end())
            return it->second;
        CachedGlyph g;
        if (!m_font || !m_font->RenderGlyphGrey(c, g.metrics, g.bitmap)) {
            g.metrics = {};
            // The test for the question mark itself ends the recursion when the font lacks that
            // too.
            if (m_font && c != U'?')
                g = Glyph(U'?');
        }
        // The reference stays good while more glyphs are added, because an unordered_map does not
        // move its elements when it grows.
        return m_glyphs.emplace(c, std::move(g)).first->second;
    }

    std::unique_ptr<Font> m_font;
    FontTextMetrics m_metrics;
    std::unordered_map<char32_t, CachedGlyph> m_glyphs;
};

// Holds the wrapped text and the scroll position and knows nothing of SDL's windows or events.
// Layout must run before painting or scrolling, since both depend on the line lists and rectangles
// it makes.
class Dialog {
public:
    Dialog(std::string_view message, std::string_view report)
        : m_text([] {
              FontRequest request;
              request.family = kDefaultFallbackFamily;
              request.pixelHeight = kTextPixels;
              return FontEngine::Instance().CreateFont(request);
          }()),
          m_message(Decode(message)), m_report(Decode(report)), m_reportUtf8(report)
    {
    }

    // The message is wrapped inside the callback because its height depends on the width the
    // layout tries. The report comes after, as its width is known only once the scroll bar has its
    // place.
    void Layout(const CrashDialogRect& area)
    {
        m_layout = LayoutCrashDialog(area.width, area.height, m_text.LineHeight(), [&](int width) {
            m_messageLines = m_text.Wrap(m_message, width);
            return int(m_messageLines.size());
        });
        const int reportTextWidth = m_layout.scrollBar.x - m_layout.report.x - 2 * kReportPadding;
        m_reportLines = m_text.Wrap(m_report, std::max(reportTextWidth, 1));
        // Only lines that fit whole are counted: a box 208 high with lines of 16 shows (208 - 8) /
        // 16, or 12. At least 1, so that paging still moves.
        m_visible = std::max((m_layout.report.height - 2 * kReportPadding) / m_text.LineHeight(), 1);
        // Brings the scroll position back into range for the new number of lines.
        Scroll(0);
    }

    const CrashDialogLayout& GetLayout() const { return m_layout; }

    void Scroll(int lines) { m_top = std::clamp(m_top + lines, 0, MaxTop()); }
    void ScrollTo(int top) { m_top = std::clamp(top, 0, MaxTop()); }
    int Visible() const { return m_visible; }
    int Top() const { return m_top; }
    const std::string& ReportUtf8() const { return m_reportUtf8; }

    CrashDialogRect Thumb() const
    {
        const CrashDialogRect& track = m_layout.scrollBar;
        const int total = std::max(int(m_reportLines.size()), 1);
        const int height = std::clamp(track.height * m_visible / total, std::min(20, track.height), track.height);
        const int maxTop = MaxTop();
        const int y = track.y + (maxTop > 0 ? (track.height - height) * m_top / maxTop : 0);
        return {track.x, y, track.width, height};
    }
    // Lines of report per pixel of thumb travel.
    int LinesForDrag(int pixels) const
    {
        // The reverse of the sum in Thumb. With 160 pixels of travel and 40 lines to scroll, 8
        // pixels make 2 lines and 3 pixels none. A thumb that fills the track has no travel and
        // must not be divided by.
        const int travel = m_layout.scrollBar.height - Thumb().height;
        return travel > 0 ? pixels * MaxTop() / travel : 0;
    }

    // Redraws the whole picture from back to front, so the order of the fills and texts matters: a
    // later one covers an earlier one.
    void Paint(Canvas& canvas, bool buttonDown)
    {
        const CrashDialogLayout& l = m_layout;
        canvas.Fill({0, 0, canvas.width, canvas.height}, kFace);
        const int h = m_text.LineHeight();
        for (size_t i = 0; i < m_messageLines.size(); ++i)
            m_text.Draw(canvas, l.message.x, l.message.y + int(i) * h, m_messageLines[i], kInk, l.message);

        canvas.Fill(l.report, kBoxBack);
        canvas.Frame(l.report, kShade);
        // Leaves out the one-pixel frame and ends at the scroll bar, so long or half-visible lines
        // cannot run over either.
        const CrashDialogRect textClip{l.report.x + 1, l.report.y + 1, l.scrollBar.x - l.report.x - 1,
                                       l.report.height - 2};
        // One line more than fits whole is drawn, so the space left at the bottom shows the upper
        // part of the next line, cut by the clip.
        for (int i = 0; i < m_visible + 1 && m_top + i < int(m_reportLines.size()); ++i)
            m_text.Draw(canvas, l.report.x + kReportPadding, l.report.y + kReportPadding + i * h,
                        m_reportLines[size_t(m_top + i)], kInk, textClip);
        canvas.Fill(l.scrollBar, kTrack);
        canvas.Fill(Thumb(), kThumb);

        canvas.Fill(l.button, buttonDown ? kTrack : kFace);
        canvas.Frame(l.button, kInk, 2); // the default button
        const std::u32string close = U"Close";
        m_text.Draw(canvas, l.button.x + (l.button.width - m_text.Width(close)) / 2,
                    l.button.y + (l.button.height - h) / 2, close, kInk, l.button);
    }

private:
    // The last top line that still fills the box: 50 lines with 12 visible give 38. A report that
    // fits gives 0 and cannot scroll.
    int MaxTop() const { return std::max(int(m_reportLines.size()) - m_visible, 0); }

    Text m_text;
    std::u32string m_message, m_report;
    std::string m_reportUtf8;
    CrashDialogLayout m_layout;
    std::vector<std::u32string> m_messageLines, m_reportLines;
    int m_visible = 1;
    int m_top = 0;
};

// Right and bottom edges are outside, as in Canvas::Fill, so a click counts exactly on the pixels
// drawn.
bool Inside(const CrashDialogRect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.Right() && y < r.Bottom(); }

void Present(SDL_Window* window, Dialog& dialog, bool buttonDown)
{
    // Asked for at each frame, because SDL makes the old surface invalid when the window changes
    // size. Without one the frame is skipped.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr)
        return;
    Canvas canvas(surface->w, surface->h);
    dialog.Paint(canvas, buttonDown);
    // The window may use another pixel format and longer rows than the canvas, so the picture is
    // converted and not just copied.
    SDL_ConvertPixels(canvas.width, canvas.height, SDL_PIXELFORMAT_ARGB8888, canvas.pixels.data(), canvas.width * 4,
                      surface->format->format, surface->pixels, surface->pitch);
    SDL_UpdateWindowSurface(window);
}

} // namespace

// Runs its own event loop and returns only when the dialog is closed. False means that it could
// not be shown, because video or the window failed. With closeAfterFirstFrame it is drawn once and
// closed without reading events.
bool ShowCrashDialog(std::string_view caption, std::string_view message, std::string_view report,
                     CrashDialogShown* shown, bool closeAfterFirstFrame)
{
    // A plain window surface: the dialog must show even where the graphics driver is what
    // failed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL counts these calls, so the matching quit at the end leaves video running if the program
    // had already started it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // If SDL knows neither the usable area nor the full bounds, this size stands.
    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        SDL_GetDisplayBounds(0, &usable);
    // The window is placed by its client area, so the frame's room is taken off first: 1920 by
    // 1080 at 0,0 becomes 1904 by 1032 at 8,40.
    const CrashDialogRect area{usable.x + kFrameSide, usable.y + kFrameTop, usable.w - 2 * kFrameSide,
                               usable.h - kFrameTop - kFrameSide};
    Dialog dialog(message, report);
    dialog.Layout(area);
    const CrashDialogLayout& layout = dialog.GetLayout();
    // Centred in the area; a layout wider or higher than it starts at its edge and not before it.
    const int x = area.x + std::max(area.width - layout.width, 0) / 2;
    const int y = area.y + std::max(area.height - layout.height, 0) / 2;
    const std::string title(caption);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, layout.width, layout.height, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_RaiseWindow(window);
    if (shown != nullptr) {
        // Read back from SDL, as the window need not be exactly where it was asked to go.
        SDL_GetWindowPosition(window, &shown->x, &shown->y);
        shown->area = area;
        shown->layout = layout;
    }

    bool buttonDown = false, dragging = false;
    // The pointer's place and the top line when the drag began. Each motion is reckoned from
    // these, so rounding does not add up along the way.
    int dragY = 0, dragTop = 0;
    Present(window, dialog, buttonDown);
    for (bool open = !closeAfterFirstFrame; open;) {
        SDL_Event e;
        // Zero is an error here, as the call has no timeout; trying again could spin for ever.
        if (SDL_WaitEvent(&e) == 0)
            break;
        const CrashDialogLayout& l = dialog.GetLayout();
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE: open = false; break;
            case SDLK_UP: dialog.Scroll(-1); break;
            case SDLK_DOWN: dialog.Scroll(1); break;
            case SDLK_PAGEUP: dialog.Scroll(-dialog.Visible()); break;
            case SDLK_PAGEDOWN: dialog.Scroll(dialog.Visible()); break;
            case SDLK_HOME: dialog.ScrollTo(0); break;
            // ScrollTo cuts this down to the last possible top line.
            case SDLK_END: dialog.ScrollTo(1 << 30); break;
            case SDLK_c:
                if (e.key.keysym.mod & KMOD_CTRL)
                    SDL_SetClipboardText(dialog.ReportUtf8().c_str());
                break;
            default: break;
            }
            break;
        case SDL_MOUSEWHEEL:
            // SDL counts the wheel upwards as positive and Scroll counts downwards, hence the
            // sign; one notch moves three lines.
            dialog.Scroll(-3 * e.wheel.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT)
                break;
            if (Inside(l.button, e.button.x, e.button.y)) {
                // The press only arms the button. It closes on release, so the user can still
                // slide off it and let go.
                buttonDown = true;
            } else if (Inside(l.scrollBar, e.button.x, e.button.y)) {
                const CrashDialogRect thumb = dialog.Thumb();
                // A click on the track beside the thumb moves one boxful towards the click; only a
                // press on the thumb itself starts a drag.
                if (e.button.y < thumb.y)
                    dialog.Scroll(-dialog.Visible());
                else if (e.button.y >= thumb.Bottom())
                    dialog.Scroll(dialog.Visible());
                else {
                    dragging = true;
                    dragY = e.button.y;
                    dragTop = dialog.Top();
                }
            }
            break;
        case SDL_MOUSEMOTION:
            // Tests only the flag, so the drag goes on when the pointer leaves the narrow bar.
            if (dragging)
                dialog.ScrollTo(dragTop + dialog.LinesForDrag(e.motion.y - dragY));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT)
                break;
            // Both the press and the release must be on the button, so a drag that ends over it
            // does not close the dialog.
            if (buttonDown && Inside(l.button, e.button.x, e.button.y))
                open = false;
            buttonDown = dragging = false;
            break;
        default:
            break;
        }
        // Redrawn after every event, which also repairs the window when it was uncovered.
        if (open)
            Present(window, dialog, buttonDown);
    }
    // The window must go before the video subsystem it belongs to.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

} // namespace qg::platform
