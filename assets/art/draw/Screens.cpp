// The title, the notice words and the panels of the menu and between-battle screens. Panel
// details (wells, captions, slots) sit where the screens place their numbers and buttons.
#include "Families.h"
#include "Widgets.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

const std::string kUi1 = "UI/plane_01.plist";
const std::string kUi2 = "UI/plane_02.plist";

void caption(cairo_t* cr, const std::string& s, double x, double y, double size = 22) {
    text(cr, s, x, y, {size, hex(0xCFE8FF), hex(0x9CC8FF), ink::outline, 3});
}

void title(cairo_t* cr, double w, double h) {
    // Wings behind the word.
    for (int s : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.55);
        cairo_scale(cr, s, 1);
        for (int i = 0; i < 3; ++i) {
            polygon(cr, {{w * 0.3, -h * 0.12 + i * 16},
                         {w * 0.49, -h * 0.34 + i * 22},
                         {w * 0.44, -h * 0.22 + i * 22},
                         {w * 0.3, h * 0.04 + i * 16}});
            linear(cr, 0, -h * 0.3, 0, h * 0.2, hex(0xE8F6FF), hex(0x6FB8FF));
            fillAndOutline(cr, 3);
        }
        cairo_restore(cr);
    }
    TextStyle logo = titleStyle(h * 0.56);
    logo.fill2 = hex(0x39B6FF);
    for (auto [ink, width] : {std::pair{hex(0x0E1A3A), 9.0}, {hex(0xFFFFFF), 3.0}, {ink::outline, 0.0}}) {
        logo.outline = ink;
        logo.outlineWidth = width;
        text(cr, "SKYREND", w / 2, h * 0.5, logo, w * 0.66);
    }
    text(cr, "AERIAL STRIKE", w / 2, h * 0.86, {h * 0.13, ink::gold, hex(0xFF9A00), ink::outline, 3});
}

void noteIcon(cairo_t* cr, double w, double h, bool on) {
    const Rgb c = on ? hex(0xFFC928) : hex(0x6B7389);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_arc(cr, -8, 12, 8, 0, 2 * M_PI);
    cairo_arc(cr, 12, 8, 8, 0, 2 * M_PI);
    setColor(cr, c);
    fillAndOutline(cr, 2.5);
    polygon(cr, {{-2, 12}, {-2, -16}, {19, -21}, {19, 8}, {16, 8}, {16, -13}, {1, -9}, {1, 12}});
    setColor(cr, c);
    fillAndOutline(cr, 2.5);
    cairo_restore(cr);
}

void speakerIcon(cairo_t* cr, double w, double h, bool on) {
    const Rgb c = on ? hex(0xFFC928) : hex(0x6B7389);
    cairo_save(cr);
    cairo_translate(cr, w / 2 - 6, h / 2);
    polygon(cr, {{-14, -7}, {-5, -7}, {7, -17}, {7, 17}, {-5, 7}, {-14, 7}});
    setColor(cr, c);
    fillAndOutline(cr, 2.5);
    if (on)
        for (int i = 1; i <= 2; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, 8, 0, 7.0 * i + 2, -0.9, 0.9);
            setColor(cr, ink::outline);
            cairo_set_line_width(cr, 6);
            cairo_stroke_preserve(cr);
            setColor(cr, c);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
}

void checkBox(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 10);
    linear(cr, 0, 0, 0, h, hex(0x0B1630), hex(0x243A6B));
    fillAndOutline(cr, 3, hex(0xCFE8FF));
}

void checkMark(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.2, h * 0.52);
    cairo_line_to(cr, w * 0.42, h * 0.74);
    cairo_line_to(cr, w * 0.84, h * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x5CFF7A));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

// Results panel, 600 x 400. The settlement screen puts the panel's centre at (W/2, H/2 + 125);
// its numbers stand with their feet at rows +35, -57, -143 and columns +15 (this run) and
// +200 (best) from that centre; the plane picture sits at (-190, -15). Every number has its
// well, and every well its caption right above it.
struct ResultBox {
    const char* caption;
    double x, foot, width;
};
constexpr double kResultW = 600, kResultH = 400;
const ResultBox kResults[] = {{"FINAL SCORE", 315, 165, 150},
                              {"BEST SCORE", 500, 165, 140},
                              {"DISTANCE", 315, 257, 150},
                              {"BEST DISTANCE", 500, 257, 140},
                              {"GOLD", 315, 343, 150}};

artgen::Region resultCaption(const ResultBox& b) {
    return {b.caption, b.x - b.width / 2, b.foot - 50, b.width, 22};
}
artgen::Region resultWell(const ResultBox& b) {
    return {std::string(b.caption) + " well", b.x - b.width / 2, b.foot - 24, b.width, 30};
}

void settlement(cairo_t* cr, double w, double h) {
    drawPanel(cr, w, h, "RESULTS");
    const double cx = w / 2, cy = h / 2;
    cairo_arc(cr, cx - 190, cy + 15, 78, 0, 2 * M_PI);
    radial(cr, cx - 190, cy + 15, 78, hex(0x8FD3FF, 0.55), hex(0x2D4D8C, 0.2));
    fillAndOutline(cr, 3, hex(0x8FD3FF, 0.8));
    for (const auto& b : kResults) {
        const artgen::Region c = resultCaption(b), well = resultWell(b);
        text(cr, b.caption, c.x + c.w / 2, c.y + c.h / 2, {18, hex(0xCFE8FF), hex(0x9CC8FF), ink::outline, 3},
             c.w);
        drawWell(cr, well.x, well.y, well.w, well.h);
    }
}

std::vector<artgen::Region> settlementRegions() {
    std::vector<artgen::Region> out;
    for (const auto& b : kResults) {
        out.push_back(resultCaption(b));
        out.push_back(resultWell(b));
    }
    return out;
}

// Shop title bar, 640 x 80, centred at (W/2, H - 40); the coin sits at +100 and the gold
// count at +140 .. +300 from the centre.
void shopTitle(cairo_t* cr, double w, double h) {
    roundRect(cr, 2, 2, w - 4, h - 4, 18);
    linear(cr, 0, 0, 0, h, hex(0x2D4D8C), hex(0x182A52));
    fillAndOutline(cr, 4);
    drawTitle(cr, 120, h / 2, "SHOP", 180);
    drawWell(cr, w / 2 + 70, 18, 250, 52);
}

// Details panel, 620 x 200, centred at (W/2, H - 220): preview at the left, the price well,
// the description area and the buy button at the right.
void shopDetails(cairo_t* cr, double w, double h) {
    drawPanel(cr, w, h);
    roundRect(cr, 15, 38, 122, 124, 18);
    radial(cr, 76, 100, 80, hex(0x8FD3FF, 0.5), hex(0x0B1630, 0.6));
    fillAndOutline(cr, 3, hex(0x8FD3FF));
    // The price's digits start at x = 225 with their feet 80 px below the panel's top edge.
    caption(cr, "PRICE", 260, 40, 18);
    drawWell(cr, 212, 55, 100, 30);
    // The description is drawn over the open area right of the preview, so it has no box to miss.
}

// Goods panel, 600 x 330, centred at (W/2, H/2 - 45): eight slots, the goods in the first six.
// A slot's centre is its goods' grid point; the owned count starts at the point's x with its
// feet 45 below it, the bullet cell's "LV" and level 30 and 40 below, so each slot's well
// lies under the disc there.
artgen::Region goodsWell(int column, int row) {
    const double x = 85 + 142 * column, y = 82 + 138 * row;
    if (column == 0 && row == 0) return {"well 0", x - 26, y + 15, 74, 30};
    return {"well " + std::to_string(row * 4 + column), x - 10, y + 23, 66, 26};
}

void shopGoods(cairo_t* cr, double w, double h) {
    drawPanel(cr, w, h);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            const double x = 85 + 142 * c, y = 82 + 138 * r;
            roundRect(cr, x - 62, y - 60, 124, 122, 18);
            const bool used = r == 0 || c < 2;
            linear(cr, 0, y - 60, 0, y + 62, used ? hex(0x3A66B8) : hex(0x2A3550),
                   used ? hex(0x1B3268) : hex(0x1A2036));
            fillAndOutline(cr, 3, hex(0x0B1630));
            if (!used) continue;
            const artgen::Region well = goodsWell(c, r);
            drawWell(cr, well.x, well.y, well.w, well.h);
        }
}

// The highlight laid over the chosen goods' slot (124 x 122 with a 6 px glow around it).
void goodsSelected(cairo_t* cr, double w, double h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 20);
    setColor(cr, hex(0xFFE066, 0.18));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xFF9A00));
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xFFF3A0));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void choosePanel(cairo_t* cr, double w, double h) {
    drawPanel(cr, w, h);
    for (int i = 0; i < 3; ++i) {  // a rail under each slot row
        const double y = h / 2 - 5 + 210 * (i - 1);
        roundRect(cr, 24, y - 4, w - 48, 8, 4);
        setColor(cr, hex(0x8FD3FF, 0.25));
        cairo_fill(cr);
    }
}

void slotFrame(cairo_t* cr, double w, double h) {
    roundRect(cr, 5, 5, w - 10, h - 10, 24);
    setColor(cr, hex(0x0B1630, 0.35));
    cairo_fill_preserve(cr);
    setColor(cr, ink::outline);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    linear(cr, 0, 0, 0, h, hex(0xCFE8FF), hex(0x5C8FD6));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void selectedGlow(cairo_t* cr, double w, double h) {
    roundRect(cr, 2, 2, w - 4, h - 4, 28);
    radial(cr, w / 2, h / 2, w * 0.62, hex(0xFFE066, 0.75), hex(0xFF9A00, 0.85));
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 4, 28);
    setColor(cr, hex(0xFFF3A0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void gift(cairo_t* cr, double w, double h) {
    drawTitle(cr, w / 2, 40, "FREE GIFT!", 300);
    text(cr, "for your first flight", w / 2, 92, {24, ink::white, hex(0xCFE8FF), ink::outline, 3});
    const struct {
        double x;
        Rgb colour;
        const char* name;
    } items[] = {{w * 0.3, hex(0xE0402A), "NUKE x1"}, {w * 0.7, hex(0x18B0C8), "SPRINT x1"}};
    // The very badges of the HUD's item buttons and the shop's goods.
    for (int i = 0; i < 2; ++i) {
        const auto& it = items[i];
        glow(cr, it.x, 190, 80, hex(0xFFE066, 0.6));
        cairo_save(cr);
        cairo_translate(cr, it.x - 56, 190 - 56);
        drawGoodsBadge(cr, 112, 112, i);
        cairo_restore(cr);
        text(cr, it.name, it.x, 284, {26, ink::white, hex(0xFFE08A), ink::outline, 3.5});
    }
}

}  // namespace

void addScreens(artgen::Catalog& c) {
    c.frame(kUi1, "biaoti01.png", 540, 200, title);
    c.frame(kUi1, "Word_start.png", 540, 76, [](cairo_t* cr, double w, double h) {
        // It breathes down to a third of its opacity: a warm glow and white letters with a gold
        // rim keep it lit even then (a dark outline would only make it look switched off).
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, (w - 20) / 2, (h - 8) / 2);
        glow(cr, 0, 0, 1, hex(0xFFF4D6, 0.7));
        cairo_restore(cr);
        TextStyle t{h * 0.8, ink::white, hex(0xFFF6C8), hex(0xFF8A00), 4};
        t.display = true;
        text(cr, "TAP TO START", w / 2, h / 2, t, w - 110);
        fadeEdges(cr, w, h, 2);
    });
    c.frame(kUi2, "Word_boom.png", 300, 84,
            [](cairo_t* cr, double w, double h) { drawWord(cr, w, h, "NUKE!"); });
    c.frame(kUi2, "Word_fast.png", 300, 84,
            [](cairo_t* cr, double w, double h) { drawWord(cr, w, h, "SPRINT!"); });
    c.frame(kUi2, "Word_xi.png", 300, 84,
            [](cairo_t* cr, double w, double h) { drawWord(cr, w, h, "MAGNET!"); });
    c.frame(kUi2, "Word_strong.png", 360, 84,
            [](cairo_t* cr, double w, double h) { drawWord(cr, w, h, "DOUBLE FIRE!"); });

    // Settings: panel, icons (grey when off, the gold "on" icon is laid over it) and check box.
    // The icons stand 140 px and the boxes 265 px right of the panel's left edge, so the words
    // keep to the strip left of the icons.
    const std::vector<artgen::Region> switches = {{"MUSIC", 30, 210 - 35 - 20, 110, 40},
                                                  {"SOUND", 30, 210 + 25 - 20, 110, 40}};
    c.frame(kUi1, "sback.png", 460, 420, [switches](cairo_t* cr, double w, double h) {
         drawPanel(cr, w, h, "SETTINGS");
         for (const auto& r : switches) {
             TextStyle t{32, hex(0xCFE8FF), hex(0x9CC8FF), ink::outline, 3};
             t.display = true;
             text(cr, r.name, r.x + r.w / 2, r.y + r.h / 2, t, r.w);
         }
     }).regions = switches;
    c.frame(kUi1, "music_01.png", 56, 56, [](cairo_t* cr, double w, double h) { noteIcon(cr, w, h, false); });
    c.frame(kUi1, "music_02.png", 56, 56, [](cairo_t* cr, double w, double h) { noteIcon(cr, w, h, true); });
    c.frame(kUi1, "sound_01.png", 56, 56,
            [](cairo_t* cr, double w, double h) { speakerIcon(cr, w, h, false); });
    c.frame(kUi1, "sound_02.png", 56, 56,
            [](cairo_t* cr, double w, double h) { speakerIcon(cr, w, h, true); });
    c.frame(kUi1, "choose_01.png", 52, 52, checkBox);
    c.frame(kUi1, "choose_02.png", 56, 56, checkMark);

    c.frame(kUi1, "settlement01.png", kResultW, kResultH, settlement).regions = settlementRegions();
    c.frame(kUi1, "shop01.png", 640, 80, shopTitle);
    c.frame(kUi1, "shop02.png", 620, 200, shopDetails);
    c.frame(kUi1, "shop03.png", 600, 330, shopGoods).regions = {
        goodsWell(0, 0), goodsWell(1, 0), goodsWell(2, 0), goodsWell(3, 0), goodsWell(0, 1), goodsWell(1, 1)};
    c.frame(kUi1, "shop_select.png", 136, 134, goodsSelected);
    // Shown at 0.7 left of the level digits, which start 15 px right of its centre.
    c.frame(kUi1, "LV.png", 40, 32, [](cairo_t* cr, double w, double h) {
        text(cr, "LV", w / 2, h / 2, {26, ink::gold, hex(0xFF9A00), ink::outline, 3.5}, w - 2);
    });

    c.frame(kUi1, "ctitle.png", 440, 84,
            [](cairo_t* cr, double w, double h) { drawTitle(cr, w / 2, h / 2, "SELECT PLANE", w - 8); });
    c.frame(kUi1, "cback.png", 620, 720, choosePanel);
    c.frame(kUi1, "ckuang.png", 200, 190, slotFrame);
    c.frame(kUi1, "select_01.png", 212, 202, selectedGlow);
    c.frame(kUi1, "c_back.png", 380, 176,
            [](cairo_t* cr, double w, double h) { drawWell(cr, 4, 4, w - 8, h - 8); });

    // Centred on the screen: the buttons stand 50 px above and below its centre.
    c.frame(kUi2, "pback.png", 400, 400, [](cairo_t* cr, double w, double h) {
         drawPanel(cr, w, h);
         drawTitle(cr, w / 2, 44, "PAUSED", 240);
         // Under the buttons: what quitting costs (a quit battle credits nothing).
         roundRect(cr, 40, h - 96, w - 80, 62, 18);
         setColor(cr, hex(0x0B1630, 0.5));
         fillAndOutline(cr, 2, hex(0x6FA8FF, 0.6));
         caption(cr, "THE BATTLE WAITS FOR YOU", w / 2, h - 76, 20);
         text(cr, "quit now and this flight's gold is lost", w / 2, h - 52,
              {17, hex(0xFFE08A), ink::gold, ink::outline, 2.5}, w - 100);
     }).regions = {{"PAUSED", 80, 18, 240, 52}};
    c.frame(kUi2, "game_fuhuo01.png", 440, 340, [](cairo_t* cr, double w, double h) {
        drawPanel(cr, w, h, "REVIVE?");
        caption(cr, "tap the heart", w / 2, h - 42, 22);
        drawWell(cr, w / 2 - 160, h / 2 + 57 - 14, 320, 28);
    });
    c.frame(kUi2, "game_fuhuo02.png", 304, 18, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
        linear(cr, 0, 0, w, 0, hex(0xFF5A36), hex(0x5CFF7A));
        fillAndOutline(cr, 2);
        roundRect(cr, 6, 3, w - 12, 4, 2);
        setColor(cr, alpha(ink::white, 0.45));
        cairo_fill(cr);
    });

    c.file("UI/di.png", 520, 560, [](cairo_t* cr, double w, double h) { drawPanel(cr, w, h); });
    c.file("UI/pangbolibaomianfei.png", 440, 320, gift);
}

}  // namespace art
