#pragma once
// Painted rooms for backdrops: a back wall of wallpaper (a clip-art pattern tile mapped onto two
// colours of the room), a wood-panelled wainscot, a plank floor in perspective, windows with the
// light they throw, furniture of wood (shelves, benches, tables, rails, cabinets, crates),
// contact shadows and a darker edge. Clip art has no walls, doors or furniture, so the room is
// drawn here and the drawings are laid into it.
#include <vector>

#include "tools/art/Canvas.h"

namespace qg::tools {

struct RoomStyle {
    Colour wallLight{70, 96, 80, 255}, wallDark{40, 60, 50, 255}; // the wallpaper's two colours
    Colour wood{110, 66, 36, 255};                                   // panels, furniture, floor
    Colour floor{96, 60, 34, 255};
    Colour light{255, 236, 200, 255}; // the light the windows let in
    float horizon = 0.78f;            // where the wall meets the floor, share of the height
    float wainscot = 0.2f;            // the panelling's height, share of the height
    bool planks = true;               // a plank floor (else stone flags)
    bool stoneWall = false;           // stone blocks instead of wallpaper
    bool pinstripes = false;          // thin gilt stripes over the wallpaper
};

class RoomPainter {
public:
    RoomPainter(int width, int height, RoomStyle style, uint32_t seed);

    // The wallpaper's tile: its brightness picks between the two wall colours. Without one the
    // wall has stripes.
    void SetWallpaper(const Canvas& tile) { m_tile = tile; m_hasTile = true; }

    // Wall, cornice, wainscot and floor.
    void PaintShell();
    // A window of panes at (left, top), its light falling across the room.
    void Window(float left, float top, float width, float height);
    // Furniture, each with its contact shadow: a wall shelf with brackets (y its top), a bench or
    // table (y its top, legs to the floor), a rail of hooks, a cabinet, a crate, a gilt frame.
    void Shelf(float left, float y, float width);
    void Bench(float left, float y, float width, float floorY);
    void Table(float left, float y, float width, float floorY);
    void HookRail(float left, float y, float width, int hooks);
    void Cabinet(float left, float top, float width, float height);
    void Crate(float left, float top, float width, float height);
    void Frame(float left, float top, float width, float height);
    // A soft dark ellipse where a thing touches what it stands on.
    void ContactShadow(float cx, float y, float width);
    // How much light reaches a point (0.6 .. 1.15), for the drawings laid in.
    float LightAt(float x, float y) const;
    // The edge darkened; last.
    void Vignette();

    Canvas& Picture() { return m_canvas; }

private:
    Colour WoodAt(float u, float v, Colour base) const;
    float Noise(float x, float y) const;
    void WoodBox(float left, float top, float right, float bottom, Colour base, float grainScale);

    int m_w, m_h;
    RoomStyle m_style;
    uint32_t m_seed;
    Canvas m_canvas;
    Canvas m_tile{1, 1};
    bool m_hasTile = false;
    struct Light {
        float x, y, w, h;
    };
    std::vector<Light> m_windows;
};

} // namespace qg::tools
