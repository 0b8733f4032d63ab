/*
 * Turns text into pixels with fonts that are opened once and kept. renderText asks openFont, which
 * looks in a shared table by name and size, and otherwise resolves the path and opens the font
 * through the rasterizer. Failures are remembered as well, until closeAllFonts empties the table.
 */
#include "engine/render/FontCache.h"

#include <map>
#include <set>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Label.h"

namespace sky {

namespace {

// A null in `open` is a font that failed to open. `reported` goes by name alone, so one missing
// font used at several sizes logs one line.
struct Fonts {
    std::map<std::pair<std::string, int>, void*> open;
    std::set<std::string> reported;
    ~Fonts() { close(); }
    void close() {
        // Asking for the rasterizer may load its module, so an empty table does not ask.
        if (FontRasterizer* r = open.empty() ? nullptr : fontRasterizer())
            for (auto& [key, f] : open) r->closeFont(f);
        open.clear();
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

void* openFont(const std::string& font, int size) {
    auto key = std::make_pair(font, size);
    Fonts& f = fonts();
    if (auto it = f.open.find(key); it != f.open.end()) return it->second;
    void* opened = nullptr;
    std::string path = resolveFontPath(font);
    if (path.empty()) {
        // insert gives true only for a new name: sizes 20 and 24 of a missing font log once.
        if (f.reported.insert(font).second)
            SKY_LOGE("font not found: %s (its labels draw nothing)", font.c_str());
    } else if (FontRasterizer* r = fontRasterizer()) {
        std::string error;
        opened = r->openFont(FileUtils::getInstance()->fullPathForFilename(path), size, error);
        if (!opened && f.reported.insert(font).second)
            SKY_LOGE("font unreadable: %s: %s (its labels draw nothing)", path.c_str(), error.c_str());
    }
    // Null is stored too, so text drawn again and again does not search for the same missing font
    // each time.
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
    // The path as given wins over the fonts folder: "a.ttf" is tried before "fonts/a.ttf".
    if (files->isFileExist(font)) return font;
    if (files->isFileExist("fonts/" + font)) return "fonts/" + font;
    return {};
}

Image renderText(const std::string& text, const std::string& font, int pixelSize, int wrapWidth,
                 TextHAlignment align) {
    // Checked before openFont, so a useless size leaves no entry in the table.
    if (pixelSize <= 0) return {};
    void* f = openFont(font, pixelSize);
    if (!f || text.empty()) return {};
    using Align = FontRasterizer::Align;
    // The rasterizer cannot be null here, since a non-null font came from it.
    return fontRasterizer()->render(f, text, wrapWidth,
                                    align == TextHAlignment::Center  ? Align::Center
                                    : align == TextHAlignment::Right ? Align::Right
                                                                     : Align::Left);
}

void closeAllFonts() {
    fonts().close();
    // Forgotten too, so a font still missing is logged again.
    fonts().reported.clear();
}

}  // namespace sky
