/*
 * Renders a named look from its SVG file into a canvas of the size asked for, and builds the cache
 * key that tells when such a picture is out of date. The rows and the art folder must be set
 * first, by Load or by Add and SetArtFolder, since drawing and keys both read them. DrawWithLooks
 * sends an entry to the painted room or to DrawEntry, which settles the row's colours and hands
 * over to Draw. Draw sizes, renders, mirrors, turns and finally treats the picture. DrawnKey
 * follows the same split, so its key covers the rows and files that the entry names.
 */
#include "tools/demo_art/DrawnLooks.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/File.h"
#include "tools/art/SvgPicture.h"
#include "tools/demo_art/PaintedRoom.h"

namespace qg::tools {

bool DrawnLooks::Load(const std::string& tablePath, const std::string& artFolder, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!qg::platform::ReadWholeNativeFile(tablePath, bytes)) {
        if (error)
            *error = "cannot read " + tablePath;
        return false;
    }
    std::vector<LookRow> rows;
    std::string message;
    if (!ParseLookTable(std::string(bytes.begin(), bytes.end()), rows, &message)) {
        if (error)
            *error = tablePath + ":" + message;
        return false;
    }
    // Rows go in only after the whole table has parsed, so a failed load leaves the earlier rows
    // and folder as they were. A later row of the same name replaces the earlier one.
    for (const LookRow& row : rows)
        Add(row);
    m_artFolder = artFolder;
    return true;
}

const LookRow* DrawnLooks::Find(const std::string& name) const
{
    auto it = m_rows.find(name);
    return it == m_rows.end() ? nullptr : &it->second;
}

// Works on a copy of the row's treatment, so the table keeps its own colours. params[0] is the
// look's name; the palette and light follow it, and an absent one leaves the row's colour
// standing.
Treatment DrawnLooks::InRoom(const LookRow& row, const std::vector<std::string>& params)
{
    Treatment t = row.treatment;
    if (params.size() > 1)
        ParseColour(params[1], t.palette);
    if (params.size() > 2)
        ParseColour(params[2], t.light);
    return t;
}

bool DrawnLooks::Draw(const std::string& name, int width, int height, const Treatment& treatment, Canvas& out,
                      std::string* error) const
{
    // Set before anything can fail, so on error the caller still holds a canvas of the requested
    // size.
    out = Canvas(width, height);
    const LookRow* row = Find(name);
    if (row == nullptr) {
        if (error)
            *error = "the look " + name + " is not in the looks table";
        return false;
    }
    // The cap of a quarter of the shorter side keeps a wide margin from swallowing a small
    // picture: at 40x100 it is at most 10, leaving 20x80.
    const int margin = std::min(TreatmentMargin(treatment), std::min(width, height) / 4);
    const int innerW = std::max(1, width - 2 * margin), innerH = std::max(1, height - 2 * margin);
    // A turned drawing is rendered smaller so that its corners stay on the picture.
    const float a = row->turn * 3.14159265f / 180.0f, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // A box W by H turned by the angle spans W*c + H*s across and W*s + H*c down. For 100x50
    // turned 90 degrees, fit is min(100/50, 50/100) = 0.5, so it renders at 50x25 and spans 25x50
    // once turned.
    const float fit = std::min(innerW / (innerW * c + innerH * s), innerH / (innerW * s + innerH * c));
    const int drawW = std::max(1, int(std::lround(innerW * fit))), drawH = std::max(1, int(std::lround(innerH * fit)));
    Canvas drawing(1, 1);
    if (!RenderSvg(m_artFolder + "/" + row->source, drawW, drawH, drawing, error))
        return false;
    // Many drawings sit on a page larger than they are: render again so that the drawing itself,
    // not its page, fills the area.
    int left = drawW, top = drawH, right = -1, bottom = -1;
    for (int y = 0; y < drawH; ++y)
        for (int x = 0; x < drawW; ++x)
            if (drawing.At(x, y).a > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // With no pixel above the alpha threshold, right is still -1 and the first render is kept.
    if (right >= left) {
        const float bw = float(right - left + 1), bh = float(bottom - top + 1);
        // The tighter ratio wins, so proportions hold. A 40x50 drawing on a 100x100 page gives
        // min(2.5, 2) = 2: it renders at 200x200, and an 80x100 crop is centred with ox = 10.
        const float grow = std::min(8.0f, std::min(drawW / bw, drawH / bh));
        if (grow > 1.05f) {
            Canvas big(1, 1);
            const int bigW = int(std::lround(drawW * grow)), bigH = int(std::lround(drawH * grow));
            if (!RenderSvg(m_artFolder + "/" + row->source, bigW, bigH, big, error))
                return false;
            const int cropW = std::min(drawW, int(std::lround(bw * grow))), cropH = std::min(drawH, int(std::lround(bh * grow)));
            const int x0 = int(std::lround(left * grow)), y0 = int(std::lround(top * grow));
            Canvas cropped(drawW, drawH);
            const int ox = (drawW - cropW) / 2, oy = (drawH - cropH) / 2;
            for (int y = 0; y < cropH; ++y)
                for (int x = 0; x < cropW; ++x)
                    cropped.Set(ox + x, oy + y, big.At(x0 + x, y0 + y));
            drawing = cropped;
        }
    }
    Canvas placed(width, height);
    placed.Draw(drawing, (width - drawW) / 2, (height - drawH) / 2);
    // Mirroring comes before turning, because the other order would reverse the direction of the
    // turn.
    if (row->flip)
        placed = Mirrored(placed);
    if (row->turn != 0)
        placed = Turned(placed, row->turn);
    // Treated last, so that what the treatment adds is not itself mirrored or turned.
    out = ApplyTreatment(placed, treatment);
    return true;
}

bool DrawnLooks::DrawEntry(const ArtEntry& entry, Canvas& out, std::string* error) const
{
    const std::string name = entry.params.empty() ? "" : entry.params[0];
    const LookRow* row = Find(name);
    if (row == nullptr) {
        out = Canvas(entry.width, entry.height);
        if (error)
            *error = "the look \"" + name + "\" is not in the looks table";
        return false;
    }
    return Draw(name, entry.width, entry.height, InRoom(*row, entry.params), out, error);
}

std::string DrawnLooks::SourceKey(const std::string& name) const
{
    const LookRow* row = Find(name);
    if (row == nullptr)
        return {};
    std::vector<uint8_t> bytes;
    if (!qg::platform::ReadWholeNativeFile(m_artFolder + "/" + row->source, bytes))
        return {};
    // Holds both the row's text and a digest of the file, so editing either one changes the key.
    return row->text + "\n" + std::to_string(SeedOf(std::string(bytes.begin(), bytes.end()))) + ":" +
           std::to_string(bytes.size());
}

bool UsesDrawnLooks(const ArtEntry& entry) { return entry.look == "drawn" || entry.look == "painted"; }

// Any look other than "painted" is taken as drawn, so callers should check UsesDrawnLooks first.
bool DrawWithLooks(const ArtEntry& entry, const DrawnLooks& looks, Canvas& out, std::string* error)
{
    if (entry.look == "painted")
        return DrawPaintedRoom(entry, looks, out, error);
    return looks.DrawEntry(entry, out, error);
}

std::string DrawnKey(const ArtEntry& entry, const DrawnLooks& looks)
{
    std::string key = entry.look + " " + std::to_string(entry.width) + "x" + std::to_string(entry.height);
    for (const std::string& p : entry.params)
        key += ":" + p;
    key += "\n" + entry.label + "\n";
    if (entry.look == "drawn" && !entry.params.empty())
        key += looks.SourceKey(entry.params[0]);
    if (entry.look == "painted") {
        // Every drawing the room lays in.
        std::string word;
        // A room names its looks in the label: "paper=oak" yields "oak", "chair@3" yields "chair",
        // and a word with neither form is skipped.
        for (std::istringstream words(entry.label); words >> word;) {
            const size_t at = word.find('@');
            const std::string name = word.rfind("paper=", 0) == 0 ? word.substr(6) : at == std::string::npos ? "" : word.substr(0, at);
            if (!name.empty())
                key += looks.SourceKey(name);
        }
    }
    return key;
}

Canvas Turned(const Canvas& in, float degrees)
{
    const int w = in.Width(), h = in.Height();
    Canvas out(w, h);
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const float cx = w / 2.0f, cy = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The source point that lands here (the inverse turn).
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Over a 4x4 canvas at 90 degrees, output (3,0) reads source (0,0): the top left
            // corner moves to the top right.
            const float sx = c * dx + s * dy + cx - 0.5f, sy = -s * dx + c * dy + cy - 0.5f;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            float acc[4] = {0, 0, 0, 0};
            // Bit 0 of k picks the column and bit 1 the row. Colours are weighted by alpha so that
            // clear neighbours do not darken edges: opaque red halfway to clear black stays 255
            // red, with alpha 128. Near the border these coordinates fall outside the canvas, so
            // this relies on At accepting them.
            for (int k = 0; k < 4; ++k) {
                const Colour p = in.At(x0 + (k & 1), y0 + (k >> 1));
                const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy) * p.a;
                acc[0] += p.r * wgt;
                acc[1] += p.g * wgt;
                acc[2] += p.b * wgt;
                acc[3] += wgt;
            }
            // Leaves nearly clear pixels blank and keeps the divisions below from dividing by
            // zero.
            if (acc[3] <= 0.5f)
                continue;
            out.Set(x, y, {int(std::lround(acc[0] / acc[3])), int(std::lround(acc[1] / acc[3])),
                           int(std::lround(acc[2] / acc[3])), int(std::lround(acc[3]))});
        }
    return out;
}

Canvas Mirrored(const Canvas& in)
{
    Canvas out(in.Width(), in.Height());
    for (int y = 0; y < in.Height(); ++y)
        for (int x = 0; x < in.Width(); ++x)
            out.Set(in.Width() - 1 - x, y, in.At(x, y));
    return out;
}

} // namespace qg::tools
