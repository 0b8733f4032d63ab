#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <set>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"

namespace sky {

namespace {

struct Fonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::string> reported;
    ~Fonts() { close(); }
    void close() {
        for (auto& [key, f] : open)
            if (f) TTF_CloseFont(f);
        open.clear();
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

bool ensureTtf() {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    static bool logged = false;
    if (!logged) SKY_LOGE("SDL_ttf cannot start: %s", TTF_GetError());
    logged = true;
    return false;
}

TTF_Font* openFont(const std::string& font, int size) {
    auto key = std::make_pair(font, size);
    Fonts& f = fonts();
    if (auto it = f.open.find(key); it != f.open.end()) return it->second;
    TTF_Font* opened = nullptr;
    std::string path = resolveFontPath(font);
    if (path.empty()) {
        if (f.reported.insert(font).second) SKY_LOGE("font not found: %s (its labels draw nothing)", font.c_str());
    } else if (ensureTtf()) {
        opened = TTF_OpenFont(FileUtils::getInstance()->fullPathForFilename(path).c_str(), size);
        if (!opened && f.reported.insert(font).second)
            SKY_LOGE("font unreadable: %s: %s (its labels draw nothing)", path.c_str(), TTF_GetError());
    }
    f.open[key] = opened;
    return opened;
}

}  // namespace

std::string resolveFontPath(const std::string& font) {
    FileUtils* files = FileUtils::getInstance();
    if (font == "Arial.ttf" || font == "Arial" || font.empty()) {
        const char* bundled = "fonts/LiberationSans-Regular.ttf";
        return files->isFileExist(bundled) ? bundled : std::string();
    }
    if (files->isFileExist(font)) return font;
    if (files->isFileExist("fonts/" + font)) return "fonts/" + font;
    return {};
}

Image renderText(const std::string& text, const std::string& font, int pixelSize, int wrapWidth,
                 TextHAlignment align) {
    if (pixelSize <= 0) return {};
    TTF_Font* f = openFont(font, pixelSize);
    if (!f || text.empty()) return {};
    TTF_SetFontWrappedAlign(f, align == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    wrapWidth > 0 ? Uint32(wrapWidth) : 0);
    if (!s) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return {};
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

void closeAllFonts() {
    fonts().close();
    fonts().reported.clear();
}

}  // namespace sky
