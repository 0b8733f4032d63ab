/*
 * Connects images to the picture module and does the work that needs no decoder. Decoding and
 * saving go through the shared codec and fail when it is null, while probeSize reads the header
 * bytes itself and placeholder paints its own pixels. Decoder warnings are collected in notes, and
 * one counter shared by all threads limits how many reach the log.
 */
#include "engine/render/Image.h"

#include <atomic>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

namespace sky {

// The result is ignored: the call is made for its effect of loading the module.
void Image::prepareDecoders() { imageCodec(); }

bool Image::hasDecoders() { return imageCodec() != nullptr; }

namespace {

// A broken file can warn once a row; a few pictures' worth of lines is all a log needs.
constexpr int kWarnedPictures = 8;
std::atomic<int> warnedPictures{0};

}  // namespace

void Image::logWarnings(const DecodeNotes& notes, const std::string& name) {
    if (notes.warnings == 0) return;
    // fetch_add returns the count before this picture, so 0 to 7 log their warning, 8 logs the
    // closing line and later ones nothing. Relaxed order is enough, as no other data depends on
    // the counter.
    const int seen = warnedPictures.fetch_add(1, std::memory_order_relaxed);
    if (seen < kWarnedPictures) {
        log(LogPriority::Warn, "skyrend", "image %s: %d decoder warning(s), the first: %s", name.c_str(),
            notes.warnings, notes.firstWarning.c_str());
    } else if (seen == kWarnedPictures) {
        log(LogPriority::Warn, "skyrend",
            "image %s: decoder warnings; those of further pictures are not logged", name.c_str());
    }
}

bool Image::decode(const std::vector<unsigned char>& bytes, DecodeNotes& notes) {
    if (bytes.empty()) return false;
    ImageCodec* codec = imageCodec();
    // Without a codec this is false and `notes` stays untouched.
    return codec && codec->decode(bytes.data(), bytes.size(), *this, notes);
}

bool Image::decodeInto(const std::vector<unsigned char>& bytes, PixelTarget& target, bool& opaque,
                       DecodeNotes& notes) {
    if (bytes.empty()) return false;
    ImageCodec* codec = imageCodec();
    return codec && codec->decodeInto(bytes.data(), bytes.size(), target, opaque, notes);
}

bool Image::decode(const std::vector<unsigned char>& bytes, const std::string& name) {
    DecodeNotes notes;
    if (!decode(bytes, notes)) return false;
    logWarnings(notes, name.empty() ? std::string("<memory>") : name);
    return true;
}

namespace {

// Most significant byte first: 0x01, 0x2C gives 1 * 256 + 44 = 300. Four bytes are the most that
// fit the result.
unsigned bigEndian(const unsigned char* p, int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// Sides must fit an int; whether they are too large is the caller's to say.
constexpr unsigned kMaxSide = 0x7FFFFFFF;

bool isJpegFrameMarker(unsigned char m) {
    // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

bool Image::probeSize(const std::vector<unsigned char>& b, int& width, int& height) {
    const size_t n = b.size();
    // The 8-byte signature is followed by a 4-byte chunk length, the type at 12, the width at 16
    // and the height at 20, so 24 bytes are needed.
    if (n >= 24 && formatOf(b.data(), n) == PictureFormat::Png &&
        std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        const unsigned w = bigEndian(&b[16], 4), h = bigEndian(&b[20], 4);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
        width = int(w);
        height = int(h);
        return true;
    }
    // What is left must be a JPEG; its segments are walked from just after the start marker until
    // one holds the frame size.
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t i = 2;
    // Four bytes cover a marker and its length, so both can be read without another check.
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return false;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            // Moves on by one byte only, since the next 0xFF may be the one that begins the
            // marker.
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // image ended or data began: no frame
        const size_t length = bigEndian(&b[i + 2], 2);
        // The length counts its own two bytes, so less than 2 is malformed.
        if (length < 2) return false;
        if (isJpegFrameMarker(marker)) {
            // A frame header holds its length (2 bytes), precision (1), height (2) and width (2),
            // which makes 7. With the marker's two bytes, the width ends at i + 9.
            if (i + 9 > n || length < 7) return false;
            // JPEG stores the height before the width.
            const unsigned h = bigEndian(&b[i + 5], 2), w = bigEndian(&b[i + 7], 2);
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
            width = int(w);
            height = int(h);
            return true;
        }
        // The 2 is for the marker, which the length leaves out: a segment at 2 with length 16 is
        // followed by one at 20.
        i += 2 + length;
    }
    return false;
}

bool Image::savePng(const std::string& path) const {
    // An image keeps its size after dropPixels, so empty() alone would let one without pixels
    // through.
    if (empty() || !hasPixels()) {
        log(LogPriority::Error, "skyrend", "cannot save an empty image to %s", path.c_str());
        return false;
    }
    ImageCodec* codec = imageCodec();
    // Stays as the reason when there is no codec, because the call that could replace it is
    // skipped.
    std::string error = "no picture module";
    const bool ok = codec && codec->savePng(*this, path, error);
    if (!ok) log(LogPriority::Error, "skyrend", "cannot write %s: %s", path.c_str(), error.c_str());
    return ok;
}

Image Image::placeholder(int width, int height) {
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = img.pixel(x, y);
            // Squares alternate by the parity of their column plus row: (0,0) is magenta, (8,0)
            // black and (8,8) magenta again.
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    // The constructor leaves the flag false; every alpha written above is 255.
    img.setOpaque(true);
    return img;
}

}  // namespace sky
