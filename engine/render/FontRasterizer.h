#pragma once
// The font rasterizer (SDL_ttf, FreeType and HarfBuzz under it) is a module of its own, loaded on
// the first text, so a start-up that shows no text yet maps none of it.

#include <string>

#include "engine/render/Image.h"

namespace sky {

class FontRasterizer {
public:
    enum class Align { Left, Center, Right };
    virtual ~FontRasterizer() = default;
    /// An opened font, or null with `error` set.
    virtual void* openFont(const std::string& path, int pixelSize, std::string& error) = 0;
    virtual void closeFont(void* font) = 0;
    /// White text with alpha; `wrapWidth` > 0 wraps lines at that many pixels. Empty on failure.
    virtual Image render(void* font, const std::string& text, int wrapWidth, Align align) = 0;
};

/// The module's one entry point: the rasterizer, started; null with `error` set.
using FontRasterizerOpen = FontRasterizer* (*)(std::string& error);
inline constexpr const char* kFontModuleFile = "libskyrend_font.so";
inline constexpr const char* kFontRasterizerEntry = "skyrend_open_font_rasterizer";

/// The rasterizer, loading its module on the first call (main thread). Null after one log line
/// when it cannot be loaded or started: labels then draw nothing.
FontRasterizer* fontRasterizer();

}  // namespace sky
