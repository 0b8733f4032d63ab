#include "Canvas.h"

#include "JpegWriter.h"

#include <cstdio>
#include <memory>

namespace artgen {

Canvas::Canvas(int width, int height, cairo_format_t format)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(format, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::ok() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::writePng(const std::string& path, std::string& error) const {
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool Canvas::writeJpeg(const std::string& path, int quality, std::string& error) const {
    cairo_surface_flush(surface_);
    const auto bytes = encodeJpeg(cairo_image_surface_get_data(surface_), width_, height_,
                                  cairo_image_surface_get_stride(surface_), quality);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

}  // namespace artgen
