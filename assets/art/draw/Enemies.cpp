// Hostile craft, all nose down, in warm reds and oranges against the player's cool colours.
// Small craft have fixed hit radii (30, the leader 35); heavy craft and bosses use half their
// picture's width, so those pictures are sized to their hit circle (see docs/ASSETS.md).
#include "Craft.h"
#include "Families.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace art {
namespace {

// Fills in what hostile craft share: amber glass, a smaller canopy than the default, and noseDown,
// which makes drawCraft flip the picture. The tables can therefore list points nose first, like
// those of any other craft. Without guns the craft gets neither barrels nor turret domes.
CraftLook hostile(std::vector<Pt> hull, std::vector<Pt> panel, std::uint32_t body, std::uint32_t trim,
                  double cockpitY, std::vector<double> engines, std::vector<Pt> guns = {}) {
    CraftLook k;
    k.hull = std::move(hull);
    k.wingPanel = std::move(panel);
    k.body = hex(body);
    k.trim = hex(trim);
    k.glass = hex(0xFF9A2E);
    k.cockpitY = cockpitY;
    k.cockpitSize = 0.042;
    k.engines = std::move(engines);
    // The lowest place a nozzle may take. Where the hull ends sooner at that x, drawCraft uses the
    // hull's edge instead.
    k.engineY = 0.95;
    k.noseDown = true;
    k.guns = std::move(guns);
    return k;
}

// One row of the tables below. The id becomes the file name, role/<id>.png, and w and h are the
// picture's size in pixels, so changing them changes how large the craft is drawn.
struct Spec {
    int id, w, h;
    CraftLook look;
};

// Each hull starts and ends at x = 0, so its mirrored half meets it on the centre line, and
// reaches x = 0.5, so the craft spans the picture inside the margin. Keep the points in order
// along the outline: rearEdge works on neighbouring pairs, and a swapped pair would move the
// nozzles as well as spoil the shape. Wing panels are clipped to the hull, so a point outside it
// is cut off.
std::vector<Spec> smallCraft() {
    return {
        {10021, 70, 64,
         hostile({{0, 0}, {0.08, 0.2}, {0.5, 0.5}, {0.46, 0.66}, {0.12, 0.62}, {0.16, 0.95}, {0, 0.88}},
                 {{0.14, 0.36}, {0.44, 0.53}, {0.42, 0.6}, {0.14, 0.52}}, 0xD93A2B, 0xFFB347, 0.36, {0.0})},
        {10022, 70, 62,
         hostile({{0, 0.05},
                  {0.12, 0.12},
                  {0.5, 0.2},
                  {0.42, 0.45},
                  {0.5, 0.7},
                  {0.2, 0.62},
                  {0.14, 0.96},
                  {0, 0.9}},
                 {{0.16, 0.2}, {0.44, 0.24}, {0.38, 0.42}}, 0xF06A1E, 0x5C1A10, 0.3, {0.1})},
        {10023, 86, 78,  // the leader: also drawn as the third small-craft look
         hostile({{0, 0},
                  {0.07, 0.14},
                  {0.14, 0.3},
                  {0.5, 0.42},
                  {0.5, 0.56},
                  {0.18, 0.6},
                  {0.3, 0.86},
                  {0.3, 0.98},
                  {0.06, 0.92},
                  {0, 0.96}},
                 {{0.18, 0.36}, {0.47, 0.46}, {0.47, 0.52}, {0.2, 0.52}}, 0xB0182E, 0xFFC928, 0.28, {0.08},
                 {{0.36, 0.34}})},
        {10024, 72, 66,
         hostile({{0, 0.1},
                  {0.1, 0.02},
                  {0.24, 0.0},
                  {0.28, 0.3},
                  {0.5, 0.46},
                  {0.5, 0.58},
                  {0.28, 0.6},
                  {0.26, 0.96},
                  {0.12, 0.86},
                  {0, 0.84}},
                 {{0.3, 0.42}, {0.46, 0.5}, {0.46, 0.55}, {0.3, 0.55}}, 0x8E2B3A, 0xFF7A59, 0.4, {0.19})},
    };
}

std::vector<Spec> heavyCraft() {
    return {
        {10025, 150, 130,
         hostile({{0, 0},
                  {0.1, 0.06},
                  {0.16, 0.22},
                  {0.5, 0.36},
                  {0.5, 0.6},
                  {0.2, 0.64},
                  {0.22, 0.94},
                  {0, 0.9}},
                 {{0.2, 0.34}, {0.46, 0.42}, {0.46, 0.54}, {0.2, 0.54}}, 0xC23B22, 0xFFD166, 0.26,
                 {0.12, 0.32}, {{0.36, 0.3}})},
        {10026, 160, 140,
         hostile({{0, 0.04},
                  {0.16, 0.0},
                  {0.24, 0.14},
                  {0.5, 0.18},
                  {0.44, 0.5},
                  {0.5, 0.72},
                  {0.24, 0.7},
                  {0.18, 0.96},
                  {0, 0.92}},
                 {{0.26, 0.2}, {0.44, 0.24}, {0.4, 0.46}, {0.26, 0.44}}, 0x7A1F2B, 0xFF8C42, 0.3, {0.1, 0.3},
                 {{0.12, 0.04}})},
        {10027, 170, 130,
         hostile({{0, 0},
                  {0.08, 0.1},
                  {0.12, 0.3},
                  {0.5, 0.44},
                  {0.5, 0.54},
                  {0.3, 0.56},
                  {0.3, 0.8},
                  {0.14, 0.8},
                  {0.12, 0.96},
                  {0, 0.94}},
                 {{0.14, 0.32}, {0.46, 0.46}, {0.46, 0.52}, {0.14, 0.48}}, 0xE0642A, 0x3A1410, 0.22, {0.22},
                 {{0.44, 0.4}})},
        {10028, 144, 150,
         hostile({{0, 0},
                  {0.2, 0.04},
                  {0.32, 0.2},
                  {0.5, 0.3},
                  {0.5, 0.56},
                  {0.34, 0.62},
                  {0.34, 0.86},
                  {0.18, 0.98},
                  {0, 0.96}},
                 {{0.2, 0.2}, {0.3, 0.26}, {0.3, 0.7}, {0.2, 0.76}}, 0x9C2E6E, 0xFFB3D1, 0.2, {0.1, 0.26})},
        {10029, 176, 136,
         hostile({{0, 0.02},
                  {0.06, 0.0},
                  {0.12, 0.2},
                  {0.5, 0.26},
                  {0.48, 0.36},
                  {0.16, 0.46},
                  {0.18, 0.6},
                  {0.42, 0.72},
                  {0.42, 0.8},
                  {0.14, 0.84},
                  {0.1, 0.98},
                  {0, 0.96}},
                 {{0.14, 0.24}, {0.48, 0.28}, {0.47, 0.33}, {0.16, 0.4}}, 0xB8461B, 0xFFE08A, 0.3,
                 {0.06, 0.34}, {{0.24, 0.16}})},
        {10030, 156, 144,
         hostile({{0, 0},
                  {0.14, 0.08},
                  {0.18, 0.3},
                  {0.46, 0.3},
                  {0.5, 0.42},
                  {0.46, 0.66},
                  {0.24, 0.72},
                  {0.2, 0.96},
                  {0, 1.0}},
                 {{0.2, 0.34}, {0.44, 0.34}, {0.46, 0.44}, {0.42, 0.6}, {0.22, 0.64}}, 0x5E2430, 0xE84A3C,
                 0.24, {0.12, 0.3}, {{0.32, 0.26}, {0.08, 0.04}})},
        {10031, 180, 150,
         hostile({{0, 0},
                  {0.1, 0.04},
                  {0.14, 0.16},
                  {0.5, 0.3},
                  {0.5, 0.42},
                  {0.36, 0.46},
                  {0.44, 0.66},
                  {0.44, 0.74},
                  {0.2, 0.74},
                  {0.18, 0.96},
                  {0, 0.92}},
                 {{0.16, 0.2}, {0.46, 0.34}, {0.46, 0.38}, {0.18, 0.34}}, 0xD9302E, 0x2B2F3A, 0.22,
                 {0.12, 0.3, 0.4}, {{0.3, 0.22}, {0.42, 0.28}})},
    };
}

// The largest pictures, up to 200 x 170, with two or three engines a side. Nozzles need not line
// up: on 10033 the rear edge is 0.86 at x = 0.1, 0.89 at 0.22 and 0.8 at 0.3, so the outer pair
// sits further forward.
std::vector<Spec> bosses() {
    return {
        {10033, 170, 150,
         hostile({{0, 0},
                  {0.12, 0.04},
                  {0.2, 0.16},
                  {0.5, 0.22},
                  {0.5, 0.44},
                  {0.32, 0.5},
                  {0.36, 0.7},
                  {0.24, 0.9},
                  {0.1, 0.86},
                  {0, 1.0}},
                 {{0.22, 0.22}, {0.46, 0.26}, {0.46, 0.4}, {0.3, 0.44}, {0.24, 0.36}}, 0x8A1C1C, 0xFFC928,
                 0.34, {0.1, 0.22, 0.3}, {{0.3, 0.16}, {0.42, 0.2}, {0.06, 0.02}})},
        {10034, 184, 156,
         hostile({{0, 0.06},
                  {0.08, 0.0},
                  {0.2, 0.02},
                  {0.24, 0.2},
                  {0.5, 0.3},
                  {0.5, 0.5},
                  {0.28, 0.56},
                  {0.3, 0.82},
                  {0.16, 0.98},
                  {0, 0.9}},
                 {{0.26, 0.26}, {0.47, 0.34}, {0.47, 0.46}, {0.3, 0.5}}, 0x4A1E5C, 0xFF5E8A, 0.3, {0.08, 0.2},
                 {{0.22, 0.0}, {0.4, 0.26}})},
        {10035, 196, 160,
         hostile({{0, 0},
                  {0.16, 0.06},
                  {0.22, 0.24},
                  {0.5, 0.16},
                  {0.5, 0.3},
                  {0.34, 0.44},
                  {0.5, 0.6},
                  {0.5, 0.72},
                  {0.26, 0.72},
                  {0.2, 0.96},
                  {0, 0.92}},
                 {{0.26, 0.26}, {0.46, 0.2}, {0.46, 0.28}, {0.32, 0.4}}, 0xC0501A, 0x2A1A14, 0.24,
                 {0.1, 0.34}, {{0.44, 0.12}, {0.44, 0.56}, {0.12, 0.02}})},
        {10036, 200, 170,
         hostile({{0, 0},
                  {0.1, 0.02},
                  {0.16, 0.12},
                  {0.34, 0.14},
                  {0.5, 0.3},
                  {0.5, 0.52},
                  {0.4, 0.58},
                  {0.3, 0.9},
                  {0.12, 0.98},
                  {0, 0.94}},
                 {{0.2, 0.2}, {0.34, 0.2}, {0.46, 0.32}, {0.46, 0.48}, {0.24, 0.5}}, 0x2E1A1E, 0xFF3B30, 0.3,
                 {0.08, 0.2, 0.32}, {{0.2, 0.06}, {0.36, 0.16}, {0.46, 0.3}})},
    };
}

// Designs other than the jet: a saucer, an airship and a rotor gunship. Each fills its
// picture's width (the hit circle), nose (or front) down like every hostile craft.
struct Design {
    Rgb body, trim;
    // Left out of the braces it stays false. The saucer and the airship read it to add turrets and
    // a core, and the saucer more lights. The rotorcraft ignores it.
    bool boss = false;
};

// Works in picture coordinates, where larger y is down the screen, so unlike the guns of drawCraft
// it needs no flip. The barrel is drawn first and starts at the dome's centre; the dome then
// covers its inner end and leaves 0.9 r showing.
void turret(cairo_t* cr, double x, double y, double r, double lw) {
    roundRect(cr, x - r * 0.3, y, r * 0.6, r * 1.9, r * 0.2);  // barrel pointing down the screen
    setColor(cr, hex(0x5A5F6E));
    fillAndOutline(cr, lw * 0.7);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    radial(cr, x - r * 0.3, y - r * 0.3, r * 1.4, hex(0xC9CED9), hex(0x4A4F5E));
    fillAndOutline(cr, lw * 0.7);
}

// The glow spreads to 2.6 times the disc's radius, so callers need to leave that much room around
// the point.
void core(cairo_t* cr, double x, double y, double r) {
    glow(cr, x, y, r * 2.6, hex(0xFFEE88, 0.9));
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
}

void saucer(cairo_t* cr, double w, double h, Design d) {
    // rx stops one and a half line widths short of the edge, so the outline is not cut off: at 156
    // pixels wide lw is 3.12 and rx about 73.3.
    const double lw = std::max(1.5, w / 50), cx = w / 2, cy = h * 0.5, rx = w / 2 - lw * 1.5, ry = h * 0.3;
    // Lower hull, a shade darker, peeking out below the rim.
    cairo_save(cr);
    // Moved down by 0.35 of ry with the same height as the rim, so a strip of that depth stays
    // visible once the rim is painted over it.
    cairo_translate(cr, cx, cy + ry * 0.35);
    cairo_scale(cr, rx * 0.8, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before the fill matters. Stroked under the scale above, the outline would be
    // swollen by the same factors, and unevenly.
    cairo_restore(cr);
    setColor(cr, darker(d.body, 0.45));
    fillAndOutline(cr, lw);
    // Rim.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    linear3(cr, 0, cy - ry, 0, cy + ry, lighter(d.body, 0.3), d.body, darker(d.body, 0.4));
    fillAndOutline(cr, lw);
    // Lights round the rim.
    const int lights = d.boss ? 14 : 10;
    for (int i = 0; i < lights; ++i) {
        const double a = M_PI * 2 * i / lights;
        // The ring of lights is an ellipse a little inside the rim, so it follows the saucer's
        // tilted look instead of forming a circle.
        const double x = cx + std::cos(a) * rx * 0.86, y = cy + std::sin(a) * ry * 0.78;
        cairo_arc(cr, x, y, w * 0.018, 0, 2 * M_PI);
        setColor(cr, i % 2 ? d.trim : hex(0xFFF3A0));
        cairo_fill(cr);
    }
    // Dome.
    cairo_save(cr);
    // The boss's core below uses the same centre, cy - ry * 0.1, so move the two together.
    cairo_translate(cr, cx, cy - ry * 0.1);
    cairo_scale(cr, rx * 0.38, ry * 0.62);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    radial(cr, cx - rx * 0.1, cy - ry * 0.4, rx * 0.45, hex(0xFFD9A0), hex(0xB8461B));
    fillAndOutline(cr, lw * 0.8);
    if (d.boss) {
        // Two turrets a side, the inner pair lower and slightly smaller, where the ordinary saucer
        // has one a side.
        for (int s : {-1, 1}) {
            turret(cr, cx + s * rx * 0.6, cy + ry * 0.2, w * 0.045, lw);
            turret(cr, cx + s * rx * 0.28, cy + ry * 0.55, w * 0.04, lw);
        }
        core(cr, cx, cy - ry * 0.1, w * 0.04);
    } else {
        for (int s : {-1, 1}) turret(cr, cx + s * rx * 0.5, cy + ry * 0.4, w * 0.045, lw);
    }
}

void airship(cairo_t* cr, double w, double h, Design d) {
    const double lw = std::max(1.5, w / 50), cx = w / 2;
    // Tail fins at the back (the top of the picture), spanning the full width.
    polygon(
        cr,
        {{cx - w * 0.08, h * 0.22}, {lw * 1.5, h * 0.06}, {lw * 1.5, h * 0.2}, {cx - w * 0.12, h * 0.36}});
    setColor(cr, d.trim);
    fillAndOutline(cr, lw);
    polygon(cr, {{cx + w * 0.08, h * 0.22},
                 {w - lw * 1.5, h * 0.06},
                 {w - lw * 1.5, h * 0.2},
                 {cx + w * 0.12, h * 0.36}});
    setColor(cr, d.trim);
    fillAndOutline(cr, lw);
    // Side engine pods on pylons.
    for (int s : {-1, 1}) {
        const double px = cx + s * w * 0.36;
        // The pylon starts at 0.2 of the width from the centre, just inside the envelope's half
        // width of 0.22, so no gap shows where they meet.
        cairo_move_to(cr, cx + s * w * 0.2, h * 0.5);
        cairo_line_to(cr, px, h * 0.5);
        setColor(cr, ink::outline);
        cairo_set_line_width(cr, lw * 2);
        cairo_stroke(cr);
        roundRect(cr, px - w * 0.07, h * 0.36, w * 0.14, h * 0.3, w * 0.06);
        linear(cr, px - w * 0.07, 0, px + w * 0.07, 0, darker(d.body, 0.3), lighter(d.body, 0.2));
        fillAndOutline(cr, lw);
        // Centred just above the pod's top edge, which is its rear, since the airship faces down
        // the screen.
        glow(cr, px, h * 0.34, w * 0.06, hex(0xFF8A3D, 0.9));
        // With y pointing down, the arc from 0 to pi is the lower half of the circle, so the guard
        // bulges forward from the pod's lower end at 0.36 + 0.3 = 0.66 of the height.
        cairo_arc(cr, px, h * 0.66, w * 0.05, 0, M_PI);  // propeller guard at the front
        setColor(cr, hex(0x3A3F4E));
        fillAndOutline(cr, lw * 0.7);
    }
    // Envelope.
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.5);
    // Half height 0.46 about the middle, so the envelope runs from 0.04 to 0.96 of the picture's
    // height.
    cairo_scale(cr, w * 0.22, h * 0.46);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    linear3(cr, cx - w * 0.22, 0, cx + w * 0.22, 0, darker(d.body, 0.35), lighter(d.body, 0.25),
            darker(d.body, 0.35));
    fillAndOutline(cr, lw);
    for (double y : {0.3, 0.5, 0.7}) {  // envelope ribs
        cairo_save(cr);
        cairo_translate(cr, cx, h * 0.5);
        // The ellipse is built again for each rib because cairo_clip uses up the path. It must
        // keep the envelope's numbers, or the ribs would stop short of the edge or stick out over
        // it.
        cairo_scale(cr, w * 0.22, h * 0.46);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        // This pair of save and restore confines the clip to one rib. Without it the clips would
        // add up and also cut the gondola and turrets drawn later.
        cairo_save(cr);
        cairo_clip(cr);
        // As wide as the picture and trimmed by the clip, so a rib follows the envelope's curve
        // without its width at that height being computed.
        cairo_rectangle(cr, 0, h * y - lw * 0.6, w, lw * 1.2);
        setColor(cr, alpha(ink::outline, 0.45));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Gondola under the envelope, towards the front.
    roundRect(cr, cx - w * 0.07, h * 0.56, w * 0.14, h * 0.26, w * 0.04);
    setColor(cr, hex(0x3A3F4E));
    fillAndOutline(cr, lw * 0.8);
    for (int i = 0; i < 3; ++i) {
        // Windows at 0.62, 0.69 and 0.76 of the height, within the gondola's span of 0.56 to 0.82.
        cairo_arc(cr, cx, h * (0.62 + 0.07 * i), w * 0.022, 0, 2 * M_PI);
        setColor(cr, hex(0xFF9A2E));
        cairo_fill(cr);
    }
    if (d.boss) {
        for (int s : {-1, 1}) turret(cr, cx + s * w * 0.12, h * 0.3, w * 0.04, lw);
        // The third turret sits ahead of the gondola. At 196 x 160 its barrel ends at about y =
        // 154, still inside the picture, but there is little room to move it further down.
        turret(cr, cx, h * 0.86, w * 0.045, lw);
        // Placed between the upper turrets and the gondola: at 196 x 160 the glow ends near y =
        // 88, just above the gondola's top at about 90.
        core(cr, cx, h * 0.44, w * 0.035);
    }
}

void rotorcraft(cairo_t* cr, double w, double h, Design d) {
    const double lw = std::max(1.5, w / 50), cx = w / 2;
    // Stub wings with rocket pods.
    roundRect(cr, w * 0.18, h * 0.46, w * 0.64, h * 0.1, h * 0.04);
    setColor(cr, darker(d.body, 0.25));
    fillAndOutline(cr, lw);
    for (int s : {-1, 1}) {
        roundRect(cr, cx + s * w * 0.28 - w * 0.045, h * 0.42, w * 0.09, h * 0.24, w * 0.04);
        setColor(cr, d.trim);
        fillAndOutline(cr, lw * 0.8);
    }
    // Tail boom up the screen, with its small rotor.
    roundRect(cr, cx - w * 0.04, h * 0.06, w * 0.08, h * 0.44, w * 0.03);
    setColor(cr, d.body);
    fillAndOutline(cr, lw);
    cairo_arc(cr, cx, h * 0.1, w * 0.08, 0, 2 * M_PI);
    // Mostly transparent, so the boom still shows through the small rotor.
    setColor(cr, alpha(hex(0xE8EEF6), 0.35));
    fillAndOutline(cr, lw * 0.6);
    // Body, nose down.
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.62);
    // Spans 0.32 to 0.92 of the height, overlapping the boom, which ends at 0.5.
    cairo_scale(cr, w * 0.14, h * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    linear3(cr, cx - w * 0.14, 0, cx + w * 0.14, 0, darker(d.body, 0.35), lighter(d.body, 0.25),
            darker(d.body, 0.35));
    fillAndOutline(cr, lw);
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.78);
    cairo_scale(cr, w * 0.08, h * 0.1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    radial(cr, cx - w * 0.02, h * 0.76, w * 0.1, hex(0xFFD9A0), hex(0xB8461B));
    fillAndOutline(cr, lw * 0.8);
    turret(cr, cx, h * 0.86, w * 0.035, lw);
    // Main rotor: a translucent disc with three blades, as wide as the picture.
    const double rr = w / 2 - lw * 1.5, ry = h * 0.44;
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.5);
    // The smaller of the two radii keeps the disc inside the picture's height. At 160 x 140 rr is
    // 75.2 and ry 61.6, so the disc is a flattened ellipse; in a picture tall enough it would be a
    // circle.
    cairo_scale(cr, rr, std::min(rr, ry));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, alpha(hex(0xE8EEF6), 0.18));
    // Keeps the path so that the stroke below can trace the same disc.
    cairo_fill_preserve(cr);
    setColor(cr, alpha(ink::outline, 0.5));
    cairo_set_line_width(cr, lw * 0.6);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        const double a = 0.4 + k * 2 * M_PI / 3;
        cairo_save(cr);
        cairo_translate(cr, cx, h * 0.5);
        // The scale has to come before the rotate. A blade is then turned first and flattened
        // afterwards, so its tip stays on the edge of the flattened disc at whatever angle. The
        // other way round, blades would keep their full length and stick out of it.
        cairo_scale(cr, 1, std::min(rr, ry) / rr);
        cairo_rotate(cr, a);
        // Runs from the hub out to rr, so the three blades, 120 degrees apart, meet in the middle,
        // where the hub drawn last hides their ends.
        roundRect(cr, 0, -w * 0.025, rr, w * 0.05, w * 0.02);
        cairo_restore(cr);
        setColor(cr, hex(0x2B2F3A, 0.85));
        fillAndOutline(cr, lw * 0.5);
    }
    cairo_arc(cr, cx, h * 0.5, w * 0.04, 0, 2 * M_PI);
    setColor(cr, hex(0x5A5F6E));
    fillAndOutline(cr, lw * 0.7);
}

// Bosses carry an armoured plate and a glowing core so they read as the strongest thing on screen.
void drawBoss(cairo_t* cr, double w, double h, const CraftLook& look) {
    // drawCraft restores the context before it returns, so the plate below is placed in plain
    // picture coordinates, not flipped ones.
    drawCraft(cr, w, h, look);
    // Counted from the top of the picture. The nose is at the bottom, so 0.58 here is about 0.42
    // of the height from the nose.
    const double cx = w / 2, cy = h * 0.58;
    roundRect(cr, cx - w * 0.12, cy - h * 0.1, w * 0.24, h * 0.2, w * 0.05);
    linear(cr, 0, cy - h * 0.1, 0, cy + h * 0.1, lighter(look.body, 0.2), darker(look.body, 0.5));
    fillAndOutline(cr, std::max(1.5, w / 60));
    glow(cr, cx, cy, w * 0.09, hex(0xFFEE88, 0.95));
    cairo_arc(cr, cx, cy, w * 0.035, 0, 2 * M_PI);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
}

}  // namespace

void addEnemies(artgen::Catalog& c) {
    for (const auto& s : smallCraft()) {
        // The lambda holds its own copy of the look, because s belongs to a temporary table that
        // ends with this loop.
        const CraftLook look = s.look;
        c.file("role/" + std::to_string(s.id) + ".png", s.w, s.h,
               [look](cairo_t* cr, double w, double h) { drawCraft(cr, w, h, look); });
    }
    // Heavy craft and bosses come in several designs; the jets among them differ in outline.
    using Draw = void (*)(cairo_t*, double, double, Design);
    // Keyed by the ids of the tables above. The true in the last two rows marks them as bosses and
    // has to be kept in step with the table the id is listed in, since the boss argument of add
    // does not reach these designs.
    const std::map<int, std::pair<Draw, Design>> others = {
        {10026, {rotorcraft, {hex(0x7A1F2B), hex(0xFF8C42)}}},
        {10028, {airship, {hex(0x9C2E6E), hex(0xFFB3D1)}}},
        {10030, {saucer, {hex(0x5E2430), hex(0xE84A3C)}}},
        {10034, {saucer, {hex(0x4A1E5C), hex(0xFF5E8A), true}}},
        {10035, {airship, {hex(0xC0501A), hex(0x2A1A14), true}}},
    };
    auto add = [&](const Spec& s, bool boss) {
        // An id found here is drawn by its design, and the Spec supplies just the file name and
        // the size: 10026 becomes a 160 x 140 rotorcraft in the colours of the map. Other ids fall
        // through to the jet drawing below.
        if (const auto it = others.find(s.id); it != others.end()) {
            const auto draw = it->second.first;
            const auto design = it->second.second;
            // Captures the function pointer and the colours by value, not the iterator, because
            // the map is local to addEnemies.
            c.file("role/" + std::to_string(s.id) + ".png", s.w, s.h,
                   [draw, design](cairo_t* cr, double w, double h) { draw(cr, w, h, design); });
            return;
        }
        const CraftLook look = s.look;
        c.file("role/" + std::to_string(s.id) + ".png", s.w, s.h,
               [look, boss](cairo_t* cr, double w, double h) {
                   // Reached by the jets alone; among the bosses these are 10033 and 10036, which
                   // get the plate and core on top of the usual craft.
                   if (boss)
                       drawBoss(cr, w, h, look);
                   else
                       drawCraft(cr, w, h, look);
               });
    };
    for (const auto& s : heavyCraft()) add(s, false);
    for (const auto& s : bosses()) add(s, true);
}

}  // namespace art
