#pragma once
// Opened TrueType fonts by file and size, and the text-to-pixels step of labels.

#include <string>

#include "engine/render/Image.h"

namespace sky {

enum class TextHAlignment;

/// The resources path a font name resolves to ("Arial.ttf" is the bundled Liberation Sans), or
/// empty when no such file exists.
std::string resolveFontPath(const std::string& font);

/// Renders white text with alpha; `wrapWidth` > 0 wraps lines at that many pixels. An empty
/// image when the font is missing (logged once per font name) or the text is empty.
Image renderText(const std::string& text, const std::string& font, int pixelSize, int wrapWidth,
                 TextHAlignment align);

/// Closes every font (tests; the next renderText opens them again).
void closeAllFonts();

}  // namespace sky
