#pragma once
// Baseline JPEG encoding of opaque pictures (the loading screens and the ground), which
// cairo cannot write. 4:4:4 sampling, standard tables scaled for the quality.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

/// Encodes rows of 0x00RRGGBB pixels (cairo's RGB24 layout, `stride` bytes per row).
std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* pixels, int width, int height, int stride,
                                     int quality);

}  // namespace artgen
