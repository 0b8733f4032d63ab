// Picture probing and decoding: every input ends, within the side limit, and a picture said to
// be opaque is.
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/ImageCodec.h"

extern "C" sky::ImageCodec* skyrend_open_image_codec(std::string& warning);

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
    return 0;
}
