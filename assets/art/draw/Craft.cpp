/*
 * Paints one aircraft into a cairo context by layering simple shapes from back to front. The half
 * outline is scaled to the picture less its margin and mirrored about the centre line, and for
 * hostile craft the drawing space is flipped first, so the code below places parts as if the nose
 * were at the top. Nozzle heights are worked out once from the hull and shared by the engine glow,
 * which goes under the hull, and the nozzles, which go over it. Later layers hide the inner ends
 * of earlier ones, so the order of the blocks matters.
 */
#include "Craft.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// The hull's rear edge at half-width x, so each nozzle sits on the hull rather than beside it.
double rearEdge(const std::vector<Pt>& hull, double x, double fallback) {
    // Hull heights start at 0, so -1 can stand for "no edge found at this x".
    double best = -1;
    // Comparing i + 1 with the size keeps an empty hull from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < hull.size(); ++i) {
        const auto [x0, y0] = hull[i];
        const auto [x1, y1] = hull[i + 1];
        if ((x < std::min(x0, x1)) || (x > std::max(x0, x1))) continue;
        // A vertical edge would divide by zero, so its lower end is taken instead.
        const double y = (x1 == x0) ? std::max(y0, y1) : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        best = std::max(best, y);
    }
    // The fallback is also a cap. For {0.16, 0.95} to {0, 0.88} and x = 0 the edge is 0.88, which
    // beats a fallback of 0.95.
    return best < 0 ? fallback : std::min(best, fallback);
}

}  // namespace

void drawCraft(cairo_t* cr, double w, double h, const CraftLook& k) {
    const double m = std::max(2.0, w * 0.025);  // room for the outline
    const double iw = w - 2 * m, ih = h - 2 * m;
    // The outline grows with the picture but stops thinning below 67.5 pixels of width: 1.5 there,
    // 4.4 at 200.
    const double lw = std::max(1.5, w / 45.0);
    cairo_save(cr);
    if (k.noseDown) {
        // Maps y to h - y, which turns the shading over along with the shapes.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    cairo_translate(cr, m, m);
    auto P = [&](Pt p) { return Pt{p.first * iw, p.second * ih}; };
    auto half = [&](const std::vector<Pt>& pts) {
        std::vector<Pt> out;
        for (auto p : pts) out.push_back(P(p));
        return out;
    };
    const double cx = iw / 2;

    // Engine glow behind the hull.
    const Rgb flame = k.noseDown ? hex(0xFF8A3D) : hex(0x7FE3FF);
    std::vector<double> nozzleY;
    for (double ex : k.engines) nozzleY.push_back(rearEdge(k.hull, ex, k.engineY) - 0.02);
    for (std::size_t e = 0; e < k.engines.size(); ++e)
        for (int s : {-1, 1})
            glow(cr, cx + s * k.engines[e] * iw, nozzleY[e] * ih, iw * 0.09, alpha(flame, 0.9));

    // Gun barrels under the hull outline.
    for (auto g : k.guns)
        for (int s : {-1, 1}) {
            roundRect(cr, cx + s * g.first * iw - iw * 0.018, g.second * ih - ih * 0.12, iw * 0.036,
                      ih * 0.16, iw * 0.01);
            setColor(cr, hex(0x5A5F6E));
            fillAndOutline(cr, lw * 0.7);
        }

    mirrored(cr, cx, half(k.hull));
    linear3(cr, 0, 0, iw, 0, darker(k.body, 0.35), lighter(k.body, 0.25), darker(k.body, 0.35));
    fillAndOutline(cr, lw);

    // A lit ridge down the spine gives the flat shape some volume.
    mirrored(cr, cx, half(k.hull));
    // Clipping uses up the path, which is why the hull was laid out a second time.
    cairo_clip(cr);
    linear(cr, 0, 0, 0, ih, alpha(ink::white, 0.28), alpha(ink::white, 0.0));
    cairo_rectangle(cr, cx - iw * 0.06, 0, iw * 0.12, ih);
    cairo_fill(cr);
    if (!k.wingPanel.empty()) {
        for (int s : {-1, 1}) {
            cairo_new_sub_path(cr);
            for (auto p : k.wingPanel) cairo_line_to(cr, cx + s * p.first * iw, p.second * ih);
            cairo_close_path(cr);
        }
        setColor(cr, k.trim);
        cairo_fill_preserve(cr);
        setColor(cr, alpha(ink::outline, 0.6));
        cairo_set_line_width(cr, lw * 0.5);
        cairo_stroke(cr);
    }
    // Lifts the clip so that domes and nozzles may reach past the hull.
    cairo_reset_clip(cr);

    // Turret domes over the gun barrels.
    for (auto g : k.guns)
        for (int s : {-1, 1}) {
            const double tx = cx + s * g.first * iw, ty = g.second * ih + ih * 0.05, tr = iw * 0.045;
            cairo_arc(cr, tx, ty, tr, 0, 2 * M_PI);
            radial(cr, tx - tr * 0.3, ty - tr * 0.3, tr * 1.4, hex(0xC9CED9), hex(0x4A4F5E));
            fillAndOutline(cr, lw * 0.7);
        }

    // Nozzles.
    for (std::size_t e = 0; e < k.engines.size(); ++e)
        for (int s : {-1, 1}) {
            const double ex = k.engines[e];
            roundRect(cr, cx + s * ex * iw - iw * 0.04, nozzleY[e] * ih - ih * 0.05, iw * 0.08, ih * 0.07,
                      iw * 0.02);
            setColor(cr, hex(0x3A3F4E));
            fillAndOutline(cr, lw * 0.7);
        }

    // Canopy.
    cairo_save(cr);
    cairo_translate(cr, cx, k.cockpitY * ih);
    cairo_scale(cr, k.cockpitSize * iw, k.cockpitSize * iw * 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its stretched shape after the restore, while the outline gets an even width.
    cairo_restore(cr);
    radial(cr, cx - k.cockpitSize * iw * 0.3, k.cockpitY * ih - k.cockpitSize * iw, k.cockpitSize * iw * 2.4,
           lighter(k.glass, 0.7), darker(k.glass, 0.45));
    fillAndOutline(cr, lw * 0.8);
    cairo_restore(cr);
}

}  // namespace art
