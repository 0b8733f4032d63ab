#include "ContactSheet.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

constexpr int kColumns = 8;
constexpr int kCellW = 210;
constexpr int kCellH = 200;
constexpr int kBox = 170;  // the picture fits in kBox x kBox
constexpr int kHeader = 40;

void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            const double v = ((i + j) % 2) ? 0.36 : 0.44;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

bool writeContactSheet(const Catalog& catalog, const std::string& path, std::string& error) {
    const auto& pics = catalog.pictures();
    const int rows = static_cast<int>((pics.size() + kColumns - 1) / kColumns);
    Canvas sheet(kColumns * kCellW, kHeader + rows * kCellH, CAIRO_FORMAT_RGB24);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.12, 0.13, 0.16);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 12, 28);
    cairo_show_text(
        cr, ("Skyrend art: " + std::to_string(pics.size()) + " pictures (name [atlas] w x h)").c_str());

    for (std::size_t i = 0; i < pics.size(); ++i) {
        const Picture& p = pics[i];
        const double cx = static_cast<double>(i % kColumns) * kCellW;
        const double cy = kHeader + static_cast<double>(i / kColumns) * kCellH;
        const double s =
            std::min({1.0, static_cast<double>(kBox) / p.width, static_cast<double>(kBox - 20) / p.height});
        const double w = p.width * s, h = p.height * s;
        const double ox = cx + (kCellW - w) / 2, oy = cy + 4 + (kBox - 20 - h) / 2;
        checker(cr, ox, oy, w, h);

        Canvas pic(p.width, p.height);
        p.draw(pic.cr(), p.width, p.height);
        cairo_surface_flush(pic.surface());
        cairo_save(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);

        cairo_set_font_size(cr, 12);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        std::string label = p.name;
        cairo_move_to(cr, cx + 6, cy + kBox + 2);
        cairo_show_text(cr, label.c_str());
        std::string sub = (p.atlas.empty() ? std::string("file") : p.atlas) + "  " + std::to_string(p.width) +
                          "x" + std::to_string(p.height);
        cairo_set_source_rgb(cr, 0.65, 0.7, 0.8);
        cairo_move_to(cr, cx + 6, cy + kBox + 18);
        cairo_show_text(cr, sub.c_str());
    }
    if (!sheet.ok()) {
        error = path + ": cairo failed while drawing the contact sheet";
        return false;
    }
    return sheet.writePng(path, error);
}

}  // namespace artgen
