#pragma once
// The two picture formats the game ships, each straight through its library. Both stop at the
// first error (their error handlers jump out) and never read past the bytes given.

#include <cstddef>
#include <string>

#include "engine/render/ImageCodec.h"

namespace sky {

bool decodePng(const unsigned char* bytes, size_t size, PixelTarget& target, bool& opaque,
               DecodeNotes& notes);
bool decodeJpeg(const unsigned char* bytes, size_t size, PixelTarget& target, bool& opaque,
                DecodeNotes& notes);
bool writePng(const Image& image, const std::string& path, std::string& error);

/// Counts a library warning, keeping the first one's text.
inline void noteWarning(DecodeNotes& notes, const char* text) {
    if (notes.warnings++ == 0) notes.firstWarning = text ? text : "";
}

}  // namespace sky
