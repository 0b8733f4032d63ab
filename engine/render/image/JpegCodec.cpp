// JPEG through libjpeg. Errors jump back to the setjmp below, so the function that holds it
// keeps no objects with destructors of its own. A file cut short ends as the library's own
// fake end of image (with a warning), never as a wait for more bytes.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "engine/render/image/Decoders.h"

namespace sky {
namespace {

// A progressive file can ask for any number of passes over the whole picture; real ones use
// about ten.
constexpr int kMaxScans = 256;

struct JpegErrors {
    jpeg_error_mgr lib;
    jmp_buf jump;
    DecodeNotes* notes;
    char error[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    cinfo->err->format_message(cinfo, e->error);
    std::longjmp(e->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    noteWarning(*e->notes, text);
}

void onProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(e->error, sizeof e->error, "more than %d scans", kMaxScans);
        std::longjmp(e->jump, 1);
    }
}

bool readInto(jpeg_decompress_struct& cinfo, JpegErrors& errors, jpeg_progress_mgr& progress,
              const unsigned char* bytes, size_t size, PixelTarget& target) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;  // creating clears it
    jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > unsigned(kMaxPictureSide) || cinfo.image_height > unsigned(kMaxPictureSide)) {
        std::snprintf(errors.error, sizeof errors.error, "%ux%u is larger than %dx%d", cinfo.image_width,
                      cinfo.image_height, kMaxPictureSide, kMaxPictureSide);
        return false;
    }
    cinfo.out_color_space = target.order() == PixelTarget::Order::Bgra ? JCS_EXT_BGRA : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) return false;
    size_t pitch = 0;
    unsigned char* first = target.rows(int(cinfo.output_width), int(cinfo.output_height), pitch);
    if (!first) {
        std::snprintf(errors.error, sizeof errors.error, "no room for the pixels");
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = first + size_t(cinfo.output_scanline) * pitch;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* bytes, size_t size, PixelTarget& target, bool& opaque,
                DecodeNotes& notes) {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    errors.notes = &notes;
    cinfo.err = jpeg_std_error(&errors.lib);
    errors.lib.error_exit = onError;
    errors.lib.emit_message = onMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    const bool ok = readInto(cinfo, errors, progress, bytes, size, target);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        notes.error = errors.error[0] ? errors.error : "not a whole JPEG";
        return false;
    }
    opaque = true;
    return true;
}

}  // namespace sky
