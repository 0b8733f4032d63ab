// The font module: SDL_ttf behind the engine's rasterizer interface. It links nothing of the
// engine; Image's inline members are all it uses.
#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/FontRasterizer.h"

namespace sky {
namespace {

class SdlFontRasterizer final : public FontRasterizer {
public:
    void* openFont(const std::string& path, int pixelSize, std::string& error) override {
        TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
        if (!f) error = TTF_GetError();
        return f;
    }

    void closeFont(void* font) override {
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    }

    Image render(void* font, const std::string& text, int wrapWidth, Align align) override {
        auto* f = static_cast<TTF_Font*>(font);
        if (!f || text.empty()) return {};
        TTF_SetFontWrappedAlign(f, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        wrapWidth > 0 ? Uint32(wrapWidth) : 0);
        if (!s) return {};
        // Blended text is 32-bit ARGB, never a palette: one conversion straight into the image.
        Image img(s->w, s->h);
        SDL_LockSurface(s);
        const bool ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                                          SDL_PIXELFORMAT_RGBA32, img.data(), s->w * 4) == 0;
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return ok ? img : Image();
    }
};

}  // namespace
}  // namespace sky

extern "C" __attribute__((visibility("default"))) sky::FontRasterizer* skyrend_open_font_rasterizer(
    std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        return nullptr;
    }
    // Never destroyed: fonts still open close through it at exit.
    static auto* rasterizer = new sky::SdlFontRasterizer();
    return rasterizer;
}
