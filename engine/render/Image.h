#pragma once
// Decoded RGBA pixels: what a texture is made from, and what readPixels returns.

#include <cstdint>
#include <string>
#include <vector>

namespace sky {

class Image {
public:
    Image() = default;
    Image(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0) {}

    /// Loads the decoders' module now (it loads on the first decode otherwise).
    static void prepareDecoders();
    /// False when the decoders' module could not be loaded (that was logged once; pictures then
    /// fail to decode without a line each).
    static bool hasDecoders();
    /// Decodes PNG or JPG bytes; safe on any thread. False (and the image stays empty) when the data is not an image.
    bool decode(const std::vector<unsigned char>& bytes);
    /// Writes a PNG file; false with one log line on failure.
    bool savePng(const std::string& path) const;

    /// The width and height a PNG or JPEG header gives, without decoding; false for anything else
    /// or a header cut short, and for sides over 16384 (no texture is that large).
    static bool probeSize(const std::vector<unsigned char>& bytes, int& width, int& height);

    /// The magenta and black checker (8-pixel squares) drawn for missing pictures; 32 x 32 unless
    /// a picture of known size could not be decoded.
    static Image placeholder(int width = 32, int height = 32);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    /// Rows top first, 4 bytes a pixel: R, G, B, A.
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* pixel(int x, int y) const { return pixels_.data() + (size_t(y) * width_ + x) * 4; }
    uint8_t* pixel(int x, int y) { return pixels_.data() + (size_t(y) * width_ + x) * 4; }
    /// Frees the pixels but keeps the size (textures that are uploaded and no longer needed).
    void dropPixels() { pixels_.clear(); pixels_.shrink_to_fit(); }
    bool hasPixels() const { return !pixels_.empty(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace sky
