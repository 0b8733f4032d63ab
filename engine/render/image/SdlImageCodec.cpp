// The picture module: SDL_image behind the engine's codec interface. It links nothing of the
// engine; Image's inline members are all it uses.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/ImageCodec.h"

namespace sky {
namespace {

// SDL keeps its error text per thread and frees it only for threads it started itself; the
// engine's workers are not, so each one hands its SDL state back as it ends.
struct SdlThreadState {
    ~SdlThreadState() { SDL_TLSCleanup(); }
};

class SdlImageCodec final : public ImageCodec {
public:
    bool decode(const unsigned char* bytes, size_t size, Image& result) override {
        static thread_local SdlThreadState threadState;
        (void)threadState;
        if (!bytes || size == 0 || size > size_t(INT32_MAX)) return false;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
        SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!loaded) return false;
        Image out(loaded->w, loaded->h);
        // Convert straight into our buffer: a full-screen picture is megabytes, and every extra
        // copy shows in the start-up time. Palette formats need a surface conversion first.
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
                ok = SDL_ConvertPixels(rgba->w, rgba->h, SDL_PIXELFORMAT_RGBA32, rgba->pixels, rgba->pitch,
                                       SDL_PIXELFORMAT_RGBA32, out.data(), rgba->w * 4) == 0;
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
        }
        SDL_FreeSurface(loaded);
        if (ok) result = std::move(out);
        return ok;
    }

    bool savePng(const Image& image, const std::string& path, std::string& error) override {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.data()), image.width(),
                                                            image.height(), 32, image.width() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok) error = SDL_GetError();
        if (s) SDL_FreeSurface(s);
        return ok;
    }
};

}  // namespace
}  // namespace sky

extern "C" __attribute__((visibility("default"))) sky::ImageCodec* skyrend_open_image_codec(std::string& warning) {
    const int want = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(want) & want) != want) warning = std::string("picture decoders not all available: ") + IMG_GetError();
    // Never destroyed: a worker may still be decoding while the process exits.
    static auto* codec = new sky::SdlImageCodec();
    return codec;
}
