// PNG through libpng's own reader. Errors jump back to the setjmp below, so the functions that
// hold it keep no objects with destructors of their own.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/render/image/Decoders.h"

namespace sky {
namespace {

// Read position over the caller's bytes. readBytes keeps at <= size, which its bounds check relies
// on.
struct PngSource {
    const unsigned char* bytes;
    size_t size;
    size_t at;
};

// Reached from both handlers through libpng's error pointer. The text is copied in, cut to fit,
// because the jump abandons the stack frames that may hold it.
struct PngContext {
    DecodeNotes* notes;
    char error[160];
};

// libpng requires that an error handler does not return; the jump lands at the setjmp in readInto.
void onError(png_structp png, png_const_charp text) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->error, sizeof ctx->error, "%s", text ? text : "PNG error");
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp text) {
    noteWarning(*static_cast<PngContext*>(png_get_error_ptr(png))->notes, text);
}

void readBytes(png_structp png, png_bytep out, size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left cannot wrap, as at + count could. With size 100 and at 90, a
    // request for 20 exceeds the remaining 10 and ends the decode.
    if (count > src->size - src->at) png_error(png, "the file ends inside a chunk");
    std::memcpy(out, src->bytes + src->at, count);
    src->at += count;
}

// Alpha is byte 3 of a pixel in both RGBA and BGRA, so the target's order does not matter here.
bool allOpaque(const unsigned char* rows, size_t pitch, png_uint_32 w, png_uint_32 h) {
    for (png_uint_32 y = 0; y < h; ++y, rows += pitch)
        for (png_uint_32 x = 0; x < w; ++x)
            if (rows[size_t(x) * 4 + 3] != 255) return false;
    return true;
}

// Where the pixels went, kept by decodePng so it can scan them after readInto returns. Filled only
// on success.
struct PngRows {
    unsigned char* first = nullptr;
    size_t pitch = 0;
    png_uint_32 width = 0, height = 0;
};

// The setjmp comes before the libpng calls that can fail, so each error ends as a plain false.
// Destroying png and info is left to decodePng on either outcome.
bool readInto(png_structp png, png_infop info, PixelTarget& target, PngRows& out, bool& mayHaveAlpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Must precede png_read_info, which then rejects an oversized header before any rows are
    // requested.
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    // A palette, grey or RGB file has no alpha bit in its colour type, yet a tRNS chunk can still
    // make pixels transparent.
    mayHaveAlpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);  // palette, low-bit grey and tRNS to 8-bit channels with alpha
    png_set_strip_16(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // Without alpha there are only three channels by now; the filler adds a fourth of 255. Where
    // alpha exists, expansion already yields four.
    if (!mayHaveAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (target.order() == PixelTarget::Order::Bgra) png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Confirms that the transforms give four bytes a pixel before the target is asked for memory,
    // since png_read_row writes that many bytes per row.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    size_t pitch = 0;
    unsigned char* first = target.rows(int(w), int(h), pitch);
    if (!first) png_error(png, "no room for the pixels");
    // An interlaced file takes seven passes, each adding pixels to the same rows, so the target's
    // memory must keep its contents between passes. Other files take one.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, first + size_t(y) * pitch, nullptr);
    out = PngRows{first, pitch, w, h};
    return true;
}

struct PngWriteContext {
    char error[160];
};

void onWriteError(png_structp png, png_const_charp text) {
    auto* ctx = static_cast<PngWriteContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->error, sizeof ctx->error, "%s", text ? text : "PNG error");
    png_longjmp(png, 1);
}

// Passed instead of null because libpng's default handler prints warnings to stderr.
void ignoreWarning(png_structp, png_const_charp) {}

bool writeRows(png_structp png, png_infop info, FILE* file, const Image& image) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) png_write_row(png, image.pixel(0, y));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool decodePng(const unsigned char* bytes, size_t size, PixelTarget& target, bool& opaque,
               DecodeNotes& notes) {
    // libpng keeps pointers to ctx and src, so both must outlive png.
    PngContext ctx{&notes, {}};
    PngSource src{bytes, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either creation; the destroy call accepts a null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        notes.error = "out of memory";
        return false;
    }
    png_set_read_fn(png, &src, readBytes);
    PngRows rows;
    bool mayHaveAlpha = true;
    const bool ok = readInto(png, info, target, rows, mayHaveAlpha);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        notes.error = ctx.error;
        return false;
    }
    // The pixel scan runs only if the file could carry alpha; an RGBA file whose alpha is 255
    // throughout still counts as opaque.
    opaque = !mayHaveAlpha || allOpaque(rows.first, rows.pitch, rows.width, rows.height);
    return true;
}

bool writePng(const Image& image, const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    PngWriteContext ctx{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, onWriteError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && writeRows(png, info, file, image);
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the expression so that it happens even after a failed write. It also
    // flushes buffered data, so its own failure makes the result false.
    ok = std::fclose(file) == 0 && ok;
    // The message is empty when libpng raised nothing, for instance when only the close failed.
    if (!ok) error = ctx.error[0] ? ctx.error : "write failed";
    return ok;
}

}  // namespace sky
