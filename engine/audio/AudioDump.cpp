/*
 * Turns the recorder's request list into a JSON array in request order, giving each object just
 * the members its kind fills in.
 */
#include "engine/audio/AudioDump.h"

#include "engine/audio/AudioEngine.h"

namespace sky {

rapidjson::Value dumpAudioRequests(JsonAllocator& alloc) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const AudioRequest& r : AudioEngine::getInstance()->requests()) {
        rapidjson::Value o(rapidjson::kObjectType);
        // StringRef keeps the pointer without copying, which works because the kind names are
        // string literals. The file name is copied through alloc, since its text belongs to the
        // recorder.
        o.AddMember("call", rapidjson::StringRef(audioRequestKindName(r.kind)), alloc);
        if (!r.file.empty()) o.AddMember("file", rapidjson::Value(r.file.c_str(), alloc), alloc);
        switch (r.kind) {
            // Cases run from most members to fewest: PlayMusic skips pitch, pan and gain, and
            // StopMusic ends up with "call" alone.
            case AudioRequest::Kind::PlayEffect:
                o.AddMember("pitch", r.pitch, alloc);
                o.AddMember("pan", r.pan, alloc);
                o.AddMember("gain", r.gain, alloc);
                [[fallthrough]];
            case AudioRequest::Kind::PlayMusic:
                o.AddMember("loop", r.loop, alloc);
                o.AddMember("audible", r.audible, alloc);
                [[fallthrough]];
            case AudioRequest::Kind::MusicVolume:
            case AudioRequest::Kind::EffectsVolume:
                o.AddMember("volume", r.volume, alloc);
                break;
            default:
                break;
        }
        list.PushBack(o, alloc);
    }
    return list;
}

}  // namespace sky
