#pragma once
// The picture decoders (libpng and libjpeg) are a module of their own: mapping them costs a few
// milliseconds that a start-up should spend drawing, so a worker loads them while the first
// scene is being built.

#include <cstddef>
#include <string>

#include "engine/render/Image.h"

namespace sky {

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    /// The same into `target`; `opaque` says whether every alpha is 255. On failure the rows
    /// handed out may hold part of the picture.
    virtual bool decodeInto(const unsigned char* bytes, size_t size, PixelTarget& target, bool& opaque,
                            DecodeNotes& notes) = 0;
    /// PNG or JPEG bytes (told apart by their signatures) to RGBA pixels, at most
    /// kMaxPictureSide a side; false, with `notes.error` set, for anything else. Ends on every
    /// input. Safe on any thread.
    virtual bool decode(const unsigned char* bytes, size_t size, Image& out, DecodeNotes& notes) = 0;
    /// Writes a PNG file; false with `error` set.
    virtual bool savePng(const Image& image, const std::string& path, std::string& error) = 0;
};

/// The module's one entry point: the codec, set up; `warning` tells of decoders it lacks.
using ImageCodecOpen = ImageCodec* (*)(std::string& warning);
inline constexpr const char* kImageModuleFile = "libskyrend_image.so";
inline constexpr const char* kImageCodecEntry = "skyrend_open_image_codec";

/// The codec, loading its module on the first call (from any thread; other callers wait for
/// it). Null after one log line when the module cannot be loaded: pictures show the placeholder.
ImageCodec* imageCodec();

}  // namespace sky
