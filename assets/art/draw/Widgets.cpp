/*
 * Composes the shapes, gradients and text styles of the drawing layer into finished interface
 * pieces: buttons, panels, title ribbons, wells and notice words. Each piece is painted back to
 * front, with body first, then highlight or inner frame, then the text. Sizes are mostly derived
 * from the given width and height, with fixed pixel insets for borders, and text is given a width
 * limit so that it shrinks to stay inside its piece.
 */
#include "Widgets.h"
#include <algorithm>

namespace art {

void drawButton(cairo_t* cr, double w, double h, Rgb colour, const std::string& word, bool pressed) {
    const double r = h * 0.3;
    // Pressing moves the face down 3 px over a base that stays put. The strip of base below the
    // face shrinks from 6 px to 3, which reads as the button sinking.
    const double lift = pressed ? 3 : 0;
    const Rgb c = pressed ? darker(colour, 0.25) : colour;
    roundRect(cr, 3, 6, w - 6, h - 9, r);  // base shadow
    setColor(cr, darker(colour, 0.6));
    fillAndOutline(cr, 3);
    roundRect(cr, 3, 3 + lift, w - 6, h - 12, r);
    linear(cr, 0, 3 + lift, 0, h - 9 + lift, lighter(c, 0.3), darker(c, 0.1));
    fillAndOutline(cr, 3);
    if (!pressed) {
        roundRect(cr, 10, 7, w - 20, (h - 12) * 0.38, r * 0.7);
        setColor(cr, alpha(ink::white, 0.3));
        cairo_fill(cr);
    }
    if (!word.empty()) {
        TextStyle t{h * 0.54, ink::white, pressed ? hex(0xD0D8E8) : hex(0xF4F8FF), darker(colour, 0.75), 2.2};
        t.display = true;
        // The centre works out to the middle of the face: for h 100 the raised face spans 3 to 91
        // and the word sits at 47, or at 50 when pressed.
        text(cr, word, w / 2, (h - 9) / 2 + lift + 1.5, t, w - 26);
    }
}

void drawPanel(cairo_t* cr, double w, double h, const std::string& title) {
    roundRect(cr, 4, 4, w - 8, h - 8, 26);
    linear(cr, 0, 0, 0, h, hex(0x2D4D8C, 0.96), hex(0x182A52, 0.96));
    fillAndOutline(cr, 4);
    roundRect(cr, 12, 12, w - 24, h - 24, 20);
    setColor(cr, alpha(hex(0x8FD3FF), 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (!title.empty()) drawTitle(cr, w / 2, 42, title, w - 60);
}

void drawTitle(cairo_t* cr, double cx, double cy, const std::string& title, double maxWidth) {
    const TextStyle t = titleStyle(36);
    // The two true flags must match the bold and display settings of titleStyle, or the ribbon
    // would be sized for another font. With text 300 wide and a maxWidth of 340, the ribbon is
    // capped at 340 instead of 380, and the text below may use 316 of it.
    const double tw = std::min(maxWidth, textWidth(cr, title, t.size, true, true) + 80);
    roundRect(cr, cx - tw / 2, cy - 26, tw, 52, 20);
    linear(cr, 0, cy - 26, 0, cy + 26, hex(0xFFC93C), hex(0xF08A00));
    fillAndOutline(cr, 3);
    roundRect(cr, cx - tw / 2 + 8, cy - 22, tw - 16, 16, 8);
    setColor(cr, alpha(ink::white, 0.3));
    cairo_fill(cr);
    text(cr, title, cx, cy, t, tw - 24);
}

void drawWell(cairo_t* cr, double x, double y, double w, double h) {
    roundRect(cr, x, y, w, h, h * 0.35);
    linear(cr, 0, y, 0, y + h, hex(0x0B1630, 0.85), hex(0x1A2C55, 0.85));
    fillAndOutline(cr, 2, hex(0x6FA8FF, 0.8));
}

void drawWord(cairo_t* cr, double w, double h, const std::string& word, Rgb top, Rgb bottom) {
    // Outline and size both scale with the height: h 100 gives 70 px letters with an 8 px outline,
    // and a width limit 20 px short of w.
    TextStyle t{h * 0.7, top, bottom, hex(0x3A1600), h * 0.08};
    t.display = true;
    text(cr, word, w / 2, h / 2, t, w - h * 0.2);
}

}  // namespace art
