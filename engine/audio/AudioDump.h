#pragma once
// The recorded audio requests as JSON, for state dumps.

#include <rapidjson/document.h>

#include "engine/base/Json.h"

namespace sky {

/// An array of {"call", "file", "loop", "pitch", "pan", "gain", "volume", "audible"} in request
/// order; empty when the audio engine is not recording.
rapidjson::Value dumpAudioRequests(JsonAllocator& alloc);

}  // namespace sky
