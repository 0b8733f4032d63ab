// The three player planes and the big menu plane. The player's hit radius is half its
// picture's width, so the pictures are cut tight around the wings (see docs/ASSETS.md).
#include "Craft.h"
#include "Families.h"

#include <cmath>

namespace art {
namespace {

struct PlaneShape {
    int width, height;
    CraftLook look;
};

PlaneShape planeShape(int index) {
    switch (index) {
        case 0:  // swift interceptor: swept wings, one engine
            return {72,
                    92,
                    {{{0, 0},
                      {0.06, 0.12},
                      {0.08, 0.34},
                      {0.5, 0.62},
                      {0.5, 0.71},
                      {0.09, 0.66},
                      {0.09, 0.82},
                      {0.25, 0.93},
                      {0.25, 1.0},
                      {0.05, 0.97},
                      {0, 1.0}},
                     {{0.12, 0.46}, {0.44, 0.64}, {0.44, 0.68}, {0.12, 0.6}},
                     hex(0x2F8CFF),
                     hex(0xFFFFFF),
                     hex(0x9BF3FF),
                     0.3,
                     0.07,
                     {0.0},
                     0.97,
                     false,
                     {}}};
        case 1:  // arrow: broad delta with twin fins and two engines
            return {74,
                    88,
                    {{{0, 0},
                      {0.07, 0.2},
                      {0.1, 0.38},
                      {0.5, 0.84},
                      {0.5, 0.92},
                      {0.2, 0.9},
                      {0.2, 1.0},
                      {0.13, 1.0},
                      {0.11, 0.92},
                      {0, 0.94}},
                     {{0.14, 0.5}, {0.42, 0.82}, {0.2, 0.82}},
                     hex(0x18C8A0),
                     hex(0xE8FFF6),
                     hex(0xC7FFF4),
                     0.32,
                     0.075,
                     {0.07},
                     0.95,
                     false,
                     {}}};
        default:  // warden: heavy forward-swept wings, canards, two engines
            return {76,
                    94,
                    {{{0, 0},
                      {0.07, 0.1},
                      {0.08, 0.2},
                      {0.22, 0.3},
                      {0.22, 0.35},
                      {0.1, 0.36},
                      {0.11, 0.56},
                      {0.5, 0.46},
                      {0.5, 0.56},
                      {0.14, 0.8},
                      {0.27, 0.92},
                      {0.27, 1.0},
                      {0.0, 0.97}},
                     {{0.14, 0.6}, {0.46, 0.5}, {0.46, 0.54}, {0.15, 0.68}},
                     hex(0x8A4DFF),
                     hex(0xFFD34D),
                     hex(0xFFE6A0),
                     0.26,
                     0.07,
                     {0.07},
                     0.96,
                     false,
                     {}}};
    }
}

}  // namespace

void addPlayer(artgen::Catalog& c) {
    for (int i = 0; i < 3; ++i) {
        const PlaneShape shape = planeShape(i);
        c.file("role/" + std::to_string(10011 + i) + ".png", shape.width, shape.height,
               [shape](cairo_t* cr, double w, double h) { drawCraft(cr, w, h, shape.look); });
    }

    // Menu plane: the first plane, large, nosing down-left; the menu's engine flame sits at
    // its tail, up and to the right of the picture's centre.
    c.frame("UI/plane_01.plist", "feiji.png", 320, 240, [](cairo_t* cr, double w, double h) {
        const PlaneShape shape = planeShape(0);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        for (int i = 0; i < 4; ++i) {  // speed lines trailing the plane
            const double y = -60 + i * 34;
            linear(cr, 40, 0, 150, 0, alpha(ink::white, 0.0), alpha(ink::white, 0.55));
            roundRect(cr, 30 + (i % 2) * 14, y, 120, 4, 2);
            cairo_fill(cr);
        }
        cairo_rotate(cr, std::atan2(-0.976, -0.215));
        const double pw = 190, ph = 250;
        cairo_translate(cr, -pw / 2, -ph / 2);
        drawCraft(cr, pw, ph, shape.look);
        cairo_restore(cr);
    });
}

}  // namespace art
