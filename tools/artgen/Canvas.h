#pragma once
// An owned cairo image surface with its drawing context.
#include <cairo.h>

#include <string>

namespace artgen {

class Canvas {
public:
    Canvas(int width, int height, cairo_format_t format = CAIRO_FORMAT_ARGB32);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const;
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Writes a PNG; false (and `error` set) when cairo fails.
    bool writePng(const std::string& path, std::string& error) const;
    /// Writes a JPEG of the opaque picture; false (and `error` set) on failure.
    bool writeJpeg(const std::string& path, int quality, std::string& error) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace artgen
