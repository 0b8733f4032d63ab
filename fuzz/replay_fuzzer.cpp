// The replay parser: whatever it accepts formats back to text that parses to the same events,
// and formatting that again gives the same text.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Replay.h"

namespace {

std::string format(const std::vector<sky::ReplayEvent>& events) {
    std::string text;
    for (const auto& e : events) text += sky::formatReplayEvent(e) + "\n";
    return text;
}

bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const sky::ReplayParseResult first =
        sky::parseReplay(std::string(reinterpret_cast<const char*>(data), size));
    if (!first.ok()) return 0;
    const std::string text = format(first.events);
    const sky::ReplayParseResult again = sky::parseReplay(text);
    SKY_FUZZ_CHECK(again.ok());
    SKY_FUZZ_CHECK(again.events.size() == first.events.size());
    for (size_t i = 0; i < first.events.size(); ++i) {
        const sky::ReplayEvent &a = first.events[i], &b = again.events[i];
        SKY_FUZZ_CHECK(a.frame == b.frame && a.type == b.type);
        SKY_FUZZ_CHECK(sameFloat(a.x, b.x) && sameFloat(a.y, b.y));
    }
    SKY_FUZZ_CHECK(format(again.events) == text);
    return 0;
}
