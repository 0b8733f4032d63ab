// The picture module: PNG and JPEG behind the engine's codec interface, chosen by their
// signatures (a file's name says nothing). It links nothing of the engine; Image's inline
// members are all it uses.
#include "engine/render/image/Decoders.h"

namespace sky {
namespace {

// An Image's own pixels, allocated once the header gives the size.
class ImageRows final : public PixelTarget {
public:
    explicit ImageRows(Image& image) : _image(image) {}
    unsigned char* rows(int width, int height, size_t& pitch) override {
        _image = Image(width, height);
        pitch = size_t(width) * 4;
        return _image.data();
    }

private:
    Image& _image;
};

class PictureCodec final : public ImageCodec {
public:
    bool decodeInto(const unsigned char* bytes, size_t size, PixelTarget& target, bool& opaque,
                    DecodeNotes& notes) override {
        switch (Image::formatOf(bytes, size)) {
            case PictureFormat::Png:
                return decodePng(bytes, size, target, opaque, notes);
            case PictureFormat::Jpeg:
                return decodeJpeg(bytes, size, target, opaque, notes);
            case PictureFormat::None:
                break;
        }
        notes.error = "neither PNG nor JPEG";
        return false;
    }

    bool decode(const unsigned char* bytes, size_t size, Image& out, DecodeNotes& notes) override {
        Image image;
        ImageRows rows(image);
        bool opaque = false;
        if (!decodeInto(bytes, size, rows, opaque, notes)) return false;
        image.setOpaque(opaque);
        out = std::move(image);
        return true;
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
