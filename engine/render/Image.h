#pragma once
// Decoded RGBA pixels: what a texture is made from, and what readPixels returns.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

/// The largest picture side taken (the largest shipped atlas is 4096 wide); a larger picture is
/// refused rather than allocated.
inline constexpr int kMaxPictureSide = 4096;

enum class PictureFormat { None, Png, Jpeg };

/// What a decode had to say: the libraries' warnings (counted, the first kept) and the reason
/// it failed.
struct DecodeNotes {
    int warnings = 0;
    std::string firstWarning;
    std::string error;
};

/// Where a decoder writes a picture's rows: a texture's own pixels, so a picture needs no
/// second copy on its way in. Four bytes a pixel, in `order`.
class PixelTarget {
public:
    enum class Order { Rgba, Bgra };
    virtual ~PixelTarget() = default;
    /// Asked once the header is read: the first row of a `width` x `height` picture and the
    /// bytes from one row to the next, or null to refuse the picture.
    virtual unsigned char* rows(int width, int height, size_t& pitch) = 0;
    virtual Order order() const { return Order::Rgba; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height * 4, 0) {}

    /// Loads the decoders' module now (it loads on the first decode otherwise).
    static void prepareDecoders();
    /// False when the decoders' module could not be loaded (that was logged once; pictures then
    /// fail to decode without a line each).
    static bool hasDecoders();
    /// Decodes PNG or JPEG bytes; safe on any thread. False (and the image stays empty) when the
    /// data is not a whole picture of at most kMaxPictureSide a side. Warnings of a picture that
    /// decodes come out as one line naming `name`, and only for the first few pictures.
    bool decode(const std::vector<unsigned char>& bytes, const std::string& name = {});
    /// The same without a log line (for workers): what there is to say stays in `notes`.
    bool decode(const std::vector<unsigned char>& bytes, DecodeNotes& notes);
    /// Decodes straight into `target` (a texture's own pixels), without a log line.
    static bool decodeInto(const std::vector<unsigned char>& bytes, PixelTarget& target, bool& opaque,
                           DecodeNotes& notes);
    /// The one line for a decoded picture's warnings, if it has any and is among the first few.
    static void logWarnings(const DecodeNotes& notes, const std::string& name);
    /// Writes a PNG file; false with one log line on failure.
    bool savePng(const std::string& path) const;

    /// The width and height a PNG or JPEG header gives, without decoding (whether or not they
    /// are above kMaxPictureSide); false for anything else or a header cut short.
    static bool probeSize(const std::vector<unsigned char>& bytes, int& width, int& height);

    /// Which of the two formats the bytes start like.
    static PictureFormat formatOf(const unsigned char* bytes, size_t size) {
        static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (size >= 8 && std::equal(png, png + 8, bytes)) return PictureFormat::Png;
        if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureFormat::Jpeg;
        return PictureFormat::None;
    }

    /// The magenta and black checker (8-pixel squares) drawn for missing pictures: 32 x 32,
    /// stretched over whatever size the picture it stands for has.
    static Image placeholder(int width = 32, int height = 32);

    /// Every pixel's alpha is 255 (a JPEG, or a PNG with no other alpha); drawing it needs no blending.
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width <= 0 || _height <= 0; }
    /// Rows top first, 4 bytes a pixel: R, G, B, A.
    const uint8_t* data() const { return _pixels.data(); }
    uint8_t* data() { return _pixels.data(); }
    const uint8_t* pixel(int x, int y) const { return _pixels.data() + (size_t(y) * _width + x) * 4; }
    uint8_t* pixel(int x, int y) { return _pixels.data() + (size_t(y) * _width + x) * 4; }
    /// Frees the pixels but keeps the size and opacity (textures that are uploaded and no longer needed).
    void dropPixels() {
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
    bool hasPixels() const { return !_pixels.empty(); }

private:
    int _width = 0;
    int _height = 0;
    bool _opaque = false;
    std::vector<uint8_t> _pixels;
};

}  // namespace sky
