#pragma once
// Aircraft drawn from a half outline in unit coordinates (x 0..0.5 from the centre line,
// y 0..1 from the nose), so one routine serves planes, craft and bosses of any size.
#include "Style.h"

#include <vector>

namespace art {

struct CraftLook {
    std::vector<Pt> hull;       // right half, nose first
    std::vector<Pt> wingPanel;  // optional lighter panel on each wing (right side)
    Rgb body;                   // main colour
    Rgb trim;                   // stripes and panels
    Rgb glass = hex(0x7FE9FF);
    double cockpitY = 0.3;        // centre of the canopy, fraction of height
    double cockpitSize = 0.06;    // half width of the canopy, fraction of width
    std::vector<double> engines;  // x of each right-side engine nozzle (fraction of width)
    double engineY = 0.95;
    bool noseDown = false;  // hostile craft face down the screen
    std::vector<Pt> guns;   // right-side gun barrels (x, y) as fractions
};

/// Draws the craft filling a w x h picture with a small margin for the outline.
void drawCraft(cairo_t* cr, double w, double h, const CraftLook& look);

}  // namespace art
