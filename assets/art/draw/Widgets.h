#pragma once
// Shared panel, button and word drawing for the screens and the HUD.
#include "Style.h"

#include <string>

namespace art {

/// A raised button carrying a word; the pressed state is darker and sits 3 px lower.
void drawButton(cairo_t* cr, double w, double h, Rgb colour, const std::string& word, bool pressed);
/// A framed panel with an optional title ribbon at its top.
void drawPanel(cairo_t* cr, double w, double h, const std::string& title = {});
/// The screens' one title style: the display face on a gold ribbon centred at (cx, cy).
void drawTitle(cairo_t* cr, double cx, double cy, const std::string& title, double maxWidth);
/// Goods disc centre above the picture's centre and radius, in goods pictures (88 px): the
/// count under it keeps clear of the disc.
inline constexpr double kGoodsRise = 10;
inline constexpr double kGoodsRadius = 31;
/// The badge of the nuke (goods 0) or the sprint item (1), as the HUD and the shop show it.
void drawGoodsBadge(cairo_t* cr, double w, double h, int goods);
/// A recessed well for numbers and text.
void drawWell(cairo_t* cr, double x, double y, double w, double h);
/// A notice word in bold gold letters with a heavy outline.
void drawWord(cairo_t* cr, double w, double h, const std::string& word, Rgb top = hex(0xFFF3A0),
              Rgb bottom = hex(0xFFA200));

}  // namespace art
