/*
 * Loads the picture module once, for whichever thread asks first, while other callers wait in
 * call_once and then share the same codec.
 */
#include "engine/render/ImageCodec.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Module.h"

namespace sky {

ImageCodec* imageCodec() {
    static std::once_flag once;
    static ImageCodec* codec = nullptr;
    std::call_once(once, [] {
        std::string error;
        void* module = openEngineModule(kImageModuleFile, error);
        auto open =
            reinterpret_cast<ImageCodecOpen>(moduleEntry(module, kImageCodecEntry, kImageModuleFile, error));
        if (!open) {
            log(LogPriority::Error, "skyrend", "no pictures: the picture module cannot be loaded (%s)",
                error.c_str());
            // A normal return counts as done for call_once, so a failed load is not tried again
            // and the codec stays null.
            return;
        }
        std::string warning;
        codec = open(warning);
        if (!warning.empty()) log(LogPriority::Warn, "skyrend", "%s", warning.c_str());
    });
    return codec;
}

}  // namespace sky
