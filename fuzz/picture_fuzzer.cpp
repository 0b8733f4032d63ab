// Picture probing and decoding: every input ends, within the side limit, a picture said to be
// opaque is, and decoding straight into a texture's B, G, R, A rows gives the same pixels.
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/ImageCodec.h"

extern "C" sky::ImageCodec* skyrend_open_image_codec(std::string& warning);

namespace {

// A texture's rows as the software renderer hands them out: wider than the picture, B, G, R, A.
class TextureRows final : public sky::PixelTarget {
public:
    unsigned char* rows(int width, int height, size_t& pitch) override {
        width_ = width;
        pitch = size_t(width) * 4 + 12;
        pixels.assign(pitch * size_t(height), 0);
        return pixels.data();
    }
    Order order() const override { return Order::Bgra; }
    std::vector<unsigned char> pixels;
    int width_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sky::ImageCodec* codec = [] {
        std::string warning;
        return skyrend_open_image_codec(warning);
    }();
    const std::vector<unsigned char> bytes(data, data + size);
    int w = 0, h = 0;
    if (sky::Image::probeSize(bytes, w, h)) SKY_FUZZ_CHECK(w > 0 && h > 0);

    sky::Image image;
    sky::DecodeNotes notes;
    if (!codec->decode(data, size, image, notes)) {
        SKY_FUZZ_CHECK(image.empty());
        SKY_FUZZ_CHECK(!notes.error.empty());
        return 0;
    }
    SKY_FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    SKY_FUZZ_CHECK(image.width() <= sky::kMaxPictureSide && image.height() <= sky::kMaxPictureSide);
    if (image.isOpaque()) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) SKY_FUZZ_CHECK(image.pixel(x, y)[3] == 255);
    }
    TextureRows texture;
    bool opaque = false;
    sky::DecodeNotes again;
    SKY_FUZZ_CHECK(codec->decodeInto(data, size, texture, opaque, again));
    SKY_FUZZ_CHECK(texture.width_ == image.width() && opaque == image.isOpaque());
    const size_t pitch = size_t(image.width()) * 4 + 12;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* want = image.pixel(x, y);
            const unsigned char* got = texture.pixels.data() + size_t(y) * pitch + size_t(x) * 4;
            SKY_FUZZ_CHECK(got[0] == want[2] && got[1] == want[1] && got[2] == want[0] && got[3] == want[3]);
        }
    return 0;
}
