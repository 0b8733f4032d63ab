/*
 * Builds the shared drawing vocabulary on top of cairo: colours, gradients, closed shapes, fades
 * and outlined text. The shape functions only add a path and the gradient functions only set the
 * source, so a caller sets a shape and a source in either order and then fills, usually through
 * fillAndOutline. Text goes through selectFont for both measuring and drawing, so the two agree on
 * size and face. The one piece of shared state is the display face, which is loaded once from a
 * font file and replaced by a sans face whenever it is absent.
 */
#include "Style.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

namespace art {

// Bits above the low 24 are ignored, so opacity comes only from the second argument. For 0xFFC928
// the channels are 255, 201 and 40, giving about 1.0, 0.788 and 0.157.
Rgb hex(std::uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}

// Opacity is blended along with the colour, which is why lighter and darker pass the colour's own
// alpha as the target. t is not clamped: 0 gives a, 1 gives b, and values outside that range
// extrapolate.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c0, Rgb c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    // The context takes its own reference to the pattern, so destroying ours right after does not
    // invalidate the source.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// The middle colour sits exactly halfway between the two points.
void linear3(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c0, Rgb c1, Rgb c2) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c1.r, c1.g, c1.b, c1.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c2.r, c2.g, c2.b, c2.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void radial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that the corner arcs cannot overlap. A 40 by 10
    // box asked for radius 20 gets 5 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    // Starts a fresh sub-path, otherwise cairo would draw a line from the previous current point
    // to the first arc. The arcs then run clockwise from the top right, and cairo joins them with
    // the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Pt>& pts) {
    cairo_new_sub_path(cr);
    for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
}

// Walks down the right half, then back up the same points reflected about cx. With cx 50, the
// points (0,0) and (10,5) become (50,0), (60,5), (40,5), (50,0). The x values are offsets from the
// axis, while y is absolute.
void mirrored(cairo_t* cr, double cx, const std::vector<Pt>& rightHalf) {
    cairo_new_sub_path(cr);
    for (const auto& [x, y] : rightHalf) cairo_line_to(cr, cx + x, y);
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it)
        cairo_line_to(cr, cx - it->first, it->second);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDeg) {
    cairo_new_sub_path(cr);
    // Angle 0 points right in cairo, so a quarter turn is taken off to make the first tip point up
    // when turnDeg is 0.
    const double turn = turnDeg * M_PI / 180 - M_PI / 2;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate at half the tip spacing: 5 points give 10 vertices, 36
        // degrees apart.
        const double a = turn + i * M_PI / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void fillAndOutline(cairo_t* cr, double width, Rgb outline) {
    // Keeps the path for the stroke that follows. The stroke then consumes it, and the outline
    // colour is left as the current source.
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    // The outer stop keeps the same colour at zero alpha, so the glow thins out without shifting
    // towards black.
    radial(cr, cx, cy, r, c, alpha(c, 0));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void fadeEdges(cairo_t* cr, double w, double h, double margin) {
    cairo_save(cr);
    // DEST_IN multiplies what is already drawn by the source's alpha, so only the alpha of the
    // stops matters. The two passes multiply together and corners fade along both axes. The save
    // and restore pair keeps this operator from leaking into later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    for (int axis = 0; axis < 2; ++axis) {
        const double len = axis == 0 ? w : h;
        // Gradient stops are fractions of the length. For a length of 200 and a margin of 20, m is
        // 0.1 and edge 0.005, so opacity is 0 up to pixel 1 and full from pixel 21.
        const double m = std::min(margin, len / 2) / len;
        cairo_pattern_t* p =
            axis == 0 ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
        // The outermost pixel row is centred half a pixel in: make it fully clear too.
        const double edge = 1.0 / len;
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, edge, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, edge + m, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 1 - edge - m, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 1 - edge, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
}

namespace {
// Owned reference, held until releaseDisplayFont. Null means that selectFont uses the sans.
cairo_font_face_t* displayFace = nullptr;
}

bool loadDisplayFont(const std::string& path) {
    // The old face goes first, so after a failed load no display face remains and text falls back
    // to the sans.
    releaseDisplayFont();
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern) return false;
    FcPatternDel(pattern, FC_FILE);  // keep only what names the face...
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));  // ...and this file
    displayFace = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // Cairo reports failure through an error object and not a null pointer. Releasing it resets
    // displayFace to null, so selectFont never picks a broken face.
    if (cairo_font_face_status(displayFace) != CAIRO_STATUS_SUCCESS) {
        releaseDisplayFont();
        return false;
    }
    return true;
}

void releaseDisplayFont() {
    if (displayFace) cairo_font_face_destroy(displayFace);
    displayFace = nullptr;
}

TextStyle titleStyle(double size) {
    TextStyle t{size, ink::white, hex(0xDDF1FF), hex(0x0E1A3A), size * 0.06};
    t.display = true;
    return t;
}

// The bold flag counts only for the sans; the display face is used as loaded. Both text and
// textWidth must come through here, or the 1.05 size factor would make measured and drawn widths
// differ.
static void selectFont(cairo_t* cr, double size, bool bold, bool display) {
    if (display && displayFace) {
        cairo_set_font_face(cr, displayFace);
        // Its capitals are a little shorter than the sans's for the same em.
        cairo_set_font_size(cr, size * 1.05);
        return;
    }
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Returns the advance, which includes the side spacing of the letters, and leaves the chosen font
// set on the context.
double textWidth(cairo_t* cr, const std::string& s, double size, bool bold, bool display) {
    selectFont(cr, size, bold, display);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle st, double maxWidth) {
    if (maxWidth > 0) {
        const double w = textWidth(cr, s, st.size, st.bold, st.display) + st.outlineWidth;
        // Scales the size in proportion to the overshoot: size 40 measuring 300 against a limit of
        // 240 becomes 32. The style was passed by value, so the caller's copy keeps its size.
        if (w > maxWidth) st.size *= maxWidth / w;
    }
    cairo_save(cr);
    selectFont(cr, st.size, st.bold, st.display);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Centre on the cap height so words sit in the middle of their buttons.
    const double x = cx - e.x_advance / 2;
    const double y = cy + st.size * 0.36;
    // cairo_save does not cover the path, so any leftover shape is dropped here to keep it from
    // being stroked and filled with the letters.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (st.outlineWidth > 0) {
        setColor(cr, st.outline);
        // A stroke is centred on the letter's edge and the fill then covers its inner half, so
        // doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // Runs from 0.75 em above the baseline down to it, so capitals span the whole gradient while
    // descenders keep the bottom colour.
    linear(cr, 0, y - st.size * 0.75, 0, y, st.fill, st.fill2);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
