// The picture module: PNG and JPEG behind the engine's codec interface, chosen by their
// signatures (a file's name says nothing). It links nothing of the engine; Image's inline
// members are all it uses.
#include "engine/render/image/Decoders.h"

namespace sky {
namespace {

class PictureCodec final : public ImageCodec {
public:
    bool decode(const unsigned char* bytes, size_t size, Image& out, DecodeNotes& notes) override {
        switch (Image::formatOf(bytes, size)) {
            case PictureFormat::Png:
                return decodePng(bytes, size, out, notes);
            case PictureFormat::Jpeg:
                return decodeJpeg(bytes, size, out, notes);
            case PictureFormat::None:
                break;
        }
        notes.error = "neither PNG nor JPEG";
        return false;
    }

    bool savePng(const Image& image, const std::string& path, std::string& error) override {
        return writePng(image, path, error);
    }
};

}  // namespace
}  // namespace sky

extern "C" __attribute__((visibility("default"))) sky::ImageCodec* skyrend_open_image_codec(
    std::string& warning) {
    // Never destroyed: a worker may still be decoding while the process exits.
    static auto* codec = new sky::PictureCodec();
    return codec;
}
