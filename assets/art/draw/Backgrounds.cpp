// The scrolling sea, its islands, shore factories and clouds, and the five loading pictures.
// The ground tiles are laid end to end vertically, so the sea wraps seamlessly top to bottom.
#include "Families.h"
#include "Style.h"

#include <cmath>

namespace art {
namespace {

const std::string kScene = "beijing/ScenePacker.plist";

void sea(cairo_t* cr, double w, double h) {
    linear3(cr, 0, 0, w, 0, hex(0x0F4C8A), hex(0x1769B0), hex(0x0F4C8A));
    cairo_paint(cr);
    // The seed is fixed, so the glints keep their places from one run to the next.
    Rng rng(3);
    // Wave glints: positions repeat with the tile height so the tiles join without a seam.
    for (int i = 0; i < 140; ++i) {
        const double x = rng.uniform(0, w), y = rng.uniform(0, h), len = rng.uniform(14, 40);
        // A glint at y = 1 bulges about 3 units upwards, past the top edge. Its copy at y + h
        // draws that part on the bottom rows, where the tile above continues it.
        for (double dy : {-h, 0.0, h}) {
            cairo_new_path(cr);
            cairo_move_to(cr, x - len / 2, y + dy);
            cairo_curve_to(cr, x - len / 4, y + dy - 4, x + len / 4, y + dy - 4, x + len / 2, y + dy);
            setColor(cr, hex(0xBFE6FF, rng.uniform(0.15, 0.35)));
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
    }
    for (int i = 0; i < 6; ++i) {  // deeper patches
        const double x = rng.uniform(0, w), y = rng.uniform(0, h), r = rng.uniform(80, 160);
        // Patches reach up to 160 past an edge. With h = 960, one at y = 900 with radius 150 ends
        // at 1050, and the copy at -60 covers rows 0 to 90 of the same tile.
        for (double dy : {-h, 0.0, h}) glow(cr, x, y + dy, r, hex(0x0A3566, 0.35));
    }
}

void island(cairo_t* cr, double w, double h, int seed) {
    Rng rng(100 + seed);
    const double cx = w / 2, cy = h / 2;
    std::vector<Pt> outline;
    const int n = 14;
    for (int k = 0; k < n; ++k) {
        // Each corner lies at 78 to 100 percent of the half size less 8. That margin leaves room
        // for the water ring: at width 320, (160 - 8) * 1.05 = 159.6, still inside the 160
        // available.
        const double a = k * 2 * M_PI / n, d = rng.uniform(0.78, 1.0);
        outline.push_back({cx + std::cos(a) * (w / 2 - 8) * d, cy + std::sin(a) * (h / 2 - 8) * d});
    }
    // Builds the same outline scaled by s about the centre, so water, beach and grass follow one
    // coastline. A corner is both control points of its curve, which bends towards it but ends at
    // the middle of the next edge.
    auto shape = [&](double s) {
        cairo_new_path(cr);
        for (std::size_t k = 0; k < outline.size(); ++k) {
            const Pt a = outline[k], b = outline[(k + 1) % outline.size()];
            const Pt mid{(a.first + b.first) / 2, (a.second + b.second) / 2};
            const Pt pa{cx + (a.first - cx) * s, cy + (a.second - cy) * s};
            const Pt pm{cx + (mid.first - cx) * s, cy + (mid.second - cy) * s};
            if (k == 0) cairo_move_to(cr, pm.first, pm.second);
            cairo_curve_to(cr, pa.first, pa.second, pa.first, pa.second, pm.first, pm.second);
        }
        cairo_close_path(cr);
    };
    // The layers go from largest to smallest; in another order a wider one would hide those
    // already drawn.
    shape(1.05);  // shallow water
    setColor(cr, hex(0x4FC3E8, 0.55));
    cairo_fill(cr);
    shape(0.96);  // beach
    setColor(cr, hex(0xF2DC9B));
    fillAndOutline(cr, 2.5, hex(0x8A6A3A));
    shape(0.82);  // grass
    radial(cr, cx - w * 0.1, cy - h * 0.1, w * 0.5, hex(0x7ED957), hex(0x3E9E3A));
    fillAndOutline(cr, 2, hex(0x2A6A2A));
    // Seeds 0 to 3 give 5 to 8 clumps. The darker disc, shifted by 3 and 4, goes down before its
    // crown and shows as a shadow at the lower right.
    for (int t = 0; t < 5 + seed; ++t) {  // tree clumps
        const double x = cx + rng.uniform(-0.3, 0.3) * w, y = cy + rng.uniform(-0.28, 0.28) * h;
        const double r = rng.uniform(8, 15);
        cairo_arc(cr, x + 3, y + 4, r, 0, 2 * M_PI);
        setColor(cr, hex(0x1E5A24, 0.5));
        cairo_fill(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        radial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, hex(0x9BE070), hex(0x2E7D32));
        fillAndOutline(cr, 1.5, hex(0x1E4A20));
    }
}

// Shore factories, drawn against the left edge (mirrored for the right edge).
void factory(cairo_t* cr, double w, double h, int seed, bool right) {
    cairo_save(cr);
    // Moving by w and then flipping maps x to w - x: at w = 190 the shore edge x = 0 lands on 190,
    // and 133 on 57. The rest of the function can therefore draw for the left edge only.
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    Rng rng(200 + seed);
    polygon(cr, {{0, 0},
                 {w * 0.7, 0},
                 {w * 0.85, h * 0.2},
                 {w * 0.8, h * 0.55},
                 {w * 0.92, h * 0.8},
                 {w * 0.7, h},
                 {0, h}});
    linear(cr, 0, 0, w, 0, hex(0x8A7A5A), hex(0xB8A67A));
    fillAndOutline(cr, 3, hex(0x4A3A2A));
    // Even seeds give three buildings, odd ones four, with the spacing tightened to match. For
    // seed 0 and h = 250 the tops lie at about 14, 77 and 140, so heights up to 60 don't touch.
    for (int b = 0; b < 3 + seed % 2; ++b) {  // buildings
        const double bx = rng.uniform(8, w * 0.35), by = 14 + b * (h - 30) / (3.5 + seed % 2);
        const double bw = rng.uniform(w * 0.28, w * 0.42), bh = rng.uniform(40, 60);
        roundRect(cr, bx, by, bw, bh, 4);
        linear(cr, bx, 0, bx + bw, 0, hex(0x9AA3B5), hex(0x5E6678));
        fillAndOutline(cr, 2.5);
        for (int r = 0; r < 2; ++r) {
            cairo_rectangle(cr, bx + 6, by + 8 + r * 18, bw - 12, 6);
            setColor(cr, hex(0xFFB347, 0.9));
            cairo_fill(cr);
        }
    }
    // These have fixed places and come after the buildings, so they stay on top where the two
    // overlap.
    const double tx = w * 0.55, ty = h * 0.35;  // a storage tank and a chimney
    cairo_arc(cr, tx, ty, w * 0.14, 0, 2 * M_PI);
    radial(cr, tx - 6, ty - 6, w * 0.18, hex(0xE0E6F0), hex(0x7A8294));
    fillAndOutline(cr, 2.5);
    cairo_arc(cr, w * 0.5, h * 0.75, w * 0.08, 0, 2 * M_PI);
    setColor(cr, hex(0x5A3A2A));
    fillAndOutline(cr, 2.5);
    // The smaller dark disc inside the brown one is the chimney's opening seen from above.
    cairo_arc(cr, w * 0.5, h * 0.75, w * 0.045, 0, 2 * M_PI);
    setColor(cr, hex(0x1A1010));
    cairo_fill(cr);
    cairo_restore(cr);
}

void cloud(cairo_t* cr, double w, double h, int seed) {
    Rng rng(300 + seed);
    // All the shades are drawn before the first white puff, so no shade darkens a neighbour's
    // white. The generator runs on between the passes, so the puffs don't sit exactly over their
    // shades.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 7; ++k) {
            // Seven puffs spread from 18 to 82 percent of the width, shifted by up to 8 either
            // way; odd ones sit a tenth of the height higher.
            const double x = w * (0.18 + 0.64 * k / 6.0) + rng.uniform(-8, 8);
            const double y = h * 0.55 + rng.uniform(-h * 0.15, h * 0.1) - (k % 2) * h * 0.1;
            const double r = h * rng.uniform(0.2, 0.3);
            if (pass == 0)
                glow(cr, x, y + 6, r * 1.35, hex(0x6A86A8, 0.25));
            else
                glow(cr, x, y, r * 1.25, hex(0xFFFFFF, 0.75));
        }
}

// index picks the sky, the tip and the tilt and must be 0 to 4, since both arrays are read without
// a check.
void loading(cairo_t* cr, double w, double h, int index) {
    const std::uint32_t skies[5][2] = {{0x2A6BD1, 0xA8E0FF},
                                       {0xFF8A5C, 0xFFE0A0},
                                       {0x0E1A3A, 0x3A4F8C},
                                       {0x5C2A8C, 0xFF9AA8},
                                       {0x1E5A70, 0x9BE0D8}};
    linear(cr, 0, 0, 0, h, hex(skies[index][0]), hex(skies[index][1]));
    cairo_paint(cr);
    Rng rng(400 + index);
    if (index == 2)
        for (int s = 0; s < 60; ++s) {
            cairo_arc(cr, rng.uniform(0, w), rng.uniform(0, h * 0.7), rng.uniform(0.8, 2.2), 0, 2 * M_PI);
            setColor(cr, hex(0xFFFFFF, rng.uniform(0.4, 0.9)));
            cairo_fill(cr);
        }
    for (int k = 0; k < 5; ++k) {  // cloud banks
        cairo_save(cr);
        cairo_translate(cr, rng.uniform(-120, w - 200), rng.uniform(h * 0.35, h * 0.9));
        // index * 5 + k gives 0 to 24, a different cloud shape for each bank across the five
        // pictures.
        cloud(cr, 360, 170, index * 5 + k);
        cairo_restore(cr);
    }
    // A plane climbing through the picture, its trail behind it.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.5);
    // Runs from -0.35 to 0.37 radians. Positive angles turn clockwise here, so the plane leans
    // left in the first picture and right in the last.
    cairo_rotate(cr, -0.35 + index * 0.18);
    cairo_scale(cr, 1.6, 1.6);
    // The trail is drawn before the plane, which covers its upper end. The fade ends at 420,
    // exactly where the bar does (40 + 380).
    linear(cr, 0, 40, 0, 420, hex(0xFFFFFF, 0.8), hex(0xFFFFFF, 0));
    roundRect(cr, -8, 40, 16, 380, 8);
    cairo_fill(cr);
    // Only the right half is listed; it starts and ends on the axis x = 0 so that the two halves
    // meet.
    mirrored(cr, 0,
             {{0, -70},
              {10, -40},
              {12, -10},
              {80, 30},
              {80, 46},
              {14, 36},
              {12, 60},
              {34, 78},
              {34, 88},
              {0, 84}});
    linear3(cr, -80, 0, 80, 0, hex(0x1D5FB8), hex(0x7FC4FF), hex(0x1D5FB8));
    fillAndOutline(cr, 4);
    cairo_restore(cr);

    // The texts come after the restore, so they are neither tilted nor scaled with the plane.
    TextStyle logo = titleStyle(120);
    logo.fill2 = hex(0x39B6FF);
    logo.outlineWidth = 8;
    text(cr, "SKYREND", w / 2, h * 0.2, logo);
    text(cr, "LOADING...", w / 2, h * 0.88, titleStyle(44));
    static const char* tips[5] = {"Drag anywhere to fly", "Gold buys stronger bullets", "Dodge the red shots",
                                  "Watch for falling rocks", "Bosses come every stage"};
    text(cr, tips[index], w / 2, h * 0.93, {26, hex(0xFFE08A), ink::gold, ink::outline, 3});
}

}  // namespace

void addBackgrounds(artgen::Catalog& c) {
    c.file("beijing/CJ_di.jpg", 640, 960, sea);
    const int islandSizes[4][2] = {{260, 200}, {200, 170}, {320, 240}, {170, 150}};
    // Here and below, i is captured by value, so each drawer keeps its own number after the loop
    // has ended.
    for (int i = 0; i < 4; ++i)
        c.frame(kScene, "CJ_dao0" + std::to_string(i + 1) + ".png", islandSizes[i][0], islandSizes[i][1],
                [i](cairo_t* cr, double w, double h) { island(cr, w, h, i); });
    for (int i = 0; i < 3; ++i)
        c.frame(kScene, "CJ_gc_L_" + std::to_string(i) + ".png", 190, 250 + 30 * i,
                [i](cairo_t* cr, double w, double h) { factory(cr, w, h, i, false); });
    // i + 3 continues the seeds after the left shore's 0 to 2, so no right factory is a mirrored
    // copy of a left one.
    for (int i = 0; i < 2; ++i)
        c.frame(kScene, "CJ_gc_R_" + std::to_string(i) + ".png", 190, 270 + 20 * i,
                [i](cairo_t* cr, double w, double h) { factory(cr, w, h, i + 3, true); });
    for (int i = 0; i < 2; ++i)
        c.frame(kScene, "CJ_yun0" + std::to_string(i + 1) + ".png", 340 - 40 * i, 170 - 20 * i,
                [i](cairo_t* cr, double w, double h) {
                    cloud(cr, w, h, i);
                    // Puffs can reach the border: at width 340 one may sit at x = 53 with a glow
                    // radius near 64. Fading the edges last keeps it from ending in a hard line.
                    fadeEdges(cr, w, h, 24);
                })
            .soft = true;
    for (int i = 0; i < 5; ++i)
        c.file("UI/loading0" + std::to_string(i + 1) + ".jpg", 640, 960,
               [i](cairo_t* cr, double w, double h) { loading(cr, w, h, i); });
}

}  // namespace art
