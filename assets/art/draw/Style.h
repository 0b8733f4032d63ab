#pragma once
// The shared look: palette, outlines, gradients and text. Every family draws through these
// so the whole game reads as one set.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgb hex(std::uint32_t rgb, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
inline Rgb alpha(Rgb c, double a) { return {c.r, c.g, c.b, a}; }

namespace ink {
inline const Rgb outline = hex(0x141826);
inline const Rgb white = hex(0xFFFFFF);
inline const Rgb gold = hex(0xFFC928);
inline const Rgb goldDark = hex(0xB86E00);
inline const Rgb sky = hex(0x39B6FF);
inline const Rgb hostile = hex(0xE0402A);
}  // namespace ink

using Pt = std::pair<double, double>;

void setColor(cairo_t* cr, Rgb c);
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c0, Rgb c1);
void linear3(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c0, Rgb c1, Rgb c2);
void radial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, const std::vector<Pt>& pts);
/// A left-right symmetric outline about x = cx from the right half (top to bottom).
void mirrored(cairo_t* cr, double cx, const std::vector<Pt>& rightHalf);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDeg = 0);

/// Fills the current path with the current source, then strokes it in the outline ink.
void fillAndOutline(cairo_t* cr, double width, Rgb outline = ink::outline);
/// Soft round glow, fully transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c);

/// Fades what is drawn so far to transparent over `margin` pixels at every edge: soft
/// pictures must not show their rectangle where they lie over the sea.
void fadeEdges(cairo_t* cr, double w, double h, double margin);

struct TextStyle {
    double size = 32;
    Rgb fill = ink::white;
    Rgb fill2 = ink::white;  // bottom of the vertical gradient
    Rgb outline = ink::outline;
    double outlineWidth = 4;
    bool bold = true;
    bool display = false;  // the display face (titles and big buttons) instead of the sans
};
/// Centred text; shrinks to fit maxWidth when given.
void text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle style, double maxWidth = 0);
double textWidth(cairo_t* cr, const std::string& s, double size, bool bold = true, bool display = false);

/// Loads the display face from its font file; false when the file is not a usable font.
bool loadDisplayFont(const std::string& path);
/// Frees the display face (before cairo's static data is reset).
void releaseDisplayFont();

/// The one title style of the screens: display face, white to ice blue, dark navy outline.
TextStyle titleStyle(double size);

/// Deterministic generator for scattered details (fixed seeds keep the tree reproducible).
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed * 2654435761u + 1) {}
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double uniform(double a, double b) { return a + (b - a) * (next() % 100000) / 100000.0; }

private:
    std::uint32_t s_;
};

}  // namespace art
