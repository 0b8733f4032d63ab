// The module's side of the loader contract; the engine's log sink lives on the other side.
#include <cstdarg>
#include <cstdio>

#include "engine/audio/AudioLog.h"
#include "engine/audio/MixerModule.h"
#include "engine/audio/mixer/SdlAudioBackend.h"

namespace sky {
namespace {

MixerLog& sink() {
    static MixerLog log = nullptr;
    return log;
}

}  // namespace

void audioLog(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (sink())
        sink()(text);
    else
        std::fprintf(stderr, "W/audio: %s\n", text);
}

}  // namespace sky

extern "C" __attribute__((visibility("default"))) sky::AudioBackend* skyrend_open_mixer(
    sky::MixerLog log, const sky::MixerSettings* settings) {
    sky::sink() = log;
    return sky::SdlAudioBackend::open(settings ? *settings : sky::MixerSettings{}).release();
}
