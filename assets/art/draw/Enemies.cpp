// Hostile craft, all nose down, in warm reds and oranges against the player's cool colours.
// Small craft have fixed hit radii (30, the leader 35); heavy craft and bosses use half their
// picture's width, so those pictures are sized to their hit circle (see docs/ASSETS.md).
#include "Craft.h"
#include "Families.h"

#include <cmath>

namespace art {
namespace {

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
  k.engineY = 0.95;
  k.noseDown = true;
  k.guns = std::move(guns);
  return k;
}

struct Spec {
  int id, w, h;
  CraftLook look;
};

std::vector<Spec> smallCraft() {
  return {
      {10021, 70, 64,
       hostile({{0, 0}, {0.08, 0.2}, {0.5, 0.5}, {0.46, 0.66}, {0.12, 0.62}, {0.16, 0.95}, {0, 0.88}},
               {{0.14, 0.36}, {0.44, 0.53}, {0.42, 0.6}, {0.14, 0.52}}, 0xD93A2B, 0xFFB347, 0.36, {0.0})},
      {10022, 70, 62,
       hostile({{0, 0.05}, {0.12, 0.12}, {0.5, 0.2}, {0.42, 0.45}, {0.5, 0.7}, {0.2, 0.62}, {0.14, 0.96}, {0, 0.9}},
               {{0.16, 0.2}, {0.44, 0.24}, {0.38, 0.42}}, 0xF06A1E, 0x5C1A10, 0.3, {0.1})},
      {10023, 86, 78,  // the leader: also drawn as the third small-craft look
       hostile({{0, 0}, {0.07, 0.14}, {0.14, 0.3}, {0.5, 0.42}, {0.5, 0.56}, {0.18, 0.6}, {0.3, 0.86}, {0.3, 0.98},
                {0.06, 0.92}, {0, 0.96}},
               {{0.18, 0.36}, {0.47, 0.46}, {0.47, 0.52}, {0.2, 0.52}}, 0xB0182E, 0xFFC928, 0.28, {0.08},
               {{0.36, 0.34}})},
      {10024, 72, 66,
       hostile({{0, 0.1}, {0.1, 0.02}, {0.24, 0.0}, {0.28, 0.3}, {0.5, 0.46}, {0.5, 0.58}, {0.28, 0.6}, {0.26, 0.96},
                {0.12, 0.86}, {0, 0.84}},
               {{0.3, 0.42}, {0.46, 0.5}, {0.46, 0.55}, {0.3, 0.55}}, 0x8E2B3A, 0xFF7A59, 0.4, {0.19})},
  };
}

std::vector<Spec> heavyCraft() {
  return {
      {10025, 150, 130,
       hostile({{0, 0}, {0.1, 0.06}, {0.16, 0.22}, {0.5, 0.36}, {0.5, 0.6}, {0.2, 0.64}, {0.22, 0.94}, {0, 0.9}},
               {{0.2, 0.34}, {0.46, 0.42}, {0.46, 0.54}, {0.2, 0.54}}, 0xC23B22, 0xFFD166, 0.26, {0.12, 0.32},
               {{0.36, 0.3}})},
      {10026, 160, 140,
       hostile({{0, 0.04}, {0.16, 0.0}, {0.24, 0.14}, {0.5, 0.18}, {0.44, 0.5}, {0.5, 0.72}, {0.24, 0.7}, {0.18, 0.96},
                {0, 0.92}},
               {{0.26, 0.2}, {0.44, 0.24}, {0.4, 0.46}, {0.26, 0.44}}, 0x7A1F2B, 0xFF8C42, 0.3, {0.1, 0.3},
               {{0.12, 0.04}})},
      {10027, 170, 130,
       hostile({{0, 0}, {0.08, 0.1}, {0.12, 0.3}, {0.5, 0.44}, {0.5, 0.54}, {0.3, 0.56}, {0.3, 0.8}, {0.14, 0.8},
                {0.12, 0.96}, {0, 0.94}},
               {{0.14, 0.32}, {0.46, 0.46}, {0.46, 0.52}, {0.14, 0.48}}, 0xE0642A, 0x3A1410, 0.22, {0.22},
               {{0.44, 0.4}})},
      {10028, 144, 150,
       hostile({{0, 0}, {0.2, 0.04}, {0.32, 0.2}, {0.5, 0.3}, {0.5, 0.56}, {0.34, 0.62}, {0.34, 0.86}, {0.18, 0.98},
                {0, 0.96}},
               {{0.2, 0.2}, {0.3, 0.26}, {0.3, 0.7}, {0.2, 0.76}}, 0x9C2E6E, 0xFFB3D1, 0.2, {0.1, 0.26})},
      {10029, 176, 136,
       hostile({{0, 0.02}, {0.06, 0.0}, {0.12, 0.2}, {0.5, 0.26}, {0.48, 0.36}, {0.16, 0.46}, {0.18, 0.6}, {0.42, 0.72},
                {0.42, 0.8}, {0.14, 0.84}, {0.1, 0.98}, {0, 0.96}},
               {{0.14, 0.24}, {0.48, 0.28}, {0.47, 0.33}, {0.16, 0.4}}, 0xB8461B, 0xFFE08A, 0.3, {0.06, 0.34},
               {{0.24, 0.16}})},
      {10030, 156, 144,
       hostile({{0, 0}, {0.14, 0.08}, {0.18, 0.3}, {0.46, 0.3}, {0.5, 0.42}, {0.46, 0.66}, {0.24, 0.72}, {0.2, 0.96},
                {0, 1.0}},
               {{0.2, 0.34}, {0.44, 0.34}, {0.46, 0.44}, {0.42, 0.6}, {0.22, 0.64}}, 0x5E2430, 0xE84A3C, 0.24,
               {0.12, 0.3}, {{0.32, 0.26}, {0.08, 0.04}})},
      {10031, 180, 150,
       hostile({{0, 0}, {0.1, 0.04}, {0.14, 0.16}, {0.5, 0.3}, {0.5, 0.42}, {0.36, 0.46}, {0.44, 0.66}, {0.44, 0.74},
                {0.2, 0.74}, {0.18, 0.96}, {0, 0.92}},
               {{0.16, 0.2}, {0.46, 0.34}, {0.46, 0.38}, {0.18, 0.34}}, 0xD9302E, 0x2B2F3A, 0.22, {0.12, 0.3, 0.4},
               {{0.3, 0.22}, {0.42, 0.28}})},
  };
}

std::vector<Spec> bosses() {
  return {
      {10033, 170, 150,
       hostile({{0, 0}, {0.12, 0.04}, {0.2, 0.16}, {0.5, 0.22}, {0.5, 0.44}, {0.32, 0.5}, {0.36, 0.7}, {0.24, 0.9},
                {0.1, 0.86}, {0, 1.0}},
               {{0.22, 0.22}, {0.46, 0.26}, {0.46, 0.4}, {0.3, 0.44}, {0.24, 0.36}}, 0x8A1C1C, 0xFFC928, 0.34,
               {0.1, 0.22, 0.3}, {{0.3, 0.16}, {0.42, 0.2}, {0.06, 0.02}})},
      {10034, 184, 156,
       hostile({{0, 0.06}, {0.08, 0.0}, {0.2, 0.02}, {0.24, 0.2}, {0.5, 0.3}, {0.5, 0.5}, {0.28, 0.56}, {0.3, 0.82},
                {0.16, 0.98}, {0, 0.9}},
               {{0.26, 0.26}, {0.47, 0.34}, {0.47, 0.46}, {0.3, 0.5}}, 0x4A1E5C, 0xFF5E8A, 0.3, {0.08, 0.2},
               {{0.22, 0.0}, {0.4, 0.26}})},
      {10035, 196, 160,
       hostile({{0, 0}, {0.16, 0.06}, {0.22, 0.24}, {0.5, 0.16}, {0.5, 0.3}, {0.34, 0.44}, {0.5, 0.6}, {0.5, 0.72},
                {0.26, 0.72}, {0.2, 0.96}, {0, 0.92}},
               {{0.26, 0.26}, {0.46, 0.2}, {0.46, 0.28}, {0.32, 0.4}}, 0xC0501A, 0x2A1A14, 0.24, {0.1, 0.34},
               {{0.44, 0.12}, {0.44, 0.56}, {0.12, 0.02}})},
      {10036, 200, 170,
       hostile({{0, 0}, {0.1, 0.02}, {0.16, 0.12}, {0.34, 0.14}, {0.5, 0.3}, {0.5, 0.52}, {0.4, 0.58}, {0.3, 0.9},
                {0.12, 0.98}, {0, 0.94}},
               {{0.2, 0.2}, {0.34, 0.2}, {0.46, 0.32}, {0.46, 0.48}, {0.24, 0.5}}, 0x2E1A1E, 0xFF3B30, 0.3,
               {0.08, 0.2, 0.32}, {{0.2, 0.06}, {0.36, 0.16}, {0.46, 0.3}})},
  };
}

// Bosses carry an armoured plate and a glowing core so they read as the strongest thing on screen.
void drawBoss(cairo_t* cr, double w, double h, const CraftLook& look) {
  drawCraft(cr, w, h, look);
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
    const CraftLook look = s.look;
    c.file("role/" + std::to_string(s.id) + ".png", s.w, s.h,
           [look](cairo_t* cr, double w, double h) { drawCraft(cr, w, h, look); });
  }
  for (const auto& s : heavyCraft()) {
    const CraftLook look = s.look;
    c.file("role/" + std::to_string(s.id) + ".png", s.w, s.h,
           [look](cairo_t* cr, double w, double h) { drawCraft(cr, w, h, look); });
  }
  for (const auto& s : bosses()) {
    const CraftLook look = s.look;
    c.file("role/" + std::to_string(s.id) + ".png", s.w, s.h,
           [look](cairo_t* cr, double w, double h) { drawBoss(cr, w, h, look); });
  }
}

}  // namespace art
