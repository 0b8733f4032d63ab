// Pickups and goods: gold and glass that sparkle, and round badges for the power-ups and
// the shop's items (the same pictures serve as the HUD's item buttons).
#include "Families.h"
#include "Widgets.h"

#include <cmath>
#include <functional>

namespace art {
namespace {

const char* kAtlas = "UI/plane_02.plist";
// Doubles as a switch: item() gives any picture of exactly this size the raised goods layout.
constexpr int kGoodsSize = 88;

void sparkle(cairo_t* cr, double x, double y, double r) {
    star(cr, x, y, r, r * 0.22, 4);
    setColor(cr, ink::white);
    cairo_fill(cr);
}

// Built from back to front: a dark disc 2 px below centre, then the face 1 px above it, so 3 px of
// dark edge show underneath as thickness. At 56 px, r is 23.
void coin(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 5;
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
    setColor(cr, ink::goldDark);
    fillAndOutline(cr, 2.5);
    cairo_arc(cr, cx, cy - 1, r, 0, 2 * M_PI);
    radial(cr, cx - r * 0.35, cy - r * 0.45, r * 1.5, hex(0xFFF6B0), ink::gold);
    fillAndOutline(cr, 2.5);
    cairo_arc(cr, cx, cy - 1, r * 0.7, 0, 2 * M_PI);
    setColor(cr, alpha(ink::goldDark, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    star(cr, cx, cy - 1, r * 0.5, r * 0.22, 5);
    setColor(cr, hex(0xE59A00));
    fillAndOutline(cr, 1.2, ink::goldDark);
    sparkle(cr, cx + r * 0.55, cy - r * 0.6, r * 0.35);
}

// Facets are laid over one shaded outline: a pale crown down to mid, then a tinted triangle from
// mid to the bottom point. At 40 x 44, rx is 16 and mid 16.72.
void gem(cairo_t* cr, double w, double h, Rgb c) {
    const double cx = w / 2, top = 4, mid = h * 0.38, bottom = h - 4, rx = w / 2 - 4;
    polygon(cr, {{cx - rx * 0.55, top}, {cx + rx * 0.55, top}, {cx + rx, mid}, {cx, bottom}, {cx - rx, mid}});
    linear(cr, 0, top, 0, bottom, lighter(c, 0.5), darker(c, 0.3));
    fillAndOutline(cr, 2);
    polygon(cr, {{cx - rx * 0.55, top}, {cx + rx * 0.55, top}, {cx + rx * 0.3, mid}, {cx - rx * 0.3, mid}});
    setColor(cr, alpha(ink::white, 0.45));
    cairo_fill(cr);
    polygon(cr, {{cx - rx * 0.3, mid}, {cx + rx * 0.3, mid}, {cx, bottom}});
    setColor(cr, alpha(lighter(c, 0.3), 0.8));
    cairo_fill(cr);
    sparkle(cr, cx + rx * 0.5, top + 3, 7);
}

// A round badge: coloured disc, rim, and an icon drawn in the badge's own coordinates
// (centre 0,0, radius 1).
void badge(cairo_t* cr, double w, double h, Rgb c, const std::function<void(cairo_t*)>& icon, double rise = 0,
           double radius = 0) {
    // A radius of 0 means fit the picture: 72 px gives 36 - 3 = 33. A positive rise moves the disc
    // up, since y grows downwards.
    const double cx = w / 2, cy = h / 2 - rise, r = radius > 0 ? radius : std::min(w, h) / 2 - 3;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    radial(cr, cx - r * 0.3, cy - r * 0.4, r * 1.5, lighter(c, 0.45), darker(c, 0.35));
    fillAndOutline(cr, 3);
    cairo_arc(cr, cx, cy, r - 5, 0, 2 * M_PI);
    setColor(cr, alpha(ink::white, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_save(cr);
    // From here the icon works in units of 0.62 r, which leaves a margin inside the rim. The line
    // width is set after the scale, so 0.09 is in icon units too and grows with the badge.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, r * 0.62, r * 0.62);
    cairo_set_line_width(cr, 0.09);
    icon(cr);
    cairo_restore(cr);
    // The gloss comes after the restore, so it is in pixels again and lies over the icon as well
    // as the disc.
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.45, r * 0.25, 0, 2 * M_PI);
    setColor(cr, alpha(ink::white, 0.35));
    cairo_fill(cr);
}

// Expects the caller's path to be current and uses it up: the fill preserves it for the outline,
// and the stroke then clears it, so the next shape starts fresh.
void whiteShape(cairo_t* cr) {
    setColor(cr, ink::white);
    cairo_fill_preserve(cr);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 0.1);
    cairo_stroke(cr);
}

void rocket(cairo_t* cr) {
    polygon(cr, {{0, -1},
                 {0.32, -0.5},
                 {0.32, 0.4},
                 {0.6, 0.75},
                 {0.2, 0.65},
                 {0, 0.8},
                 {-0.2, 0.65},
                 {-0.6, 0.75},
                 {-0.32, 0.4},
                 {-0.32, -0.5}});
    whiteShape(cr);
    cairo_arc(cr, 0, -0.25, 0.14, 0, 2 * M_PI);
    setColor(cr, hex(0x39B6FF));
    cairo_fill(cr);
}

// The lower chevron is drawn second. Its tip at y = -0.3 almost meets the upper one's notch at
// -0.35, so their 0.1 wide outlines run together into one dark line.
void chevrons(cairo_t* cr) {
    for (double y : {-0.15, 0.45}) {
        polygon(cr, {{0, y - 0.75}, {0.85, y}, {0.55, y + 0.3}, {0, y - 0.2}, {-0.55, y + 0.3}, {-0.85, y}});
        whiteShape(cr);
    }
}

void bomb(cairo_t* cr) {
    cairo_arc(cr, 0, 0.15, 0.78, 0, 2 * M_PI);
    setColor(cr, hex(0x2B2F3A));
    cairo_fill_preserve(cr);
    setColor(cr, ink::white);
    cairo_set_line_width(cr, 0.1);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {  // radiation blades
        // Blades point at -90, 30 and 150 degrees, the first straight up, each 1 radian wide.
        // Starting every wedge with a move to the hub keeps the three apart within one path.
        const double a = -M_PI / 2 + i * 2 * M_PI / 3;
        cairo_move_to(cr, 0, 0.15);
        cairo_arc(cr, 0, 0.15, 0.6, a - 0.5, a + 0.5);
        cairo_close_path(cr);
    }
    setColor(cr, ink::gold);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0.15, 0.14, 0, 2 * M_PI);
    setColor(cr, ink::gold);
    cairo_fill(cr);
    cairo_move_to(cr, 0.35, -0.55);
    cairo_curve_to(cr, 0.5, -0.9, 0.8, -0.9, 0.85, -1.0);
    setColor(cr, ink::white);
    cairo_set_line_width(cr, 0.12);
    cairo_stroke(cr);
    // The spark may pass the unit circle: its centre is about 1.35 units out, which badge()'s 0.62
    // scale brings to 0.84 of the disc's radius.
    star(cr, 0.88, -1.02, 0.25, 0.08, 4);
    setColor(cr, hex(0xFFE066));
    cairo_fill(cr);
}

// Strokes one open path twice, wide and dark, then narrower and red, leaving 0.09 of outline on
// each side. The path is rebuilt in between because cairo_stroke clears it. The arc from 0 to pi
// bends through the bottom, so the arms open upwards.
void magnet(cairo_t* cr) {
    auto horseshoe = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.55, -0.85);
        cairo_line_to(cr, 0.55, -0.05);
        cairo_arc(cr, 0, -0.05, 0.55, 0, M_PI);
        cairo_line_to(cr, -0.55, -0.85);
    };
    horseshoe();
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 0.58);
    cairo_stroke(cr);
    horseshoe();
    setColor(cr, hex(0xFF3B30));
    cairo_set_line_width(cr, 0.4);
    cairo_stroke(cr);
    // The poles keep the red stroke's 0.4 width, so they cover the top 0.3 of each arm exactly.
    for (double x : {-0.55, 0.55}) {  // silver poles
        cairo_new_path(cr);
        cairo_move_to(cr, x, -0.85);
        cairo_line_to(cr, x, -0.55);
        setColor(cr, hex(0xE8EEF6));
        cairo_stroke(cr);
    }
}

void heart(cairo_t* cr) {
    cairo_move_to(cr, 0, 0.85);
    cairo_curve_to(cr, -1.1, 0.05, -0.75, -0.95, 0, -0.4);
    cairo_curve_to(cr, 0.75, -0.95, 1.1, 0.05, 0, 0.85);
    cairo_close_path(cr);
    setColor(cr, hex(0xFF4D6D));
    cairo_fill_preserve(cr);
    setColor(cr, ink::white);
    cairo_set_line_width(cr, 0.12);
    cairo_stroke(cr);
    // Both bars of the cross go into one fill; they run the same way round, so cairo's default
    // winding rule keeps their overlap solid.
    cairo_rectangle(cr, -0.1, -0.35, 0.2, 0.7);
    cairo_rectangle(cr, -0.35, -0.1, 0.7, 0.2);
    setColor(cr, ink::white);
    cairo_fill(cr);
}

}  // namespace

// Goods 0 is the bomb and every other value the rocket. Colours and icons repeat those of
// 60017.png and 60020.png below, so change them together. Here the disc is centred and fills the
// picture: 112 px gives a radius of 53.
void drawGoodsBadge(cairo_t* cr, double w, double h, int goods) {
    switch (goods) {
        case 0:
            badge(cr, w, h, hex(0xE0402A), bomb);
            break;
        default:
            badge(cr, w, h, hex(0x18B0C8), rocket);
            break;
    }
}

namespace {

// Position and size are multiplied by 50 to cancel the 0.02 scale: y = 0.72 becomes 36 and lands
// at 0.72 again. The outline is not, so its 5 comes out as 0.1 icon units, like whiteShape's.
void label(cairo_t* cr, const std::string& s, double y, double size) {
    cairo_save(cr);
    cairo_scale(cr, 0.02, 0.02);  // text in hundredths of the badge radius
    text(cr, s, 0, y * 50, {size * 50, ink::white, hex(0xFFE9A8), ink::outline, 5});
    cairo_restore(cr);
}

}  // namespace

void addPickups(artgen::Catalog& c) {
    c.frame(kAtlas, "60010.png", 56, 56, coin);
    const std::uint32_t glass[] = {0x3FD0FF, 0x59F08C, 0xC77DFF};
    for (int i = 0; i < 3; ++i) {
        const Rgb col = hex(glass[i]);
        // The colour is captured by value, since col ends with each pass of the loop. The names
        // run from 60011.png to 60013.png.
        c.frame(kAtlas, "6001" + std::to_string(i + 1) + ".png", 40, 44,
                [col](cairo_t* cr, double w, double h) { gem(cr, w, h, col); });
    }
    // Captures by reference but is only called inside this function; the drawing lambdas it hands
    // to the catalog hold their own copies of colour and icon.
    auto item = [&](const std::string& name, int size, std::uint32_t colour,
                    std::function<void(cairo_t*)> icon) {
        const Rgb col = hex(colour);
        if (size == kGoodsSize) {
            // Goods: the disc rides above the count well under it (shop cell and HUD slot alike).
            c.frame(kAtlas, name, size, size, [col, icon](cairo_t* cr, double w, double h) {
                badge(cr, w, h, col, icon, kGoodsRise, kGoodsRadius);
            });
        } else {
            c.frame(kAtlas, name, size, size,
                    [col, icon](cairo_t* cr, double w, double h) { badge(cr, w, h, col, icon); });
        }
    };
    item("60014.png", 72, 0x3A7BFF, magnet);
    // Two narrowed chevron columns side by side. Each reaches 0.85 * 0.55 = 0.47 from its centre
    // at 0.42, so they just overlap in the middle.
    item("60015.png", 72, 0xFF8A00, [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, -0.42, 0);
        cairo_scale(cr, 0.55, 0.8);
        chevrons(cr);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 0.42, 0);
        cairo_scale(cr, 0.55, 0.8);
        chevrons(cr);
        cairo_restore(cr);
    });
    item("60016.png", 72, 0x18C8A0, chevrons);
    item("60017.png", 88, 0xE0402A, bomb);
    item("60019.png", 88, 0xFF7AA2, heart);
    item("60020.png", 88, 0x18B0C8, rocket);
    // The rocket is shrunk and lifted to make room for the number: its lowest point moves from 0.8
    // to 0.8 * 0.7 - 0.25 = 0.31, above the label at 0.72.
    item("60021.png", 88, 0x4C9BFF, [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 0, -0.25);
        cairo_scale(cr, 0.7, 0.7);
        rocket(cr);
        cairo_restore(cr);
        label(cr, "1500", 0.72, 0.55);
    });
    item("60022.png", 88, 0x8A4DFF, [](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 0, -0.25);
        cairo_scale(cr, 0.7, 0.7);
        rocket(cr);
        cairo_restore(cr);
        label(cr, "3000", 0.72, 0.55);
    });
    // The label is the whole icon here, so it is set near the centre at almost three times the
    // size of the numbers above.
    item("60024.png", 88, 0x6B7389, [](cairo_t* cr) { label(cr, "?", 0.05, 1.6); });
}

}  // namespace art
