// Engine trails, the magnet ring, the meteorite warning, and the armature effects with their
// frame pictures under Item/fx/. Effects are short (a third of a second for blasts) because
// the game removes them 0.3 s after it adds them.
#include "Families.h"
#include "Style.h"

#include <cmath>
#include <cstdio>

namespace art {
namespace {

// Both the picture files and the armature frames take their names from here, so the two agree as
// long as stem and index do. The index is padded to two digits: ("30031", 4) gives
// Item/fx/30031_04.png.
std::string fx(const std::string& stem, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Item/fx/%s_%02d.png", stem.c_str(), i);
    return buf;
}

// A flame pointing down the picture, flickering with the phase.
void flameDown(cairo_t* cr, double w, double h, Rgb outer, Rgb inner, double phase) {
    // The length swings between half and the full height. With h = 64, phase 0 gives 48 and phase
    // 1 about 62.
    const double len = h * (0.75 + 0.25 * std::sin(phase * 2.1));
    const double cx = w / 2;
    for (int layer = 0; layer < 3; ++layer) {
        // The three layers shrink to 1, 0.7 and 0.4 of the flame, so the inner colour ends up as a
        // short core on top of the two outer ones.
        const double f = 1.0 - layer * 0.3;
        // cairo_move_to adds to whatever path is pending, so the old one is dropped first.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w * 0.42 * f, 2);
        cairo_curve_to(cr, cx - w * 0.4 * f, len * 0.5 * f, cx - w * 0.1, len * 0.8 * f, cx, len * f);
        cairo_curve_to(cr, cx + w * 0.1, len * 0.8 * f, cx + w * 0.4 * f, len * 0.5 * f, cx + w * 0.42 * f,
                       2);
        cairo_close_path(cr);
        const Rgb c = layer == 0 ? alpha(outer, 0.7) : layer == 1 ? outer : inner;
        // The fade ends at this layer's own tip, so no layer shows a hard point.
        linear(cr, 0, 0, 0, len * f, c, alpha(c, 0.0));
        cairo_fill(cr);
    }
}

void blastFrame(cairo_t* cr, double w, double h, int i, int n) {
    // Runs from 1/n to exactly 1. Both rings are multiplied by 1 - t, so they have vanished in the
    // last frame and just the two glows remain.
    const double t = (i + 1.0) / n;
    const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
    glow(cr, cx, cy, r * (0.5 + 0.5 * t), hex(0xFFF2B0, 1.0 - t * 0.5));
    // Subtracting from 1.2 rather than 1 keeps the radius above zero at t = 1, where it is a tenth
    // of r.
    glow(cr, cx, cy, r * 0.5 * (1.2 - t), hex(0xFFFFFF, 1.0 - t * 0.8));
    // Stops at 0.98 of r to stay within the picture: at 256 pixels wide r is 126, and the ring
    // goes from about 42 in the first of six frames to 123 in the last.
    cairo_arc(cr, cx, cy, r * (0.2 + 0.78 * t), 0, 2 * M_PI);
    setColor(cr, hex(0xFFFFFF, 0.9 * (1 - t)));
    cairo_set_line_width(cr, 6 + 10 * (1 - t));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * (0.1 + 0.6 * t), 0, 2 * M_PI);
    setColor(cr, hex(0x8FD3FF, 0.8 * (1 - t)));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void explosionFrame(cairo_t* cr, double w, double h, int i, int n) {
    const double t = (i + 1.0) / n;
    const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
    // Every frame must draw the same count of random numbers in the same order. A new rng call in
    // the loop, or one that depends on t, would move the puffs or make them jump between frames.
    Rng rng(7);  // the same puffs in every frame, growing and cooling
    glow(cr, cx, cy, r * (0.4 + 0.6 * t), hex(0xFFD060, 0.95 * (1 - t * 0.6)));
    for (int k = 0; k < 9; ++k) {
        const double a = rng.uniform(0, 2 * M_PI), d = rng.uniform(0.1, 0.55) * r * (0.4 + t);
        const double pr = rng.uniform(0.18, 0.32) * r * (0.5 + t * 0.7);
        const double px = cx + std::cos(a) * d, py = cy + std::sin(a) * d;
        // The hot colour reaches its end at t of about 0.77, ahead of the cool rim, which goes on
        // darkening to the last frame.
        const Rgb hot = mix(hex(0xFFF0A0), hex(0xFF5A1E), std::min(1.0, t * 1.3));
        const Rgb cool = mix(hex(0xFF7A1E), hex(0x3A2A2A), t);
        cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
        radial(cr, px, py, pr, alpha(hot, 1 - t * 0.4), alpha(cool, 0.95 - t * 0.7));
        cairo_fill(cr);
    }
    // With seven frames the flash shows in the first four (t up to 4/7) and the sparks start in
    // the third (3/7), so they overlap for two frames.
    if (t < 0.6) glow(cr, cx, cy, r * 0.45 * (1 - t), hex(0xFFFFFF, 1.0));  // the flash
    if (t > 0.3)                                                            // sparks flying out
        for (int k = 0; k < 10; ++k) {
            // Sparks sit at fixed angles 36 degrees apart and move straight outwards with t. Their
            // alpha is 1 - t, so they are gone in the last frame.
            const double a = k * 2 * M_PI / 10 + 0.3, d = r * t * 0.95;
            cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 3, 0, 2 * M_PI);
            setColor(cr, hex(0xFFE066, 1 - t));
            cairo_fill(cr);
        }
}

void auraFrame(cairo_t* cr, double w, double h, int i) {
    const double cx = w / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.45);
    // The rings are stroked while this stretch is in force, so their lines are also 1.3 times
    // thicker at top and bottom.
    cairo_scale(cr, 1.0, 1.3);
    for (int k = 0; k < 2; ++k) {
        // The two rings swap between 0.36 and 0.40 of the width on alternate frames, which makes
        // them pulse. An even number of frames is needed for the loop to join up.
        cairo_arc(cr, 0, 0, w * (0.36 + 0.04 * ((i + k) % 2)), 0, 2 * M_PI);
        setColor(cr, hex(0x7FE3FF, 0.5 - k * 0.2));
        cairo_set_line_width(cr, 5 - k * 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    glow(cr, cx, h * 0.45, w * 0.45, hex(0x39B6FF, 0.35));
    for (int k = 0; k < 5; ++k) {  // speed streaks behind the plane
        const double x = cx + (k - 2) * w * 0.14;
        // The streak's top steps through 0, 8, 16 and 24 pixels, and k staggers the five streaks.
        // The cycle of four equals the number of frames registered in addEffects, so the loop has
        // no jump.
        const double off = ((i + k) % 4) * 8.0;
        linear(cr, 0, h * 0.55 + off, 0, h - 4, hex(0xFFFFFF, 0.8), hex(0xFFFFFF, 0.0));
        // What is added to the top is taken from the height, so the lower end stays at 0.95 of h.
        roundRect(cr, x - 2, h * 0.55 + off, 4, h * 0.4 - off, 2);
        cairo_fill(cr);
    }
}

void meteorFrame(cairo_t* cr, double w, double h, int i) {
    const double cx = w / 2, cy = h * 0.62, r = w * 0.3;
    // Fire trail streams up behind the falling rock.
    cairo_save(cr);
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    // After the flip a flame point at height Y lands at cy - Y in the picture. The flame's wide
    // base therefore starts at the rock's centre, where the rock drawn next hides it.
    cairo_translate(cr, cx - w * 0.35, h - cy);
    flameDown(cr, w * 0.7, h * 0.7, hex(0xFF5A1E), hex(0xFFE066), i * 1.7);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rock turns 22.5 degrees a frame about its own centre.
    cairo_rotate(cr, i * M_PI / 8);
    // The fixed seed gives the same lumps in each frame, so the rock seems to spin rather than
    // change shape.
    Rng rng(11);
    cairo_new_path(cr);
    for (int k = 0; k < 11; ++k) {
        const double a = k * 2 * M_PI / 11, d = r * rng.uniform(0.82, 1.0);
        // On an empty path the first cairo_line_to acts as a move, so no separate starting point
        // is needed.
        cairo_line_to(cr, std::cos(a) * d, std::sin(a) * d);
    }
    cairo_close_path(cr);
    radial(cr, -r * 0.3, -r * 0.3, r * 1.4, hex(0xB07A5A), hex(0x3A2418));
    fillAndOutline(cr, 3);
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, rng.uniform(-0.5, 0.5) * r, rng.uniform(-0.5, 0.5) * r, r * 0.16, 0, 2 * M_PI);
        setColor(cr, hex(0x2A1A10, 0.7));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    glow(cr, cx, cy + r * 0.6, r * 0.8, hex(0xFF8A3D, 0.4));
}

void pointerFrame(cairo_t* cr, double w, double h, int i) {
    const double tipX = w * 0.3, tipY = h * 0.22;
    // Ring radii are 10, 19 and 28 for the three frames, fading from 0.9 to 0.5 as they widen.
    const double ring = 10 + i * 9;
    cairo_arc(cr, tipX, tipY, ring, 0, 2 * M_PI);
    setColor(cr, hex(0xFFFFFF, 0.9 - i * 0.2));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // In the middle frame the hand shifts 4 pixels down and right while the ring stays centred on
    // the tap point.
    const double press = (i == 1) ? 4 : 0;
    cairo_save(cr);
    cairo_translate(cr, tipX + press, tipY + press);
    // A pointing hand: finger up-left, palm below right.
    cairo_new_path(cr);
    // The hand is in fixed pixels measured from the fingertip and does not follow w and h. It
    // reaches 50 to the right and 84 down, which fits the 110 x 130 picture it is registered with.
    cairo_move_to(cr, -6, 0);
    cairo_curve_to(cr, -6, -8, 6, -8, 6, 0);
    cairo_line_to(cr, 8, 30);
    cairo_curve_to(cr, 22, 26, 36, 30, 44, 40);
    cairo_curve_to(cr, 50, 56, 46, 74, 34, 82);
    cairo_line_to(cr, 8, 84);
    cairo_curve_to(cr, -6, 72, -16, 60, -22, 46);
    cairo_curve_to(cr, -24, 38, -16, 36, -10, 42);
    cairo_close_path(cr);
    linear(cr, 0, -10, 0, 84, hex(0xFFFFFF), hex(0xFFE0C2));
    fillAndOutline(cr, 3.5);
    cairo_restore(cr);
}

// A slanted streak of light that fades out along its length as well as across it, so where
// it passes beside the logo it reads as a glint in the air, not as a grey card.
void sweepFrame(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.3);
    cairo_scale(cr, w * 0.3, h * 0.44);
    // Defined on the unit circle. The scale above stretches it into a long ellipse, so one radial
    // fade serves both the length and the width.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so giving up ours here is enough to
    // avoid a leak.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    fadeEdges(cr, w, h, 10);
}

void glowRays(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 1;
    glow(cr, cx, cy, r, hex(0xFFE066, 0.75));
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        cairo_move_to(cr, cx, cy);
        // cairo_arc joins the centre to the start of the arc with a line, and closing the path
        // completes the wedge. The eight wedges are then filled in one go.
        cairo_arc(cr, cx, cy, r, a - 0.12, a + 0.12);
        cairo_close_path(cr);
    }
    radial(cr, cx, cy, r, hex(0xFFFFFF, 0.8), hex(0xFFFFFF, 0));
    cairo_fill(cr);
}

artgen::Movement sequence(const std::string& name, const std::string& stem, int n, double duration,
                          bool loop) {
    artgen::Movement m{name, loop, 0.0, {}};
    // Names frames 0 to n - 1, so n must match the number of pictures registered for the stem.
    for (int i = 0; i < n; ++i) m.frames.push_back({fx(stem, i), duration});
    return m;
}

}  // namespace

void addEffects(artgen::Catalog& c) {
    // Player trails: five flickering frames per plane, in the plane's engine colour.
    const std::uint32_t trailColours[3][2] = {
        {0x39B6FF, 0xE6FBFF}, {0x2DE0A0, 0xF0FFE6}, {0xB05CFF, 0xFFE6FF}};
    for (int plane = 0; plane < 3; ++plane)
        for (int f = 0; f < 5; ++f) {
            char name[40];
            // Numbers run on across the planes: 1 to 5, 6 to 10 and 11 to 15.
            std::snprintf(name, sizeof name, "Item/WYAN%05d.png", plane * 5 + f + 1);
            const Rgb outer = hex(trailColours[plane][0]), inner = hex(trailColours[plane][1]);
            c.file(name, 34, 64, [outer, inner, f](cairo_t* cr, double w, double h) {
                flameDown(cr, w, h, outer, inner, f);
            });
        }
    // Menu plane's flame, pointing right from the tail.
    for (int f = 0; f < 5; ++f) {
        char name[40];
        std::snprintf(name, sizeof name, "Item/ZYWY%05d.png", f + 1);
        c.file(name, 130, 44, [f](cairo_t* cr, double w, double h) {
            cairo_save(cr);
            cairo_translate(cr, 0, h);
            // Together with the shift this sends a flame point (X, Y) to (Y, h - X): down becomes
            // right and the base lies on the left edge. That is why w and h are swapped in the
            // call below.
            cairo_rotate(cr, -M_PI / 2);
            flameDown(cr, h, w, hex(0x39B6FF), hex(0xE6FBFF), f);
            cairo_restore(cr);
        });
    }

    c.frame("UI/plane_02.plist", "blast_nova_spell32_00000.png", 200, 200,
            [](cairo_t* cr, double w, double h) {
                const double cx = w / 2, cy = h / 2;
                glow(cr, cx, cy, w / 2 - 1, hex(0x39B6FF, 0.35));
                for (int k = 0; k < 3; ++k) {
                    // Radii 94, 78 and 62 in the 200 pixel picture, thinner and fainter inwards.
                    // The stars below sit on the outermost ring.
                    cairo_arc(cr, cx, cy, w / 2 - 6 - k * 16, 0, 2 * M_PI);
                    setColor(cr, hex(0x9BF3FF, 0.85 - k * 0.25));
                    cairo_set_line_width(cr, 4 - k);
                    cairo_stroke(cr);
                }
                for (int k = 0; k < 12; ++k) {
                    const double a = k * M_PI / 6;
                    star(cr, cx + std::cos(a) * (w / 2 - 6), cy + std::sin(a) * (w / 2 - 6), 7, 2, 4);
                    setColor(cr, ink::white);
                    cairo_fill(cr);
                }
            });
    // Warning band: one lane wide (128 at 640), stretched by the game to the screen's height.
    c.frame("UI/plane_02.plist", "game_yunshi01.png", 124, 96, [](cairo_t* cr, double w, double h) {
        // Colour changes across the band but not along it, and the edge lines run its full height,
        // so stretching it vertically does not distort it.
        linear3(cr, 0, 0, w, 0, hex(0xFF2A1A, 0.65), hex(0xFF2A1A, 0.22), hex(0xFF2A1A, 0.65));
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        for (double x : {1.5, w - 1.5}) {
            cairo_rectangle(cr, x - 1.5, 0, 3, h);
            setColor(cr, hex(0xFFD0A0, 0.9));
            cairo_fill(cr);
        }
    });

    // Frame pictures of the armatures.
    for (int i = 0; i < 6; ++i)
        c.file(fx("30031", i), 256, 256,
               [i](cairo_t* cr, double w, double h) { blastFrame(cr, w, h, i, 6); });
    for (int i = 0; i < 7; ++i)
        c.file(fx("30032", i), 160, 160,
               [i](cairo_t* cr, double w, double h) { explosionFrame(cr, w, h, i, 7); });
    // The small blast starts one step in: i + 1 of 5 gives t = 0.4, 0.6, 0.8 and 1, leaving out
    // the tiniest frame.
    for (int i = 0; i < 4; ++i)
        c.file(fx("30033", i), 64, 64,
               [i](cairo_t* cr, double w, double h) { explosionFrame(cr, w, h, i + 1, 5); });
    for (int i = 0; i < 4; ++i)
        c.file(fx("30036", i), 150, 190, [i](cairo_t* cr, double w, double h) { auraFrame(cr, w, h, i); });
    for (int i = 0; i < 4; ++i)
        c.file(fx("30037", i), 128, 200, [i](cairo_t* cr, double w, double h) { meteorFrame(cr, w, h, i); });
    for (int i = 0; i < 3; ++i)
        c.file(fx("YinDao", i), 110, 130,
               [i](cairo_t* cr, double w, double h) { pointerFrame(cr, w, h, i); });
    c.file(fx("SaoGuang", 0), 90, 200, sweepFrame).soft = true;
    c.file(fx("DaoJu", 0), 112, 112, glowRays);

    // The frame counts here repeat those of the loops above and must change with them. This one
    // lasts 6 x 0.05 = 0.3 s, and the two explosions 0.28 s and 0.16 s.
    c.armature({"Item/30031.ExportJson", {sequence("30031", "30031", 6, 0.05, false)}, {}});
    c.armature({"Item/30032.ExportJson", {sequence("30032", "30032", 7, 0.04, false)}, {}});
    c.armature({"Item/30033.ExportJson", {sequence("30033", "30033", 4, 0.04, false)}, {}});
    c.armature({"Item/30036.ExportJson", {sequence("30036", "30036", 4, 0.06, true)}, {}});
    c.armature({"Item/30037.ExportJson", {sequence("30037", "30037", 4, 0.07, true)}, {}});

    // Guide pointer: tapping near the lower right of each hole (hole half sizes 240x30,
    // 200x60, 40x40 and 230x80 around the armature's centre).
    auto pointer = [](const std::string& name, double x, double y) {
        artgen::Movement m{name, true, 0.0, {}};
        // Two beats at rest, two pressed, one with the widest ring and one at rest again: 6 x 0.12
        // = 0.72 s a tap.
        const int order[] = {0, 0, 1, 1, 2, 0};
        for (int k : order) m.frames.push_back({fx("YinDao", k), 0.12, 1.0, 255, 0, x, y});
        return m;
    };
    c.armature({"Item/Ef_YinDao.ExportJson",
                {pointer("KaiShiYouXi", 150, -40), pointer("Kaishi", 120, -55), pointer("DaoJu", 30, -45),
                 pointer("GouMai", 170, -60)},
                {}});

    // Title sweep: the armature stands at (0, H - 54); the light crosses the title below it.
    artgen::Movement sweep{"SaoGuang", true, 0.0, {}};
    for (int k = 0; k <= 12; ++k) {
        const double x = 70 + k * 42.5;
        // Half a sine wave, so the light fades in, peaks at 255 for k = 6 halfway across, and
        // fades out again. x goes from 70 to 580 in 13 frames, about 0.59 s.
        const int opacity = static_cast<int>(255 * std::sin(M_PI * k / 12.0));
        sweep.frames.push_back({fx("SaoGuang", 0), 0.045, 1.0, std::max(opacity, 1), 0, x, -86});
    }
    // An unseen pause of 1.8 s where the sweep ended, before the loop starts over.
    sweep.frames.push_back({fx("SaoGuang", 0), 1.8, 1.0, 0, 0, 580, -86});
    c.armature({"Item/MingZiSaoGuang.ExportJson", {sweep}, {}});

    artgen::Movement shine{"DaoJu", true, 0.0, {}};
    // Both changes close after eight frames. The sine is back at its start, and the turn, 11.25 a
    // frame, would reach 90, which is two of the 45 degree gaps between the rays of glowRays, so
    // the repeat does not show.
    for (int k = 0; k < 8; ++k)
        shine.frames.push_back(
            {fx("DaoJu", 0), 0.08, 0.9 + 0.1 * std::sin(k * M_PI / 4), 220, k * 11.25, 0, 0});
    c.armature({"Item/DaoJu.ExportJson", {shine}, {}});
}

}  // namespace art
