// Every button of the screens, in a normal and a pressed state, with its word on it.
#include "Families.h"
#include "Widgets.h"

#include <cmath>

namespace art {
namespace {

const Rgb kBlue = hex(0x2F8CFF);
const Rgb kGreen = hex(0x2DBE5A);
const Rgb kOrange = hex(0xFF8A1E);
const Rgb kTeal = hex(0x16A9B8);
const Rgb kRed = hex(0xE0402A);

void pair(artgen::Catalog& c, const std::string& atlas, const std::string& stem, int w, int h, Rgb colour,
          const std::string& word) {
    for (int state = 1; state <= 2; ++state) {
        const bool pressed = state == 2;
        c.frame(atlas, stem + "0" + std::to_string(state) + ".png", w, h,
                [colour, word, pressed](cairo_t* cr, double w, double h) {
                    drawButton(cr, w, h, colour, word, pressed);
                });
    }
}

void pauseButton(cairo_t* cr, double w, double h, bool pressed) {
    const double lift = pressed ? 2 : 0;
    const Rgb c = pressed ? hex(0x1D5FB8) : hex(0x2F8CFF);
    cairo_arc(cr, w / 2, h / 2 + 2, w / 2 - 4, 0, 2 * M_PI);
    setColor(cr, darker(c, 0.6));
    fillAndOutline(cr, 3);
    cairo_arc(cr, w / 2, h / 2 - 1 + lift, w / 2 - 5, 0, 2 * M_PI);
    linear(cr, 0, 0, 0, h, lighter(c, 0.3), c);
    fillAndOutline(cr, 3);
    for (double x : {w * 0.36, w * 0.56}) {
        roundRect(cr, x, h * 0.3 + lift, w * 0.1, h * 0.38, 2);
        setColor(cr, ink::white);
        fillAndOutline(cr, 2);
    }
}

}  // namespace

void addButtons(artgen::Catalog& c) {
    const std::string ui1 = "UI/plane_01.plist", ui2 = "UI/plane_02.plist";
    pair(c, ui1, "s_jiku", 164, 80, kBlue, "HANGAR");
    pair(c, ui1, "b_shop", 136, 80, kOrange, "SHOP");  // fits at x = 70 and W - 70 on the results screen
    pair(c, ui1, "s_shezhi", 164, 80, kTeal, "SETTINGS");
    pair(c, ui1, "return_", 150, 66, kBlue, "BACK");
    pair(c, ui1, "b_shouye", 136, 80, kBlue, "HOME");
    // One picture starts the first battle and every later one.
    pair(c, ui1, "b_chongxinkaishi", 300, 100, kGreen, "FLY!");
    // At x = 550 it ends clear of the description, which may reach x = 485.
    pair(c, ui1, "b_goumai", 112, 72, kOrange, "BUY");
    pair(c, ui1, "c_xuanze", 280, 88, kGreen, "CONFIRM");
    pair(c, ui2, "button2_", 270, 84, kGreen, "CONTINUE");
    pair(c, ui2, "button1_", 270, 84, kRed, "QUIT");
    for (int state = 1; state <= 2; ++state)
        c.file("UI/queding0" + std::to_string(state) + ".png", 240, 84,
               [state](cairo_t* cr, double w, double h) {
                   drawButton(cr, w, h, kGreen, "GET IT!", state == 2);
               });

    // The shop's inactive third slot: a greyed button with a lock.
    c.frame(ui1, "b_dongjie.png", 136, 80, [](cairo_t* cr, double w, double h) {
        drawButton(cr, w, h, hex(0x7A8194), "", true);
        const double cx = w / 2, cy = h / 2;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - 6, 11, M_PI, 2 * M_PI);
        setColor(cr, hex(0x2B2F3A));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        roundRect(cr, cx - 17, cy - 6, 34, 26, 5);
        setColor(cr, hex(0xC9CED9));
        fillAndOutline(cr, 2.5);
    });

    for (int state = 1; state <= 2; ++state)
        c.frame(ui2, "b_zanting0" + std::to_string(state) + ".png", 72, 72,
                [state](cairo_t* cr, double w, double h) { pauseButton(cr, w, h, state == 2); });
}

}  // namespace art
