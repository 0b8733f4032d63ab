// Head-up display parts and the digit strip that every number on screen is drawn with.
#include "Families.h"
#include "Widgets.h"

#include <cmath>

namespace art {
namespace {

const std::string kUi2 = "UI/plane_02.plist";

// Digits 15 x 19: glyph i at x = 15 * i, starting at '0'; the minus is the eleventh glyph.
void digits(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 11; ++i) {
        const std::string s(1, i < 10 ? static_cast<char>('0' + i) : '-');
        cairo_save(cr);
        cairo_rectangle(cr, i * 15, 0, 15, 19);
        cairo_clip(cr);
        text(cr, s, i * 15 + 7.5, 9.2, {19, ink::white, hex(0xFFE08A), ink::outline, 1.6});
        cairo_restore(cr);
    }
}

}  // namespace

void addHud(artgen::Catalog& c) {
    c.file("UI/shuzi1.png", 165, 19, digits);

    // Item button slot, 96 px: the 100 px buttons stand on it 100 px apart.
    // Its ring rises with the goods disc, which sits above its picture's centre.
    c.frame(kUi2, "game_01.png", 96, 96, [](cairo_t* cr, double w, double h) {
        const double cy = h / 2 - kGoodsRise, r = kGoodsRadius + 8;
        cairo_arc(cr, w / 2, cy, r, 0, 2 * M_PI);
        radial(cr, w / 2, cy, r, hex(0x0B1630, 0.2), hex(0x0B1630, 0.7));
        fillAndOutline(cr, 3, hex(0x8FD3FF, 0.9));
    });
    // Gold and score panel at (80, H - 40): the numbers start 35 px right of its centre's left side.
    c.frame(kUi2, "game_02.png", 170, 76, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 16);
        // Nearly opaque: islands passing under it must not show through the numbers.
        linear(cr, 0, 0, 0, h, hex(0x1B2D57, 0.92), hex(0x0B1630, 0.92));
        fillAndOutline(cr, 2.5, hex(0x8FD3FF, 0.8));
        star(cr, 22, 18, 11, 5, 5);
        setColor(cr, hex(0x8FD3FF));
        fillAndOutline(cr, 1.5);
        cairo_arc(cr, 22, 55, 10, 0, 2 * M_PI);
        radial(cr, 19, 52, 12, hex(0xFFF6B0), ink::gold);
        fillAndOutline(cr, 2, ink::goldDark);
    });
    c.frame(kUi2, "game_M.png", 40, 36, [](cairo_t* cr, double w, double h) {
        text(cr, "M", w / 2, h / 2, {28, ink::white, hex(0x8FD3FF), ink::outline, 3});
    });
    // Boss bar, centred at the top: 280 px (x 180..460) leaves room for a 7-digit score on its left
    // (to x 150) and a 7-digit distance on its right (from x 465).
    c.frame(kUi2, "BOSS_hp01.png", 280, 40, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 12);
        linear(cr, 0, 0, 0, h, hex(0x3A1A1A), hex(0x1A0A0A));
        fillAndOutline(cr, 3);
        roundRect(cr, 17, 10, w - 34, h - 20, 6);
        setColor(cr, hex(0x000000, 0.6));
        cairo_fill(cr);
        for (int s : {-1, 1}) {  // skull-ish studs at the ends
            cairo_arc(cr, w / 2 + s * (w / 2 - 9), h / 2, 5, 0, 2 * M_PI);
            setColor(cr, ink::gold);
            fillAndOutline(cr, 1.5);
        }
    });
    c.frame(kUi2, "BOSS_hp02.png", 246, 20, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 0, 0, w, h, 5);
        linear(cr, 0, 0, 0, h, hex(0xFF8A66), hex(0xC0161A));
        cairo_fill(cr);
        roundRect(cr, 4, 2, w - 8, 5, 2);
        setColor(cr, alpha(ink::white, 0.4));
        cairo_fill(cr);
    });
    // Small craft health: the back is drawn at 0.8 scale, so the 60 px fill fits inside its 64 px.
    c.frame(kUi2, "bing_hp01.png", 60, 8, [](cairo_t* cr, double w, double h) {
        linear(cr, 0, 0, 0, h, hex(0xFFE066), hex(0xFF5A1E));
        roundRect(cr, 0, 0, w, h, 3);
        cairo_fill(cr);
    });
    c.frame(kUi2, "bing_hp02.png", 80, 14, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 1, 1, w - 2, h - 2, 5);
        setColor(cr, hex(0x1A0A0A, 0.8));
        fillAndOutline(cr, 2, hex(0x000000));
    });
}

}  // namespace art
