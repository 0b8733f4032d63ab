// Player shots grow from one thin bolt to a wide volley over the ten looks; each plane has
// its own colour. Enemy shots are small warm orbs with a dark rim and a white core so they
// stand out on sea, land and clouds alike (their hit radius is half the picture's width).
#include "Families.h"
#include "Style.h"

#include <cmath>
#include <cstdio>

namespace art {
namespace {

struct ShotColours {
    Rgb core, glow;
};

ShotColours planeColours(int plane) {
    switch (plane) {
        case 1:
            return {hex(0xE6FBFF), hex(0x33B8FF)};
        case 2:
            return {hex(0xF0FFE6), hex(0x4CFF7A)};
        default:
            return {hex(0xFFF0FF), hex(0xC35CFF)};
    }
}

void bolt(cairo_t* cr, double cx, double top, double bw, double bh, ShotColours c, int plane) {
    glow(cr, cx, top + bh / 2, bw * 1.3, alpha(c.glow, 0.55));
    if (plane == 3) {  // plasma orbs
        cairo_arc(cr, cx, top + bh * 0.35, bw * 0.55, 0, 2 * M_PI);
    } else if (plane == 2) {  // needles
        polygon(cr, {{cx, top},
                     {cx + bw * 0.35, top + bh * 0.25},
                     {cx + bw * 0.3, top + bh},
                     {cx - bw * 0.3, top + bh},
                     {cx - bw * 0.35, top + bh * 0.25}});
    } else {  // rounded bolts
        roundRect(cr, cx - bw / 2, top, bw, bh, bw / 2);
    }
    linear(cr, cx - bw / 2, 0, cx + bw / 2, 0, c.glow, c.glow);
    fillAndOutline(cr, 1.2, darker(c.glow, 0.6));
    roundRect(cr, cx - bw * 0.18, top + bh * 0.12, bw * 0.36, bh * 0.6, bw * 0.18);
    setColor(cr, c.core);
    cairo_fill(cr);
}

void playerShot(cairo_t* cr, double w, double h, int plane, int look) {
    const ShotColours c = planeColours(plane);
    const int count = 1 + (look - 1) / 3;  // 1,1,1,2,2,2,3,3,3,4 bolts
    // A lone bolt fills its picture's width: the shop shows it at half size.
    const double bw = count == 1 ? w - 3 : 8 + look * 0.8;
    const double bh = h - 8;
    const double spread = count > 1 ? (w - bw * 2) / (count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        const double cx = count > 1 ? bw + i * spread : w / 2;
        const double lift = std::abs(i - (count - 1) / 2.0) * 4;  // outer bolts trail a little
        bolt(cr, cx, 3 + lift, bw, bh - lift, c, plane);
    }
    if (look >= 7) glow(cr, w / 2, h * 0.4, w * 0.35, alpha(ink::white, 0.35));  // the strongest looks flare
}

void enemyShot(cairo_t* cr, double w, double h, int look) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 1;
    static const std::uint32_t colours[] = {0xFF3B30, 0xFF8A00, 0xFF2D9B, 0xFFD000, 0xFF5A36};
    const Rgb col = hex(colours[(look - 1) % 5]);
    if (look == 3 || look == 5) {
        star(cr, cx, cy, r, r * 0.55, look == 3 ? 4 : 6, 45);
    } else {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    }
    radial(cr, cx - r * 0.2, cy - r * 0.2, r * 1.2, lighter(col, 0.35), darker(col, 0.15));
    fillAndOutline(cr, look == 2 ? 2.5 : 1.8, hex(0x2A0A0A));
    if (look == 2) {
        cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
        setColor(cr, hex(0x2A0A0A));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.32, 0, 2 * M_PI);
    setColor(cr, ink::white);
    cairo_fill(cr);
}

}  // namespace

void addBullets(artgen::Catalog& c) {
    for (int plane = 1; plane <= 3; ++plane)
        for (int look = 1; look <= 10; ++look) {
            const int count = 1 + (look - 1) / 3;
            const int w = 16 + (count - 1) * 16 + look * 2;
            // The lone bolts are longer so that the shop's half-size picture still reads as a shot.
            const int h = count == 1 ? 56 + look * 2 : 30 + look * 2;
            char name[40];
            std::snprintf(name, sizeof name, "bullet/3001%d_%02d.png", plane, look);
            c.file(name, w, h,
                   [plane, look](cairo_t* cr, double w, double h) { playerShot(cr, w, h, plane, look); });
        }
    const int sizes[] = {18, 18, 20, 16, 20};
    for (int look = 1; look <= 5; ++look)
        c.file("bullet/3002" + std::to_string(look) + ".png", sizes[look - 1], sizes[look - 1],
               [look](cairo_t* cr, double w, double h) { enemyShot(cr, w, h, look); });
}

}  // namespace art
