/*
 * Draws one catalog picture onto a rounded sky tile and saves it as PNG files in seven sizes, plus
 * one raw RGBA file. writeIcons finds the picture, then for each size makes a fresh canvas, has
 * drawIcon paint it and writes the PNG. At 64 pixels writeRgba also dumps that same canvas. The
 * first failure ends the run, and files written before it stay on disk.
 */
#include "Icons.h"

#include "Canvas.h"

#include "assets/art/draw/Style.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace artgen {
namespace {

constexpr const char* kPlane = "role/10011.png";
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256, 512};
// Must be one of kSizes, or window-icon.rgba is never written.
constexpr int kWindowSize = 64;

void drawIcon(cairo_t* cr, double size, const Picture& plane) {
    // A rounded sky tile with a soft light behind the plane.
    const double r = size * 0.18;
    art::roundRect(cr, size * 0.03, size * 0.03, size * 0.94, size * 0.94, r);
    art::linear(cr, 0, 0, 0, size, art::hex(0x7FD3FF), art::hex(0x1C5FD6));
    // Keeps the path so that the stroke below follows the same tile edge.
    cairo_fill_preserve(cr);
    // Below 48 pixels the outline would be thinner than one pixel, so it stops at 1; a 256 pixel
    // icon gets about 5.3.
    cairo_set_line_width(cr, std::max(1.0, size / 48));
    art::setColor(cr, art::hex(0x0B2A66));
    cairo_stroke(cr);
    art::glow(cr, size / 2, size / 2, size * 0.42, art::alpha(art::ink::white, 0.45));

    // The plane at its own proportions, filling most of the tile; drawn at its picture size and
    // scaled, so its outlines keep their weight.
    const double fit = size * 0.78 / std::max(plane.width, plane.height);
    cairo_save(cr);
    cairo_translate(cr, (size - plane.width * fit) / 2, (size - plane.height * fit) / 2);
    cairo_scale(cr, fit, fit);
    // The clip stops anything the picture draws outside its own bounds from spilling onto the
    // tile; the restore lifts it.
    cairo_rectangle(cr, 0, 0, plane.width, plane.height);
    cairo_clip(cr);
    plane.draw(cr, plane.width, plane.height);
    cairo_restore(cr);
}

bool writeRgba(const Canvas& canvas, const fs::path& path, std::string& error) {
    cairo_surface_t* s = canvas.surface();
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // Cairo keeps premultiplied native-endian ARGB.
            const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            const unsigned a = argb >> 24;
            // Undoes the premultiplication with rounding: alpha 128 and stored 64 give (64 * 255 +
            // 64) / 128 = 128. Zero alpha yields 0 instead of a division by zero.
            auto straight = [a](unsigned c) { return char(a ? std::min(255u, (c * 255 + a / 2) / a) : 0); };
            const char px[4] = {straight((argb >> 16) & 255), straight((argb >> 8) & 255),
                                straight(argb & 255), char(a)};
            out.write(px, 4);
        }
    if (!out.flush()) {
        error = path.string() + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace

bool writeIcons(const Catalog& catalog, const std::string& dir, std::string& error) {
    const Picture* plane = nullptr;
    // Atlas frames of the same name are passed over, and the last match wins.
    for (const Picture& p : catalog.pictures())
        if (p.name == kPlane && p.atlas.empty()) plane = &p;
    if (!plane) {
        error = std::string("the icon needs the picture ") + kPlane;
        return false;
    }
    std::error_code ec;
    for (const int size : kSizes) {
        Canvas canvas(size, size);
        if (!canvas.ok()) {
            error = "cannot make a " + std::to_string(size) + " pixel canvas";
            return false;
        }
        drawIcon(canvas.cr(), size, *plane);
        const std::string px = std::to_string(size);
        const fs::path folder = fs::path(dir) / "hicolor" / (px + "x" + px) / "apps";
        fs::create_directories(folder, ec);
        if (!canvas.writePng((folder / "skyrend.png").string(), error)) return false;
        if (size == kWindowSize && !writeRgba(canvas, fs::path(dir) / "window-icon.rgba", error))
            return false;
    }
    return true;
}

}  // namespace artgen
