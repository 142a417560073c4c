// Draws the widget pictures of the demo content as PNG files. Strips lay their frames side by
// side with 2-pixel transparent gutters between them, the layout the widgets read.
//
//   make_widget_art OUTDIR
//
// ButtonStrip3.png       3 frames 120 x 32: normal, hover, pressed
// ButtonStrip4.png       4 frames 120 x 32: normal, hover, pressed, disabled
// ButtonGlow.png         150 x 60: the hover glow drawn over a hovered button
// CheckBox2.png          2 frames 20 x 20: unchecked, checked
// CheckBox4.png          4 frames: unchecked, unchecked hover, checked, checked hover
// CheckBox6.png          6 frames: unchecked, its hover, its disabled, checked, its hover, its disabled
// RadioButton.png        2 frames 20 x 20: unchecked, checked
// SliderKnob.png         2 frames 20 x 28: normal, hover
// SliderTrack.png        220 x 10: the groove the knob runs along
// ScrollArrowUp.png      4 frames 16 x 20 each: normal, hover, pressed, disabled
// ScrollArrowDown.png
// ListArrowUp.png        4 frames 16 x 16 each: normal, hover, pressed, disabled
// ListArrowDown.png
// ListIcons.png          8 icons 16 x 16 in 4 columns and 2 rows
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/PictureFile.h"
#include "tools/art/WidgetLook.h"

namespace {

using namespace qg::tools;

// Frame i takes looks[i], so asking for 3 leaves out the disabled look, and more than 4 would run
// past the table.
Canvas ButtonStrip(int frames)
{
    const Colour base{64, 104, 160, 255};
    const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled};
    return Strip(frames, 120, 32, [&](Canvas& c, int left, int i) { Bevel(c, left, 120, 32, Face(base, looks[i]), looks[i], 8); });
}

// Draws a soft ellipse that touches all four edges and is strongest in the middle.
Canvas ButtonGlow()
{
    Canvas c(150, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 150; ++x) {
            // Measures from the pixel's centre and scales both axes to -1..1, so d = 1 is the
            // ellipse inscribed in the picture.
            float dx = (x + 0.5f - 75) / 75, dy = (y + 0.5f - 30) / 30;
            float d = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the ellipse are left untouched. Inside, alpha falls with the square:
            // 200 at the centre, 50 at d = 0.5, nothing at the rim.
            if (d < 1)
                c.Blend(x, y, {255, 230, 140, static_cast<int>(std::lround(200 * (1 - d) * (1 - d)))});
        }
    return c;
}

// Two strokes sharing the point (9, 14), so they join without a gap. The points are relative to
// the frame, and left moves the whole mark.
void CheckMark(Canvas& c, int left, Colour ink)
{
    c.Fill(left, 0, 20, 20, Segment({5, 10}, {9, 14}, 2.6f), Flat(ink));
    c.Fill(left, 0, 20, 20, Segment({9, 14}, {15, 5}, 2.6f), Flat(ink));
}

// Paints one check box frame. The bevel is always the normal one, so the look shows only in the
// face colour, and Pressed counts as Normal there too.
void Box(Canvas& c, int left, bool checked, Look look)
{
    Colour face = Face({236, 236, 228, 255}, look == Look::Pressed ? Look::Normal : look);
    Bevel(c, left, 20, 20, face, Look::Normal, 3);
    // The mark goes on after the box, which would otherwise cover it. A disabled one is grey and
    // partly transparent.
    if (checked)
        CheckMark(c, left, look == Look::Disabled ? Colour{120, 120, 120, 200} : Colour{30, 110, 40, 255});
}

// Unchecked frames come first, then the checked ones in the same order of looks, so in each layout
// a checked frame sits half a strip after its unchecked partner.
Canvas CheckBoxStrip(int frames)
{
    struct Frame {
        bool checked;
        Look look;
    };
    // Any count other than 2 or 4 gets the six-frame layout, so frames must not be above 6: the
    // drawing function indexes this list directly.
    std::vector<Frame> layout;
    if (frames == 2)
        layout = {{false, Look::Normal}, {true, Look::Normal}};
    else if (frames == 4)
        layout = {{false, Look::Normal}, {false, Look::Hover}, {true, Look::Normal}, {true, Look::Hover}};
    else
        layout = {{false, Look::Normal}, {false, Look::Hover}, {false, Look::Disabled},
                  {true, Look::Normal},  {true, Look::Hover},  {true, Look::Disabled}};
    return Strip(frames, 20, 20, [&](Canvas& c, int left, int i) { Box(c, left, layout[i].checked, layout[i].look); });
}

Canvas RadioStrip()
{
    return Strip(2, 20, 20, [](Canvas& c, int left, int i) {
        c.Fill(left, 0, 20, 20, Circle(10, 10, 9.5f), Flat({70, 70, 80, 255}));
        c.Fill(left, 0, 20, 20, Circle(10, 10, 8.2f), Vertical({250, 250, 245, 255}, {210, 210, 200, 255}, 20));
        if (i == 1)
            c.Fill(left, 0, 20, 20, Circle(10, 10, 4.5f), Flat({40, 80, 150, 255}));
    });
}

// Both frames share the normal bevel; hovering changes just the face colour and the grip lines
// taken from it.
Canvas SliderKnob()
{
    return Strip(2, 20, 28, [](Canvas& c, int left, int i) {
        Colour face = Face({180, 150, 90, 255}, i ? Look::Hover : Look::Normal);
        Bevel(c, left, 20, 28, face, Look::Normal, 5);
        // Three grip lines, one pixel high and four apart, at rows 9, 13 and 17. Their colour is
        // derived from the face, so they brighten or darken with it.
        for (int k = 0; k < 3; ++k)
            c.Fill(left, 0, 20, 28, RoundRect(6, 9.0f + 4 * k, 14, 10.0f + 4 * k, 0.5f), Flat(Darker(face, 0.4f)));
    });
}

Canvas SliderTrack()
{
    Canvas c(220, 10);
    c.Fill(0, 0, 220, 10, RoundRect(0, 0, 220, 10, 5), Flat({60, 50, 40, 255}));
    // Set in by 1 pixel at the sides and bottom and 2 at the top, so the dark shape beneath
    // remains as a border. Running from dark to light makes the groove look sunken.
    c.Fill(0, 0, 220, 10, RoundRect(1, 2, 219, 9, 3.5f), Vertical({40, 34, 28, 255}, {110, 96, 80, 255}, 10));
    return c;
}

// Serves both the scroll bar and the list arrows: the triangle keeps its size and is centred in
// whatever frame size is given.
Canvas ArrowStrip(int frameWidth, int frameHeight, bool up)
{
    const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled};
    return Strip(4, frameWidth, frameHeight, [=](Canvas& c, int left, int i) {
        Colour face = Face({150, 160, 176, 255}, looks[i]);
        Bevel(c, left, frameWidth, frameHeight, face, looks[i], 3);
        const float w = float(frameWidth), h = float(frameHeight), cx = w / 2, cy = h / 2;
        // A pressed arrow moves one pixel right and down.
        const float d = looks[i] == Look::Pressed ? 1.0f : 0.0f;
        // The tip lies 4 pixels from the centre and the base 3 on the other side, 10 wide. For an
        // upward arrow in a 16 x 20 frame the corners are (8, 6), (13, 13) and (3, 13).
        std::vector<Pt> tri = up ? std::vector<Pt>{{cx + d, cy - 4 + d}, {cx + 5 + d, cy + 3 + d}, {cx - 5 + d, cy + 3 + d}}
                                 : std::vector<Pt>{{cx + d, cy + 4 + d}, {cx - 5 + d, cy - 3 + d}, {cx + 5 + d, cy - 3 + d}};
        Colour ink = looks[i] == Look::Disabled ? Colour{110, 110, 110, 160} : Colour{30, 34, 44, 255};
        c.Fill(left, 0, frameWidth, frameHeight, Polygon(tri), Flat(ink));
    });
}

Canvas ListIcons()
{
    const int columns = 4, rows = 2, size = 16;
    // Gutters lie only between the icons: 4 * 16 + 3 * 2 = 70 wide and 2 * 16 + 2 = 34 high.
    Canvas c(columns * size + (columns - 1) * 2, rows * size + (rows - 1) * 2);
    using Shape = std::function<bool(float, float)>;
    // Each shape tells whether a point of the 16 x 16 cell is inside it. The cross and the heart
    // are unions of simpler shapes, written as lambdas. The list pairs by index with colours, and
    // both need columns * rows entries.
    const Shape shapes[] = {
        Circle(8, 8, 6.5f),
        RoundRect(2, 2, 14, 14, 2),
        Polygon({{8, 1.5f}, {14.5f, 14}, {1.5f, 14}}),
        Polygon({{8, 1}, {15, 8}, {8, 15}, {1, 8}}),
        Polygon({{8, 1}, {10, 6}, {15, 6.5f}, {11, 10}, {12.5f, 15}, {8, 12}, {3.5f, 15}, {5, 10}, {1, 6.5f}, {6, 6}}),
        [](float x, float y) { return Segment({3, 3}, {13, 13}, 3)(x, y) || Segment({13, 3}, {3, 13}, 3)(x, y); },
        Ring(8, 8, 6.5f, 3.5f),
        [](float x, float y) { return Circle(5.5f, 6, 3.5f)(x, y) || Circle(10.5f, 6, 3.5f)(x, y) ||
                                      Polygon({{2.2f, 7.5f}, {13.8f, 7.5f}, {8, 14.5f}})(x, y); },
    };
    const Colour colours[] = {{220, 70, 60, 255},  {60, 140, 220, 255}, {240, 190, 40, 255}, {90, 180, 90, 255},
                              {250, 210, 60, 255}, {180, 60, 60, 255},  {120, 90, 200, 255}, {230, 90, 140, 255}};
    for (int i = 0; i < columns * rows; ++i) {
        // Icons fill the sheet row by row: number 5 is in column 1 of row 1, at left 18 and top
        // 18. Changing the order of shapes changes which icon an index shows.
        int left = (i % columns) * (size + 2), top = (i / columns) * (size + 2);
        c.Fill(left, top, size, size, shapes[i], Vertical(Lighter(colours[i], 0.3f), Darker(colours[i], 0.2f), 16));
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_widget_art OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code error;
    // This overload reports through error instead of throwing, and a folder that already exists is
    // no error. The result is not examined; the saves below are what decides success.
    std::filesystem::create_directories(dir, error);
    // Every picture is drawn in memory while this array is built, before the first file is
    // written.
    struct Picture {
        const char* name;
        Canvas canvas;
    } pictures[] = {
        {"ButtonStrip3.png", ButtonStrip(3)},
        {"ButtonStrip4.png", ButtonStrip(4)},
        {"ButtonGlow.png", ButtonGlow()},
        {"CheckBox2.png", CheckBoxStrip(2)},
        {"CheckBox4.png", CheckBoxStrip(4)},
        {"CheckBox6.png", CheckBoxStrip(6)},
        {"RadioButton.png", RadioStrip()},
        {"SliderKnob.png", SliderKnob()},
        {"SliderTrack.png", SliderTrack()},
        {"ScrollArrowUp.png", ArrowStrip(16, 20, true)},
        {"ScrollArrowDown.png", ArrowStrip(16, 20, false)},
        {"ListArrowUp.png", ArrowStrip(16, 16, true)},
        {"ListArrowDown.png", ArrowStrip(16, 16, false)},
        {"ListIcons.png", ListIcons()},
    };
    for (const Picture& p : pictures) {
        const std::string path = dir + "/" + p.name;
        std::string message;
        // Stops at the first picture that cannot be saved; those before it stay in the folder.
        if (!SavePicture(p.canvas, path, PictureType::Png, &message)) {
            std::fprintf(stderr, "make_widget_art: %s\n", message.c_str());
            return 1;
        }
    }
    return 0;
}
