/*
 * Loads the font module on first use and hands out the rasterizer that its entry point starts.
 */
#include "engine/render/FontRasterizer.h"

#include "engine/base/Log.h"
#include "engine/base/Module.h"

namespace sky {

FontRasterizer* fontRasterizer() {
    // The static's initializer runs once, so a failed start is kept as null and neither retried
    // nor logged again.
    static FontRasterizer* rasterizer = []() -> FontRasterizer* {
        std::string error;
        void* module = openEngineModule(kFontModuleFile, error);
        auto open = reinterpret_cast<FontRasterizerOpen>(
            moduleEntry(module, kFontRasterizerEntry, kFontModuleFile, error));
        FontRasterizer* r = open ? open(error) : nullptr;
        if (!r)
            log(LogPriority::Error, "skyrend", "no text: the font module cannot start (%s)", error.c_str());
        return r;
    }();
    return rasterizer;
}

}  // namespace sky
