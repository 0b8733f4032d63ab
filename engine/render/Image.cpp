#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"

namespace sky {

bool Image::decode(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return false;
    Image out(loaded->w, loaded->h);
    // Convert straight into our buffer: a full-screen picture is megabytes, and every extra copy
    // shows in the start-up time. Palette formats need a surface conversion first.
    bool ok = false;
    SDL_LockSurface(loaded);
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
        ok = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                               SDL_PIXELFORMAT_RGBA32, out.data(), loaded->w * 4) == 0;
    }
    SDL_UnlockSurface(loaded);
    if (!ok) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            SDL_LockSurface(rgba);
            for (int y = 0; y < rgba->h; ++y)
                std::memcpy(out.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                            size_t(rgba->w) * 4);
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
            ok = true;
        }
    }
    SDL_FreeSurface(loaded);
    if (ok) *this = std::move(out);
    return ok;
}

bool Image::savePng(const std::string& path) const {
    if (empty() || !hasPixels()) {
        log(LogPriority::Error, "skyrend", "cannot save an empty image to %s", path.c_str());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log(LogPriority::Error, "skyrend", "cannot write %s: %s", path.c_str(), SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

Image Image::placeholder() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = img.pixel(x, y);
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return img;
}

}  // namespace sky
